#pragma once

#include "data/inventory_records.h"
#include "data/receivables_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"
#include "data/ticket_paid_sums.h"
#include "data/ticket_records.h"
#include "inventory/rules/stock_alerts.h"
#include "reports/rules/dashboard_counts.h"
#include "reports/rules/profit_ledger.h"
#include "reports/rules/report_receivables.h"

#include <QtCore/QDateTime>

#include <optional>
#include <span>
#include <vector>

// The figures of the reports page, in groups that each go stale with their own tables only.
// Every sum is added in whole cents.

// devices, device_payments, inventory_damages (the repair profit is net of damage losses).
struct ReportTicketFigures
{
    int openCount = 0;
    int deliveredCount = 0;
    int notRepairedCount = 0;
    int readyCount = 0;
    int inRepairCount = 0;
    int overdueCount = 0;  // at the figures' time
    struct Latest
    {
        DeviceModel device;
        double remaining = 0.0;  // estimated cost less what was paid, never below 0
    };
    std::vector<Latest> latestDevices;  // the 6 last updated
    double totalEstimated = 0.0;
    double totalPaid = 0.0;
    double totalRemaining = 0.0;
    double totalPartsCost = 0.0;
    double totalRepairProfit = 0.0;
    std::vector<TopStat> commonIssues;
    std::vector<TopStat> commonDevices;
};
ReportTicketFigures reportTicketFigures(RecordSpan<DeviceModel> devices,
                                        RecordSpan<DevicePaymentModel> payments,
                                        RecordSpan<InventoryDamageModel> damages, qint64 nowMs);
// The same, over the payments summed per ticket.
ReportTicketFigures reportTicketFigures(RecordSpan<DeviceModel> devices, const TicketPaidSums& paid,
                                        RecordSpan<InventoryDamageModel> damages, qint64 nowMs);

// inventory_items, retail_products.
struct ReportStockFigures
{
    std::vector<LowStockAlertModel> stockAlerts;  // the first 8
    int lowStockAlertCount = 0;
    double inventoryStockValue = 0.0;
    double retailStockCostValue = 0.0;
};
ReportStockFigures reportStockFigures(RecordSpan<InventoryItemModel> items,
                                      RecordSpan<RetailProductModel> products);

// retail_sales, retail_sale_returns; inventory_sales, inventory_sale_returns.
struct ReportSalesFigures
{
    struct RetailLine
    {
        RetailSaleModel sale;
        double remaining = 0.0;
    };
    struct PartLine
    {
        InventorySaleModel sale;
        double remaining = 0.0;
    };
    std::vector<RetailLine> latestRetailSales;  // the 6 newest
    std::vector<PartLine> latestPartSales;      // the 6 newest
    double retailCreditDue = 0.0;
    double inventoryCreditDue = 0.0;
};
void fillRetailSalesFigures(ReportSalesFigures& figures, RecordSpan<RetailSaleModel> sales,
                            RecordSpan<RetailSaleReturnModel> returns);
void fillPartSalesFigures(ReportSalesFigures& figures, RecordSpan<InventorySaleModel> sales,
                          RecordSpan<InventorySaleReturnModel> returns);

// inventory_damages.
struct ReportDamageFigures
{
    std::vector<InventoryDamageModel> latestDamages;  // the 5 newest
    double totalDamageLoss = 0.0;
};
ReportDamageFigures reportDamageFigures(RecordSpan<InventoryDamageModel> damages);

// expenses, at a moment (the totals and next due dates move with the date).
struct ReportExpenseFigures
{
    struct Upcoming
    {
        ExpenseModel expense;
        std::optional<qint64> nextDueMs;
    };
    std::vector<Upcoming> nextExpenses;  // the 5 soonest
    double todayExpenseTotal = 0.0;
    double monthExpenseTotal = 0.0;
    int activeExpenseCount = 0;
};
ReportExpenseFigures reportExpenseFigures(RecordSpan<ExpenseModel> expenses, const QDateTime& now);

// The profits of the day and of its month: what the home and the shell's tiles show, read
// from the full ledger or from one kept to that month (ProfitLedger::setWindow).
struct ReportPeriodProfits
{
    double todayProfit = 0.0;
    double monthProfit = 0.0;
    double todayRetailProfit = 0.0;
    double todayRetailRevenue = 0.0;
    double monthRetailProfit = 0.0;
    double monthRetailRevenue = 0.0;
};
ReportPeriodProfits reportPeriodProfits(const ProfitLedger& ledger, const QDate& today);

// Every table with a profit term, at a date.
struct ReportProfitFigures : ReportPeriodProfits
{
    std::vector<ProfitPoint> dailyProfits;    // 7, oldest first
    std::vector<ProfitPoint> monthlyProfits;  // 6, oldest first
    double maxMonthlyProfit = 0.0;            // the month bars' scale; 0 when no month is above 0
};
ReportProfitFigures reportProfitFigures(const ProfitLedger& ledger, const QDate& today);

// The receivables as the page reads them, derived from the provider's lists.
struct ReportDebtFigures
{
    std::vector<ReportDebtEntry> openDebts;  // the first 8 of the ledger
    int openDebtCount = 0;
    double totalDebtAmount = 0.0;
    double customerDebtRemaining = 0.0;
    double externalDebtRemaining = 0.0;
    std::vector<ReportInstallmentProgress> dueInstallments;  // the first 8 with something due now
    int dueInstallmentCount = 0;
    double totalInstallmentRemainingAmount = 0.0;
    double totalInstallmentDueNow = 0.0;
};
ReportDebtFigures reportDebtFigures(const ReportReceivables& receivables);

// The whole snapshot the page's sections, tabs and header card read.
struct ReportsData
{
    ReportTicketFigures tickets;
    ReportStockFigures stock;
    ReportSalesFigures sales;
    ReportDamageFigures damages;
    ReportExpenseFigures expenses;
    ReportProfitFigures profits;
    std::optional<ReportDebtFigures> debts;  // none until the receivables provider is installed
    double stockValue() const { return stock.inventoryStockValue + stock.retailStockCostValue; }
};

// What the cards of the six tabs carry; the badges that need the receivables are none without
// them.
enum class ReportsTab { Overview, Finance, Debts, Repairs, Inventory, Expenses };
inline constexpr int kReportsTabCount = 6;
std::optional<int> reportsTabBadge(ReportsTab tab, const ReportsData& data);
