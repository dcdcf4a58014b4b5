/*
 * Feeds hand-built tickets and stock items to isTechnicianTaskOverdue, SpareParts::lowStockItems
 * and inventoryStockValue and compares the answers with fixed expectations. The overdue cases pass
 * one fixed moment, kNow, as the current time, so they do not depend on when they run.
 */
#include "reports/rules/dashboard_counts.h"
#include "support/named_case.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <ostream>

namespace {

const qint64 kNow = QDateTime(QDate(2026, 3, 14), QTime(10, 30)).toMSecsSinceEpoch();

struct TaskCase : NamedCase
{
    qint64 status;
    std::optional<qint64> slot;
    std::optional<qint64> minutes;
    bool overdue;
};

class TechnicianTask : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TechnicianTask, LateOnceTheSlotHasEndedUnlessReady)
{
    DeviceModel d;
    d.status = GetParam().status;
    d.technicianScheduledAt = GetParam().slot;
    d.technicianDurationMin = GetParam().minutes;
    EXPECT_EQ(isTechnicianTaskOverdue(d, kNow), GetParam().overdue);
}

// The slot is a start and the minutes its length: begun an hour ago, 30 minutes are over and 90
// are not. 5000 minutes from a start 1441 minutes ago are late because the length is cut to 1440,
// which ended a minute ago.
INSTANTIATE_TEST_SUITE_P(Tasks, TechnicianTask, ::testing::Values(
    TaskCase{"RepairingPastEnd", 1, kNow - 3'600'000, 30, true},
    TaskCase{"RepairingStillRunning", 1, kNow - 3'600'000, 90, false},
    TaskCase{"ReadyPastEndIsScheduled", 2, kNow - 3'600'000, 0, false},
    TaskCase{"DurationClampedToOneDay", 0, kNow - 1441 * 60'000LL, 5000, true},
    TaskCase{"NegativeDurationIsTheStart", 0, kNow - 1, -30, true},
    TaskCase{"NoSlot", 0, std::nullopt, 30, false}),
    CaseName());

TEST(LowStockItems, AtOrBelowMinimumLowestFirstThenName)
{
    auto item = [](const char* name, qint64 qty, qint64 min) {
        InventoryItemModel i = records::part(QString::fromUtf8(name), qty, min);
        i.unitCost = 2.5;
        return i;
    };
    const std::vector<InventoryItemModel> items = {item("screen", 3, 3), item("Battery", 1, 5), item("cable", 4, 3),
                                                   item("adapter", 1, 2), item("glue", 0, 0)};
    const auto low = SpareParts::lowStockItems(items);
    // cable is left out, with 4 above its minimum of 3; screen stays, at exactly 3.
    ASSERT_EQ(low.size(), 4u);
    EXPECT_EQ(low[0].name, QStringLiteral("glue"));
    // Both have 1 in stock, and the name decides without regard to case: by character code
    // "Battery" would come first.
    EXPECT_EQ(low[1].name, QStringLiteral("adapter"));
    EXPECT_EQ(low[2].name, QStringLiteral("Battery"));
    EXPECT_EQ(low[3].name, QStringLiteral("screen"));
    // The value covers the full list, cable included: 3 + 1 + 4 + 1 + 0 pieces at 2.5.
    EXPECT_DOUBLE_EQ(inventoryStockValue(items), 9 * 2.5);
}

} // namespace
