#pragma once

#include "cloud/cloud_sync_loop.h"

#include <QCoro/QCoroTask>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class CloudOperations;
class Timer;
class WorkshopController;
struct CloudSnapshotPayload;

// The sync engine's own counters (its pass and realtime loop fill them).
struct CloudSyncEngineState
{
    int failureCount = 0;
    qint64 backoffUntilMs = 0;
    bool isRealtimeLoopRunning = false;
    bool heartbeatStopRequested = false;
    bool realtimeDrainScheduled = false;
};

// The sync pass of the cloud session: one pass pulls, decides by record counts and data
// versions, then pushes, restores or does nothing; the sync state with its back-off; and the
// automatic pass's timer. The cloud operations own it and run it under their session (its
// token, its busy flag, a sign-in when the session is gone).
class CloudSyncPass : public QObject
{
    Q_OBJECT
public:
    // The automatic pass after a committed local change, and after a resume or a sign-in.
    static constexpr int kSyncAfterChangeMs = 150;
    static constexpr int kSyncAfterResumeMs = 250;

    CloudSyncPass(WorkshopController& workshop, CloudOperations& cloud, QObject* parent = nullptr);
    ~CloudSyncPass() override;

    CloudSyncEngineState& engineState() { return m_engine; }
    const CloudSyncEngineState& engineState() const { return m_engine; }
    // The realtime loop that follows the session, or none.
    CloudSyncLoop* syncLoop() const { return m_syncLoop; }
    void setSyncLoop(CloudSyncLoop* loop) { m_syncLoop = loop; }

    // The sync state and its time, in one write (nothing when both are already so). Every
    // state but "failed" clears the back-off. "failed", "signed_out",
    // "protected_local_data" and a "no_changes" without a time (a pass that pulled nothing)
    // keep the time of the last sync that moved data, so that changes made before them still
    // count as unsynced. The state is written at once and shown once the disk has it; this
    // thread never waits for the disk. False when the write failed (reported; nothing shown).
    QCoro::Task<bool> saveCloudSyncState(QString code, std::optional<qint64> atMs = std::nullopt);

    // One pass: pull, decide by record counts and data versions, then push, restore or nothing.
    // Returns at once while another cloud command runs. Its own failures are recorded as the
    // state "failed" with a back-off step; only a failed sign-in, or the pull or restore that
    // answers a refused push, reach the caller.
    QCoro::Task<void> runCloudSyncPass(bool showFeedback, bool allowInteractiveSignIn);
    // One pass, not awaited (the section's button, the timer, the sign-in's closing pass).
    void syncCloudWithDrive(bool showFeedback = true, bool allowInteractiveSignIn = true);
    QCoro::Task<std::optional<CloudSnapshotPayload>> pullCloudSnapshot(qint64 sinceRevision);
    QCoro::Task<bool> pushCloudSnapshotInternal(qint64 baseRevision, bool showFeedback);
    qint64 ensureCloudPushDataVersion(bool firstPush, qint64 effectiveVersion, bool exportMeaningful);
    // The restore of a pulled snapshot (importBackupFromDriveInternal).
    QCoro::Task<bool> restoreCloudSnapshot(CloudSnapshotPayload snapshot, bool showFeedback);
    // Restores a pulled snapshot; true when it was imported. Like the restore of a backup file,
    // it first saves this installation's data in a local backup file when it holds records (no
    // file, no restore), and refuses every write until its import is in.
    QCoro::Task<bool> importBackupFromDriveInternal(CloudSnapshotPayload snapshot, bool showFeedback);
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

    // One pending pass after `delayMs` when automatic sync is on and the user is signed in; a
    // new schedule replaces the pending one. When it fires, the pass runs only if the gate
    // allows it; one that fires while a pass runs comes back 150 ms after that pass.
    void scheduleCloudSyncAfter(int delayMs);
    void cancelAutoCloudSync();
    // At shut-down: the pending pass is dropped and none is scheduled again.
    void close();
    // The pass a restore held back, now that it is over (nothing while a pass runs: that one
    // comes back when it ends).
    void runDeferredAutoCloudSync();
    bool isAutoCloudSyncScheduled() const;
    bool canRunAutoCloudSync() const;

private:
    struct PassOutcome;
    QString tr(const QString& ar, const QString& en) const;
    void markCloudSyncStarted();
    void onAutoCloudSyncTimer();
    QCoro::Task<void> runCloudSyncPassSteps(bool showFeedback, bool allowInteractiveSignIn, PassOutcome& outcome);

    WorkshopController& m_workshop;
    CloudOperations& m_cloud;
    CloudSyncEngineState m_engine;
    CloudSyncLoop* m_syncLoop = nullptr;
    std::unique_ptr<Timer> m_autoSyncTimer;
    bool m_autoSyncDeferred = false;  // the timer fired while a pass ran, or a restore held it back
    bool m_closed = false;
    QString m_statusBeforePass;
    // During a pass, the version the records imply for a store that stored none, found on a
    // worker as the pass begins: LocalDataVersion::derivedFromLists would read every list read
    // on its first use whole on this thread. A local change or a restore stores a version of
    // its own, which is used from then on.
    std::optional<qint64> m_derivedVersionInPass;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
