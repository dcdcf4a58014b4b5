/*
 * Keeps a background loop that listens for new cloud revisions and starts sync passes to fetch
 * them. Each turn of the loop runs one WebSocket session, and one long poll if that session
 * reports the socket unusable. Both routes pass the revision they hear of to
 * handleRealtimeRevision, which raises the pending revision and starts a separate drain coroutine.
 * Loop and drain share the stop and running flags in the sync engine state. Everything runs on the
 * event loop, so after each wait a coroutine must check that its object still exists before
 * touching a member.
 */
#include "cloud/cloud_realtime.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/cloud_operations.h"
#include "core/fire_and_log.h"
#include "core/workshop_controller.h"
#include "data/json_limits.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include <nlohmann/json.hpp>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QUrl>
#include <QtWebSockets/QWebSocket>

#include <coroutine>
#include <stdexcept>
#include <string>
#include <deque>
#include <utility>

using nlohmann::ordered_json;

// Outside the anonymous namespace: coroutine frames hold them.

// One waiting coroutine, resumed from the event loop (never from inside the signal or timer
// that woke it, so that it may destroy what called it).
struct CloudWake
{
    // Holds one waiter at most: a second wait() before the first is resumed would overwrite its
    // handle.
    std::coroutine_handle<> waiting;
    bool signalled = false;

    void wake()
    {
        // Set even when nobody waits, so the next wait() returns at once instead of missing the
        // event. Several wakes before that wait merge into one, which is why waiters test their
        // condition in a loop.
        signalled = true;
        if (!waiting)
            return;
        // Emptying the handle first means a second wake before the queued call runs cannot resume
        // the same coroutine twice.
        const std::coroutine_handle<> handle = std::exchange(waiting, {});
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    struct Awaiter
    {
        CloudWake& wake;
        bool await_ready() const { return wake.signalled; }
        void await_suspend(std::coroutine_handle<> handle) { wake.waiting = handle; }
        void await_resume() { wake.signalled = false; }
    };
    Awaiter wait() { return Awaiter{*this}; }
};

// The open socket with what has arrived on it.
struct CloudRealtimeSocket
{
    QWebSocket socket;
    CloudWake wake;
    // Text messages in order of arrival; the signal handler appends and the session takes from the
    // front.
    std::deque<QString> frames;
    // These four flags are only ever raised, since each session makes a new socket object. The
    // session reads them after a wake to learn what happened.
    bool connected = false;
    bool closed = false;
    bool failed = false;
    bool timedOut = false;
    bool awaitingPong = false;
    const char* refused = nullptr;  // why the socket's messages are refused; null while they are read
    std::unique_ptr<Timer> connectDeadline;
    std::unique_ptr<Timer> pings;
};

namespace {

// A wait on the platform's timers (the tests' manual ones).
QCoro::Task<void> cloudDelay(qint64 ms)
{
    // The coroutine frame owns both the wake and the timer. The callback has only a weak pointer,
    // so a timer that fires late finds nothing to wake.
    auto wake = std::make_shared<CloudWake>();
    std::weak_ptr<CloudWake> weak = wake;
    std::unique_ptr<Timer> timer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [weak] {
        if (const std::shared_ptr<CloudWake> w = weak.lock())
            w->wake();
    });
    timer->start(ms);
    co_await wake->wait();
}

bool isSessionErrorText(const std::string& text)
{
    // Looks for the code anywhere in the text, because it is given whole exception messages as
    // well as the service's bare error codes.
    return text.find("session_required") != std::string::npos || text.find("session_invalid") != std::string::npos;
}

} // namespace

CloudRealtime::CloudRealtime(WorkshopController& workshop, CloudOperations& cloud) : m_workshop(workshop), m_cloud(cloud) {}

// Coroutines still waiting hold weak pointers to m_alive, which expire once the members are
// destroyed. Closing the socket here can wake a session, but the resume is queued, so it runs
// after that and leaves without using the object.
CloudRealtime::~CloudRealtime()
{
    *m_alive = false;
    closeCloudWebSocket();
}

QString CloudRealtime::buildCloudSyncWebSocketUrl(const QString& syncAddress)
{
    // Only the host and port are carried over. An http address with port 8080 gives a ws address
    // with port 8080 and the path "/sync-ws"; a missing port is read as -1, which leaves it out of
    // the result too.
    const QUrl address(syncAddress.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return {};
    QUrl socket;
    socket.setScheme(address.scheme().toLower() == u"http" ? QStringLiteral("ws") : QStringLiteral("wss"));
    socket.setHost(address.host());
    socket.setPort(address.port());
    socket.setPath(QStringLiteral("/sync-ws"));
    return socket.toString(QUrl::FullyEncoded);
}

bool CloudRealtime::conditionsHold() const
{
    // A missing session token is not tested here: the loop and the drain stay alive and wait for
    // one.
    return m_workshop.plain().isAppInForeground && m_workshop.settings().cloud().autoCloudSync() && m_cloud.isCloudSignedIn();
}

bool CloudRealtime::isLoopRunning() const
{
    return m_cloud.sync().engineState().isRealtimeLoopRunning;
}

bool CloudRealtime::isDrainRunning() const
{
    return m_cloud.sync().engineState().realtimeDrainScheduled;
}

void CloudRealtime::refreshCloudAutoSyncLifecycle(bool resume)
{
    if (conditionsHold()) {
        // Does nothing when the loop already runs, so this method may be called on every change of
        // conditions.
        startCloudHeartbeat();
        if (resume)
            m_cloud.sync().scheduleCloudSyncAfter(CloudSyncPass::kSyncAfterResumeMs);
        return;
    }
    m_cloud.sync().cancelAutoCloudSync();
    stopCloudHeartbeat();
}

void CloudRealtime::startCloudHeartbeat()
{
    CloudSyncEngineState& engine = m_cloud.sync().engineState();
    if (engine.isRealtimeLoopRunning)
        return;
    engine.heartbeatStopRequested = false;
    fireAndLog(runCloudRealtimeLoop(), QStringLiteral("Cloud realtime loop"), QtDebugMsg);
}

void CloudRealtime::stopCloudHeartbeat()
{
    // The flag goes up before the socket closes, so the session that the close wakes sees a
    // requested stop and not a lost connection.
    m_cloud.sync().engineState().heartbeatStopRequested = true;
    closeCloudWebSocket();
}

void CloudRealtime::closeCloudWebSocket()
{
    // The slot is emptied before close(), so handlers run by the close already see no open socket.
    // The local pointer keeps the socket alive during the call, and a running session holds its
    // own.
    if (const std::shared_ptr<CloudRealtimeSocket> open = std::exchange(m_socket, {}))
        open->socket.close();
}

QCoro::Task<void> CloudRealtime::runCloudRealtimeLoop()
{
    CloudSyncEngineState& engine = m_cloud.sync().engineState();
    if (engine.isRealtimeLoopRunning)
        co_return;
    engine.isRealtimeLoopRunning = true;
    engine.heartbeatStopRequested = false;
    const std::weak_ptr<bool> alive = m_alive;
    while (!engine.heartbeatStopRequested && m_workshop.plain().isAppInForeground) {
        if (!m_workshop.settings().cloud().autoCloudSync() || !m_cloud.isCloudSignedIn())
            break;
        // With no token yet, or another cloud operation busy, the loop looks again every 120 ms
        // without counting a failure.
        if (m_cloud.cloudSessionToken().trimmed().isEmpty() || m_cloud.isCloudBusy()) {
            auto idleWait = cloudDelay(kIdleWaitMs);
            co_await idleWait;
            if (alive.expired())
                co_return;
            continue;
        }
        // A catch handler may not contain co_await, so the failure is only noted there and dealt
        // with after it.
        bool failed = false;
        std::string error;
        try {
            auto socketSession = runCloudWebSocketSession();
            const bool usable = co_await socketSession;
            if (alive.expired())
                co_return;
            // A session ended by a stop must not go on to a long poll, which could hold the loop
            // for up to its 30 s timeout.
            if (!usable && !engine.heartbeatStopRequested) {
                auto longPoll = runCloudLongPollOnce();
                co_await longPoll;
            }
        } catch (const std::exception& e) {
            failed = true;
            error = e.what();
        }
        if (alive.expired())
            co_return;
        // A rejected session cannot be mended by retrying, so the local session is cleared and the
        // loop ends without the failure wait or a counted failure.
        if (failed && isSessionErrorText(error)) {
            auto sessionCleared = m_cloud.clearCloudSession();
            co_await sessionCleared;
            if (alive.expired())
                co_return;
            m_cloud.setDriveSession(false);
            break;
        }
        if (failed) {
            qDebug().noquote() << "Cloud realtime error:" << QString::fromStdString(error);
            // Counted before the 2 s wait; the next turn that ends without an exception sets the
            // back-off to its start again.
            m_cloud.sync().registerCloudSyncFailure();
            auto errorWait = cloudDelay(kErrorWaitMs);
            co_await errorWait;
            if (alive.expired())
                co_return;
            continue;
        }
        m_cloud.sync().resetCloudSyncBackoff();
    }
    engine.isRealtimeLoopRunning = false;
    if (!engine.heartbeatStopRequested && conditionsHold())
        startCloudHeartbeat();
}

// Returns false when the loop should fall back to one long poll, and true when the session ran or
// was stopped. A refused socket leaves by exception instead.
QCoro::Task<bool> CloudRealtime::runCloudWebSocketSession()
{
    const QString url = buildCloudSyncWebSocketUrl(serviceApiUrl(m_workshop.plain().trackingApiUrl.trimmed(), QStringLiteral("sync")));
    if (url.isEmpty() || m_cloud.cloudSessionToken().trimmed().isEmpty())
        co_return false;
    const std::weak_ptr<bool> alive = m_alive;
    CloudSyncEngineState& engine = m_cloud.sync().engineState();
    const qint64 sinceLast = Clock::instance().nowMs() - m_lastConnectAtMs;
    // The gap is counted from one connect to the next. If the last was 400 ms ago, this waits 600
    // ms; -1 means no connect yet and no wait.
    if (m_lastConnectAtMs >= 0 && sinceLast < kMinConnectGapMs) {
        auto connectGap = cloudDelay(kMinConnectGapMs - sinceLast);
        co_await connectGap;
        if (alive.expired() || engine.heartbeatStopRequested)
            co_return true;
    }
    m_lastConnectAtMs = Clock::instance().nowMs();

    const auto open = std::make_shared<CloudRealtimeSocket>();
    // The handlers below hold weak pointers, because a strong one stored in the socket's own
    // connections would keep the socket alive for ever.
    const std::weak_ptr<CloudRealtimeSocket> weak = open;
    QWebSocket* socket = &open->socket;
    QObject::connect(socket, &QWebSocket::connected, socket, [weak] {
        if (const auto s = weak.lock()) {
            s->connected = true;
            s->wake.wake();
        }
    });
    // The socket itself closes on a message or a frame over the cap (with "too much data");
    // a text over it in characters, or one more than the queue holds, is refused here.
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxMessageBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(kMaxMessageBytes));
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [weak](const QString& frame) {
        const auto s = weak.lock();
        if (!s || s->refused)
            return;
        // With 64 messages waiting, the 65th is refused. The first reason stays, since later
        // messages are dropped at the check above.
        if (frame.size() > kMaxMessageBytes)
            s->refused = "a message larger than the cap";
        else if (s->frames.size() >= kMaxQueuedMessages)
            s->refused = "more messages waiting than the queue holds";
        else
            s->frames.push_back(frame);
        s->wake.wake();
    });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [weak] {
        if (const auto s = weak.lock()) {
            // A close by Qt's own size limit counts as a refusal too, so it raises a failure and
            // does not pass for an ordinary disconnect.
            if (!s->refused && s->socket.closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
                s->refused = "a message larger than the cap";
            s->closed = true;
            s->wake.wake();
        }
    });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket, [weak](QAbstractSocket::SocketError) {
        if (const auto s = weak.lock()) {
            // Read only while connecting; once connected, the session ends on the disconnect.
            s->failed = true;
            s->wake.wake();
        }
    });
    QObject::connect(socket, &QWebSocket::pong, socket, [weak](quint64, const QByteArray&) {
        if (const auto s = weak.lock())
            s->awaitingPong = false;
    });
    open->connectDeadline = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [weak] {
        if (const auto s = weak.lock()) {
            s->timedOut = true;
            s->wake.wake();
        }
    });
    // Stored before open(), so a stop can close a socket that is still connecting.
    m_socket = open;
    open->connectDeadline->start(kConnectTimeoutMs);
    socket->open(QUrl(url));
    // Any of the four outcomes may cause the wake, and connected can be raised together with
    // closed, so both are tested again below.
    while (!open->connected && !open->closed && !open->failed && !open->timedOut) {
        co_await open->wake.wait();
        if (alive.expired())
            co_return false;
    }
    open->connectDeadline->stop();
    if (open->refused && !engine.heartbeatStopRequested)
        refuseSocket(open);
    if (!open->connected || open->closed) {
        forgetSocket(open);
        co_return engine.heartbeatStopRequested;  // a stop closed it: no long poll
    }

    // Keep-alive: a ping every 20 s; one left unanswered until the next closes the socket.
    open->pings = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [weak] {
        const auto s = weak.lock();
        if (!s)
            return;
        // With a ping sent at 20 s and no pong by 40 s, the second tick closes the socket, and the
        // disconnect then wakes the session.
        if (s->awaitingPong) {
            s->socket.close();
            return;
        }
        s->awaitingPong = true;
        s->socket.ping();
    });
    open->pings->start(kPingIntervalMs);

    // ordered_json writes members in the order they are added, so "type" comes first. The service
    // is told the last known revision with the token.
    ordered_json auth = ordered_json::object();
    auth["type"] = "auth";
    auth["sessionToken"] = m_cloud.cloudSessionToken().toStdString();
    auth["afterRevision"] = m_cloud.session().serverRevision;
    socket->sendTextMessage(QString::fromStdString(auth.dump()));

    bool brokenFrame = false;
    bool sessionLost = false;
    while (!engine.heartbeatStopRequested) {
        // Messages that arrived before a close are still read: an empty queue ends the session
        // only once the socket is closed. A refusal or a stop ends it at once and drops what is
        // queued.
        while (open->frames.empty() && !open->closed && !open->refused && !engine.heartbeatStopRequested) {
            co_await open->wake.wait();
            if (alive.expired())
                co_return true;
        }
        if (engine.heartbeatStopRequested || open->refused || open->frames.empty())
            break;
        const QByteArray frame = open->frames.front().toUtf8();
        open->frames.pop_front();
        // Text that does not parse within the depth limit ends the session as broken, which makes
        // the loop use a long poll next.
        const std::optional<ordered_json> message = parseJsonWithinDepth(std::string_view(frame.constData(), size_t(frame.size())));
        if (!message) {
            brokenFrame = true;
            break;
        }
        // value() throws on JSON that is not an object, so such a message is skipped.
        if (!message->is_object())
            continue;
        const std::string type = message->value("type", std::string());
        if (type == "ready" || type == "sync_event") {
            // The two message types carry the revision under different names.
            handleRealtimeRevision(readSyncInt(*message, type == "ready" ? "latestRevision" : "revision"));
            m_cloud.sync().resetCloudSyncBackoff();
        } else if (type == "error") {
            // Any error message ends the session, but only a session code also signs the user out;
            // after other errors the loop connects again.
            const auto error = message->find("error");
            const std::string text = error != message->end() && error->is_string() ? error->get<std::string>() : std::string();
            sessionLost = isSessionErrorText(text);
            break;
        }
    }
    if (open->refused && !engine.heartbeatStopRequested)
        refuseSocket(open);
    // The socket is released before the awaited clear, so it does not stay open during it.
    forgetSocket(open);
    if (sessionLost) {
        auto sessionCleared = m_cloud.clearCloudSession();
        co_await sessionCleared;
        if (alive.expired())
            co_return true;
        m_cloud.setDriveSession(false);
    }
    co_return !brokenFrame;
}

void CloudRealtime::refuseSocket(const std::shared_ptr<CloudRealtimeSocket>& open)
{
    // A failure of the loop's own: it is counted, and the socket is opened again after the
    // failure wait, with the back-off it sets.
    forgetSocket(open);
    qWarning().noquote() << "Cloud realtime socket closed:" << open->refused << "(at most" << kMaxMessageBytes
                         << "bytes a message and" << kMaxQueuedMessages << "messages waiting)";
    // This text contains neither session code, so the loop treats it as an ordinary failure and
    // does not sign out.
    throw std::runtime_error(std::string("realtime_socket_refused: ") + open->refused);
}

void CloudRealtime::forgetSocket(const std::shared_ptr<CloudRealtimeSocket>& open)
{
    // A stop may already have forgotten it (and a newer session own the slot).
    if (m_socket == open)
        m_socket.reset();
    // The ping timer does not exist yet if the connection never came up, and resetting it is then
    // harmless. abort() drops the connection without waiting for a closing handshake.
    open->pings.reset();
    open->socket.abort();
}

QCoro::Task<void> CloudRealtime::runCloudLongPollOnce()
{
    ordered_json members = ordered_json::object();
    members["action"] = "wait";
    members["sessionToken"] = m_cloud.cloudSessionToken().toStdString();
    members["afterRevision"] = m_cloud.session().serverRevision;
    // The service is asked to hold the request for the same 30 s that the call itself is given.
    members["timeoutMs"] = kLongPollTimeoutMs;
    const std::weak_ptr<bool> alive = m_alive;
    auto request = m_cloud.postCloudSyncApi(std::move(members), kLongPollTimeoutMs);
    const ordered_json reply = co_await request;
    if (alive.expired())
        co_return;
    qint64 revision = readSyncInt(reply, "latestRevision");
    const auto event = reply.find("event");
    // The higher number wins: a latest revision of 7 with an event at 9 gives 9.
    if (event != reply.end() && event->is_object())
        revision = std::max(revision, readSyncInt(*event, "revision"));
    handleRealtimeRevision(revision);
}

void CloudRealtime::handleRealtimeRevision(qint64 revision)
{
    // A revision past what the service can hold would be drained for ever: never reached.
    if (revision <= m_cloud.session().serverRevision || revision > kMaxSyncRevision)
        return;
    // The target never moves back: with 10 known and 12 pending, a late 11 leaves 12 in place.
    m_cloud.setPendingRevision(std::max(m_cloud.session().pendingRevision, revision));
    scheduleCloudRealtimePendingDrain();
}

void CloudRealtime::scheduleCloudRealtimePendingDrain()
{
    CloudSyncEngineState& engine = m_cloud.sync().engineState();
    if (engine.realtimeDrainScheduled)
        return;
    // Must be set before runDrain() is called: a QCoro task runs at once up to its first wait, and
    // may even finish and clear the flag inside the call.
    engine.realtimeDrainScheduled = true;
    fireAndLog(runDrain(), QStringLiteral("Cloud realtime drain"), QtDebugMsg);
}

QCoro::Task<void> CloudRealtime::runDrain()
{
    CloudSyncEngineState& engine = m_cloud.sync().engineState();
    const std::weak_ptr<bool> alive = m_alive;
    std::exception_ptr failure;
    try {
        while (!engine.heartbeatStopRequested && conditionsHold()) {
            // The target is read anew each turn, so a revision announced during a wait is taken up
            // by the next turn.
            const qint64 target = m_cloud.session().pendingRevision;
            if (m_cloud.session().serverRevision >= target) {
                m_cloud.setPendingRevision(0);
                break;
            }
            if (m_cloud.cloudSessionToken().trimmed().isEmpty() || m_cloud.isCloudBusy()) {
                auto busyWait = cloudDelay(kDrainBusyWaitMs);
                co_await busyWait;
                if (alive.expired())
                    co_return;
                continue;
            }
            auto drainPass = m_cloud.sync().runCloudSyncPass(false, false);
            co_await drainPass;
            if (alive.expired())
                co_return;
            if (m_cloud.session().serverRevision >= target) {
                // If 15 is announced while a pass reaches the target of 12, the pending 15 is kept
                // and the check after the loop starts another drain.
                if (m_cloud.session().serverRevision >= m_cloud.session().pendingRevision)
                    m_cloud.setPendingRevision(0);
                break;
            }
            // Reached when the pass fell short of the target; the gap keeps repeated passes 2 s
            // apart.
            auto passGap = cloudDelay(kDrainPassGapMs);
            co_await passGap;
            if (alive.expired())
                co_return;
        }
    } catch (...) {
        // Kept aside so that the running flag is cleared before the exception goes on to be
        // logged.
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    // Cleared before the check below, because the scheduler returns at once while the flag is set.
    engine.realtimeDrainScheduled = false;
    if (m_cloud.session().serverRevision < m_cloud.session().pendingRevision && !engine.heartbeatStopRequested && conditionsHold())
        scheduleCloudRealtimePendingDrain();
    if (failure)
        std::rethrow_exception(failure);
}
