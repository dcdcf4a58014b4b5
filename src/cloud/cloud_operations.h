#pragma once

#include "cloud/backend/build_settings.h"
#include "cloud/backend/cloud_identity.h"
#include "cloud/backup_payload.h"
#include "cloud/google_sign_in.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QJSEngine;
class QQmlEngine;
class Timer;
class UrlOpener;
class WorkshopController;
struct CloudPayloadText;
struct CloudSnapshotPayload;

// The cloud session as this run holds it. The token never reaches a settings row, a backup,
// the log or QML.
struct CloudSession
{
    QString token;  // always trimmed
    QString email;
    QString authProvider = QStringLiteral("google");
    QString appleUserIdentifier;
    qint64 workshopId = 0;
    qint64 serverRevision = 0;
    qint64 pendingRevision = 0;  // announced by the realtime channel, not yet pulled
    bool usesLocalFallback = false;
};

// The sync engine's own counters (its pass and realtime loop fill them).
struct CloudSyncEngineState
{
    int failureCount = 0;
    qint64 backoffUntilMs = 0;
    bool isRealtimeLoopRunning = false;
    bool heartbeatStopRequested = false;
    bool realtimeDrainScheduled = false;
};

// The realtime sync loop as the sign-in and the automatic-sync switch call it; the feature that
// runs the loop fills it. Left empty, a sign-in schedules one pass (automatic sync on, in the
// foreground) and a sign-out cancels the pending one.
struct CloudSyncLoop
{
    // Starts or stops the loop for the current foreground state, automatic-sync switch and
    // session; with `scheduleOnResume`, also schedules a pass.
    std::function<void(bool scheduleOnResume)> refreshCloudAutoSyncLifecycle;
    // Asks the loop to stop and drops its socket.
    std::function<void()> stopCloudHeartbeat;
};

// Cloud sync for the whole run: the backend session that a Google sign-in opens, the sign-in
// command, sign-out and account deletion, the automatic-sync switch, and the backup payload
// with its two restores (the newest local backup file, a pulled cloud snapshot). Other
// features reach the session through ensureCloudSession() and signInToGoogleDrive().
class CloudOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CloudOps)
    QML_SINGLETON
    Q_PROPERTY(bool isCloudBusy READ isCloudBusy NOTIFY isCloudBusyChanged)
    Q_PROPERTY(bool isCloudSignedIn READ isCloudSignedIn NOTIFY isCloudSignedInChanged)
    Q_PROPERTY(QString cloudAccountEmail READ cloudAccountEmail NOTIFY cloudAccountEmailChanged)
    Q_PROPERTY(QString lastBackupPath READ lastBackupPath NOTIFY lastBackupPathChanged)
    // The section's lines, in the language in use.
    Q_PROPERTY(QString accountLine READ accountLine NOTIFY linesChanged)
    Q_PROPERTY(QString lastSyncLine READ lastSyncLine NOTIFY linesChanged)
    Q_PROPERTY(QString syncStatusLabel READ syncStatusLabel NOTIFY linesChanged)
    Q_PROPERTY(QString backupPathLine READ backupPathLine NOTIFY linesChanged)
    // The Settings pane's summary: the account (or "Not signed in currently") and the state.
    Q_PROPERTY(QString settingsSummary READ settingsSummary NOTIFY linesChanged)
    // The confirmation before an import replaces the data: empty while none is asked.
    Q_PROPERTY(QString pendingImportText READ pendingImportText NOTIFY pendingImportChanged)
    Q_PROPERTY(double importProgress READ importProgress NOTIFY importProgressChanged)

public:
    static constexpr int kSyncTimeoutMs = 30000;

    CloudOperations(WorkshopController& workshop, UrlOpener* urlOpener,
                    std::function<BuildSettings()> buildSettings = &BuildSettings::current, QObject* parent = nullptr);
    ~CloudOperations() override;

    static void setQmlInstance(CloudOperations* operations);
    static CloudOperations* qmlInstance();
    static CloudOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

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

    // --- the session ------------------------------------------------------------------------
    const CloudSession& session() const { return m_session; }
    CloudSyncEngineState& engineState() { return m_engine; }
    const CloudSyncEngineState& engineState() const { return m_engine; }
    // The highest revision the realtime channel announced and no pass has reached yet.
    void setPendingRevision(qint64 revision) { m_session.pendingRevision = std::max<qint64>(0, revision); }
    QString cloudSessionToken() const { return m_session.token; }
    // The session and its account as the features that name them read them (this object
    // outlives them all).
    CloudIdentity identity() const;
    // True when a session token is there after trying memory, the key store and, when none
    // is stored, a Google bootstrap (a browser only with `interactive`).
    QCoro::Task<bool> ensureCloudSession(bool interactive);
    QCoro::Task<bool> bootstrapCloudSessionWithGoogle(bool interactive);
    QCoro::Task<bool> completeCloudBootstrap(nlohmann::ordered_json reply, QString fallbackEmail);
    struct SessionValues
    {
        std::optional<QString> sessionToken;
        std::optional<qint64> workshopId;
        std::optional<qint64> serverRevision;
    };
    void setDriveSession(bool signedIn, const QString& email = QString(), const SessionValues& values = {});
    QCoro::Task<void> storeCloudSession(QString email, QString token, qint64 workshopId);
    void clearCloudSessionLocalFallback();
    QCoro::Task<void> loadCloudSessionFromStorage();
    bool loadCloudSessionLocalFallback();
    void saveCloudServerRevision(qint64 revision);
    QCoro::Task<void> clearCloudSession();
    static bool isCloudSessionError(const std::exception& error);
    // Start-up: the stored session, else a stored Google sign-in turned into one silently.
    QCoro::Task<void> restoreDriveSessionSilently();
    QString cloudDeviceName() const;
    QString cloudAppVersion() const;
    // One action of the sync service.
    QCoro::Task<nlohmann::ordered_json> postCloudSyncApi(nlohmann::ordered_json members, int timeoutMs = kSyncTimeoutMs);
    // The sync state and its time, in one write (nothing when both are already so). Every
    // state but "failed" clears the back-off. "failed", "signed_out",
    // "protected_local_data" and a "no_changes" without a time (a pass that pulled nothing)
    // keep the time of the last sync that moved data, so that changes made before them still
    // count as unsynced.
    void saveCloudSyncState(const QString& code, std::optional<qint64> atMs = std::nullopt);

    // --- the sync pass ------------------------------------------------------------------------
    // One pass: pull, decide by record counts and data versions, then push, restore or nothing.
    // Returns at once while another cloud command runs. Its own failures are recorded as the
    // state "failed" with a back-off step; only a failed sign-in, or the pull or restore that
    // answers a refused push, reach the caller.
    QCoro::Task<void> runCloudSyncPass(bool showFeedback, bool allowInteractiveSignIn);
    QCoro::Task<std::optional<CloudSnapshotPayload>> pullCloudSnapshot(qint64 sinceRevision);
    QCoro::Task<bool> pushCloudSnapshotInternal(qint64 baseRevision, bool showFeedback);
    qint64 ensureCloudPushDataVersion(bool firstPush, qint64 effectiveVersion, bool exportMeaningful);
    // The restore of a pulled snapshot (importBackupFromDriveInternal).
    QCoro::Task<bool> restoreCloudSnapshot(CloudSnapshotPayload snapshot, bool showFeedback);
    void registerCloudSyncFailure();
    void resetCloudSyncBackoff();
    bool isCloudSyncBackedOff() const;

    // The local side, as the pass compares it.
    bool hasUserSyncableLocalSettingsInMemory() const;
    bool hasSyncableLocalDataInMemory() const;
    qint64 effectiveLocalDataVersionForSync() const;
    // Every list read (the ones read on first use included).
    long long localCoreDataCountInMemory() const;
    // Whether any core list holds a record; the lists read on first use are read only when
    // the others hold none.
    bool hasLocalCoreDataInMemory() const;
    // The local data changed after the last sync that moved data (beyond the tolerance).
    bool hasUnsyncedLocalChanges() const;

    // --- the automatic pass -------------------------------------------------------------------
    // One pending pass after `delayMs` when automatic sync is on and the user is signed in; a
    // new schedule replaces the pending one. When it fires, the pass runs only if the gate
    // allows it; one that fires while a pass runs comes back 150 ms after that pass.
    void scheduleCloudSyncAfter(int delayMs);
    void cancelAutoCloudSync();
    bool isAutoCloudSyncScheduled() const;
    bool canRunAutoCloudSync() const;

    QCoro::Task<QString> secureRead(QString key);
    QCoro::Task<void> secureWrite(QString key, QString value);
    QCoro::Task<bool> secureWriteVerified(QString key, QString value);

    DesktopGoogleSignIn& googleSignIn() { return *m_google; }
    CloudSyncLoop& syncLoop() { return m_syncLoop; }

    // --- the user's commands ------------------------------------------------------------------
    // Signs in with Google (a browser consent when nothing is stored) and opens a session; its
    // messages say how it went. Does nothing while another cloud command runs.
    QCoro::Task<void> signInToGoogleDrive();
    QCoro::Task<void> signOutFromGoogleDrive();
    QCoro::Task<bool> deleteCloudSyncAccount();
    // One sync pass, not awaited (the section's button, the timer, the sign-in's closing pass).
    void syncCloudWithDrive(bool showFeedback = true, bool allowInteractiveSignIn = true);
    Q_INVOKABLE void requestSignInToGoogleDrive();
    Q_INVOKABLE void requestSignOutFromGoogleDrive();
    Q_INVOKABLE void requestDeleteCloudSyncAccount();
    Q_INVOKABLE void requestSyncCloudWithDrive() { syncCloudWithDrive(); }
    Q_INVOKABLE bool updateAutoCloudSync(bool enabled);
    Q_INVOKABLE QString cloudSyncStatusLabel(const QString& code) const;

    // --- backup and restore -------------------------------------------------------------------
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
    // Restores a pulled snapshot (the sync pass calls it); true when it was imported. Like the
    // restore of a backup file, it first saves this installation's data in a local backup file
    // when it holds records (no file, no restore), and refuses every write until its import
    // is in.
    QCoro::Task<bool> importBackupFromDriveInternal(CloudSnapshotPayload snapshot, bool showFeedback);
    // A restore (a pulled snapshot, a backup file) is replacing the data: every write of this
    // installation is refused meanwhile with restoringDataMessage().
    bool isRestoring() const { return m_isRestoring; }
    QString restoringDataMessage() const;
    // Writes the payload of the store to `out` (the backup file, a push body).
    void writeBackupPayload(QIODevice& out, int indent = 2, std::optional<qint64> dataVersionMs = std::nullopt) const;
    // The local backup file of the store; its path, or a thrown error.
    QString writeLocalBackupFile();
    // The same written by a worker thread while this one goes on with its events, under a name
    // no other backup file holds (the copy a restore keeps of the data it replaces).
    QCoro::Task<QString> writeLocalBackupFileOffThread();
    // The import of a payload (its photos, the settings merged with this device's and
    // `alongside`, every table in one transaction) by a worker through a connection of its
    // own: read from its text as it is parsed, or, held in memory, taken apart by the worker.
    // Throws the import's error; gives how many photo and logo paths were cleared for lying
    // outside this installation's media folders.
    QCoro::Task<int> importPayloadOffThread(CloudSnapshotPayload payload, std::vector<std::pair<QString, QString>> alongside,
                                            bool showProgress);
    // The line a restore's message adds for the paths it cleared; empty for none.
    QString droppedMediaPathsText(int dropped) const;
    // Every table read by worker threads for the next reload, a group of tables at a time.
    QCoro::Task<void> readTablesOffThread();
    // Removes, on a worker, the files a sync pass or a restore left behind when the last run
    // ended in the middle of one (a crash, a power cut); the start runs it before any pass.
    // Those changed lately stay: another run on the same folders may be using them.
    QCoro::Task<void> removeLeftOverFiles();

    bool isCloudBusy() const { return m_isCloudBusy; }
    bool isCloudSignedIn() const { return m_isCloudSignedIn; }
    QString cloudAccountEmail() const { return m_session.email; }
    QString lastBackupPath() const { return m_lastBackupPath; }
    QString accountLine() const;
    QString lastSyncLine() const;
    QString syncStatusLabel() const;
    QString backupPathLine() const;
    QString settingsSummary() const;
    QString pendingImportText() const { return m_pendingImportText; }
    double importProgress() const { return m_importProgress; }

Q_SIGNALS:
    void isCloudBusyChanged();
    void isCloudSignedInChanged();
    void cloudAccountEmailChanged();
    void lastBackupPathChanged();
    void linesChanged();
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
    class RestoreScope;
    void setCloudBusy(bool busy);
    void setToken(const QString& token);
    void setEmail(const QString& email);
    void setLastBackupPath(const QString& path);
    void setImportProgress(double progress);
    QString tr(const QString& ar, const QString& en) const;
    // The line of a restore's message that names the copy of the data it replaced.
    QString keptDataLine(const std::optional<QString>& path) const;
    QHash<QString, QString> localSettings() const;
    // `unused`: the next second's name while the name is taken, so no backup is replaced.
    QString newLocalBackupFilePath(bool unused = false) const;
    void markCloudSyncStarted();
    void onAutoCloudSyncTimer();
    struct PassOutcome;
    QCoro::Task<void> runCloudSyncPassSteps(bool showFeedback, bool allowInteractiveSignIn, PassOutcome& outcome);

    WorkshopController& m_workshop;
    std::function<BuildSettings()> m_buildSettings;
    std::unique_ptr<DesktopGoogleSignIn> m_google;
    CloudSession m_session;
    CloudSyncEngineState m_engine;
    CloudSyncLoop m_syncLoop;
    std::unique_ptr<Timer> m_autoSyncTimer;
    bool m_autoSyncDeferred = false;  // the timer fired while a pass ran
    QString m_statusBeforePass;
    bool m_isCloudBusy = false;
    bool m_isCloudSignedIn = false;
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
