#pragma once

#include "data/receivables_records.h"
#include "data/record_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

// What the expenses add up to. No occurrence of an expense is ever stored: a recurring
// expense happens `recurrenceInterval` times in every period of its unit (day, week, calendar
// month, year), period k starting k units after its first due moment; a one-time expense
// happens once, at its first due moment. Everything here is recomputed from the list and the
// given time, in local time, at each call.
//
// Period k is counted from the first due moment itself (k calendar months later for months,
// the day of month clamped to the target month), never from the previous period: a monthly
// expense first due on the 31st falls on the 28th in February and on the 31st again in March.
// Day and week periods step by calendar days at the first due moment's time of day, so a
// daylight-saving change moves nothing.

// 1 for a one-time expense, else the interval held to 1..999.
int expenseOccurrencesPerPeriod(const ExpenseModel& expense);
// The most periods one count walks past its range's start: about a hundred years (two
// hundred for yearly expenses), whatever the range asked.
qint64 expensePeriodGuardLimit(const ExpenseModel& expense);

// The start of the period that holds `t`; the first due moment when `t` is not after it.
// None for an expense without a first due moment.
std::optional<QDateTime> expensePeriodStartFor(const ExpenseModel& expense, const QDateTime& t);
// The occurrences of period `index` (0 is the first), earliest first; empty for a one-time
// expense or one without a first due moment.
std::vector<QDateTime> expenseOccurrencesInPeriod(const ExpenseModel& expense, qint64 index);

// Occurrences of an active expense with a positive amount and a first due moment, from
// `from` to `to`, both ends included; 0 when `to` is before `from`.
qint64 expenseOccurrenceCountBetween(const ExpenseModel& expense, const QDateTime& from, const QDateTime& to);
// The sum of amount × occurrences over every expense; not rounded.
double expenseTotalBetween(RecordSpan<ExpenseModel> expenses, const QDateTime& from, const QDateTime& to);
// From the 1st of the month of `now` at 00:00 to one millisecond before the next 1st.
double monthExpenseTotal(RecordSpan<ExpenseModel> expenses, const QDateTime& now);
// From the local midnight of `now` to the end of that day.
double todayExpenseTotal(RecordSpan<ExpenseModel> expenses, const QDateTime& now);

// The first occurrence at or after the local midnight of `now`: an occurrence earlier today
// still counts as today's. None for an inactive expense, one without a first due moment, and
// a one-time expense dated before today.
std::optional<QDateTime> nextDueForExpense(const ExpenseModel& expense, const QDateTime& now);
// The active expenses that have a next due date, earliest first.
std::vector<ExpenseModel> upcomingExpenses(RecordSpan<ExpenseModel> expenses, const QDateTime& now);

// Active, then by next due time (the first due moment when there is none), then the most
// recently changed first.
std::vector<ExpenseModel> sortedExpenses(RecordSpan<ExpenseModel> expenses, const QDateTime& now);

// The recurrence in words: "One-time", "Daily"..., with "• n times per day" for n above 1.
struct ExpenseLabel
{
    QString ar;
    QString en;
};
ExpenseLabel expenseRecurrenceLabel(ExpenseRecurrenceUnit unit, qint64 interval);
