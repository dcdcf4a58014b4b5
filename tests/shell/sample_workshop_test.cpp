#include "app/sample_workshop.h"
#include "support/workshop_fixture.h"
#include "inventory/inventory_module.h"
#include "modularity/app_context.h"
#include "shell/desktop/home_dashboard_state.h"
#include "tickets/tickets_module.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

namespace {

class SampleWorkshop : public WorkshopFixture {};

// The pictures rely on the sample reading back through the store's own readers and giving
// every home figure something to show; a record the readers refuse would fail the whole load.
TEST_F(SampleWorkshop, ReadsBackWithEveryStatusAndSomethingInEveryHomeCard)
{
    putSetting(QStringLiteral("dataMigration_ticket8_localPhone_v1"), QStringLiteral("1"));
    seedSampleWorkshop(AppDatabase::instance(), clock.nowMs());
    startUp();

    QSet<qint64> statuses;
    for (const DeviceModel& d : workshop().lists().tickets().devices())
        statuses.insert(d.status);
    EXPECT_EQ(statuses, (QSet<qint64>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(workshop().lists().tickets().customers().empty());
    EXPECT_FALSE(workshop().lists().tickets().devicePayments().empty());
    EXPECT_FALSE(workshop().lists().money().expenses().empty());
    EXPECT_FALSE(workshop().lists().money().installmentPlans().empty());
    EXPECT_FALSE(workshop().lists().promotions().discountCoupons().empty());
    EXPECT_FALSE(workshop().lists().promotions().raffleCampaigns().empty());

    // The features that give the home figures, as the application installs them.
    AppPlatform platform;
    platform.bringsInOlderData = false;
    platform.readsBackendConfig = false;
    AppContext context(workshop(), platform);
    TicketsModule().install(context);
    InventoryModule().install(context);
    HomeDashboardState state;
    state.setWorkshop(&workshop());
    EXPECT_GT(state.readyCount(), 0);
    EXPECT_GT(state.overdueCount(), 0);
    EXPECT_FALSE(state.agenda().isEmpty());
    EXPECT_FALSE(state.inventorySnapshot().isEmpty());
    bool retail = false;
    bool spare = false;
    for (const QVariant& alert : state.lowStockAlerts()) {
        const bool isRetail = alert.toMap().value(QStringLiteral("isRetailProduct")).toBool();
        retail |= isRetail;
        spare |= !isRetail;
    }
    EXPECT_TRUE(retail && spare);
}

} // namespace
