/*
 * Covers technician performance in two layers. The first tests feed tickets, payments and damages
 * built in memory to TechnicianPerformanceIndex, then ask for one technician's summary at a fixed
 * time. The pane tests store tickets in the database, load the QML view and follow a click through
 * the state object to the details sheet and on to the host or a shell handler. In both layers
 * tickets are tied to a technician by name alone, ignoring case and outer spaces.
 */
#include "reports/technicians/rules/technician_performance.h"
#include "modularity/shell_registry.h"
#include "reports/technicians/technicians_performance_state.h"

#include "data/row_writes.h"
#include "data/schema.h"
#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

constexpr qint64 kNow = 1'773'484'200'000;  // 2026-03-14 10:30 UTC
constexpr qint64 kMinute = 60'000;

// Every ticket costs 100 and is created one second before its last update, so tests only set what
// they are about. The ticket number is 10000000 + id, which keeps it at eight digits.
DeviceModel ticket(qint64 id, const QString& technician, qint64 status, qint64 updatedAt = kNow - 1000)
{
    DeviceModel d;
    d.id = id;
    d.ticketId = QString::number(10000000 + id);
    d.technicianName = technician;
    d.status = status;
    d.estimatedCost = 100;
    d.createdAt = updatedAt - 1000;
    d.updatedAt = updatedAt;
    return d;
}

DevicePaymentModel payment(qint64 deviceId, double amount)
{
    DevicePaymentModel p;
    p.deviceId = deviceId;
    p.amount = amount;
    return p;
}

TEST(TechnicianPerformance, NamesMatchWhateverTheirCaseAndSpaces)
{
    TechnicianPerformanceIndex index;
    const std::vector<DeviceModel> tickets{ticket(1, QStringLiteral("Rebin"), 1, kNow - 3000),
                                           ticket(2, QStringLiteral("  rebin "), 3, kNow - 1000),
                                           ticket(3, QStringLiteral("REBIN"), 0, kNow - 2000), ticket(4, QStringLiteral("Dana"), 1)};
    index.rebuild(tickets, {}, {});
    const TechnicianDeviceList devices = index.devicesForTechnician(QStringLiteral(" Rebin"));
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(*devices[0].id, 2);  // latest update first
    EXPECT_EQ(*devices[2].id, 1);
    // A blank name must match nothing, or it would gather tickets that have no technician.
    EXPECT_TRUE(index.devicesForTechnician(QStringLiteral("  ")).empty());

    // The profile's usage count goes in as 0 and comes back as 3: it is recounted from the
    // tickets, while the phone is carried over. Statuses 1 and 0 are active and 3 is delivered, so
    // the rate is 1 of 3.
    const TechnicianPerformanceSummary s = index.performanceFor({QStringLiteral("Rebin"), QStringLiteral("0750"), 0}, kNow);
    EXPECT_EQ(s.profile.usageCount, 3);
    EXPECT_EQ(s.profile.phone, QStringLiteral("0750"));
    EXPECT_EQ(s.activeCount, 2);
    EXPECT_EQ(s.deliveredCount, 1);
    EXPECT_NEAR(s.completionRate(), 1.0 / 3, 1e-12);

    // With no tickets the rate is 0, not the result of dividing by zero.
    const TechnicianPerformanceSummary nobody = index.performanceFor({QStringLiteral("Karwan"), {}, 0}, kNow);
    EXPECT_EQ(nobody.technicianDevices.size(), 0u);
    EXPECT_EQ(nobody.completionRate(), 0.0);
    EXPECT_EQ(nobody.paidTotal, 0.0);

}

TEST(TechnicianPerformance, OnlyDiagnosingAndRepairingTicketsPastTheirSlotAreOverdue)
{
    std::vector<DeviceModel> devices;
    // Times are in milliseconds and durations in minutes. A start is given as the time passed
    // since it, so a larger startAgo means an earlier slot.
    const auto slot = [&](qint64 id, qint64 status, qint64 startAgo, std::optional<qint64> minutes) {
        DeviceModel d = ticket(id, QStringLiteral("Aram"), status);
        d.technicianScheduledAt = kNow - startAgo;
        d.technicianDurationMin = minutes;
        devices.push_back(d);
    };
    slot(1, 2, 120 * kMinute, 30);            // Ready past its slot: active, not overdue
    // Shows the one-day cap: the slot began 1,500 minutes ago, so with the full 2,000 it would
    // still have 500 minutes to run.
    slot(2, 1, 1500 * kMinute, 2000);         // 2,000 minutes end after 1,440: overdue
    slot(3, 0, 1000 * kMinute, 2000);         // ends 440 minutes from now: not yet
    slot(4, 3, 120 * kMinute, 30);            // delivered: neither
    slot(5, 0, 10 * kMinute, std::nullopt);   // no duration: ends at its start
    devices.push_back(ticket(6, QStringLiteral("Aram"), 1));  // unscheduled: never
    TechnicianPerformanceIndex index;
    index.rebuild(devices, {}, {});
    const TechnicianPerformanceSummary s = index.performanceFor({QStringLiteral("Aram"), {}, 0}, kNow);
    // Active are 1, 2, 3, 5 and 6, everything but the delivered ticket. Overdue are 2 and 5.
    EXPECT_EQ(s.activeCount, 5);
    EXPECT_EQ(s.overdueCount, 2);
}

TEST(TechnicianPerformance, MoneyIsExactToTheCentAndOverpaymentOwesNothing)
{
    DeviceModel overpaid = ticket(1, QStringLiteral("Aram"), 3);
    overpaid.paid = 30;
    overpaid.partCost = 20.05;
    DeviceModel loss = ticket(2, QStringLiteral("Aram"), 3);
    loss.paid = 10;
    loss.partCost = 40;
    DeviceModel notRepaired = ticket(3, QStringLiteral("Aram"), 4);
    notRepaired.paid = 0.1;
    notRepaired.partCost = 0.2;
    // Separate payments add to the ticket's own paid amount: 30 + 50.1 + 40.2 = 120.3 for the
    // first. The third adds 0.1 and 0.2, which plain doubles do not sum to exactly 0.3.
    std::vector<DevicePaymentModel> payments{payment(1, 50.1), payment(1, 40.2), payment(3, 0.2)};
    InventoryDamageModel damage;
    damage.deviceId = 2;
    damage.totalCost = 5;
    damage.resolution = InventoryDamageResolution::WorkshopLoss;
    TechnicianPerformanceIndex index;
    const std::vector<DeviceModel> tickets{overpaid, loss, notRepaired};
    index.rebuild(tickets, payments, {damage});
    const TechnicianPerformanceSummary s = index.performanceFor({QStringLiteral("Aram"), {}, 0}, kNow);
    EXPECT_DOUBLE_EQ(s.paidTotal, 130.6);            // 120.3 + 10 + 0.3
    // The first ticket is overpaid by 20.3. It counts as 0 and does not reduce what the other two
    // owe.
    EXPECT_DOUBLE_EQ(s.remainingTotal, 189.7);       // 0 + 90 + 99.7
    // 20.05 + 40 + 0.2. The damage of 5 is not a part cost; it lowers only the profit below.
    EXPECT_DOUBLE_EQ(s.partsCostTotal, 60.25);
    // Status 4 was not delivered, so the third ticket adds nothing here although its money is in
    // the totals above.
    EXPECT_DOUBLE_EQ(s.deliveredProfit, 100.25 - 35);  // (120.3 − 20.05) + (10 − 40 − 5)
    EXPECT_EQ(s.activeCount, 0);
}

// --- the pane ---------------------------------------------------------------------------

QByteArray host()
{
    // The id is kept in a double because a QML int has only 32 bits, while a double holds whole
    // numbers exactly up to 2^53.
    return mirroredHost("import Korvanta.Reports.Technicians", R"(
    property double requested: 0
    TechniciansPerformanceView {
        width: parent.width - 40
        x: 20; y: 20
        onDeviceRequested: (id) => parent.requested = id
    }
)");
}

class TechniciansPane : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        WorkshopFixture::SetUp();
        showInLook(workshop(), GetParam());
        SqlConnection& db = AppDatabase::instance().database();
        for (int i = 0; i < 3; ++i) {
            // Rebin gets one delivered and one active ticket, Dana one active ticket. Rebin's card
            // therefore shows a rate of 50%.
            DeviceModel d = ticket(0, i < 2 ? QStringLiteral("Rebin") : QStringLiteral("Dana"), i == 0 ? 3 : 1);
            d.id.reset();
            d.ticketId = QString::number(48213060 + i);
            d.customerName = QStringLiteral("Sara");
            d.deviceModel = QStringLiteral("iPhone 13");
            d.paid = 25;
            d.partCost = 50;
            insertRow(db, Schema::table(u"devices"), withoutId(d.toMap()));
        }
        workshop().loadData();
        loader = std::make_unique<QmlLoader>();
        root = loader->loadText(host(), {}, 1100, 1000);
        animations = std::make_unique<SteppedAnimations>(*loader);
        loader->settle();
    }
    void TearDown() override
    {
        // The animations were built on the loader, so they go first. The shell registry is shared
        // by the whole process, and the handler one test installs refers to that test's local
        // variables; left in place, it would be called after they are gone.
        animations.reset();
        loader.reset();
        ShellRegistry::instance().remove(ShellKey::handler(ShellAction::EditTechnicianProfile));
        WorkshopFixture::TearDown();
    }
    void click(QQuickItem* item)
    {
        QTest::mouseClick(loader->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        // A sheet slides in for 180 ms.
        animations->step(250);
    }
    std::unique_ptr<QmlLoader> loader;
    std::unique_ptr<SteppedAnimations> animations;
    QObject* root = nullptr;
};

TEST_P(TechniciansPane, CardsOpenTheirSheetAndATappedTicketIsHandedOn)
{
    ASSERT_EQ(loader->findAll(QStringLiteral("technicianName")).size(), 2);
    EXPECT_EQ(loader->findAll(QStringLiteral("technicianName")).at(0)->property("text").toString(), QStringLiteral("Rebin"));
    // A delivered ticket paid 25 against a part of 50: the profit is red, and so is its bar.
    EXPECT_EQ(loader->find(QStringLiteral("moneyBox"))->property("color").value<QColor>().rgb() & 0xFFFFFF, 0xEF4444u);
    EXPECT_EQ(loader->find(QStringLiteral("rateText"))->property("text").toString(), QStringLiteral("50%"));

    click(loader->find(QStringLiteral("detailsButton")));
    QObject* sheet = root->findChild<QObject*>(QStringLiteral("technicianDetailsSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->property("visible").toBool());
    EXPECT_EQ(loader->find(QStringLiteral("sheetTechnicianName"))->property("text").toString(), QStringLiteral("Rebin"));
    auto* state = root->findChild<TechniciansPerformanceState*>();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->sheetDevices().size(), 2);
    EXPECT_EQ(state->sheetTiles().size(), 8);
    // Read before the click, because tapping the ticket closes the sheet.
    const double first = state->sheetDevices().at(0).toMap().value(QStringLiteral("deviceId")).toDouble();
    click(loader->find(QStringLiteral("technicianTicketCard")));
    EXPECT_FALSE(sheet->property("visible").toBool());
    EXPECT_EQ(root->property("requested").toDouble(), first);
    loader->expectNoWarnings();
}

TEST_P(TechniciansPane, AnOpenSheetFollowsAReloadAndClosesWhenItsTechnicianHasGone)
{
    auto* state = root->findChild<TechniciansPerformanceState*>();
    ASSERT_NE(state, nullptr);
    // Card 0 is Rebin's, as the test above checks.
    ASSERT_TRUE(state->openDetails(0));
    ASSERT_EQ(state->sheetDevices().size(), 2);
    SqlConnection& db = AppDatabase::instance().database();
    // Updated at kNow, a second or more after the other tickets, so it must come first in the
    // list. Its different spelling shows that the open sheet matches names as the index does.
    DeviceModel d = ticket(0, QStringLiteral(" REBIN"), 1, kNow);
    d.id.reset();
    insertRow(db, Schema::table(u"devices"), withoutId(d.toMap()));
    workshop().loadData();
    ASSERT_TRUE(state->hasSheet());
    EXPECT_EQ(state->sheetDevices().size(), 3);
    // This ticket has no device model, so the title ends right after the separator.
    EXPECT_EQ(state->sheetDevices().at(0).toMap().value(QStringLiteral("title")).toString(),
              QStringLiteral("10000000 • "));

    // Moves every ticket to Dana. Rebin then has none left, and the reload has to close the sheet
    // instead of showing an empty one.
    db.exec(QStringLiteral("UPDATE devices SET technicianName = 'Dana'"));
    workshop().loadData();
    EXPECT_FALSE(state->hasSheet());
    EXPECT_TRUE(state->sheetDevices().isEmpty());
    loader->expectNoWarnings();
}

TEST_P(TechniciansPane, EditAndDeleteSayTheyAreNotThereYetUntilInstalled)
{
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    click(loader->find(QStringLiteral("editButton")));
    click(loader->find(QStringLiteral("deleteButton")));
    ASSERT_EQ(snacks.count(), 2);
    EXPECT_EQ(snacks.at(0).at(1).toString(), workshop().tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                                                          QStringLiteral("This feature is not available in this version yet")));
    QString edited;
    const QString edit = ShellAction::name(ShellAction::EditTechnicianProfile);
    // Installed after the view was loaded, so the handler must be looked up at each click.
    // Returning true reports the action as handled, which is why the snack count stays at 2.
    ShellRegistry::instance().setHandler(edit, [&](const QString& argument) {
        // The argument is a packed string; its first entry is the technician's name.
        edited = ShellAction::arguments(argument).value(0);
        return true;
    });
    click(loader->find(QStringLiteral("editButton")));
    EXPECT_EQ(edited, QStringLiteral("Rebin"));
    EXPECT_EQ(snacks.count(), 2);
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Technicians, TechniciansPane, ::testing::Values(Look{"ar", "light"}, Look{"en", "dark"}), LookName());

} // namespace
