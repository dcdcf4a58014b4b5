// The client against the stand-in on loopback: the envelope and its one header, the reply
// rule, the client's own codes before any traffic, the time-out, and the stand-in's store
// (setup once per account, the demo catalog, its pictures, its refusals).
#include "tools_store_fixture.h"

#include "cloud/vendor_client/backend_errors.h"
#include "support/named_case.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

using nlohmann::ordered_json;

namespace {

using ToolsStoreClientTest = ToolsStoreFixture;

// The body is compared as text, not as parsed JSON, because the order of the fields is part of
// what is checked: service, sessionToken, platform, then the action's own fields as the caller
// gave them. ordered_json keeps that order when it is written out.
TEST_F(ToolsStoreClientTest, SendsTheEnvelopeInItsOrderWithOneHeader)
{
    script({{"body", {{"ok", true}, {"setupRequired", true}}}});
    const ordered_json reply = post({{"action", "home"}, {"forceRefresh", true}});
    // The default is the opposite of what is expected, so a reply lacking the key fails the test
    // instead of passing by accident.
    EXPECT_TRUE(reply.value("setupRequired", false));

    const auto logged = standin->requests(QStringLiteral("tools_store"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].method, u"POST");
    EXPECT_EQ(logged[0].query, u"service=tools_store");
    const std::string token = ops->cloudSessionToken().toStdString();
    EXPECT_EQ(logged[0].body.toStdString(), R"({"service":"tools_store","sessionToken":")" + token
                                                + R"(","platform":"windows","action":"home","forceRefresh":true})");
    EXPECT_EQ(logged[0].header("content-type"), "application/json; charset=utf-8");
    // The session token travels in the body alone, so neither of these headers may be filled.
    for (const char* absent : {"authorization", "x-install-id"})
        EXPECT_TRUE(logged[0].header(absent).isEmpty()) << absent;
}

TEST_F(ToolsStoreClientTest, KeepsEveryOtherQueryParameterOfTheSyncAddress)
{
    // The client was made in SetUp(), before this change, so apiUrl() has to follow the current
    // setting. Only the service parameter is replaced by tools_store; region must survive both in
    // the address and in the request that is sent.
    workshop().plain().trackingApiUrl = standin->baseAddress() + QStringLiteral("&region=eu");
    EXPECT_TRUE(client->apiUrl().contains(u"region=eu"));
    EXPECT_TRUE(client->apiUrl().contains(u"service=tools_store"));
    EXPECT_FALSE(client->apiUrl().contains(u"service=tracking"));
    post({{"action", "home"}});
    const auto logged = standin->requests(QStringLiteral("tools_store"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].query.contains(u"region=eu"));
}

struct ReplyCase : NamedCase
{
    int status;
    const char* body;  // JSON text
    const char* code;
};

// Each case scripts one raw reply to the home action and expects a ToolsStoreRequestError.
// refusal() catches only that type, so another exception fails the case.
class ToolsStoreReplyRule : public ToolsStoreFixture, public ::testing::WithParamInterface<ReplyCase>
{
};

TEST_P(ToolsStoreReplyRule, RefusesWithTheCode)
{
    script({{"status", GetParam().status}, {"text", GetParam().body}});
    EXPECT_EQ(refusal({{"action", "home"}}), QString::fromLatin1(GetParam().code));
}

// A reply is taken only with a good status and ok as the boolean true: status 500 fails despite
// ok, and so does the text "true". The error field then gives the code, with 42 turned into "42",
// and request_failed stands in when it is missing or null. A body that is JSON but not an object
// is invalid_response.
INSTANTIATE_TEST_SUITE_P(
    Client, ToolsStoreReplyRule,
    ::testing::Values(ReplyCase{"ServerErrorDespiteOkTrue", 500, R"({"ok":true})", "request_failed"},
                      ReplyCase{"OkAsTextIsAFailure", 200, R"({"ok":"true","error":"provider_unavailable"})",
                                "provider_unavailable"},
                      ReplyCase{"OkAsTextWithoutError", 200, R"({"ok":"true"})", "request_failed"},
                      ReplyCase{"NumericErrorAsText", 200, R"({"ok":false,"error":42})", "42"},
                      ReplyCase{"NullError", 400, R"({"ok":false,"error":null})", "request_failed"},
                      ReplyCase{"ListBody", 200, R"([{"ok":true}])", "invalid_response"},
                      ReplyCase{"SessionRefusal", 401, R"({"ok":false,"error":"session_invalid"})", "session_invalid"}),
    CaseName());

// These bodies raise BackendFormatError instead of a refusal with a code, hence post() and not
// refusal(). The 300 brackets are balanced and so valid JSON; only the depth makes them fail. A
// shallow list would be the invalid_response of the cases above.
TEST_F(ToolsStoreClientTest, ABodyThatIsNotJsonOrNestsTooDeepIsAFormatError)
{
    script({{"text", "<html>busy</html>"}});
    EXPECT_THROW(post({{"action", "home"}}), BackendFormatError);
    script({{"text", std::string(300, '[') + std::string(300, ']')}});
    EXPECT_THROW(post({{"action", "home"}}), BackendFormatError);
}

// A token of blanks counts as no token. The new session replaces the one SetUp() opened, and the
// count of 0 shows that the refusal came from the client itself.
TEST_F(ToolsStoreClientTest, ABlankTokenSendsNothing)
{
    ops->setDriveSession(true, QStringLiteral("owner@workshop.example"), {QStringLiteral("   "), std::nullopt, std::nullopt});
    EXPECT_EQ(refusal({{"action", "home"}}), "session_required");
    EXPECT_EQ(toolsStoreRequests(), 0);
}

// With both the token and the address unusable, the code is api_url_missing, so the address is
// checked first. The three addresses fail for different reasons: the scheme, plain http to a host
// that is not loopback, and text that is no address.
TEST_F(ToolsStoreClientTest, AnUnusableAddressSendsNothingEvenWithoutAToken)
{
    ops->setDriveSession(true, QStringLiteral("owner@workshop.example"), {QString(), std::nullopt, std::nullopt});
    for (const char* address : {"ftp://127.0.0.1/api/", "http://192.0.2.7/api/", "not an address"}) {
        workshop().plain().trackingApiUrl = QString::fromLatin1(address);
        EXPECT_TRUE(client->apiUrl().isEmpty()) << address;
        EXPECT_EQ(refusal({{"action", "home"}}), "api_url_missing") << address;
    }
    EXPECT_EQ(toolsStoreRequests(), 0);
}

TEST_F(ToolsStoreClientTest, AHeldReplyTimesOutOnTheFactoryTimer)
{
    script({{"body", {{"ok", true}}}, {"delayMs", 30000}});
    // A QCoro task starts running when it is called, so the request goes out before anything
    // awaits it.
    QCoro::Task<ordered_json> pending = client->post({{"action", "home"}});
    // Only once the stand-in holds it, so that no late arrival reaches the next test's log.
    ASSERT_TRUE(QTest::qWaitFor([this] { return toolsStoreRequests() == 1; }, 20000));
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    EXPECT_THROW(waitForReply(std::move(pending)), BackendTimeoutError);
}

// --- the stand-in's store ----------------------------------------------------------------------

TEST_F(ToolsStoreClientTest, AskForTheCountryUntilItIsConfirmedOnce)
{
    const ordered_json first = post({{"action", "home"}});
    EXPECT_TRUE(first.value("setupRequired", false));
    EXPECT_EQ(first.value("deliveryEmail", std::string()), ops->cloudAccountEmail().toStdString());

    // An unknown country and a missing one are refused alike, and neither uses up the single
    // setup: the valid call after them still succeeds. A second confirmation is refused even with
    // the same country.
    EXPECT_EQ(refusal({{"action", "setup"}, {"countryCode", "XX"}}), "invalid_country");
    EXPECT_EQ(refusal({{"action", "setup"}}), "invalid_country");
    const ordered_json store = post({{"action", "setup"}, {"countryCode", "IQ"}});
    EXPECT_FALSE(store.value("setupRequired", true));
    EXPECT_EQ(refusal({{"action", "setup"}, {"countryCode", "IQ"}}), "country_already_selected");

    const ordered_json home = post({{"action", "home"}, {"forceRefresh", true}});
    EXPECT_FALSE(home.value("setupRequired", true));
    EXPECT_EQ(home.at("wallet").value("currency", std::string()), "IQD");
    EXPECT_EQ(home.at("banners").size(), 3u);
    for (const ordered_json& banner : home.at("banners"))
        EXPECT_TRUE(banner.value("hasDesktopImage", false));
    EXPECT_FALSE(home.at("services").empty());
    for (const char* key : {"warning", "wallet", "orders", "deposit", "purchasePolicy", "deliveryEmail", "purchaseEnabled"})
        EXPECT_TRUE(home.contains(key)) << key;
}

TEST_F(ToolsStoreClientTest, TheStandInRefusesWhatTheStoreMustRefuse)
{
    const QString query = QStringLiteral("service=tools_store");
    // Goes round the client, which adds the session and service by itself and so could not send
    // these bodies.
    const auto send = [&](const ordered_json& body) {
        return standin->send(query, "application/json; charset=utf-8", QByteArray::fromStdString(body.dump()));
    };
    const auto noSession = send({{"service", "tools_store"}, {"platform", "windows"}, {"action", "home"}});
    EXPECT_EQ(noSession.status, 401);
    EXPECT_EQ(noSession.json().value("error", std::string()), "session_required");
    const auto unknownSession =
        send({{"service", "tools_store"}, {"sessionToken", "sess_forged"}, {"platform", "windows"}, {"action", "home"}});
    EXPECT_EQ(unknownSession.status, 401);
    EXPECT_EQ(unknownSession.json().value("error", std::string()), "session_invalid");
    // This one goes through the client with a valid session, so the action is the only thing left
    // to refuse.
    EXPECT_EQ(refusal({{"action", "refund_everything"}}), "unknown_action");
    // The address names tools_store while the body names sync. Only a failing status and ok being
    // false are asked for, not a certain code.
    const auto otherService = standin->send(QStringLiteral("service=tools_store"), "application/json; charset=utf-8",
                                            R"({"service":"sync","action":"home"})");
    EXPECT_GE(otherService.status, 400);
    EXPECT_FALSE(otherService.json().value("ok", true));
}

TEST_F(ToolsStoreClientTest, ServesThePicturesTheCatalogNamesAndNothingElse)
{
    post({{"action", "setup"}, {"countryCode", "DE"}});
    const ordered_json home = post({{"action", "home"}});
    const std::string image = home.at("banners").at(0).value("desktopImageUrl", std::string());
    // The path is cut out below by the length of the origin, which is right only if the picture's
    // address starts with it.
    ASSERT_TRUE(QString::fromStdString(image).startsWith(standin->origin()));
    const auto picture = standin->exchange("GET", QString::fromStdString(image).mid(standin->origin().size()), {}, std::nullopt);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    const QImage decoded = QImage::fromData(picture.body, "PNG");
    // 1800 by 600 is a ratio of 3, the same as the banner ratio's default for a wide image.
    EXPECT_EQ(decoded.size(), QSize(1800, 600));
    // An unknown name, a path that climbs out of the folder and a name in the wrong case must all
    // be 404.
    for (const char* path : {"/tools-store/images/unknown.png", "/tools-store/images/../api/", "/tools-store/images/BANNER-TOOLS.png"})
        EXPECT_EQ(standin->exchange("GET", QString::fromLatin1(path), {}, std::nullopt).status, 404) << path;
}

// Setup comes first, because home would otherwise only ask for the country. A failing catalog does
// not refuse the action: the reply is still taken, with the warning, an empty service list and the
// wallet intact.
TEST_F(ToolsStoreClientTest, AFailedCatalogRefreshAnswersAWarningWithoutServices)
{
    post({{"action", "setup"}, {"countryCode", "US"}});
    setCatalogFailing(true);
    const ordered_json home = post({{"action", "home"}});
    EXPECT_EQ(home.value("warning", std::string()), "catalog_refresh_failed");
    EXPECT_TRUE(home.at("services").empty());
    EXPECT_EQ(home.at("wallet").value("currency", std::string()), "USD");
}

} // namespace
