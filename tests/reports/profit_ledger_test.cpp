/*
 * Checks the ledger that turns repairs, cashier sales, part sales, damages, expenses and collected
 * debts into one profit for a period, and the daily and monthly series read from it. Records
 * gathers a list for each kind and builds a ledger from them; addRecord puts in one record worth
 * 10.00 at a chosen moment. Ledger figures are whole cents, while the series and period figures
 * are amounts of money, so 1000 in one test is 10.0 in another. Periods are local days or months
 * whose first and last millisecond both count.
 */
#include "reports/rules/profit_ledger.h"
#include "reports/rules/reports_data.h"
#include "retail/engine/retail_sale_figures.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ctime>

namespace {

// The period every case asks about: 10 March 2026, the whole local day.
const LocalPeriod kDay = localDayPeriod(QDate(2026, 3, 10));

// The parts the profit is made of. Damage and Expense lower it, the other four raise it.
enum class Term { Repair, Retail, PartSale, Damage, Expense, Collection };

// Plain lists, so a test can change the last record or add a payment or return before the ledger
// is built. A ledger built earlier is not meant to follow such changes; ask for it after the last
// one.
struct Records
{
    std::vector<DeviceModel> devices;
    std::vector<DevicePaymentModel> payments;
    std::vector<RetailSaleModel> retail;
    std::vector<RetailSaleReturnModel> retailReturns;
    std::vector<InventorySaleModel> parts;
    std::vector<InventorySaleReturnModel> partReturns;
    std::vector<InventoryDamageModel> damages;
    std::vector<ExpenseModel> expenses;
    std::vector<ExternalDebtPaymentModel> collections;

    // The full ledger, or one kept to `window`.
    ProfitLedger ledger(std::optional<LocalPeriod> window = std::nullopt) const
    {
        ProfitLedger l;
        // The window is set before any records are handed in; keep that order, since the setters
        // below are what it is there to limit.
        if (window)
            l.setWindow(window->fromMs, window->toMs);
        // Tickets go in together with their payments, and sales with their returns, because a
        // payment or return counts on the date of its ticket or sale and not on its own.
        l.setRepairs(devices, payments);
        l.setRetail(retail, retailReturns);
        l.setPartSales(parts, partReturns);
        l.setDamages(damages);
        l.setExpenses(expenses);
        l.setCollections(collections);
        return l;
    }
};

// One record of a term worth 10.00 at `at`: what it adds to (or takes from) the profit.
void addRecord(Records& r, Term term, qint64 at, qint64 id = 1)
{
    switch (term) {
    // Paid 14 less parts of 4 gives the 10. The status must be 3, for delivered, or nothing
    // counts, and updatedAt is the moment that places the profit in a period.
    case Term::Repair: {
        DeviceModel d;
        d.id = id;
        d.status = 3;
        d.paid = 14.0;
        d.partCost = 4.0;
        d.createdAt = at - 10 * 86'400'000LL;  // the intake time never decides
        d.updatedAt = at;
        r.devices.push_back(d);
        break;
    }
    case Term::Retail: {
        RetailSaleModel s;
        s.id = id;
        s.total = 30.0;
        // Paid in full, so the whole profit of 10 counts; a smaller amount would bring in just its
        // share.
        s.paidAmount = 30.0;
        s.profit = 10.0;
        s.createdAt = at;
        r.retail.push_back(s);
        break;
    }
    case Term::PartSale: {
        InventorySaleModel s;
        s.id = id;
        s.totalAmount = 30.0;
        s.paidAmount = 30.0;
        s.profit = 10.0;
        s.soldAt = at;
        r.parts.push_back(s);
        break;
    }
    case Term::Damage: {
        InventoryDamageModel d;
        d.id = id;
        d.totalCost = 10.0;
        // The resolution matters: the same damage returned to the supplier would cost nothing.
        d.resolution = InventoryDamageResolution::WorkshopLoss;
        d.damagedAt = at;
        r.damages.push_back(d);
        break;
    }
    case Term::Expense: {
        ExpenseModel e;
        e.id = id;
        e.title = QStringLiteral("Rent");
        e.amount = 10.0;
        // With no recurrence set here, the expense falls due once, at this moment.
        e.firstDueAt = at;
        e.isActive = true;
        r.expenses.push_back(e);
        break;
    }
    case Term::Collection: {
        ExternalDebtPaymentModel p;
        p.id = id;
        p.externalDebtId = 1;
        // The whole amount collected counts as profit, with no cost set against it.
        p.amount = 10.0;
        p.createdAt = at;
        r.collections.push_back(p);
        break;
    }
    }
}

qint64 sign(Term term)
{
    return term == Term::Damage || term == Term::Expense ? -1 : 1;
}

// The printed report tests have a struct of this name as well; the unnamed namespace keeps the two
// apart when both are linked into one program.
struct PeriodCase : NamedCase
{
    Term term;
    // The moment that decides the period for this term, whichever field of the record holds it.
    qint64 at;
    bool counted;
};
class PeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodTest, BothBoundsCountToTheMillisecond)
{
    Records r;
    addRecord(r, GetParam().term, GetParam().at);
    // One record is worth 10.00, so 1000 cents, or -1000 for a damage or an expense.
    const qint64 expected = GetParam().counted ? 1000 * sign(GetParam().term) : 0;
    EXPECT_EQ(r.ledger().profitBetween(kDay.fromMs, kDay.toMs), expected);
}

std::vector<PeriodCase> periodCases()
{
    std::vector<PeriodCase> cases;
    const struct { Term term; const char* name; } terms[] = {
        {Term::Repair, "Repair"}, {Term::Retail, "Retail"}, {Term::PartSale, "PartSale"},
        {Term::Damage, "Damage"}, {Term::Expense, "Expense"}, {Term::Collection, "Collection"}};
    // The cases keep pointers into these strings, so the strings must outlive the function and
    // must not move. The reserved 30 places cover the 24 names made here (6 terms with 4 moments);
    // without them a growing vector would move short strings and leave earlier pointers dangling.
    // More cases need more room.
    static std::vector<std::string> names;
    names.reserve(30);
    for (const auto& t : terms) {
        const auto add = [&](const char* where, qint64 at, bool counted) {
            names.push_back(std::string(t.name) + where);
            cases.push_back({{names.back().c_str()}, t.term, at, counted});
        };
        add("AtStart", kDay.fromMs, true);
        // toMs is the last millisecond of the day and belongs to it, so the first moment outside
        // is toMs + 1.
        add("AtEnd", kDay.toMs, true);
        add("OneMsBefore", kDay.fromMs - 1, false);
        add("OneMsAfter", kDay.toMs + 1, false);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Terms, PeriodTest, ::testing::ValuesIn(periodCases()), CaseName());

TEST(ProfitBetween, AStartAfterTheEndGivesZeroForEveryTerm)
{
    Records r;
    // One record of each term, an hour into the day.
    for (Term t : {Term::Repair, Term::Retail, Term::PartSale, Term::Damage, Term::Expense, Term::Collection})
        addRecord(r, t, kDay.fromMs + 3'600'000);
    const ProfitLedger l = r.ledger();
    // The bounds are passed in reverse. The ledger must give zero, and not the day's profit with
    // its sign turned.
    const ProfitLedger::Terms terms = l.termsBetween(kDay.toMs, kDay.fromMs);
    EXPECT_EQ(terms.repairs, 0);
    EXPECT_EQ(terms.expenses, 0);
    EXPECT_EQ(terms.profit(), 0);
    // The same records over the right period: 10 + 10 + 10 - 10 - 10 + 10.
    EXPECT_EQ(l.profitBetween(kDay.fromMs, kDay.toMs), 2000);
}

TEST(ProfitBetween, OnlyDeliveredTicketsCountAndALossLowersTheProfit)
{
    Records r;
    addRecord(r, Term::Repair, kDay.fromMs + 10);
    // Otherwise this ticket would add its 14 - 4 = 10 to the result.
    r.devices.back().status = 2;  // Ready: however much was paid, nothing yet
    addRecord(r, Term::Repair, kDay.fromMs + 20, 2);
    // The second ticket ends at a loss: 14 paid and 1 more below, less 20 for parts, is -5.00. The
    // loss is not held at zero.
    r.devices.back().partCost = 20.0;  // paid 14, parts 20
    DevicePaymentModel later;
    later.deviceId = 2;
    later.amount = 1.0;
    later.createdAt = kDay.toMs + 86'400'000;  // a later payment counts with its ticket
    r.payments.push_back(later);
    EXPECT_EQ(r.ledger().profitBetween(kDay.fromMs, kDay.toMs), -500);
}

// Each sale made 10 and gives 5 back through its return, so 5.00 is left of each. Half of the 30
// is refunded, and the paid amount falls with the total, so what is left of the sale still counts
// as fully paid.
TEST(ProfitBetween, AReturnRecordedAfterThePeriodStillLowersTheSale)
{
    Records r;
    addRecord(r, Term::PartSale, kDay.fromMs + 10);
    InventorySaleReturnModel ret;
    ret.saleId = 1;
    ret.refundAmount = 15.0;
    ret.cashRefundAmount = 15.0;
    ret.profitImpact = 5.0;
    ret.returnedAt = kDay.toMs + 5 * 86'400'000LL;
    r.partReturns.push_back(ret);
    addRecord(r, Term::Retail, kDay.fromMs + 10);
    RetailSaleReturnModel retail;
    retail.saleId = 1;
    retail.refundAmount = 15.0;
    retail.cashRefundAmount = 15.0;
    retail.profitImpact = 5.0;
    retail.createdAt = kDay.toMs + 86'400'000;
    r.retailReturns.push_back(retail);
    EXPECT_EQ(r.ledger().profitBetween(kDay.fromMs, kDay.toMs), 500 + 500);
}

// A cashier sale's profit and its revenue are kept over the one list of sale times: each
// range gives what a walk over the sales gives, returns counted with their sale.
TEST(ProfitBetween, CashierRevenueAndProfitAgreeWithAWalkOverTheSales)
{
    Records r;
    // Out of order on purpose, with one moment twice and a sale just outside each end of the day.
    // Sales 1, 2, 3 and 6 fall inside it.
    const qint64 times[] = {kDay.fromMs + 30, kDay.fromMs, kDay.toMs, kDay.fromMs - 1, kDay.toMs + 1, kDay.fromMs + 30};
    qint64 id = 1;
    for (const qint64 at : times) {
        RetailSaleModel s;
        s.id = id;
        // A different total for each sale makes a wrongly included or omitted one visible in the
        // sum.
        s.total = 10.0 * double(id);
        s.paidAmount = s.total;
        s.profit = 3.0 * double(id);
        s.createdAt = at;
        r.retail.push_back(s);
        ++id;
    }
    RetailSaleReturnModel ret;
    ret.saleId = 3;
    ret.refundAmount = 12.0;
    ret.cashRefundAmount = 12.0;
    ret.profitImpact = 4.0;
    // A day after the period, yet its 12 comes off sale 3, which lies on the day's last
    // millisecond.
    ret.createdAt = kDay.toMs + 86'400'000;
    r.retailReturns.push_back(ret);
    const ProfitLedger ledger = r.ledger();
    const RetailSaleFigures::ReturnSumsBySale sums = RetailSaleFigures::returnSumsBySale(r.retailReturns);
    // In turn: the whole day, a single millisecond holding two sales, a range wide enough for all
    // six, a reversed one, and one after the last sale.
    const std::pair<qint64, qint64> ranges[] = {{kDay.fromMs, kDay.toMs}, {kDay.fromMs + 30, kDay.fromMs + 30},
                                                 {kDay.fromMs - 1, kDay.toMs + 1}, {kDay.toMs, kDay.fromMs},
                                                 {kDay.toMs + 2, kDay.toMs + 9}};
    for (const auto& [from, to] : ranges) {
        // Names the failing range by its distance in milliseconds from the start of the day.
        SCOPED_TRACE(testing::Message() << from - kDay.fromMs << ".." << to - kDay.fromMs);
        EXPECT_EQ(ledger.retailRevenueBetween(from, to),
                  moneyCents(RetailSaleFigures::retailRevenueBetween(r.retail, sums, from, to)));
        EXPECT_EQ(ledger.retailProfitBetween(from, to),
                  moneyCents(RetailSaleFigures::retailProfitBetween(r.retail, sums, from, to)));
    }
    // A total written out by hand, so the ledger is not checked solely against the other
    // calculation: 10 + 20 + 30 - 12 + 60 = 108.00.
    EXPECT_EQ(ledger.retailRevenueBetween(kDay.fromMs, kDay.toMs), (10 + 20 + 30 - 12 + 60) * 100);
}

TEST(ProfitBetween, ADamageReturnedToTheSupplierCostsNothing)
{
    Records r;
    addRecord(r, Term::Damage, kDay.fromMs + 10);
    r.damages.back().resolution = InventoryDamageResolution::ReturnToSupplier;
    // The same record kept as a workshop loss would give -1000.
    EXPECT_EQ(r.ledger().profitBetween(kDay.fromMs, kDay.toMs), 0);
}

struct RecognisedCase : NamedCase
{
    double total;
    double paid;
    // Zero means no return record is made at all.
    double returnedRefund;
    double profit;
    qint64 cents;
};
class RecognisedProfit : public ::testing::TestWithParam<RecognisedCase> {};

// The profit counts by paid / (total - refund), held between 0 and 1. For 10 paid of 20 and a
// profit of 9.99 that is 4.995, rounded to 500 cents; 25 paid of 20 stays at 1 and gives 900. When
// the refund equals the total there is nothing to divide by, and the whole profit counts.
TEST_P(RecognisedProfit, FollowsThePaidShareHeldToZeroToOne)
{
    Records r;
    InventorySaleModel s;
    s.id = 1;
    s.totalAmount = GetParam().total;
    s.paidAmount = GetParam().paid;
    s.profit = GetParam().profit;
    s.soldAt = kDay.fromMs;
    r.parts.push_back(s);
    if (GetParam().returnedRefund > 0) {
        InventorySaleReturnModel ret;
        ret.saleId = 1;
        ret.refundAmount = GetParam().returnedRefund;
        r.partReturns.push_back(ret);
    }
    EXPECT_EQ(r.ledger().profitBetween(kDay.fromMs, kDay.toMs), GetParam().cents);
}

INSTANTIATE_TEST_SUITE_P(Shares, RecognisedProfit, ::testing::Values(
    RecognisedCase{"NothingPaid", 20, 0, 0, 9, 0},
    RecognisedCase{"PaidInHalfRoundsToTheCent", 20, 10, 0, 9.99, 500},
    RecognisedCase{"PaidInFull", 20, 20, 0, 9, 900},
    RecognisedCase{"OverpaidHeldToOne", 20, 25, 0, 9, 900},
    RecognisedCase{"NetTotalZeroCountsTheWholeProfit", 20, 0, 20, 9, 900}),
    CaseName());

// 0.10 has no exact binary form, so adding it 200,000 times as a double would drift. In cents the
// sum is 200,000 x 10 = 2,000,000. The records lie 1 ms apart and fill 200 seconds, well inside
// the day.
TEST(ProfitBetween, TwoHundredThousandDimesAddUpExactly)
{
    Records r;
    r.collections.reserve(200'000);
    for (qint64 i = 0; i < 200'000; ++i) {
        ExternalDebtPaymentModel p;
        p.amount = 0.10;
        p.createdAt = kDay.fromMs + i;
        r.collections.push_back(p);
    }
    const qint64 cents = r.ledger().profitBetween(kDay.fromMs, kDay.toMs);
    EXPECT_EQ(cents, 2'000'000);
    EXPECT_EQ(centsToMoney(cents), 20000.0);
}

TEST(ProfitSeries, SevenDaysAndSixMonthsOldestFirst)
{
    Records r;
    // Five milliseconds into 14 January, the day before the today used below, so it lands at index
    // 5 of 7.
    addRecord(r, Term::Collection, QDate(2026, 1, 14).startOfDay().toMSecsSinceEpoch() + 5);
    // The start of the last day of August, which is the oldest of the six months ending in
    // January.
    addRecord(r, Term::Collection, QDate(2025, 8, 31).startOfDay().toMSecsSinceEpoch(), 2);
    const ProfitLedger l = r.ledger();
    const auto days = dailyProfitLast7Days(l, QDate(2026, 1, 15));
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(days.size(), 7u);
    // Seven days with today as the last: 9 to 15 January.
    EXPECT_EQ(days.front().date.date(), QDate(2026, 1, 9));
    EXPECT_EQ(days[5].profit, 10.0);
    EXPECT_EQ(days[6].profit, 0.0);
    const auto months = monthlyProfitLast6Months(l, QDate(2026, 1, 15));
    ASSERT_EQ(months.size(), 6u);
    // A month is dated by its first day, and the six months run across the turn of the year.
    EXPECT_EQ(months.front().date.date(), QDate(2025, 8, 1));
    EXPECT_EQ(months.front().profit, 10.0);
    EXPECT_EQ(months.back().date.date(), QDate(2026, 1, 1));
    const ReportProfitFigures f = reportProfitFigures(l, QDate(2026, 1, 15));
    EXPECT_EQ(f.maxMonthlyProfit, 10.0);
    // A ledger without records gives zero as its maximum.
    EXPECT_EQ(reportProfitFigures(ProfitLedger{}, QDate(2026, 1, 15)).maxMonthlyProfit, 0.0);
}

struct PeriodProfitsCase : NamedCase
{
    QDate today;
};
class PeriodProfitsTest : public ::testing::TestWithParam<PeriodProfitsCase> {};

// Records of every term at each border of the day and of the month (the first and the last
// millisecond, one before and one after), a ticket paid in part after the month, returns
// recorded after it: the ledger kept to the month gives the full ledger's day and month.
TEST_P(PeriodProfitsTest, TheMonthsLedgerGivesTheFullLedgersFigures)
{
    const QDate today = GetParam().today;
    const LocalPeriod day = localDayPeriod(today);
    const LocalPeriod month = localMonthPeriod(today.year(), today.month());
    Records r;
    // One counter runs through all the kinds, so a payment or return made below refers to exactly
    // one ticket or sale.
    qint64 id = 1;
    const Term terms[] = {Term::Repair, Term::Retail, Term::PartSale, Term::Damage, Term::Expense, Term::Collection};
    // On the first or last day of a month some of these moments coincide. They still get records
    // with ids of their own, so the sums stay comparable.
    for (const qint64 at : {month.fromMs - 1, month.fromMs, month.toMs, month.toMs + 1, day.fromMs - 1, day.fromMs,
                            day.fromMs + 7, day.toMs, day.toMs + 1}) {
        for (const Term term : terms) {
            addRecord(r, term, at, id);
            if (term == Term::Repair) {
                DevicePaymentModel later;
                later.deviceId = id;
                // Makes the ticket worth 14 + 2.5 - 4 = 12.50. Its date is outside the month, so a
                // ledger that judged payments by their own date would lose the 2.50.
                later.amount = 2.5;
                later.createdAt = month.toMs + 86'400'000;  // counts with its ticket
                r.payments.push_back(later);
            }
            if (term == Term::Retail) {
                RetailSaleReturnModel ret;
                ret.saleId = id;
                ret.refundAmount = 7.0;
                ret.cashRefundAmount = 7.0;
                ret.profitImpact = 2.33;
                ret.createdAt = month.toMs + 3;
                r.retailReturns.push_back(ret);
            }
            if (term == Term::PartSale) {
                InventorySaleReturnModel ret;
                ret.saleId = id;
                ret.refundAmount = 9.0;
                ret.cashRefundAmount = 9.0;
                ret.profitImpact = 3.01;
                // Dated before the month begins, while the cashier returns above are dated after
                // it ends. Either must be kept along with a sale that lies inside the window.
                ret.returnedAt = month.fromMs - 5;
                r.partReturns.push_back(ret);
            }
            if (term == Term::Expense && id % 2)
                r.expenses.back().recurrenceUnit = ExpenseRecurrenceUnit::Day;
            ++id;
        }
    }
    r.devices.front().status = 2;  // a ticket not delivered counts in neither
    const ReportPeriodProfits full = reportPeriodProfits(r.ledger(), today);
    const ReportPeriodProfits kept = reportPeriodProfits(r.ledger(month), today);
    // Guards against an empty comparison: two ledgers that both gave zero, or a month equal to its
    // day, would make the checks below prove nothing.
    EXPECT_NE(full.todayProfit, 0.0);
    EXPECT_NE(full.monthProfit, full.todayProfit);
    EXPECT_NE(full.todayRetailRevenue, 0.0);
    // Compared without a tolerance: a window may leave out records but must not change a figure by
    // even a cent.
    EXPECT_EQ(kept.todayProfit, full.todayProfit);
    EXPECT_EQ(kept.monthProfit, full.monthProfit);
    EXPECT_EQ(kept.todayRetailProfit, full.todayRetailProfit);
    EXPECT_EQ(kept.todayRetailRevenue, full.todayRetailRevenue);
    EXPECT_EQ(kept.monthRetailProfit, full.monthRetailProfit);
    EXPECT_EQ(kept.monthRetailRevenue, full.monthRetailRevenue);
}

// The days where borders meet: on the 1st the day and the month start together, on the 31st they
// end together, and 29 February 2028 is an end of month that exists in leap years alone.
INSTANTIATE_TEST_SUITE_P(Days, PeriodProfitsTest, ::testing::Values(
    PeriodProfitsCase{"MidMonth", QDate(2026, 3, 10)},
    PeriodProfitsCase{"FirstOfTheMonth", QDate(2026, 3, 1)},
    PeriodProfitsCase{"LastOfTheMonth", QDate(2026, 3, 31)},
    PeriodProfitsCase{"LeapDay", QDate(2028, 2, 29)}),
    CaseName());

// Runs the test body in a zone with a clock change; the suite runs in UTC otherwise.
class DaylightSaving : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The value is copied into a string before setenv runs, since the pointer from getenv may
        // no longer hold afterwards. It is null when TZ is not set.
        const char* old = std::getenv("TZ");
        m_old = old ? old : "";
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library read TZ again; changing the variable alone need not alter the zone
        // in use.
        tzset();
    }
    // Runs even when an assertion has stopped the test body, so the changed zone does not carry
    // over into later tests.
    void TearDown() override
    {
        setenv("TZ", m_old.c_str(), 1);
        tzset();
    }
    std::string m_old;
};

TEST_F(DaylightSaving, DaysAcrossTheClockChangeHoldTheirOwnRecords)
{
    // Clocks went forward on 29 March 2026: that day has 23 hours, and in October 25.
    const QDate shortDay(2026, 3, 29);
    const LocalPeriod p = localDayPeriod(shortDay);
    // Both ends belong to the day, hence the + 1 for its length.
    EXPECT_EQ(p.toMs - p.fromMs + 1, 23 * 3'600'000LL);
    EXPECT_EQ(localDayPeriod(QDate(2026, 10, 25)).toMs - localDayPeriod(QDate(2026, 10, 25)).fromMs + 1,
              25 * 3'600'000LL);
    Records r;
    // Late on the short day, and early on the day after.
    addRecord(r, Term::Collection, QDateTime(shortDay, QTime(23, 30)).toMSecsSinceEpoch());
    // This record shows the difference. The short day plus 24 hours would end at 01:00 on 30
    // March, so this 00:30 record would fall on the 29th and make that day 13.0 instead of 10.0.
    addRecord(r, Term::Collection, QDateTime(shortDay.addDays(1), QTime(0, 30)).toMSecsSinceEpoch(), 2);
    r.collections.back().amount = 3.0;
    // The list ends with 30 March, which puts the short day at index 5 and the day after at index
    // 6.
    const auto days = dailyProfitLast7Days(r.ledger(), shortDay.addDays(1));
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days[5].date, shortDay.startOfDay());
    EXPECT_EQ(days[5].profit, 10.0);
    EXPECT_EQ(days[6].date, shortDay.addDays(1).startOfDay());
    EXPECT_EQ(days[6].profit, 3.0);
    // Today ends at the next local midnight less 1 ms, not 24 hours after its start.
    EXPECT_EQ(localDayPeriod(shortDay).toMs + 1, shortDay.addDays(1).startOfDay().toMSecsSinceEpoch());
}

} // namespace
