#include "tickets/ticket_rules.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace {

constexpr qint64 kDelivered = 3;
constexpr qint64 kNotRepaired = 4;

} // namespace

bool isDeviceOpen(qint64 status)
{
    return status != kDelivered && status != kNotRepaired;
}

TextPair deviceStatusLabel(qint64 status)
{
    switch (status) {
    case 0: return {QStringLiteral("قيد الفحص"), QStringLiteral("Diagnosing")};
    case 1: return {QStringLiteral("قيد التصليح"), QStringLiteral("Repairing")};
    case 2: return {QStringLiteral("جاهز"), QStringLiteral("Ready")};
    case 3: return {QStringLiteral("تم التسليم"), QStringLiteral("Delivered")};
    case 4: return {QStringLiteral("لم يصلح"), QStringLiteral("Not repaired")};
    default: return {QStringLiteral("غير معروف"), QStringLiteral("Unknown")};
    }
}

QRgb deviceStatusColor(qint64 status)
{
    switch (status) {
    case 0: return 0xFF607D8B;
    case 1: return 0xFFFB8C00;
    case 2: return 0xFF43A047;
    case 3: return 0xFF1E88E5;
    case 4: return 0xFFEF4444;
    default: return 0xFF9E9E9E;
    }
}

double paymentTotalForDevice(std::optional<qint64> deviceId, const std::vector<DevicePaymentModel>& payments)
{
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
    return device.paid + paymentTotalForDevice(device.id, payments);
}

double remainingForDevice(const DeviceModel& device, const std::vector<DevicePaymentModel>& payments)
{
    return std::max(0.0, device.estimatedCost - totalPaidForDevice(device, payments));
}

bool isDeviceOverdue(const DeviceModel& device, qint64 nowMs)
{
    if (!isDeviceOpen(device.status))
        return false;
    const qint64 elapsed = nowMs - device.createdAt;
    if (elapsed <= 0)
        return false;
    return elapsed / kMsPerDay > 5;
}

bool isDeviceScheduledToday(const DeviceModel& device, qint64 nowMs)
{
    if (!isDeviceOpen(device.status) || !device.technicianScheduledAt)
        return false;
    return QDateTime::fromMSecsSinceEpoch(*device.technicianScheduledAt).date()
           == QDateTime::fromMSecsSinceEpoch(nowMs).date();
}

bool hasTechnician(const DeviceModel& device)
{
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
    return hasWarranty(device) && device.status == kDelivered && *device.warrantyUntilAt >= nowMs;
}

qint64 warrantyDaysLeft(const DeviceModel& device, qint64 nowMs)
{
    if (!hasWarranty(device))
        return 0;
    const qint64 left = *device.warrantyUntilAt - nowMs;
    if (left <= 0)
        return 0;
    return (left + kMsPerDay - 1) / kMsPerDay;
}

bool isWarrantyExpiringSoon(const DeviceModel& device, qint64 nowMs)
{
    return isWarrantyActive(device, nowMs) && warrantyDaysLeft(device, nowMs) < 8;
}

bool isWarrantyExpired(const DeviceModel& device, qint64 nowMs)
{
    return hasWarranty(device) && device.status == kDelivered && *device.warrantyUntilAt < nowMs;
}

int warrantyTotalCount(const std::vector<DeviceModel>& devices)
{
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
