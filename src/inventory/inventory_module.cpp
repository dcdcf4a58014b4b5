#include "inventory/inventory_module.h"

#include "core/part_sale_payments.h"
#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "printing/stock_printing.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>

// A ticket's damaged part: the form with the part its names point to, done when it closes.
QCoro::Task<void> openDeviceDamageForm(InventoryOperations& operations, DeviceModel device)
{
    QPointer<InventoryOperations> alive(&operations);
    if (!operations.requestDeviceDamageForm(device))
        co_return;
    co_await qCoro(alive.data(), &InventoryOperations::damageFormClosed);
}

void InventoryModule::install(AppContext& context)
{
    InventoryOperations& operations = context.make<InventoryOperations>(context.workshop());
    context.publish(operations);
    connect(context, operations);
    // The part prints, each started and left to report its own outcome.
    if (StockPrinting* prints = context.find<StockPrinting>()) {
        operations.hooks().printInventoryItemBarcodeLabels = [prints](const InventoryItemModel& item, int count) {
            prints->printInventoryItemBarcodeLabels(item, count);
        };
        operations.hooks().printInventorySaleReceipt = [prints](const InventorySaleModel& sale) {
            prints->printInventorySaleReceipt(sale);
        };
    }
    addShellEntries(context);
}

void InventoryModule::connect(AppContext& context, InventoryOperations& operations)
{
    WorkshopHooks& hooks = operations.workshop().hooks();
    hooks.ensureStockCodesForExistingItems = [&operations] { operations.ensureStockCodesForExistingItems(); };
    hooks.openInventoryPage = [&operations] { operations.openInventoryPage(); };
    hooks.openDeviceDamageForm = [&operations](const DeviceModel& device) { return openDeviceDamageForm(operations, device); };
    PartSalePayments::install([&operations](const InventorySaleModel& sale, double amount) {
        return operations.addInventorySalePayment(sale, amount);
    });
    operations.hooks().runShellAction = [](const QString& action) { return ShellRegistry::instance().run(action); };
    context.addShellPage(ShellActions::kAddInventoryItem, QStringLiteral("qrc:/Korvanta/Inventory/InventoryItemFormPage.qml"));
    // The page the Spare Parts section shows embedded.
    context.addShellSection(QStringLiteral("sparePartsSection"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryPage.qml"));
}

void InventoryModule::addShellEntries(AppContext& context)
{
    // The locations entry keeps its place, texts and badge; only its page is new.
    context.setShellEntryPage(QStringLiteral("productLocations"), QStringLiteral("qrc:/Korvanta/Inventory/ProductLocationsPage.qml"));
    // The assemblies pane shows the assemblies page embedded.
    context.setShellEntryPage(QStringLiteral("assemblies"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryAssembliesPage.qml"));
}
