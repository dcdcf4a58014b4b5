/*
 * Turns the roadmap map into the texts of one language for the pane, using the other language
 * where the wanted one is empty. A change of content or language is stored, announced with
 * contentChanged and followed by rebuild, which derives the texts afresh and then emits
 * textsChanged.
 */
#include "settings/roadmap_pane_state.h"

// Spaces count as blank: for Arabic, " " and "Hi " give "Hi".
QString roadmapTagline(const QString& arabic, const QString& english, bool isArabicLanguage)
{
    const QString& first = isArabicLanguage ? arabic : english;
    const QString& second = isArabicLanguage ? english : arabic;
    return (first.trimmed().isEmpty() ? second : first).trimmed();
}

namespace {

QVariant inLanguage(const QVariantMap& map, const QString& key, bool isArabicLanguage)
{
    const QVariant first = map.value(key + (isArabicLanguage ? QStringLiteral("Ar") : QStringLiteral("En")));
    const QVariant second = map.value(key + (isArabicLanguage ? QStringLiteral("En") : QStringLiteral("Ar")));
    // Strings are tested apart because Qt converts even an empty string to a list of one entry. A
    // missing key converts to an empty list and so falls back too.
    const bool firstBlank = first.metaType().id() == QMetaType::QString ? first.toString().isEmpty()
                                                                        : first.toStringList().isEmpty();
    return firstBlank ? second : first;
}

} // namespace

// An empty map gives empty texts and no groups; the groups keep the order of the map.
RoadmapText roadmapText(const QVariantMap& content, bool isArabicLanguage)
{
    RoadmapText text;
    text.tagline = roadmapTagline(content.value(QStringLiteral("taglineAr")).toString(),
                                  content.value(QStringLiteral("taglineEn")).toString(), isArabicLanguage);
    text.latest = inLanguage(content, QStringLiteral("latestFeatures"), isArabicLanguage).toStringList();
    for (const QVariant& group : content.value(QStringLiteral("activeGroups")).toList()) {
        const QVariantMap map = group.toMap();
        text.groups.append({inLanguage(map, QStringLiteral("title"), isArabicLanguage).toString(),
                            inLanguage(map, QStringLiteral("items"), isArabicLanguage).toStringList()});
    }
    return text;
}

RoadmapPaneState::RoadmapPaneState(QObject* parent) : QObject(parent) {}

void RoadmapPaneState::setContent(const QVariant& content)
{
    // Equal content stops here, so setting it again emits nothing.
    if (content == m_content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
    rebuild();
}

void RoadmapPaneState::setArabicLanguage(bool arabic)
{
    if (arabic == m_arabic)
        return;
    m_arabic = arabic;
    Q_EMIT contentChanged();
    rebuild();
}

// Runs after contentChanged, so a listener to that signal still sees the old texts; textsChanged
// marks the new ones as ready.
void RoadmapPaneState::rebuild()
{
    const RoadmapText text = roadmapText(m_content.toMap(), m_arabic);
    m_tagline = text.tagline;
    m_latest = text.latest;
    // Without this the groups of the previous content or language would stay in front of the new
    // ones.
    m_groups.clear();
    for (const RoadmapGroupText& group : text.groups)
        m_groups.append(QVariantMap{{QStringLiteral("title"), group.title}, {QStringLiteral("items"), group.items}});
    Q_EMIT textsChanged();
}
