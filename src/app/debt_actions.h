#pragma once

class DebtOperations;
class DebtReminders;
class InventoryOperations;
class RetailOperations;
class StockPrinting;
class TicketOperations;
class WorkshopController;

// Gives the debts list its payment and print routines (tickets, part sales, cashier sales,
// sale receipts), publishes its figures on the controller, installs the monthly reminder
// checks and the debts page's shell actions.
void registerDebtActions(WorkshopController& workshop, DebtOperations& debts, DebtReminders* reminders,
                         TicketOperations& tickets, InventoryOperations* inventory, StockPrinting* prints,
                         RetailOperations* retail);
