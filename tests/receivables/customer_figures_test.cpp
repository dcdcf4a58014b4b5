/*
 * Checks how a customer's debts are shared out, listed and rebuilt into receipts, on plain vectors
 * in memory without a database or fixture. The tickets come from one helper and share a phone, so
 * a test only sets what matters to it. The split tests hand tickets and payments straight to the
 * suggestion, while the pending and receipt tests bundle them in a CustomerLists together with a
 * function for phone texts and one that rounds money. The search test works on customers alone.
 */
#include "receivables/rules/customer_figures.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A ticket with nothing paid, so its whole estimated cost is owed. The ticket number follows from
// the id: 2 gives "10000002".
DeviceModel owing(qint64 id, double remaining, qint64 createdAt = 0)
{
    DeviceModel d;
    d.id = id;
    d.ticketId = QStringLiteral("%1").arg(10000000 + id);
    d.deviceModel = QStringLiteral("Phone");
    d.customerPhone = QStringLiteral("0770");
    d.estimatedCost = remaining;
    d.createdAt = createdAt;
    return d;
}

// Rounds to whole cents, so a debt of 0.001 becomes 0 and counts as settled.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

struct SplitCase : NamedCase
{
    std::vector<double> owed;
    double amount;
    std::vector<double> expected;  // per ticket in order; 0 means no entry
};

class EqualSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(EqualSplit, SharesInWholeCentsWithinWhatIsOwed)
{
    const SplitCase& c = GetParam();
    std::vector<DeviceModel> tickets;
    for (size_t i = 0; i < c.owed.size(); ++i)
        tickets.push_back(owing(qint64(i + 1), c.owed[i]));
    const CollectionAllocations result = suggestEqualCollectionAllocations(tickets, c.amount, {});
    // Tickets without an entry keep their 0 here, which is how an expected 0 is checked.
    std::vector<double> got(c.owed.size(), 0.0);
    for (const auto& [id, amount] : result) {
        // A ticket that gets nothing must be left out of the result, not listed with 0.
        EXPECT_GT(amount, 0.0);
        // The ids were given as index + 1 above, so this finds the ticket's place again.
        got[size_t(id - 1)] = amount;
    }
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_DOUBLE_EQ(got[i], c.expected[i]) << "ticket " << i;
    // Entries keep the tickets' order: the leftover cents went to the first ones.
    for (size_t i = 1; i < result.size(); ++i)
        EXPECT_LT(result[i - 1].first, result[i].first);
}

// Shares are counted in cents. 10.00 over three tickets is 333 cents each with 1 left over, so the
// first gets 3.34. For 12 over debts of 1, 10 and 10 an equal share would be 4; the first can take
// only 1, and the other 11 are split into 5.5 each. Whatever exceeds the total owed is not
// allocated.
INSTANTIATE_TEST_SUITE_P(
    Collections, EqualSplit,
    ::testing::Values(SplitCase{{"ThreeOwingTenTakeTen"}, {10, 10, 10}, 10.0, {3.34, 3.33, 3.33}},
                      SplitCase{{"SmallDebtPaidInFullRestShared"}, {1, 10, 10}, 12.0, {1.0, 5.5, 5.5}},
                      SplitCase{{"TwoCentsOverThree"}, {10, 10, 10}, 0.02, {0.01, 0.01, 0}},
                      SplitCase{{"MoreThanOwedGivesTheTotalOwed"}, {1.5, 2.25}, 100.0, {1.5, 2.25}},
                      SplitCase{{"NothingForZero"}, {5}, 0.0, {0}},
                      SplitCase{{"SubCentDebtIsNoCandidate"}, {0.004, 4}, 4.0, {0, 4}}),
    CaseName());

TEST(CollectionRules, PaymentsAlreadyMadeLowerWhatATicketCanTake)
{
    const std::vector<DeviceModel> tickets{owing(1, 10), owing(2, 10)};
    DevicePaymentModel p;
    p.deviceId = 1;
    p.amount = 9;
    // The 9 already paid leave 1 on the first ticket, so only 11 of the 20 find a place.
    const auto result = suggestEqualCollectionAllocations(tickets, 20, {p});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_DOUBLE_EQ(result[0].second, 1.0);
    EXPECT_DOUBLE_EQ(result[1].second, 10.0);
}

TEST(CollectionRules, ATicketOfAnActivePlanIsNotPending)
{
    std::vector<DeviceModel> devices{owing(1, 50, 10), owing(2, 50, 20), owing(3, 50, 30)};
    InstallmentPlanModel bySource;
    bySource.sourceType = DebtSourceType::Device;
    bySource.sourceId = 1;
    InstallmentPlanModel byReference;
    byReference.sourceType = DebtSourceType::Device;
    // No ticket has this id, so only the reference text can tie the plan to the second ticket. Its
    // number stands second in a comma-separated list, after a blank.
    byReference.sourceId = 99;
    byReference.referenceNo = QStringLiteral("55555555, ") + devices[1].ticketId;
    InstallmentPlanModel cancelled = bySource;
    cancelled.sourceId = 3;
    // Copied from the first plan but inactive and aimed at ticket 3, which therefore must remain
    // pending.
    cancelled.isActive = false;
    const std::vector<InstallmentPlanModel> plans{bySource, byReference, cancelled};
    const CustomerLists lists{devices, {}, {}, plans, {}, [](const QString& p) { return p; }, round2};
    const auto pending = customerPendingDevices(QStringLiteral("0770"), lists);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 3);
}

TEST(CollectionRules, PendingLeavesOutNotRepairedPaidAndUnsavedTicketsNewestFirst)
{
    std::vector<DeviceModel> devices{owing(1, 5, 100), owing(2, 5, 300), owing(3, 0.001, 200), owing(4, 5, 400),
                                     owing(5, 5, 500)};
    // This ticket and the one without an id below are the newest, so either would lead the list if
    // it were not left out.
    devices[3].status = 4;
    devices[4].id.reset();
    const CustomerLists lists{devices, {}, {}, {}, {}, [](const QString& p) { return p; }, round2};
    const auto pending = customerPendingDevices(QStringLiteral("0770"), lists);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 2);
    EXPECT_EQ(pending[1].id, 1);
    // The phone function returns its text unchanged here, so a trailing blank makes this another
    // phone.
    EXPECT_TRUE(customerPendingDevices(QStringLiteral("0770 "), lists).empty());
}

// Two receipts on one ticket, the first stored with padded numbers, then an ordinary payment
// that overpays: balances run in time order and stop at 0.
TEST(CollectionRebuild, RunsTheBalancesOfEachTicketInTimeOrder)
{
    std::vector<DeviceModel> devices{owing(1, 100), owing(2, 40)};
    devices[0].paid = 10;  // 90 left at intake
    auto pay = [](qint64 id, qint64 device, double amount, qint64 at, const char* no, const char* method) {
        DevicePaymentModel p;
        p.id = id;
        p.deviceId = device;
        p.amount = amount;
        p.createdAt = at;
        p.receiptNo = QString::fromLatin1(no);
        p.distributionMethod = QString::fromLatin1(method);
        return p;
    };
    // The payments are not listed in time order, so the balances below come out right only when
    // they are ordered by createdAt.
    const std::vector<DevicePaymentModel> payments{
        pay(3, 1, 30, 300, "00000042", "manual"),
        pay(1, 1, 20, 100, " 00000007 ", " Equal "),
        pay(2, 2, 15, 100, "00000007", "equal"),
        pay(4, 1, 500, 400, "", ""),  // an ordinary payment that overpays
        pay(5, 2, 5, 50, "", ""),
    };
    const CustomerLists lists{devices, payments, {}, {}, {}, [](const QString& p) { return p; }, round2};
    const auto receipts = collectionReceiptsForCustomer(QStringLiteral("0770"), lists);
    // Three payments carry a receipt number but make two receipts, as the padded " 00000007 " and
    // "00000007" are the same one. Payments without a number make no receipt, yet they still lower
    // the balances.
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_EQ(collectionReceiptsCountForCustomer(QStringLiteral("0770"), devices, payments), 2);

    // The newest receipt comes first.
    const CustomerCollectionReceiptModel& later = receipts[0];
    EXPECT_EQ(later.receiptNo, QStringLiteral("00000042"));
    EXPECT_EQ(later.distributionMethod, CustomerCollectionDistributionMethod::Manual);
    ASSERT_EQ(later.items.size(), 1u);
    // Ticket 1 had 90 left and paid 20 at time 100, so 70 remain before this receipt of 30 and 40
    // after it. The payment of 500 comes later and does not show here.
    EXPECT_DOUBLE_EQ(later.items[0].remainingBefore, 70);
    EXPECT_DOUBLE_EQ(later.items[0].remainingAfter, 40);

    const CustomerCollectionReceiptModel& first = receipts[1];
    EXPECT_EQ(first.receiptNo, QStringLiteral("00000007"));
    EXPECT_EQ(first.distributionMethod, CustomerCollectionDistributionMethod::Equal);
    EXPECT_EQ(first.createdAt, 100);
    ASSERT_EQ(first.items.size(), 2u);
    EXPECT_DOUBLE_EQ(first.totalAmount, 35);
    EXPECT_DOUBLE_EQ(first.items[0].remainingBefore, 90);
    EXPECT_DOUBLE_EQ(first.items[0].remainingAfter, 70);
    EXPECT_DOUBLE_EQ(first.items[1].remainingBefore, 35);  // 40 less the earlier 5
    EXPECT_DOUBLE_EQ(first.items[1].remainingAfter, 20);
    // The receipt's balances are the sums over its tickets: 90 + 35 = 125 before, 70 + 20 = 90
    // after, which differ by the 35 paid.
    EXPECT_DOUBLE_EQ(first.remainingBefore, 125);
    EXPECT_DOUBLE_EQ(first.remainingAfter, 90);
}

TEST(CollectionRebuild, TicketsMatchTheExactPhoneText)
{
    std::vector<DeviceModel> devices{owing(1, 10)};
    DevicePaymentModel p;
    p.id = 1;
    p.deviceId = 1;
    p.amount = 5;
    p.receiptNo = QStringLiteral("00000001");
    const std::vector<DevicePaymentModel> payments{p};
    // The phone function trims here, and still nothing is found: tickets are matched on the phone
    // text as it was given.
    const CustomerLists lists{devices, payments, {}, {}, {}, [](const QString& s) { return s.trimmed(); }, round2};
    EXPECT_TRUE(collectionReceiptsForCustomer(QStringLiteral(" 0770"), lists).empty());
    EXPECT_EQ(collectionReceiptsCountForCustomer(QStringLiteral(" 0770"), devices, {p}), 0);
}

TEST(CustomerSearch, SpansNameAndPhoneInCodeOrder)
{
    std::vector<CustomerModel> customers(3);
    customers[0].name = QStringLiteral("zaid");
    customers[0].phone = QStringLiteral("0750");
    customers[1].name = QStringLiteral("Ali");
    customers[1].phone = QStringLiteral("0770");
    customers[2].name = QStringLiteral("ali");
    customers[2].phone = QStringLiteral("0780");
    // A search text of blanks only filters nothing, so this shows the order alone.
    const auto all = filterCustomers(customers, QStringLiteral("  "));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, QStringLiteral("Ali"));  // upper-case Latin first
    EXPECT_EQ(all[2].name, QStringLiteral("zaid"));
    // The search text is trimmed and case is ignored. "li 077" runs across the blank between name
    // and phone in "ali 0770"; the other ali has 0780 and drops out.
    const auto spanning = filterCustomers(customers, QStringLiteral(" LI 077 "));
    ASSERT_EQ(spanning.size(), 1u);
    EXPECT_EQ(spanning[0].phone, QStringLiteral("0770"));
}

} // namespace
