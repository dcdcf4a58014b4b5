#pragma once

#include "cloud/cloud_sync_loop.h"

#include <QCoro/QCoroTask>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstddef>
#include <memory>

class CloudOperations;
class QWebSocket;
class WorkshopController;
struct CloudRealtimeSocket;

// The realtime channel to the sync service while the application is in the foreground,
// automatic sync is on and the user is signed in: a WebSocket on "/sync-ws", or one long poll
// (`wait`) when the socket cannot be used. Announced revisions newer than the known one are
// drained by ordinary sync passes until the known revision has caught up.
class CloudRealtime final : public CloudSyncLoop
{
public:
    static constexpr int kConnectTimeoutMs = 8000;
    static constexpr int kPingIntervalMs = 20000;
    static constexpr int kLongPollTimeoutMs = 30000;
    static constexpr int kIdleWaitMs = 120;
    static constexpr int kErrorWaitMs = 2000;
    static constexpr int kDrainBusyWaitMs = 150;
    static constexpr int kDrainPassGapMs = 2000;
    // A service that closes every socket at once is not connected to in a tight loop.
    static constexpr int kMinConnectGapMs = 1000;
    // The service's messages are small JSON objects (a revision, an error code): a message
    // larger than this, or more messages waiting to be read than this, fails the socket (it
    // is closed and logged, and the loop reconnects after its failure wait and back-off), so a
    // service gone wrong never fills the memory.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr std::size_t kMaxQueuedMessages = 64;

    CloudRealtime(WorkshopController& workshop, CloudOperations& cloud);
    ~CloudRealtime();

    // Starts or stops the loop for the current conditions; with `resume`, also a pass 250 ms on.
    void refreshCloudAutoSyncLifecycle(bool resume) override;
    void startCloudHeartbeat();
    // Asks the loop to stop and closes the socket; a long poll in flight ends on its own.
    void stopCloudHeartbeat() override;
    void closeCloudWebSocket();
    void handleRealtimeRevision(qint64 revision);

    // The socket address of a sync service address: ws for http, wss otherwise, the path
    // "/sync-ws", no query; empty when the address does not parse or has no host.
    static QString buildCloudSyncWebSocketUrl(const QString& syncAddress);

    bool isLoopRunning() const;
    bool isDrainRunning() const;
    bool hasOpenSocket() const { return static_cast<bool>(m_socket); }

private:
    bool conditionsHold() const;
    QCoro::Task<void> runCloudRealtimeLoop();
    QCoro::Task<bool> runCloudWebSocketSession();
    QCoro::Task<void> runCloudLongPollOnce();
    void scheduleCloudRealtimePendingDrain();
    QCoro::Task<void> runDrain();
    void forgetSocket(const std::shared_ptr<CloudRealtimeSocket>& open);
    // Forgets and closes a socket whose messages went over the caps, logs why and throws.
    [[noreturn]] void refuseSocket(const std::shared_ptr<CloudRealtimeSocket>& open);

    WorkshopController& m_workshop;
    CloudOperations& m_cloud;
    std::shared_ptr<CloudRealtimeSocket> m_socket;
    qint64 m_lastConnectAtMs = -1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
