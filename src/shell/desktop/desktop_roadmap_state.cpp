/*
 * Keeps the roadmap content and language, and derives the pane's texts again when either changes.
 * Until the first such change the texts stay empty.
 */
#include "shell/desktop/desktop_roadmap_state.h"

#include "shell/rules/desktop_utility_rules.h"

DesktopRoadmapState::DesktopRoadmapState(QObject* parent) : QObject(parent) {}

void DesktopRoadmapState::setContent(const QVariant& content)
{
    if (content == m_content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
    rebuild();
}

void DesktopRoadmapState::setArabicLanguage(bool arabic)
{
    if (arabic == m_arabic)
        return;
    m_arabic = arabic;
    Q_EMIT contentChanged();
    rebuild();
}

void DesktopRoadmapState::rebuild()
{
    // Content that does not convert to a map is read as an empty one.
    const RoadmapText text = roadmapText(m_content.toMap(), m_arabic);
    m_tagline = text.tagline;
    m_latest = text.latest;
    m_groups.clear();
    for (const RoadmapGroupText& group : text.groups)
        m_groups.append(QVariantMap{{QStringLiteral("title"), group.title}, {QStringLiteral("items"), group.items}});
    // Sent once all three texts are replaced; handlers of contentChanged run earlier and still see
    // the old ones.
    Q_EMIT textsChanged();
}
