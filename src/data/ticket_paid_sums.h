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
    size_t tickets() const { return m_ids.size(); }

private:
    std::vector<qint64> m_ids;  // ascending
    std::vector<double> m_sums;
};
