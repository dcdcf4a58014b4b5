#pragma once

#include "core/listeners.h"
#include "data/ticket_records.h"

#include <optional>

// What the tickets announce once a write has committed. Later features join from their
// modules (the public tracking push, the customer's WhatsApp notice, ...); the tickets know
// none of them. A listener that throws is logged as a notice: the write stands.
struct TicketEvents
{
    // A ticket was written (saved, its status changed, a payment recorded, its customer's
    // details carried over): the stored row, and the one before the write when it changed an
    // existing ticket (none for a new ticket).
    Listeners<const DeviceModel&, const std::optional<DeviceModel>&> saved;
    // The ticket under this ticket id is gone: deleted, or given another id by a save (the
    // row as it was before).
    Listeners<const DeviceModel&> removed;
};
