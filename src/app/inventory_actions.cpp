/*
 * Hands one InventoryOperations to the controller's hooks, the part-sale payments and the shell,
 * through lambdas that hold a reference to it, so it must outlive them.
 */
#include "app/inventory_actions.h"

#include "core/part_sale_payments.h"
#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "shell/shell_entries.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>

// A ticket's damaged part: the form with the part its names point to, done when it closes.
QCoro::Task<void> openDeviceDamageForm(InventoryOperations& operations, DeviceModel device)
{
    // The device is a by-value parameter, so the coroutine keeps its own copy while suspended,
    // although the hook receives only a reference.
    QPointer<InventoryOperations> alive(&operations);
    // When the request is refused the task ends here, rather than waiting for a close signal.
    if (!operations.requestDeviceDamageForm(device))
        co_return;
    // Resumes at the next damageFormClosed, so the caller's await lasts as long as the form is
    // open.
    co_await qCoro(alive.data(), &InventoryOperations::damageFormClosed);
}

void registerInventoryActions(InventoryOperations& operations)
{
    WorkshopHooks& hooks = operations.workshop().hooks();
    hooks.ensureStockCodesForExistingItems = [&operations] { operations.ensureStockCodesForExistingItems(); };
    hooks.openInventoryPage = [&operations] { operations.openInventoryPage(); };
    hooks.openDeviceDamageForm = [&operations](const DeviceModel& device) { return openDeviceDamageForm(operations, device); };
    PartSalePayments::install([&operations](const InventorySaleModel& sale, double amount) {
        return operations.addInventorySalePayment(sale, amount);
    });
    operations.hooks().runShellAction = [](const QString& action) { return ShellActionHandlers::run(action); };
    ShellActionPages::set(ShellActions::kAddInventoryItem, QStringLiteral("qrc:/Korvanta/Inventory/InventoryItemFormPage.qml"));
    // The page the Spare Parts section shows embedded.
    ShellActionPages::set(QStringLiteral("sparePartsSection"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryPage.qml"));
}
