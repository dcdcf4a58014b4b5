/*
 * Works out the profit of any period from dated records held as whole cents. Each setter applies
 * its own rule to one list and stores the results by time with running sums, so a period is read
 * without walking the records again. Expenses are the exception: they are kept whole, since how
 * often they occur depends on the period asked. The terms of a period are read over the same
 * closed range and combined into one profit, which the daily and monthly series ask for once per
 * point. Setters replace their term and may come in any order, but a window affects only those
 * called after it.
 */
#include "reports/rules/profit_ledger.h"

#include "core/money_format.h"
#include "inventory/rules/sale_money.h"
#include "receivables/rules/expense_figures.h"
#include "retail/engine/retail_sale_figures.h"
#include "tickets/device_runs.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

// Whole amounts below 1e13 are multiplied as integers: the largest result, about 1e15, is far
// inside 64 bits.
qint64 moneyCents(double amount)
{
    // NaN and infinity have no integer value; counted as 0, they cannot spoil the running sums
    // they would enter.
    if (!std::isfinite(amount))
        return 0;
    // Most amounts are whole: their cents are exact without any rounding.
    if (std::abs(amount) < 1e13 && amount == std::trunc(amount))
        return qint64(amount) * 100;
    // The product has to be rounded, not cut off: 19.99 * 100 is slightly under 1999 in binary,
    // and a plain cast would lose a cent.
    return std::llround(roundMoney(amount) * 100.0);
}

// Entries of 10, -3 and 5 cents give the running sums 10, 7 and 12. Times and sums share
// positions; the second sums are either as long as the times or empty.
TimedCents::TimedCents(std::vector<Entry> entries, bool withSecond)
{
    // range() searches the times by halves, so they must ascend. Callers may pass entries in any
    // order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.atMs < b.atMs; });
    m_times.reserve(entries.size());
    m_prefix.reserve(entries.size());
    if (withSecond)
        m_secondPrefix.reserve(entries.size());
    qint64 running = 0;
    qint64 secondRunning = 0;
    for (const Entry& e : entries) {
        running += e.cents;
        m_times.push_back(e.atMs);
        m_prefix.push_back(running);
        if (withSecond) {
            secondRunning += e.secondCents;
            m_secondPrefix.push_back(secondRunning);
        }
    }
}

// With times 10, 20, 20, 30, the range 20 to 25 gives {1, 3}: lower_bound finds the first 20,
// upper_bound the first time past 25. Entries exactly on either end are therefore included.
std::pair<size_t, size_t> TimedCents::range(qint64 fromMs, qint64 toMs) const
{
    if (toMs < fromMs || m_times.empty())
        return {0, 0};
    const auto first = std::lower_bound(m_times.begin(), m_times.end(), fromMs);
    const auto past = std::upper_bound(first, m_times.end(), toMs);
    return {size_t(first - m_times.begin()), size_t(past - m_times.begin())};
}

// Takes the sum up to the last entry less the sum before the first. With running sums 10, 7, 12,
// the positions {1, 3} give 12 - 10 = 2, which is -3 + 5.
qint64 TimedCents::sumOf(const std::vector<qint64>& prefix, std::pair<size_t, size_t> range)
{
    const auto [begin, end] = range;
    // The positions come from the list of times, so for a list built without second amounts they
    // lie past the empty second sums; this check turns that into 0 instead of a read out of
    // bounds.
    if (begin >= end || end > prefix.size())
        return 0;
    return prefix[end - 1] - (begin == 0 ? 0 : prefix[begin - 1]);
}

qint64 TimedCents::sumBetween(qint64 fromMs, qint64 toMs) const
{
    return sumOf(m_prefix, range(fromMs, toMs));
}

qint64 TimedCents::secondSumBetween(qint64 fromMs, qint64 toMs) const
{
    return sumOf(m_secondPrefix, range(fromMs, toMs));
}

void ProfitLedger::setRepairs(RecordSpan<DeviceModel> devices, RecordSpan<DevicePaymentModel> payments)
{
    setRepairs(devices, TicketPaidSums(payments));
}

void ProfitLedger::setRepairs(RecordSpan<DeviceModel> devices, const TicketPaidSums& paid)
{
    // Each ticket reads the sum of its own payments, summed once per reload, not walked per ticket.
    std::vector<TimedCents::Entry> entries;
    // Status and window are tested before the profit is worked out, so tickets that cannot count
    // cost nothing more.
    for (const DeviceModel& d : devices) {
        if (!d.hasStatus(DeviceStatus::Delivered) || !inWindow(d.updatedAt))
            continue;
        const double gross = grossProfitFromSums(d, paid);
        entries.push_back({d.updatedAt, moneyCents(gross)});
    }
    m_repairs = TimedCents(std::move(entries));
}

void ProfitLedger::setRetail(RecordSpan<RetailSaleModel> sales, RecordSpan<RetailSaleReturnModel> returns)
{
    const RetailSaleFigures::ReturnSumsBySale sums = RetailSaleFigures::returnSumsBySale(returns);
    // Gives sales without returns a lasting object to refer to, so the loop neither copies nor
    // builds sums for them.
    static const RetailSaleFigures::ReturnSums noReturns;
    std::vector<TimedCents::Entry> entries;
    entries.reserve(sales.size());
    for (const RetailSaleModel& s : sales) {
        if (!inWindow(s.createdAt))
            continue;
        // A sale without an id cannot be matched to returns and is taken as having none.
        const auto it = s.id ? sums.constFind(*s.id) : sums.constEnd();
        const RetailSaleFigures::ReturnSums& r = it == sums.constEnd() ? noReturns : it.value();
        entries.push_back({s.createdAt, moneyCents(RetailSaleFigures::profitFromSale(s, r)),
                           moneyCents(RetailSaleFigures::netTotal(s, r))});
    }
    // The flag keeps the net total as the second amount; without it retailRevenueBetween would
    // read 0.
    m_retail = TimedCents(std::move(entries), true);
}

void ProfitLedger::setPartSales(RecordSpan<InventorySaleModel> sales,
                                RecordSpan<InventorySaleReturnModel> returns)
{
    const SaleReturnsIndex index(returns);
    std::vector<TimedCents::Entry> entries;
    entries.reserve(sales.size());
    for (const InventorySaleModel& s : sales) {
        if (!inWindow(s.soldAt))
            continue;
        // Profit, paid amount and total all come from the returns index, so the paid share is
        // measured on the same basis as the profit it scales.
        const double recognised = RetailSaleFigures::recognizedProfitFromPaid(index.netProfit(s), index.effectivePaid(s),
                                                                              index.netTotal(s));
        entries.push_back({s.soldAt, moneyCents(recognised)});
    }
    m_partSales = TimedCents(std::move(entries));
}

void ProfitLedger::setDamages(RecordSpan<InventoryDamageModel> damages)
{
    std::vector<TimedCents::Entry> entries;
    for (const InventoryDamageModel& d : damages) {
        // Damages with another resolution are no loss to this ledger. The loss is stored as it is
        // and subtracted only in Terms::profit().
        if (d.resolution == InventoryDamageResolution::WorkshopLoss && inWindow(d.damagedAt))
            entries.push_back({d.damagedAt, moneyCents(d.workshopLossAmount())});
    }
    m_damages = TimedCents(std::move(entries));
}

void ProfitLedger::setCollections(RecordSpan<ExternalDebtPaymentModel> payments)
{
    std::vector<TimedCents::Entry> entries;
    entries.reserve(payments.size());
    for (const ExternalDebtPaymentModel& p : payments) {
        if (inWindow(p.createdAt))
            entries.push_back({p.createdAt, moneyCents(p.amount)});
    }
    m_collections = TimedCents(std::move(entries));
}

void ProfitLedger::setExpenses(RecordSpan<ExpenseModel> expenses)
{
    // Unlike the other setters this one appends to a member, so a reload without the clear would
    // count each expense twice. The window is not applied here.
    m_expenses.clear();
    for (const ExpenseModel& e : expenses) {
        // Only active expenses with an amount ever occur; the rest need no count.
        if (e.isActive && e.amount > 0)
            m_expenses.push_back({e, moneyCents(e.amount)});
    }
}

// Multiplies the cents of one occurrence by the occurrences in the period: 5000 cents occurring 3
// times add 15000. Each call walks all kept expenses, so its cost grows with their number.
qint64 ProfitLedger::expensesBetween(qint64 fromMs, qint64 toMs) const
{
    if (toMs < fromMs)
        return 0;
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs);
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(toMs);
    qint64 total = 0;
    for (const ExpenseTerm& e : m_expenses)
        total += e.cents * expenseOccurrenceCountBetween(e.expense, from, to);
    return total;
}

ProfitLedger::Terms ProfitLedger::termsBetween(qint64 fromMs, qint64 toMs) const
{
    Terms t;
    if (toMs < fromMs)
        return t;
    t.repairs = m_repairs.sumBetween(fromMs, toMs);
    t.retail = m_retail.sumBetween(fromMs, toMs);
    t.partSales = m_partSales.sumBetween(fromMs, toMs);
    t.damageLoss = m_damages.sumBetween(fromMs, toMs);
    t.expenses = expensesBetween(fromMs, toMs);
    t.collections = m_collections.sumBetween(fromMs, toMs);
    return t;
}

// Neighbouring periods neither overlap nor leave a gap: one ends 1 ms before the next begins, so a
// record falls in exactly one day.
LocalPeriod localDayPeriod(const QDate& day)
{
    return {day.startOfDay().toMSecsSinceEpoch(), day.addDays(1).startOfDay().toMSecsSinceEpoch() - 1};
}

LocalPeriod localMonthPeriod(int year, int month)
{
    const QDate first(year, month, 1);
    return {first.startOfDay().toMSecsSinceEpoch(), first.addMonths(1).startOfDay().toMSecsSinceEpoch() - 1};
}

std::vector<ProfitPoint> dailyProfitLast7Days(const ProfitLedger& ledger, const QDate& today)
{
    std::vector<ProfitPoint> points;
    points.reserve(7);
    for (int n = 6; n >= 0; --n) {
        const QDate day = today.addDays(-n);
        const LocalPeriod p = localDayPeriod(day);
        points.push_back({day.startOfDay(), centsToMoney(ledger.profitBetween(p.fromMs, p.toMs))});
    }
    return points;
}

std::vector<ProfitPoint> monthlyProfitLast6Months(const ProfitLedger& ledger, const QDate& today)
{
    std::vector<ProfitPoint> points;
    points.reserve(6);
    // Stepping from the 1st avoids the shortening of long months: the 31st less one month may land
    // on the 28th. From January 2024, five months back is 1 August 2023, so the year is read from
    // the stepped date too.
    const QDate current(today.year(), today.month(), 1);
    for (int n = 5; n >= 0; --n) {
        const QDate first = current.addMonths(-n);
        const LocalPeriod p = localMonthPeriod(first.year(), first.month());
        points.push_back({first.startOfDay(), centsToMoney(ledger.profitBetween(p.fromMs, p.toMs))});
    }
    return points;
}
