#pragma once

#include "cloud/backup_payload.h"

#include <QCoro/QCoroTask>

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CloudOperations;
class QIODevice;
class WorkshopController;
struct CloudPayloadText;
struct CloudSnapshotPayload;

// The backup of the whole workshop for the run: the local backup file (its export, and the
// import of the newest one after a question), the payload a push sends, the import of a payload
// by a worker, and the guard that refuses every write while a restore replaces the data. The
// cloud operations own it and hand it to the section; the restore of a pulled snapshot
// (theirs) goes through it too.
class CloudBackup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString lastBackupPath READ lastBackupPath NOTIFY lastBackupPathChanged)
    // The confirmation before an import replaces the data: empty while none is asked.
    Q_PROPERTY(QString pendingImportText READ pendingImportText NOTIFY pendingImportChanged)
    Q_PROPERTY(double importProgress READ importProgress NOTIFY importProgressChanged)

public:
    CloudBackup(WorkshopController& workshop, CloudOperations& cloud, QObject* parent = nullptr);
    ~CloudBackup() override;

    // Holds every write of this installation off while a restore replaces its data, from before
    // the copy of the current data until the import is in (SqlConnection::refuseWrites): a change
    // saved meanwhile would be in neither, though the user was told it was saved.
    class RestoreScope
    {
    public:
        explicit RestoreScope(CloudBackup& backup);
        RestoreScope(const RestoreScope&) = delete;
        RestoreScope& operator=(const RestoreScope&) = delete;
        ~RestoreScope() { end(); }
        void end();

    private:
        CloudBackup& m_backup;
        std::weak_ptr<bool> m_alive;
        bool m_ended = false;
    };

    // Where media files are restored and the backup file is written (the documents folder
    // when empty), and which photos are managed ones (a parent folder "device_images" in it
    // when unset).
    void setDocumentsDirectory(const QString& path) { m_documentsDirectory = path; }
    QString documentsDirectory() const;
    void setManagedDeviceImageRule(std::function<bool(const QString&)> rule) { m_isManagedDeviceImage = std::move(rule); }
    bool isManagedDeviceImagePath(const QString& path) const;
    bool isManagedWorkshopLogoPath(const QString& path) const;
    // The two tests above as plain values, safe to call from a worker thread.
    BackupPayload::MediaRules mediaRules() const;

    Q_INVOKABLE bool exportBackup();
    // Finds the newest backup file, reads and checks it on a worker, and asks first: true when
    // the confirmation is up (its text in pendingImportText, announced by
    // pendingImportChanged); false with a message when there is nothing to import.
    QCoro::Task<bool> prepareImportLatestBackup();
    // The same, not awaited (the section's button).
    Q_INVOKABLE void importLatestBackup();
    Q_INVOKABLE void confirmImportLatestBackup();
    Q_INVOKABLE void cancelImportLatestBackup();
    QCoro::Task<bool> runImportLatestBackup();

    // A restore (a pulled snapshot, a backup file) is replacing the data: every write of this
    // installation is refused meanwhile with restoringDataMessage().
    bool isRestoring() const { return m_isRestoring; }
    QString restoringDataMessage() const;
    // Writes the payload of the store to `out` (the backup file, a push body).
    void writeBackupPayload(QIODevice& out, int indent = 2, std::optional<qint64> dataVersionMs = std::nullopt) const;
    // The local backup file of the store; its path, or a thrown error.
    QString writeLocalBackupFile();
    // The copy a restore keeps of the data it replaces: the local backup file written by a
    // worker thread through a read-only connection of its own, under a name no other backup
    // file holds, while this thread goes on with its events.
    struct KeptCopy
    {
        QString path;
        QFuture<std::exception_ptr> written;  // holds the failure, if any
    };
    KeptCopy startKeepingLocalData();
    // The restore's import (importPayloadOffThread) and the copy run side by side. Throws
    // `copyFailed` followed by the copy's error when the copy could not be written (the import,
    // which waits for the copy before its commit, then wrote nothing), else the import's error;
    // gives the import's count of cleared paths.
    QCoro::Task<int> importKeepingLocalData(CloudSnapshotPayload payload, std::vector<std::pair<QString, QString>> alongside,
                                            bool showProgress, std::optional<KeptCopy> kept, std::string copyFailed);
    // The import of a payload (its photos, the settings merged with this device's and
    // `alongside`, every table in one transaction) by a worker through a connection of its
    // own: read from its text as it is parsed, or, held in memory, taken apart by the worker.
    // Throws the import's error; gives how many photo and logo paths were cleared for lying
    // outside this installation's media folders. `commitAfter`, when given, is awaited by the
    // worker before the import commits; a failure there rolls the import back and is thrown.
    QCoro::Task<int> importPayloadOffThread(CloudSnapshotPayload payload, std::vector<std::pair<QString, QString>> alongside,
                                            bool showProgress, std::optional<QFuture<std::exception_ptr>> commitAfter = std::nullopt);
    // The line a restore's message adds for the paths it cleared; empty for none.
    QString droppedMediaPathsText(int dropped) const;
    // The line of a restore's message that names the copy of the data it replaced.
    QString keptDataLine(const std::optional<QString>& path) const;
    // Every table read by worker threads for the next reload, a group of tables at a time.
    QCoro::Task<void> readTablesOffThread();
    // Removes, on a worker, the files a sync pass or a restore left behind when the last run
    // ended in the middle of one (a crash, a power cut); the start runs it before any pass.
    // Those changed lately stay: another run on the same folders may be using them.
    QCoro::Task<void> removeLeftOverFiles();
    // This installation's settings rows as stored.
    QHash<QString, QString> localSettings() const;

    QString lastBackupPath() const { return m_lastBackupPath; }
    QString pendingImportText() const { return m_pendingImportText; }
    double importProgress() const { return m_importProgress; }

Q_SIGNALS:
    void lastBackupPathChanged();
    void pendingImportChanged();
    void importProgressChanged();
    void isRestoringChanged();

private:
    // The newest backup file, read and checked, waiting for the user's yes (complete here, so
    // that every unit holding the pointer can destroy it).
    struct PendingImport
    {
        QString path;
        std::shared_ptr<const CloudPayloadText> text;  // what the import reads, and its facts
    };
    void setLastBackupPath(const QString& path);
    void setImportProgress(double progress);
    QString tr(const QString& ar, const QString& en) const;
    // `unused`: the next second's name while the name is taken, so no backup is replaced.
    QString newLocalBackupFilePath(bool unused = false) const;

    WorkshopController& m_workshop;
    CloudOperations& m_cloud;
    QString m_lastBackupPath;
    QString m_documentsDirectory;
    std::function<bool(const QString&)> m_isManagedDeviceImage;
    std::unique_ptr<PendingImport> m_pendingImport;
    bool m_isReadingBackupFile = false;
    bool m_isRestoring = false;
    QString m_pendingImportText;
    double m_importProgress = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
