/*
 * Checks the rules that turn receivable records into a list of open debts, group that list by
 * phone for reminders, and work out instalment dates and dues. Fixture keeps one small set of
 * records in memory for debtEntries; its figures are tied together, so a changed amount there can
 * move the list order, the total and the counts at once. The second half holds KeptInOrderSum
 * against a plain left-to-right loop, bit for bit, through one sequence of edits run on many sets
 * of amounts. An edit has to be reported before the next read, since the kept sum carries over
 * from step to step.
 */
#include "receivables/debt_reminders.h"
#include "receivables/rules/debt_entries.h"
#include "receivables/rules/installment_progress.h"
#include "receivables/rules/reminder_targets.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <bit>
#include <cmath>
#include <functional>
#include <iomanip>
#include <iterator>
#include <limits>
#include <random>

namespace {

// Takes the second of the two texts whatever the language, so a title made by debtEntries can be
// compared with a fixed English string.
QString english(const QString&, const QString& en)
{
    return en;
}

// updatedAt is the date that breaks ties between tickets' balances in the list, so the fixture
// gives each ticket its own. The texts go through fromLatin1 and must stay within Latin-1.
DeviceModel ticket(qint64 id, const char* ticketId, qint64 status, double cost, double paid, qint64 updatedAt,
                   const char* phone = "07701234567")
{
    DeviceModel d;
    d.id = id;
    d.ticketId = QString::fromLatin1(ticketId);
    d.status = status;
    d.estimatedCost = cost;
    d.paid = paid;
    d.updatedAt = updatedAt;
    d.customerName = QStringLiteral("Customer ") + d.ticketId;
    d.customerPhone = QString::fromLatin1(phone);
    return d;
}

struct Fixture
{
    std::vector<DeviceModel> devices;
    std::vector<DevicePaymentModel> devicePayments;
    std::vector<InstallmentPlanModel> plans;
    std::vector<InventorySaleModel> inventorySales;
    std::vector<InventorySaleReturnModel> inventoryReturns;
    std::vector<RetailSaleModel> retailSales;
    std::vector<RetailSaleReturnModel> retailReturns;
    std::vector<ExternalDebtModel> externalDebts;
    std::vector<ExternalDebtPaymentModel> externalPayments;

    Fixture()
    {
        devices = {
            ticket(1, "T-REPAIRING", 1, 500, 0, 10),       // not delivered: never listed
            ticket(2, "T-TENTH", 3, 0.001, 0, 20),          // 0.001 owed: not listed
            ticket(3, "T-JUST-OVER", 3, 0.0011, 0, 30),     // 0.0011 owed: listed
            ticket(4, "T-PLAN-FIRST", 3, 300, 0, 40),       // financed by an active plan (row id)
            ticket(5, "T-PLAN-SECOND", 3, 200, 0, 50),      // the same plan's second ticket
            ticket(6, "T-CANCELLED", 3, 80, 20, 60),        // its plan was cancelled: listed
            ticket(7, "T-PAID-BEYOND", 3, 50, 70, 70),
        };
        // A payment kept apart from the ticket's own paid figure; both count. Ticket 6 has 20 on
        // the ticket and 10 here, so 80 - 20 - 10 leaves 50.
        DevicePaymentModel pay;
        pay.deviceId = 6;
        pay.amount = 10;
        devicePayments = {pay};
        InstallmentPlanModel active;
        active.id = 1;
        active.sourceType = DebtSourceType::Device;
        active.sourceId = 4;
        // sourceId can name one ticket, here 4. Ticket 5 is tied to the plan by this
        // comma-separated text alone, so its reference must match the ticketId exactly for the
        // ticket to leave the list.
        active.referenceNo = QStringLiteral("T-PLAN-FIRST, T-PLAN-SECOND");
        InstallmentPlanModel cancelled;
        cancelled.id = 2;
        cancelled.sourceType = DebtSourceType::Device;
        cancelled.sourceId = 6;
        cancelled.referenceNo = QStringLiteral("T-CANCELLED");
        cancelled.isActive = false;
        plans = {active, cancelled};

        InventorySaleModel part;
        part.id = 10;
        part.receiptNo = QStringLiteral("P-1");
        part.itemName = QStringLiteral("Screen");
        part.totalAmount = 120;
        part.paidAmount = 20;
        part.soldAt = 80;
        inventorySales = {part};

        RetailSaleModel sale;
        sale.id = 20;
        sale.receiptNo = QStringLiteral("R-1");
        sale.total = 200;
        sale.paidAmount = 50;
        sale.createdAt = 90;
        // A return lowers both sides of the sale: the net total is 200 - 60 = 140, the money kept
        // is 50 - 10 = 40, and 100 stays owed. Leaving out the cash given back would make it 90.
        RetailSaleReturnModel back;
        back.saleId = 20;
        back.refundAmount = 60;   // part of the sale returned ...
        back.cashRefundAmount = 10; // ... and some cash given back
        retailSales = {sale};
        retailReturns = {back};

        ExternalDebtModel open;
        open.id = 30;
        open.creditorName = QStringLiteral("Shop");
        open.totalAmount = 90;
        open.updatedAt = 100;
        // Copied before the changes, so it differs from the open debt in id, state and amount
        // alone. Its 5000 would top the list and swamp the total if inactive debts were let
        // through.
        ExternalDebtModel inactive = open;
        inactive.id = 31;
        inactive.isActive = false;
        inactive.totalAmount = 5000;
        externalDebts = {open, inactive};
        ExternalDebtPaymentModel debtPay;
        debtPay.externalDebtId = 30;
        debtPay.amount = 40;
        externalPayments = {debtPay};
    }

    // Built from the vectors at the moment of the call, so a test that edits the fixture calls it
    // again to have the edit seen.
    DebtSources sources() const
    {
        return {devices, devicePayments, plans, inventorySales, inventoryReturns, retailSales, retailReturns,
                externalDebts, externalPayments, english};
    }
};

struct Expected
{
    const char* reference;
    double remaining;
};

} // namespace

TEST(DebtEntries, ListsEveryOpenBalanceOnceInOrder)
{
    const Fixture f;
    const std::vector<DebtEntry> entries = debtEntries(f.sources());
    // Cashier: net 140, paid 40 -> 100. Part: 100. Ticket 6: 80 - 30 = 50. External: 50.
    const Expected expected[] = {
        {"P-1", 100},  // 100 owed, sold at 80 ...
        {"R-1", 100},  // ... the cashier sale equally owed and newer (90): first
        {"EXT-30", 50},
        {"T-CANCELLED", 50},
        {"T-JUST-OVER", 0.0011},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    // Equal remaining amounts go newest first.
    EXPECT_EQ(entries[0].reference, QStringLiteral("R-1"));
    EXPECT_EQ(entries[1].reference, QStringLiteral("P-1"));
    // Starts at 2 because the table's first two rows stand the other way round from the list; that
    // tie is checked by hand above. The next tie, at 50, falls to EXT-30, dated 100, before
    // T-CANCELLED, dated 60.
    for (size_t i = 2; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].reference, QString::fromLatin1(expected[i].reference)) << i;
        EXPECT_NEAR(entries[i].remainingAmount, expected[i].remaining, 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(entries[0].remainingAmount, 100.0);
    // A partly returned cashier sale shows its figures as first recorded.
    EXPECT_DOUBLE_EQ(entries[0].totalAmount, 200.0);
    EXPECT_DOUBLE_EQ(entries[0].paidAmount, 50.0);
    // 100 + 100 + 50 + 50 + 0.0011. The tiny ticket counts in full here and as one of the two
    // device debts below, so the listing threshold does not round amounts away.
    EXPECT_NEAR(totalDebtAmount(entries), 300.0011, 1e-9);
    EXPECT_EQ(debtsCount(entries), 5);
    EXPECT_EQ(debtCountForSource(entries, DebtSourceType::Device), 2);
}

TEST(DebtEntries, EveryTicketOfAnActivePlanLeavesTheListUntilItIsCancelled)
{
    Fixture f;
    auto references = [&] {
        QStringList out;
        for (const DebtEntry& e : debtEntries(f.sources()))
            out << e.reference;
        return out;
    };
    EXPECT_FALSE(references().contains(QStringLiteral("T-PLAN-FIRST")));
    EXPECT_FALSE(references().contains(QStringLiteral("T-PLAN-SECOND")));
    // Cancelling the one plan must bring back both tickets: the one found through sourceId and the
    // one found through the reference text.
    f.plans[0].isActive = false;
    EXPECT_TRUE(references().contains(QStringLiteral("T-PLAN-FIRST")));
    EXPECT_TRUE(references().contains(QStringLiteral("T-PLAN-SECOND")));
}

TEST(DebtEntries, BlankExternalTitleReadsExternalDebt)
{
    Fixture f;
    // Points into entries, which is why the list is a named local that outlives the loop. The
    // fixture never sets a title on its external debt, so the entry has to supply the wording.
    const DebtEntry* external = nullptr;
    const auto entries = debtEntries(f.sources());
    for (const DebtEntry& e : entries)
        if (e.sourceType == DebtSourceType::External)
            external = &e;
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->title, QStringLiteral("External debt"));
}

TEST(DebtReminderTargets, GroupsOnePhoneWrittenTwoWaysAndDropsShortAndLongNumbers)
{
    auto entry = [](const char* ref, const char* name, const char* phone, double remaining, qint64 date,
                    DebtSourceType type = DebtSourceType::Device) {
        DebtEntry e;
        e.sourceType = type;
        e.reference = QString::fromLatin1(ref);
        e.partyName = QString::fromLatin1(name);
        e.partyPhone = QString::fromLatin1(phone);
        e.remainingAmount = remaining;
        e.dateMs = date;
        return e;
    };
    const std::vector<DebtEntry> entries = {
        entry("A", "  ", "07701234567", 50, 1),
        entry("B", "Ali", "+964 770 123 4567", 30, 2),
        entry("C", "Seven", "+1234567", 90, 3),                // 7 digits: left out
        entry("D", "Seventeen", "+12345678901234567", 90, 4),  // 17 digits: left out
        entry("E", "Shop", "07709999999", 500, 5, DebtSourceType::External),
    };
    // Both spellings come to 9647701234567: the leading 0 of A gives way to the country code, and
    // B loses its plus sign and spaces. E has a usable phone and the largest amount, yet is left
    // out because it is an external debt, which leaves one target.
    const auto targets = debtReminderTargets(entries, QStringLiteral("964"));
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].customerPhone, QStringLiteral("9647701234567"));
    EXPECT_EQ(targets[0].customerName, QStringLiteral("Ali"));  // the first name that is not blank
    ASSERT_EQ(targets[0].entries.size(), 2u);
    EXPECT_EQ(targets[0].entries[0].reference, QStringLiteral("B"));  // newest first
}

// Three instalments of 333.33 come to 999.99, a cent short of the principal, so this plan shows
// both the month-end dates and what becomes of the odd cent.
TEST(InstallmentProgress, FollowsTheWorkedExample)
{
    InstallmentPlanModel plan;
    plan.id = 1;
    plan.principalAmount = 1000;
    plan.monthlyAmount = 333.33;
    plan.months = 3;
    plan.firstDueAtMs = QDateTime(QDate(2027, 1, 31), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch();
    InstallmentPaymentModel paid;
    paid.planId = 1;
    paid.amount = 300;
    const std::vector<InstallmentPaymentModel> payments = {paid};

    const auto march = installmentProgressForPlan(plan, payments, QDateTime(QDate(2027, 3, 5), QTime(9, 0), Qt::LocalTime));
    EXPECT_EQ(march.dueInstallmentsCount, 2);
    EXPECT_DOUBLE_EQ(march.remainingAmount, 700);
    EXPECT_DOUBLE_EQ(march.paidAmount, 300);
    // Two instalments have fallen due, 666.66, less the 300 paid. That 300 does not cover a single
    // instalment, so paidMonths above it all stays 0.
    EXPECT_DOUBLE_EQ(march.dueNowAmount, 366.66);
    EXPECT_EQ(march.paidMonths, 0);
    EXPECT_EQ(march.nextDueAtMs, QDateTime(QDate(2027, 3, 31), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch());
    // The second due moment is the last day of February, not the 28th of March.
    EXPECT_EQ(installmentDueAtMs(plan, 1), QDateTime(QDate(2027, 2, 28), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch());

    const auto april = installmentProgressForPlan(plan, payments, QDateTime(QDate(2027, 4, 1), QTime(9, 0), Qt::LocalTime));
    EXPECT_EQ(april.dueInstallmentsCount, 3);
    // With the last instalment due, the whole balance is: 1000 - 300 = 700, not 999.99 - 300 =
    // 699.99. No due moment is left after it, which nextDueAtMs reports as 0.
    EXPECT_DOUBLE_EQ(april.dueNowAmount, 700);
    EXPECT_EQ(april.nextDueAtMs, 0);
}

TEST(InstallmentProgress, CountsPaidMonthsInWholeCents)
{
    InstallmentPlanModel plan;
    plan.id = 1;
    plan.principalAmount = 1;
    plan.monthlyAmount = 0.10;
    plan.months = 10;
    // In doubles 0.30 / 0.10 is 2.9999999999999996, which cut to a whole number would give 2
    // months; 30 cents over 10 cents gives 3. This overload takes the sum already paid in place of
    // the payments.
    const auto p = installmentProgressForPlan(plan, 0.30, QDateTime::currentDateTime());
    EXPECT_EQ(p.paidMonths, 3);
}

TEST(MonthlyReminderCheck, RunsOnTheLastDayOfFebruaryOnly)
{
    // 2028 is a leap year, so the 28th must not count as the month's end. A rule that took the
    // 28th as the end of any February would fail here.
    EXPECT_FALSE(MonthlyReminderChecks::isLastDayOfMonth(QDateTime(QDate(2028, 2, 28), QTime(12, 0))));
    EXPECT_TRUE(MonthlyReminderChecks::isLastDayOfMonth(QDateTime(QDate(2028, 2, 29), QTime(12, 0))));
    EXPECT_EQ(MonthlyReminderChecks::monthKey(QDateTime(QDate(2025, 3, 2), QTime(0, 0))), QStringLiteral("2025-03"));
}

namespace {

// Amounts of the debts list, as the ledger adds them for its total: the kept sum must give
// the bits of the plain loop after each change, where a run's exact sum would differ (a
// running sum with a fraction crossing powers of two, past 2^53), and where it would not.
struct InOrderSumCase
{
    const char* name;
    // A function, not a vector, so the amounts are built when the test runs, and the random cases
    // start from their fixed seed each time.
    std::function<std::vector<double>()> amounts;
};

// Calls amount once per index, in rising order. The random cases rely on that: a different order
// of calls would draw different amounts.
std::vector<double> repeated(size_t count, const std::function<double(size_t)>& amount)
{
    std::vector<double> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(amount(i));
    return out;
}

std::vector<double> joined(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> out;
    for (const std::vector<double>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

class InOrderSum : public ::testing::TestWithParam<InOrderSumCase> {};

} // namespace

TEST_P(InOrderSum, GivesThePlainLoopsBitsAfterEveryChange)
{
    std::vector<double> amounts = GetParam().amounts();
    // The reference result. It starts at +0.0 and adds strictly from the left; doubles round at
    // each step, so grouping the same amounts another way may change the last bits.
    const auto plainSum = [&amounts] {
        double plain = 0.0;
        for (double a : amounts)
            plain += a;
        return plain;
    };
    // One object serves the whole sequence, so a wrong partial sum left by one step can show up in
    // a later one.
    KeptInOrderSum kept;
    // The size before any edit. The steps that insert or remove change the length, so the ones
    // after them ask amounts for its size again.
    const size_t n = amounts.size();
    // Each change as the debts list makes them, told to the kept sum as the ledger tells it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"first read", [] {}},
        {"read again unchanged", [] {}},
        {"one amount in the middle gets a half",
         [&] {
             if (n > 0) {
                 amounts[n / 2] += 0.5;
                 // Both ends of the reported range are included, so one changed amount is given as
                 // the same index twice.
                 kept.changed(n / 2, n / 2);
             }
         }},
        {"an amount moved a hundred places down",
         [&] {
             if (n > 200) {
                 // Moves the amount at n / 4 to n / 4 + 100 and shifts the hundred after it one
                 // place up. With n = 10'000, 2500 goes to 2600 and 2501 to 2600 become 2500 to
                 // 2599, so 101 places are reported. The check for more than 200 amounts keeps the
                 // range inside the vector.
                 std::rotate(amounts.begin() + std::ptrdiff_t(n / 4), amounts.begin() + std::ptrdiff_t(n / 4 + 1),
                             amounts.begin() + std::ptrdiff_t(n / 4 + 101));
                 amounts[n / 4 + 100] -= 500;
                 kept.changed(n / 4, n / 4 + 100);
             }
         }},
        {"the first amount taken out",
         [&] {
             if (!amounts.empty()) {
                 amounts.erase(amounts.begin());
                 // Taking out the first amount moves all the others and shortens the list, so
                 // nothing summed before can be kept. changedFrom has no upper end and so also
                 // covers a new length.
                 kept.changedFrom(0);
             }
         }},
        {"an amount put in a third of the way",
         [&] {
             amounts.insert(amounts.begin() + std::ptrdiff_t(amounts.size() / 3), 7.25);
             kept.changedFrom(amounts.size() / 3);
         }},
        {"the last amount made whole",
         [&] {
             // The step before always puts an amount in, so back() and size() - 1 are valid even
             // for the case that starts with none.
             amounts.back() = 3.0;
             kept.changed(amounts.size() - 1, amounts.size() - 1);
         }},
        {"an amount put in at the end", [&] {
             amounts.push_back(1e6);
             kept.changedFrom(amounts.size() - 1);
         }},
        {"two amounts changed before one read, the later nearer the start",
         [&] {
             // The second report lies before the first, so the kept sum has to go back to the
             // smaller index. With 10'001 amounts the places are 7500 and 2000; restarting from
             // 7500 would miss the -1.5.
             const size_t size = amounts.size();
             amounts[size * 3 / 4] += 0.125;
             kept.changed(size * 3 / 4, size * 3 / 4);
             amounts[size / 5] -= 1.5;
             kept.changed(size / 5, size / 5);
         }},
        {"read again after them", [] {}},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        const double plain = plainSum();
        const double quick = kept.sum(amounts);
        // Compares bits because == would call -0.0 and 0.0 equal and NaN unequal to itself. It
        // stops at the first mismatch, and twenty digits are printed so that a difference in the
        // last bit can be read.
        ASSERT_EQ(std::bit_cast<quint64>(quick), std::bit_cast<quint64>(plain)) << std::setprecision(20) << quick << " " << plain;
    }
}

// Whole amounts whose sums stay below 2^53 add exactly in any grouping: ten thousand of at most
// 25'000 stay under 250 million. Fractions, larger sums and special values take that away, and the
// cases place them at the start, midway, near the end or throughout.
INSTANTIATE_TEST_SUITE_P(
    Amounts, InOrderSum,
    ::testing::Values(
        InOrderSumCase{"None", [] { return std::vector<double>(); }},
        InOrderSumCase{"FewerThanARun", [] { return std::vector<double>{0.1, 0.2, 0.3}; }},
        InOrderSumCase{"WholeDinars", [] { return repeated(10'000, [](size_t i) { return double(250 * (i % 97) + 1000); }); }},
        InOrderSumCase{"OneFractionFirstThenWholeAmountsPastManyPowersOfTwo",
                       [] { return joined({{0.1}, repeated(20'000, [](size_t i) { return double(50'000 + 7 * i); })}); }},
        InOrderSumCase{"AFractionMidwayAndOneNearTheEnd",
                       [] {
                           std::vector<double> a = repeated(15'000, [](size_t i) { return double(1'000'000 - 60 * i); });
                           // Up to here the partial sums are whole and exact; from this amount on
                           // they carry a fraction that has to be rounded.
                           a[7'000] = 22'807.58;
                           a[14'990] = 1'211.54;
                           return a;
                       }},
        InOrderSumCase{"HalvesAndQuarters", [] { return repeated(5'000, [](size_t i) { return double(i % 8) * 0.25 + 3'000.0; }); }},
        InOrderSumCase{"NegativeAmountsAmongThem",
                       [] { return repeated(3'000, [](size_t i) { return i % 5 == 0 ? -double(i) * 1'000.5 : double(i * 3); }); }},
        InOrderSumCase{"WholeAmountsOf2To40AndAbove",
                       [] { return repeated(9'000, [](size_t i) { return std::ldexp(1.0, 40) + double(i % 3) - 1.0; }); }},
        // Runs that add at once where their blocks of 4096 amounts cannot: the sum with its
        // half passes 2^52 within a block and 2^53 after it.
        InOrderSumCase{"AHalfThenAmountsOf2To39PastTwoTo52",
                       [] { return joined({{0.5}, repeated(20'000, [](size_t i) { return std::ldexp(1.0, 39) + double(i % 11); })}); }},
        InOrderSumCase{"PastTwoTo53", [] { return joined({{std::ldexp(1.0, 53) - 64}, repeated(500, [](size_t i) { return double(1 + i % 3); })}); }},
        InOrderSumCase{"ATinyStartThenWholeAmounts",
                       [] { return joined({{4.9e-324, 1e-300}, repeated(1'000, [](size_t i) { return double(i); })}); }},
        InOrderSumCase{"NegativeZeros", [] { return repeated(200, [](size_t) { return -0.0; }); }},
        InOrderSumCase{"AnInfinityAndANaN",
                       [] {
                           std::vector<double> a = repeated(300, [](size_t i) { return double(i); });
                           // From here the plain sum is infinite, and from the NaN on it is NaN.
                           // Neither can be undone by subtracting an amount again, so a changed
                           // prefix has to be summed afresh.
                           a[100] = std::numeric_limits<double>::infinity();
                           a[250] = std::numeric_limits<double>::quiet_NaN();
                           return a;
                       }},
        InOrderSumCase{"AFractionThenLargeWholeAmounts",
                       [] {
                           // The generator's sequence is fixed by the C++ standard and the
                           // remainder is taken directly, so this seed gives the same amounts on
                           // every platform; the library's distributions would not promise that.
                           std::mt19937_64 random(7);
                           return joined({{0.1}, repeated(4'000, [&random](size_t i) {
                                              return double(i % 3 == 0 ? random() % 1'000 : random() % (quint64(1) << 40));
                                          })});
                       }},
        InOrderSumCase{"AFractionThenLargeWholeAmountsOfBothSigns",
                       [] {
                           std::mt19937_64 random(11);
                           return joined({{1.0 / 3.0}, repeated(4'000, [&random](size_t i) {
                                              const double a = double(random() % (quint64(1) << 40));
                                              // The alternating signs let the sum shrink as well
                                              // as grow, so it can cross powers of two in both
                                              // directions.
                                              return i % 2 == 0 ? a : -a;
                                          })});
                       }},
        // A run added from a small sum with a third in it crosses many powers of two, rounding
        // at each: its exact sum rounds once, to another last bit.
        InOrderSumCase{"AThirdThenLargeWholeAmountsFromASmallSum",
                       [] {
                           std::mt19937_64 random(3);
                           // The first 64 amounts keep the sum near 2^20: 1048576.33 plus 189. The
                           // amounts after them reach up to 2^40, so a single one may lift the sum
                           // by many powers of two.
                           return joined({{1.0 / 3.0 + 1048576.0}, repeated(63, [](size_t i) { return double((i + 1) % 7); }),
                                          repeated(200, [&random](size_t) { return double(random() % (quint64(1) << 40)); })});
                       }},
        InOrderSumCase{"CentsOfRandomSizes",
                       [] {
                           std::mt19937_64 random(92);
                           // Every eleventh amount draws a second number for its cents, so how
                           // many numbers have been drawn depends on the index.
                           return repeated(12'345, [&random](size_t i) {
                               const double whole = double(random() % 2'000'000);
                               return i % 11 == 0 ? whole + double(random() % 100) / 100.0 : whole;
                           });
                       }}),
    [](const auto& info) { return std::string(info.param.name); });
