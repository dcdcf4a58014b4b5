#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

// One section of the Settings pane, added by the feature it belongs to: an entry with its
// icon, title and summary line that opens the section's page in a dialog.
struct SettingsSection
{
    // Names the entry's objects: <key>Entry, <key>Summary and <key>Sheet.
    QString key;
    QString titleAr;
    QString titleEn;
    QString icon;
    // Drawn in the theme's accent rather than the pane's own colour.
    bool themeAccent = false;
    // The summary line: a text property of an object the feature keeps alive while the
    // section is registered, read again on the property's notify signal.
    QPointer<QObject> summarySource;
    QByteArray summaryProperty;
    // The QML file of the section, shown in the dialog.
    QString page;
    // The place in the pane: lower first; equal places keep the order they were added in.
    int order = 1000;
};

// The sections the Settings pane lists. Add them before the pane is built.
namespace SettingsSections {
// Adds a section, or replaces the one of the same key.
void add(SettingsSection section);
void remove(const QString& key);
// In the order of their places.
std::vector<SettingsSection> all();
} // namespace SettingsSections

// The Settings pane's list: one row per section, its summary following its source.
class SettingsSectionList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleArRole, TitleEnRole, IconRole, ThemeAccentRole, SummaryRole, PageRole, ListRole };

    explicit SettingsSectionList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Asks the row of that key to open its section (its delegate listens); false when no row
    // has the key.
    Q_INVOKABLE bool open(const QString& key);

Q_SIGNALS:
    void openRequested(const QString& key);

private Q_SLOTS:
    // A source's summary changed: every row's is read again (the pane lists a handful).
    void refreshSummaries();

private:

    std::vector<SettingsSection> m_sections;
};
