/*
 * Turns a choice of days into a printed summary of the workshop's work and money for those days.
 * The first functions name a period, work out its days and word the confirmation; the builder then
 * takes two days, puts them in order and widens them to whole local days. It goes through the
 * records of each kind, keeps those that fall inside, and writes the figures only after the sums
 * are done. Apart from the expenses, amounts are turned into whole cents record by record before
 * they are added. The sums are local to one call, so nothing carries over to the next report.
 */
#include "reports/printed/statistics_report.h"

#include "core/workshop_controller.h"
#include "inventory/rules/sale_money.h"
#include "receivables/rules/expense_figures.h"
#include "reports/printed/report_text_writer.h"
#include "reports/rules/profit_ledger.h"
#include "retail/engine/retail_sale_figures.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <utility>

QString statsPeriodLabel(const WorkshopController& workshop, StatsReportPeriod period)
{
    switch (period) {
    case StatsReportPeriod::Daily:
        return workshop.tr(QStringLiteral("يومي"), QStringLiteral("Daily"));
    case StatsReportPeriod::Weekly:
        return workshop.tr(QStringLiteral("أسبوعي"), QStringLiteral("Weekly"));
    case StatsReportPeriod::Monthly:
        return workshop.tr(QStringLiteral("شهري"), QStringLiteral("Monthly"));
    case StatsReportPeriod::Yearly:
        return workshop.tr(QStringLiteral("سنوي"), QStringLiteral("Yearly"));
    case StatsReportPeriod::Custom:
        break;
    }
    return workshop.tr(QStringLiteral("فترة مخصصة"), QStringLiteral("Custom period"));
}

// Each range returned ends today and not at the end of the week, month or year, so the days still
// to come are left out.
std::optional<StatsReportRange> statsPeriodRange(StatsReportPeriod period, const QDate& today)
{
    switch (period) {
    case StatsReportPeriod::Daily:
        return StatsReportRange{today, today};
    // On a Wednesday, day 3, the week starts 2 days back; on a Monday it is that one day, and on a
    // Sunday it reaches back 6 days.
    case StatsReportPeriod::Weekly:
        // dayOfWeek counts Monday 1 to Sunday 7.
        return StatsReportRange{today.addDays(-(today.dayOfWeek() - 1)), today};
    case StatsReportPeriod::Monthly:
        return StatsReportRange{QDate(today.year(), today.month(), 1), today};
    case StatsReportPeriod::Yearly:
        return StatsReportRange{QDate(today.year(), 1, 1), today};
    case StatsReportPeriod::Custom:
        break;
    }
    return std::nullopt;
}

StatsReportRange statsCustomSelectableDays(const QDate& today)
{
    return {QDate(today.year() - 8, 1, 1), QDate(today.year() + 1, 12, 31)};
}

StatsReportRange statsCustomInitialRange(const QDate& today)
{
    // Both ends count, so 29 days back gives 30 days: on 30 June the range opens on 1 June.
    return {today.addDays(-29), today};
}

StatsReportRange orderedStatsRange(const QDate& a, const QDate& b)
{
    return a <= b ? StatsReportRange{a, b} : StatsReportRange{b, a};
}

QString statsConfirmationMessage(const WorkshopController& workshop, const QString& label, const StatsReportRange& range)
{
    const ReportTextWriter out(workshop);
    return out.tr("الفترة", "Period") + QStringLiteral(": ") + label + QLatin1Char('\n') + out.dayText(range.first)
        + QStringLiteral(" - ") + out.dayText(range.last);
}

namespace {

bool inPeriod(qint64 ms, const LocalPeriod& period)
{
    // Both ends belong to the period, so a row stamped exactly at its first or last millisecond is
    // counted.
    return ms >= period.fromMs && ms <= period.toMs;
}

} // namespace

QString buildStatisticsRangeReportMessage(const WorkshopController& workshop, const QDate& start,
                                          const QString& periodLabel, const QDate& end)
{
    // The days are ordered before the bounds are taken; with the later day first, the start would
    // lie after the end and no row could match.
    const StatsReportRange days = orderedStatsRange(start, end);
    const LocalPeriod period{localDayPeriod(days.first).fromMs, localDayPeriod(days.last).toMs};
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(period.fromMs);
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(period.toMs);

    // Tickets by intake.
    qint64 ticketCount = 0;
    // The slots follow the status numbers 0 to 4, and the devices section prints them by these
    // positions.
    qint64 byStatus[5] = {0, 0, 0, 0, 0};
    qint64 agreed = 0, paid = 0, remaining = 0, partsCost = 0, repairsProfit = 0;
    // The payments of every ticket are summed once, so a year of tickets reads each row once.
    QHash<qint64, double> paidByTicket;
    for (const DevicePaymentModel& p : workshop.lists().tickets().devicePayments())
        paidByTicket[p.deviceId] += p.amount;
    for (const DeviceModel& d : workshop.lists().tickets().devices()) {
        if (!inPeriod(d.createdAt, period))
            continue;
        ++ticketCount;
        // A status outside 0 to 4 still counts as a ticket but gets no slot, which keeps the index
        // inside the array. The status lines can then add up to less than the total.
        if (d.status >= 0 && d.status < 5)
            ++byStatus[d.status];
        // All payments of the ticket count here, also those made outside the period. With 20 on
        // the ticket itself and payments of 30 and 10, the sum is 60. A ticket without an id
        // cannot be matched to payment rows and keeps its own paid amount.
        const double totalPaid = d.paid + (d.id ? paidByTicket.value(*d.id) : 0.0);
        agreed += moneyCents(d.estimatedCost);
        paid += moneyCents(totalPaid);
        // An overpaid ticket owes 0 and not a negative sum, so it cannot lower what others owe.
        // Agreed 100 with 60 paid adds 40; agreed 100 with 120 paid adds 0.
        remaining += moneyCents(std::max(0.0, d.estimatedCost - totalPaid));
        // Part cost and profit are taken from delivered tickets only. The profit is what was paid
        // less the part, so a ticket paid 60 with a part of 25 adds 35, and one not yet paid adds
        // minus 25. A missing part cost counts as 0.
        if (d.hasStatus(DeviceStatus::Delivered)) {
            partsCost += moneyCents(d.partCost.value_or(0.0));
            repairsProfit += moneyCents(totalPaid - d.partCost.value_or(0.0));
        }
    }
    qint64 repairPaymentCount = 0, repairPayments = 0;
    // A second pass over the payments, now by the payment's own time, whatever the day its ticket
    // was taken in. In a report of today, a ticket from last month is left out of the sums above,
    // but a payment made on it today is added here.
    for (const DevicePaymentModel& p : workshop.lists().tickets().devicePayments()) {
        if (inPeriod(p.createdAt, period)) {
            ++repairPaymentCount;
            repairPayments += moneyCents(p.amount);
        }
    }

    // Cashier sales by creation; totals as stored, profit after returns and by paid share.
    const RetailSaleFigures::ReturnSumsBySale retailReturns = RetailSaleFigures::returnSumsBySale(workshop.lists().retail().retailSaleReturns());
    qint64 cashierCount = 0, cashierItems = 0, cashierTotal = 0, cashierPaid = 0, cashierRemaining = 0, cashierProfit = 0;
    for (const RetailSaleModel& s : workshop.lists().retail().retailSales()) {
        if (!inPeriod(s.createdAt, period))
            continue;
        ++cashierCount;
        cashierItems += s.itemsCount;
        cashierTotal += moneyCents(s.total);
        cashierPaid += moneyCents(s.paidAmount);
        cashierRemaining += moneyCents(std::max(0.0, s.total - s.paidAmount));
        // The return sums are looked up by sale id; a sale without returns, or without an id, gets
        // empty sums.
        const RetailSaleFigures::ReturnSums sums = s.id ? retailReturns.value(*s.id) : RetailSaleFigures::ReturnSums{};
        cashierProfit += moneyCents(RetailSaleFigures::profitFromSale(s, sums));
    }

    // Spare-part sales by sale time, the same rules.
    const SaleReturnsIndex partReturns(workshop.lists().stock().inventorySaleReturns());
    qint64 partCount = 0, partQuantity = 0, partTotal = 0, partPaid = 0, partRemaining = 0, partProfit = 0;
    for (const InventorySaleModel& s : workshop.lists().stock().inventorySales()) {
        if (!inPeriod(s.soldAt, period))
            continue;
        ++partCount;
        partQuantity += s.quantity;
        partTotal += moneyCents(s.totalAmount);
        partPaid += moneyCents(s.paidAmount);
        partRemaining += moneyCents(std::max(0.0, s.totalAmount - s.paidAmount));
        // Profit, payment and total come from the returns index here, whereas the three sums above
        // use the amounts stored on the sale.
        partProfit += moneyCents(RetailSaleFigures::recognizedProfitFromPaid(partReturns.netProfit(s),
                                                                            partReturns.effectivePaid(s),
                                                                            partReturns.netTotal(s)));
    }

    qint64 damageCount = 0, damageLoss = 0;
    for (const InventoryDamageModel& d : workshop.lists().stock().inventoryDamages()) {
        if (!inPeriod(d.damagedAt, period))
            continue;
        ++damageCount;
        damageLoss += moneyCents(d.workshopLossAmount());
    }

    qint64 dueExpenses = 0;
    qint64 dueExpenseOccurrences = 0;
    for (const ExpenseModel& e : workshop.lists().money().expenses()) {
        const qint64 count = expenseOccurrenceCountBetween(e, from, to);
        // One expense can fall due several times in the period. With three due times it adds 1 to
        // the expenses and 3 to the occurrences; the printed count is the occurrences, and the
        // other figure only helps to tell whether the report is empty.
        if (count > 0) {
            ++dueExpenses;
            dueExpenseOccurrences += count;
        }
    }
    const qint64 expenseTotal = moneyCents(expenseTotalBetween(workshop.lists().money().expenses(), from, to));

    qint64 newPlans = 0, newPlansTotal = 0, planPayments = 0, planPaymentsTotal = 0;
    // A plan or debt counts on the day it was created and its payments on their own days, so
    // payments can appear with no new plan beside them.
    for (const InstallmentPlanModel& p : workshop.lists().money().installmentPlans()) {
        if (inPeriod(p.createdAtMs, period)) {
            ++newPlans;
            newPlansTotal += moneyCents(p.principalAmount);
        }
    }
    for (const InstallmentPaymentModel& p : workshop.lists().money().installmentPayments()) {
        if (inPeriod(p.createdAtMs, period)) {
            ++planPayments;
            planPaymentsTotal += moneyCents(p.amount);
        }
    }
    qint64 newDebts = 0, newDebtsTotal = 0, debtPayments = 0, debtCollections = 0;
    for (const ExternalDebtModel& d : workshop.lists().money().externalDebts()) {
        if (inPeriod(d.createdAt, period)) {
            ++newDebts;
            newDebtsTotal += moneyCents(d.totalAmount);
        }
    }
    for (const ExternalDebtPaymentModel& p : workshop.lists().money().externalDebtPayments()) {
        if (inPeriod(p.createdAt, period)) {
            ++debtPayments;
            debtCollections += moneyCents(p.amount);
        }
    }

    ReportTextWriter out(workshop);
    out.workshopHeader();
    out.line(out.tr("تقرير الإحصائيات", "Statistics Report") + QStringLiteral(" - ") + periodLabel);
    out.field(out.tr("الفترة", "Period"), out.dayText(days.first) + QStringLiteral(" - ") + out.dayText(days.last));
    out.printedAt();
    out.rule();

    // The record counts decide, not their amounts, so one sale worth 0 still gives the full
    // report. The test comes after the header is written, so an empty report still shows its title
    // and days.
    const bool nothing = ticketCount == 0 && cashierCount == 0 && partCount == 0 && damageCount == 0
        && repairPaymentCount == 0 && newPlans == 0 && planPayments == 0 && newDebts == 0 && debtPayments == 0
        && dueExpenses == 0 && expenseTotal <= 0;
    if (nothing) {
        out.line(out.tr("لا توجد بيانات ضمن الفترة المحددة", "No data found in the selected period"));
        out.footer();
        return out.text();
    }

    const auto count = [&](const char* ar, const char* en, qint64 value) { out.field(out.tr(ar, en), ReportTextWriter::count(value)); };
    const auto money = [&](const char* ar, const char* en, qint64 cents) { out.field(out.tr(ar, en), out.moneyOfCents(cents)); };

    out.section(out.tr("ملخص الأجهزة", "Devices summary"));
    count("إجمالي الأجهزة", "Total devices", ticketCount);
    count("قيد الفحص", "Diagnosing", byStatus[0]);
    count("قيد التصليح", "Repairing", byStatus[1]);
    count("جاهز", "Ready", byStatus[2]);
    count("تم التسليم", "Delivered", byStatus[3]);
    count("لم يصلح", "Not repaired", byStatus[4]);
    money("إجمالي المتفق", "Total agreed", agreed);
    money("إجمالي المدفوع", "Total paid", paid);
    money("إجمالي المتبقي", "Total remaining", remaining);
    money("دفعات صيانة ضمن الفترة", "Repair payments in period", repairPayments);
    count("عدد دفعات الصيانة", "Repair payments count", repairPaymentCount);
    money("تكلفة القطع", "Parts cost", partsCost);
    money("ربح الصيانة", "Repairs profit", repairsProfit);
    out.rule();

    out.section(out.tr("ملخص المبيعات", "Sales summary"));
    count("عدد مبيعات الكاشير", "Cashier sales count", cashierCount);
    count("عدد مواد الكاشير المباعة", "Cashier sold items count", cashierItems);
    money("إجمالي مبيعات الكاشير", "Cashier sales total", cashierTotal);
    money("مدفوع مبيعات الكاشير", "Cashier sales paid", cashierPaid);
    money("متبقي مبيعات الكاشير", "Cashier sales remaining", cashierRemaining);
    money("ربح الكاشير", "Cashier profit", cashierProfit);
    count("عدد مبيعات قطع الغيار", "Spare-part sales count", partCount);
    count("كمية قطع الغيار المباعة", "Spare-part sold quantity", partQuantity);
    money("إجمالي مبيعات قطع الغيار", "Spare-part sales total", partTotal);
    money("مدفوع مبيعات قطع الغيار", "Spare-part sales paid", partPaid);
    money("متبقي مبيعات قطع الغيار", "Spare-part sales remaining", partRemaining);
    money("ربح بيع القطع", "Spare parts sales profit", partProfit);
    out.rule();

    // This may fall below 0: a part profit of 50 and damage of 70 print minus 20.
    const qint64 partsNetProfit = partProfit - damageLoss;
    out.section(out.tr("ملخص المخزون والمصاريف", "Inventory and expenses summary"));
    count("عدد سجلات التلف", "Damage records count", damageCount);
    money("خسائر تلف القطع", "Spare parts damage loss", damageLoss);
    money("صافي ربح القطع", "Spare parts net profit", partsNetProfit);
    count("عدد المصاريف المستحقة", "Expense occurrences count", dueExpenseOccurrences);
    money("مصاريف الورشة", "Workshop expenses", expenseTotal);
    out.rule();

    out.section(out.tr("ملخص التقسيط والديون", "Installments and debts summary"));
    count("خطط تقسيط جديدة", "New installment plans", newPlans);
    money("إجمالي خطط التقسيط الجديدة", "New installment plans total", newPlansTotal);
    count("دفعات تقسيط", "Installment payments", planPayments);
    money("إجمالي دفعات التقسيط", "Installment payments total", planPaymentsTotal);
    count("ديون خارجية جديدة", "New external debts", newDebts);
    money("إجمالي الديون الخارجية الجديدة", "New external debts total", newDebtsTotal);
    count("دفعات الديون الخارجية", "External debt payments", debtPayments);
    money("تحصيل ديون خارجية", "External debt collections", debtCollections);
    out.rule();

    out.section(out.tr("الخلاصة النهائية", "Final summary"));
    // Damage is already taken off in the parts figure and is not taken off again. Repairs 300,
    // cashier 120, parts 50, expenses 200 and debt collections 80 give 350.
    money("صافي الربح الكلي", "Total net profit", repairsProfit + cashierProfit + partsNetProfit - expenseTotal + debtCollections);
    money("إجمالي المتبقي", "Total remaining", remaining);
    out.footer();
    return out.text();
}
