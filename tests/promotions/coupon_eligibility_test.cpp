// Who qualifies for a coupon, over small loaded lists: the period's ends, the two criteria,
// the ticket amount with its later payments, skipped tickets, phones, names and the ranking.

#include "promotions/rules/coupon_eligibility.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace coupon_eligibility_test {

// One day in milliseconds, the unit of the times in these lists.
constexpr qint64 kDay = 86'400'000;
// A fixed instant, so that no result depends on the day the tests run.
constexpr qint64 kStart = 1'700'000'000'000;
// Both ends belong to the period: a record at kStart or at kEnd counts, one a millisecond outside
// doesn't.
constexpr qint64 kEnd = kStart + 30 * kDay;

// The workshop's own rule in small: a local number and its "+964" form are one customer.
QString normalize(const QString& phone)
{
    // Keeps the digits only, so a text without any gives an empty result, which the index takes as
    // no phone.
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit())
            digits.append(c);
    // "+964 770 111 1111" is 9647701111111 by now; dropping 964 and putting 0 in front gives
    // 07701111111. A number written with 00964 doesn't start with 964 and keeps its digits as they
    // are.
    if (digits.startsWith(QLatin1String("964")))
        digits = QLatin1Char('0') + digits.mid(3);
    return digits;
}

// The loaded lists are newest first; a row patched in place may leave a list out of order.
enum class ListOrder { AsGiven, NewestFirst, OldestFirst, OutOfOrder };
// The tests loop over this array, so a new order has to be added here as well as in orderName().
constexpr ListOrder kListOrders[] = {ListOrder::AsGiven, ListOrder::NewestFirst, ListOrder::OldestFirst, ListOrder::OutOfOrder};

const char* orderName(ListOrder order)
{
    switch (order) {
    case ListOrder::AsGiven: return "as given";
    case ListOrder::NewestFirst: return "newest first";
    case ListOrder::OldestFirst: return "oldest first";
    case ListOrder::OutOfOrder: return "out of order";
    }
    // Reached only by a value outside the enumerators; it keeps the function returning a string on
    // every path.
    return "";
}

template <typename Row, typename Time>
void arrange(std::vector<Row>& rows, ListOrder order, Time time)
{
    if (order == ListOrder::AsGiven)
        return;
    // The stable sort keeps rows of the same instant in the order they were given. OutOfOrder is
    // sorted newest first here as well, as the starting point for the rotation below.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return order == ListOrder::OldestFirst ? time(a) < time(b) : time(a) > time(b);
    });
    // Times 5, 3, 1 become 3, 1, 5, which is sorted in neither direction. A list of one row has
    // nothing to move.
    if (order == ListOrder::OutOfOrder && rows.size() > 1)
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());  // the newest row moved to the end
}

// Builds the loaded lists in chained calls: each adding method appends one row and returns the
// same object. index() then reads the five lists together, and arranged() gives a reordered copy,
// leaving the original as it was.
struct Lists
{
    std::vector<DeviceModel> devices;
    std::vector<DevicePaymentModel> payments;
    std::vector<RetailSaleModel> retail;
    std::vector<InventorySaleModel> parts;
    std::vector<CustomerModel> customers;

    Lists& ticket(const QString& phone, qint64 at, double estimated, double paid = 0, qint64 status = 1,
                  const QString& name = QStringLiteral("Ticket name"), std::optional<qint64> id = std::nullopt)
    {
        DeviceModel d;
        // Without an id the ticket takes its position, counted from 1. A test that adds payments
        // passes the id itself, so that the link is visible.
        d.id = id ? id : std::optional<qint64>(qint64(devices.size() + 1));
        d.customerPhone = phone;
        d.customerName = name;
        d.createdAt = at;
        d.estimatedCost = estimated;
        d.paid = paid;
        // Status 1 is the default and counts as a repair; the tests use 4 for a ticket that must
        // be left out.
        d.status = status;
        devices.push_back(d);
        return *this;
    }
    Lists& payment(qint64 deviceId, double amount)
    {
        DevicePaymentModel p;
        // The payment finds its ticket by this id alone; it carries no phone of its own.
        p.deviceId = deviceId;
        p.amount = amount;
        payments.push_back(p);
        return *this;
    }
    Lists& sale(const QString& phone, qint64 at, double total, const QString& name = {})
    {
        RetailSaleModel s;
        s.customerPhone = phone;
        s.customerName = name;
        s.createdAt = at;
        s.total = total;
        retail.push_back(s);
        return *this;
    }
    Lists& part(const QString& phone, qint64 at, double total, const QString& name = {})
    {
        // Part sales name their fields differently from retail sales (buyerPhone, soldAt,
        // totalAmount), yet both add to the same purchase visits and amount.
        InventorySaleModel s;
        s.buyerPhone = phone;
        s.buyerName = name;
        s.soldAt = at;
        s.totalAmount = total;
        parts.push_back(s);
        return *this;
    }
    Lists& customer(const QString& name, const QString& phone)
    {
        CustomerModel c;
        c.name = name;
        c.phone = phone;
        customers.push_back(c);
        return *this;
    }
    EligibilityIndex index() const
    {
        // Some tests keep the index after the Lists it came from is gone, as in
        // crowdedEnds().arranged(order).index(), so they depend on the index holding what it needs
        // by itself.
        return EligibilityIndex({devices, payments, retail, parts, customers}, normalize);
    }
    Lists arranged(ListOrder order) const
    {
        // Works on a copy, so one case can be arranged again for the next order. Customers have no
        // time to sort by here and stay as given.
        Lists copy = *this;
        arrange(copy.devices, order, [](const DeviceModel& d) { return d.createdAt; });
        arrange(copy.payments, order, [](const DevicePaymentModel& p) { return p.createdAt; });
        arrange(copy.retail, order, [](const RetailSaleModel& s) { return s.createdAt; });
        arrange(copy.parts, order, [](const InventorySaleModel& s) { return s.soldAt; });
        return copy;
    }
};

// A rule for repairs alone: purchases keep their default, which is not included. By default a
// single visit in the period is enough.
EligibilityRule repairs(qint64 minVisits = 1, const QString& criterion = QStringLiteral("visits"), double minAmount = 0)
{
    EligibilityRule r;
    r.startMs = kStart;
    r.endMs = kEnd;
    r.maintenance = {true, criterion, minVisits, minAmount};
    return r;
}

EligibilityRule purchases(qint64 minVisits = 1)
{
    EligibilityRule r;
    r.startMs = kStart;
    r.endMs = kEnd;
    // The mirror of repairs(): the maintenance side keeps its default, so tickets play no part.
    r.purchases = {true, QStringLiteral("visits"), minVisits, 0};
    return r;
}

struct EligibilityCase : NamedCase
{
    Lists lists;
    EligibilityRule rule;
    std::vector<QString> phones;  // the eligible customers in ranking order
};

class Eligibility : public ::testing::TestWithParam<EligibilityCase> {};

// Every row of the table gives the same ranking whatever the order of its lists (no row ties
// on everything, where the order met decides).
TEST_P(Eligibility, RanksTheCustomersWhoMeetTheRule)
{
    // The four orders must give one and the same ranking. That holds only while no two customers
    // in a row of the table tie on total, visits and name alike, so keep new rows free of such
    // ties.
    const auto& c = GetParam();
    for (const ListOrder order : kListOrders) {
        SCOPED_TRACE(orderName(order));
        std::vector<QString> phones;
        for (const RaffleParticipant& p : c.lists.arranged(order).index().eligibleCustomers(c.rule))
            phones.push_back(p.customerPhone);
        EXPECT_EQ(phones, c.phones);
    }
}

// Both are already in the form normalize() gives, so they can be compared directly with the phones
// in the results.
const QString kA = QStringLiteral("07701111111");
const QString kB = QStringLiteral("07702222222");

Lists threeTickets()
{
    // Three visits on three days, 30 in total, by one customer.
    return Lists().ticket(kA, kStart + kDay, 10).ticket(kA, kStart + 2 * kDay, 10).ticket(kA, kStart + 3 * kDay, 10);
}

// Limits are met by equality: 100 + 50 reaches an amount of 150, and 149.99 does not.
// AmountCriterionInAnyCase asks for 5 visits and has one, which shows that visits don't matter
// under the amount criterion and that its text is read without regard to case or outer blanks. The
// last three rows walk down the ranking: 20 goes before 10, then two visits of 10 before one of
// 20, then Ali before Zaid although Zaid was added first.
INSTANTIATE_TEST_SUITE_P(Rules, Eligibility, ::testing::Values(
    EligibilityCase{{"ThreeVisitsMeetThree"}, threeTickets(), repairs(3), {kA}},
    EligibilityCase{{"ThreeVisitsMissFour"}, threeTickets(), repairs(4), {}},
    EligibilityCase{{"AmountMetExactly"}, Lists().ticket(kA, kStart + kDay, 100).ticket(kA, kStart + 2 * kDay, 50),
                    repairs(1, QStringLiteral("amount"), 150), {kA}},
    EligibilityCase{{"AmountCriterionInAnyCase"}, Lists().ticket(kA, kStart + kDay, 100),
                    repairs(5, QStringLiteral(" AMOUNT "), 100), {kA}},
    EligibilityCase{{"AmountJustMissed"}, Lists().ticket(kA, kStart + kDay, 149.99),
                    repairs(1, QStringLiteral("amount"), 150), {}},
    EligibilityCase{{"PeriodEndsIncluded"},
                    Lists().ticket(kA, kStart, 10, 0, 1, QStringLiteral("A")).ticket(kB, kEnd, 10, 0, 1, QStringLiteral("B")),
                    repairs(), {kA, kB}},
    EligibilityCase{{"OutsideThePeriod"}, Lists().ticket(kA, kStart - 1, 10).ticket(kB, kEnd + 1, 10), repairs(), {}},
    EligibilityCase{{"NotRepairedCountsNowhere"}, Lists().ticket(kA, kStart + kDay, 500, 0, 4), repairs(), {}},
    EligibilityCase{{"NoPhoneIgnored"}, Lists().ticket(QStringLiteral(" "), kStart + kDay, 500), repairs(), {}},
    EligibilityCase{{"LocalAndInternationalAreOne"},
                    Lists().ticket(kA, kStart + kDay, 10).ticket(QStringLiteral("+964 770 111 1111"), kStart + 2 * kDay, 10),
                    repairs(2), {kA}},
    EligibilityCase{{"PurchasesAddRetailAndParts"}, Lists().sale(kA, kStart + kDay, 10).part(kA, kStart + 2 * kDay, 10),
                    purchases(2), {kA}},
    EligibilityCase{{"TicketsUnreadForPurchases"}, Lists().ticket(kA, kStart + kDay, 900).sale(kB, kStart + kDay, 10),
                    purchases(), {kB}},
    EligibilityCase{{"LargerTotalFirst"}, Lists().ticket(kA, kStart + kDay, 10).ticket(kB, kStart + kDay, 20), repairs(),
                    {kB, kA}},
    EligibilityCase{{"EqualTotalsMoreVisitsFirst"},
                    Lists().ticket(kA, kStart + kDay, 20).ticket(kB, kStart + kDay, 10).ticket(kB, kStart + kDay, 10),
                    repairs(), {kB, kA}},
    EligibilityCase{{"EqualEverythingByName"},
                    Lists().ticket(kA, kStart + kDay, 10, 0, 1, QStringLiteral("Zaid")).ticket(kB, kStart + kDay, 10, 0, 1, QStringLiteral("Ali")),
                    repairs(), {kB, kA}}),
    CaseName());

// The period's ends over lists with several records at one instant, records without a phone
// and one phone held in separate copies of its text, in every order of the lists.
struct Tallied
{
    // Compared in the normalized form, whichever way the records wrote it.
    QString phone;
    qint64 maintenanceVisits;
    double maintenanceAmount;
    qint64 purchaseVisits;
};

struct WindowCase : NamedCase
{
    // Both ends are inclusive. The start may lie after the end, in which case nothing is in the
    // period.
    qint64 startMs;
    qint64 endMs;
    std::vector<Tallied> expected;
};

class EligibilityWindows : public ::testing::TestWithParam<WindowCase> {};

Lists crowdedEnds()
{
    // Building from a pointer and a length copies the characters, while a plain QString copy would
    // share them. Records must be joined by the text of the phone, not by shared storage.
    const QString copyOfA(kA.constData(), kA.size());  // the same phone in a block of its own
    // The amounts 1, 2, 4 and 8 make each sum tell which tickets were counted: 3 can only be the
    // two at kStart, 15 is all four inside the period. The 1000s stand one millisecond outside it,
    // and the 500s have no phone, so a wrong total shows at once which kind slipped in.
    return Lists()
        .ticket(kA, kStart - 1, 1000)
        .ticket(kA, kStart, 1)
        .ticket(copyOfA, kStart, 2)
        .ticket(QString(), kStart, 500)
        .ticket(kA, kStart + kDay, 4)
        .ticket(QString(), kEnd, 500)
        .ticket(QStringLiteral("+964 770 111 1111"), kEnd, 8)
        .ticket(kA, kEnd + 1, 1000)
        .sale(kB, kStart - 1, 1)
        .sale(kB, kEnd, 1)
        .sale(kB, kEnd, 1)
        .sale(QString(), kEnd, 1)
        .part(kB, kStart, 1)
        .part(kB, kEnd + 1, 1);
}

TEST_P(EligibilityWindows, CountEveryRecordFromTheFirstToTheLastInstant)
{
    const auto& c = GetParam();
    EligibilityRule rule = repairs();
    rule.startMs = c.startMs;
    rule.endMs = c.endMs;
    // With both sources included, meeting one of them is enough: the first customer has only
    // tickets, the second only sales, and both are expected.
    rule.purchases = {true, QStringLiteral("visits"), 1, 0};
    for (const ListOrder order : kListOrders) {
        SCOPED_TRACE(orderName(order));
        // The index outlives the temporary lists it was built from and serves both queries below.
        const EligibilityIndex index = crowdedEnds().arranged(order).index();
        std::vector<Tallied> got;
        for (const RaffleParticipant& p : index.eligibleCustomers(rule))
            got.push_back({p.customerPhone, p.maintenanceVisits, p.maintenanceAmount, p.purchaseVisits});
        // Stops here on a different count, since the loop reads both vectors by the same position.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].phone, c.expected[i].phone);
            EXPECT_EQ(got[i].maintenanceVisits, c.expected[i].maintenanceVisits);
            EXPECT_DOUBLE_EQ(got[i].maintenanceAmount, c.expected[i].maintenanceAmount);
            EXPECT_EQ(got[i].purchaseVisits, c.expected[i].purchaseVisits);
        }
        // The phoneless records stand at kStart and kEnd, outside these empty windows; inside one,
        // they would call for NoPhoneInPeriod instead.
        if (c.expected.empty()) {
            EXPECT_EQ(index.zeroEligibleReason(rule), ZeroEligibleReason::NoTransactionInPeriod);
        }
    }
}

// The widest window adds the records a millisecond beyond each end: 4 + 2 visits and 15 + 2000 for
// the first customer, 3 + 2 purchases for the second. BetweenTheRecords starts one millisecond
// after the ticket of 4 and ends one before kEnd, so it falls into a gap between records.
// EndBeforeStart swaps the ends and must find nothing.
INSTANTIATE_TEST_SUITE_P(Periods, EligibilityWindows, ::testing::Values(
    WindowCase{{"WholePeriod"}, kStart, kEnd, {{kA, 4, 15, 0}, {kB, 0, 0, 3}}},
    WindowCase{{"TheFirstInstantAlone"}, kStart, kStart, {{kA, 2, 3, 0}, {kB, 0, 0, 1}}},
    WindowCase{{"TheLastInstantAlone"}, kEnd, kEnd, {{kA, 1, 8, 0}, {kB, 0, 0, 2}}},
    WindowCase{{"FromJustBeforeToJustAfter"}, kStart - 1, kEnd + 1, {{kA, 6, 2015, 0}, {kB, 0, 0, 5}}},
    WindowCase{{"BetweenTheRecords"}, kStart + kDay + 1, kEnd - 1, {}},
    WindowCase{{"BeforeEveryRecord"}, kStart - 10 * kDay, kStart - 2, {}},
    WindowCase{{"EndBeforeStart"}, kEnd, kStart, {}}),
    CaseName());

// Within a period the names are met in list order, as the lists hold them (newest first): the
// older ticket's name is met last and wins, unless the period leaves that ticket out.
TEST(EligibilityNames, TheLastNameMetInsideThePeriodWins)
{
    // The oldest ticket has no name, so although it is met last it doesn't replace "Older". The
    // saved customer has no phone and can't be matched to anyone.
    const Lists lists = Lists()
                            .ticket(kA, kStart + 2 * kDay, 10, 0, 1, QStringLiteral("Newer"))
                            .ticket(kA, kStart + kDay, 10, 0, 1, QStringLiteral("Older"))
                            .ticket(kA, kStart + kDay / 2, 10, 0, 1, QString())
                            .customer(QStringLiteral("No phone saved"), QString());
    const EligibilityIndex index = lists.index();
    EligibilityRule rule = repairs();
    ASSERT_EQ(index.eligibleCustomers(rule).size(), 1u);
    EXPECT_EQ(index.eligibleCustomers(rule)[0].customerName, QStringLiteral("Older"));
    // One millisecond past the "Older" ticket, which leaves only the newest one in the period. The
    // name therefore depends on the period asked for and can't be fixed once per phone.
    rule.startMs = kStart + kDay + 1;
    ASSERT_EQ(index.eligibleCustomers(rule).size(), 1u);
    EXPECT_EQ(index.eligibleCustomers(rule)[0].customerName, QStringLiteral("Newer"));
    // A record without a phone names nobody, and neither does a saved customer without one.
    const Lists nameless = Lists().ticket(QString(), kStart + kDay, 10, 0, 1, QStringLiteral("Walk-in")).ticket(
        kB, kStart + kDay, 10, 0, 1, QString()).customer(QStringLiteral("No phone saved"), QString());
    // The walk-in's name must not pass to the ticket beside it: that customer has no name
    // anywhere, so the phone stands in.
    ASSERT_EQ(nameless.index().eligibleCustomers(repairs()).size(), 1u);
    EXPECT_EQ(nameless.index().eligibleCustomers(repairs())[0].customerName, kB);
}

TEST(EligibilityAmounts, TicketCountsTheLargerOfPaidWithPaymentsAndEstimate)
{
    // The first ticket counts max(50, 200) = 200. The second has 20 paid plus payments of 60 and
    // 40, so max(120, 100) = 120. The ids 1 and 2 are given explicitly because the payments refer
    // to them.
    const Lists lists = Lists()
                            .ticket(kA, kStart + kDay, 200, 50, 1, QStringLiteral("A"), 1)
                            .ticket(kB, kStart + kDay, 100, 20, 1, QStringLiteral("B"), 2)
                            .payment(2, 60)
                            .payment(2, 40);
    const auto eligible = lists.index().eligibleCustomers(repairs());
    ASSERT_EQ(eligible.size(), 2u);
    EXPECT_EQ(eligible[0].customerPhone, kA);
    EXPECT_DOUBLE_EQ(eligible[0].maintenanceAmount, 200);
    EXPECT_DOUBLE_EQ(eligible[1].maintenanceAmount, 120);
    // Payments raise the amount of their ticket but are neither visits nor purchases.
    EXPECT_EQ(eligible[1].maintenanceVisits, 1);
    EXPECT_EQ(eligible[1].purchaseVisits, 0);
}

TEST(EligibilityNames, SavedCustomerNameGoesBeforeTransactionNamesAndPhoneIsTheLastResort)
{
    const QString kC = QStringLiteral("07703333333");
    // The sales total 0, so the amounts stay 30, 20 and 10 and fix the order of the results. The
    // second customer's sale is met after the ticket, so its name wins once trimmed; the nameless
    // sale and the blank saved name don't replace it. The first is matched to a saved customer
    // whose phone is written in the international form.
    const Lists lists = Lists()
                            .ticket(kA, kStart + kDay, 30, 0, 1, QStringLiteral("On ticket"))
                            .ticket(kB, kStart + kDay, 20, 0, 1, QStringLiteral("First"))
                            .sale(kB, kStart + kDay, 0, QStringLiteral("  Last with a name "))
                            .sale(kB, kStart + kDay, 0, QString())
                            .ticket(kC, kStart + kDay, 10, 0, 1, QString())
                            .customer(QStringLiteral("Saved name"), QStringLiteral("+964 770 111 1111"))
                            .customer(QStringLiteral("  "), kB);
    // Purchases are included so that the names on the sales are read too.
    EligibilityRule rule = repairs();
    rule.purchases = {true, QStringLiteral("visits"), 1, 0};
    const auto eligible = lists.index().eligibleCustomers(rule);
    ASSERT_EQ(eligible.size(), 3u);
    EXPECT_EQ(eligible[0].customerName, QStringLiteral("Saved name"));
    EXPECT_EQ(eligible[1].customerName, QStringLiteral("Last with a name"));
    EXPECT_EQ(eligible[2].customerName, kC);
}

struct ReasonCase : NamedCase
{
    Lists lists;
    EligibilityRule rule;
    ZeroEligibleReason reason;
};

class ZeroEligible : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ZeroEligible, SaysWhyNobodyQualifies)
{
    const auto& c = GetParam();
    const EligibilityIndex index = c.lists.index();
    // The reason is only meaningful when nobody qualifies, so that is established first.
    ASSERT_TRUE(index.eligibleCustomers(c.rule).empty());
    EXPECT_EQ(index.zeroEligibleReason(c.rule), c.reason);
}

EligibilityRule neither()
{
    EligibilityRule r = repairs();
    // Purchases are already out of the rule that repairs() gives, so this leaves no source at all.
    r.maintenance.included = false;
    return r;
}

// The reasons go from the widest to the narrowest: no source, nothing in the period, nothing with
// a phone, then a rule too strict. NoSource uses tickets that would otherwise qualify, so the
// missing source has to be what is reported. A ticket that was not repaired counts as no
// transaction, while a sale without a phone does count as one, only with nobody to reach.
INSTANTIATE_TEST_SUITE_P(Reasons, ZeroEligible, ::testing::Values(
    ReasonCase{{"NoSource"}, threeTickets(), neither(), ZeroEligibleReason::NoSourceIncluded},
    ReasonCase{{"NothingInPeriod"}, Lists().ticket(kA, kStart - kDay, 10), repairs(), ZeroEligibleReason::NoTransactionInPeriod},
    ReasonCase{{"NotRepairedIsNoTransaction"}, Lists().ticket(kA, kStart + kDay, 10, 0, 4), repairs(),
               ZeroEligibleReason::NoTransactionInPeriod},
    ReasonCase{{"OnlyWithoutPhones"}, Lists().sale(QString(), kStart + kDay, 10), purchases(), ZeroEligibleReason::NoPhoneInPeriod},
    ReasonCase{{"RuleNotMet"}, threeTickets(), repairs(9), ZeroEligibleReason::NoRuleMet}),
    CaseName());

// An index read again in place after a reload gives what a new index over the reloaded lists
// gives: the same customers in the same order with the same figures and names.
struct RebuildCase : NamedCase
{
    // Edits a copy of the lists the way a reload might.
    std::function<void(Lists&)> change;
    // The EligibilityIndex flags to read again, joined with |. They have to cover each list that
    // `change` touches, or the rebuilt index would still hold the old rows.
    unsigned parts;
};

class EligibilityRebuild : public ::testing::TestWithParam<RebuildCase> {};

// Adds to the crowded lists what a partial rebuild could lose: names from tickets, sales and saved
// customers, and a payment. Ticket 50 counts max(10 + 15, 40) = 40 at first.
Lists beforeTheReload()
{
    return crowdedEnds()
        .ticket(kB, kStart + 3 * kDay, 40, 10, 1, QStringLiteral("Bana on a ticket"), 50)
        .payment(50, 15)
        .sale(kA, kStart + 2 * kDay, 7, QStringLiteral("Ali at the counter"))
        .part(QStringLiteral("07703333333"), kStart + 4 * kDay, 9, QStringLiteral("Chro"))
        .customer(QStringLiteral("Saved Ali"), QStringLiteral("+964 770 111 1111"));
}

TEST_P(EligibilityRebuild, GivesWhatANewIndexGives)
{
    const Lists before = beforeTheReload();
    // The change is made on a copy, so that the first index is really built from the old lists.
    Lists after = before;
    GetParam().change(after);
    EligibilityIndex index = before.index();
    // The five lists are handed over whole; the last argument says which of them are read again.
    // The fresh index below is the yardstick, so no expected figures need to be written in the
    // table.
    index.rebuild({after.devices, after.payments, after.retail, after.parts, after.customers}, normalize, GetParam().parts);
    const EligibilityIndex fresh = after.index();

    EligibilityRule both = repairs();
    both.purchases = {true, QStringLiteral("visits"), 1, 0};
    // From time 0 to 100 days after kEnd, so records outside the usual period are compared too.
    EligibilityRule wide = both;
    wide.startMs = 0;
    wide.endMs = kEnd + 100 * kDay;
    for (const EligibilityRule& rule : {repairs(), purchases(), both, wide}) {
        const std::vector<RaffleParticipant> got = index.eligibleCustomers(rule);
        const std::vector<RaffleParticipant> want = fresh.eligibleCustomers(rule);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].customerPhone, want[i].customerPhone);
            EXPECT_EQ(got[i].customerName, want[i].customerName);
            EXPECT_EQ(got[i].maintenanceVisits, want[i].maintenanceVisits);
            // Amounts are compared exactly, with no tolerance: the rebuilt index must come to the
            // very same sums.
            EXPECT_EQ(got[i].maintenanceAmount, want[i].maintenanceAmount);
            EXPECT_EQ(got[i].purchaseVisits, want[i].purchaseVisits);
            EXPECT_EQ(got[i].purchaseAmount, want[i].purchaseAmount);
        }
        // Asked even when customers do qualify: the two indexes must agree in that case as well.
        EXPECT_EQ(index.zeroEligibleReason(rule), fresh.zeroEligibleReason(rule));
    }
    EXPECT_EQ(index.earliestTransactionMs(), fresh.earliestTransactionMs());
    EXPECT_EQ(index.transactionCount(), fresh.transactionCount());
}

// Each row changes some lists and names the matching parts. NothingChanged reads the repairs again
// without a change, which would show up as doubled visits if the old rows were not replaced.
INSTANTIATE_TEST_SUITE_P(Reloads, EligibilityRebuild, ::testing::Values(
    RebuildCase{{"TicketsAddedWithNewPhonesAndNames"}, [](Lists& l) {
        // The first phone is new to the index, and the second ticket gives a known phone another
        // name. The third is older than the others but has no phone, so it must not become the
        // earliest transaction.
        l.ticket(QStringLiteral("07709999999"), kStart + 5 * kDay, 70, 0, 1, QStringLiteral("Newcomer"))
            .ticket(kB, kStart + 6 * kDay, 5, 0, 1, QStringLiteral("Bana renamed"))
            .ticket(QString(), kStart - 3 * kDay, 5);
    }, EligibilityIndex::Repairs},
    RebuildCase{{"TicketGoneAndPaymentAdded"}, [](Lists& l) {
        // Takes out the ticket of 1 at kStart. The new payment brings ticket 50 to 10 + 15 + 400 =
        // 425, now above its estimate of 40.
        l.devices.erase(l.devices.begin() + 1);
        l.payment(50, 400);
    }, EligibilityIndex::Repairs},
    RebuildCase{{"TicketNotRepairedAnyMore"}, [](Lists& l) { l.devices.back().status = 4; }, EligibilityIndex::Repairs},
    RebuildCase{{"SaleWithANewPhone"}, [](Lists& l) {
        // normalize() leaves this one as 009647501234567, a phone the index has not met before.
        l.sale(QStringLiteral("00964 750 123 4567"), kStart + kDay, 300, QStringLiteral("Hawre"));
    }, EligibilityIndex::RetailSales},
    RebuildCase{{"PartSaleRenamedAndRemoved"}, [](Lists& l) {
        // The last part sale is Chro's, which gets the new name; the first is the one at kStart,
        // whose buyer loses a purchase visit.
        l.parts.back().buyerName = QStringLiteral("Chro Ahmed");
        l.parts.erase(l.parts.begin());
    }, EligibilityIndex::PartSales},
    RebuildCase{{"SalesOfBothKinds"}, [](Lists& l) {
        l.sale(kB, kStart + 9 * kDay, 1).part(kA, kStart + 9 * kDay, 2, QStringLiteral("Ali buying parts"));
    }, EligibilityIndex::RetailSales | EligibilityIndex::PartSales},
    RebuildCase{{"CustomerSavedWithAName"}, [](Lists& l) {
        // One phone gains a saved name, while the blank name takes the other's away and sends it
        // back to the names on its transactions.
        l.customer(QStringLiteral("Saved Bana"), kB);
        l.customers.front().name = QStringLiteral("  ");
    }, EligibilityIndex::Customers},
    RebuildCase{{"CustomerWithANewPhoneAndATicketOfIt"}, [](Lists& l) {
        // The saved phone and the ticket's phone are the same number in two forms, and neither was
        // known before, so the two parts read again have to meet on one new customer.
        l.customer(QStringLiteral("Saved Newcomer"), QStringLiteral("+964 770 999 9999"))
            .ticket(QStringLiteral("07709999999"), kStart + 5 * kDay, 70, 0, 1, QStringLiteral("On the ticket"));
    }, EligibilityIndex::Customers | EligibilityIndex::Repairs},
    RebuildCase{{"EverythingAfterEveryChange"}, [](Lists& l) {
        l.customer(QStringLiteral("Saved Bana"), kB).sale(kB, kStart + kDay, 3).ticket(kA, kStart, 1);
    }, EligibilityIndex::Everything},
    RebuildCase{{"NothingChanged"}, [](Lists&) {}, EligibilityIndex::Repairs}),
    CaseName());

TEST(EligibilityEarliest, IsTheFirstTransactionWithAPhoneOfAnySource)
{
    // With no phone on the only sale there is no earliest transaction, and the result is empty.
    EXPECT_FALSE(Lists().sale(QString(), kStart, 10).index().earliestTransactionMs());
    // The two oldest tickets are left out, so the part sale one day before kStart wins over the
    // later ticket, although it comes from another source and was added last.
    const Lists lists = Lists()
                            .ticket(kA, kStart - 5 * kDay, 10, 0, 4)  // not repaired: left out
                            .ticket(QString(), kStart - 4 * kDay, 10)  // no phone: left out
                            .ticket(kA, kStart + kDay, 10)
                            .part(kB, kStart - kDay, 10);
    EXPECT_EQ(lists.index().earliestTransactionMs(), kStart - kDay);
}

} // namespace
