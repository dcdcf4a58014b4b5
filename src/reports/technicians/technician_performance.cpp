/*
 * Groups the tickets by technician key, gathers the payments and damaged parts into one run per
 * ticket, and adds up each technician's money in whole cents, all in one rebuild. The queries
 * afterwards look up a finished group or run; only the overdue count is worked out per call,
 * because it depends on the time passed in. Groups hold positions into the caller's ticket list,
 * not copies, so that list must stay in place and unchanged until the next rebuild.
 */
#include "reports/technicians/technician_performance.h"

#include "reports/dashboard_counts.h"
#include "reports/profit_ledger.h"
#include "tickets/ticket_rules.h"

#include <algorithm>

double TechnicianPerformanceSummary::completionRate() const
{
    // The casts come before the division: 3 delivered of 4 gives 0.75, where whole-number division
    // would give 0.
    return technicianDevices.empty() ? 0.0 : double(deliveredCount) / double(technicianDevices.size());
}

namespace {

// The rows of `all` that belong to a ticket of `runs`, gathered ticket by ticket in one vector,
// each ticket's run keeping the rows' order; `at` and `count` name the run's fields.
template <typename Row, typename IdOf, typename Runs>
std::vector<Row> gatherRuns(const std::vector<Row>& all, IdOf idOf, Runs& runs, uint32_t Runs::mapped_type::*at,
                            uint32_t Runs::mapped_type::*count)
{
    // Pairs of ticket id and row position. Rows without an id, or whose ticket has no entry in
    // `runs`, are left out.
    std::vector<std::pair<qint64, uint32_t>> picked;
    picked.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const std::optional<qint64> id = idOf(all[i]);
        if (id && runs.contains(*id))
            picked.emplace_back(*id, uint32_t(i));
    }
    // Sorting by id alone, and stably, keeps a ticket's rows in their source order. Rows of
    // tickets 7, 3, 7 come out as 3, 7, 7: ticket 3 starts at 0 with one row, ticket 7 at 1 with
    // two.
    std::stable_sort(picked.begin(), picked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Row> out;
    out.reserve(picked.size());
    for (size_t i = 0; i < picked.size(); ++i) {
        // A change of id opens a new run, whose start is the output size before its first row is
        // added.
        if (i == 0 || picked[i].first != picked[i - 1].first)
            runs[picked[i].first].*at = uint32_t(out.size());
        ++(runs[picked[i].first].*count);
        out.push_back(all[picked[i].second]);
    }
    return out;
}

} // namespace

void TechnicianPerformanceIndex::rebuild(const std::vector<DeviceModel>& devices,
                                         const std::vector<DevicePaymentModel>& payments,
                                         const std::vector<InventoryDamageModel>& damages)
{
    // The counts and sums below are only ever added to, so what the last rebuild left must go
    // first.
    m_groups.clear();
    m_runs.clear();
    m_devices = &devices;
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
            // A name without a key is remembered as null, so later tickets written the same way
            // are skipped without making the key again.
            if (!key.isEmpty()) {
                Group& g = m_groups[key];
                if (!g.rows)
                    g.rows = std::make_shared<std::vector<uint32_t>>();
                // The pointer goes to the shared vector, not to the Group: m_groups may move its
                // groups as it grows, while the vector stays where it is.
                grouped = g.rows.get();
            }
            known = rowsOfName.insert(d.technicianName, grouped);
        }
        std::vector<uint32_t>* rows = known.value();
        if (!rows)
            continue;
        rows->push_back(uint32_t(at));
        // gatherRuns accepts only ids entered here, so this loop must finish before it is called.
        // A ticket without an id still counts for its technician but gets no run.
        if (d.id)
            m_runs.insert(*d.id, Runs());
    }
    m_payments = gatherRuns(payments, [](const DevicePaymentModel& p) { return std::optional<qint64>(p.deviceId); },
                            m_runs, &Runs::paymentsAt, &Runs::paymentCount);
    m_damages = gatherRuns(damages, [](const InventoryDamageModel& d) { return d.deviceId; }, m_runs, &Runs::damagesAt,
                           &Runs::damageCount);
    // paymentsOf and damagesOf are used in this loop, so both gathered vectors must be complete by
    // now.
    for (Group& g : m_groups) {
        // Tickets equal in both times keep the order of the ticket list.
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
            const std::span<const DevicePaymentModel> paid = paymentsOf(d.id);
            if (isDeviceOpen(d.status)) {
                ++g.activeCount;
                g.open.push_back(at);
            }
            if (d.status == 3) {
                ++g.deliveredCount;
                g.profitCents += moneyCents(deviceGrossProfit(d, paid) - deviceDamageLoss(d, damagesOf(d.id)));
            }
            g.paidCents += moneyCents(d.paid + paymentTotalForDevice(d.id, paid));
            // The floor of 0 applies per ticket, before adding: 100 owed with 120 paid and 50 owed
            // with 20 paid give 30, not 10.
            g.remainingCents += moneyCents(std::max(d.estimatedCost - totalPaidForDevice(d, paid), 0.0));
            g.partsCents += moneyCents(d.partCost.value_or(0.0));
        }
    }
}

std::span<const DevicePaymentModel> TechnicianPerformanceIndex::paymentsOf(std::optional<qint64> deviceId) const
{
    if (!deviceId)
        return {};
    const auto it = m_runs.constFind(*deviceId);
    if (it == m_runs.constEnd() || it->paymentCount == 0)
        return {};
    // The span points into m_payments and holds only until the next rebuild.
    return std::span<const DevicePaymentModel>(m_payments).subspan(it->paymentsAt, it->paymentCount);
}

std::span<const InventoryDamageModel> TechnicianPerformanceIndex::damagesOf(std::optional<qint64> deviceId) const
{
    if (!deviceId)
        return {};
    const auto it = m_runs.constFind(*deviceId);
    if (it == m_runs.constEnd() || it->damageCount == 0)
        return {};
    return std::span<const InventoryDamageModel>(m_damages).subspan(it->damagesAt, it->damageCount);
}

TechnicianDeviceList TechnicianPerformanceIndex::devicesForTechnician(const QString& name) const
{
    const auto it = m_groups.constFind(technicianKey(name));
    if (it == m_groups.constEnd())
        return {};
    // The list shares ownership of the positions, so they outlive a regrouping; the tickets are
    // still read from the caller's list.
    return TechnicianDeviceList(m_devices, it->rows);
}

TechnicianPerformanceSummary TechnicianPerformanceIndex::performanceFor(const TechnicianProfile& profile, qint64 nowMs) const
{
    TechnicianPerformanceSummary s;
    // The profile's own usage count is dropped and taken from the group instead; a technician
    // without tickets keeps 0 everywhere.
    s.profile = {profile.name, profile.phone, 0};
    const auto it = m_groups.constFind(technicianKey(profile.name));
    if (it == m_groups.constEnd())
        return s;
    const Group& g = *it;
    s.technicianDevices = TechnicianDeviceList(m_devices, g.rows);
    s.profile.usageCount = int(g.rows->size());
    s.activeCount = g.activeCount;
    s.deliveredCount = g.deliveredCount;
    // Closed tickets are never tested here.
    for (uint32_t at : g.open)
        if (isTechnicianTaskOverdue((*m_devices)[at], nowMs))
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
    for (const TechnicianProfile& p : known)
        out.push_back(performanceFor(p, nowMs));
    return out;
}
