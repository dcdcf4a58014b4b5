#pragma once

#include "data/ticket_records.h"

#include <QtCore/QtGlobal>

#include <optional>
#include <span>
#include <vector>

// The payments after intake summed per ticket, as one sorted table: sixteen bytes for each
// ticket that has a payment. The tickets list, the debts and the figures read the sum of a
// ticket's payments for every delivered or shown ticket; the controller builds this once per
// reload of the payments (TicketLists::paidSums) so that they all read one table.
// Each sum adds its payments in the order of the list, as a walk over the list does.
class TicketPaidSums
{
public:
    TicketPaidSums() = default;
    explicit TicketPaidSums(std::span<const DevicePaymentModel> payments);

    // The sum of the ticket's payments, 0 for a ticket without any (or no id).
    double of(qint64 deviceId) const;
    double of(std::optional<qint64> deviceId) const { return deviceId ? of(*deviceId) : 0.0; }
    // One more payment, as a patch after a payment was added.
    void add(qint64 deviceId, double amount);
    size_t tickets() const { return m_ids.size() + m_addedIds.size(); }

private:
    // Past this many tickets first paid since the table was built, they join the table.
    static constexpr size_t kMostAdded = 256;
    void mergeAdded();

    std::vector<qint64> m_ids;  // ascending
    std::vector<double> m_sums;
    // The tickets first paid by a patch, ascending, kept apart: putting each into the table
    // would move every id above it (a payment on a new ticket, whose id is among the highest,
    // moved most of the table for each).
    std::vector<qint64> m_addedIds;
    std::vector<double> m_addedSums;
};
