/*
 * Exercises HomeDashboardState against a real store: its figures, its greeting, its summary tiles
 * and its profit mask. A test that needs rows writes them to the store first, then calls start(),
 * which starts the workshop, installs the tickets and inventory modules into a context and hands
 * the workshop to the state. After that the test reads the state directly, or activates a tile and
 * checks the signals and ticket filters that result. The fixture's clock supplies the time for
 * ticket dates and the greeting, so results don't depend on when the tests run.
 */
#include "support/workshop_fixture.h"
#include "modularity/app_context.h"
#include "shell/desktop/home_dashboard_state.h"
#include "inventory/inventory_module.h"
#include "tickets/ticket_operations.h"
#include "tickets/tickets_module.h"
#include "support/named_case.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtTest/QSignalSpy>

#include <memory>
#include <ostream>

namespace {

// One hour in milliseconds (60 * 60 * 1000), the unit of clock.nowMs() and of the scheduled slots.
const qint64 kHour = 3'600'000;

class HomeDashboard : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        putSetting(QStringLiteral("dataMigration_ticket8_localPhone_v1"), QStringLiteral("1"));
        // Later checks compare English text such as "Unassigned", "Scheduled" and "Error", so the
        // language is fixed before start() runs.
        putSetting(QStringLiteral("appLanguage"), QStringLiteral("en"));
    }

    AppDatabase& store() { return AppDatabase::instance(); }

    // Inserts a ticket dated one hour before the fixture's clock. Without a slot the ticket has no
    // scheduled time. It goes straight to the store, so it can be called before start().
    qint64 addTicket(const QString& ticketId, qint64 status, std::optional<qint64> slot = std::nullopt)
    {
        DeviceModel d = records::ticket(ticketId, clock.nowMs() - kHour);
        d.status = status;
        d.technicianScheduledAt = slot;
        return store().tickets().insertDevice(d);
    }

    void TearDown() override
    {
        // The context was built over workshop(), so it is released before the base fixture takes
        // down what it set up.
        context.reset();
        WorkshopFixture::TearDown();
    }

    // The controller over the store, with the tickets' and the inventory's modules installed as
    // the application has them: they give the figures, and the summary tiles set the tickets'
    // filters.
    void start()
    {
        startUp();
        AppPlatform platform;
        // Both switches are turned off before the platform is passed to the context's constructor.
        platform.bringsInOlderData = false;
        platform.readsBackendConfig = false;
        context = std::make_unique<AppContext>(workshop(), platform);
        TicketsModule().install(*context);
        InventoryModule().install(*context);
        state.setWorkshop(&workshop());
    }
    // Valid only after start(): before that the context is null, and the operations are found
    // through the installed modules.
    TicketOperations& tickets() { return *context->find<TicketOperations>(); }

    HomeDashboardState state;
    std::unique_ptr<AppContext> context;
};

TEST_F(HomeDashboard, ThreeReadyOfEightReadsThirtyEightPercent)
{
    for (int i = 0; i < 8; ++i)
        addTicket(QStringLiteral("1000000%1").arg(i), i < 3 ? 2 : 1);
    start();
    // 3 of 8 is 37.5 percent, so this pins rounding to nearest; truncation would give 37.
    EXPECT_EQ(state.readyPercent(), 38);
    // Tickets with status 2 count as active as well as those with status 1, while the latest list
    // stops at six of the eight.
    EXPECT_EQ(state.activeNowCount(), 8);
    EXPECT_EQ(state.latestDevices().size(), 6);
}

TEST_F(HomeDashboard, AgendaKeepsExactlyFortyEightHoursBackToTheMillisecond)
{
    const qint64 now = clock.nowMs();
    // 172'800'000 ms is 48 hours. A slot exactly that old stays on the agenda, and one a
    // millisecond older drops out, leaving two of the three tickets.
    addTicket(QStringLiteral("10000001"), 0, now - 172'800'000);
    addTicket(QStringLiteral("10000002"), 0, now - 172'800'001);
    addTicket(QStringLiteral("10000003"), 2, now + kHour);
    start();
    const QVariantList agenda = state.agenda();
    ASSERT_EQ(agenda.size(), 2);
    EXPECT_EQ(agenda[0].toMap().value(QStringLiteral("isOverdue")).toBool(), true);
    EXPECT_EQ(agenda[0].toMap().value(QStringLiteral("technicianName")).toString(), QStringLiteral("Unassigned"));
    // The future slot comes after the overdue one, and its ticket is listed although its status is
    // 2.
    EXPECT_EQ(agenda[1].toMap().value(QStringLiteral("chipText")).toString(), QStringLiteral("Scheduled"));
}

// The leading string in each case initializes the NamedCase base, so the values that follow must
// keep the order of the fields here.
struct HourCase : NamedCase
{
    int hour;
    bool morning;
};

class HomeGreeting : public HomeDashboard, public ::testing::WithParamInterface<HourCase> {};

TEST_P(HomeGreeting, FollowsTheFixedClock)
{
    start();
    clock.set(QDateTime(QDate(2026, 3, 14), QTime(GetParam().hour, 0)));
    // The clock moves after start(), so the state is refreshed before the greeting is read.
    state.refresh();
    EXPECT_EQ(state.isMorning(), GetParam().morning);
}

// The hours sit on both sides of each boundary: 4 is out and 5 is in, 11 is in and 12 is out.
INSTANTIATE_TEST_SUITE_P(Hours, HomeGreeting, ::testing::Values(
    HourCase{"FourIsEvening", 4, false},
    HourCase{"FiveIsMorning", 5, true},
    HourCase{"ElevenIsMorning", 11, true},
    HourCase{"NoonIsEvening", 12, false}),
    CaseName());

// When pane is set, the test returns before reading statusFilter and special, so their values in
// those rows have no effect.
struct TileCase : NamedCase
{
    int tile;
    int statusFilter;
    TicketOperations::DeviceSpecialFilter special;
    const char* pane;  // nullptr: the Devices section is selected
};

class HomeTileTap : public HomeDashboard, public ::testing::WithParamInterface<TileCase> {};

TEST_P(HomeTileTap, SetsTheListFiltersItStandsFor)
{
    start();
    TicketOperations& w = tickets();
    // The search, status and date filters start at values no section tile should leave behind, so
    // a filter that isn't reset shows up. For example, status 3 must become 1, 2 or -1.
    w.filters()->setDeviceSearchQuery(QStringLiteral("galaxy"));
    w.filters()->setDeviceStatusFilter(3);
    w.filters()->setDeviceDateFilter(TicketOperations::DateFilter::Week);
    w.filters()->setDeviceSpecialFilter(TicketOperations::DeviceSpecialFilter::ScheduledToday);
    w.filters()->setWarrantySearchQuery(QStringLiteral("screen"));
    QSignalSpy sections(&state, &HomeDashboardState::selectIndexRequested);
    QSignalSpy panes(&state, &HomeDashboardState::openPaneRequested);

    state.activateTile(GetParam().tile);

    if (GetParam().pane) {
        ASSERT_EQ(panes.count(), 1);
        EXPECT_EQ(panes.at(0).at(0).toString(), QString::fromLatin1(GetParam().pane));
        EXPECT_EQ(sections.count(), 0);
        EXPECT_EQ(w.filters()->deviceSearchQuery(), QStringLiteral("galaxy"));  // device filters untouched
        return;
    }
    ASSERT_EQ(sections.count(), 1);
    EXPECT_EQ(sections.at(0).at(0).toInt(), 1);
    EXPECT_EQ(w.filters()->deviceSearchQuery(), QString());
    EXPECT_EQ(w.filters()->deviceStatusFilter(), GetParam().statusFilter);
    EXPECT_EQ(w.filters()->deviceDateFilter(), TicketOperations::DateFilter::All);
    EXPECT_EQ(w.filters()->deviceSpecialFilter(), GetParam().special);
}

using Special = TicketOperations::DeviceSpecialFilter;

// A status filter of -1 means all statuses. CaseName() supplies the test names, which GoogleTest
// requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Tiles, HomeTileTap, ::testing::Values(
    TileCase{"OpenDebtsPane", 0, 0, Special::None, "debts"},
    TileCase{"TotalDebtsPane", 1, 0, Special::None, "debts"},
    TileCase{"InRepairStatus", 2, 1, Special::None, nullptr},
    TileCase{"ReadyClearsSearchAndDates", 3, 2, Special::None, nullptr},
    TileCase{"OverdueResetsStatusToAll", 4, -1, Special::Overdue, nullptr},
    TileCase{"ActiveWarrantyPane", 5, 0, Special::None, "warranties"},
    TileCase{"TodayScheduleSpecial", 6, -1, Special::ScheduledToday, nullptr},
    TileCase{"StockAlertsPane", 7, 0, Special::None, "lowStock"}),
    CaseName());

// Complements the tile table, which checks only that tile 5 opens its pane and leaves the device
// search alone.
TEST_F(HomeDashboard, WarrantyTileSetsTheActiveFilterAndClearsItsSearch)
{
    start();
    tickets().filters()->setWarrantySearchQuery(QStringLiteral("screen"));
    state.activateTile(5);
    EXPECT_EQ(tickets().filters()->warrantySearchQuery(), QString());
    EXPECT_EQ(tickets().filters()->warrantyFilter(), TicketOperations::WarrantyFilter::Active);
}

TEST_F(HomeDashboard, StockTileTurnsRedWithOneAlert)
{
    // A quantity of 1 against a minimum of 3 makes exactly one alert. The row is inserted before
    // start() so that the state finds it when it is given the workshop.
    store().database().execute(QStringLiteral(
        "INSERT INTO inventory_items (name, quantity, minQuantity, createdAt, updatedAt) VALUES ('Screen', 1, 3, 1, 1)"));
    start();
    const QVariantMap tile = state.statTiles().at(7).toMap();
    EXPECT_EQ(tile.value(QStringLiteral("value")).toString(), QStringLiteral("1"));
    // rgba() yields 0xAARRGGBB, so the comparison covers full opacity as well as the red shade.
    EXPECT_EQ(tile.value(QStringLiteral("color")).value<QColor>().rgba(), 0xFFEF4444u);
    EXPECT_EQ(state.inventorySnapshot().size(), 1);
}

TEST_F(HomeDashboard, ProfitMaskIsStoredAndMasksTheProfits)
{
    start();
    ASSERT_TRUE(state.setProfitHidden(true));
    EXPECT_TRUE(workshop().settings().home().homeProfitHidden());
    // Checks the stored row as well as the settings object, where the flag is kept as the text
    // "1".
    EXPECT_EQ(storedSettings().value(QStringLiteral("homeProfitHidden")), QStringLiteral("1"));
    EXPECT_EQ(state.todayProfitText(), QStringLiteral("*****"));
    // The store has no tickets, so the count is a plain 0; the mask replaces the profit text, not
    // this figure.
    EXPECT_EQ(state.activeNowCount(), 0);
}

TEST_F(HomeDashboard, RefusedProfitMaskWriteShowsErrorAndKeepsTheOldState)
{
    start();
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    // Dropping the table after start() lets startup succeed and makes only the later write fail.
    store().database().execute(QStringLiteral("DROP TABLE settings"));

    EXPECT_FALSE(state.setProfitHidden(true));
    // Neither the settings object nor the state may run ahead of the store: after a failed write
    // both still report the profits as visible.
    EXPECT_FALSE(workshop().settings().home().homeProfitHidden());
    EXPECT_FALSE(state.profitHidden());
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_EQ(snacks.at(0).at(0).toString(), QStringLiteral("Error"));
    EXPECT_TRUE(snacks.at(0).at(2).toBool());
}

} // namespace
