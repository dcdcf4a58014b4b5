#pragma once

#include "modularity/settings_sections.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtQml/qqmlregistration.h>

#include <vector>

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
