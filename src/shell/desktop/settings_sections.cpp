/*
 * Serves the settings sections to a QML list and keeps their summary texts current. The sections
 * are taken once, at construction, and the summary is not stored: data() reads it from the
 * section's source object through a property known only by name. The notify signals of those
 * properties lead to refreshSummaries, which makes the view ask data() again.
 */
#include "shell/desktop/settings_sections.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>

#include <algorithm>

namespace {

// Gives an invalid property when the section has no source or the source lacks the named property;
// callers test for that before reading.
QMetaProperty summaryPropertyOf(const SettingsSection& section)
{
    if (!section.summarySource)
        return {};
    const QMetaObject* meta = section.summarySource->metaObject();
    const int index = meta->indexOfProperty(section.summaryProperty.constData());
    return index < 0 ? QMetaProperty() : meta->property(index);
}

} // namespace

SettingsSectionList::SettingsSectionList(QObject* parent) : QAbstractListModel(parent), m_sections(SettingsSections::all())
{
    // The slot is found by its text signature, so renaming refreshSummaries means changing this
    // string too, or no summary would refresh.
    const QMetaMethod refresh = metaObject()->method(metaObject()->indexOfSlot("refreshSummaries()"));
    for (const SettingsSection& section : m_sections) {
        const QMetaProperty property = summaryPropertyOf(section);
        if (property.hasNotifySignal())
            connect(section.summarySource.data(), property.notifySignal(), this, refresh);
    }
}

int SettingsSectionList::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_sections.size());
}

QVariant SettingsSectionList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_sections.size()))
        return {};
    const SettingsSection& s = m_sections[size_t(index.row())];
    switch (role) {
    case KeyRole: return s.key;
    case TitleArRole: return s.titleAr;
    case TitleEnRole: return s.titleEn;
    case IconRole: return s.icon;
    case ThemeAccentRole: return s.themeAccent;
    case SummaryRole: {
        const QMetaProperty property = summaryPropertyOf(s);
        return property.isValid() ? property.read(s.summarySource.data()).toString() : QString();
    }
    case PageRole: return s.page;
    // Hands the delegate the model itself, so that it can listen to openRequested.
    case ListRole: return QVariant::fromValue(const_cast<SettingsSectionList*>(this));
    }
    return {};
}

QHash<int, QByteArray> SettingsSectionList::roleNames() const
{
    return {{KeyRole, "key"},     {TitleArRole, "titleAr"}, {TitleEnRole, "titleEn"}, {IconRole, "icon"},
            {ThemeAccentRole, "themeAccent"}, {SummaryRole, "summary"}, {PageRole, "page"}, {ListRole, "list"}};
}

bool SettingsSectionList::open(const QString& key)
{
    const bool known = std::any_of(m_sections.begin(), m_sections.end(), [&key](const SettingsSection& s) { return s.key == key; });
    if (known)
        Q_EMIT openRequested(key);
    return known;
}

void SettingsSectionList::refreshSummaries()
{
    // An empty list has no first or last row to report; three sections report rows 0 to 2.
    if (!m_sections.empty())
        Q_EMIT dataChanged(index(0), index(int(m_sections.size()) - 1), {SummaryRole});
}
