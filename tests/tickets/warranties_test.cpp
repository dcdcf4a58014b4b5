/*
 * Runs the warranties pane's state against a real ticket store and a fixed clock. The fixture
 * writes eight tickets around the warranty limits, loads them and connects the state to the
 * operations; the tests then choose a filter or a search text and read the resulting list model,
 * its card texts and the counters. Other tests delete a ticket or open a second state on the same
 * operations to see what follows and what is kept. The last suite leaves the pane aside and checks
 * the warranty badge in the general ticket list.
 */
#include "support/named_case.h"
#include "ticket_fixture.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/warranties_state.h"

#include <QtTest/QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 86'400'000;

using Filter = TicketOperations::WarrantyFilter;

// Tickets on either side of every warranty boundary, seen from the fixed clock.
class Warranties : public TicketFixture
{
protected:
    void SetUp() override
    {
        // Has to run first: the clock, the store and the operations used below come from the base
        // fixture.
        TicketFixture::SetUp();
        const qint64 now = clock.nowMs();
        add(u"20000001"_s, u"Active Eight"_s, 3, now + 7 * kDay + kHour);
        add(u"20000002"_s, u"Soon Seven"_s, 3, now + 6 * kDay + 23 * kHour);
        add(u"20000003"_s, u"Ends Now"_s, 3, now);
        add(u"20000004"_s, u"Ended Minute"_s, 3, now - kMinute);
        add(u"20000005"_s, u"Ended Days"_s, 3, now - 2 * kDay);
        add(u"20000006"_s, u"Repairing"_s, 1, now + 30 * kDay);
        add(u"20000007"_s, u"Not Repaired"_s, 4, now + 40 * kDay);
        // Has no end date, so it appears in none of the lists and is missing from the total of 7.
        add(u"20000008"_s, u"No Warranty"_s, 3, std::nullopt);
        // The rows were inserted straight into the table, so loading has to come after them.
        workshop().loadData();
        state.setOperations(operations.get());
    }

    void add(const QString& ticketId, const QString& name, qint64 status, std::optional<qint64> until)
    {
        // The last seven digits of the ticket id go into the phone number, so each ticket gets its
        // own: 20000001 becomes 07710000001.
        DeviceModel d = ticket(ticketId, u"0771"_s + ticketId.right(7));
        d.customerName = name;
        d.status = status;
        d.warrantyUntilAt = until;
        // Received 40 days ago, well before the earliest warranty end, which is two days ago.
        d.createdAt = clock.nowMs() - 40 * kDay;
        db().tickets().insertDevice(d);
    }

    // Keeps the model's order, so comparing the result checks sorting and filtering together. The
    // cast is there because this method is const and devices() is called on a mutable state.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const DeviceModel& d : const_cast<WarrantiesState&>(state).devices()->devices())
            ids << d.ticketId;
        return ids;
    }

    WarrantiesState state;
};

struct ListCase : NamedCase
{
    Filter filter;
    QString query;
    QStringList expected;
};

// Takes WithParamInterface instead of TestWithParam, because the fixture already brings in the
// gtest base class and a second copy would make it ambiguous.
class WarrantyList : public Warranties, public ::testing::WithParamInterface<ListCase> {};

// Within the groups the nearest end comes first: 3 ends now and 2 in under seven days, then 1,
// then the undelivered 6 and 7. Ended warranties go the other way, latest end first: 4 ended a
// minute ago, 5 two days ago.
TEST_P(WarrantyList, OpensWithTheEndingOnesThenRunningThenUndeliveredThenEnded)
{
    const ListCase& c = GetParam();
    state.selectFilter(int(c.filter));
    state.setSearchText(c.query);
    EXPECT_EQ(shownIds(), c.expected);
}

// The search ignores case and outer blanks, and looks at warranty labels, status labels and
// customer names: "registered" finds both undelivered tickets, "minute" the customer Ended Minute.
// Filter and search must both match, so "repairing" under Active finds nothing, as ticket 6 is not
// delivered.
INSTANTIATE_TEST_SUITE_P(OrderAndFilters, WarrantyList, ::testing::Values(
    ListCase{"All", Filter::All, u""_s,
             {u"20000003"_s, u"20000002"_s, u"20000001"_s, u"20000006"_s, u"20000007"_s, u"20000004"_s, u"20000005"_s}},
    ListCase{"ActiveIncludesExpiring", Filter::Active, u""_s, {u"20000003"_s, u"20000002"_s, u"20000001"_s}},
    ListCase{"ExpiringOnly", Filter::ExpiringSoon, u""_s, {u"20000003"_s, u"20000002"_s}},
    ListCase{"ExpiredMostRecentFirst", Filter::Expired, u""_s, {u"20000004"_s, u"20000005"_s}},
    ListCase{"LabelInEnglish", Filter::All, u" Expiring "_s, {u"20000003"_s, u"20000002"_s}},
    ListCase{"RegisteredAreNotDelivered", Filter::All, u"registered"_s, {u"20000006"_s, u"20000007"_s}},
    ListCase{"StatusLabel", Filter::All, u"not repaired"_s, {u"20000007"_s}},
    ListCase{"FilterAndSearch", Filter::Expired, u"minute"_s, {u"20000004"_s}},
    ListCase{"NoMatch", Filter::Active, u"repairing"_s, {}}),
    CaseName());

struct CardCase : NamedCase
{
    QString ticketId;
    QString label;
    QString remaining;
    QRgb accent;
};

class WarrantyCards : public Warranties, public ::testing::WithParamInterface<CardCase> {};

TEST_P(WarrantyCards, NameTheStateAndTheTimeLeft)
{
    const CardCase& c = GetParam();
    // Searching for the full ticket id leaves one card, and the row count is asserted before row 0
    // is read.
    state.setSearchText(c.ticketId);
    WarrantyDevicesListModel* model = state.devices();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex row = model->index(0);
    EXPECT_EQ(model->data(row, WarrantyDevicesListModel::WarrantyLabelRole).toString(), c.label);
    EXPECT_EQ(model->data(row, WarrantyDevicesListModel::RemainingTextRole).toString(), c.remaining);
    EXPECT_EQ(model->data(row, WarrantyDevicesListModel::AccentRole).value<QColor>().rgba(), c.accent);
}

// Part days round up: 7 days 1 hour reads as 8 and 6 days 23 hours as 7. An undelivered ticket
// shows no day count, although its end date is already set.
INSTANTIATE_TEST_SUITE_P(Cards, WarrantyCards, ::testing::Values(
    CardCase{"EightDaysRoundedUp", u"20000001"_s, u"Active warranty"_s, u"8 day(s) left"_s, 0xFF4C8BF5},
    CardCase{"SevenDaysIsSoon", u"20000002"_s, u"Expiring soon"_s, u"7 day(s) left"_s, 0xFF059669},
    CardCase{"EndingNowEndsToday", u"20000003"_s, u"Expiring soon"_s, u"Ends today"_s, 0xFF059669},
    CardCase{"EndedAMinuteAgo", u"20000004"_s, u"Warranty expired"_s, u"Warranty expired"_s, 0xFFEF4444},
    CardCase{"NotDeliveredYet", u"20000006"_s, u"Warranty registered"_s, u"Starts after delivery"_s, 0xFF94A3B8}),
    CaseName());

TEST_F(Warranties, CountersAndEmptyStateFollowTheStore)
{
    // 3 active + 2 expired + 2 registered = 7. The 2 expiring soon are already among the active
    // ones.
    EXPECT_EQ(state.totalCount(), 7);
    EXPECT_EQ(state.activeCount(), 3);
    EXPECT_EQ(state.expiringSoonCount(), 2);
    EXPECT_EQ(state.expiredCount(), 2);
    // Watches the model's signals during the removal below and aborts the run if they do not fit
    // its rows.
    QAbstractItemModelTester tester(state.devices(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Deletes through the operations, and the test does not reload the state: the counter and the
    // list have to follow by themselves.
    ASSERT_TRUE(operations->deleteDevice(*operations->getDeviceByTicketId(u"20000004"_s)));
    EXPECT_EQ(state.expiredCount(), 1);
    EXPECT_FALSE(shownIds().contains(u"20000004"_s));
}

TEST_F(Warranties, FilterAndSearchOutliveThePane)
{
    state.selectFilter(int(Filter::Expired));
    state.setSearchText(u"days"_s);
    // This second state is given only the operations, not the filter or the text. Its single row
    // is ticket 20000005, the one expired ticket whose name contains "days".
    WarrantiesState reopened;
    reopened.setOperations(operations.get());
    EXPECT_EQ(reopened.devices()->rowCount(), 1);
    // Stays at -1 if no pill is selected, so the check below fails instead of passing by chance.
    int selected = -1;
    for (const QVariant& pill : reopened.filterPills()) {
        if (pill.toMap().value(u"selected"_s).toBool())
            selected = pill.toMap().value(u"value"_s).toInt();
    }
    EXPECT_EQ(selected, int(Filter::Expired));
}

struct BadgeCase : NamedCase
{
    qint64 status;
    // An offset and not an instant, because the parameters are built before a fixture and its
    // clock exist.
    qint64 untilFromNow;
    QString text;
};

class TicketCardWarrantyBadge : public TicketFixture, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(TicketCardWarrantyBadge, SaysWhereTheWarrantyStands)
{
    const BadgeCase& c = GetParam();
    DeviceModel d = ticket(u"30000001"_s);
    d.status = c.status;
    d.warrantyUntilAt = clock.nowMs() + c.untilFromNow;
    ASSERT_TRUE(operations->saveDevice(d));
    DevicesListModel* model = operations->filteredDevices();
    ASSERT_EQ(model->rowCount(), 1);
    const QVariantList badges = model->data(model->index(0), DevicesListModel::BadgesRole).toList();
    // One badge exactly, so the text read below can only be the warranty's.
    ASSERT_EQ(badges.size(), 1);
    EXPECT_EQ(badges[0].toMap().value(u"text"_s).toString(), c.text);
}

// The day count appears only on a delivered ticket whose end is not near. In repair, the same 20
// days read just "Warranty set".
INSTANTIATE_TEST_SUITE_P(Badges, TicketCardWarrantyBadge, ::testing::Values(
    BadgeCase{"DeliveredEndedYesterday", 3, -kDay, u"Warranty expired"_s},
    BadgeCase{"DeliveredEndingSoon", 3, 2 * kDay, u"Warranty expiring soon"_s},
    BadgeCase{"DeliveredRunning", 3, 20 * kDay, u"Active warranty (20 d)"_s},
    BadgeCase{"StillInRepair", 1, 20 * kDay, u"Warranty set"_s}),
    CaseName());

} // namespace
