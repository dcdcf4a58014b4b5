/*
 * Derives a ticket's labels, colour, balance, agenda and warranty state from its stored fields.
 * The functions keep no state, and those that depend on time take `nowMs` from the caller, so
 * passing one value to several calls keeps their answers consistent. isDeviceOpen gates the
 * overdue and agenda checks, while active and expired warranties require a delivered ticket. The
 * list counts apply the single-ticket checks to each entry, so changing a check also changes its
 * count.
 */
#include "tickets/ticket_rules.h"

#include <QtCore/QDateTime>

#include <algorithm>

bool isDeviceOpen(qint64 status)
{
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
    // A code matching no case ends up here, and isDeviceOpen still treats such a ticket as open.
    return {QStringLiteral("غير معروف"), QStringLiteral("Unknown")};
}

TextPair deviceLockTypeLabel(std::optional<qint64> lockType)
{
    // An empty optional compares unequal to a number, so a ticket without a lock type falls
    // through to Unspecified.
    if (lockType == 1)
        return {QStringLiteral("نقش"), QStringLiteral("Pattern")};
    if (lockType == 2)
        return {QStringLiteral("رمز مرور"), QStringLiteral("Passcode")};
    return {QStringLiteral("غير محدد"), QStringLiteral("Unspecified")};
}

TextPair intakePowerStateLabel(qint64 state)
{
    if (state == 0)
        return {QStringLiteral("لا يعمل"), QStringLiteral("Not Working")};
    if (state == 1)
        return {QStringLiteral("يعمل"), QStringLiteral("Working")};
    return {QStringLiteral("غير محدد"), QStringLiteral("Unspecified")};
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

double paymentTotalForDevice(std::optional<qint64> deviceId, const std::vector<DevicePaymentModel>& payments)
{
    // Without a row id no payment can be matched, and the loop below dereferences the id.
    if (!deviceId)
        return 0;
    double total = 0;
    for (const DevicePaymentModel& payment : payments) {
        if (payment.deviceId == *deviceId)
            total += payment.amount;
    }
    return total;
}

double totalPaidForDevice(const DeviceModel& device, const std::vector<DevicePaymentModel>& payments)
{
    // `paid` and the payment rows are separate amounts: 20 on the ticket plus rows of 15 and 10
    // make 45.
    return device.paid + paymentTotalForDevice(device.id, payments);
}

double remainingForDevice(const DeviceModel& device, const std::vector<DevicePaymentModel>& payments)
{
    // An overpaid ticket owes 0: cost 100 with 120 paid gives 0, not -20.
    return std::max(0.0, device.estimatedCost - totalPaidForDevice(device, payments));
}

bool isDeviceOverdue(const DeviceModel& device, qint64 nowMs)
{
    if (!isDeviceOpen(device.status))
        return false;
    const qint64 elapsed = nowMs - device.createdAt;
    if (elapsed <= 0)
        return false;
    // Integer division drops the started day: 5 days 23 hours gives 5 and is not overdue, exactly
    // 6 days is.
    return elapsed / kMsPerDay > 5;
}

bool isDeviceScheduledToday(const DeviceModel& device, qint64 nowMs)
{
    if (!isDeviceOpen(device.status) || !device.technicianScheduledAt)
        return false;
    // Compares local dates, not distance: a slot earlier today still counts, while one at 23:30
    // does not at 00:10 the next day.
    return QDateTime::fromMSecsSinceEpoch(*device.technicianScheduledAt).date()
           == QDateTime::fromMSecsSinceEpoch(nowMs).date();
}

bool hasTechnician(const DeviceModel& device)
{
    // A name of only spaces counts as no technician.
    return !device.technicianName.trimmed().isEmpty();
}

std::vector<DeviceModel> upcomingTechnicianTasks(const std::vector<DeviceModel>& devices, qint64 nowMs)
{
    const qint64 earliest = nowMs - kTechnicianAgendaLookBackMs;
    std::vector<DeviceModel> tasks;
    for (const DeviceModel& device : devices) {
        if (isDeviceOpen(device.status) && device.technicianScheduledAt
            && *device.technicianScheduledAt >= earliest)
            tasks.push_back(device);
    }
    // The comparator dereferences the slots unchecked, which relies on the loop admitting only
    // tickets that have one.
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
    // The end instant itself is still active; isWarrantyExpired starts one millisecond later.
    return hasWarranty(device) && device.hasStatus(DeviceStatus::Delivered) && *device.warrantyUntilAt >= nowMs;
}

qint64 warrantyDaysLeft(const DeviceModel& device, qint64 nowMs)
{
    if (!hasWarranty(device))
        return 0;
    const qint64 left = *device.warrantyUntilAt - nowMs;
    if (left <= 0)
        return 0;
    // Rounds a started day up: 1 ms left gives 1, exactly one day gives 1, and one day plus 1 ms
    // gives 2.
    return (left + kMsPerDay - 1) / kMsPerDay;
}

bool isWarrantyExpiringSoon(const DeviceModel& device, qint64 nowMs)
{
    // The active check is needed because warrantyDaysLeft also returns 0 for a missing or ended
    // warranty. With rounding up, exactly 7 days left still qualifies.
    return isWarrantyActive(device, nowMs) && warrantyDaysLeft(device, nowMs) < 8;
}

bool isWarrantyExpired(const DeviceModel& device, qint64 nowMs)
{
    return hasWarranty(device) && device.hasStatus(DeviceStatus::Delivered) && *device.warrantyUntilAt < nowMs;
}

int warrantyTotalCount(const std::vector<DeviceModel>& devices)
{
    // Includes tickets not yet delivered, so the total can exceed active plus expired.
    return int(std::count_if(devices.begin(), devices.end(), [](const DeviceModel& d) { return hasWarranty(d); }));
}

int warrantyExpiredCount(const std::vector<DeviceModel>& devices, qint64 nowMs)
{
    return int(std::count_if(devices.begin(), devices.end(),
                             [nowMs](const DeviceModel& d) { return isWarrantyExpired(d, nowMs); }));
}

int warrantyExpiringSoonCount(const std::vector<DeviceModel>& devices, qint64 nowMs)
{
    return int(std::count_if(devices.begin(), devices.end(),
                             [nowMs](const DeviceModel& d) { return isWarrantyExpiringSoon(d, nowMs); }));
}
