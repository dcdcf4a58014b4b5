/*
 * Answers questions about one ticket or a list of them: whether it is open or overdue, what was
 * paid and is still owed, how its warranty stands, and how it is labelled, sorted and searched.
 * The functions keep no state; the current time comes in as milliseconds since the epoch, so a
 * caller that passes one value throughout gets answers that agree. Day limits follow the local
 * calendar. Money questions come in two forms, one that walks the payment rows and one that reads
 * sums prepared per ticket. The warranty labels, counts, views and sort order all build on the
 * same few active, expired and expiring tests.
 */
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QDateTime>

#include <algorithm>

bool isDeviceOpen(qint64 status)
{
    // A status value outside the known ones counts as open, as just these two close a ticket.
    return status != qint64(DeviceStatus::Delivered) && status != qint64(DeviceStatus::NotRepaired);
}

TextPair deviceStatusLabel(qint64 status)
{
    switch (DeviceStatus(status)) {
    case DeviceStatus::Diagnosing: return {QStringLiteral("قيد الفحص"), QStringLiteral("Diagnosing")};
    case DeviceStatus::Repairing: return {QStringLiteral("قيد التصليح"), QStringLiteral("Repairing")};
    case DeviceStatus::Ready: return {QStringLiteral("جاهز"), QStringLiteral("Ready")};
    case DeviceStatus::Delivered: return {QStringLiteral("تم التسليم"), QStringLiteral("Delivered")};
    case DeviceStatus::NotRepaired: return {QStringLiteral("لم يصلح"), QStringLiteral("Not repaired")};
    }
    // Reached by a stored number that matches no case, so an unexpected status still gets a label.
    return {QStringLiteral("غير معروف"), QStringLiteral("Unknown")};
}

QRgb deviceStatusColor(qint64 status)
{
    switch (DeviceStatus(status)) {
    case DeviceStatus::Diagnosing: return 0xFF607D8B;
    case DeviceStatus::Repairing: return 0xFFFB8C00;
    case DeviceStatus::Ready: return 0xFF43A047;
    case DeviceStatus::Delivered: return 0xFF1E88E5;
    case DeviceStatus::NotRepaired: return 0xFFEF4444;
    }
    return 0xFF9E9E9E;
}

double paymentTotalForDevice(std::optional<qint64> deviceId, RecordSpan<DevicePaymentModel> payments)
{
    // A ticket without an id can own no payment rows.
    if (!deviceId)
        return 0;
    double total = 0;
    for (const DevicePaymentModel& payment : payments) {
        if (payment.deviceId == *deviceId)
            total += payment.amount;
    }
    return total;
}

double totalPaidForDevice(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments)
{
    // The amount held on the ticket and the payment rows are added together, so a payment must be
    // recorded in one of the two places, not both.
    return device.paid + paymentTotalForDevice(device.id, payments);
}

double remainingForDevice(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments)
{
    // Overpayment shows as nothing owed: a cost of 100 with 30 on the ticket and 80 in payments
    // gives max(0, -10) = 0.
    return std::max(0.0, device.estimatedCost - totalPaidForDevice(device, payments));
}

double totalPaidFromSums(const DeviceModel& device, const TicketPaidSums& paid)
{
    // Looks up the ticket's sum instead of walking the payments, which keeps a long list from
    // costing tickets times payments. It matches totalPaidForDevice as long as the sums were made
    // from the same payments.
    return device.paid + paid.of(device.id.toOptional());
}

double remainingFromSums(const DeviceModel& device, const TicketPaidSums& paid)
{
    return std::max(0.0, device.estimatedCost - totalPaidFromSums(device, paid));
}

bool isDeviceOverdue(const DeviceModel& device, qint64 nowMs)
{
    if (!isDeviceOpen(device.status))
        return false;
    const qint64 elapsed = nowMs - device.createdAt;
    if (elapsed <= 0)
        return false;
    // Whole days are compared, as the division drops the remainder: 5 days and 23 hours gives 5
    // and is not overdue, while 6 full days is.
    return elapsed / kMsPerDay > 5;
}

LocalDaySpan localDaySpanOf(qint64 nowMs)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    // The end is the next day's own start rather than the start plus 24 hours, because a local day
    // can be 23 or 25 hours long when the clocks change.
    return {day.startOfDay().toMSecsSinceEpoch(), day.addDays(1).startOfDay().toMSecsSinceEpoch()};
}

bool isDeviceScheduledWithin(const DeviceModel& device, const LocalDaySpan& day)
{
    if (!isDeviceOpen(device.status) || !device.technicianScheduledAt)
        return false;
    // The end is excluded, so a visit at exactly midnight belongs to the day that begins then and
    // is never counted in two days.
    return *device.technicianScheduledAt >= day.startMs && *device.technicianScheduledAt < day.endMs;
}

bool isDeviceScheduledToday(const DeviceModel& device, qint64 nowMs)
{
    // Works out the day span on each call; a loop over many tickets can compute the span once and
    // use isDeviceScheduledWithin.
    return isDeviceScheduledWithin(device, localDaySpanOf(nowMs));
}

bool hasTechnician(const DeviceModel& device)
{
    // A name made of spaces counts as no technician.
    return !device.technicianName.trimmed().isEmpty();
}

std::vector<DeviceModel> upcomingTechnicianTasks(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    const qint64 earliest = nowMs - kTechnicianAgendaLookBackMs;
    std::vector<DeviceModel> tasks;
    for (const DeviceModel& device : devices) {
        // Tasks already past stay in the list until they are older than the look-back. Requiring a
        // scheduled time here is also what allows the sort below to dereference it.
        if (isDeviceOpen(device.status) && device.technicianScheduledAt
            && *device.technicianScheduledAt >= earliest)
            tasks.push_back(device);
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const DeviceModel& a, const DeviceModel& b) {
        return *a.technicianScheduledAt < *b.technicianScheduledAt;
    });
    return tasks;
}

bool hasWarranty(const DeviceModel& device)
{
    return device.warrantyUntilAt.has_value();
}

bool isWarrantyActive(const DeviceModel& device, qint64 nowMs)
{
    // The last millisecond still counts as covered. isWarrantyExpired uses the strict opposite, so
    // a delivered ticket with a warranty is exactly one of the two at a given time.
    return hasWarranty(device) && device.hasStatus(DeviceStatus::Delivered) && *device.warrantyUntilAt >= nowMs;
}

qint64 warrantyDaysLeft(const DeviceModel& device, qint64 nowMs)
{
    if (!hasWarranty(device))
        return 0;
    const qint64 left = *device.warrantyUntilAt - nowMs;
    if (left <= 0)
        return 0;
    // Rounds up, so a started day counts as a full one: 1 ms left gives 1, and 7 days plus 1 ms
    // gives 8.
    return (left + kMsPerDay - 1) / kMsPerDay;
}

bool isWarrantyExpiringSoon(const DeviceModel& device, qint64 nowMs)
{
    // With the rounding up in warrantyDaysLeft, this covers up to exactly 7 days left; one
    // millisecond more counts as 8 and is not soon yet.
    return isWarrantyActive(device, nowMs) && warrantyDaysLeft(device, nowMs) < 8;
}

bool isWarrantyExpired(const DeviceModel& device, qint64 nowMs)
{
    return hasWarranty(device) && device.hasStatus(DeviceStatus::Delivered) && *device.warrantyUntilAt < nowMs;
}

int warrantyTotalCount(RecordSpan<DeviceModel> devices)
{
    // Counts warranties of tickets not delivered yet as well, so it can exceed the active and
    // expired ones together.
    return int(std::count_if(devices.begin(), devices.end(), [](const DeviceModel& d) { return hasWarranty(d); }));
}

int warrantyExpiredCount(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    return int(std::count_if(devices.begin(), devices.end(),
                             [nowMs](const DeviceModel& d) { return isWarrantyExpired(d, nowMs); }));
}

int warrantyExpiringSoonCount(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    return int(std::count_if(devices.begin(), devices.end(),
                             [nowMs](const DeviceModel& d) { return isWarrantyExpiringSoon(d, nowMs); }));
}

int warrantiesNeedingAttentionCount(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    return int(std::count_if(devices.begin(), devices.end(), [nowMs](const DeviceModel& d) {
        // Expiring soon implies active, so no ticket meets both tests and the result equals the
        // sum of the two separate counts.
        return isWarrantyExpired(d, nowMs) || isWarrantyExpiringSoon(d, nowMs);
    }));
}

TextPair deviceLockTypeLabel(std::optional<qint64> code)
{
    // An empty code equals no number, so it falls through to the last label.
    if (code == 1)
        return {QStringLiteral("نقش"), QStringLiteral("Pattern")};
    if (code == 2)
        return {QStringLiteral("رمز مرور"), QStringLiteral("Passcode")};
    return {QStringLiteral("غير محدد"), QStringLiteral("Unspecified")};
}

TextPair intakePowerStateLabel(std::optional<qint64> code)
{
    if (code == 1)
        return {QStringLiteral("يعمل"), QStringLiteral("Working")};
    // Zero is a real answer here and differs from an empty code, which means nothing was recorded.
    if (code == 0)
        return {QStringLiteral("لا يعمل"), QStringLiteral("Not Working")};
    return {QStringLiteral("غير محدد"), QStringLiteral("Unspecified")};
}

std::vector<DevicePaymentModel> paymentsForDevice(std::optional<qint64> deviceId,
                                                  RecordSpan<DevicePaymentModel> payments)
{
    std::vector<DevicePaymentModel> result;
    if (!deviceId)
        return result;
    for (const DevicePaymentModel& p : payments) {
        if (p.deviceId == *deviceId)
            result.push_back(p);
    }
    // Newest first; payments with the same time keep their stored order.
    std::stable_sort(result.begin(), result.end(),
                     [](const DevicePaymentModel& a, const DevicePaymentModel& b) { return a.createdAt > b.createdAt; });
    return result;
}

std::vector<InventoryDamageModel> damagesForDevice(std::optional<qint64> deviceId,
                                                   RecordSpan<InventoryDamageModel> damages)
{
    std::vector<InventoryDamageModel> result;
    if (!deviceId)
        return result;
    for (const InventoryDamageModel& d : damages) {
        if (d.deviceId == deviceId)
            result.push_back(d);
    }
    std::stable_sort(result.begin(), result.end(), [](const InventoryDamageModel& a, const InventoryDamageModel& b) {
        if (a.damagedAt != b.damagedAt)
            return a.damagedAt > b.damagedAt;
        // Damages of the same moment are ordered by higher id first, with a missing id taken as 0,
        // so the order doesn't depend on how the rows came in.
        return a.id.value_or(0) > b.id.value_or(0);
    });
    return result;
}

double deviceDamageLoss(const DeviceModel& device, RecordSpan<InventoryDamageModel> damages)
{
    double loss = 0.0;
    for (const InventoryDamageModel& d : damagesForDevice(device.id, damages)) {
        // Items sent back to the supplier cost the workshop nothing here, so they stay out of the
        // loss.
        if (d.resolution == InventoryDamageResolution::WorkshopLoss)
            loss += d.totalCost;
    }
    return loss;
}

double deviceGrossProfit(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments)
{
    // Based on money received, not on the estimate, so it is negative until payments cover the
    // part. With 150 paid and a part cost of 60 it is 90; a missing part cost counts as 0.
    return totalPaidForDevice(device, payments) - device.partCost.value_or(0.0);
}

double grossProfitFromSums(const DeviceModel& device, const TicketPaidSums& paid)
{
    return totalPaidFromSums(device, paid) - device.partCost.value_or(0.0);
}

double deviceNetProfit(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments,
                       RecordSpan<InventoryDamageModel> damages)
{
    // Continuing with a gross profit of 90, a workshop loss of 20 leaves 70.
    return deviceGrossProfit(device, payments) - deviceDamageLoss(device, damages);
}

double netProfitFromSums(const DeviceModel& device, const TicketPaidSums& paid, RecordSpan<InventoryDamageModel> damages)
{
    return grossProfitFromSums(device, paid) - deviceDamageLoss(device, damages);
}

qint64 startOfLocalDayMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date().startOfDay().toMSecsSinceEpoch();
}

std::optional<qint64> warrantyUntilFromDays(qint64 createdAtMs, qint64 days)
{
    if (days < 1)
        return std::nullopt;
    const QDate received = QDateTime::fromMSecsSinceEpoch(createdAtMs).date();
    // The day of receipt is day one and the warranty runs to the last millisecond of the last day:
    // 30 days from 1 January ends just before 31 January begins. Adding calendar days keeps that
    // end at the day's edge across clock changes.
    return received.addDays(days).startOfDay().toMSecsSinceEpoch() - 1;
}

qint64 warrantyDaysFromUntil(qint64 createdAtMs, qint64 warrantyUntilMs)
{
    const QDate received = QDateTime::fromMSecsSinceEpoch(createdAtMs).date();
    const QDate end = QDateTime::fromMSecsSinceEpoch(warrantyUntilMs).date();
    // Undoes warrantyUntilFromDays: 1 January to 30 January is 29 days apart, plus 1 gives 30. An
    // end before the day of receipt is raised to 1.
    return std::max<qint64>(received.daysTo(end) + 1, 1);
}

std::optional<qint64> technicianDurationMinutes(qint64 createdAtMs, std::optional<qint64> expectedDeliveryMs)
{
    if (!expectedDeliveryMs)
        return std::nullopt;
    const qint64 start = startOfLocalDayMs(createdAtMs);
    const QDate deliveryDay = QDateTime::fromMSecsSinceEpoch(*expectedDeliveryMs).date();
    const qint64 end = deliveryDay.addDays(1).startOfDay().toMSecsSinceEpoch() - 1;
    // Both days count in full, from the start of the receipt day to the last millisecond of the
    // delivery day. The division drops the unfinished minute, so delivery on the same 24-hour day
    // gives 1439 and on the next 2879. Delivery the day before gives 0 and so no duration.
    const qint64 minutes = (end - start) / 60'000;
    if (minutes <= 0)
        return std::nullopt;
    return minutes;
}

TextPair inventoryDamageResolutionLabel(InventoryDamageResolution resolution)
{
    if (resolution == InventoryDamageResolution::ReturnToSupplier)
        return {QStringLiteral("إرجاع للمورد"), QStringLiteral("Return to supplier")};
    return {QStringLiteral("يتحملها المركز"), QStringLiteral("Workshop loss")};
}

TextPair technicianDurationText(qint64 minutes)
{
    // Rounding up makes up for the minute that technicianDurationMinutes falls short: 2879 minutes
    // reads as 2 days, and 1439, being under 1440, as 24 hours.
    auto ceilDiv = [](qint64 a, qint64 b) { return (a + b - 1) / b; };
    if (minutes >= 1440) {
        const QString n = QString::number(ceilDiv(minutes, 1440));
        return {n + QStringLiteral(" يوم"), n + QStringLiteral(" day(s)")};
    }
    if (minutes < 60) {
        const QString n = QString::number(minutes);
        return {n + QStringLiteral(" دقيقة"), n + QStringLiteral(" min")};
    }
    const QString n = QString::number(ceilDiv(minutes, 60));
    return {n + QStringLiteral(" ساعة"), n + QStringLiteral(" hour(s)")};
}

TextPair warrantyStatusLabel(const DeviceModel& device, qint64 nowMs)
{
    if (!hasWarranty(device))
        return {QStringLiteral("بدون ضمان"), QStringLiteral("No warranty")};
    if (!device.hasStatus(DeviceStatus::Delivered))
        return {QStringLiteral("ضمان مسجل"), QStringLiteral("Warranty registered")};
    // The order of the tests matters from here on: a warranty that expires soon is also active, so
    // the narrower case has to come before the last label.
    if (isWarrantyExpired(device, nowMs))
        return {QStringLiteral("ضمان منتهي"), QStringLiteral("Warranty expired")};
    if (isWarrantyExpiringSoon(device, nowMs))
        return {QStringLiteral("ينتهي قريباً"), QStringLiteral("Expiring soon")};
    return {QStringLiteral("ضمان فعّال"), QStringLiteral("Active warranty")};
}

int warrantySortGroup(const DeviceModel& device, qint64 nowMs)
{
    // Groups sort upwards: expiring soon, active, not delivered yet, then delivered with no active
    // warranty. The soon test must precede the active one, which would otherwise take its tickets.
    if (isWarrantyExpiringSoon(device, nowMs))
        return 0;
    if (isWarrantyActive(device, nowMs))
        return 1;
    if (device.hasStatus(DeviceStatus::Delivered))
        return 3;
    return 2;
}

bool warrantyOrderLess(const DeviceModel& a, const DeviceModel& b, qint64 nowMs)
{
    const int ga = warrantySortGroup(a, nowMs);
    const int gb = warrantySortGroup(b, nowMs);
    if (ga != gb)
        return ga < gb;
    const qint64 ea = a.warrantyUntilAt.value_or(0);
    const qint64 eb = b.warrantyUntilAt.value_or(0);
    // In the last group the most recently ended warranty comes first; in the others the one ending
    // soonest does. Equal ends fall to the ticket updated last.
    if (ea != eb)
        return ga == 3 ? ea > eb : ea < eb;
    return a.updatedAt > b.updatedAt;
}

QString deviceSearchKey(const DeviceModel& d, LabelPicker pick, const void* context)
{
    // Labels are in the language the picker chooses, so a kept key is out of date after a language
    // change. The key is lower-cased as a whole, and a query must be too for a plain text match.
    const QStringList parts{d.ticketId, d.customerName, d.customerPhone, d.deviceModel, d.issue, d.partName,
                            d.attachments.join(QLatin1Char(' ')), d.technicianName, d.technicianPhone,
                            d.warrantyNote, d.technicianNote, d.deviceLockCode,
                            pick(intakePowerStateLabel(d.intakePowerState), context),
                            pick(deviceLockTypeLabel(d.deviceLockType), context)};
    return parts.join(QLatin1Char(' ')).toLower();
}

QString warrantySearchKey(const DeviceModel& d, qint64 nowMs, const QString& warrantyEndText, LabelPicker pick,
                          const void* context)
{
    // The warranty label depends on the time passed in, so a kept key can go stale as time passes,
    // even when the ticket itself doesn't change.
    const QStringList parts{d.ticketId, d.customerName, d.customerPhone, d.deviceModel, d.issue, d.partName,
                            d.warrantyNote, pick(warrantyStatusLabel(d, nowMs), context),
                            pick(deviceStatusLabel(d.status), context), warrantyEndText};
    return parts.join(QLatin1Char(' ')).toLower();
}

bool isInWarrantyView(const DeviceModel& device, WarrantyView view, qint64 nowMs)
{
    switch (view) {
    case WarrantyView::Active:
        return isWarrantyActive(device, nowMs);
    case WarrantyView::ExpiringSoon:
        return isWarrantyExpiringSoon(device, nowMs);
    case WarrantyView::Expired:
        return isWarrantyExpired(device, nowMs);
    case WarrantyView::All:
        break;
    }
    // The view of all passes tickets without a warranty too; leaving those out is the job of
    // warrantyDevices.
    return true;
}

std::vector<DeviceModel> warrantyDevices(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    std::vector<DeviceModel> list;
    for (const DeviceModel& d : devices) {
        if (hasWarranty(d))
            list.push_back(d);
    }
    // One fixed time serves all comparisons, since a ticket changing group in the middle of a sort
    // would break the consistent order that the sort relies on.
    std::stable_sort(list.begin(), list.end(),
                     [nowMs](const DeviceModel& a, const DeviceModel& b) { return warrantyOrderLess(a, b, nowMs); });
    return list;
}
