#pragma once

#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

// The prints the ticket pages ask for, provided by the printing feature. Each reports its own
// outcome to the user; a version built without printing has none (the buttons then say the
// print is not there yet).
class TicketPrints
{
public:
    virtual ~TicketPrints() = default;
    // The device form's save-and-print: the service receipt and, with the second printer on,
    // the device label.
    virtual QCoro::Task<void> printReceiptAndConfiguredLabel(const DeviceModel& ticket) = 0;
    // The details page: the receipt on the "receipts" printer, the device label on the
    // "labels" printer, the receipt as a PDF handed to the system's share sheet.
    virtual QCoro::Task<void> printReceipt(const DeviceModel& ticket) = 0;
    virtual QCoro::Task<void> printDeviceLabel(const DeviceModel& ticket) = 0;
    virtual QCoro::Task<void> shareReceiptPdf(const DeviceModel& ticket) = 0;
};
