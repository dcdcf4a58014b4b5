#pragma once

#include <QtCore/QString>

// The public link of a ticket's tracking page, as the ticket's card, details page and
// new-ticket dialog copy it; provided by the tracking module, which publishes the pages.
class TrackingLinks
{
public:
    virtual ~TrackingLinks() = default;
    virtual QString publicUrl(const QString& ticketId) const = 0;
};
