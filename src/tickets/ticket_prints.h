#pragma once

#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

#include <functional>

// The prints the ticket pages ask for, installed by the printing module. Each reports its own
// outcome to the user; left empty, the button says the print is not there yet.
struct TicketPrints
{
    // The device form's save-and-print: the service receipt and, with the second printer on,
    // the device label.
    std::function<QCoro::Task<void>(const DeviceModel&)> printReceiptAndConfiguredLabel;
    // The details page: the receipt on the "receipts" printer, the device label on the
    // "labels" printer, the receipt as a PDF handed to the system's share sheet.
    std::function<QCoro::Task<void>(const DeviceModel&)> printReceipt;
    std::function<QCoro::Task<void>(const DeviceModel&)> printDeviceLabel;
    std::function<QCoro::Task<void>(const DeviceModel&)> shareReceiptPdf;
};
