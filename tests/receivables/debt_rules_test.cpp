#include "receivables/debt_reminders.h"
#include "receivables/rules/debt_entries.h"
#include "receivables/rules/installment_progress.h"
#include "receivables/rules/reminder_targets.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <iterator>

namespace {

QString english(const QString&, const QString& en)
{
    return en;
}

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
        DevicePaymentModel pay;
        pay.deviceId = 6;
        pay.amount = 10;
        devicePayments = {pay};
        InstallmentPlanModel active;
        active.id = 1;
        active.sourceType = DebtSourceType::Device;
        active.sourceId = 4;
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
    for (size_t i = 2; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].reference, QString::fromLatin1(expected[i].reference)) << i;
        EXPECT_NEAR(entries[i].remainingAmount, expected[i].remaining, 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(entries[0].remainingAmount, 100.0);
    // A partly returned cashier sale shows its figures as first recorded.
    EXPECT_DOUBLE_EQ(entries[0].totalAmount, 200.0);
    EXPECT_DOUBLE_EQ(entries[0].paidAmount, 50.0);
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
    f.plans[0].isActive = false;
    EXPECT_TRUE(references().contains(QStringLiteral("T-PLAN-FIRST")));
    EXPECT_TRUE(references().contains(QStringLiteral("T-PLAN-SECOND")));
}

TEST(DebtEntries, BlankExternalTitleReadsExternalDebt)
{
    Fixture f;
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
    const auto targets = debtReminderTargets(entries, QStringLiteral("964"));
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].customerPhone, QStringLiteral("9647701234567"));
    EXPECT_EQ(targets[0].customerName, QStringLiteral("Ali"));  // the first name that is not blank
    ASSERT_EQ(targets[0].entries.size(), 2u);
    EXPECT_EQ(targets[0].entries[0].reference, QStringLiteral("B"));  // newest first
}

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
    EXPECT_DOUBLE_EQ(march.dueNowAmount, 366.66);
    EXPECT_EQ(march.paidMonths, 0);
    EXPECT_EQ(march.nextDueAtMs, QDateTime(QDate(2027, 3, 31), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch());
    // The second due moment is the last day of February, not the 28th of March.
    EXPECT_EQ(installmentDueAtMs(plan, 1), QDateTime(QDate(2027, 2, 28), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch());

    const auto april = installmentProgressForPlan(plan, payments, QDateTime(QDate(2027, 4, 1), QTime(9, 0), Qt::LocalTime));
    EXPECT_EQ(april.dueInstallmentsCount, 3);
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
    const auto p = installmentProgressForPlan(plan, 0.30, QDateTime::currentDateTime());
    EXPECT_EQ(p.paidMonths, 3);
}

TEST(MonthlyReminderCheck, RunsOnTheLastDayOfFebruaryOnly)
{
    EXPECT_FALSE(MonthlyReminderChecks::isLastDayOfMonth(QDateTime(QDate(2028, 2, 28), QTime(12, 0))));
    EXPECT_TRUE(MonthlyReminderChecks::isLastDayOfMonth(QDateTime(QDate(2028, 2, 29), QTime(12, 0))));
    EXPECT_EQ(MonthlyReminderChecks::monthKey(QDateTime(QDate(2025, 3, 2), QTime(0, 0))), QStringLiteral("2025-03"));
}
