#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class CloudOperations;

// The Backup & Sync section's lines (`CloudOps.lines`), in the language in use: the account,
// the last sync, the sync state and where the last backup went. Worked out at each read from
// the session, the settings and the backup; nothing is kept.
class CloudSectionLines : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString accountLine READ accountLine NOTIFY changed)
    Q_PROPERTY(QString lastSyncLine READ lastSyncLine NOTIFY changed)
    Q_PROPERTY(QString syncStatusLabel READ syncStatusLabel NOTIFY changed)
    Q_PROPERTY(QString backupPathLine READ backupPathLine NOTIFY changed)

public:
    explicit CloudSectionLines(CloudOperations& cloud);

    QString accountLine() const;
    // Empty before the first sync.
    QString lastSyncLine() const;
    // The stored sync state's label.
    QString syncStatusLabel() const;
    QString backupPathLine() const;
    // The label of a sync state code; empty for a code that says nothing to a signed-out user
    // or that is not known.
    Q_INVOKABLE QString statusLabel(const QString& code) const;

Q_SIGNALS:
    void changed();

private:
    QString tr(const QString& ar, const QString& en) const;

    CloudOperations& m_cloud;
};
