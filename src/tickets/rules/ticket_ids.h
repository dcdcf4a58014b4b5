#pragma once

#include <QtCore/QString>

// New ticket ids, unused by any stored ticket, from the tickets' generator; provided by the
// tickets module for the features below it that show a sample ticket (the test print).
class TicketIds
{
public:
    virtual ~TicketIds() = default;
    virtual QString newTicketId() = 0;
};
