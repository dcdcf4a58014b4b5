// The realtime channel against the stand-in's "/sync-ws" socket and its `wait` long poll:
// announcements start the drain, session errors sign out, a broken socket falls back to one
// long poll, and a service that closes at once is not hammered.
#include "cloud_fixture.h"

#include "cloud/vendor_client/cloud_snapshot.h"
#include "cloud/cloud_realtime.h"
#include "data/app_database.h"
#include "support/log_capture.h"
#include "support/named_case.h"
#include "support/records.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

using nlohmann::ordered_json;

namespace {

constexpr const char* kRealtimeAccount = "owner@workshop.example";

struct AddressCase : NamedCase
{
    const char* sync;
    const char* socket;
};

class SocketAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(SocketAddress, FollowsTheSyncAddress)
{
    EXPECT_EQ(CloudRealtime::buildCloudSyncWebSocketUrl(QString::fromLatin1(GetParam().sync)), QString::fromLatin1(GetParam().socket));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SocketAddress,
    ::testing::Values(AddressCase{{"PlainHttpKeepsItsPort"}, "http://127.0.0.1:8080/api/?service=sync", "ws://127.0.0.1:8080/sync-ws"},
                      AddressCase{{"HttpsBecomesWss"}, "https://vendor.example/backend/api/index.php?service=sync", "wss://vendor.example/sync-ws"},
                      AddressCase{{"NoHost"}, "/api/?service=sync", ""},
                      AddressCase{{"DoesNotParse"}, "http://exa mple.com/api/", ""}),
    CaseName());

class Realtime : public CloudFixture
{
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QCoro::Task<bool> task = ops->bootstrapCloudSessionWithGoogle(true);
        answerConsent();
        ASSERT_TRUE(waitForReply(std::move(task)));
        realtime = std::make_unique<CloudRealtime>(workshop(), *ops);
    }
    void TearDown() override
    {
        if (realtime)
            realtime->stopCloudHeartbeat();
        realtime.reset();
        CloudFixture::TearDown();
    }
    ordered_json control(const QString& route, const ordered_json& body)
    {
        const auto reply = standin->exchange("POST", QStringLiteral("/__control/") + route, "application/json",
                                             QByteArray::fromStdString(body.dump()));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json();
    }
    // Another installation pushes a ticket; the new revision.
    qint64 pushAsOtherInstallation(qint64 version)
    {
        AppDatabase& db = AppDatabase::instance();
        const qint64 id = db.tickets().insertDevice(records::ticket(QStringLiteral("9%1").arg(version % 10'000'000, 7, 10, QLatin1Char('0')), version));
        const ordered_json devices = db.backup().exportJson().at("devices");
        db.tickets().deleteDeviceById(id);
        return control(QStringLiteral("sync/push"), {{"email", kRealtimeAccount}, {"localDataVersionMs", version}, {"data", {{"devices", devices}}}})
            .value("revision", qint64(0));
    }
    int actions(const std::string& action)
    {
        int count = 0;
        for (const auto& r : standin->requests(QStringLiteral("sync")))
            count += r.json().value("action", std::string()) == action ? 1 : 0;
        return count;
    }
    bool waitUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }

    std::unique_ptr<CloudRealtime> realtime;
    const qint64 now = clock.nowMs();
};

TEST_F(Realtime, AnnouncementAtTheKnownRevisionStartsNothing)
{
    realtime->handleRealtimeRevision(0);
    EXPECT_FALSE(realtime->isDrainRunning());
    EXPECT_EQ(ops->session().pendingRevision, 0);
}

TEST_F(Realtime, ReadyAboveTheKnownRevisionDrainsItAndEventsFollow)
{
    ASSERT_EQ(pushAsOtherInstallation(now - 5'000), 1);
    realtime->startCloudHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return ops->session().serverRevision == 1 && !ops->isCloudBusy(); }));
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"downloaded");
    EXPECT_TRUE(realtime->hasOpenSocket());

    // The next snapshot of the other installation arrives as a `sync_event` on the same socket.
    ASSERT_EQ(pushAsOtherInstallation(now + 5'000), 2);
    ASSERT_TRUE(waitUntil([&] { return ops->session().serverRevision == 2 && !realtime->isDrainRunning(); }));
    EXPECT_EQ(ops->session().pendingRevision, 0);
    EXPECT_EQ(actions("wait"), 0);
}

TEST_F(Realtime, AnnouncedRevisionNotYetReachedStartsASecondDrain)
{
    ASSERT_EQ(pushAsOtherInstallation(now - 5'000), 1);
    realtime->handleRealtimeRevision(1);
    ASSERT_TRUE(ops->isCloudBusy());
    realtime->handleRealtimeRevision(2);  // announced while the pass runs; not stored yet
    EXPECT_EQ(ops->session().pendingRevision, 2);
    ASSERT_TRUE(waitUntil([&] { return ops->session().serverRevision == 1 && !ops->isCloudBusy(); }));
    EXPECT_TRUE(realtime->isDrainRunning());  // a new drain for 2: its pass finds nothing newer yet
    ASSERT_TRUE(waitUntil([&] { return actions("pull") == 2 && !ops->isCloudBusy(); }))
        << actions("pull") << " pulls, busy " << ops->isCloudBusy() << ", drain " << realtime->isDrainRunning();
    ASSERT_EQ(pushAsOtherInstallation(now + 5'000), 2);
    timers.advance(CloudRealtime::kDrainPassGapMs);
    // The restore's resume pass may run first: the drain then waits its short turns.
    ASSERT_TRUE(waitUntil([&] {
        timers.advance(CloudRealtime::kDrainBusyWaitMs);
        return ops->session().serverRevision == 2 && !realtime->isDrainRunning();
    }));
    EXPECT_EQ(ops->session().pendingRevision, 0);
}

TEST_F(Realtime, InvalidSessionOnTheSocketSignsOutAndTheLoopStaysEnded)
{
    // The session is revoked on the service; the socket's `auth` is answered with an error.
    auto logout = ops->postCloudSyncApi({{"action", "logout"}, {"sessionToken", ops->cloudSessionToken().toStdString()}});
    waitForReply(std::move(logout));
    realtime->startCloudHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return !realtime->isLoopRunning(); }));
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_TRUE(ops->cloudSessionToken().isEmpty());
    EXPECT_EQ(actions("wait"), 0);
}

TEST_F(Realtime, OtherErrorReconnectsWithoutALongPollButNotInATightLoop)
{
    control(QStringLiteral("sync/options"), {{"socketMode", "errorCode"}});
    QSignalSpy snapshots(ops.get(), &CloudOperations::isCloudBusyChanged);
    realtime->startCloudHeartbeat();
    // The service closes the first socket; the next connect waits its second.
    ASSERT_TRUE(waitUntil([&] { return timers.activeCount() > 0 && !realtime->hasOpenSocket(); }));
    control(QStringLiteral("sync/options"), {{"socketMode", ""}});
    timers.advance(CloudRealtime::kMinConnectGapMs);
    ASSERT_TRUE(waitUntil([&] { return realtime->hasOpenSocket(); }));
    EXPECT_EQ(actions("wait"), 0);
    EXPECT_TRUE(realtime->isLoopRunning());
}

TEST_F(Realtime, BrokenSocketFallsBackToOneLongPollWhoseAnswerDrains)
{
    control(QStringLiteral("sync/options"), {{"socketMode", "nonJson"}});
    realtime->startCloudHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return actions("wait") == 1; }));
    // Paused while the poll is held: its answer is recorded, the drain ends at once.
    workshop().plain().isAppInForeground = false;
    ASSERT_EQ(pushAsOtherInstallation(now + 5'000), 1);
    ASSERT_TRUE(waitUntil([&] { return !realtime->isLoopRunning(); }));
    EXPECT_EQ(ops->session().pendingRevision, 1);
    EXPECT_FALSE(realtime->isDrainRunning());
    EXPECT_EQ(ops->session().serverRevision, 0);
    const auto sync = standin->requests(QStringLiteral("sync"));
    const ordered_json poll = [&] {
        for (const auto& r : sync)
            if (r.json().value("action", std::string()) == "wait")
                return r.json();
        return ordered_json();
    }();
    EXPECT_EQ(poll.value("timeoutMs", 0), 30000);
    EXPECT_EQ(poll.value("afterRevision", -1), 0);
}

struct UnusableSocketCase : NamedCase
{
    const char* mode;
};

class UnusableSocket : public Realtime, public ::testing::WithParamInterface<UnusableSocketCase>
{
};

TEST_P(UnusableSocket, FallsBackToALongPollWhoseAnswerDrains)
{
    control(QStringLiteral("sync/options"), {{"socketMode", GetParam().mode}});
    realtime->startCloudHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return actions("wait") == 1; }));
    EXPECT_FALSE(realtime->hasOpenSocket());
    ASSERT_EQ(pushAsOtherInstallation(now + 5'000), 1);
    ASSERT_TRUE(waitUntil([&] { return ops->session().serverRevision == 1 && !ops->isCloudBusy(); }));
    EXPECT_EQ(workshop().lists().tickets().devices().size(), 1u);
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"downloaded");
    // A socket that cannot be used is no failure of its own.
    EXPECT_EQ(ops->sync().engineState().failureCount, 0);
    EXPECT_TRUE(realtime->isLoopRunning());
}

INSTANTIATE_TEST_SUITE_P(Modes, UnusableSocket,
                         ::testing::Values(UnusableSocketCase{{"UpgradeRefused"}, "upgradeRefused"},
                                           UnusableSocketCase{{"NonJsonFrame"}, "nonJson"}),
                         CaseName());

TEST_F(Realtime, SwitchingAutoSyncOffClosesTheSocketAndCancelsThePass)
{
    realtime->startCloudHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return realtime->hasOpenSocket(); }));
    ops->sync().scheduleCloudSyncAfter(150);
    ops->sync().setSyncLoop(realtime.get());
    EXPECT_TRUE(ops->updateAutoCloudSync(false));
    EXPECT_FALSE(realtime->hasOpenSocket());
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
    ASSERT_TRUE(waitUntil([&] { return !realtime->isLoopRunning(); }));
    EXPECT_TRUE(ops->updateAutoCloudSync(true));
    EXPECT_TRUE(realtime->isLoopRunning());
    EXPECT_TRUE(ops->sync().isAutoCloudSyncScheduled());
    ops->sync().setSyncLoop(nullptr);
}

// A resume (or the end of the start-up) brings the automatic pass back after its own delay, not
// at once: the window is drawn again first.
TEST_F(Realtime, AResumeBringsThePassBackAfterItsDelay)
{
    ops->sync().cancelAutoCloudSync();  // the sign-in's own pass
    realtime->refreshCloudAutoSyncLifecycle(true);
    ASSERT_TRUE(ops->sync().isAutoCloudSyncScheduled());
    timers.advance(::CloudSyncPass::kSyncAfterResumeMs - 1);
    EXPECT_FALSE(ops->isCloudBusy());
    timers.advance(1);
    EXPECT_TRUE(ops->isCloudBusy());
    ASSERT_TRUE(waitUntil([&] { return !ops->isCloudBusy(); }));
    EXPECT_EQ(actions("pull"), 1);
}

// The socket's caps against a sync service of this test's own on loopback: a message over the
// cap, or more messages at once than the queue holds, fails the socket. It is closed, logged and
// counted as a failure (the back-off of a failed pass), and the loop connects again after its
// failure wait. A message at the cap is read.
struct SocketCapCase : NamedCase
{
    std::function<void(QWebSocket& client)> send;
    const char* reason = "";  // what the log says; empty: the message is read
};

class SocketCaps : public Realtime, public ::testing::WithParamInterface<SocketCapCase>
{
protected:
    void SetUp() override
    {
        Realtime::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0)) << server.errorString().toStdString();
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this] {
            while (QWebSocket* client = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(client, &QWebSocket::disconnected, client, [this, client] {
                    ++closedByTheClient;
                    client->deleteLater();
                });
                if (connections == 1)
                    GetParam().send(*client);
            }
        });
        workshop().plain().trackingApiUrl = QStringLiteral("http://127.0.0.1:%1/api/").arg(server.serverPort());
    }
    void TearDown() override
    {
        Realtime::TearDown();
        server.close();
    }

    QWebSocketServer server{QStringLiteral("sync"), QWebSocketServer::NonSecureMode};
    int connections = 0;
    int closedByTheClient = 0;
};

// A message padded with blanks to exactly `bytes` bytes.
QString messageOfSize(qint64 bytes, QString message = QStringLiteral(R"({"type":"ready","latestRevision":0})"))
{
    message.insert(1, QString(bytes - message.size(), QLatin1Char(' ')));
    return message;
}

TEST_P(SocketCaps, RefuseWhatIsOverThemAndReconnectAfterTheFailureWait)
{
    LogCapture log;
    realtime->startCloudHeartbeat();
    if (!*GetParam().reason) {
        // Read: the service's "error" ends the conversation, and no failure is counted.
        ASSERT_TRUE(waitUntil([&] { return closedByTheClient == 1; }));
        EXPECT_EQ(ops->sync().engineState().failureCount, 0);
        EXPECT_FALSE(log.contains(QStringLiteral("Cloud realtime socket closed"))) << log.lines().join(u'\n').toStdString();
        return;
    }
    ASSERT_TRUE(waitUntil([&] { return closedByTheClient == 1 && ops->sync().engineState().failureCount == 1; }))
        << log.lines().join(u'\n').toStdString();
    EXPECT_FALSE(realtime->hasOpenSocket());
    EXPECT_GT(ops->sync().engineState().backoffUntilMs, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Cloud realtime socket closed: ") + QLatin1String(GetParam().reason)))
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(connections, 1);
    // No long poll: the socket works, the service went wrong.
    EXPECT_FALSE(log.contains(QStringLiteral("The request failed"))) << log.lines().join(u'\n').toStdString();
    // The failure wait, then a new socket.
    timers.advance(CloudRealtime::kErrorWaitMs);
    ASSERT_TRUE(waitUntil([&] {
        timers.advance(CloudRealtime::kMinConnectGapMs);
        return connections == 2 && realtime->hasOpenSocket();
    }));
    EXPECT_TRUE(realtime->isLoopRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Caps, SocketCaps,
    ::testing::Values(
        SocketCapCase{{"MessageOverTheCap"},
                      [](QWebSocket& client) { client.sendTextMessage(messageOfSize(CloudRealtime::kMaxMessageBytes + 1)); },
                      "a message larger than the cap"},
        SocketCapCase{{"BinaryMessageOverTheCap"},
                      [](QWebSocket& client) { client.sendBinaryMessage(QByteArray(CloudRealtime::kMaxMessageBytes + 1, 'x')); },
                      "a message larger than the cap"},
        SocketCapCase{{"MoreMessagesAtOnceThanTheQueueHolds"},
                      [](QWebSocket& client) {
                          for (size_t i = 0; i < CloudRealtime::kMaxQueuedMessages * 4; ++i)
                              client.sendTextMessage(messageOfSize(40));
                      },
                      "more messages waiting than the queue holds"},
        SocketCapCase{{"MessageAtTheCapIsRead"},
                      [](QWebSocket& client) {
                          client.sendTextMessage(
                              messageOfSize(CloudRealtime::kMaxMessageBytes, QStringLiteral(R"({"type":"error","error":"maintenance"})")));
                      }}),
    CaseName());

} // namespace
