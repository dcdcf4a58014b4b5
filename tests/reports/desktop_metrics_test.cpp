/*
 * Builds small tickets, customers and payments in memory and checks the counting rules behind the
 * desktop figures, then the strips of text made from them. desktopFigures turns the records into
 * numbers, and desktopMetricsForIndex turns those numbers into the entries of one strip through
 * the formatter and translator it is given. The tests reach entries by position, so the order
 * within a strip is part of what they hold.
 */
#include "reports/rules/desktop_metrics.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

DeviceModel ticket(qint64 id, const char* phone, double cost, qint64 status = 1, const char* issue = "",
                   const char* model = "")
{
    DeviceModel d;
    d.id = id;
    d.customerPhone = QString::fromUtf8(phone);
    d.estimatedCost = cost;
    d.status = status;
    d.issue = QString::fromUtf8(issue);
    d.deviceModel = QString::fromUtf8(model);
    return d;
}

CustomerModel customer(const char* phone)
{
    CustomerModel c;
    c.phone = QString::fromUtf8(phone);
    return c;
}

// A payment is tied to its ticket by deviceId; it carries no phone.
DevicePaymentModel payment(qint64 deviceId, double amount)
{
    DevicePaymentModel p;
    p.deviceId = deviceId;
    p.amount = amount;
    return p;
}

struct DueCase : NamedCase
{
    std::vector<DeviceModel> devices;
    std::vector<DevicePaymentModel> payments;
    int due;
};
class CustomersWithDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(CustomersWithDue, CountCustomersStillOwingOnTheirPhone)
{
    EXPECT_EQ(customersWithDueCount({customer("0770"), customer("0750")}, GetParam().devices, GetParam().payments),
              GetParam().due);
}

// What is owed is the cost less the payments with the ticket's id. In BothOwe ticket 3 is settled
// by its payment of 1, but ticket 1 leaves 0770 owing 10 and ticket 2 leaves 0750 owing 5, so both
// count. Status 4 takes a ticket out although its 50 is unpaid.
INSTANTIATE_TEST_SUITE_P(Due, CustomersWithDue, ::testing::Values(
    DueCase{"NothingOwed", {ticket(1, "0770", 0)}, {}, 0},
    DueCase{"OneOwes", {ticket(1, "0770", 50)}, {}, 1},
    DueCase{"PaidAfterIntake", {ticket(1, "0770", 50)}, {payment(1, 50)}, 0},
    DueCase{"NotRepairedDoesNotCount", {ticket(1, "0770", 50, 4)}, {}, 0},
    DueCase{"TicketOfAStrangerDoesNotCount", {ticket(1, "0999", 50)}, {}, 0},
    DueCase{"BothOwe", {ticket(1, "0770", 10), ticket(2, "0750", 5), ticket(3, "0770", 1)}, {payment(3, 1)}, 2}),
    CaseName());

TEST(TopStats, MostFrequentTrimmedTextFirstTiesKeepTheFirstSeen)
{
    const std::vector<DeviceModel> devices{ticket(1, "", 0, 1, "Screen ", "iPhone 12"), ticket(2, "", 0, 1, "battery", "iPhone 12"),
                                           ticket(3, "", 0, 1, "Screen", "Galaxy A52"), ticket(4, "", 0, 1, "  ", "Galaxy A52"),
                                           ticket(5, "", 0, 1, "Battery", "Galaxy A52")};
    const auto issues = topIssues(devices);
    // "Screen " and "Screen" meet after trimming, and the blank issue of ticket 4 gives no entry,
    // so five tickets leave three labels.
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_EQ(issues[0].label, QStringLiteral("Screen"));
    EXPECT_EQ(issues[0].count, 2);
    // Case is not folded, and the tie keeps the text met first (the newer ticket).
    EXPECT_EQ(issues[1].label, QStringLiteral("battery"));
    EXPECT_EQ(issues[2].label, QStringLiteral("Battery"));
    EXPECT_EQ(topIssues(devices, 1).size(), 1u);
    EXPECT_EQ(topDeviceModels(devices).front().label, QStringLiteral("Galaxy A52"));
    EXPECT_TRUE(topIssues({ticket(1, "", 0)}).empty());
}

TEST(DesktopMetrics, FiguresOfMissingSubsystemsShowADash)
{
    const std::vector<DeviceModel> devices{ticket(1, "0770", 40, 2, "Screen")};
    const std::vector<DevicePaymentModel> payments{payment(1, 15)};
    const std::vector<CustomerModel> customers{customer("0770")};
    const std::vector<InventoryItemModel> items;
    const std::vector<RetailProductModel> products;
    // Not const, because two profits are set by hand further down and the same figures are
    // rendered again.
    DesktopFigures figures = desktopFigures({devices, payments, customers, items, products, 0});
    // The formatter gives two decimals and the translator picks the English text, which fixes the
    // strings expected below.
    const DesktopMetricTexts texts{[](double v) { return QString::number(v, 'f', 2); },
                                   [](const QString&, const QString& en) { return en; }};
    const auto reports = desktopMetricsForIndex(3, figures, texts);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].value, QStringLiteral("—"));
    EXPECT_EQ(reports[2].value, QStringLiteral("1×"));
    const auto customersStrip = desktopMetricsForIndex(2, figures, texts);
    // The cost of 40 less the 15 paid.
    EXPECT_EQ(customersStrip[1].value, QStringLiteral("25.00"));
    EXPECT_EQ(customersStrip[2].value, QStringLiteral("1"));
    EXPECT_EQ(desktopMetricsForIndex(4, figures, texts)[3].value, QStringLiteral("None"));
    figures.todayRetailProfit = -3;
    // A loss gives the fourth entry the same colour under all three indexes. Even -1 has to yield
    // a strip of at least four entries, or the subscript would run past its end.
    for (int index : {5, 6, -1})
        EXPECT_EQ(desktopMetricsForIndex(index, figures, texts)[3].color, 0xFFEF4444u) << index;
    // Unlike the dash above, a figure that has been set goes through the money formatter.
    figures.todayProfit = 12.5;
    EXPECT_EQ(desktopMetricsForIndex(0, figures, texts)[0].value, QStringLiteral("12.50"));
}

} // namespace
