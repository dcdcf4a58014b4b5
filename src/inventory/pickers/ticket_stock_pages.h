#pragma once

#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

// The stock pages a ticket opens, provided by the inventory module: the spare-parts page, and
// the damaged-part form for the ticket (with the spare part its names point to, or the notice
// when there is nothing to write off), done when the form closes.
class TicketStockPages
{
public:
    virtual ~TicketStockPages() = default;
    virtual void openPartsPage() = 0;
    virtual QCoro::Task<void> openDamageForm(const DeviceModel& ticket) = 0;
};
