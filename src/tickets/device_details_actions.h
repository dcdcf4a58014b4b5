#pragma once

#include "data/records.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DeviceDetailsState;
class TicketOperations;

// What the details page's action card does with the ticket it shows: print and share it, copy
// its tracking link, record a damaged part, and reach the customer or the technician. Each
// action runs on the ticket as the lists hold it now; one whose feature is not part of this
// build shows the not-available notice instead.
class DeviceDetailsActions : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit DeviceDetailsActions(DeviceDetailsState& details);

    Q_INVOKABLE void printReceipt();
    Q_INVOKABLE void printLabel();
    Q_INVOKABLE void shareReceiptPdf();
    Q_INVOKABLE void copyTrackingLink();
    Q_INVOKABLE void contactWhatsApp();
    Q_INVOKABLE void callCustomer();
    Q_INVOKABLE void callTechnician();
    Q_INVOKABLE void recordDamagedPart();

private:
    TicketOperations* operations() const;
    // Runs `run` on the current ticket, or shows the notice when its feature is not here.
    void runWithTicket(bool available, const std::function<void(const DeviceModel&)>& run);

    DeviceDetailsState& m_details;
};
