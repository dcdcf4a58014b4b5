/*
 * Groups tickets by technician and answers performance questions from sums prepared in advance.
 * rebuild() does the heavy work once: it collects row numbers per technician key, indexes the
 * payments and damages of those tickets, and adds up each group in cents. The queries then look a
 * name up by the same key and convert the stored sums. Row numbers refer to the device list given
 * to rebuild(), so a changed list needs a new rebuild. Only lateness is decided at query time,
 * since it depends on the current moment.
 */
#include "reports/technicians/rules/technician_performance.h"

#include "reports/rules/dashboard_counts.h"
#include "reports/rules/profit_ledger.h"
#include "tickets/rules/ticket_rules.h"

#include <algorithm>

double TechnicianPerformanceSummary::completionRate() const
{
    // Measured against all the technician's tickets, open ones included: 3 delivered of 4 give
    // 0.75. Without tickets it is 0 rather than a division by zero.
    return technicianDevices.empty() ? 0.0 : double(deliveredCount) / double(technicianDevices.size());
}

void TechnicianPerformanceIndex::rebuild(RecordSpan<DeviceModel> devices,
                                         RecordSpan<DevicePaymentModel> payments,
                                         RecordSpan<InventoryDamageModel> damages)
{
    m_groups.clear();
    m_devices = devices;
    std::vector<qint64> assigned;
    // Only the tickets that name a technician are grouped, with their payments and sums. A
    // workshop writes a few names many times: each written form is turned into its key once.
    QHash<QString, std::vector<uint32_t>*> rowsOfName;  // none for a name of spaces only
    for (size_t at = 0; at < devices.size(); ++at) {
        const DeviceModel& d = devices[at];
        if (d.technicianName.isEmpty())
            continue;
        auto known = rowsOfName.find(d.technicianName);
        if (known == rowsOfName.end()) {
            const QString key = technicianKey(d.technicianName);
            std::vector<uint32_t>* grouped = nullptr;
            if (!key.isEmpty()) {
                Group& g = m_groups[key];
                // Another written form with the same key finds the group's rows already there and
                // adds to them. Rows are always a new vector after a rebuild, so one shared with
                // an earlier device list is not refilled.
                if (!g.rows)
                    g.rows = std::make_shared<std::vector<uint32_t>>();
                // The vector lives on the heap, so this pointer stays valid when the hash grows
                // and moves its groups.
                grouped = g.rows.get();
            }
            known = rowsOfName.insert(d.technicianName, grouped);
        }
        std::vector<uint32_t>* rows = known.value();
        // A name whose key is empty was remembered with a null pointer, so its tickets are skipped
        // without building the key again.
        if (!rows)
            continue;
        rows->push_back(uint32_t(at));
        // A ticket without an id stays in its group, but no payment or damage can be matched to
        // it.
        if (d.id)
            assigned.push_back(*d.id);
    }
    // The binary search below needs sorted ids. It keeps payments and damages of tickets without a
    // technician out of the two indexes.
    std::sort(assigned.begin(), assigned.end());
    const auto isAssigned = [&assigned](qint64 id) { return std::binary_search(assigned.begin(), assigned.end(), id); };
    m_payments = DeviceRuns<DevicePaymentModel>(
        payments, [](const DevicePaymentModel& p) { return std::optional<qint64>(p.deviceId); }, isAssigned);
    m_damages = DeviceRuns<InventoryDamageModel>(damages, [](const InventoryDamageModel& d) { return d.deviceId; }, isAssigned);
    for (Group& g : m_groups) {
        // Last updated first, then last created. Rows were appended in list order and the sort is
        // stable, so full ties keep that order.
        std::stable_sort(g.rows->begin(), g.rows->end(), [&devices](uint32_t a, uint32_t b) {
            const DeviceModel& x = devices[a];
            const DeviceModel& y = devices[b];
            if (x.updatedAt != y.updatedAt)
                return x.updatedAt > y.updatedAt;
            return x.createdAt > y.createdAt;
        });
        // Each ticket's amounts enter the sums as whole cents.
        for (uint32_t at : *g.rows) {
            const DeviceModel& d = devices[at];
            const RecordSpan<DevicePaymentModel> paid = paymentsOf(d.id);
            if (isDeviceOpen(d.status)) {
                ++g.activeCount;
                // Open rows are set aside so that performanceFor() tests only these for lateness,
                // with the time it is given.
                g.open.push_back(at);
            }
            // Profit counts for delivered tickets only, while the sums below take every ticket: 50
            // paid on an open one raises the paid total and leaves the profit alone.
            if (d.hasStatus(DeviceStatus::Delivered)) {
                ++g.deliveredCount;
                g.profitCents += moneyCents(deviceNetProfit(d, paid, damagesOf(d.id)));
            }
            g.paidCents += moneyCents(totalPaidForDevice(d, paid));
            g.remainingCents += moneyCents(remainingForDevice(d, paid));
            g.partsCents += moneyCents(d.partCost.value_or(0.0));
        }
    }
}

RecordSpan<DevicePaymentModel> TechnicianPerformanceIndex::paymentsOf(std::optional<qint64> deviceId) const
{
    return m_payments.of(deviceId);
}

RecordSpan<InventoryDamageModel> TechnicianPerformanceIndex::damagesOf(std::optional<qint64> deviceId) const
{
    return m_damages.of(deviceId);
}

TechnicianDeviceList TechnicianPerformanceIndex::devicesForTechnician(const QString& name) const
{
    // The name goes through the same key as in rebuild(), so different written forms reach one
    // group. An unknown name gives an empty list.
    const auto it = m_groups.constFind(technicianKey(name));
    if (it == m_groups.constEnd())
        return {};
    return TechnicianDeviceList(m_devices, it->rows);
}

TechnicianPerformanceSummary TechnicianPerformanceIndex::performanceFor(const TechnicianProfile& profile, qint64 nowMs) const
{
    TechnicianPerformanceSummary s;
    s.profile = {profile.name, profile.phone, 0};
    const auto it = m_groups.constFind(technicianKey(profile.name));
    // A technician without tickets still gets a summary, with the name and phone filled in and the
    // usage count at 0.
    if (it == m_groups.constEnd())
        return s;
    const Group& g = *it;
    s.technicianDevices = TechnicianDeviceList(m_devices, g.rows);
    s.profile.usageCount = int(g.rows->size());
    s.activeCount = g.activeCount;
    s.deliveredCount = g.deliveredCount;
    for (uint32_t at : g.open)
        if (isTechnicianTaskOverdue(m_devices[at], nowMs))
            ++s.overdueCount;
    s.paidTotal = centsToMoney(g.paidCents);
    s.remainingTotal = centsToMoney(g.remainingCents);
    s.partsCostTotal = centsToMoney(g.partsCents);
    s.deliveredProfit = centsToMoney(g.profitCents);
    return s;
}

std::vector<TechnicianPerformanceSummary> TechnicianPerformanceIndex::summaries(const std::vector<TechnicianProfile>& known,
                                                                                qint64 nowMs) const
{
    std::vector<TechnicianPerformanceSummary> out;
    out.reserve(known.size());
    // One summary for each profile, in the given order. Names that appear on tickets but have no
    // profile are not listed.
    for (const TechnicianProfile& p : known)
        out.push_back(performanceFor(p, nowMs));
    return out;
}
