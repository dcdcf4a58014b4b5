#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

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
