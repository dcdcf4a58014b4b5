// The figures of the expenses page over 2,000 expenses (every unit, some of them daily 999
// times a day, first due up to three years back): this month's and today's totals, the
// upcoming list and the sorted list, each against one plain pass that only sums the same
// rows' amounts. The page computes all four at each rebuild; the goal is under 16 ms in all.
#include "receivables/rules/expense_figures.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDateTime>

#include <vector>

namespace {

const std::vector<ExpenseModel>& expenses()
{
    static const std::vector<ExpenseModel> list = [] {
        std::vector<ExpenseModel> out;
        const QDateTime start(QDate(2023, 3, 31), QTime(9, 30));
        const ExpenseRecurrenceUnit units[] = {ExpenseRecurrenceUnit::None, ExpenseRecurrenceUnit::Day,
                                               ExpenseRecurrenceUnit::Week, ExpenseRecurrenceUnit::Month,
                                               ExpenseRecurrenceUnit::Year};
        for (int i = 0; i < 2000; ++i) {
            ExpenseModel e;
            e.id = i + 1;
            e.categoryId = 1 + i % 12;
            e.amount = 1000 + i;
            e.recurrenceUnit = units[i % 5];
            // One in ten daily expenses counts 999 times a day.
            e.recurrenceInterval = e.recurrenceUnit == ExpenseRecurrenceUnit::Day && i % 50 == 1 ? 999 : 1 + i % 4;
            e.firstDueAt = start.addDays(i % 1100).toMSecsSinceEpoch();
            e.isActive = i % 9 != 0;
            e.updatedAt = e.firstDueAt + i;
            out.push_back(e);
        }
        return out;
    }();
    return list;
}

const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 30));

void BM_ExpensePlainSum(benchmark::State& state)
{
    for (auto _ : state) {
        double total = 0;
        for (const ExpenseModel& e : expenses()) {
            if (e.isActive)
                total += e.amount;
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_ExpenseMonthTotal(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(monthExpenseTotal(expenses(), kNow));
}

void BM_ExpenseTodayTotal(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(todayExpenseTotal(expenses(), kNow));
}

void BM_ExpenseUpcoming(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(upcomingExpenses(expenses(), kNow));
}

void BM_ExpenseSortedList(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sortedExpenses(expenses(), kNow));
}

void BM_ExpensePageFigures(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(monthExpenseTotal(expenses(), kNow));
        benchmark::DoNotOptimize(todayExpenseTotal(expenses(), kNow));
        benchmark::DoNotOptimize(upcomingExpenses(expenses(), kNow));
        benchmark::DoNotOptimize(sortedExpenses(expenses(), kNow));
    }
}

} // namespace

BENCHMARK(BM_ExpensePlainSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpenseMonthTotal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpenseTodayTotal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpenseUpcoming)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpenseSortedList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpensePageFigures)->Unit(benchmark::kMillisecond);
