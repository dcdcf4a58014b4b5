// The quote record's readers, the load against the stand-in's quote route with the manual
// clock (reuse, sharing, forced reads, the gate, failures, the newest answer winning) and the
// price text.
#include "core/number_date_format.h"
#include "cloud/vendor_client/public_app_config.h"
#include "rates/rates_operations.h"
#include "support/named_case.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

using nlohmann::ordered_json;

namespace {

QVariantMap jsonMap(const char* text)
{
    // Text that does not parse, or is not an object, ends up as an empty map, so a typing mistake
    // in a case would read like the defaults.
    return QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap();
}

// The day is fixed to the one used in the JSON cases, which leaves only the time to pass. UTC
// matters: a date without a zone is expected to be read as UTC, not as local time.
qint64 utcMs(int h, int m, int s)
{
    return QDateTime(QDate(2026, 3, 14), QTime(h, m, s), Qt::UTC).toMSecsSinceEpoch();
}

// The expected record names just the fields that differ from the defaults. Since the whole record
// is compared, a case also proves that its input leaves the other fields alone.
struct QuoteCase : NamedCase
{
    const char* json;
    TivranoBorsaQuote expected;
};

class QuoteReader : public ::testing::TestWithParam<QuoteCase>
{
};

TEST_P(QuoteReader, ReadsTheRecordTolerantly)
{
    EXPECT_EQ(TivranoBorsaQuote::fromJson(jsonMap(GetParam().json)), GetParam().expected);
}

// The cases fix these rules: a real index is cut toward zero (2.9 gives 2, -2.9 gives -2), while
// an index given as text must be a whole number, so "2.5" gives 0. Prices accept numbers or text
// with blanks around it, and anything else reads as 0. An unknown word for a flag keeps its
// default, which is active and not closed.
const QuoteCase kQuoteCases[] = {
    {{"EmptyObjectGivesDefaults"}, "{}", {}},
    {{"TrimmedScalars"}, R"({"id":7,"ar":" بغداد ","en":" Baghdad "})",
     {.id = "7", .nameAr = "بغداد", .nameEn = "Baghdad"}},
    {{"ClosedAsTextYes"}, R"({"is_closed":"yes"})", {.isClosed = true}},
    {{"ClosedAsNumberOne"}, R"({"is_closed":1})", {.isClosed = true}},
    {{"InactiveAsTextZero"}, R"({"is_active":"0"})", {.isActive = false}},
    {{"InactiveAsOffWithBlanks"}, R"({"is_active":" OFF "})", {.isActive = false}},
    {{"InactiveAsJsonFalse"}, R"({"is_active":false})", {.isActive = false}},
    {{"UnknownWordKeepsActive"}, R"({"is_active":"maybe","is_closed":"maybe"})", {}},
    {{"IndexAsText"}, R"({"price_index":"3"})", {.priceIndex = 3}},
    {{"IndexAsRealTruncated"}, R"({"price_index":2.9})", {.priceIndex = 2}},
    {{"IndexNegativeRealTowardZero"}, R"({"price_index":-2.9})", {.priceIndex = -2}},
    {{"IndexUnreadableText"}, R"({"price_index":"2.5"})", {.priceIndex = 0}},
    {{"PricesAsNumbersAndText"},
     R"({"prices":{"last":{"sell":1480.5,"buy":" 1470 "},"previous":{"sell":"1475","buy":"n/a"}}})",
     {.lastSell = 1480.5, .lastBuy = 1470, .previousSell = 1475}},
    {{"PricesNotAnObject"}, R"({"prices":[1,2]})", {}},
    {{"LastNotAnObject"}, R"({"prices":{"last":"1480","previous":{"buy":1469}}})", {.previousBuy = 1469}},
    {{"BooleanPriceReadsZero"}, R"({"prices":{"last":{"sell":true}}})", {}},
    {{"DatesWithSpaceAndT"},
     R"({"prices":{"last":{"date":"2026-03-14 10:15:00"},"previous":{"date":"2026-03-14T09:15:30"}}})",
     {.lastDateMs = utcMs(10, 15, 0), .previousDateMs = utcMs(9, 15, 30)}},
    {{"DateWithZoneAndSpace"}, R"({"prices":{"last":{"date":" 2026-03-14 10:15:00Z "}}})",
     {.lastDateMs = utcMs(10, 15, 0)}},
    {{"UnreadableAndEmptyDates"}, R"({"prices":{"last":{"date":"yesterday"},"previous":{"date":"  "}}})", {}},
};
INSTANTIATE_TEST_SUITE_P(Values, QuoteReader, ::testing::ValuesIn(kQuoteCases), CaseName());

TEST(QuoteName, FallsBackToTheOtherNameAndThenTheId)
{
    const TivranoBorsaQuote both = TivranoBorsaQuote::fromJson(jsonMap(R"({"id":"a","ar":"أربيل","en":"Erbil"})"));
    EXPECT_EQ(both.localizedName(true), u"أربيل");
    EXPECT_EQ(both.localizedName(false), u"Erbil");
    // A name of blanks counts as empty after trimming, so the English reader gets the Arabic name
    // here; with neither name, the trimmed id is shown.
    const TivranoBorsaQuote arabicOnly = TivranoBorsaQuote::fromJson(jsonMap(R"({"id":"a","ar":"أربيل","en":"  "})"));
    EXPECT_EQ(arabicOnly.localizedName(false), u"أربيل");
    const TivranoBorsaQuote none = TivranoBorsaQuote::fromJson(jsonMap(R"({"id":" m-9 "})"));
    EXPECT_EQ(none.localizedName(true), u"m-9");
    EXPECT_EQ(none.localizedName(false), u"m-9");
}

// Builds one record as the quote service sends it; nlohmann turns the nested pairs into JSON
// objects. It has no is_active, so the market counts as active until a test adds the field, and a
// price of 0 stands for no price.
ordered_json market(const char* id, const char* ar, const char* en, int index, double sell, double buy)
{
    return {{"id", id},
            {"ar", ar},
            {"en", en},
            {"price_index", index},
            {"prices", {{"last", {{"sell", sell}, {"buy", buy}, {"date", "2026-03-14 10:00:00"}}}}}};
}

// A controller over a real store in Iraq, its quote operations aimed at the stand-in.
class RatesLoad : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        KORVANTA_RESET_STANDIN(standin);
        workshop().saveSetting(Setting::countryCode, QStringLiteral("IQ"));
        ops = std::make_unique<RatesOperations>(workshop(), [this] {
            return QUrl(standin->origin() + QStringLiteral("/clientarea/api_borsa.php"));
        });
    }
    void TearDown() override
    {
        // The operations were built over workshop(), so they go before the base fixture takes its
        // part down.
        ops.reset();
        WorkshopFixture::TearDown();
    }
    // Runs the event loop until the load has finished, so a test can check the results on the next
    // line. Tests that need overlapping loads keep the tasks themselves instead.
    void load(bool force = false, bool notify = false) { QCoro::waitFor(ops->loadTivranoBorsaQuotes(force, notify)); }
    QList<StandinBackend::LoggedRequest> quoteRequests()
    {
        QList<StandinBackend::LoggedRequest> found;
        // Filtering by path keeps requests to other routes, such as the configuration read, out of
        // the counts.
        for (const StandinBackend::LoggedRequest& request : standin->requests())
            if (request.path == u"/clientarea/api_borsa.php")
                found.append(request);
        return found;
    }
    bool serve(const ordered_json& script)
    {
        ordered_json full = script;
        full["service"] = "borsa";
        full["action"] = "";
        return standin->script(full);
    }
    QStringList ids() const
    {
        QStringList list;
        for (const TivranoBorsaQuote& quote : ops->quotes())
            list.append(quote.id);
        return list;
    }

    StandinBackend* standin = nullptr;
    std::unique_ptr<RatesOperations> ops;
};

TEST_F(RatesLoad, KeepsActiveMarketsWithAPriceInIndexOrder)
{
    load();
    EXPECT_EQ(ids(), (QStringList{"baghdad", "erbil", "basra", "sulaymaniyah", "mosul", "najaf"}));
    EXPECT_EQ(ops->tivranoQuotes().size(), 6);
    EXPECT_EQ(ops->tivranoQuotes().at(5).toMap().value("lastBuy").toDouble(), 1470.0);
    EXPECT_EQ(ops->tivranoQuotesFetchedAtMs(), clock.nowMs());
    EXPECT_FALSE(ops->isLoadingTivranoQuotes());
    EXPECT_TRUE(ops->tivranoQuotesError().isEmpty());

    // The number and the text are skipped because they are not records. A single price is enough
    // to stay, so "b" with only a buy price and "a" with only a sell price are kept, while "zero"
    // has neither and goes.
    ordered_json mixed = ordered_json::array({market("b", "ب", "B", 2, 0, 1470), 5, "text",
                                              market("a", "أ", "A", 1, 1480, 0), market("zero", "ص", "Z", 0, 0, 0)});
    mixed.push_back(market("off", "م", "Off", 0, 1480, 1470));
    mixed.back()["is_active"] = "no";
    mixed.push_back(market("missing", "غ", "Missing", 0, 1480, 1470));
    mixed.back().erase("is_active");
    ASSERT_TRUE(serve({{"body", mixed}}));
    load(true);
    // "off" is dropped as inactive. The remaining indexes are 0, 1 and 2, which gives "missing",
    // "a", "b" whatever their order in the reply.
    EXPECT_EQ(ids(), (QStringList{"missing", "a", "b"}));
}

TEST_F(RatesLoad, ReusesQuotesFor45SecondsAndAForcedLoadAlwaysAsks)
{
    load();
    clock.advance(30000);
    load();
    // 30000 + 15000 is exactly 45 seconds after the first load, and that still reuses the quotes;
    // one millisecond more asks again. The reuse at 30 seconds must not renew the age, or the load
    // at 45001 would find quotes only 15001 old.
    clock.advance(15000);
    load();
    EXPECT_EQ(quoteRequests().size(), 1);
    clock.advance(1);
    load();
    EXPECT_EQ(quoteRequests().size(), 2);
    load(true);
    EXPECT_EQ(quoteRequests().size(), 3);
}

TEST_F(RatesLoad, ConcurrentLoadsShareOneRequestAndAForcedOneSendsItsOwn)
{
    // A task starts running when it is created, so the loading flag is already set before anything
    // is awaited. The first two loads share one request and the forced one adds its own, which
    // makes two.
    QCoro::Task<void> first = ops->loadTivranoBorsaQuotes();
    QCoro::Task<void> second = ops->loadTivranoBorsaQuotes();
    EXPECT_TRUE(ops->isLoadingTivranoQuotes());
    QCoro::Task<void> forced = ops->loadTivranoBorsaQuotes(true);
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(std::move(forced));
    EXPECT_EQ(quoteRequests().size(), 2);
    EXPECT_EQ(ops->quotes().size(), 6u);
    EXPECT_FALSE(ops->isLoadingTivranoQuotes());
}

TEST_F(RatesLoad, ClosedGateSendsNothingClearsTheFlagsAndKeepsTheList)
{
    load();
    ASSERT_EQ(ops->quotes().size(), 6u);
    // Each round closes the gate for one reason alone: the second restores the country before it
    // turns the remote switch off.
    for (const bool countryClosed : {true, false}) {
        SCOPED_TRACE(countryClosed ? "country" : "remote switch");
        if (countryClosed)
            workshop().saveSetting(Setting::countryCode, QStringLiteral("SY"));
        else {
            workshop().saveSetting(Setting::countryCode, QStringLiteral(" iq "));
            workshop().saveSetting(Setting::tivranoSectionEnabledRemote, false);
        }
        // The flag and the error are set by hand so that clearing them shows. The load is forced
        // and asks for a notice, yet neither gets it past the closed gate.
        ops->setIsLoadingTivranoQuotes(true);
        ops->setTivranoQuotesError(QStringLiteral("old"));
        load(true, true);
        EXPECT_FALSE(ops->isLoadingTivranoQuotes());
        EXPECT_TRUE(ops->tivranoQuotesError().isEmpty());
        EXPECT_EQ(ops->tivranoQuotes().size(), 6);
    }
    EXPECT_EQ(quoteRequests().size(), 1);
    // Lower case with blanks opens the gate like "IQ".
    workshop().saveSetting(Setting::tivranoSectionEnabledRemote, true);
    // Forced, because the clock has not moved since the first load and its quotes would simply be
    // reused.
    load(true);
    EXPECT_EQ(quoteRequests().size(), 2);
}

TEST_F(RatesLoad, FailuresKeepTheQuotesAndSetTheOfflineText)
{
    load();
    const QVariantList shown = ops->tivranoQuotes();
    const qint64 fetchedAt = ops->tivranoQuotesFetchedAtMs();
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    // Besides a server error, unreadable text and a lost connection, an answer that leaves no
    // usable quote counts as a failure: an empty array, an object where an array is expected, or a
    // market whose prices are both 0.
    const ordered_json failures[] = {
        {{"text", "[]"}},
        {{"status", 500}, {"text", "down"}},
        {{"text", "<html>not json"}},
        {{"body", {{"quotes", ordered_json::array()}}}},
        {{"body", ordered_json::array({market("x", "س", "X", 0, 0, 0)})}},
        // Dropped twice: the network layer tries an idempotent GET once more on its own.
        {{"drop", true}, {"times", 2}},
    };
    for (const ordered_json& failure : failures) {
        SCOPED_TRACE(failure.dump());
        ASSERT_TRUE(serve(failure));
        // Moves now away from the first fetch time; otherwise a failure that wrongly renewed the
        // fetch time would go unnoticed.
        clock.advance(1000);
        load(true, false);
        EXPECT_EQ(ops->tivranoQuotes(), shown);
        EXPECT_EQ(ops->tivranoQuotesError(), ops->tivranoOfflineMessage());
        EXPECT_EQ(ops->tivranoQuotesFetchedAtMs(), fetchedAt);
    }
    EXPECT_EQ(snacks.size(), 0);
    // The same failure again, this time with notify on: one snack appears, where the silent
    // failures above gave none.
    ASSERT_TRUE(serve({{"text", "[]"}}));
    load(true, true);
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.at(0).at(0).toString(), u"تنبيه");
    EXPECT_EQ(snacks.at(0).at(1).toString(),
              u"لا يمكن تحميل أسعار تيفرانو حالياً. اتصل بالإنترنت ثم أعد المحاولة.");
    EXPECT_TRUE(snacks.at(0).at(2).toBool());
    // The next good answer clears the text.
    load(true);
    EXPECT_TRUE(ops->tivranoQuotesError().isEmpty());
}

// Gone while its read is out: the answer that arrives afterwards shows no notice.
TEST_F(RatesLoad, DestroyedWhileItsReadIsOutTheAnswerTouchesNothing)
{
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    ASSERT_TRUE(serve({{"text", "[]"}}));
    // The test holds the task, so the coroutine still resumes after the operations are destroyed
    // and has to end without using them. The empty answer with notify on would otherwise raise a
    // snack.
    QCoro::Task<void> pending = ops->loadTivranoBorsaQuotes(true, true);
    ops.reset();
    QCoro::waitFor(std::move(pending));
    EXPECT_EQ(quoteRequests().size(), 1);
    EXPECT_EQ(snacks.size(), 0);
}

TEST_F(RatesLoad, AnOlderAnswerNeverOverwritesANewerOne)
{
    // The first reply is held for 400 ms and the second comes at once, so the request sent later
    // is answered earlier.
    ASSERT_TRUE(serve({{"body", ordered_json::array({market("old", "ق", "Old", 0, 1400, 1390)})}, {"delayMs", 400}}));
    ASSERT_TRUE(serve({{"body", ordered_json::array({market("new", "ج", "New", 0, 1480, 1470)})}}));
    QCoro::Task<void> slow = ops->loadTivranoBorsaQuotes();
    QCoro::Task<void> sharing = ops->loadTivranoBorsaQuotes();
    // The slow request must reach the stand-in first, so that it takes the held reply.
    for (int i = 0; i < 200 && quoteRequests().isEmpty(); ++i) {
    }
    ASSERT_EQ(quoteRequests().size(), 1);
    // The forced load takes the second reply and finishes while the first is still held. When the
    // older answer arrives, the list must keep "new".
    QCoro::waitFor(ops->loadTivranoBorsaQuotes(true));
    EXPECT_EQ(ids(), QStringList{"new"});
    EXPECT_TRUE(ops->isLoadingTivranoQuotes());  // the slow one is still out
    QCoro::waitFor(std::move(slow));
    QCoro::waitFor(std::move(sharing));
    EXPECT_EQ(ids(), QStringList{"new"});
    EXPECT_FALSE(ops->isLoadingTivranoQuotes());
    EXPECT_EQ(quoteRequests().size(), 2);
}

TEST_F(RatesLoad, NothingOfTheInstallationReachesTheQuoteService)
{
    workshop().plain().trackingApiToken = QStringLiteral("backend-token-2");
    load();
    const QList<StandinBackend::LoggedRequest> requests = quoteRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).method, u"GET");
    EXPECT_TRUE(requests.at(0).query.isEmpty());
    EXPECT_TRUE(requests.at(0).body.isEmpty());
    // Values are searched for the two known tokens and names for words that would identify the
    // installation. Names are lowered first because header names ignore case.
    for (const auto& [name, value] : requests.at(0).headers) {
        const QByteArray lower = name.toLower();
        EXPECT_FALSE(value.contains("session-secret-1") || value.contains("backend-token-2")) << name.constData();
        EXPECT_FALSE(lower.contains("session") || lower.contains("install") || lower.contains("token") ||
                     lower == "authorization" || lower == "cookie")
            << name.constData();
    }
}

struct TieCase : NamedCase
{
    const char* language;
    QStringList order;
};

class RatesTieBreak : public RatesLoad, public ::testing::WithParamInterface<TieCase>
{
};

TEST_P(RatesTieBreak, SameIndexSortsByTheShownNameInCodeUnits)
{
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    // Four markets share index 1, so only the shown name can order them. "first" has index 0 and
    // leads although its Arabic name would sort last. "m-1" has no name and is compared by its id:
    // in English "erbil" comes before it, as e precedes m.
    ASSERT_TRUE(serve({{"body", ordered_json::array({market("z", "بغداد", "Zakho", 1, 1480, 1470),
                                                     market("y", "أربيل", "erbil", 1, 1480, 1470),
                                                     market("x", "كربلاء", "Basra", 1, 1480, 1470),
                                                     market("m-1", "", "", 1, 1480, 1470),
                                                     market("first", "ي", "Y", 0, 1480, 1470)})}}));
    load();
    EXPECT_EQ(ids(), GetParam().order);
}

const TieCase kTieCases[] = {
    // Arabic and Kurdish use the Arabic names; "m-1" sorts by its id, before Arabic letters.
    {{"Arabic"}, "ar", {"first", "m-1", "y", "z", "x"}},
    {{"Kurdish"}, "ckb", {"first", "m-1", "y", "z", "x"}},
    // Code units: capitals before small letters.
    {{"English"}, "en", {"first", "x", "z", "y", "m-1"}},
};
INSTANTIATE_TEST_SUITE_P(Languages, RatesTieBreak, ::testing::ValuesIn(kTieCases), CaseName());

TEST_F(RatesLoad, PriceTextFollowsTheNumberLanguage)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    // At most two decimals are shown, without trailing zeros. 0.004 is above zero and rounds to
    // "0", whereas zero itself and negative prices give a dash.
    EXPECT_EQ(ops->formatTivranoPrice(1480.256), u"1,480.26");
    EXPECT_EQ(ops->formatTivranoPrice(1475), u"1,475");
    EXPECT_EQ(ops->formatTivranoPrice(1475.5), u"1,475.5");
    EXPECT_EQ(ops->formatTivranoPrice(0.004), u"0");
    EXPECT_EQ(ops->formatTivranoPrice(0), u"-");
    EXPECT_EQ(ops->formatTivranoPrice(-3), u"-");
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    // The comparison below relies on this: if the language resolved to something else, the
    // expected text would be built from the wrong locale.
    ASSERT_EQ(resolvedNumberDateLanguage(workshop().regional()->settings()), u"ar");
    // Digits and separators are those of the formatting library's Iraqi Arabic data.
    EXPECT_EQ(ops->formatTivranoPrice(1480.256), formatNumberPattern(QStringLiteral("ar_IQ"), QStringLiteral("#,##0.##"), 1480.256));
    EXPECT_EQ(ops->formatTivranoPrice(-1), u"-");
}

} // namespace

namespace {

// The refresh asks for the configuration first, so a section switched off there sends no
// quote request; switched on again, the forced quotes follow.
TEST_F(RatesLoad, RefreshReadsTheConfigurationBeforeTheQuotes)
{
    PublicAppConfigOperations config(workshop(), [this] {
        BuildSettings settings;
        settings.trackingApiUrl = standin->baseAddress();
        return settings;
    });
    config.loadAiEnvConfig();
    // The loader refers to config, which lives in this test body, so refreshes that use it have to
    // finish before the test ends.
    ops->setPublicConfigLoader([&config](bool force) -> QCoro::Task<void> { co_await config.loadPublicAppConfig(force); });
    ASSERT_TRUE(standin->setAppConfig({{"features", {{"tivrano", "off"}}}}));
    QCoro::waitFor(ops->refreshTivrano());
    // The refresh has stored the switch by the time it decides about the quotes, so the closed
    // gate already applies to this same refresh.
    EXPECT_FALSE(workshop().settings().home().tivranoSectionEnabledRemote());
    EXPECT_TRUE(quoteRequests().isEmpty());
    ASSERT_TRUE(standin->setAppConfig({{"features", {{"tivrano", "on"}}}}));
    QCoro::waitFor(ops->refreshTivrano());
    // Two refreshes but one quote request: the first stopped at the switch, the second passed it.
    EXPECT_EQ(quoteRequests().size(), 1);
    EXPECT_EQ(ops->quotes().size(), 6u);
}

} // namespace
