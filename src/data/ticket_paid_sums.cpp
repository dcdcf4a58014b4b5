#include "data/ticket_paid_sums.h"

#include <algorithm>
#include <utility>

TicketPaidSums::TicketPaidSums(std::span<const DevicePaymentModel> payments)
{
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
    if (it == m_ids.end() || *it != deviceId)
        return 0.0;
    return m_sums[size_t(it - m_ids.begin())];
}

void TicketPaidSums::add(qint64 deviceId, double amount)
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), deviceId);
    const size_t at = size_t(it - m_ids.begin());
    if (it == m_ids.end() || *it != deviceId) {
        m_ids.insert(it, deviceId);
        m_sums.insert(m_sums.begin() + std::ptrdiff_t(at), 0.0);
    }
    m_sums[at] += amount;
}
