/*
 * Turns the record lists into the totals, counts and short lists that the reports page shows. Each
 * builder reads just the tables passed to it, so one group can be rebuilt without the others; the
 * two sales fillers share one struct but write separate fields of it. Amounts are converted to
 * cents one record at a time, added as integers and converted back once at the end. Lists are cut
 * to a few rows, while the totals and counts beside them cover the whole input. Profit figures
 * come from a ledger the caller has already filled, and the tab badges are worked out last, from
 * the assembled snapshot.
 */
#include "reports/rules/reports_data.h"

#include "inventory/rules/sale_money.h"
#include "inventory/rules/spare_parts_rules.h"
#include "receivables/rules/expense_figures.h"
#include "receivables/rules/receivables_figures.h"
#include "retail/engine/retail_sale_figures.h"
#include "tickets/device_runs.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

// These limits shorten the lists only. A count that must cover everything has to be taken before
// the cut or from the full input.
constexpr size_t kLatestDevices = 6;
constexpr size_t kStockAlerts = 8;
constexpr size_t kLatestSales = 6;
constexpr size_t kLatestDamages = 5;
constexpr size_t kNextExpenses = 5;
constexpr size_t kLedgerRows = 8;
// Amounts up to a tenth of a cent count as nothing, so a leftover of floating-point arithmetic
// such as 0.0004 does not make an installment due.
constexpr double kTolerance = 0.001;

} // namespace

ReportTicketFigures reportTicketFigures(RecordSpan<DeviceModel> devices,
                                        RecordSpan<DevicePaymentModel> payments,
                                        RecordSpan<InventoryDamageModel> damages, qint64 nowMs)
{
    // The temporary sums live until the end of this full expression, so the overload can hold them
    // by reference for the whole call.
    return reportTicketFigures(devices, TicketPaidSums(payments), damages, nowMs);
}

ReportTicketFigures reportTicketFigures(RecordSpan<DeviceModel> devices, const TicketPaidSums& paidSums,
                                        RecordSpan<InventoryDamageModel> damages, qint64 nowMs)
{
    ReportTicketFigures f;
    const DeviceRuns<InventoryDamageModel> damagesBy = damageRuns(damages);
    qint64 estimated = 0, paid = 0, remaining = 0, parts = 0, profit = 0;
    for (const DeviceModel& d : devices) {
        // The three branches exclude each other, so the counts add up to the number of tickets: of
        // 10 tickets with 6 delivered and 1 not repaired, 3 are open. A ticket in any other status
        // falls into open.
        if (d.hasStatus(DeviceStatus::Delivered))
            ++f.deliveredCount;
        else if (d.hasStatus(DeviceStatus::NotRepaired))
            ++f.notRepairedCount;
        else
            ++f.openCount;
        // Every ticket enters these sums, whatever its status. Converting before adding keeps the
        // total equal to the sum of the per-ticket cents, with no drift from adding doubles.
        estimated += moneyCents(d.estimatedCost);
        paid += moneyCents(totalPaidFromSums(d, paidSums));
        remaining += moneyCents(remainingFromSums(d, paidSums));
        parts += moneyCents(d.partCost.value_or(0.0));
        profit += moneyCents(netProfitFromSums(d, paidSums, damagesBy.of(d.id)));
    }
    f.totalEstimated = centsToMoney(estimated);
    f.totalPaid = centsToMoney(paid);
    f.totalRemaining = centsToMoney(remaining);
    f.totalPartsCost = centsToMoney(parts);
    f.totalRepairProfit = centsToMoney(profit);
    f.readyCount = readyCount(devices);
    f.inRepairCount = inRepairCount(devices);
    f.overdueCount = overdueCount(devices, nowMs);

    // The last updated tickets, newest first; equal times keep the list's order.
    std::vector<const DeviceModel*> order;
    // Sorting pointers avoids moving whole ticket records; only the chosen few are copied into the
    // result.
    order.reserve(devices.size());
    for (const DeviceModel& d : devices)
        order.push_back(&d);
    // With fewer than 6 tickets the sort bound must stop at the end of the list, or the iterator
    // below would run past it.
    const size_t n = std::min(kLatestDevices, order.size());
    // Only the first n places end up sorted; the rest stay in no particular order and must not be
    // read as a ranking.
    std::partial_sort(order.begin(), order.begin() + qsizetype(n), order.end(),
                      [&devices](const DeviceModel* a, const DeviceModel* b) {
                          if (a->updatedAt != b->updatedAt)
                              return a->updatedAt > b->updatedAt;
                          // std::partial_sort is not stable, so equal times need their own rule.
                          // The pointer difference is the ticket's position in the list: of
                          // positions 2 and 5 with the same time, 2 comes first.
                          return a - devices.data() < b - devices.data();
                      });
    for (size_t i = 0; i < n; ++i)
        f.latestDevices.push_back({*order[i], remainingFromSums(*order[i], paidSums)});
    f.commonIssues = topIssues(devices);
    f.commonDevices = topDeviceModels(devices);
    return f;
}

ReportStockFigures reportStockFigures(RecordSpan<InventoryItemModel> items,
                                      RecordSpan<RetailProductModel> products)
{
    ReportStockFigures f;
    std::vector<LowStockAlertModel> alerts = lowStockAlerts(items, products);
    // Counted before the cut: with 11 alerts the count says 11 and the list holds 8.
    f.lowStockAlertCount = int(alerts.size());
    if (alerts.size() > kStockAlerts)
        alerts.resize(kStockAlerts);
    f.stockAlerts = std::move(alerts);
    qint64 parts = 0;
    // The product is converted, not the unit cost, so fractions of a cent per unit survive: 100
    // parts at 0.125 add 12.50.
    for (const InventoryItemModel& item : items)
        parts += moneyCents(double(item.quantity) * item.unitCost);
    f.inventoryStockValue = centsToMoney(parts);
    qint64 retail = 0;
    for (const RetailProductModel& p : products)
        retail += moneyCents(double(p.quantity) * p.costPrice);
    f.retailStockCostValue = centsToMoney(retail);
    return f;
}

void fillRetailSalesFigures(ReportSalesFigures& f, RecordSpan<RetailSaleModel> sales,
                            RecordSpan<RetailSaleReturnModel> returns)
{
    const auto sums = RetailSaleFigures::returnSumsBySale(returns);
    // Stands in for sales without returns. It is static because the lambda below hands out a
    // reference, which must not point at a temporary.
    static const RetailSaleFigures::ReturnSums noReturns;
    const auto sumsOf = [&sums](const RetailSaleModel& s) -> const RetailSaleFigures::ReturnSums& {
        // A sale without an id cannot be matched to its returns, so it is treated as having none.
        const auto it = s.id ? sums.constFind(*s.id) : sums.constEnd();
        return it == sums.constEnd() ? noReturns : it.value();
    };
    qint64 due = 0;
    for (const RetailSaleModel& s : sales)
        due += moneyCents(RetailSaleFigures::remaining(s, sumsOf(s)));
    f.retailCreditDue = centsToMoney(due);
    std::vector<const RetailSaleModel*> order;
    order.reserve(sales.size());
    for (const RetailSaleModel& s : sales)
        order.push_back(&s);
    const size_t n = std::min(kLatestSales, order.size());
    std::partial_sort(order.begin(), order.begin() + qsizetype(n), order.end(),
                      [](const RetailSaleModel* a, const RetailSaleModel* b) {
                          if (a->createdAt != b->createdAt)
                              return a->createdAt > b->createdAt;
                          // Sales of the same moment are ordered by higher id first; one without
                          // an id counts as 0.
                          return a->id.value_or(0) > b->id.value_or(0);
                      });
    // The caller's struct may already hold an earlier fill. Clearing makes a second call replace
    // the rows instead of appending to them.
    f.latestRetailSales.clear();
    for (size_t i = 0; i < n; ++i)
        f.latestRetailSales.push_back({*order[i], RetailSaleFigures::remaining(*order[i], sumsOf(*order[i]))});
}

void fillPartSalesFigures(ReportSalesFigures& f, RecordSpan<InventorySaleModel> sales,
                          RecordSpan<InventorySaleReturnModel> returns)
{
    // Built once and used for both the total and the listed rows, so a sale's remaining amount is
    // the same in each.
    const SaleReturnsIndex index(returns);
    qint64 due = 0;
    for (const InventorySaleModel& s : sales)
        due += moneyCents(index.remaining(s));
    f.inventoryCreditDue = centsToMoney(due);
    f.latestPartSales.clear();
    for (const InventorySaleModel& s : SpareParts::recentSales(sales, kLatestSales))
        f.latestPartSales.push_back({s, index.remaining(s)});
}

ReportDamageFigures reportDamageFigures(RecordSpan<InventoryDamageModel> damages)
{
    ReportDamageFigures f;
    f.latestDamages = SpareParts::recentDamages(damages, kLatestDamages);
    qint64 loss = 0;
    // The loss runs over all damages, not just the 5 listed.
    for (const InventoryDamageModel& d : damages)
        loss += moneyCents(d.workshopLossAmount());
    f.totalDamageLoss = centsToMoney(loss);
    return f;
}

ReportExpenseFigures reportExpenseFigures(RecordSpan<ExpenseModel> expenses, const QDateTime& now)
{
    ReportExpenseFigures f;
    // The day and the month both come from the one moment passed in, so they cannot fall on
    // different sides of midnight.
    const QDate today = now.date();
    const LocalPeriod day = localDayPeriod(today);
    const LocalPeriod month = localMonthPeriod(today.year(), today.month());
    // This local ledger is given expenses and nothing else, so only its expense sums mean anything
    // here.
    ProfitLedger ledger;
    ledger.setExpenses(expenses);
    f.todayExpenseTotal = centsToMoney(ledger.expensesBetween(day.fromMs, day.toMs));
    f.monthExpenseTotal = centsToMoney(ledger.expensesBetween(month.fromMs, month.toMs));
    f.activeExpenseCount = activeExpenseCount(expenses);
    std::vector<ExpenseModel> upcoming = upcomingExpenses(expenses, now);
    if (upcoming.size() > kNextExpenses)
        upcoming.resize(kNextExpenses);
    for (ExpenseModel& e : upcoming) {
        // The due date must be read before the expense is moved into the result on the next line.
        // An expense without a next date is still listed, with none.
        const auto next = nextDueForExpense(e, now);
        f.nextExpenses.push_back({std::move(e), next ? std::optional<qint64>(next->toMSecsSinceEpoch()) : std::nullopt});
    }
    return f;
}

ReportPeriodProfits reportPeriodProfits(const ProfitLedger& ledger, const QDate& today)
{
    ReportPeriodProfits f;
    // The ledger has to cover the whole month of `today`; nothing earlier is read here.
    const LocalPeriod day = localDayPeriod(today);
    const LocalPeriod month = localMonthPeriod(today.year(), today.month());
    f.todayProfit = centsToMoney(ledger.profitBetween(day.fromMs, day.toMs));
    f.monthProfit = centsToMoney(ledger.profitBetween(month.fromMs, month.toMs));
    f.todayRetailProfit = centsToMoney(ledger.retailProfitBetween(day.fromMs, day.toMs));
    f.todayRetailRevenue = centsToMoney(ledger.retailRevenueBetween(day.fromMs, day.toMs));
    f.monthRetailProfit = centsToMoney(ledger.retailProfitBetween(month.fromMs, month.toMs));
    f.monthRetailRevenue = centsToMoney(ledger.retailRevenueBetween(month.fromMs, month.toMs));
    return f;
}

ReportProfitFigures reportProfitFigures(const ProfitLedger& ledger, const QDate& today)
{
    ReportProfitFigures f;
    // Assigns only the base part, so the day and month figures come from the same function the
    // smaller views use. The lists below reach back several months, so a ledger kept to the
    // current month is not enough here.
    static_cast<ReportPeriodProfits&>(f) = reportPeriodProfits(ledger, today);
    f.dailyProfits = dailyProfitLast7Days(ledger, today);
    f.monthlyProfits = monthlyProfitLast6Months(ledger, today);
    // The maximum starts at 0, so losses never set the scale: months of -50, 120 and 80 give 120,
    // and all losses give 0.
    for (const ProfitPoint& p : f.monthlyProfits)
        f.maxMonthlyProfit = std::max(f.maxMonthlyProfit, p.profit);
    return f;
}

ReportDebtFigures reportDebtFigures(const ReportReceivables& r)
{
    ReportDebtFigures f;
    qint64 total = 0, customer = 0, external = 0;
    for (const ReportDebtEntry& e : r.debtEntries) {
        // Whatever is not external counts as customer debt, standalone entries included, so the
        // two parts always add up to the total: 100 retail, 40 device and 25 external give 140 and
        // 25, together 165.
        const qint64 cents = moneyCents(e.remaining);
        total += cents;
        (e.source == ReportDebtSource::External ? external : customer) += cents;
        if (f.openDebts.size() < kLedgerRows)
            f.openDebts.push_back(e);
    }
    f.openDebtCount = int(r.debtEntries.size());
    f.totalDebtAmount = centsToMoney(total);
    f.customerDebtRemaining = centsToMoney(customer);
    f.externalDebtRemaining = centsToMoney(external);
    for (const ReportInstallmentProgress& p : r.installmentProgresses) {
        // A plan with 200 left but nothing due now is not counted. The count goes on after the
        // list has its 8 rows.
        if (p.remaining > kTolerance && p.dueNow > kTolerance) {
            ++f.dueInstallmentCount;
            if (f.dueInstallments.size() < kLedgerRows)
                f.dueInstallments.push_back(p);
        }
    }
    // Taken over as provided, not added up again from the plans.
    f.totalInstallmentRemainingAmount = r.totalInstallmentRemainingAmount;
    f.totalInstallmentDueNow = r.totalInstallmentDueNow;
    return f;
}

// None means the number cannot be known yet, which the caller must keep apart from a real 0.
std::optional<int> reportsTabBadge(ReportsTab tab, const ReportsData& d)
{
    switch (tab) {
    case ReportsTab::Overview:
        // The other two counts are known without the receivables, but their sum alone would pass
        // for the full number.
        if (!d.debts)
            return std::nullopt;
        return d.tickets.overdueCount + d.debts->dueInstallmentCount + d.stock.lowStockAlertCount;
    case ReportsTab::Finance:
        // The number of active expenses shows only when this month has a cost: 3 active with a
        // month total of 0 give 0.
        return d.expenses.monthExpenseTotal > kTolerance ? d.expenses.activeExpenseCount : 0;
    case ReportsTab::Debts:
        if (!d.debts)
            return std::nullopt;
        return d.debts->openDebtCount + d.debts->dueInstallmentCount;
    case ReportsTab::Repairs:
        return d.tickets.overdueCount + d.tickets.readyCount;
    case ReportsTab::Inventory:
        return d.stock.lowStockAlertCount;
    case ReportsTab::Expenses:
        // The damages part is the length of the shortened list, so it adds at most 5.
        return d.expenses.activeExpenseCount + int(d.damages.latestDamages.size());
    }
    // Reached only by a value outside the enum. The switch has no default, which lets compilers
    // warn when a new tab is not handled.
    return 0;
}
