#pragma once

#include "cloud/backend/build_settings.h"
#include "cloud/backend/cloud_identity.h"
#include "cloud/backend/cloud_session.h"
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

class CloudBackup;
class QJSEngine;
class QQmlEngine;
class Timer;
class UrlOpener;
class WorkshopController;
struct CloudPayloadText;
struct CloudSnapshotPayload;

// The cloud session as this run holds it. The token never reaches a settings row, a backup,
// the log or QML.
struct CloudSessionState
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
// command, sign-out and account deletion, the automatic-sync switch, the sync pass with the
// restore of a pulled snapshot, and the backup (CloudBackup, its own object) whose state the
// section reads here. Other
// features reach the session through the CloudSession it provides.
class CloudOperations : public QObject, public CloudSession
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

    // --- the session ------------------------------------------------------------------------
    const CloudSessionState& session() const { return m_session; }
    CloudSyncEngineState& engineState() { return m_engine; }
    const CloudSyncEngineState& engineState() const { return m_engine; }
    // The highest revision the realtime channel announced and no pass has reached yet.
    void setPendingRevision(qint64 revision) { m_session.pendingRevision = std::max<qint64>(0, revision); }
    QString cloudSessionToken() const override { return m_session.token; }
    // The session and its account as the features that name them read them (this object
    // outlives them all).
    CloudIdentity identity() const;
    // True when a session token is there after trying memory, the key store and, when none
    // is stored, a Google bootstrap (a browser only with `interactive`).
    QCoro::Task<bool> ensureCloudSession(bool interactive) override;
    // clearCloudSession(), then signed out.
    QCoro::Task<void> forgetCloudSession() override;
    void followCloudState(QObject* receiver, std::function<void()> changed) override;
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
    // The pass a restore held back, now that it is over (nothing while a pass runs: that one
    // comes back when it ends).
    void runDeferredAutoCloudSync();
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
    Q_INVOKABLE void requestSignInToGoogleDrive() override;
    Q_INVOKABLE void requestSignOutFromGoogleDrive();
    Q_INVOKABLE void requestDeleteCloudSyncAccount();
    Q_INVOKABLE void requestSyncCloudWithDrive() { syncCloudWithDrive(); }
    Q_INVOKABLE bool updateAutoCloudSync(bool enabled);
    Q_INVOKABLE QString cloudSyncStatusLabel(const QString& code) const;

    // --- backup and restore, the section's part of the backup ----------------------------------
    CloudBackup& backup() { return *m_backup; }
    const CloudBackup& backup() const { return *m_backup; }
    Q_INVOKABLE bool exportBackup();
    // The newest backup file read and asked about, not awaited (the section's button).
    Q_INVOKABLE void importLatestBackup();
    Q_INVOKABLE void confirmImportLatestBackup();
    Q_INVOKABLE void cancelImportLatestBackup();
    // Restores a pulled snapshot (the sync pass calls it); true when it was imported. Like the
    // restore of a backup file, it first saves this installation's data in a local backup file
    // when it holds records (no file, no restore), and refuses every write until its import
    // is in.
    QCoro::Task<bool> importBackupFromDriveInternal(CloudSnapshotPayload snapshot, bool showFeedback);

    bool isCloudBusy() const override { return m_isCloudBusy; }
    bool isCloudSignedIn() const override { return m_isCloudSignedIn; }
    QString cloudAccountEmail() const override { return m_session.email; }
    QString lastBackupPath() const;
    QString accountLine() const;
    QString lastSyncLine() const;
    QString syncStatusLabel() const;
    QString backupPathLine() const;
    QString settingsSummary() const;
    QString pendingImportText() const;
    double importProgress() const;

Q_SIGNALS:
    void isCloudBusyChanged();
    void isCloudSignedInChanged();
    void cloudAccountEmailChanged();
    void lastBackupPathChanged();
    void linesChanged();
    void pendingImportChanged();
    void importProgressChanged();

private:
    void setCloudBusy(bool busy);
    void setToken(const QString& token);
    void setEmail(const QString& email);
    QString tr(const QString& ar, const QString& en) const;
    void markCloudSyncStarted();
    void onAutoCloudSyncTimer();
    struct PassOutcome;
    QCoro::Task<void> runCloudSyncPassSteps(bool showFeedback, bool allowInteractiveSignIn, PassOutcome& outcome);

    WorkshopController& m_workshop;
    std::function<BuildSettings()> m_buildSettings;
    std::unique_ptr<DesktopGoogleSignIn> m_google;
    CloudSessionState m_session;
    CloudSyncEngineState m_engine;
    CloudSyncLoop m_syncLoop;
    std::unique_ptr<Timer> m_autoSyncTimer;
    bool m_autoSyncDeferred = false;  // the timer fired while a pass ran
    QString m_statusBeforePass;
    bool m_isCloudBusy = false;
    bool m_isCloudSignedIn = false;
    std::unique_ptr<CloudBackup> m_backup;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
