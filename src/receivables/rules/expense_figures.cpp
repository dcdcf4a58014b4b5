#include "receivables/rules/expense_figures.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <tuple>

namespace {

constexpr int kMaxOccurrencesPerPeriod = 999;
constexpr int kLastMsOfDay = 86'400'000 - 1;

// A local wall-clock moment: a calendar day and a time of day in milliseconds. Every
// occurrence of an expense sits at its first due moment's time of day, so comparing wall
// times keeps the counting in whole calendar days and no clock change can move it.
struct Wall
{
    qint64 day = 0; // Julian day
    int ms = 0;
    friend auto operator<=>(const Wall&, const Wall&) = default;
};

Wall wallOf(const QDateTime& t)
{
    return {t.date().toJulianDay(), t.time().msecsSinceStartOfDay()};
}

// The local wall time of a stored moment through the C library, which reads the zone once:
// the page reads every expense's first due moment several times per rebuild, and a QDateTime
// conversion looks the zone up again each time.
std::optional<Wall> localWallOf(qint64 ms)
{
    const qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const std::time_t t = std::time_t(secs);
    std::tm parts{};
    if (!localtime_r(&t, &parts))
        return std::nullopt;
    const QDate date(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    if (!date.isValid())
        return std::nullopt;
    const int msOfDay = ((parts.tm_hour * 60 + parts.tm_min) * 60 + std::min(parts.tm_sec, 59)) * 1000
                        + int(ms - secs * 1000);
    return Wall{date.toJulianDay(), msOfDay};
}

// The layout of one expense's periods, read once per call.
struct Periods
{
    ExpenseRecurrenceUnit unit = ExpenseRecurrenceUnit::None;
    QDate firstDate;
    int timeMs = 0;
    qint64 count = 1;

    Wall first() const { return {firstDate.toJulianDay(), timeMs}; }

    QDate startDate(qint64 k) const
    {
        switch (unit) {
        case ExpenseRecurrenceUnit::Day: return firstDate.addDays(k);
        case ExpenseRecurrenceUnit::Week: return firstDate.addDays(7 * k);
        case ExpenseRecurrenceUnit::Month: return firstDate.addMonths(int(k));
        case ExpenseRecurrenceUnit::Year: return firstDate.addMonths(int(12 * k));
        case ExpenseRecurrenceUnit::None: break;
        }
        return firstDate;
    }

    // The period that holds `t`, for a `t` after the first due moment.
    qint64 indexOf(const Wall& t) const
    {
        const QDate date = QDate::fromJulianDay(t.day);
        qint64 k = 0;
        switch (unit) {
        case ExpenseRecurrenceUnit::Day: k = t.day - firstDate.toJulianDay(); break;
        case ExpenseRecurrenceUnit::Week: k = (t.day - firstDate.toJulianDay()) / 7; break;
        case ExpenseRecurrenceUnit::Month:
            k = 12 * qint64(date.year() - firstDate.year()) + (date.month() - firstDate.month());
            break;
        case ExpenseRecurrenceUnit::Year: k = date.year() - firstDate.year(); break;
        case ExpenseRecurrenceUnit::None: return 0;
        }
        if (k > 0 && Wall{startDate(k).toJulianDay(), timeMs} > t)
            --k;
        return std::max<qint64>(0, k);
    }

    // Whole days from the start of period k to the next start (at least 1).
    qint64 span(qint64 k) const
    {
        return std::max<qint64>(1, startDate(k).daysTo(startDate(k + 1)));
    }

    // Day offset of occurrence i within a period of `span` days.
    qint64 offset(qint64 i, qint64 span) const
    {
        if (unit == ExpenseRecurrenceUnit::Day)
            return 0;
        return std::min(span - 1, span * i / count);
    }

    // Occurrences of period k whose day offset is at most `days` (all of them from span - 1).
    qint64 occurrencesThroughDay(qint64 k, qint64 days) const
    {
        if (days < 0)
            return 0;
        if (unit == ExpenseRecurrenceUnit::Day)
            return count;
        const qint64 s = span(k);
        if (days >= s - 1)
            return count;
        // offset(i) <= days  <=>  s * i < (days + 1) * count
        return std::min(count, ((days + 1) * count + s - 1) / s);
    }

    // Occurrences at or before `t` (inclusive) or strictly before it, from period 0 on.
    qint64 countThrough(const Wall& t, bool inclusive) const
    {
        const Wall f = first();
        if (inclusive ? t < f : t <= f)
            return 0;
        const qint64 k = indexOf(t);
        const QDate start = startDate(k);
        const bool dayHolds = inclusive ? timeMs <= t.ms : timeMs < t.ms;
        const qint64 days = start.daysTo(QDate::fromJulianDay(t.day)) - (dayHolds ? 0 : 1);
        return k * count + occurrencesThroughDay(k, days);
    }
};

std::optional<Periods> periodsOf(const ExpenseModel& e)
{
    if (e.firstDueAt <= 0)
        return std::nullopt;
    const std::optional<Wall> first = localWallOf(e.firstDueAt);
    if (!first)
        return std::nullopt;
    Periods p;
    p.unit = e.recurrenceUnit;
    p.firstDate = QDate::fromJulianDay(first->day);
    p.timeMs = first->ms;
    p.count = expenseOccurrencesPerPeriod(e);
    return p;
}

QDateTime localAt(const QDate& date, int ms)
{
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms), Qt::LocalTime);
}

bool counts(const ExpenseModel& e)
{
    return e.isActive && e.amount > 0 && e.firstDueAt > 0;
}

qint64 countBetween(const ExpenseModel& e, const Wall& from, const Wall& to)
{
    if (!counts(e) || to < from)
        return 0;
    const std::optional<Periods> p = periodsOf(e);
    if (!p)
        return 0;
    const Wall first = p->first();
    if (p->unit == ExpenseRecurrenceUnit::None)
        return from <= first && first <= to ? 1 : 0;
    // The whole periods between the ends count `count` each; only the two end periods are
    // looked into. No count reaches further than the guard past the range's start.
    const qint64 fromIndex = from <= first ? 0 : p->indexOf(from);
    const qint64 lastIndex = fromIndex + expensePeriodGuardLimit(e) - 1;
    const qint64 through = to >= first && p->indexOf(to) > lastIndex ? (lastIndex + 1) * p->count
                                                                        : p->countThrough(to, true);
    return std::max<qint64>(0, through - p->countThrough(from, false));
}

std::optional<Wall> nextDueWall(const ExpenseModel& e, const Wall& today)
{
    if (!e.isActive)
        return std::nullopt;
    const std::optional<Periods> p = periodsOf(e);
    if (!p)
        return std::nullopt;
    const Wall first = p->first();
    if (first >= today)
        return first;
    if (p->unit == ExpenseRecurrenceUnit::None)
        return std::nullopt;
    const qint64 k = p->indexOf(today);
    const QDate start = p->startDate(k);
    const qint64 wanted = start.daysTo(QDate::fromJulianDay(today.day));
    const qint64 span = p->span(k);
    // The first occurrence whose day offset reaches today's: i >= wanted * count / span.
    const qint64 i = (wanted * p->count + span - 1) / span;
    if (i < p->count && p->offset(i, span) >= wanted)
        return Wall{start.addDays(p->offset(i, span)).toJulianDay(), p->timeMs};
    return Wall{p->startDate(k + 1).toJulianDay(), p->timeMs};
}

std::optional<QDateTime> nextDueFrom(const ExpenseModel& e, const Wall& today)
{
    const std::optional<Wall> next = nextDueWall(e, today);
    if (!next)
        return std::nullopt;
    return localAt(QDate::fromJulianDay(next->day), next->ms);
}

Wall todayOf(const QDateTime& now)
{
    return {now.date().toJulianDay(), 0};
}

double totalBetween(RecordSpan<ExpenseModel> expenses, const Wall& from, const Wall& to)
{
    double total = 0.0;
    for (const ExpenseModel& e : expenses) {
        if (const qint64 n = countBetween(e, from, to))
            total += e.amount * double(n);
    }
    return total;
}

} // namespace

int expenseOccurrencesPerPeriod(const ExpenseModel& expense)
{
    if (!expense.isRecurring())
        return 1;
    return int(std::clamp<qint64>(expense.recurrenceInterval, 1, kMaxOccurrencesPerPeriod));
}

qint64 expensePeriodGuardLimit(const ExpenseModel& expense)
{
    switch (expense.recurrenceUnit) {
    case ExpenseRecurrenceUnit::Day: return 36'600;
    case ExpenseRecurrenceUnit::Week: return 5'200;
    case ExpenseRecurrenceUnit::Month: return 1'200;
    case ExpenseRecurrenceUnit::Year: return 200;
    case ExpenseRecurrenceUnit::None: break;
    }
    return 1;
}

std::optional<QDateTime> expensePeriodStartFor(const ExpenseModel& expense, const QDateTime& t)
{
    const std::optional<Periods> p = periodsOf(expense);
    if (!p)
        return std::nullopt;
    const Wall wall = wallOf(t);
    if (wall <= p->first() || p->unit == ExpenseRecurrenceUnit::None)
        return localAt(p->firstDate, p->timeMs);
    return localAt(p->startDate(p->indexOf(wall)), p->timeMs);
}

std::vector<QDateTime> expenseOccurrencesInPeriod(const ExpenseModel& expense, qint64 index)
{
    std::vector<QDateTime> out;
    const std::optional<Periods> p = periodsOf(expense);
    if (!p || p->unit == ExpenseRecurrenceUnit::None || index < 0)
        return out;
    const QDate start = p->startDate(index);
    const qint64 span = p->span(index);
    out.reserve(std::size_t(p->count));
    for (qint64 i = 0; i < p->count; ++i)
        out.push_back(localAt(start.addDays(p->offset(i, span)), p->timeMs));
    return out;
}

qint64 expenseOccurrenceCountBetween(const ExpenseModel& expense, const QDateTime& from, const QDateTime& to)
{
    return countBetween(expense, wallOf(from), wallOf(to));
}

double expenseTotalBetween(RecordSpan<ExpenseModel> expenses, const QDateTime& from, const QDateTime& to)
{
    return totalBetween(expenses, wallOf(from), wallOf(to));
}

double monthExpenseTotal(RecordSpan<ExpenseModel> expenses, const QDateTime& now)
{
    const QDate first(now.date().year(), now.date().month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    return totalBetween(expenses, {first.toJulianDay(), 0}, {last.toJulianDay(), kLastMsOfDay});
}

double todayExpenseTotal(RecordSpan<ExpenseModel> expenses, const QDateTime& now)
{
    // To the end of the calendar day, which is not 24 hours long on a clock change.
    const qint64 day = now.date().toJulianDay();
    return totalBetween(expenses, {day, 0}, {day, kLastMsOfDay});
}

std::optional<QDateTime> nextDueForExpense(const ExpenseModel& expense, const QDateTime& now)
{
    return nextDueFrom(expense, todayOf(now));
}

std::vector<ExpenseModel> upcomingExpenses(RecordSpan<ExpenseModel> expenses, const QDateTime& now)
{
    // Each next due date once, not once per comparison of the sort.
    const Wall today = todayOf(now);
    std::vector<std::pair<Wall, const ExpenseModel*>> due;
    for (const ExpenseModel& e : expenses) {
        if (!e.isActive)
            continue;
        if (const std::optional<Wall> next = nextDueWall(e, today))
            due.emplace_back(*next, &e);
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ExpenseModel> out;
    out.reserve(due.size());
    for (const auto& [ms, e] : due)
        out.push_back(*e);
    return out;
}

std::vector<ExpenseModel> sortedExpenses(RecordSpan<ExpenseModel> expenses, const QDateTime& now)
{
    const Wall today = todayOf(now);
    // Due times compare as local wall times; an expense without a first due moment sorts
    // first among its group, as its 0 would.
    struct Key
    {
        bool inactive;
        Wall due;
        qint64 minusUpdatedAt;
        const ExpenseModel* expense;
    };
    std::vector<Key> keys;
    keys.reserve(expenses.size());
    for (const ExpenseModel& e : expenses) {
        std::optional<Wall> due = nextDueWall(e, today);
        if (!due)
            due = e.firstDueAt > 0 ? localWallOf(e.firstDueAt) : std::nullopt;
        keys.push_back({!e.isActive, due.value_or(Wall{std::numeric_limits<qint64>::min(), 0}), -e.updatedAt, &e});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(a.inactive, a.due, a.minusUpdatedAt) < std::tie(b.inactive, b.due, b.minusUpdatedAt);
    });
    std::vector<ExpenseModel> out;
    out.reserve(keys.size());
    for (const Key& k : keys)
        out.push_back(*k.expense);
    return out;
}

ExpenseLabel expenseRecurrenceLabel(ExpenseRecurrenceUnit unit, qint64 interval)
{
    struct Words
    {
        const char16_t* baseAr;
        const char16_t* baseEn;
        const char16_t* perAr;
        const char16_t* perEn;
    };
    Words w{};
    switch (unit) {
    case ExpenseRecurrenceUnit::None: return {QStringLiteral("مرة واحدة"), QStringLiteral("One-time")};
    case ExpenseRecurrenceUnit::Day: w = {u"يومي", u"Daily", u"باليوم", u"per day"}; break;
    case ExpenseRecurrenceUnit::Week: w = {u"أسبوعي", u"Weekly", u"بالأسبوع", u"per week"}; break;
    case ExpenseRecurrenceUnit::Month: w = {u"شهري", u"Monthly", u"بالشهر", u"per month"}; break;
    case ExpenseRecurrenceUnit::Year: w = {u"سنوي", u"Yearly", u"بالسنة", u"per year"}; break;
    }
    const QString baseAr = QString::fromUtf16(w.baseAr);
    const QString baseEn = QString::fromUtf16(w.baseEn);
    const qint64 n = std::clamp<qint64>(interval, 1, kMaxOccurrencesPerPeriod);
    if (n == 1)
        return {baseAr, baseEn};
    const QString times = QString::number(n);
    return {baseAr + QStringLiteral(" • ") + times + QStringLiteral(" مرات ") + QString::fromUtf16(w.perAr),
            baseEn + QStringLiteral(" • ") + times + QStringLiteral(" times ") + QString::fromUtf16(w.perEn)};
}
