#pragma once

class CustomerOperations;
class InventoryOperations;
class PrintedReports;
class StockPrinting;
class WorkshopController;

// The printed reports handed to the features that print them: the customer statement (the
// customer details page's print), the cashier and spare-parts shortage sheets (the cashier's
// and the spare parts' buttons), and the shell's printer buttons and "Print report" quick
// action with the host of their sheets and confirmations.
void registerPrintedReportsActions(WorkshopController& workshop, PrintedReports& reports, StockPrinting* stock,
                                   InventoryOperations* inventory, CustomerOperations* customers);
