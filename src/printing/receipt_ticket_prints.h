#pragma once

#include "printing/receipt_printing.h"
#include "printing/ticket_prints.h"

// The ticket pages' print, label and share buttons and the device form's save-and-print, as
// the printing feature provides them: each goes to the receipts' printing.
class ReceiptTicketPrints final : public TicketPrints
{
public:
    explicit ReceiptTicketPrints(ReceiptPrinting& receipts) : m_receipts(receipts) {}
    QCoro::Task<void> printReceiptAndConfiguredLabel(const DeviceModel& ticket) override
    {
        return m_receipts.printReceiptAndConfiguredLabel(ticket);
    }
    QCoro::Task<void> printReceipt(const DeviceModel& ticket) override { return m_receipts.printReceipt(ticket); }
    QCoro::Task<void> printDeviceLabel(const DeviceModel& ticket) override { return m_receipts.printDeviceLabel(ticket); }
    QCoro::Task<void> shareReceiptPdf(const DeviceModel& ticket) override { return m_receipts.shareReceiptPdf(ticket); }

private:
    ReceiptPrinting& m_receipts;
};
