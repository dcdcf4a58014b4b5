/*
 * Connects the print hooks of the inventory operations and the controller to one StockPrinting, to
 * which each hook forwards its arguments.
 */
#include "app/stock_print_hooks.h"

#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "printing/stock_printing.h"

// The hooks keep `prints` by reference, so it must live for as long as either object can call
// them.
void installStockPrintHooks(WorkshopController& workshop, StockPrinting& prints, InventoryOperations& inventory)
{
    // Each print is started and left to run; it reports its own outcome.
    inventory.hooks().printInventoryItemBarcodeLabels = [&prints](const InventoryItemModel& item, int count) {
        prints.printInventoryItemBarcodeLabels(item, count);
    };
    inventory.hooks().printInventorySaleReceipt = [&prints](const InventorySaleModel& sale) {
        prints.printInventorySaleReceipt(sale);
    };
    workshop.hooks().printProductLocationLabel = [&prints](const ProductLocationModel& location) {
        prints.printProductLocationLabel(location);
    };
}
