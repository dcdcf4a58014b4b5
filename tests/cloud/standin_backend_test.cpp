// The stand-in refuses every fault of the request form, so that a client fault shows in the
// client's tests rather than being mirrored by a lenient server.
#include "support/named_case.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

using nlohmann::ordered_json;

namespace {

// Rows that test a later fault send this type, since the media type is judged first: plain
// `application/json`, or JSON in another charset, is refused with 415.
constexpr const char* kJson = "application/json; charset=utf-8";

// A tracking request object nested `depth` deep in all (at least 2).
std::string nestedObject(int depth)
{
    std::string text = R"({"service":"tracking","a":)";
    // The outer object and the innermost `{}` are two levels that the loops don't add, hence depth
    // - 2. For depth 3 one wrapper is added: {"service":"tracking","a":{"a":{}}}. Both loops must
    // run equally often, or the braces don't balance and the text fails as broken JSON whatever
    // its depth.
    for (int i = 0; i < depth - 2; ++i)
        text += "{\"a\":";
    text += "{}";
    for (int i = 0; i < depth - 2; ++i)
        text += "}";
    return text + "}";
}

// One faulty request and the exact refusal it must get. The body is a std::string because several
// rows build theirs at run time.
struct FormCase : NamedCase
{
    const char* query;
    const char* contentType;
    std::string body;
    int status;
    const char* error;
};

class StandinRequestForm : public StandinBackendTest, public ::testing::WithParamInterface<FormCase>
{
};

TEST_P(StandinRequestForm, RefusesTheFaultWithItsCode)
{
    // The cap must stay above the bodies meant to fail for other reasons: nestedObject(65) is 407
    // bytes, well below 4096, so its depth is judged and not its size. The token is the one
    // kTracking carries, so that a row is refused over its token only where it leaves it out or
    // changes it.
    ASSERT_TRUE(backend().setOptions({{"maxBodyBytes", 4096}, {"token", "T0k3n"}}));
    const FormCase& row = GetParam();
    const StandinBackend::RawReply reply =
        backend().send(QString::fromUtf8(row.query), row.contentType, QByteArray::fromStdString(row.body));
    EXPECT_EQ(reply.status, row.status) << reply.body.toStdString();
    // The whole object is compared, so a reply with a further member fails just as a wrong code
    // does.
    EXPECT_EQ(reply.json(), (ordered_json{{"ok", false}, {"error", row.error}})) << reply.body.toStdString();
}

// Must stay above kFormCases, which copies it during static initialization; within one file that
// runs in order of definition.
const std::string kTracking = R"({"service":"tracking","action":"upsert","installId":"KV1","token":"T0k3n"})";

// Some rows carry a second fault and so pin the order of the checks. UnknownAction has no token,
// yet the action is what gets refused; ServiceDiffersFromQuery asks for a sync pull without a
// session, yet the mismatch comes first. BodyAtTheCap puts 4096 spaces before valid JSON, which
// leaves its size as the only fault.
const FormCase kFormCases[] = {
    {{"PlainTextMediaType"}, "service=tracking", "text/plain; charset=utf-8", kTracking, 415, "unsupported_media_type"},
    {{"JsonWithoutCharset"}, "service=tracking", "application/json", kTracking, 415, "unsupported_media_type"},
    {{"JsonInLatin1"}, "service=tracking", "application/json; charset=iso-8859-1", kTracking, 415, "unsupported_media_type"},
    {{"BodyAtTheCap"}, "service=tracking", kJson, std::string(4096, ' ') + kTracking, 413, "payload_too_large"},
    {{"NotJson"}, "service=tracking", kJson, "service=tracking&action=upsert", 400, "invalid_json"},
    {{"ListBody"}, "service=tracking", kJson, "[" + kTracking + "]", 400, "invalid_json"},
    {{"NestedPastSixtyFour"}, "service=tracking", kJson, nestedObject(65), 400, "invalid_json"},
    {{"ServiceDiffersFromQuery"}, "service=tracking", kJson, R"({"service":"sync","action":"pull"})", 400, "service_mismatch"},
    {{"ServiceMissing"}, "service=tracking", kJson, R"({"action":"upsert"})", 400, "service_mismatch"},
    {{"UnknownService"}, "service=nowhere", kJson, R"({"service":"nowhere","action":"x"})", 400, "unknown_service"},
    {{"UnknownAction"}, "service=tracking", kJson, R"({"service":"tracking","action":"upload","installId":"KV1"})", 400, "unknown_action"},
    {{"PostToGetOnlyService"}, "service=app_config", kJson, R"({"service":"app_config","action":"read"})", 400, "unknown_action"},
    {{"SyncCarryingToken"}, "service=sync", kJson, R"({"service":"sync","action":"bootstrap","token":"T0k3n"})", 400, "unexpected_token"},
    {{"SyncWithoutSession"}, "service=sync", kJson, R"({"service":"sync","action":"pull","sinceRevision":0})", 401, "session_required"},
    {{"SyncWithBlankSession"}, "service=sync", kJson, R"({"service":"sync","action":"push","sessionToken":"  "})", 401, "session_required"},
    {{"TrackingWithoutInstallId"}, "service=tracking", kJson, R"({"service":"tracking","action":"upsert","token":"T0k3n"})", 400, "install_id_required"},
    {{"WhatsappWithWrongToken"}, "service=whatsapp", kJson, R"({"service":"whatsapp","action":"status","installId":"KV1","token":"other"})", 401, "token_invalid"},
    {{"TrackingWithoutToken"}, "service=tracking", kJson, R"({"service":"tracking","action":"delete","installId":"KV1"})", 401, "token_invalid"},
};
// The names in the rows become test names, so gtest needs them unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, StandinRequestForm, ::testing::ValuesIn(kFormCases), CaseName());

class Standin : public StandinBackendTest
{
};

TEST_F(Standin, TakesAWellFormedRequestUpToTheDepthLimit)
{
    // Scripted so that the answer shows the request passed every check.
    ASSERT_TRUE(backend().script({{"service", "tracking"}, {"action", "upsert"}, {"body", {{"ok", true}}}}));
    // This object has no action, so the scripted answer for upsert does not apply to it.
    const StandinBackend::RawReply deep = backend().send(QStringLiteral("service=tracking"), kJson,
                                                         QByteArray::fromStdString(nestedObject(64)));
    EXPECT_EQ(deep.status, 400);
    // The code matters here, not the status: a body one level deeper is refused with 400 too, but
    // as invalid_json. Reaching the action check shows that 64 levels were parsed.
    EXPECT_EQ(deep.json().value("error", ""), "unknown_action") << "64 levels pass the form";

    // Varies what must not count as a fault: the case of the service and of the media type, a
    // quoted charset with no space before it, and a further query parameter.
    const StandinBackend::RawReply reply = backend().send(
        QStringLiteral("service=Tracking&lang=ar"), "Application/JSON;charset=\"UTF-8\"",
        QByteArray(R"({"service":"tracking","action":"upsert","installId":"KV1"})"));
    EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(reply.json(), ordered_json({{"ok", true}}));
}

TEST_F(Standin, TrackingRecordShowsOnItsPageUntilDeleted)
{
    const StandinBackend::RawReply stored = backend().send(
        QStringLiteral("service=tracking"), kJson,
        QByteArray(R"({"service":"tracking","action":"upsert","installId":"KV1","token":"T0k3n","ticketId":"12345678","customerName":"<b>Sara</b>"})"));
    EXPECT_EQ(stored.status, 200) << stored.body.toStdString();
    const StandinBackend::RawReply page = backend().exchange("GET", QStringLiteral("/track/?ticket=12345678&search=1"), {}, std::nullopt);
    EXPECT_EQ(page.status, 200);
    // The name was stored with markup in it and must come out escaped, as text and not as tags.
    EXPECT_TRUE(page.body.contains("&lt;b&gt;Sara&lt;/b&gt;")) << page.body.toStdString();

    const StandinBackend::RawReply removed = backend().send(
        QStringLiteral("service=tracking"), kJson, QByteArray(R"({"service":"tracking","action":"delete","installId":"KV1","token":"T0k3n","ticketId":"12345678"})"));
    EXPECT_EQ(removed.status, 200);
    // The same ticket gave a page with 200 above, so the 404 comes from the deletion.
    EXPECT_EQ(backend().exchange("GET", QStringLiteral("/track/?ticket=12345678"), {}, std::nullopt).status, 404);
}

TEST_F(Standin, ServesTheConfigurationAsSetAndOnlyByGet)
{
    // Without a body the request goes out as a GET, as the log test below shows for this same
    // call.
    const StandinBackend::RawReply initial = backend().send(QStringLiteral("service=app_config"), {}, std::nullopt);
    EXPECT_EQ(initial.status, 200);
    EXPECT_TRUE(initial.json().is_object());

    // Set once bare and once inside "config": the reply must equal what was set, with no wrapper
    // added or removed and the unknown member "extra" kept.
    const ordered_json bare = {{"features", {{"tivrano", "off"}}}, {"extra", 1}};
    ASSERT_TRUE(backend().setAppConfig(bare));
    EXPECT_EQ(backend().send(QStringLiteral("service=app_config"), {}, std::nullopt).json(), bare);
    const ordered_json wrapped = {{"config", bare}};
    ASSERT_TRUE(backend().setAppConfig(wrapped));
    EXPECT_EQ(backend().send(QStringLiteral("service=app_config"), {}, std::nullopt).json(), wrapped);

    // A known service asked with the wrong method gets 405, while an unknown path gets 404.
    EXPECT_EQ(backend().send(QStringLiteral("service=tracking"), {}, std::nullopt).status, 405);
    EXPECT_EQ(backend().exchange("GET", QStringLiteral("/elsewhere"), {}, std::nullopt).status, 404);
}

TEST_F(Standin, LogsEveryApiRequestExactlyAndResetForgetsIt)
{
    // The members are deliberately out of alphabetical order, so a log that parsed the body and
    // wrote it again with sorted keys would not match.
    const QByteArray body = R"({"service":"tracking","zeta":1,"action":"upsert","alpha":2})";
    // The replies are ignored: this body lacks an installId, and the request must be logged all
    // the same.
    backend().send(QStringLiteral("service=tracking&lang=ar"), kJson, body);
    backend().send(QStringLiteral("service=app_config"), {}, std::nullopt);
    const QList<StandinBackend::LoggedRequest> logged = backend().requests();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(logged.at(0).method, u"POST");
    EXPECT_EQ(logged.at(0).query, u"service=tracking&lang=ar");
    EXPECT_EQ(logged.at(0).body, body) << "member order is kept";
    EXPECT_EQ(logged.at(0).header("content-type"), kJson);
    EXPECT_EQ(logged.at(1).method, u"GET");
    EXPECT_EQ(backend().requests(QStringLiteral("app_config")).size(), 1);

    ASSERT_TRUE(backend().reset());
    EXPECT_TRUE(backend().requests().isEmpty());
}

TEST(StandinOptions, ControlRoutesAreAbsentWithoutControl)
{
    QString error;
    // Launched here and not taken from the fixture, because the test needs a backend started
    // without `--control`.
    const std::unique_ptr<StandinBackend> plain = StandinBackend::launch({}, &error);
    if (!plain)
        KORVANTA_REAL_PART_MISSING("the stand-in backend did not start: " << error.toStdString());
    EXPECT_EQ(plain->exchange("POST", QStringLiteral("/__control/reset"), kJson, QByteArray("{}")).status, 404);
    EXPECT_EQ(plain->exchange("GET", QStringLiteral("/__control/requests"), {}, std::nullopt).status, 404);
    // Shows that the backend is up and serving, so the 404s above are about the control routes
    // alone.
    EXPECT_EQ(plain->send(QStringLiteral("service=app_config"), {}, std::nullopt).status, 200);
}

TEST(StandinOptions, StoreInItsDataFolderSurvivesARestart)
{
    // Declared before the backends, so it is destroyed after them and the folder outlasts both.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList arguments = {QStringLiteral("--control"), QStringLiteral("--data"), folder.path()};
    const ordered_json config = {{"config", {{"features", {{"tivrano", false}}}}}};
    QString error;
    {
        // The inner block destroys this backend before the second is launched, so the second can
        // know the configuration only from the shared folder.
        const std::unique_ptr<StandinBackend> first = StandinBackend::launch(arguments, &error);
        if (!first)
            KORVANTA_REAL_PART_MISSING("the stand-in backend did not start: " << error.toStdString());
        ASSERT_TRUE(first->setAppConfig(config));
    }
    const std::unique_ptr<StandinBackend> second = StandinBackend::launch(arguments, &error);
    // A plain failure this time: the first launch has shown that the backend can start here.
    ASSERT_TRUE(second) << error.toStdString();
    EXPECT_EQ(second->send(QStringLiteral("service=app_config"), {}, std::nullopt).json(), config);
}

TEST(StandinOptions, TokenOptionIsEnforced)
{
    QString error;
    const std::unique_ptr<StandinBackend> guarded =
        StandinBackend::launch({QStringLiteral("--token"), QStringLiteral("s3cret")}, &error);
    if (!guarded)
        KORVANTA_REAL_PART_MISSING("the stand-in backend did not start: " << error.toStdString());
    // This request and the next differ only in their token, so the 401 can come from nothing else.
    const StandinBackend::RawReply refused = guarded->send(
        QStringLiteral("service=tracking"), kJson, QByteArray(R"({"service":"tracking","action":"upsert","installId":"KV1","token":"nope"})"));
    EXPECT_EQ(refused.status, 401);
    const StandinBackend::RawReply passed = guarded->send(
        QStringLiteral("service=tracking"), kJson, QByteArray(R"({"service":"tracking","action":"upsert","installId":"KV1","token":"s3cret"})"));
    EXPECT_EQ(passed.status, 400) << "past identification, to the handler";
    // The request names no ticket, so this refusal shows that the token was accepted without a
    // record having to be stored.
    EXPECT_EQ(passed.json().value("error", ""), "ticket_id_required");
}

} // namespace
