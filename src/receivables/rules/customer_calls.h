#pragma once

#include <QtCore/QString>

// A phone call to a number, placed the way the customers page places one (the number cleaned,
// the system's dialler asked). The receivables module provides it for the ticket pages, which
// call the customer or the technician through it; without the customers feature there is
// none and the buttons say so.
class CustomerCalls
{
public:
    virtual ~CustomerCalls() = default;
    virtual void call(const QString& phone) = 0;
};
