/*
 * Checks how often a recurring expense falls due in a range, when it is next due, and the totals,
 * list orders and labels built on that. Most cases are table rows run by one parameterised test
 * per rule. The date tests run in Berlin time, set by the BerlinTime fixture, so that days of 23
 * and 25 hours are covered. The tables are built before the fixture sets that zone, so the
 * parameterised tests rebuild each moment from its date and time before using it.
 */
#include "receivables/rules/expense_figures.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>

#include <ctime>
#include <optional>

namespace {

using Unit = ExpenseRecurrenceUnit;

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min).addMSecs(ms), Qt::LocalTime);
}

// The day's last millisecond. Ranges include both ends, so a day runs from at(y, m, d) to this,
// and an expense due on the next midnight falls outside.
QDateTime endOfDay(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(23, 59, 59, 999), Qt::LocalTime);
}

// firstDue becomes milliseconds here, by the zone in force at the call, so tests call this after
// the fixture has set the zone.
ExpenseModel expense(Unit unit, qint64 interval, const QDateTime& firstDue, double amount = 10, bool active = true)
{
    ExpenseModel e;
    e.id = 1;
    e.recurrenceUnit = unit;
    e.recurrenceInterval = interval;
    e.firstDueAt = firstDue.toMSecsSinceEpoch();
    e.amount = amount;
    e.isActive = active;
    return e;
}

// Berlin keeps daylight saving: in 2026 the clocks go forward on 29 March and back on
// 25 October, so a day there is 23 or 25 hours long twice a year.
class BerlinTime : public ::testing::Test
{
protected:
    // Keeps the old value for the tear-down. Setting TZ is not enough by itself: tzset makes the C
    // library read it again.
    void SetUp() override
    {
        m_saved = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override
    {
        qputenv("TZ", m_saved);
        tzset();
    }

private:
    QByteArray m_saved;
};

// Rows fill the fields by position. amount and active come last with defaults, so the rows that do
// not test them can leave them off.
struct CountCase : NamedCase
{
    Unit unit;
    qint64 interval;
    QDateTime firstDue;
    QDateTime from;
    QDateTime to;
    qint64 count;
    double amount = 10;
    bool active = true;
};

// The first due moments of the table, in Berlin time.
const QDateTime kMonday = at(2026, 3, 2, 9);        // a Monday
const QDateTime kJanuary31 = at(2026, 1, 31, 9);
// Half past midnight shows up counting in steps of 24 hours: 25 October has 25 hours, so 00:30
// plus 24 hours is 23:30 on the same day, which would count twice there.
const QDateTime kOctoberNight = at(2026, 10, 1, 0, 30);

// The interval is the number of times within one unit, not a number of units to skip. The times
// are spread over the unit in whole days: twice a week from a Monday adds 3 days (7 / 2) and gives
// Thursday, four times in March from the 1st puts the last one 23 days on (31 * 3 / 4), the 24th,
// and twice in 2026 adds 182 days and gives 2 July.
const CountCase kCounts[] = {
    {"OneTimeInsideTheDay", Unit::None, 1, at(2026, 3, 14, 10), at(2026, 3, 14), endOfDay(2026, 3, 14), 1},
    {"OneTimeAtTheRangeStart", Unit::None, 1, at(2026, 3, 14), at(2026, 3, 14), endOfDay(2026, 3, 14), 1},
    {"OneTimeAtTheRangeEnd", Unit::None, 1, endOfDay(2026, 3, 14), at(2026, 3, 14), endOfDay(2026, 3, 14), 1},
    {"OneTimeJustAfterTheRange", Unit::None, 1, at(2026, 3, 15), at(2026, 3, 14), endOfDay(2026, 3, 14), 0},
    {"OneTimeIgnoresItsInterval", Unit::None, 7, at(2026, 3, 14, 10), at(2026, 3, 1), endOfDay(2026, 3, 31), 1},
    {"DailyThreeTimesInADay", Unit::Day, 3, at(2026, 3, 1, 9), at(2026, 3, 14), endOfDay(2026, 3, 14), 3},
    {"DailyInAWholeMonth", Unit::Day, 1, at(2026, 2, 20, 9), at(2026, 3, 1), endOfDay(2026, 3, 31), 31},
    {"WeeklyTwiceOnItsMonday", Unit::Week, 2, kMonday, at(2026, 3, 16), endOfDay(2026, 3, 16), 1},
    {"WeeklyTwiceOnThursday", Unit::Week, 2, kMonday, at(2026, 3, 19), endOfDay(2026, 3, 19), 1},
    {"WeeklyTwiceNotOnTuesday", Unit::Week, 2, kMonday, at(2026, 3, 17), endOfDay(2026, 3, 17), 0},
    {"WeeklyOnceNotOnThursday", Unit::Week, 1, kMonday, at(2026, 3, 19), endOfDay(2026, 3, 19), 0},
    {"WeeklyTwiceInFourWeeks", Unit::Week, 2, kMonday, at(2026, 3, 2), endOfDay(2026, 3, 29), 8},
    // First due on 31 January: once in every month, on the month's last day when it is shorter,
    // and back on the 31st in March.
    {"MonthEndInFebruary", Unit::Month, 1, kJanuary31, at(2026, 2, 1), endOfDay(2026, 2, 28), 1},
    {"MonthEndInMarch", Unit::Month, 1, kJanuary31, at(2026, 3, 1), endOfDay(2026, 3, 31), 1},
    {"MonthEndInApril", Unit::Month, 1, kJanuary31, at(2026, 4, 1), endOfDay(2026, 4, 30), 1},
    {"MonthEndNotOn28March", Unit::Month, 1, kJanuary31, at(2026, 3, 28), endOfDay(2026, 3, 28), 0},
    {"MonthEndOn31March", Unit::Month, 1, kJanuary31, at(2026, 3, 31), endOfDay(2026, 3, 31), 1},
    {"MonthEndOn30April", Unit::Month, 1, kJanuary31, at(2026, 4, 30), endOfDay(2026, 4, 30), 1},
    {"MonthEndInAYear", Unit::Month, 1, kJanuary31, at(2026, 1, 1), endOfDay(2026, 12, 31), 12},
    {"MonthEndInALeapFebruary", Unit::Month, 1, at(2028, 1, 31, 9), at(2028, 2, 29), endOfDay(2028, 2, 29), 1},
    {"MonthlyFourTimesOnDay23", Unit::Month, 4, at(2026, 3, 1, 9), at(2026, 3, 24), endOfDay(2026, 3, 24), 1},
    {"MonthlyFourTimesNotOnDay22", Unit::Month, 4, at(2026, 3, 1, 9), at(2026, 3, 23), endOfDay(2026, 3, 23), 0},
    {"YearlyOnALeapDay", Unit::Year, 1, at(2028, 2, 29, 9), at(2029, 2, 28), endOfDay(2029, 2, 28), 1},
    {"YearlyTwiceHalfWayOn", Unit::Year, 2, at(2026, 1, 1, 9), at(2026, 7, 2), endOfDay(2026, 7, 2), 1},
    // Past the autumn clock change a daily expense stays at 00:30: once a day, 31 in October.
    {"DailyAcrossTheAutumnChange", Unit::Day, 1, kOctoberNight, at(2026, 10, 1), endOfDay(2026, 10, 31), 31},
    {"DailyOnTheAutumnChangeDay", Unit::Day, 1, kOctoberNight, at(2026, 10, 25), endOfDay(2026, 10, 25), 1},
    {"DailyTheDayBeforeTheChange", Unit::Day, 1, kOctoberNight, at(2026, 10, 24), endOfDay(2026, 10, 24), 1},
    {"DailyAcrossTheSpringChange", Unit::Day, 1, at(2026, 3, 1, 23, 30), at(2026, 3, 1), endOfDay(2026, 3, 31), 31},
    {"FirstDueLaterInTheMonth", Unit::Month, 1, at(2026, 4, 10, 9), at(2026, 3, 1), endOfDay(2026, 3, 31), 0},
    {"FirstDueCountedFromItsDay", Unit::Day, 1, at(2026, 3, 20, 9), at(2026, 3, 1), endOfDay(2026, 3, 31), 12},
    {"RangeEndingBeforeItsStart", Unit::Day, 1, at(2026, 3, 1, 9), endOfDay(2026, 3, 14), at(2026, 3, 14), 0},
    {"InactiveCountsNothing", Unit::Day, 1, at(2026, 3, 1, 9), at(2026, 3, 14), endOfDay(2026, 3, 14), 0, 10, false},
    {"ZeroAmountCountsNothing", Unit::Day, 1, at(2026, 3, 1, 9), at(2026, 3, 14), endOfDay(2026, 3, 14), 0, 0},
    // Held to 999 times, and to about a hundred years of periods past the range's start.
    {"DailyHeldTo999Times", Unit::Day, 5000, at(2026, 3, 1, 9), at(2026, 3, 14), endOfDay(2026, 3, 14), 999},
    {"YearlyHeldTo200Years", Unit::Year, 1, at(2026, 1, 1, 9), at(2026, 1, 1), endOfDay(2400, 1, 1), 200},
};

class ExpenseCounts : public BerlinTime, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ExpenseCounts, CountOccurrencesInTheRange)
{
    const CountCase& c = GetParam();
    // Read the moments in Berlin time: the table was built before the zone was set.
    auto local = [](const QDateTime& t) { return QDateTime(t.date(), t.time(), Qt::LocalTime); };
    ExpenseModel e = expense(c.unit, c.interval, local(c.firstDue), c.amount, c.active);
    EXPECT_EQ(expenseOccurrenceCountBetween(e, local(c.from), local(c.to)), c.count);
    // The total has to agree with the count, so a row that counts nothing for a zero amount or a
    // paused expense also expects a total of 0.
    EXPECT_DOUBLE_EQ(expenseTotalBetween({e}, local(c.from), local(c.to)), c.amount * double(c.count));
}

INSTANTIATE_TEST_SUITE_P(Recurrence, ExpenseCounts, ::testing::ValuesIn(kCounts), CaseName());

// An empty next means that no due moment is expected at all, as for a paused expense or a one-time
// one from before today.
struct NextDueCase : NamedCase
{
    Unit unit;
    qint64 interval;
    QDateTime firstDue;
    QDateTime now;
    std::optional<QDateTime> next;
    bool active = true;
};

// The search starts at today's midnight and not at now, so an expense due at 9:00 is still today's
// at 20:00. A one-time expense of yesterday is gone one millisecond past midnight. From 31
// January, 1 April leads to 30 April, the shorter month's last day.
const NextDueCase kNextDue[] = {
    {"DailyBeforeItsHour", Unit::Day, 1, at(2026, 3, 1, 9), at(2026, 3, 14, 7), at(2026, 3, 14, 9)},
    {"DailyAfterItsHourStillToday", Unit::Day, 1, at(2026, 3, 1, 9), at(2026, 3, 14, 20), at(2026, 3, 14, 9)},
    {"WeeklyTwiceAfterMonday", Unit::Week, 2, kMonday, at(2026, 3, 17, 12), at(2026, 3, 19, 9)},
    {"MonthEndOn29March", Unit::Month, 1, kJanuary31, at(2026, 3, 29, 12), at(2026, 3, 31, 9)},
    {"MonthEndOn1April", Unit::Month, 1, kJanuary31, at(2026, 4, 1, 12), at(2026, 4, 30, 9)},
    {"FirstDueInTheFuture", Unit::Month, 1, at(2026, 4, 10, 9), at(2026, 3, 14, 12), at(2026, 4, 10, 9)},
    {"OneTimeEarlierToday", Unit::None, 1, at(2026, 3, 14, 8), at(2026, 3, 14, 20), at(2026, 3, 14, 8)},
    {"OneTimeYesterday", Unit::None, 1, at(2026, 3, 13, 8), at(2026, 3, 14, 0, 0, 1), std::nullopt},
    {"DailyAfterTheAutumnChange", Unit::Day, 1, kOctoberNight, at(2026, 10, 26, 10), at(2026, 10, 26, 0, 30)},
    {"InactiveHasNone", Unit::Day, 1, at(2026, 3, 1, 9), at(2026, 3, 14, 7), std::nullopt, false},
};

class ExpenseNextDue : public BerlinTime, public ::testing::WithParamInterface<NextDueCase> {};

TEST_P(ExpenseNextDue, FirstOccurrenceFromTodaysMidnight)
{
    const NextDueCase& c = GetParam();
    auto local = [](const QDateTime& t) { return QDateTime(t.date(), t.time(), Qt::LocalTime); };
    const ExpenseModel e = expense(c.unit, c.interval, local(c.firstDue), 10, c.active);
    const std::optional<QDateTime> next = nextDueForExpense(e, local(c.now));
    // Stops the test when one side has a date and the other has none, so the check of next below
    // also vouches for reading c.next.
    ASSERT_EQ(next.has_value(), c.next.has_value());
    // Compared as ISO text, which goes down to the second and shows both local times in a failure.
    if (next) {
        EXPECT_EQ(next->toString(Qt::ISODate), local(*c.next).toString(Qt::ISODate));
    }
}

INSTANTIATE_TEST_SUITE_P(Recurrence, ExpenseNextDue, ::testing::ValuesIn(kNextDue), CaseName());

TEST_F(BerlinTime, TodayAndMonthTotalsCoverWholeCalendarDays)
{
    const ExpenseModel daily = expense(Unit::Day, 3, at(2026, 2, 1, 9), 10);
    const ExpenseModel monthEnd = expense(Unit::Month, 1, kJanuary31, 100);
    // Its 1000 would stand out in any total below if a paused expense were counted.
    const ExpenseModel paused = expense(Unit::Day, 1, at(2026, 3, 1, 9), 1000, false);
    // Due 24 and a half hours after midnight on the 25-hour day. A day's end worked out as
    // midnight plus 24 hours would fall at 23:00 and miss it.
    const ExpenseModel lateNight = expense(Unit::Day, 1, at(2026, 10, 1, 23, 30), 1);
    const std::vector<ExpenseModel> all{daily, monthEnd, paused};
    // Before the daily expense's hour it is already in today's total.
    EXPECT_DOUBLE_EQ(todayExpenseTotal(all, at(2026, 3, 14, 7)), 30.0);
    // Three times 10 plus the month-end 100, since 31 March is the last day. The whole of March
    // gives 31 * 30 + 100 = 1030, and February, where the 100 falls on the 28th, gives 28 * 30 +
    // 100 = 940.
    EXPECT_DOUBLE_EQ(todayExpenseTotal(all, at(2026, 3, 31, 7)), 130.0);
    EXPECT_DOUBLE_EQ(monthExpenseTotal(all, at(2026, 3, 14, 7)), 31 * 30.0 + 100.0);
    EXPECT_DOUBLE_EQ(monthExpenseTotal(all, at(2026, 2, 10, 7)), 28 * 30.0 + 100.0);
    // The 25-hour day of the autumn change still ends at 23:59:59.999 local time.
    EXPECT_DOUBLE_EQ(todayExpenseTotal({lateNight}, at(2026, 10, 25, 12)), 1.0);
}

TEST_F(BerlinTime, ListsOrderActiveThenNextDueThenLatestChange)
{
    const QDateTime now = at(2026, 3, 14, 12);
    ExpenseModel soon = expense(Unit::Day, 1, at(2026, 3, 1, 9));
    soon.id = 1;
    // Copied before either updatedAt is set, so the two share a due moment and differ in id and
    // time of change, 10 against 20.
    ExpenseModel sameDueOlder = soon;
    sameDueOlder.id = 2;
    sameDueOlder.updatedAt = 10;
    soon.updatedAt = 20;
    ExpenseModel later = expense(Unit::Month, 1, at(2026, 4, 10, 9));
    later.id = 3;
    // A zero amount adds nothing to the totals, yet the expense keeps its place in both lists by
    // its due date.
    ExpenseModel freeButDue = expense(Unit::None, 1, at(2026, 3, 20, 9), 0);
    freeButDue.id = 4;
    ExpenseModel paused = expense(Unit::Day, 1, at(2020, 1, 1, 9), 10, false);
    paused.id = 5;
    ExpenseModel past = expense(Unit::None, 1, at(2026, 3, 1, 9));
    past.id = 6;
    // Reads the optional id without a check, so an expense added to these lists needs one.
    auto ids = [](const std::vector<ExpenseModel>& list) {
        std::vector<qint64> out;
        for (const ExpenseModel& e : list)
            out.push_back(*e.id);
        return out;
    };
    const std::vector<ExpenseModel> all{paused, later, sameDueOlder, freeButDue, soon, past};
    // A past one-time expense sorts by its own date, ahead of every next due date.
    EXPECT_EQ(ids(sortedExpenses(all, now)), (std::vector<qint64>{6, 1, 2, 4, 3, 5}));
    // Leaves out the paused and the past expense. Equal due moments stay here in the order given,
    // 2 before 1, whereas sortedExpenses puts the latest change first.
    EXPECT_EQ(ids(upcomingExpenses(all, now)), (std::vector<qint64>{2, 1, 4, 3}));
}

// The texts are UTF-16 literals because the Arabic ones do not fit fromLatin1.
struct LabelCase : NamedCase
{
    Unit unit;
    qint64 interval;
    const char16_t* ar;
    const char16_t* en;
};

class RecurrenceLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(RecurrenceLabel, SaysTheUnitAndTheTimes)
{
    const ExpenseLabel label = expenseRecurrenceLabel(GetParam().unit, GetParam().interval);
    EXPECT_EQ(label.ar, QString::fromUtf16(GetParam().ar));
    EXPECT_EQ(label.en, QString::fromUtf16(GetParam().en));
}

// An interval of 0 or 1 gives the unit's name alone, and from 2 on the number of times is added.
// That number is held to 999, the same limit as in the counts above, so a label does not promise
// more than is counted. A one-time expense ignores its interval, here 5.
INSTANTIATE_TEST_SUITE_P(Labels, RecurrenceLabel, ::testing::Values(
    LabelCase{"OneTime", Unit::None, 5, u"مرة واحدة", u"One-time"},
    LabelCase{"IntervalZero", Unit::Month, 0, u"شهري", u"Monthly"},
    LabelCase{"IntervalOne", Unit::Week, 1, u"أسبوعي", u"Weekly"},
    LabelCase{"TwicePerMonth", Unit::Month, 2, u"شهري • 2 مرات بالشهر", u"Monthly • 2 times per month"},
    LabelCase{"HeldTo999", Unit::Day, 5000, u"يومي • 999 مرات باليوم", u"Daily • 999 times per day"},
    LabelCase{"Yearly", Unit::Year, 3, u"سنوي • 3 مرات بالسنة", u"Yearly • 3 times per year"}),
    CaseName());

} // namespace
