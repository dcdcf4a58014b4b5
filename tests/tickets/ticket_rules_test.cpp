/*
 * Checks the ticket rules as plain functions: each test builds DeviceModel values in memory, hands
 * them over and compares what comes back. Rules that depend on the time take "now" as an argument,
 * so the tests pass the fixed kNow and place their dates a millisecond, a minute or some days to
 * either side of a limit. Dates are built from local calendar days because several rules count
 * such days, and one test switches the process to another time zone for that reason.
 */
#include "tickets/rules/ticket_rules.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <ctime>
#include <ostream>

namespace {

// No zone is given, so this is 10:30 local time. An hour either way stays on 14 March.
const qint64 kNow = QDateTime(QDate(2026, 3, 14), QTime(10, 30)).toMSecsSinceEpoch();

// Sets only the id and the status. The other fields keep their defaults, so a test shows each
// further field it depends on.
DeviceModel ticket(qint64 id, qint64 status)
{
    DeviceModel d;
    d.id = id;
    d.status = status;
    return d;
}

DeviceModel scheduled(qint64 id, qint64 status, qint64 slot)
{
    DeviceModel d = ticket(id, status);
    d.technicianScheduledAt = slot;
    return d;
}

// Dereferences the id unchecked, so use it only on lists whose devices have one. The order is
// kept, which lets a test compare sorting too.
std::vector<qint64> ids(const std::vector<DeviceModel>& devices)
{
    std::vector<qint64> out;
    for (const auto& d : devices)
        out.push_back(*d.id);
    return out;
}

TEST(TechnicianAgenda, KeepsSlotsFromExactlyFortyEightHoursAgo)
{
    const std::vector<DeviceModel> devices = {
        scheduled(1, 1, kNow + 3'600'000),
        scheduled(2, 0, kNow - kTechnicianAgendaLookBackMs),      // exactly 48 h ago
        scheduled(3, 0, kNow - kTechnicianAgendaLookBackMs - 1),  // 48 h and 1 ms ago
        scheduled(4, 3, kNow + 1),                                // delivered
        scheduled(5, 4, kNow + 1),                                // not repaired
        ticket(6, 1),                                             // no slot
        scheduled(7, 2, kNow - 1000),
    };
    // Sorted by slot, earliest first: 48 h ago, one second ago, one hour ahead. The input order is
    // 1, 2, 7, so this checks the sorting as well as the limit.
    EXPECT_EQ(ids(upcomingTechnicianTasks(devices, kNow)), (std::vector<qint64>{2, 7, 1}));
}

TEST(TicketBalance, RemainingCountsDepositAndPaymentsAndNeverGoesNegative)
{
    DeviceModel d = ticket(10, 1);
    d.estimatedCost = 100;
    d.paid = 30;
    const std::vector<DevicePaymentModel> payments = {
        {1, 10, 25, 0, {}, {}}, {2, 11, 500, 0, {}, {}}, {3, 10, 5.5, 0, {}, {}}};
    // 100 - (30 + 25 + 5.5) = 39.5. The payment of 500 belongs to ticket 11 and is left out.
    EXPECT_DOUBLE_EQ(remainingForDevice(d, payments), 39.5);

    // The deposit and payments now come to 90 + 30.5 = 120.5, more than the cost of 100. The
    // remainder stops at 0 while the total paid keeps the excess.
    d.paid = 90;
    EXPECT_DOUBLE_EQ(remainingForDevice(d, payments), 0);
    EXPECT_DOUBLE_EQ(totalPaidForDevice(d, payments), 120.5);

    // Without an id no payment can be matched, so just the deposit of 90 counts.
    DeviceModel unsaved = d;
    unsaved.id.reset();
    EXPECT_DOUBLE_EQ(totalPaidForDevice(unsaved, payments), 90);
}

TEST(TicketOverdue, AfterSixFullDaysAndOnlyWhileOpen)
{
    DeviceModel d = ticket(1, 1);
    d.createdAt = kNow - 6 * kMsPerDay + 3'600'000;  // 5 days 23 hours
    EXPECT_FALSE(isDeviceOverdue(d, kNow));
    // The limit is inclusive: exactly six times 24 hours is already overdue.
    d.createdAt = kNow - 6 * kMsPerDay;
    EXPECT_TRUE(isDeviceOverdue(d, kNow));
    d.status = 3;
    EXPECT_FALSE(isDeviceOverdue(d, kNow));
    d.status = 7;  // unknown codes count as open
    EXPECT_TRUE(isDeviceOverdue(d, kNow));
}

TEST(TicketSchedule, TodayIsTheLocalCalendarDay)
{
    // The day runs from midnight, included, to the next midnight, excluded.
    const qint64 midnight = QDateTime(QDate(2026, 3, 14), QTime(0, 0)).toMSecsSinceEpoch();
    EXPECT_TRUE(isDeviceScheduledToday(scheduled(1, 0, midnight), kNow));
    EXPECT_FALSE(isDeviceScheduledToday(scheduled(1, 0, midnight - 60'000), kNow));
    // A delivered ticket is not due today even when its slot lies inside the day.
    EXPECT_FALSE(isDeviceScheduledToday(scheduled(1, 3, midnight), kNow));
    const qint64 nextMidnight = QDateTime(QDate(2026, 3, 15), QTime(0, 0)).toMSecsSinceEpoch();
    EXPECT_TRUE(isDeviceScheduledToday(scheduled(1, 0, nextMidnight - 1), kNow));
    EXPECT_FALSE(isDeviceScheduledToday(scheduled(1, 0, nextMidnight), kNow));
    // The span of the day worked out once says the same for every instant.
    const LocalDaySpan today = localDaySpanOf(kNow);
    // The expected value comes from Qt's own local date, giving false, true, true, true, false.
    // The slot is printed on failure, since the five checks share one line.
    for (qint64 slot : {midnight - 1, midnight, kNow, nextMidnight - 1, nextMidnight})
        EXPECT_EQ(isDeviceScheduledWithin(scheduled(1, 0, slot), today),
                  QDateTime::fromMSecsSinceEpoch(slot).date() == QDate(2026, 3, 14))
            << slot;
}

struct WarrantyCase : NamedCase
{
    qint64 status;
    std::optional<qint64> until;
    bool active;
    bool expiringSoon;
    bool expired;
    qint64 daysLeft;
};

class WarrantyState : public ::testing::TestWithParam<WarrantyCase> {};

// The three flags need status 3, but the days left do not: StillRepairing expects 5 days with each
// flag false.
TEST_P(WarrantyState, CountsOnlyDeliveredTickets)
{
    const auto& c = GetParam();
    DeviceModel d = ticket(1, c.status);
    d.warrantyUntilAt = c.until;
    EXPECT_EQ(isWarrantyActive(d, kNow), c.active);
    EXPECT_EQ(isWarrantyExpiringSoon(d, kNow), c.expiringSoon);
    EXPECT_EQ(isWarrantyExpired(d, kNow), c.expired);
    EXPECT_EQ(warrantyDaysLeft(d, kNow), c.daysLeft);
}

// Part days round up, and a warranty is "soon" when the rounded figure is 7: 7 days 1 hour gives 8
// and is not, 6 days 23 hours gives 7 and is. At the exact end it is still active with 0 days
// left; a minute later it is expired, and the days stay at 0 instead of going negative.
INSTANTIATE_TEST_SUITE_P(Warranty, WarrantyState, ::testing::Values(
    WarrantyCase{"StillRepairing", 1, kNow + 5 * kMsPerDay, false, false, false, 5},
    WarrantyCase{"SevenDaysOneHourLeft", 3, kNow + 7 * kMsPerDay + 3'600'000, true, false, false, 8},
    WarrantyCase{"SixDaysTwentyThreeHoursLeft", 3, kNow + 7 * kMsPerDay - 3'600'000, true, true, false, 7},
    WarrantyCase{"EndsExactlyNow", 3, kNow, true, true, false, 0},
    WarrantyCase{"EndedAMinuteAgo", 3, kNow - 60'000, false, false, true, 0},
    WarrantyCase{"NotRepairedWithDate", 4, kNow - 60'000, false, false, false, 0},
    WarrantyCase{"NoWarranty", 3, std::nullopt, false, false, false, 0}),
    CaseName());

TEST(WarrantyCounts, ExpiredAndExpiringSoonAreSeparate)
{
    std::vector<DeviceModel> devices;
    for (const qint64 until : {kNow - 1, kNow - kMsPerDay, kNow + kMsPerDay, kNow + 30 * kMsPerDay}) {
        DeviceModel d = ticket(qint64(devices.size()), 3);
        d.warrantyUntilAt = until;
        devices.push_back(d);
    }
    // Its date has passed, but the ticket is not delivered, so it counts in the total of 5 and not
    // among the expired.
    DeviceModel registered = ticket(9, 1);
    registered.warrantyUntilAt = kNow - 1;
    devices.push_back(registered);
    EXPECT_EQ(warrantyExpiredCount(devices, kNow), 2);
    EXPECT_EQ(warrantyExpiringSoonCount(devices, kNow), 1);
    // Two expired plus one expiring soon. The warranty with 30 days left needs no attention.
    EXPECT_EQ(warrantiesNeedingAttentionCount(devices, kNow), 3);
    EXPECT_EQ(warrantyTotalCount(devices), 5);
}

TEST(TicketStatus, UnknownCodeIsGreyAndLabelledUnknown)
{
    EXPECT_EQ(deviceStatusColor(7), 0xFF9E9E9Eu);
    EXPECT_EQ(deviceStatusLabel(7).en, QStringLiteral("Unknown"));
    EXPECT_EQ(deviceStatusLabel(2).ar, QStringLiteral("جاهز"));
}

} // namespace

// --- labels, damages, warranty days ----------------------------------------------------------

TEST(TicketLabels, LockTypeAndPowerStateFallBackToUnspecified)
{
    EXPECT_EQ(deviceLockTypeLabel(1).en, QStringLiteral("Pattern"));
    EXPECT_EQ(deviceLockTypeLabel(2).en, QStringLiteral("Passcode"));
    EXPECT_EQ(deviceLockTypeLabel(std::nullopt).en, QStringLiteral("Unspecified"));
    EXPECT_EQ(intakePowerStateLabel(0).en, QStringLiteral("Not Working"));
    // A code outside the known ones gets the same label as a missing value.
    EXPECT_EQ(intakePowerStateLabel(5).en, QStringLiteral("Unspecified"));
}

TEST(TicketMoney, ReturnedDamagesCostNothingAndWorkshopLossesLowerTheNetProfit)
{
    DeviceModel d;
    d.id = 4;
    d.paid = 100;
    d.partCost = 30;
    InventoryDamageModel returned;
    returned.id = 1;
    returned.deviceId = 4;
    returned.totalCost = 50;
    returned.resolution = InventoryDamageResolution::ReturnToSupplier;
    // The copy keeps device 4 and the same date, so the listing order below is decided by the row
    // id alone.
    InventoryDamageModel lost = returned;
    lost.id = 2;
    lost.totalCost = 20;
    lost.resolution = InventoryDamageResolution::WorkshopLoss;
    InventoryDamageModel other = lost;
    other.id = 3;
    other.deviceId = 5;
    const std::vector<InventoryDamageModel> damages = {returned, lost, other};
    EXPECT_DOUBLE_EQ(deviceDamageLoss(d, damages), 20);
    // 100 paid - 30 for the part - 20 lost = 50. The returned damage of 50 and the loss on device
    // 5 are left out.
    EXPECT_DOUBLE_EQ(deviceNetProfit(d, {}, damages), 50);
    const auto listed = damagesForDevice(4, damages);
    // The returned damage is still listed, although it costs nothing.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.front().id, 2);  // same day: the higher row id first
    EXPECT_TRUE(damagesForDevice(std::nullopt, damages).empty());
}

namespace {

// Runs `body` with the local time of a zone that changes its clocks.
template <typename F>
void inZone(const char* zone, F body)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    // Makes the C library read TZ again, so that local times inside body follow the new zone.
    tzset();
    body();
    qputenv("TZ", saved);
    tzset();
}

} // namespace

TEST(WarrantyDays, EndIsTheLastMillisecondOfTheNthCalendarDayAcrossAClockChange)
{
    inZone("Europe/Berlin", [] {
        // Clocks go forward on 29 March 2026: 30 × 24 h from 1 March would end an hour late.
        const qint64 received = QDateTime(QDate(2026, 3, 1), QTime(15, 40)).toMSecsSinceEpoch();
        const auto end = warrantyUntilFromDays(received, 30);
        // A failed ASSERT leaves only the lambda, so the rest of inZone still runs.
        ASSERT_TRUE(end);
        // The day of receipt counts as day 1, so day 30 is 1 March plus 29 days.
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(*end), QDateTime(QDate(2026, 3, 30), QTime(23, 59, 59, 999)));
        EXPECT_EQ(warrantyDaysFromUntil(received, *end), 30);
        // An end before the receipt still counts as 1 day, while asking for 0 days gives no end at
        // all.
        EXPECT_EQ(warrantyDaysFromUntil(received, received - 5 * kMsPerDay), 1);
        EXPECT_FALSE(warrantyUntilFromDays(received, 0));
    });
}

TEST(TechnicianSlot, RunsFromTheReceivedDayToTheEndOfTheDeliveryDay)
{
    const qint64 received = QDateTime(QDate(2026, 3, 1), QTime(15, 40)).toMSecsSinceEpoch();
    const qint64 delivery = QDateTime(QDate(2026, 3, 3), QTime(9, 0)).toMSecsSinceEpoch();
    // From 1 March 00:00 to 3 March 23:59:59.999 is one millisecond short of 3 × 1440 = 4320
    // minutes, and part minutes are dropped. The times 15:40 and 9:00 play no part.
    EXPECT_EQ(technicianDurationMinutes(received, delivery), 4319);
    EXPECT_FALSE(technicianDurationMinutes(received, std::nullopt));
    EXPECT_FALSE(technicianDurationMinutes(received, received - 3 * kMsPerDay));
}

struct DurationCase : NamedCase
{
    qint64 minutes;
    const char* ar;
    const char* en;
};

class DurationText : public ::testing::TestWithParam<DurationCase>
{
};

// The unit is chosen before rounding: 1439 minutes is under a day, so it reads 24 hours and not 1
// day, while 1441 is over a day and rounds up to 2 days.
TEST_P(DurationText, UsesTheLargestWholeUnitRoundedUp)
{
    const DurationCase& c = GetParam();
    const TextPair text = technicianDurationText(c.minutes);
    EXPECT_EQ(text.ar, QString::fromUtf8(c.ar));
    EXPECT_EQ(text.en, QString::fromUtf8(c.en));
}

const DurationCase kDurations[] = {
    {{"JustUnderADay"}, 1439, "24 ساعة", "24 hour(s)"},
    {{"OneDay"}, 1440, "1 يوم", "1 day(s)"},
    {{"JustOverADay"}, 1441, "2 يوم", "2 day(s)"},
    {{"UnderAnHour"}, 59, "59 دقيقة", "59 min"},
    {{"OneHour"}, 60, "1 ساعة", "1 hour(s)"},
    {{"JustOverAnHour"}, 61, "2 ساعة", "2 hour(s)"},
};
INSTANTIATE_TEST_SUITE_P(Minutes, DurationText, ::testing::ValuesIn(kDurations), CaseName());
