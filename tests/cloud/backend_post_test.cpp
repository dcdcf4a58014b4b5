// The POST of one action and its reply rule, against the stand-in's scripted replies on
// loopback.
#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/backend_post.h"
#include "data/json_limits.h"
#include "support/named_case.h"
#include "support/standin_backend.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QtCore/QIODevice>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringList>

#include <algorithm>

using nlohmann::ordered_json;

namespace {

// Pairs a scripted reply with the request that fetches it. A test calls scriptPull first and pull
// or refusal after it, and both sides use service sync and action pull, so the script matches the
// request.
class BackendPost : public StandinBackendTest
{
protected:
    ordered_json pull(int timeoutMs = kDefaultBackendTimeoutMs, qint64 maxReplyBytes = kDefaultBackendReplyBytes)
    {
        // ordered_json keeps the members in the order written here, and the first test compares
        // the sent body byte for byte.
        const ordered_json members = {{"action", "pull"}, {"sessionToken", "s-1"}, {"sinceRevision", 0}};
        return waitForReply(postBackendAction(kSyncClient, serviceApiUrl(backend().baseAddress(), QStringLiteral("sync")),
                                                withService(kSyncClient, members), timeoutMs, maxReplyBytes));
    }
    // GoogleTest's ASSERT macros need a void function and leave only that function, so after a
    // failed script the calling test still runs on.
    void scriptPull(ordered_json script)
    {
        script["service"] = "sync";
        script["action"] = "pull";
        ASSERT_TRUE(backend().script(script));
    }
    // The text of the state error a pull throws, or a failure when it throws nothing.
    std::string refusal()
    {
        // Only BackendStateError is caught; a format, network or time-out error escapes and fails
        // the test, so a wrong kind of failure cannot pass as a refusal code.
        try {
            pull();
        } catch (const BackendStateError& e) {
            return e.what();
        }
        // FAIL() returns without a value and would not compile in a function returning a string.
        ADD_FAILURE() << "the reply was taken";
        return {};
    }
};

TEST_F(BackendPost, SendsServiceFirstThenTheCallersMembersWithTheOneHeader)
{
    scriptPull({{"body", {{"ok", true}, {"latestRevision", 4}}}});
    const ordered_json reply = pull();
    EXPECT_EQ(reply.value("latestRevision", 0), 4);

    const QList<StandinBackend::LoggedRequest> logged = backend().requests(QStringLiteral("sync"));
    // Stops here unless exactly one request was logged, as at(0) below needs an entry.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.at(0).method, u"POST");
    EXPECT_EQ(logged.at(0).path, u"/api/");
    EXPECT_EQ(logged.at(0).query, u"service=sync");
    EXPECT_EQ(logged.at(0).body, QByteArray(R"({"service":"sync","action":"pull","sessionToken":"s-1","sinceRevision":0})"));
    EXPECT_EQ(logged.at(0).header("content-type"), QByteArray("application/json; charset=utf-8"));
}

struct RefusalCase : NamedCase
{
    int status;
    const char* body;  // JSON text
    const char* expected;
};

// BackendPost already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BackendReplyRule : public BackendPost, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(BackendReplyRule, RefusesWithTheReplysCodeOrTheClientsOwn)
{
    scriptPull({{"status", GetParam().status}, {"body", ordered_json::parse(GetParam().body)}});
    EXPECT_EQ(refusal(), GetParam().expected);
}

// A reply counts only with both a success status and the JSON value true in ok: 500 with ok true
// is refused, and so is 200 with "true" or 1. The reply's own error wins when it has one, with the
// number 42 becoming the text "42"; null or a missing error falls back to the client's general
// code.
const RefusalCase kRefusals[] = {
    {{"ServerErrorWithOkTrue"}, 500, R"({"ok":true})", "cloud_sync_request_failed"},
    {{"OkAsText"}, 200, R"({"ok":"true"})", "cloud_sync_request_failed"},
    {{"OkAsOne"}, 200, R"({"ok":1})", "cloud_sync_request_failed"},
    {{"OkMissing"}, 200, R"({"latestRevision":3})", "cloud_sync_request_failed"},
    {{"RefusalCode"}, 409, R"({"ok":false,"error":"stale_revision"})", "stale_revision"},
    {{"RefusalCodeWithSuccessStatus"}, 200, R"({"ok":false,"error":"session_invalid"})", "session_invalid"},
    {{"NullError"}, 400, R"({"ok":false,"error":null})", "cloud_sync_request_failed"},
    {{"NumericError"}, 400, R"({"ok":false,"error":42})", "42"},
};
INSTANTIATE_TEST_SUITE_P(Replies, BackendReplyRule, ::testing::ValuesIn(kRefusals), CaseName());

TEST_F(BackendPost, WhatsappClientHasItsOwnCodes)
{
    // The body says ok, so the refusal can only come from the 503. The first "status" is the
    // action's name, the second the HTTP status.
    ASSERT_TRUE(backend().script({{"service", "whatsapp"}, {"action", "status"}, {"status", 503}, {"body", {{"ok", true}}}}));
    const ordered_json body = {{"service", "whatsapp"}, {"installId", "KV1"}, {"action", "status"}};
    try {
        waitForReply(postBackendAction(kWhatsappClient, serviceApiUrl(backend().baseAddress(), QStringLiteral("whatsapp")), body));
        FAIL() << "a 503 was taken";
    } catch (const BackendStateError& e) {
        EXPECT_STREQ(e.what(), "whatsapp_request_failed");
    }
    try {
        waitForReply(postBackendAction(kWhatsappClient, QString(), body));
        FAIL() << "no address, still sent";
    } catch (const BackendStateError& e) {
        EXPECT_STREQ(e.what(), "whatsapp_api_url_missing");
    }
}

TEST_F(BackendPost, UnusableAddressFailsBeforeAnyRequest)
{
    try {
        // serviceApiUrl gives an empty string for remote plain http, so the post sees no address
        // at all and reports it as missing.
        waitForReply(postBackendAction(kSyncClient, serviceApiUrl(QStringLiteral("http://example.com/api"), QStringLiteral("sync")),
                                         withService(kSyncClient, {{"action", "pull"}})));
        FAIL() << "a remote plain-http address was used";
    } catch (const BackendStateError& e) {
        EXPECT_STREQ(e.what(), "cloud_sync_api_url_missing");
    }
    // An empty log shows that the check comes before sending, so the session token never left.
    EXPECT_TRUE(backend().requests().isEmpty());
}

// The page is no JSON, so it fails in decoding before the status matters: 502 and 200 end in the
// same error, unlike a 500 with a JSON body, which gives a state error.
TEST_F(BackendPost, HtmlErrorPageIsAFormatErrorWhateverItsStatus)
{
    for (const int status : {502, 200}) {
        scriptPull({{"status", status}, {"html", "<html><body><h1>Bad Gateway</h1></body></html>"}});
        EXPECT_THROW(pull(), BackendFormatError) << status;
    }
}

TEST_F(BackendPost, DroppedConnectionFails)
{
    // Qt sends a request again when a kept-alive connection closes before any answer.
    scriptPull({{"drop", true}, {"times", 5}});
    // The script is set to repeat five times so that a resent request meets another drop.
    EXPECT_THROW(pull(), BackendNetworkError);
}

TEST_F(BackendPost, TruncatedReplyFailsAndNothingIsTaken)
{
    scriptPull({{"truncate", true}, {"body", {{"ok", true}, {"padding", std::string(2000, 'x')}}}, {"times", 5}});
    // The cut must show as a network error, before the partial text is parsed; otherwise it would
    // look like a malformed reply.
    EXPECT_THROW(pull(), BackendNetworkError);
}

TEST_F(BackendPost, DelayPastTheTimeOutFailsWithTheTimeOut)
{
    scriptPull({{"delayMs", 20000}, {"body", {{"ok", true}}}});
    // The reply is held for 20 seconds against a limit of 300 ms, so a slow machine does not blur
    // the outcome.
    EXPECT_THROW(pull(300), BackendTimeoutError);
}

TEST_F(BackendPost, ReplyAboveTheSizeCapFails)
{
    scriptPull({{"body", {{"ok", true}, {"padding", std::string(8000, 'x')}}}});
    EXPECT_THROW(pull(kDefaultBackendTimeoutMs, 4096), BackendNetworkError);
    // The same 4096-byte cap takes a reply of about 1000 bytes, so the failure above comes from
    // the size and not from having a cap.
    scriptPull({{"body", {{"ok", true}, {"padding", std::string(1000, 'x')}}}});
    EXPECT_NO_THROW(pull(kDefaultBackendTimeoutMs, 4096));
}

// A reply sink that writes on its own, later: it counts what waits, and writes it only after
// the exchange has had 200 turns of the event loop to hand it more.
class LateSink final : public QIODevice
{
public:
    static constexpr qint64 kBacklog = 16 * 1024 * 1024;  // what the exchange lets wait

    LateSink() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // Reports the backlog through the standard QIODevice call, the way a writer can see how much
    // is still waiting.
    qint64 bytesToWrite() const override { return waiting; }

    // waiting + written is the total accepted so far; bytes only move from the first to the
    // second. mostWaiting keeps the highest backlog seen.
    qint64 waiting = 0;
    qint64 written = 0;
    qint64 mostWaiting = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts all bytes offered and only counts them; it never refuses or shortens a write, so
    // holding back is left entirely to the sender. Draining starts once 16 MiB wait, and
    // m_draining keeps further writes from starting a second countdown.
    qint64 writeData(const char*, qint64 size) override
    {
        waiting += size;
        mostWaiting = std::max(mostWaiting, waiting);
        if (waiting >= kBacklog && !m_draining) {
            m_draining = true;
            writeAfter(200);
        }
        return size;
    }

private:
    void writeAfter(int turns)
    {
        // Each step is queued, so it runs on a later turn of the event loop and the exchange can
        // act in between. With this as the context object, Qt drops a pending step if the sink is
        // destroyed.
        QMetaObject::invokeMethod(
            this,
            [this, turns] {
                if (turns > 0) {
                    writeAfter(turns - 1);
                    return;
                }
                // The counters and the flag are settled before the signal goes out, because a
                // receiver may write again at once; that write must find an empty backlog and be
                // able to start a new countdown. The amount is copied first since waiting is reset
                // to 0.
                const qint64 now = waiting;
                written += now;
                waiting = 0;
                m_draining = false;
                Q_EMIT bytesWritten(now);
            },
            Qt::QueuedConnection);
    }

    bool m_draining = false;
};

TEST_F(BackendPost, ASinkHoldingItsBacklogIsGivenNoMoreUntilItWrites)
{
    // At 40 MiB the reply is larger than two full backlogs of 16 MiB, so the exchange has to pause
    // and resume more than once.
    const std::string padding(40 * 1024 * 1024, 'x');
    scriptPull({{"body", {{"ok", true}, {"padding", padding}}}});
    LateSink sink;
    BackendHttpRequest request;
    request.url = QUrl(serviceApiUrl(backend().baseAddress(), QStringLiteral("sync")));
    request.body = QByteArray::fromStdString(
        withService(kSyncClient, {{"action", "pull"}, {"sessionToken", "s-1"}, {"sinceRevision", 0}}).dump());
    request.replySink = &sink;
    // Cap and time limit lie well above what the 40 MiB reply needs, so neither ends the exchange
    // early.
    request.maxReplyBytes = 64 * 1024 * 1024;
    request.timeoutMs = 60000;
    const BackendHttpReply reply = waitForReply(sendBackendRequest(std::move(request)));
    EXPECT_EQ(reply.status, 200);
    // The end of the reply may be below the backlog mark and never drain, so the bytes still
    // waiting are counted too.
    EXPECT_EQ(sink.written + sink.waiting, reply.bodyBytes);
    EXPECT_GT(reply.bodyBytes, qint64(padding.size()));
    // Never more than the backlog and the one slice that filled it.
    EXPECT_LE(sink.mostWaiting, LateSink::kBacklog + 1024 * 1024);
}

// The object around the lists is a level of its own, so kMaxJsonDepth lists make one level too
// many: with a limit of 3 the text would be {"ok":true,"a":[[[]]]}, four deep.
TEST_F(BackendPost, OverDeepReplyFails)
{
    std::string deep = R"({"ok":true,"a":)";
    for (int i = 0; i < kMaxJsonDepth; ++i)
        deep += "[";
    for (int i = 0; i < kMaxJsonDepth; ++i)
        deep += "]";
    deep += "}";
    scriptPull({{"text", deep}});
    EXPECT_THROW(pull(), BackendFormatError);
}

// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList g_logged;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_logged.append(message);
}

TEST_F(BackendPost, NeitherTheBodyNorTheTokenReachesTheLogOrTheError)
{
    const ordered_json body = {{"service", "tracking"}, {"action", "upsert"}, {"installId", "KV1"},
                               {"token", "t0k3n-never-logged"}, {"customerPhone", "07701234567"}};
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    std::string failures;
    // Three ways to fail, each with its own error text: a page that is not JSON, a dropped
    // connection, and a refusal with a code.
    for (const ordered_json& script : {ordered_json{{"status", 500}, {"html", "<html>oops</html>"}},
                                       ordered_json{{"drop", true}, {"times", 5}},
                                       ordered_json{{"status", 400}, {"body", {{"ok", false}, {"error", "bad"}}}}}) {
        ordered_json scripted = script;
        scripted["service"] = "tracking";
        scripted["action"] = "upsert";
        ASSERT_TRUE(backend().script(scripted));
        try {
            waitForReply(postBackendAction(kWhatsappClient, backend().baseAddress(), body));
        } catch (const std::exception& e) {
            failures += e.what();
        }
    }
    // Put back before the checks, so their output is not collected as well.
    qInstallMessageHandler(previous);
    // Without this, the searches below would pass on an empty text if no post had failed.
    EXPECT_FALSE(failures.empty());
    for (const std::string& secret : {std::string("t0k3n-never-logged"), std::string("07701234567")}) {
        EXPECT_EQ(failures.find(secret), std::string::npos) << failures;
        EXPECT_FALSE(g_logged.join(u'\n').contains(QString::fromStdString(secret))) << g_logged.join(u'\n').toStdString();
    }
}

TEST_F(BackendPost, BodyIsReadInTheCharsetItsTypeNames)
{
    // "Café" in Latin-1: one byte for the é.
    scriptPull({{"base64", QByteArray("{\"ok\":true,\"name\":\"Caf\xe9\"}").toBase64().toStdString()},
                {"contentType", "application/json; charset=iso-8859-1"}});
    // The expected bytes C3 A9 are é in UTF-8: the reply is converted from its declared charset
    // before it is parsed.
    EXPECT_EQ(pull().value("name", ""), "Caf\xc3\xa9");
}

} // namespace
