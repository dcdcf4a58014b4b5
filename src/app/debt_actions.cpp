/*
 * Connects the debts list to the code that records payments and prints receipts, one callback for
 * each kind of record, then installs the debt figures and, when given, the reminder checks. The
 * callbacks return the result of the call they forward to. They capture references and raw
 * pointers, which must stay valid while the debts can call them.
 */
#include "app/debt_actions.h"

#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "printing/stock_printing.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "retail/retail_operations.h"
#include "shell/shell_entries.h"
#include "tickets/ticket_operations.h"

void registerDebtActions(WorkshopController& workshop, DebtOperations& debts, DebtReminders* reminders,
                         TicketOperations& tickets, InventoryOperations* inventory, StockPrinting* prints,
                         RetailOperations* retail)
{
    debts.addDevicePaymentRoutine = [&tickets](const DeviceModel& device, double amount) {
        return tickets.addPayment(device, amount);
    };
    // A null pointer leaves its routine untouched, and each optional part is tested on its own.
    if (inventory) {
        debts.addInventorySalePaymentRoutine = [inventory](const InventorySaleModel& sale, double amount) {
            return inventory->addInventorySalePayment(sale, amount);
        };
    }
    if (retail) {
        debts.addRetailSalePaymentRoutine = [retail](const RetailSaleModel& sale, double amount) {
            return retail->addRetailSalePayment(sale, amount);
        };
    }
    if (prints) {
        // Taken by value so the sale can be moved on into the print call.
        debts.printInventorySaleReceiptRoutine = [prints](InventorySaleModel sale) {
            return prints->printInventorySaleReceipt(std::move(sale));
        };
        debts.printRetailSaleReceiptRoutine = [prints](RetailSaleModel sale) {
            return prints->printRetailSaleReceipt(std::move(sale));
        };
    }
    installDebtFigures(workshop, debts);
    if (reminders)
        reminders->installMonthlyChecks();
}
