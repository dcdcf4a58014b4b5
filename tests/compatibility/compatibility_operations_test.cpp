// The compatibility client against the stand-in backend, signed in through the stand-in's
// Google: the overview cache and its edges, shared and forced requests, the session codes,
// failures that read as network_error, and the request as it reaches the backend.
#include "cloud/cloud_fixture.h"
#include "compatibility/compatibility_operations.h"
#include "support/named_case.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrlQuery>

using nlohmann::ordered_json;

namespace {

class CompatibilityClient : public CloudFixture
{
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        // A fatal assertion only returns from the function it is in, so a failed or skipped base
        // set-up comes back here; without this check the sign-in would run on a half-built
        // fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        signIn();
        ASSERT_TRUE(ops->isCloudSignedIn());
        compat = std::make_unique<CompatibilityOperations>(workshop(), ops.get());
    }
    void TearDown() override
    {
        // The client was built on the raw ops pointer, so it is released while the base fixture
        // still stands.
        compat.reset();
        CloudFixture::TearDown();
    }

    // Runs the coroutine to its end, so a test reads a finished result and calls made this way
    // never overlap.
    CompatibilitySearchResult overview(bool force = false) { return waitForReply(compat->fetchCompatibilityOverview(force)); }
    CompatibilitySearchResult search(const QString& category, const QString& query, const QString& sub = QString(),
                                     bool force = false)
    {
        return waitForReply(compat->searchCompatibility(category, force, query, sub));
    }
    // Counts only the requests of the compatibility service, so the sign-in traffic of the set-up
    // does not show in the numbers.
    qsizetype sent() { return standin->requests(QStringLiteral("compatibility")).size(); }
    void script(const char* action, ordered_json reply)
    {
        // The service and action are added here so that a script answers only its own kind of
        // request; the reply is taken by value, which leaves the caller's object as it was.
        reply["service"] = "compatibility";
        reply["action"] = action;
        ASSERT_TRUE(standin->script(reply));
    }

    std::unique_ptr<CompatibilityOperations> compat;
};

TEST_F(CompatibilityClient, OverviewReadsTheCatalogueSummary)
{
    const CompatibilitySearchResult result = overview();
    EXPECT_TRUE(result.error.isEmpty());
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(result.categories.size(), 5u);
    EXPECT_EQ(result.categories[0].key, u"screens");
    EXPECT_EQ(result.categories[2].subCategories.size(), 4u);
    EXPECT_GT(result.totalRecords, 0);
    EXPECT_GT(result.totalMatches, result.totalRecords);
    EXPECT_EQ(result.updatedAtMs, 1773484200000);
}

TEST_F(CompatibilityClient, OverviewIsReusedForExactly300000Ms)
{
    overview();
    // The window includes its last millisecond: an answer aged 300,000 ms is reused, one aged
    // 300,001 ms is not.
    clock.advance(300000);
    overview();
    EXPECT_EQ(sent(), 1) << "300,000 ms after the answer is still fresh";
    // One more millisecond is enough only because the reuse above did not renew the answer's age;
    // had it done so, the entry would be 1 ms old here and no request would follow.
    clock.advance(1);
    overview();
    EXPECT_EQ(sent(), 2) << "300,001 ms sends a new request";
    overview(true);
    EXPECT_EQ(sent(), 3) << "a forced call always asks";
}

TEST_F(CompatibilityClient, AFailedOverviewIsKeptForItsWindow)
{
    // A refusal is cached like a good answer: the second call returns the same code without a
    // request, so a failing backend is not asked again by each unforced call.
    script("status", {{"status", 500}, {"body", {{"ok", false}, {"error", "compatibility_unavailable"}}}});
    EXPECT_EQ(overview().error, u"compatibility_unavailable");
    EXPECT_EQ(overview().error, u"compatibility_unavailable");
    EXPECT_EQ(sent(), 1);
    EXPECT_TRUE(overview(true).error.isEmpty());
}

TEST_F(CompatibilityClient, AHeldOverviewIsSharedAndAForcedCallRunsBesideIt)
{
    ordered_json held = {{"ok", true}, {"summary", {{"total_records", 1}, {"categories", ordered_json::array()}}}};
    script("status", {{"delayMs", 400}, {"body", held}});
    // A QCoro task starts running when it is created, so this request is out, and takes the held
    // script, before the next two calls are made.
    QCoro::Task<CompatibilitySearchResult> first = compat->fetchCompatibilityOverview(false);
    QCoro::Task<CompatibilitySearchResult> second = compat->fetchCompatibilityOverview(false);
    QCoro::Task<CompatibilitySearchResult> forced = compat->fetchCompatibilityOverview(true);
    // The forced answer is not delayed, so it comes back while the other request is still held.
    const CompatibilitySearchResult forcedResult = waitForReply(std::move(forced));
    const CompatibilitySearchResult firstResult = waitForReply(std::move(first));
    const CompatibilitySearchResult secondResult = waitForReply(std::move(second));
    EXPECT_EQ(firstResult.totalRecords, 1);
    EXPECT_EQ(secondResult.totalRecords, 1);
    EXPECT_GT(forcedResult.totalRecords, 1);
    // Three calls make two requests: the two unforced ones wait for the same answer and the forced
    // one has its own.
    EXPECT_EQ(sent(), 2);
    // The held request finished last but did not clear the forced one's slot before it; the
    // cache holds what the last finisher stored.
    EXPECT_EQ(overview().totalRecords, 1);
    EXPECT_EQ(sent(), 2);
}

TEST_F(CompatibilityClient, TheSameSearchWithBlanksSharesOneRequestAndAForcedOneSendsAgain)
{
    script("search", {{"delayMs", 300}, {"body", {{"ok", true}, {"items", {{{"device", "Held"}}}}}}});
    // Blanks around the query are dropped before two searches are compared, so this one and the
    // next count as the same search and share a request.
    QCoro::Task<CompatibilitySearchResult> first = compat->searchCompatibility(QStringLiteral("screens"), false,
                                                                               QStringLiteral("  iphone 11 "), QString());
    QCoro::Task<CompatibilitySearchResult> second = compat->searchCompatibility(QStringLiteral("screens"), false,
                                                                                QStringLiteral("iphone 11"), QString());
    QCoro::Task<CompatibilitySearchResult> forced = compat->searchCompatibility(QStringLiteral("screens"), true,
                                                                                QStringLiteral("iphone 11"), QString());
    const CompatibilitySearchResult forcedResult = waitForReply(std::move(forced));
    const CompatibilitySearchResult firstResult = waitForReply(std::move(first));
    const CompatibilitySearchResult secondResult = waitForReply(std::move(second));
    ASSERT_EQ(firstResult.records.size(), 1u);
    EXPECT_EQ(firstResult.records[0].device, u"Held");
    ASSERT_EQ(secondResult.records.size(), 1u);
    EXPECT_EQ(secondResult.records[0].device, u"Held");
    ASSERT_EQ(forcedResult.records.size(), 1u);
    EXPECT_EQ(forcedResult.records[0].device, u"iPhone 11");
    EXPECT_EQ(sent(), 2);
    // Searches are never cached.
    search(QStringLiteral("screens"), QStringLiteral("iphone 11"));
    // The third request shows that the finished search was not kept: the same text is sent again
    // once nothing is in flight.
    EXPECT_EQ(sent(), 3);
}

TEST_F(CompatibilityClient, TheSearchRequestAsTheBackendReceivesIt)
{
    // The blanks around the id must not reach the backend; the body checked below carries
    // "KV-TEST-INSTALL".
    workshop().status().setInstallId(QStringLiteral("  KV-TEST-INSTALL "));
    const CompatibilitySearchResult result = search(QStringLiteral(" screens "), QStringLiteral("  galaxy a12 "));
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].device, u"Galaxy A12");
    EXPECT_EQ(result.records[0].matchCount(), 4);
    EXPECT_EQ(result.records[0].extraInfo.size(), 2);

    const auto requests = standin->requests(QStringLiteral("compatibility"));
    ASSERT_EQ(requests.size(), 1);
    const StandinBackend::LoggedRequest& request = requests[0];
    EXPECT_EQ(request.method, u"POST");
    // The address leaves out the empty part type and subcategory, while the body below still
    // carries both as empty strings. The query is trimmed and its inner blank becomes "+".
    EXPECT_EQ(request.query, u"service=compatibility&action=search&limit=60&q=galaxy+a12&category=screens");
    EXPECT_EQ(request.header("content-type"), "application/json; charset=utf-8");
    const ordered_json body = request.json();
    // An ordered_json object keeps its members in the order they arrived, so this comparison fixes
    // the order of the body as well as its names.
    std::vector<std::string> members;
    for (const auto& [key, value] : body.items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"service", "action", "sessionToken", "installId", "platform", "q",
                                                 "part_type", "category", "sub_category", "limit"}));
    EXPECT_EQ(body["sessionToken"], ops->cloudSessionToken().toStdString());
    EXPECT_EQ(body["installId"], "KV-TEST-INSTALL");
    EXPECT_EQ(body["platform"], "desktop");
    EXPECT_EQ(body["q"], "galaxy a12");
    EXPECT_EQ(body["part_type"], "");
    EXPECT_EQ(body["sub_category"], "");
    EXPECT_EQ(body["limit"], 60);
}

TEST_F(CompatibilityClient, TheStatusRequestCarriesNoSearchMembers)
{
    overview();
    const auto requests = standin->requests(QStringLiteral("compatibility"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].query, u"service=compatibility&action=status");
    const ordered_json body = requests[0].json();
    // A search body has ten members; without q, part_type, category, sub_category and limit, five
    // remain.
    EXPECT_EQ(body.size(), 5u);
    EXPECT_EQ(body["action"], "status");
    EXPECT_FALSE(body.contains("q"));
}

TEST_F(CompatibilityClient, ASubcategoryLeafNamesBothKeysAndTheQueryIsFormEncoded)
{
    const CompatibilitySearchResult result = search(QStringLiteral("ic"), QStringLiteral("a12"), QStringLiteral("power_ic"));
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].subCategoryKey, u"power_ic");
    // Each reserved character must be escaped or it would change the address: "&" becomes %26, "/"
    // becomes %2F and "+" becomes %2B, while the blank becomes "+". An unescaped "&b" would begin
    // a new parameter. The expected text takes the base address only up to its "?".
    EXPECT_EQ(compat->buildSearchApiUrl(QStringLiteral("ic"), QStringLiteral("a&b c/+"), QStringLiteral("power_ic")),
              standin->baseAddress().section(u'?', 0, 0) +
                  QStringLiteral("?service=compatibility&action=search&limit=60&q=a%26b+c%2F%2B&category=ic&sub_category=power_ic"));
    // The key is the trimmed query, an empty field that keeps its place, the category, the
    // subcategory and the limit of 60, joined by "|".
    EXPECT_EQ(CompatibilityOperations::searchKey(QStringLiteral("ic"), QStringLiteral(" a12 "), QStringLiteral("power_ic")),
              u"a12||ic|power_ic|60");
}

TEST_F(CompatibilityClient, AnAddressTheNormaliserRefusesSendsNothing)
{
    // Signing in has already sent requests, so the whole log is compared with its earlier size and
    // not with zero.
    const qsizetype before = standin->requests().size();
    // Changed only after the set-up, so the sign-in itself still had a usable address.
    workshop().plain().trackingApiUrl = QStringLiteral("ftp://backend.example/api/");
    EXPECT_EQ(overview(true).error, u"api_url_missing");
    EXPECT_EQ(search(QStringLiteral("screens"), QStringLiteral("a12")).error, u"api_url_missing");
    EXPECT_EQ(standin->requests().size(), before);
}

// One scripted search reply and what the client must make of it.
struct RefusalCase : NamedCase
{
    ordered_json script;
    // The exact code expected; an empty text means the reply failed without naming a code.
    const char* error;
    bool sessionCleared;
    // Can be above zero beside an error, because the items of a reply are read even when it also
    // carries a code.
    std::size_t records;
};
class CompatibilityRefusal : public CompatibilityClient, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CompatibilityRefusal, ClearsTheSessionOnlyForTheSessionCodes)
{
    script("search", GetParam().script);
    const CompatibilitySearchResult result = search(QStringLiteral("screens"), QStringLiteral("a12"));
    EXPECT_EQ(result.error, QString::fromUtf8(GetParam().error));
    EXPECT_EQ(result.records.size(), GetParam().records);
    // The signed-in flag and the token are checked apart, since a cleared session must lose both
    // together.
    EXPECT_EQ(!ops->isCloudSignedIn(), GetParam().sessionCleared);
    EXPECT_EQ(ops->cloudSessionToken().isEmpty(), GetParam().sessionCleared);
}

// A 401 with a JSON object clears the session even without a code, and the install mismatch clears
// it even inside a success, whose one item is still read. A 401 with an HTML page counts as a
// network error and keeps the session, because it is no answer in the backend's form. The dropped
// connection is repeated three times, so a retried request would be dropped too.
INSTANTIATE_TEST_SUITE_P(Replies, CompatibilityRefusal, ::testing::Values(
    RefusalCase{{"Http401Json"}, {{"status", 401}, {"body", {{"ok", false}, {"error", "google_session_required"}}}},
                "google_session_required", true, 0},
    RefusalCase{{"Http401WithoutCode"}, {{"status", 401}, {"body", {{"ok", false}}}}, "", true, 0},
    RefusalCase{{"InstallMismatchInASuccess"},
                {{"body", {{"ok", true}, {"error", "compatibility_install_mismatch"}, {"items", {{{"device", "A"}}}}}}},
                "compatibility_install_mismatch", true, 1},
    RefusalCase{{"OtherCodeKeepsTheSession"}, {{"status", 400}, {"body", {{"ok", false}, {"error", "bad_query"}}}},
                "bad_query", false, 0},
    RefusalCase{{"Html502"}, {{"status", 502}, {"html", "<html><body>Bad gateway</body></html>"}}, "network_error", false, 0},
    RefusalCase{{"Html401"}, {{"status", 401}, {"html", "<html>login</html>"}}, "network_error", false, 0},
    RefusalCase{{"ArrayBody"}, {{"body", ordered_json::array({1})}}, "network_error", false, 0},
    RefusalCase{{"Dropped"}, {{"drop", true}, {"times", 3}}, "network_error", false, 0}),
    CaseName());

TEST_F(CompatibilityClient, AnotherInstallationsSessionIsRefusedAndCleared)
{
    overview();
    // Only the install id changes; the token still belongs to the earlier id. The overview cached
    // above would hide this, so the next call is forced.
    workshop().status().setInstallId(QStringLiteral("KV-OTHER-INSTALL"));
    EXPECT_EQ(overview(true).error, u"compatibility_install_mismatch");
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_TRUE(ops->cloudSessionToken().isEmpty());
}

TEST_F(CompatibilityClient, RepliesTooDeepOrTooLargeAreNetworkErrors)
{
    // The outer object is the first level and the 64 arrays bring the depth to 65, one more than
    // is accepted.
    std::string deep = R"({"ok":true,"x":)";
    for (int i = 0; i < 64; ++i)
        deep += "[";
    for (int i = 0; i < 64; ++i)
        deep += "]";
    deep += "}";
    script("search", {{"text", deep}});
    EXPECT_EQ(search(QStringLiteral("screens"), QStringLiteral("a")).error, u"network_error") << "65 levels";
    // Taking out the first "[" and the last "]" keeps the brackets balanced and leaves 64 levels,
    // the deepest reply that is still read.
    deep.erase(deep.find('['), 1);
    deep.erase(deep.rfind(']'), 1);
    script("search", {{"text", deep}});
    EXPECT_TRUE(search(QStringLiteral("screens"), QStringLiteral("a")).error.isEmpty()) << "64 levels";
    // The padding alone is 4,194,304 bytes and the members around it make the body larger still.
    script("search", {{"body", {{"ok", true}, {"pad", std::string(4 * 1024 * 1024, 'x')}}}});
    EXPECT_EQ(search(QStringLiteral("screens"), QStringLiteral("a")).error, u"network_error");
    EXPECT_TRUE(ops->isCloudSignedIn());
}

TEST_F(CompatibilityClient, NoAnswerWithinEightSecondsIsANetworkError)
{
    // The reply is held for a minute, so the client's own time limit has to end the wait.
    script("search", {{"delayMs", 60000}, {"body", {{"ok", true}}}});
    // Taken before the call, so the rise in the count shows when the exchange has started its time
    // limit.
    const int before = timers.activeCount();
    QCoro::Task<CompatibilitySearchResult> task = compat->searchCompatibility(QStringLiteral("screens"), false,
                                                                              QStringLiteral("a12"), QString());
    // The exchange's own time limit is running once the request is on its way.
    while (timers.activeCount() == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One millisecond short of the limit the task must still wait; the events are run as well, so
    // that a limit ending too early would show.
    timers.advance(CompatibilityOperations::kTimeoutMs - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(task.isReady());
    timers.advance(1);
    EXPECT_EQ(waitForReply(std::move(task)).error, u"network_error");
}

TEST_F(CompatibilityClient, TheStandinRefusesMissingSessionsAndUnknownActions)
{
    const auto noSession = standin->send(QStringLiteral("service=compatibility&action=status"), "application/json; charset=utf-8",
                                         QByteArray(R"({"service":"compatibility","action":"status","installId":"KV1"})"));
    EXPECT_EQ(noSession.status, 401);
    EXPECT_EQ(noSession.json().value("error", ""), "google_session_required");
    // With a valid token the second request gets past the session check, so its 400 is about the
    // action alone.
    const std::string token = ops->cloudSessionToken().toStdString();
    const auto unknown = standin->send(QStringLiteral("service=compatibility&action=export"), "application/json; charset=utf-8",
                                       QByteArray::fromStdString(ordered_json{{"service", "compatibility"},
                                                                              {"action", "export"},
                                                                              {"sessionToken", token}}
                                                                     .dump()));
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(unknown.json().value("error", ""), "compatibility_action_invalid");
}

TEST_F(CompatibilityClient, SignedOutTheClientAsksForASessionAndSendsNothing)
{
    finish(ops->signOutFromGoogleDrive());
    EXPECT_EQ(overview(true).error, u"google_session_required");
    // The refusal comes from the client itself; no request was needed to learn that the session is
    // gone.
    EXPECT_EQ(sent(), 0);
}

// Composed without the cloud feature, the client has no session at all: it must read as signed
// out, never reach for the missing session.
TEST_F(CompatibilityClient, WithoutTheCloudTheClientAsksForASessionAndSendsNothing)
{
    // The fixture's own session stays signed in beside this client, so a signed-out answer can
    // only come from the missing pointer.
    compat = std::make_unique<CompatibilityOperations>(workshop(), nullptr);
    EXPECT_EQ(overview(true).error, u"google_session_required");
    EXPECT_EQ(search(QStringLiteral("screens"), QStringLiteral("A54"), QString(), true).error, u"google_session_required");
    compat->signInToGoogleDrive();
    // Asking to sign in without the cloud does nothing; in particular it does not start a sign-in
    // on the fixture's operations.
    EXPECT_FALSE(ops->isCloudBusy());
    EXPECT_EQ(sent(), 0);
}

} // namespace
