/*
 * Forwards the controller's print, label and share hooks to one receipt printer and returns
 * whatever it returns. The lambdas hold references, so the printer and the ticket operations must
 * outlive the hooks.
 */
#include "app/receipt_print_hooks.h"

#include "core/workshop_controller.h"
#include "printing/receipt_printing.h"
#include "tickets/ticket_operations.h"

void installReceiptPrintHooks(WorkshopController& workshop, ReceiptPrinting& receipts, TicketOperations& tickets)
{
    // Runs on each call, so no id is drawn at installation.
    receipts.newTicketId = [&tickets] { return tickets.generateTicketId(); };
    WorkshopHooks& hooks = workshop.hooks();
    hooks.printReceipt = [&receipts](const DeviceModel& ticket) { return receipts.printReceipt(ticket); };
    hooks.printDeviceLabel = [&receipts](const DeviceModel& ticket) { return receipts.printDeviceLabel(ticket); };
    hooks.shareReceiptPdf = [&receipts](const DeviceModel& ticket) { return receipts.shareReceiptPdf(ticket); };
    hooks.printReceiptAndConfiguredLabel = [&receipts](const DeviceModel& ticket) {
        return receipts.printReceiptAndConfiguredLabel(ticket);
    };
}
