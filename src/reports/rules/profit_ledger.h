#pragma once

#include "data/inventory_records.h"
#include "data/receivables_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"
#include "data/ticket_paid_sums.h"
#include "data/ticket_records.h"

#include <QtCore/QDateTime>

#include <limits>
#include <span>
#include <utility>
#include <vector>

// Money as whole cents: every amount enters a sum rounded to the cent (ties away from zero),
// so that a long list of small amounts adds up exactly, and becomes a real only to be shown or
// compared with a tenth of a cent of give.
qint64 moneyCents(double amount);
inline double centsToMoney(qint64 cents)
{
    return double(cents) / 100.0;
}

// Amounts keyed by an instant (epoch ms), with the sum over any closed range read in two
// binary searches: built once per reload of the tables behind it. Two amounts of the same
// records (a cashier sale's profit and its revenue) can share one list of instants.
class TimedCents
{
public:
    struct Entry
    {
        qint64 atMs = 0;
        qint64 cents = 0;
        qint64 secondCents = 0;  // kept only when the list is built with a second amount
    };
    TimedCents() = default;
    explicit TimedCents(std::vector<Entry> entries, bool withSecond = false);
    // Both ends included; 0 when `toMs` is before `fromMs`.
    qint64 sumBetween(qint64 fromMs, qint64 toMs) const;
    // The same over the second amounts (0 when there are none).
    qint64 secondSumBetween(qint64 fromMs, qint64 toMs) const;
    qint64 total() const { return m_prefix.empty() ? 0 : m_prefix.back(); }
    size_t size() const { return m_times.size(); }

private:
    // The entries [begin, end) of the closed range, as positions.
    std::pair<size_t, size_t> range(qint64 fromMs, qint64 toMs) const;
    static qint64 sumOf(const std::vector<qint64>& prefix, std::pair<size_t, size_t> range);

    std::vector<qint64> m_times;
    std::vector<qint64> m_prefix;        // m_prefix[i]: the sum of the first i + 1 entries
    std::vector<qint64> m_secondPrefix;  // the same of the second amounts, when kept
};

// The terms of a period's profit, each indexed by the time that places a record in a period:
//  - repairs: delivered tickets by their last update, what was paid on them less the part cost;
//  - retail: cashier sales by creation, their profit in proportion to the paid share;
//  - part sales: spare-part sales by sale time, the same rule over what their returns left;
//  - damage: parts damaged at the workshop's cost, by damage time, their total cost;
//  - collections: payments on external debts, by payment time;
//  - expenses: the occurrences of the active expenses, counted for each period asked.
// Payments and returns count with their ticket or sale, whatever their own time.
class ProfitLedger
{
public:
    // Keeps only the records placed inside [fromMs, toMs], both ends included, and works the
    // rules out for those alone: a ledger for the few periods inside the window (the home's day
    // and month), whose sums over them are the full ledger's. Set before the terms.
    void setWindow(qint64 fromMs, qint64 toMs)
    {
        m_windowFrom = fromMs;
        m_windowTo = toMs;
    }
    void setRepairs(RecordSpan<DeviceModel> devices, RecordSpan<DevicePaymentModel> payments);
    void setRepairs(RecordSpan<DeviceModel> devices, const TicketPaidSums& paid);
    void setRetail(RecordSpan<RetailSaleModel> sales, RecordSpan<RetailSaleReturnModel> returns);
    void setPartSales(RecordSpan<InventorySaleModel> sales,
                      RecordSpan<InventorySaleReturnModel> returns);
    void setDamages(RecordSpan<InventoryDamageModel> damages);
    void setCollections(RecordSpan<ExternalDebtPaymentModel> payments);
    void setExpenses(RecordSpan<ExpenseModel> expenses);

    struct Terms
    {
        qint64 repairs = 0;
        qint64 retail = 0;
        qint64 partSales = 0;
        qint64 damageLoss = 0;
        qint64 expenses = 0;
        qint64 collections = 0;
        qint64 profit() const { return repairs + retail + partSales - damageLoss - expenses + collections; }
    };
    // Every term over the period, both ends included to the millisecond; all 0 when the end
    // is before the start.
    Terms termsBetween(qint64 fromMs, qint64 toMs) const;
    qint64 profitBetween(qint64 fromMs, qint64 toMs) const { return termsBetween(fromMs, toMs).profit(); }

    qint64 retailProfitBetween(qint64 fromMs, qint64 toMs) const { return m_retail.sumBetween(fromMs, toMs); }
    qint64 retailRevenueBetween(qint64 fromMs, qint64 toMs) const { return m_retail.secondSumBetween(fromMs, toMs); }
    qint64 expensesBetween(qint64 fromMs, qint64 toMs) const;

private:
    bool inWindow(qint64 atMs) const { return atMs >= m_windowFrom && atMs <= m_windowTo; }
    qint64 m_windowFrom = std::numeric_limits<qint64>::min();
    qint64 m_windowTo = std::numeric_limits<qint64>::max();
    struct ExpenseTerm
    {
        ExpenseModel expense;
        qint64 cents = 0;
    };
    TimedCents m_repairs;
    TimedCents m_retail;  // each sale's profit, and its revenue as the second amount
    TimedCents m_partSales;
    TimedCents m_damages;
    TimedCents m_collections;
    std::vector<ExpenseTerm> m_expenses;
};

// The local calendar periods, both ends included: a day runs to the next local midnight less
// 1 ms (23 or 25 hours on a clock change), a month to the next 1st less 1 ms.
struct LocalPeriod
{
    qint64 fromMs = 0;
    qint64 toMs = 0;
};
LocalPeriod localDayPeriod(const QDate& day);
LocalPeriod localMonthPeriod(int year, int month);

// One point of a profit series: the local start of its day or month and the period's profit.
struct ProfitPoint
{
    QDateTime date;
    double profit = 0.0;
};
// Today and the six days before it, oldest first, stepping by calendar days.
std::vector<ProfitPoint> dailyProfitLast7Days(const ProfitLedger& ledger, const QDate& today);
// This month and the five before it, oldest first; this month counts to its end.
std::vector<ProfitPoint> monthlyProfitLast6Months(const ProfitLedger& ledger, const QDate& today);
