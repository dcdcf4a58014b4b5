#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/ticket_records.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The rows of a list that name a ticket (payments, damaged parts), gathered ticket by ticket
// once per reload, so that each ticket reads its own rows as one run, in the order of the list,
// without a walk over the others. `deviceOf` gives a row's ticket, if any.
template <typename Row>
class DeviceRuns
{
public:
    DeviceRuns() = default;
    template <typename DeviceOf>
    DeviceRuns(std::span<const Row> rows, DeviceOf deviceOf)
        : DeviceRuns(rows, deviceOf, [](qint64) { return true; }) {}
    // Only the rows whose ticket `keep` accepts.
    template <typename DeviceOf, typename Keep>
    DeviceRuns(std::span<const Row> rows, DeviceOf deviceOf, Keep keep)
    {
        std::vector<std::pair<qint64, uint32_t>> picked;
        picked.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::optional<qint64> id = deviceOf(rows[i]);
            if (id && keep(*id))
                picked.emplace_back(*id, uint32_t(i));
        }
        std::stable_sort(picked.begin(), picked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        m_rows.reserve(picked.size());
        for (size_t i = 0; i < picked.size(); ++i) {
            if (i == 0 || picked[i].first != picked[i - 1].first) {
                m_ids.push_back(picked[i].first);
                m_starts.push_back(uint32_t(i));
            }
            m_rows.push_back(rows[picked[i].second]);
        }
        m_starts.push_back(uint32_t(m_rows.size()));
    }

    std::span<const Row> of(std::optional<qint64> deviceId) const
    {
        if (!deviceId)
            return {};
        const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), *deviceId);
        if (it == m_ids.end() || *it != *deviceId)
            return {};
        const size_t at = size_t(it - m_ids.begin());
        return std::span<const Row>(m_rows).subspan(m_starts[at], m_starts[at + 1] - m_starts[at]);
    }

private:
    std::vector<qint64> m_ids;       // ascending, one per ticket with rows
    std::vector<uint32_t> m_starts;  // where each ticket's run starts, then the end
    std::vector<Row> m_rows;
};

inline DeviceRuns<DevicePaymentModel> paymentRuns(RecordSpan<DevicePaymentModel> payments)
{
    return DeviceRuns<DevicePaymentModel>(payments, [](const DevicePaymentModel& p) { return std::optional<qint64>(p.deviceId); });
}

inline DeviceRuns<InventoryDamageModel> damageRuns(RecordSpan<InventoryDamageModel> damages)
{
    return DeviceRuns<InventoryDamageModel>(damages, [](const InventoryDamageModel& d) { return d.deviceId; });
}
