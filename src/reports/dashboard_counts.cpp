/*
 * Derives ticket counts, stock figures and technician deadlines from lists the caller passes in.
 * The ticket counts share one counting template and differ only in the predicate, which tests a
 * status or asks the ticket rules. No state is kept, and the current time arrives as nowMs instead
 * of being read here.
 */
#include "reports/dashboard_counts.h"

#include "tickets/ticket_rules.h"

#include <algorithm>

namespace {

template<typename Pred>
int countDevices(const std::vector<DeviceModel>& devices, Pred pred)
{
    return int(std::count_if(devices.begin(), devices.end(), pred));
}

} // namespace

int inRepairCount(const std::vector<DeviceModel>& devices)
{
    return countDevices(devices, [](const DeviceModel& d) { return d.hasStatus(DeviceStatus::Repairing); });
}

int readyCount(const std::vector<DeviceModel>& devices)
{
    return countDevices(devices, [](const DeviceModel& d) { return d.hasStatus(DeviceStatus::Ready); });
}

int overdueCount(const std::vector<DeviceModel>& devices, qint64 nowMs)
{
    return countDevices(devices, [nowMs](const DeviceModel& d) { return isDeviceOverdue(d, nowMs); });
}

int warrantyActiveCount(const std::vector<DeviceModel>& devices, qint64 nowMs)
{
    return countDevices(devices, [nowMs](const DeviceModel& d) { return isWarrantyActive(d, nowMs); });
}

int scheduledTodayCount(const std::vector<DeviceModel>& devices, qint64 nowMs)
{
    return countDevices(devices, [nowMs](const DeviceModel& d) { return isDeviceScheduledToday(d, nowMs); });
}

std::vector<InventoryItemModel> lowStockItems(const std::vector<InventoryItemModel>& items)
{
    std::vector<InventoryItemModel> low;
    for (const InventoryItemModel& item : items) {
        // The minimum itself counts as low: quantity 3 with minimum 3 is listed, 4 is not.
        if (item.quantity <= item.minQuantity)
            low.push_back(item);
    }
    // Lowest quantity first, then name without regard to case; the stable sort leaves names
    // differing only in case in input order.
    std::stable_sort(low.begin(), low.end(), [](const InventoryItemModel& a, const InventoryItemModel& b) {
        if (a.quantity != b.quantity)
            return a.quantity < b.quantity;
        return a.name.toLower() < b.name.toLower();
    });
    return low;
}

double inventoryStockValue(const std::vector<InventoryItemModel>& items)
{
    double value = 0;
    for (const InventoryItemModel& item : items)
        value += double(item.quantity) * item.unitCost;
    return value;
}

std::optional<qint64> technicianScheduledEndAt(const DeviceModel& device)
{
    if (!device.technicianScheduledAt)
        return std::nullopt;
    // A missing or negative duration counts as 0, so the task ends when it starts, and 2000
    // minutes is cut to 1440, one day.
    const qint64 minutes = std::clamp<qint64>(device.technicianDurationMin.value_or(0), 0, 1440);
    return *device.technicianScheduledAt + minutes * 60'000;
}

bool isTechnicianTaskOverdue(const DeviceModel& device, qint64 nowMs)
{
    if (device.hasStatus(DeviceStatus::Ready) || device.hasStatus(DeviceStatus::Delivered)
        || device.hasStatus(DeviceStatus::NotRepaired))
        return false;
    const auto end = technicianScheduledEndAt(device);
    // A task without a schedule is not overdue, nor is one ending exactly at nowMs.
    return end && *end < nowMs;
}
