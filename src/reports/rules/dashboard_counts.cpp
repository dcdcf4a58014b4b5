/*
 * Computes the small figures of the dashboard from the record lists: device counts, rankings of
 * the most frequent texts, the stock's value and whether a technician's task is late. The counts
 * share one counting helper and differ only in their test, and both rankings share topBy. Nothing
 * is kept between calls, and the caller passes in the moment that time-based figures are measured
 * against.
 */
#include "reports/rules/dashboard_counts.h"

#include "tickets/rules/ticket_rules.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

template<typename Pred>
int countDevices(RecordSpan<DeviceModel> devices, Pred pred)
{
    return int(std::count_if(devices.begin(), devices.end(), pred));
}

// Counts each distinct trimmed text, skipping blank ones. The map holds positions in stats, which
// stay valid as the vector grows. Texts are appended as first met and the sort is stable, so ties
// keep that order: A, B, " B", C with limit 2 gives B 2, A 1. A negative limit returns all.
std::vector<TopStat> topBy(RecordSpan<DeviceModel> devices, RecordText DeviceModel::*field, int limit)
{
    QHash<QString, int> positions;
    std::vector<TopStat> stats;
    for (const DeviceModel& d : devices) {
        const QString text = (d.*field).trimmed();
        if (text.isEmpty())
            continue;
        const auto it = positions.constFind(text);
        if (it == positions.constEnd()) {
            positions.insert(text, int(stats.size()));
            stats.push_back({text, 1});
        } else {
            ++stats[size_t(it.value())].count;
        }
    }
    std::stable_sort(stats.begin(), stats.end(), [](const TopStat& a, const TopStat& b) { return a.count > b.count; });
    if (limit >= 0 && stats.size() > size_t(limit))
        stats.resize(size_t(limit));
    return stats;
}

} // namespace

std::vector<TopStat> topIssues(RecordSpan<DeviceModel> devices, int limit)
{
    return topBy(devices, &DeviceModel::issue, limit);
}

std::vector<TopStat> topDeviceModels(RecordSpan<DeviceModel> devices, int limit)
{
    return topBy(devices, &DeviceModel::deviceModel, limit);
}

int inRepairCount(RecordSpan<DeviceModel> devices)
{
    return countDevices(devices, [](const DeviceModel& d) { return d.hasStatus(DeviceStatus::Repairing); });
}

int readyCount(RecordSpan<DeviceModel> devices)
{
    return countDevices(devices, [](const DeviceModel& d) { return d.hasStatus(DeviceStatus::Ready); });
}

int overdueCount(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    return countDevices(devices, [nowMs](const DeviceModel& d) { return isDeviceOverdue(d, nowMs); });
}

int warrantyActiveCount(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    return countDevices(devices, [nowMs](const DeviceModel& d) { return isWarrantyActive(d, nowMs); });
}

int scheduledTodayCount(RecordSpan<DeviceModel> devices, qint64 nowMs)
{
    // The day's bounds are worked out once, so every device is tested against the same day.
    const LocalDaySpan today = localDaySpanOf(nowMs);
    return countDevices(devices, [&today](const DeviceModel& d) { return isDeviceScheduledWithin(d, today); });
}


double inventoryStockValue(RecordSpan<InventoryItemModel> items)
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
    // A missing or negative duration counts as 0 and a longer one is cut to a day: 90 minutes adds
    // 5,400,000 ms, 2000 minutes only 1440 minutes' worth.
    const qint64 minutes = std::clamp<qint64>(device.technicianDurationMin.value_or(0), 0, 1440);
    return *device.technicianScheduledAt + minutes * 60'000;
}

bool isTechnicianTaskOverdue(const DeviceModel& device, qint64 nowMs)
{
    // Work in these states is finished for the technician, so it is not late however old its
    // schedule.
    if (device.hasStatus(DeviceStatus::Ready) || device.hasStatus(DeviceStatus::Delivered)
        || device.hasStatus(DeviceStatus::NotRepaired))
        return false;
    const auto end = technicianScheduledEndAt(device);
    // An unscheduled task is not overdue, nor is one that ends exactly at nowMs.
    return end && *end < nowMs;
}
