#pragma once

#include "data/ticket_records.h"

// A chat with a ticket's customer, opened on the ticket's status message; provided by the
// WhatsApp module for the details page's WhatsApp button.
class TicketChats
{
public:
    virtual ~TicketChats() = default;
    virtual void openStatusChat(const DeviceModel& ticket) = 0;
};
