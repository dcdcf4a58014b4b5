// The page state over the client and the stand-in: one first load, the country setup, the
// banner timer on the manual timers, failures that rest until Retry, sign-out, and the
// catalog filters and their sheet's checks.
#include "tools_store_fixture.h"

#include "support/named_case.h"
#include "tools_store/tools_store_page_state.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using nlohmann::ordered_json;

namespace {

// Drives the page state without QML. Its helpers wait on stateChanged, while banner intervals and
// request timeouts pass on manual timers that a test advances itself.
class ToolsStorePage : public ToolsStorePageFixture
{
protected:
    // Opens the page and waits for its first load to end.
    void open()
    {
        state->setClient(client.get());
        waitUntilIdle();
    }
    // Waits for the running request of the state to end (each end is announced).
    void waitUntilIdle()
    {
        QSignalSpy changed(state.get(), &ToolsStorePageState::stateChanged);
        // The second condition covers the gap between giving the client and the start of the
        // queued load: nothing is loading yet, but the store screen still has no data. Without it
        // the wait would return before the request went out. The spy exists before the first look
        // at the state, and each turn waits for one further announcement.
        for (int turn = 0; turn < 50 && (isBusy() || (state->screen() == ToolsStorePageState::Store && !state->storeData()));
             ++turn)
            ASSERT_TRUE(changed.wait(20000));
    }
    // Loading the store and completing the setup are tracked apart, so a wait has to watch both.
    bool isBusy() const { return state->loading() || state->setup()->completingSetup(); }
    // Must follow a load that ended on the country setup. On success the page is left on the
    // store.
    void completeSetup(const char* country)
    {
        state->setup()->chooseSetupCountry(QString::fromLatin1(country));
        state->setup()->completeSetup();
        waitUntilIdle();
    }
};

// Giving the client only queues the load. Taking it away and giving it back before the event loop
// runs must therefore still end in a single request.
TEST_F(ToolsStorePage, OpeningSendsExactlyOneHomeAfterTheFirstFrame)
{
    state->setClient(client.get());
    // The first frame shows the empty store; the load starts after it. The page's own count is
    // read here: asking the stand-in runs the event loop, which starts the queued load (and may
    // finish it, so that the client given again below would rightly load once more).
    EXPECT_EQ(state->screen(), ToolsStorePageState::Store);
    // Zero right after setClient() shows that the request is not sent from inside that call.
    EXPECT_EQ(state->homeRequests(), 0);
    state->setClient(nullptr);
    state->setClient(client.get());
    waitUntilIdle();
    EXPECT_EQ(state->homeRequests(), 1);
    EXPECT_EQ(toolsStoreRequests(), 1);
    for (const auto& request : standin->requests(QStringLiteral("tools_store")))
        EXPECT_EQ(request.json().value("action", std::string()), "home");
    EXPECT_EQ(state->screen(), ToolsStorePageState::CountrySetup);
}

// The client taken away and given back (as a sign-out and in again) later than the test above
// does it: a first load that runs is not sent twice; one that ended is followed by a new one
// for the data that was dropped.
struct ClientAgainCase : NamedCase
{
    // The moment at which the client is taken away: with the request under way, or after its reply
    // was taken in.
    enum Stage { LoadRunning, LoadEnded } stage;
    // Home requests expected in total, the first load included.
    int homes;
};

class ToolsStoreClientAgain : public ToolsStorePage, public ::testing::WithParamInterface<ClientAgainCase> {};

TEST_P(ToolsStoreClientAgain, SendsOneHomePerDataDropped)
{
    state->setClient(client.get());
    // setClient() returns before the load starts, so the test waits for loading() to turn true and
    // then acts while the request is still open.
    if (GetParam().stage == ClientAgainCase::LoadRunning) {
        QSignalSpy changed(state.get(), &ToolsStorePageState::stateChanged);
        while (!state->loading())
            ASSERT_TRUE(changed.wait(20000));
    } else {
        waitUntilIdle();
        ASSERT_EQ(state->screen(), ToolsStorePageState::CountrySetup);
    }
    // Dropping the client clears the held data at once, before events are processed.
    state->setClient(nullptr);
    EXPECT_EQ(state->storeData(), nullptr);
    state->setClient(client.get());
    waitUntilIdle();
    // With the load still running the count stays at 1, and the page still reaches the country
    // setup. Once the load has ended its data is gone, so a second request has to fetch it again.
    EXPECT_EQ(state->homeRequests(), GetParam().homes);
    EXPECT_EQ(toolsStoreRequests(), GetParam().homes);
    EXPECT_EQ(state->screen(), ToolsStorePageState::CountrySetup);
}

INSTANTIATE_TEST_SUITE_P(Page, ToolsStoreClientAgain, ::testing::Values(
    ClientAgainCase{{"WhileTheFirstLoadRuns"}, ClientAgainCase::LoadRunning, 1},
    ClientAgainCase{{"AfterTheFirstLoadEnded"}, ClientAgainCase::LoadEnded, 2}),
    CaseName());

// Three banners would start the carousel on a store reply, as the next test shows. Here
// setupRequired has to win, since the setup screen is what is shown.
TEST_F(ToolsStorePage, ASetupReplyStartsNoTimerWhateverItsBanners)
{
    script({{"body",
             {{"ok", true},
              {"setupRequired", true},
              {"banners", ordered_json::array({{{"imageUrl", "a"}}, {{"imageUrl", "b"}}, {{"imageUrl", "c"}}})}}}});
    // Counted before the page opens, so timers that were already active do not affect the
    // comparison.
    const int before = timers.activeCount();
    open();
    EXPECT_EQ(state->screen(), ToolsStorePageState::CountrySetup);
    EXPECT_EQ(timers.activeCount(), before);
}

// Advancing three intervals from banner 0 gives 1, 2 and then 0 again, which proves the wrap after
// the last one.
TEST_F(ToolsStorePage, ThreeBannersAdvanceEverySixSecondsAndFollowASwipe)
{
    open();
    completeSetup("IQ");
    ASSERT_EQ(state->screen(), ToolsStorePageState::Store);
    ASSERT_EQ(state->carousel()->banners().size(), 3);
    QList<int> seen{state->carousel()->bannerIndex()};
    for (int tick = 0; tick < 3; ++tick) {
        timers.advance(ToolsStorePageState::kBannerIntervalMs);
        seen.append(state->carousel()->bannerIndex());
    }
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 0}));
    // After the loop the carousel stands at 0. Had the timer kept a position of its own, the next
    // tick would show 1; going on from the swiped banner 2 wraps to 0.
    state->carousel()->setBannerIndex(2);
    timers.advance(ToolsStorePageState::kBannerIntervalMs);
    EXPECT_EQ(state->carousel()->bannerIndex(), 0);
}

// The reply asks for no setup, so the store itself is shown and the single banner is the reason
// why no timer starts.
TEST_F(ToolsStorePage, OneBannerStartsNoTimer)
{
    script({{"body", {{"ok", true}, {"banners", ordered_json::array({{{"imageUrl", "a"}}})}}}});
    const int before = timers.activeCount();
    open();
    EXPECT_EQ(state->carousel()->banners().size(), 1);
    EXPECT_EQ(timers.activeCount(), before);
}

TEST_F(ToolsStorePage, ATimedOutFirstLoadRestsOnItsErrorUntilRetry)
{
    // The reply is held back, so the request ends by the client's timeout. That timeout runs on
    // the manual timers and costs the test no real waiting.
    script({{"body", {{"ok", true}}}, {"delayMs", 30000}});
    state->setClient(client.get());
    QSignalSpy changed(state.get(), &ToolsStorePageState::stateChanged);
    while (!state->loading())
        ASSERT_TRUE(changed.wait(20000));
    // Once the request runs, the empty store of the first frame has given way to the first-load
    // screen.
    EXPECT_EQ(state->screen(), ToolsStorePageState::FirstLoad);
    // The held reply is the stand-in's once the request reached it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return toolsStoreRequests() == 1; }, 20000));
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    waitUntilIdle();
    EXPECT_EQ(state->screen(), ToolsStorePageState::LoadFailed);
    EXPECT_EQ(state->loadError(), "request_timeout");
    EXPECT_EQ(state->loadErrorMessage(), "The store cannot be reached right now. Check your connection and retry.");
    // Nothing more goes out by itself, whatever time passes.
    timers.advance(10 * ToolsStoreClient::kDefaultTimeoutMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(toolsStoreRequests(), 1);

    state->load(false);
    waitUntilIdle();
    EXPECT_EQ(toolsStoreRequests(), 2);
    EXPECT_EQ(state->screen(), ToolsStorePageState::CountrySetup);
}

// Signing out has to clear what belongs to the account, including a country picked but not yet
// confirmed, so that the next sign-in starts clean.
TEST_F(ToolsStorePage, SigningOutDropsTheStoreAndTheChosenCountryAndSigningInLoadsAgain)
{
    open();
    state->setup()->chooseSetupCountry(QStringLiteral("de"));
    // The code is kept in capitals whatever case it was given in.
    EXPECT_EQ(state->setup()->setupCountryCode(), "DE");
    // Read before the session ends, because the sign-in further down needs the same token.
    const QString token = ops->cloudSessionToken();
    ops->setDriveSession(false);
    EXPECT_EQ(state->screen(), ToolsStorePageState::SignInGate);
    EXPECT_EQ(state->storeData(), nullptr);
    EXPECT_EQ(state->setup()->setupCountryName(), "Choose country");
    ops->setDriveSession(true, QStringLiteral("owner@workshop.example"), {token, std::nullopt, std::nullopt});
    waitUntilIdle();
    // One request from opening the page and one from signing in again; the sign-out adds none.
    EXPECT_EQ(toolsStoreRequests(), 2);
}

TEST_F(ToolsStorePage, SetupNeedsACountryAndShowsTheRefusalUnderTheSelector)
{
    open();
    state->setup()->completeSetup();
    EXPECT_EQ(state->setup()->setupError(), "country_required");
    // Still the one home request: a missing country is caught before anything is sent.
    EXPECT_EQ(toolsStoreRequests(), 1);

    script({{"action", "setup"}, {"status", 409}, {"body", {{"ok", false}, {"error", "country_already_selected"}}}});
    state->setup()->chooseSetupCountry(QStringLiteral("IQ"));
    // Choosing a country clears the earlier error, so an old message does not stay under a new
    // choice.
    EXPECT_TRUE(state->setup()->setupError().isEmpty());
    state->setup()->completeSetup();
    state->setup()->completeSetup();  // while the first runs: nothing
    waitUntilIdle();
    // One home and one setup. The second completeSetup() call added nothing because the first was
    // still running.
    EXPECT_EQ(toolsStoreRequests(), 2);
    EXPECT_EQ(state->setup()->setupErrorMessage(), "This account country was already confirmed. Reopen the store.");
    EXPECT_EQ(state->screen(), ToolsStorePageState::CountrySetup);
}

// A failed reload leaves both data and selection alone. A successful one replaces the data, and a
// selection that points to nothing in it must go, or the list would be filtered by a category that
// no longer exists.
TEST_F(ToolsStorePage, AReloadWithoutTheSelectedCategoryClearsItAndAFailedOneKeepsIt)
{
    open();
    completeSetup("US");
    state->selectCategory(QStringLiteral("121"));
    const int inAsia = state->serviceCount();
    EXPECT_EQ(inAsia, 2);

    script({{"status", 503}, {"body", {{"ok", false}, {"error", "provider_unavailable"}}}});
    state->load(true);
    waitUntilIdle();
    EXPECT_EQ(state->selectedCategoryId(), "121");
    EXPECT_EQ(state->loadError(), "provider_unavailable");
    EXPECT_EQ(state->screen(), ToolsStorePageState::Store);  // the held data stays on screen

    // Only category 1 is left in this reply, so the selected 121 has no match.
    script({{"body", {{"ok", true}, {"categories", ordered_json::array({{{"id", 1}}})}, {"services", ordered_json::array()}}}});
    state->load(true);
    waitUntilIdle();
    EXPECT_TRUE(state->selectedCategoryId().isEmpty());
}

TEST_F(ToolsStorePage, ResumeWithoutAPendingDepositSendsNothing)
{
    open();
    const qsizetype before = toolsStoreRequests();
    // The resume is announced twice, through the application's hook and directly to the client,
    // and neither may lead to a request here.
    workshop().hooks().resumed.notify();
    client->notifyResumed();
    QCoreApplication::processEvents();
    EXPECT_EQ(toolsStoreRequests(), before);
}

// Category 121 lies two levels below its root. The root's tile is marked as selected, and a row of
// chips opens for each parent on the way down.
TEST_F(ToolsStorePage, ACategoryPathOpensOneLevelPerParentWithChildren)
{
    open();
    completeSetup("US");
    state->selectCategory(QStringLiteral("121"));
    const QVariantList tiles = state->categories()->categoryTiles();
    ASSERT_EQ(tiles.size(), 5);  // All and four roots
    EXPECT_FALSE(tiles[0].toMap().value("selected").toBool());
    EXPECT_TRUE(tiles[1].toMap().value("selected").toBool());
    const QVariantList levels = state->categories()->subcategoryLevels();
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[0].toMap().value("title").toString(), "Subcategories");
    // The first row has a general title, while a deeper one names the category whose children it
    // lists.
    EXPECT_EQ(levels[1].toMap().value("title").toString(), "Inside Network unlock");
    const QVariantList asia = levels[1].toMap().value("chips").toList();
    EXPECT_TRUE(asia[0].toMap().value("selected").toBool());
    EXPECT_EQ(asia[0].toMap().value("countLine").toString(), "2 products");
    // An empty id stands for all services: the rows of chips close and the "All" tile is selected.
    state->selectCategory(QString());
    EXPECT_TRUE(state->categories()->subcategoryLevels().isEmpty());
    EXPECT_TRUE(state->categories()->categoryTiles()[0].toMap().value("selected").toBool());
}

// One typed price range. The bounds are UTF-16 because one case uses Arabic digits; min and max
// are compared only when valid is true.
struct RangeCase : NamedCase
{
    const char16_t* minimum;
    const char16_t* maximum;
    bool valid;
    std::optional<double> min;
    std::optional<double> max;
};

class FilterSheetRange : public ToolsStorePage, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(FilterSheetRange, AppliesOnlyAValidRange)
{
    open();
    // Starts from order 2 and the range 1 to 2, values that the cases do not use, so a refused
    // call that changed even one of the three would show.
    ASSERT_TRUE(state->filters()->applyFilters(2, QStringLiteral("1"), QStringLiteral("2")));
    const bool applied =
        state->filters()->applyFilters(1, QString::fromUtf16(GetParam().minimum), QString::fromUtf16(GetParam().maximum));
    EXPECT_EQ(applied, GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(state->filters()->productSort(), 1);
        EXPECT_EQ(state->filters()->minPrice(), GetParam().min);
        EXPECT_EQ(state->filters()->maxPrice(), GetParam().max);
    } else {
        EXPECT_EQ(state->filters()->productSort(), 2);
        EXPECT_EQ(state->filters()->minPrice(), 1.0);
        EXPECT_EQ(state->filters()->maxPrice(), 2.0);
    }
}

// The Arabic digits read as 50 and the comma in "1,000" separates thousands, giving 1000 and not
// 1. Equal bounds are a valid range, blank text removes a bound, and one bad bound refuses the
// whole call, its sort order included.
INSTANTIATE_TEST_SUITE_P(Page, FilterSheetRange,
                         ::testing::Values(RangeCase{"ArabicDigitsAndThousands", u"٥٠", u"1,000", true, 50.0, 1000.0},
                                           RangeCase{"EqualBounds", u"10", u"10", true, 10.0, 10.0},
                                           RangeCase{"BothEmptyClear", u" ", u"", true, std::nullopt, std::nullopt},
                                           RangeCase{"MinimumAboveMaximum", u"20", u"10", false, {}, {}},
                                           RangeCase{"NegativeMinimum", u"-1", u"", false, {}, {}},
                                           RangeCase{"MaximumNotANumber", u"", u"ten", false, {}, {}}),
                         CaseName());

TEST_F(ToolsStorePage, TheSortButtonCountsBoundsAndShowAllKeepsTheOrder)
{
    open();
    completeSetup("IQ");
    EXPECT_EQ(state->filters()->sortButtonLabel(), "Lowest price");
    ASSERT_TRUE(state->filters()->applyFilters(2, QString(), QString()));
    EXPECT_EQ(state->filters()->sortButtonLabel(), "Name");
    ASSERT_TRUE(state->filters()->applyFilters(0, QStringLiteral("1500"), QString()));
    // The number counts price bounds: a minimum of 1500 without a maximum is one.
    EXPECT_EQ(state->filters()->sortButtonLabel(), QStringLiteral("Lowest price · 1"));
    EXPECT_EQ(state->filters()->priceBoundText(false), "1500");  // dinars: no decimals, no comma

    state->setSearch(QStringLiteral("no such service"));
    EXPECT_EQ(state->serviceCount(), 0);
    EXPECT_TRUE(state->filters()->filtersActive());
    EXPECT_EQ(state->emptyTitle(), "No results");
    // Empty bounds remove the minimum but not the search, so the search is the filter that
    // showAll() still has to clear.
    ASSERT_TRUE(state->filters()->applyFilters(1, QString(), QString()));
    state->showAll();
    EXPECT_EQ(state->filters()->productSort(), 1);
    // Sort order 1 is still set, yet no filter is active: the order does not count as one.
    EXPECT_FALSE(state->filters()->filtersActive());
    EXPECT_EQ(state->serviceCount(), 13);
}

TEST_F(ToolsStorePage, AFailedCatalogRefreshExplainsItselfWithoutAnAction)
{
    open();
    completeSetup("US");
    // Switched on after the setup, so the store is already open when its catalog fails. Unlike the
    // 503 above, where the held data stays, this refresh leaves an empty service list.
    setCatalogFailing(true);
    state->load(true);
    waitUntilIdle();
    EXPECT_EQ(state->serviceCount(), 0);
    // No filter is active, so the empty list must not read "No results", which would blame the
    // user's search.
    EXPECT_FALSE(state->filters()->filtersActive());
    EXPECT_EQ(state->emptyTitle(), "Services are being prepared");
    EXPECT_EQ(state->emptyMessage(), "The service catalog could not be refreshed temporarily.");
}

} // namespace
