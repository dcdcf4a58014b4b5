/*
 * Runs the ticket list against tickets in a real store. Six tickets go straight into the database
 * and are loaded. The tests then change filters through operations->filters() or write through
 * operations, and compare the ids in filteredDevices() with the expected ones, order included. Two
 * tests keep a QAbstractItemModelTester on the model while rows come and go, and two rebuild the
 * list by a status detour to check the quicker update against it. The chip tests drive the same
 * filters through DevicesCanvasState.
 */
#include "support/named_case.h"
#include "ticket_fixture.h"
#include "tickets/devices_canvas_state.h"
#include "tickets/devices_list_model.h"

#include <QtTest/QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// In milliseconds, as clock.nowMs() and createdAt are.
constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 86'400'000;

using DateFilter = TicketOperations::DateFilter;
using Special = TicketOperations::DeviceSpecialFilter;

// Six tickets spread over the filters, seen from the fixed clock (14 March 2026, 10:30).
class DevicesList : public TicketFixture
{
protected:
    // The base SetUp comes first because add() needs its clock and store. The ages give the
    // newest-first order 1, 2, 5, 3, 6, 4 by last digit: one hour, then 3, 8, 10, 20 and 40 days.
    // A change to an age or status here shifts the expected lists below.
    void SetUp() override
    {
        TicketFixture::SetUp();
        const qint64 now = clock.nowMs();
        // Lock type 1 is found by its label, "pattern" in English, and the lock code by its text.
        // The note holds a word found nowhere else, so a hit on it could only come from searching
        // notes.
        add(u"10000001"_s, u"Sara Ali"_s, 0, now - kHour, [](DeviceModel& d) {
            d.hasDeviceLock = true;
            d.deviceLockType = 1;
            d.deviceLockCode = u"1-2-3-5"_s;
            d.note = u"secretword"_s;
        });
        add(u"10000002"_s, u"Omar Samsung"_s, 1, now - 3 * kDay, [](DeviceModel& d) { d.deviceModel = u"Galaxy S21"_s; });
        add(u"10000003"_s, u"Lina"_s, 2, now - 10 * kDay, [](DeviceModel& d) { d.deviceModel = u"Galaxy A52"_s; });
        add(u"10000004"_s, u"Karim"_s, 3, now - 40 * kDay, {});
        // "Ali" is the technician here and part of the customer's name on 10000001, so one query
        // must reach both fields. The visit is at 11:30 by the fixed clock, still the same day.
        add(u"10000005"_s, u"Huda"_s, 0, now - 8 * kDay, [now](DeviceModel& d) {
            d.technicianName = u"Ali"_s;
            d.technicianScheduledAt = now + kHour;
        });
        add(u"10000006"_s, u"Yusuf"_s, 4, now - 20 * kDay, [](DeviceModel& d) { d.intakePowerState = 1; });
        // The rows were written behind the controller's back, so its lists must be read again
        // before a test looks at them.
        workshop().loadData();
    }

    // Starts from the fixture's ticket() and overrides it; `adjust` runs last, so it can replace
    // what was set before it. The phone ends in the last four digits of the id: 10000002 gets
    // 07700000002. The row goes directly to the store, and the caller must call loadData()
    // afterwards.
    void add(const QString& ticketId, const QString& name, qint64 status, qint64 createdAt,
             const std::function<void(DeviceModel&)>& adjust)
    {
        DeviceModel d = ticket(ticketId, u"0770000"_s + ticketId.right(4));
        d.customerName = name;
        d.status = status;
        d.createdAt = createdAt;
        d.updatedAt = createdAt;
        // An empty std::function, passed as {}, would throw if called.
        if (adjust)
            adjust(d);
        db().tickets().insertDevice(d);
    }

    // Ids in the order of the model's rows, so a comparison checks sorting as well as membership.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const DeviceModel& d : operations->filteredDevices()->devices())
            ids << d.ticketId;
        return ids;
    }
};

// One combination of the four filters and the ids it must list, in order.
struct FilterCase : NamedCase
{
    QString query;
    // -1 leaves the status unfiltered.
    int status;
    DateFilter date;
    Special special;
    QStringList expected;
};

class DevicesListFilters : public DevicesList, public ::testing::WithParamInterface<FilterCase> {};

// Each case sets the four filters explicitly, so no result depends on the values they start with.
TEST_P(DevicesListFilters, ListTheTicketsPassingEveryFilterNewestFirst)
{
    const FilterCase& c = GetParam();
    operations->filters()->setDeviceSearchQuery(c.query);
    operations->filters()->setDeviceStatusFilter(c.status);
    operations->filters()->setDeviceDateFilter(c.date);
    // Setting the special filter must leave the date just set alone. If it widened Today to All,
    // OverdueAndTodayMeetNowhere would list 10000005 and 10000003 instead of nothing.
    operations->filters()->setDeviceSpecialFilter(c.special);
    EXPECT_EQ(shownIds(), c.expected);
}

// Worked from the ages: the week takes 3 days and drops 8, the month takes 20 and drops 40.
// DeliveredOnlyInAll is empty because 10000004, the one ticket with status 3, is 40 days old.
// Overdue lists the tickets of 8 and 10 days with status 0 and 2; those with status 3 and 4 are
// older still but stay out, and the one of 3 days is too young. The queries also show that case
// and outer blanks do not count.
INSTANTIATE_TEST_SUITE_P(Filters, DevicesListFilters, ::testing::Values(
    FilterCase{"StartsWithTheLastThirtyDays", u""_s, -1, DateFilter::Month, Special::None,
               {u"10000001"_s, u"10000002"_s, u"10000005"_s, u"10000003"_s, u"10000006"_s}},
    FilterCase{"Today", u""_s, -1, DateFilter::Today, Special::None, {u"10000001"_s}},
    FilterCase{"WeekIsSevenDays", u""_s, -1, DateFilter::Week, Special::None, {u"10000001"_s, u"10000002"_s}},
    FilterCase{"AllDates", u""_s, -1, DateFilter::All, Special::None,
               {u"10000001"_s, u"10000002"_s, u"10000005"_s, u"10000003"_s, u"10000006"_s, u"10000004"_s}},
    FilterCase{"OneStatus", u""_s, 2, DateFilter::Month, Special::None, {u"10000003"_s}},
    FilterCase{"DeliveredOnlyInAll", u""_s, 3, DateFilter::Month, Special::None, {}},
    FilterCase{"OverdueAreOpenAndOld", u""_s, -1, DateFilter::All, Special::Overdue, {u"10000005"_s, u"10000003"_s}},
    FilterCase{"OverdueAndTodayMeetNowhere", u""_s, -1, DateFilter::Today, Special::Overdue, {}},
    FilterCase{"ScheduledToday", u""_s, -1, DateFilter::All, Special::ScheduledToday, {u"10000005"_s}},
    FilterCase{"LockCode", u"1-2-3-5"_s, -1, DateFilter::All, Special::None, {u"10000001"_s}},
    FilterCase{"LockTypeLabelInEnglish", u"PATTERN"_s, -1, DateFilter::All, Special::None, {u"10000001"_s}},
    FilterCase{"PowerStateLabel", u" working "_s, -1, DateFilter::All, Special::None, {u"10000006"_s}},
    FilterCase{"GeneralNoteIsNotSearched", u"secretword"_s, -1, DateFilter::All, Special::None, {}},
    FilterCase{"SpacesOnlyListEverything", u"   "_s, -1, DateFilter::Month, Special::None,
               {u"10000001"_s, u"10000002"_s, u"10000005"_s, u"10000003"_s, u"10000006"_s}},
    FilterCase{"SearchWithStatus", u"galaxy"_s, 1, DateFilter::All, Special::None, {u"10000002"_s}},
    FilterCase{"SearchWithDate", u"galaxy"_s, -1, DateFilter::Week, Special::None, {u"10000002"_s}},
    FilterCase{"TechnicianName", u"ali"_s, -1, DateFilter::All, Special::None, {u"10000001"_s, u"10000005"_s}}),
    CaseName());

// Types a query letter by letter and takes it back, comparing each list with one rebuilt from
// scratch. A list that could only shrink would fail at the last step: the empty query must bring
// back tickets such as 10000004, which "galaxy" does not match.
TEST_F(DevicesList, NarrowingAndWideningAQueryMatchesAFreshFilter)
{
    operations->filters()->setDeviceDateFilter(DateFilter::All);
    for (const QString& typed : {u"g"_s, u"ga"_s, u"gal"_s, u"galaxy a"_s, u"galaxy"_s, u"g"_s, u""_s}) {
        operations->filters()->setDeviceSearchQuery(typed);
        const QStringList narrowed = shownIds();
        operations->filteredDevices()->refilter();
        // A detour through status 0 makes the filter really change and come back to -1; setting -1
        // alone would leave it as it was.
        operations->filters()->setDeviceStatusFilter(0);
        operations->filters()->setDeviceStatusFilter(-1);
        EXPECT_EQ(narrowed, shownIds()) << typed.toStdString();
    }
}

// Follows one query through an insert, two edits and a delete. In Fatal mode the tester ends the
// run at the first row signal that does not agree with the model's contents.
TEST_F(DevicesList, RowsFollowSavesChangesAndDeletesUnderTheModelTester)
{
    DevicesListModel* model = operations->filteredDevices();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    operations->filters()->setDeviceDateFilter(DateFilter::All);
    operations->filters()->setDeviceSearchQuery(u"galaxy"_s);
    // The starting point is asserted, since the later lists are worked out from these two rows.
    ASSERT_EQ(shownIds(), (QStringList{u"10000002"_s, u"10000003"_s}));

    // A new matching ticket, an edit that makes another ticket match and one that stops a match.
    DeviceModel fresh = ticket(u"10000007"_s);
    fresh.deviceModel = u"Galaxy Note"_s;
    ASSERT_TRUE(operations->saveDevice(fresh));
    // The lookup is copied into a local, so the edit reaches the list only through saveDevice().
    DeviceModel karim = *operations->getDeviceByTicketId(u"10000004"_s);
    karim.deviceModel = u"Galaxy Fold"_s;
    ASSERT_TRUE(operations->saveDevice(karim));
    DeviceModel lina = *operations->getDeviceByTicketId(u"10000003"_s);
    lina.deviceModel = u"Pixel 7"_s;
    ASSERT_TRUE(operations->saveDevice(lina));
    // The new ticket was created at the clock's present time and comes first. 10000004 keeps its
    // age of 40 days and so goes last, although it was edited after the others.
    EXPECT_EQ(shownIds(), (QStringList{u"10000007"_s, u"10000002"_s, u"10000004"_s}));
    // The card shows the edited row, not the one the key was built from.
    EXPECT_EQ(model->data(model->index(2), DevicesListModel::DeviceLineRole).toString(), u"Galaxy Fold • Screen"_s);

    ASSERT_TRUE(operations->deleteDevice(*operations->getDeviceByTicketId(u"10000002"_s)));
    EXPECT_EQ(shownIds(), (QStringList{u"10000007"_s, u"10000004"_s}));
    operations->filters()->setDeviceSearchQuery(QString());
    // Six tickets, plus the new one, less the deleted one. The empty query lists them again
    // whether or not they match "galaxy".
    EXPECT_EQ(model->rowCount(), 6);
}

// A reload that patched the tickets judges only the rows it read again: after every kind of
// write, under each filter, the list must be the one a whole filter pass gives.
TEST_F(DevicesList, PatchedRowsListAsAWholeFilterPassWould)
{
    DevicesListModel* model = operations->filteredDevices();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    operations->filters()->setDeviceDateFilter(DateFilter::All);
    // Gives the ids 10000010 to 10000017 over the eight runs of the first write. The delete step
    // names six of them, so the starting number and that list belong together.
    int serial = 10;
    // Reads the ticket again each time, so changes from earlier steps stay in it. A failed ASSERT
    // in this lambda leaves the lambda only; the test goes on.
    const auto save = [this](const QString& ticketId, const std::function<void(DeviceModel&)>& change) {
        DeviceModel d = *operations->getDeviceByTicketId(ticketId);
        change(d);
        ASSERT_TRUE(operations->saveDevice(d));
    };
    // Each write is made twice under each filter (`k` counts them).
    struct Write
    {
        const char* name;
        // Called with k from 0 to 7, two values for each of the four filters.
        std::function<void(int k)> write;
    };
    // The order matters: the store is not reset between writes, and the deletes need tickets that
    // the first entry created. Moving 10000001 back uses 5 + 2k days, so k = 0 gives 5 days and k
    // = 7 gives 19.
    const std::vector<Write> writes = {
        {"a new ticket",
         [&](int) {
             DeviceModel fresh = ticket(u"100000"_s + QString::number(serial++));
             fresh.deviceModel = u"Galaxy Note"_s;
             ASSERT_TRUE(operations->saveDevice(fresh));
         }},
        {"a ticket that comes to match or stops",
         [&](int k) {
             // An even k matches "galaxy" and an odd one does not, so each filter sees the ticket
             // change in both directions.
             save(u"10000004"_s, [k](DeviceModel& d) { d.deviceModel = k % 2 ? u"Pixel 7"_s : u"Galaxy Fold"_s; });
         }},
        {"a status change", [&](int k) { save(u"10000002"_s, [k](DeviceModel& d) { d.status = k % 3; }); }},
        {"a ticket moved back in time",
         [&](int k) { save(u"10000001"_s, [this, k](DeviceModel& d) { d.createdAt = clock.nowMs() - (5 + 2 * k) * kDay; }); }},
        {"a payment", [&](int) { ASSERT_TRUE(operations->addPayment(*operations->getDeviceByTicketId(u"10000006"_s), 5)); }},
        {"a ticket deleted",
         [&](int k) {
             // Two of the fixture's tickets, then six of those the first write added.
             const QString ids[] = {u"10000005"_s, u"10000003"_s, u"10000010"_s, u"10000011"_s,
                                    u"10000012"_s, u"10000013"_s, u"10000014"_s, u"10000015"_s};
             const std::optional<DeviceModel> doomed = operations->getDeviceByTicketId(ids[k]);
             // Stops before the empty optional is dereferenced if an earlier step failed to create
             // the ticket.
             ASSERT_TRUE(doomed) << ids[k].toStdString();
             ASSERT_TRUE(operations->deleteDevice(*doomed));
         }},
        {"more tickets than a reload patches",
         [&](int k) {
             // Ids are 100 apart per k and i stays below 70, so the rounds never collide: k = 1
             // gives 20000100 to 20000169. The oldest is 69 hours back, within the week. Statuses
             // 0, 1 and 2 take turns, so each filter has rows to show.
             for (int i = 0; i < 70; ++i)
                 add(QString::number(20000000 + k * 100 + i), u"Galaxy owner"_s, i % 3, clock.nowMs() - i * kHour, {});
             // One reload for the whole batch, so the 70 new rows arrive together.
             workshop().loadData();
         }},
    };
    struct Filter
    {
        QString query;
        int status;
        DateFilter date;
    };
    // The number of filters sets the range of k: four give 0 to 7, just what the eight ids of the
    // delete step cover. A fifth filter would need two more ids there.
    const std::vector<Filter> filters = {{QString(), -1, DateFilter::All},
                                         {u"galaxy"_s, -1, DateFilter::Month},
                                         {QString(), 0, DateFilter::Week},
                                         {u"galaxy"_s, 2, DateFilter::All}};
    for (const Write& write : writes) {
        for (int k = 0; k < int(filters.size()); ++k) {
            const Filter& f = filters[size_t(k)];
            // Names the write and filter in a failure message; the loops would otherwise not tell
            // which of the 28 pairs failed.
            SCOPED_TRACE(std::string(write.name) + " under '" + f.query.toStdString() + "' / " + std::to_string(f.status)
                         + " / " + std::to_string(int(f.date)));
            operations->filters()->setDeviceSearchQuery(f.query);
            operations->filters()->setDeviceStatusFilter(f.status);
            operations->filters()->setDeviceDateFilter(f.date);
            write.write(2 * k);
            // Time has passed meanwhile: a day, which ages rows out of the week and the month.
            clock.advance(kDay);
            // The second write comes after the day has passed. Rows it does not touch may have
            // left the week or month since the first one, and must be gone from the list too.
            write.write(2 * k + 1);
            const QStringList patched = shownIds();
            // A whole pass over the same tickets, under the filters now in force (saving a new
            // ticket clears those that would hide it).
            const int status = operations->filters()->deviceStatusFilter();
            // The detour must use a status other than the one in force, or nothing would change: 0
            // goes through 1, and -1 or 2 through 0.
            operations->filters()->setDeviceStatusFilter(status == 0 ? 1 : 0);
            operations->filters()->setDeviceStatusFilter(status);
            EXPECT_EQ(patched, shownIds());
        }
    }
}

// The fixture's ticket costs 100, so a payment of 30 leaves 70. The balance is read from the same
// row with no filter set again in between.
TEST_F(DevicesList, BalanceCountsLaterPayments)
{
    operations->filters()->setDeviceDateFilter(DateFilter::All);
    operations->filters()->setDeviceSearchQuery(u"10000002"_s);
    DevicesListModel* model = operations->filteredDevices();
    // Guards deviceAt(0) and remainingAt(0) against an empty list.
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_TRUE(operations->addPayment(model->deviceAt(0), 30));
    EXPECT_DOUBLE_EQ(model->remainingAt(0), 70);
}

// The date in force before the taps, the taps in order, and the three filters they must leave.
struct ChipCase : NamedCase
{
    DateFilter dateBefore;
    std::vector<int> taps;  // status chips, or 100 + a date filter for a date chip
    int status;
    DateFilter date;
    Special special;
};

class DevicesChips : public DevicesList, public ::testing::WithParamInterface<ChipCase> {};

// Taps the chips on a DevicesCanvasState and reads the result from the shared filters, then checks
// that the chips show the same state.
TEST_P(DevicesChips, SetTheFiltersAsTheirRowsSay)
{
    const ChipCase& c = GetParam();
    DevicesCanvasState state;
    // Takes a plain pointer. `state` is local to the test and gone before TearDown destroys the
    // operations.
    state.setOperations(operations.get());
    operations->filters()->setDeviceDateFilter(c.dateBefore);
    for (int tap : c.taps) {
        // Works while the status chip values, kOverdueChip and the others included, stay below
        // 100.
        if (tap >= 100)
            state.selectDate(tap - 100);
        else
            state.selectStatus(tap);
    }
    EXPECT_EQ(operations->filters()->deviceStatusFilter(), c.status);
    EXPECT_EQ(operations->filters()->deviceDateFilter(), c.date);
    EXPECT_EQ(operations->filters()->deviceSpecialFilter(), c.special);
    // Exactly one chip of each group reads as selected, the one of the filters in force.
    int selectedDates = 0;
    // Counting catches both no selected date and two of them; the value check alone would pass if
    // none were selected.
    for (const QVariant& chip : state.dateChips()) {
        const QVariantMap m = chip.toMap();
        if (m.value(u"selected"_s).toBool()) {
            ++selectedDates;
            EXPECT_EQ(m.value(u"value"_s).toInt(), int(c.date));
        }
    }
    EXPECT_EQ(selectedDates, 1);
    // For statuses just the number is checked, not which chip it is.
    int selectedStatuses = 0;
    for (const QVariant& chip : state.statusChips())
        selectedStatuses += chip.toMap().value(u"selected"_s).toBool() ? 1 : 0;
    EXPECT_EQ(selectedStatuses, 1);
}

// Must equal the 100 that the test body compares with and subtracts: kDate +
// int(DateFilter::Today) comes back there as Today.
constexpr int kDate = 100;
// The cases depend on the order of taps. Overdue opens the date to All, a date tapped afterwards
// narrows it and keeps Overdue, and a status tapped afterwards ends Overdue without bringing back
// the earlier date. A special chip also drops a chosen status: 3 followed by the schedule chip
// ends at -1.
INSTANTIATE_TEST_SUITE_P(Chips, DevicesChips, ::testing::Values(
    ChipCase{"OverdueTakesEveryDate", DateFilter::Today, {DevicesCanvasState::kOverdueChip}, -1, DateFilter::All, Special::Overdue},
    ChipCase{"DateAfterOverdueKeepsOverdue", DateFilter::Month,
             {DevicesCanvasState::kOverdueChip, kDate + int(DateFilter::Today)}, -1, DateFilter::Today, Special::Overdue},
    ChipCase{"StatusAfterOverdueKeepsAllDates", DateFilter::Today, {DevicesCanvasState::kOverdueChip, 2}, 2, DateFilter::All, Special::None},
    ChipCase{"StatusKeepsTheDate", DateFilter::Week, {1}, 1, DateFilter::Week, Special::None},
    ChipCase{"ScheduleTakesEveryDate", DateFilter::Week, {3, DevicesCanvasState::kTodayScheduleChip}, -1, DateFilter::All,
             Special::ScheduledToday},
    ChipCase{"AllStatusesEndsASpecialView", DateFilter::Month,
             {DevicesCanvasState::kTodayScheduleChip, DevicesCanvasState::kAllStatusesChip}, -1, DateFilter::All, Special::None}),
    CaseName());

// Switches the language while a row is on show: both the card text and the words the search finds
// must change, with no reload by the test. The next test is not affected, as the fixture's SetUp
// saves English again.
TEST_F(DevicesList, CardTextsFollowTheLanguage)
{
    operations->filters()->setDeviceDateFilter(DateFilter::All);
    operations->filters()->setDeviceSearchQuery(u"10000001"_s);
    DeviceModel sara = *operations->getDeviceByTicketId(u"10000001"_s);
    // Two real files, for a count that tells the English and Arabic plural texts apart.
    sara.imagePaths = {writeFile(u"a.jpg"_s), writeFile(u"b.jpg"_s)};
    ASSERT_TRUE(operations->saveDevice(sara));
    DevicesListModel* model = operations->filteredDevices();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0), DevicesListModel::PhotoTextRole).toString(), u"2 photo(s)"_s);
    ASSERT_TRUE(workshop().saveSetting(Setting::appLanguage, u"ar"_s));
    EXPECT_EQ(model->data(model->index(0), DevicesListModel::PhotoTextRole).toString(), u"2 صورة"_s);
    // The search keys were rebuilt with the Arabic labels.
    operations->filters()->setDeviceSearchQuery(u"نقش"_s);
    // The query is the Arabic label of lock type 1, which 10000001 alone carries.
    EXPECT_EQ(shownIds(), QStringList{u"10000001"_s});
}

} // namespace
