#pragma once

class ReceiptPrinting;
class TicketOperations;
class WorkshopController;

// The ticket pages' print, label and share buttons and the device form's save-and-print
// reach the receipt prints through the controller's hooks; the sample ticket of the test
// print takes its id from the tickets' generator.
void installReceiptPrintHooks(WorkshopController& workshop, ReceiptPrinting& receipts, TicketOperations& tickets);
