#include "data/ticket_paid_sums.h"

#include <algorithm>
#include <utility>

TicketPaidSums::TicketPaidSums(std::span<const DevicePaymentModel> payments)
{
    if (payments.empty())
        return;
    qint64 lowest = payments.front().deviceId;
    qint64 highest = lowest;
    for (const DevicePaymentModel& p : payments) {
        lowest = std::min(lowest, p.deviceId);
        highest = std::max(highest, p.deviceId);
    }
    // Ticket ids are row ids, close together: one slot per id in their range adds each
    // ticket's payments in the order of the list with no sort, in less memory than sorting
    // the pairs takes. Ids spread far apart (never written by this system) are sorted.
    const quint64 span = quint64(highest) - quint64(lowest);
    if (span < quint64(4 * payments.size() + 1024)) {
        const size_t slots = size_t(span) + 1;
        std::vector<double> sums(slots, 0.0);
        std::vector<bool> paid(slots, false);
        for (const DevicePaymentModel& p : payments) {
            const size_t at = size_t(quint64(p.deviceId) - quint64(lowest));
            sums[at] += p.amount;
            paid[at] = true;
        }
        const size_t distinct = size_t(std::count(paid.begin(), paid.end(), true));
        m_ids.reserve(distinct);
        m_sums.reserve(distinct);
        for (size_t at = 0; at < slots; ++at) {
            if (paid[at]) {
                m_ids.push_back(qint64(quint64(lowest) + at));
                m_sums.push_back(sums[at]);
            }
        }
        return;
    }
    // Stable by ticket, so each ticket's payments are added in the order of the list.
    std::vector<std::pair<qint64, double>> rows;
    rows.reserve(payments.size());
    for (const DevicePaymentModel& p : payments)
        rows.emplace_back(p.deviceId, p.amount);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t distinct = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        distinct += i == 0 || rows[i].first != rows[i - 1].first;
    m_ids.reserve(distinct);
    m_sums.reserve(distinct);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i].first != rows[i - 1].first) {
            m_ids.push_back(rows[i].first);
            m_sums.push_back(0.0);
        }
        m_sums.back() += rows[i].second;
    }
}

double TicketPaidSums::of(qint64 deviceId) const
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), deviceId);
    if (it != m_ids.end() && *it == deviceId)
        return m_sums[size_t(it - m_ids.begin())];
    if (m_addedIds.empty())
        return 0.0;
    const auto added = std::lower_bound(m_addedIds.begin(), m_addedIds.end(), deviceId);
    if (added == m_addedIds.end() || *added != deviceId)
        return 0.0;
    return m_addedSums[size_t(added - m_addedIds.begin())];
}

void TicketPaidSums::add(qint64 deviceId, double amount)
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), deviceId);
    if (it != m_ids.end() && *it == deviceId) {
        m_sums[size_t(it - m_ids.begin())] += amount;
        return;
    }
    const auto added = std::lower_bound(m_addedIds.begin(), m_addedIds.end(), deviceId);
    const size_t at = size_t(added - m_addedIds.begin());
    if (added == m_addedIds.end() || *added != deviceId) {
        m_addedIds.insert(added, deviceId);
        m_addedSums.insert(m_addedSums.begin() + std::ptrdiff_t(at), 0.0);
    }
    m_addedSums[at] += amount;
    if (m_addedIds.size() > kMostAdded)
        mergeAdded();
}

void TicketPaidSums::mergeAdded()
{
    // No id is in both: a ticket goes apart only when the table lacks it.
    std::vector<qint64> ids;
    std::vector<double> sums;
    ids.reserve(m_ids.size() + m_addedIds.size());
    sums.reserve(ids.capacity());
    size_t i = 0;
    size_t j = 0;
    while (i < m_ids.size() || j < m_addedIds.size()) {
        if (j == m_addedIds.size() || (i < m_ids.size() && m_ids[i] < m_addedIds[j])) {
            ids.push_back(m_ids[i]);
            sums.push_back(m_sums[i++]);
        } else {
            ids.push_back(m_addedIds[j]);
            sums.push_back(m_addedSums[j++]);
        }
    }
    m_ids = std::move(ids);
    m_sums = std::move(sums);
    m_addedIds.clear();
    m_addedSums.clear();
}
