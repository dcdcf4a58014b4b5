// What the controller derives from its lists for the others to read: the payments per ticket.
// (The features' counts behind the shell's badges are their own, filled from their modules.)
#include "core/workshop_controller.h"

void WorkshopController::connectPaidSumsAndTivranoGate()
{
    // A list model announces every reload of its table through `contentChanged`, so what is
    // derived follows the reload whatever path it took. The payments per ticket follow their
    // list: a reload that only put payments in adds them; any other change drops the sums,
    // built again when read.
    connect(&m_devicePayments, &RecordListModel::contentChanged, this, [this] {
        const std::optional<ListPatch>& patch = m_devicePayments.lastPatch();
        if (!m_ticketPaidSums || !patch || !patch->changed.empty() || !patch->removed.empty()) {
            m_ticketPaidSums.reset();
            return;
        }
        const auto& payments = m_devicePayments.records();
        for (size_t at : patch->inserted) {
            if (at >= payments.size()) {
                m_ticketPaidSums.reset();
                return;
            }
            m_ticketPaidSums->add(payments[at].deviceId, payments[at].amount);
        }
    });
}

const TicketPaidSums& TicketLists::paidSums() const
{
    std::optional<TicketPaidSums>& sums = m_workshop.m_ticketPaidSums;
    if (!sums)
        sums.emplace(devicePayments());
    return *sums;
}
