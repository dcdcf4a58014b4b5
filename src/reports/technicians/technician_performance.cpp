#include "reports/technicians/technician_performance.h"

#include "reports/dashboard_counts.h"
#include "reports/profit_ledger.h"
#include "tickets/ticket_rules.h"

#include <algorithm>

namespace {

const std::vector<DevicePaymentModel> kNoPayments;
const std::vector<InventoryDamageModel> kNoDamages;

} // namespace

double TechnicianPerformanceSummary::completionRate() const
{
    return technicianDevices.empty() ? 0.0 : double(deliveredCount) / double(technicianDevices.size());
}

void TechnicianPerformanceIndex::rebuild(const std::vector<DeviceModel>& devices,
                                         const std::vector<DevicePaymentModel>& payments,
                                         const std::vector<InventoryDamageModel>& damages)
{
    m_devices.clear();
    m_byTechnician.clear();
    m_payments.clear();
    m_damages.clear();
    for (const DeviceModel& d : devices) {
        const QString key = technicianKey(d.technicianName);
        if (key.isEmpty())
            continue;
        m_byTechnician[key].push_back(m_devices.size());
        m_devices.push_back(d);
    }
    for (auto it = m_byTechnician.begin(); it != m_byTechnician.end(); ++it) {
        std::stable_sort(it->begin(), it->end(), [this](size_t a, size_t b) {
            const DeviceModel& x = m_devices[a];
            const DeviceModel& y = m_devices[b];
            if (x.updatedAt != y.updatedAt)
                return x.updatedAt > y.updatedAt;
            return x.createdAt > y.createdAt;
        });
    }
    for (const DevicePaymentModel& p : payments)
        m_payments[p.deviceId].push_back(p);
    for (const InventoryDamageModel& d : damages)
        if (d.deviceId)
            m_damages[*d.deviceId].push_back(d);
}

const std::vector<DevicePaymentModel>& TechnicianPerformanceIndex::paymentsOf(std::optional<qint64> deviceId) const
{
    if (!deviceId)
        return kNoPayments;
    const auto it = m_payments.constFind(*deviceId);
    return it == m_payments.constEnd() ? kNoPayments : it.value();
}

const std::vector<InventoryDamageModel>& TechnicianPerformanceIndex::damagesOf(std::optional<qint64> deviceId) const
{
    if (!deviceId)
        return kNoDamages;
    const auto it = m_damages.constFind(*deviceId);
    return it == m_damages.constEnd() ? kNoDamages : it.value();
}

std::vector<DeviceModel> TechnicianPerformanceIndex::devicesForTechnician(const QString& name) const
{
    std::vector<DeviceModel> out;
    const auto it = m_byTechnician.constFind(technicianKey(name));
    if (it == m_byTechnician.constEnd())
        return out;
    out.reserve(it->size());
    for (size_t at : *it)
        out.push_back(m_devices[at]);
    return out;
}

TechnicianPerformanceSummary TechnicianPerformanceIndex::performanceFor(const TechnicianProfile& profile, qint64 nowMs) const
{
    TechnicianPerformanceSummary s;
    s.technicianDevices = devicesForTechnician(profile.name);
    // Each ticket's amounts enter the sums as whole cents.
    qint64 paid = 0;
    qint64 remaining = 0;
    qint64 parts = 0;
    qint64 profit = 0;
    for (const DeviceModel& d : s.technicianDevices) {
        const std::vector<DevicePaymentModel>& payments = paymentsOf(d.id);
        if (isDeviceOpen(d.status))
            ++s.activeCount;
        if (d.status == 3) {
            ++s.deliveredCount;
            profit += moneyCents(deviceGrossProfit(d, payments) - deviceDamageLoss(d, damagesOf(d.id)));
        }
        if (isTechnicianTaskOverdue(d, nowMs))
            ++s.overdueCount;
        paid += moneyCents(d.paid + paymentTotalForDevice(d.id, payments));
        remaining += moneyCents(std::max(d.estimatedCost - totalPaidForDevice(d, payments), 0.0));
        parts += moneyCents(d.partCost.value_or(0.0));
    }
    s.profile = {profile.name, profile.phone, int(s.technicianDevices.size())};
    s.paidTotal = centsToMoney(paid);
    s.remainingTotal = centsToMoney(remaining);
    s.partsCostTotal = centsToMoney(parts);
    s.deliveredProfit = centsToMoney(profit);
    return s;
}

std::vector<TechnicianPerformanceSummary> TechnicianPerformanceIndex::summaries(const std::vector<TechnicianProfile>& known,
                                                                                qint64 nowMs) const
{
    std::vector<TechnicianPerformanceSummary> out;
    out.reserve(known.size());
    for (const TechnicianProfile& p : known)
        out.push_back(performanceFor(p, nowMs));
    return out;
}
