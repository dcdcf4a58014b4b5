#pragma once

#include <QtCore/QStringList>

// The stored photos of tickets, provided by the tickets feature for a feature that deletes
// tickets of its own (a customer with its tickets): their copied photo files go with them.
class TicketPhotos
{
public:
    virtual ~TicketPhotos() = default;
    // Removes the files the application copied; a path outside its folder stays.
    virtual void deleteManagedImages(const QStringList& paths) const = 0;
};
