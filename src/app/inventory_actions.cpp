#include "app/inventory_actions.h"

#include "core/part_sale_payments.h"
#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "shell/shell_entries.h"

void registerInventoryActions(InventoryOperations& operations)
{
    WorkshopHooks& hooks = operations.workshop().hooks();
    hooks.ensureStockCodesForExistingItems = [&operations] { operations.ensureStockCodesForExistingItems(); };
    hooks.openInventoryPage = [&operations] { operations.openInventoryPage(); };
    PartSalePayments::install([&operations](const InventorySaleModel& sale, double amount) {
        return operations.addInventorySalePayment(sale, amount);
    });
    operations.hooks().runShellAction = [](const QString& action) { return ShellActionHandlers::run(action); };
    ShellActionPages::set(ShellActions::kAddInventoryItem, QStringLiteral("qrc:/Korvanta/Inventory/InventoryItemFormPage.qml"));
    // The page the Spare Parts section shows embedded.
    ShellActionPages::set(QStringLiteral("sparePartsSection"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryPage.qml"));
}
