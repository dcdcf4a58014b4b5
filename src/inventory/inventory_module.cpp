#include "inventory/inventory_module.h"

#include "core/part_sale_payments.h"
#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "inventory/inventory_sorani.h"
#include "printing/stock_printing.h"
#include "tickets/ticket_operations.h"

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

void InventoryModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(inventorySoraniEntries());
}

void InventoryModule::provide(AppContext& context)
{
    context.publish(context.make<InventoryOperations>(context.workshop()));
}

void InventoryModule::connect(AppContext& context)
{
    InventoryOperations& operations = *context.find<InventoryOperations>();
    connect(context, operations);
    // The part prints, each started and left to report its own outcome.
    if (StockPrinting* prints = context.find<StockPrinting>()) {
        operations.hooks().printInventoryItemBarcodeLabels = [prints](const InventoryItemModel& item, int count) {
            prints->printInventoryItemBarcodeLabels(item, count);
        };
        operations.hooks().printInventorySaleReceipt = [prints](const InventorySaleModel& sale) {
            prints->printInventorySaleReceipt(sale);
        };
        // The shelf-location labels the locations pages print; started and left to report.
        operations.hooks().printProductLocationLabel = [prints](const ProductLocationModel& location) {
            prints->printProductLocationLabel(location);
        };
    }
    addShellEntries(context);
}

void InventoryModule::connect(AppContext& context, InventoryOperations& operations)
{
    // After every reload: codes for the parts and products without one.
    WorkshopController& workshop = operations.workshop();
    operations.joinStockCodeCompletion();
    context.atEnd([&workshop] { workshop.hooks().dataLoaded.leave(QStringLiteral("ensureStockCodesForExistingItems")); });
    if (TicketOperations* tickets = context.find<TicketOperations>()) {
        tickets->actions().openInventoryPage = [&operations] { operations.openInventoryPage(); };
        tickets->actions().openDeviceDamageForm = [&operations](const DeviceModel& device) {
            return openDeviceDamageForm(operations, device);
        };
    }
    // The debts page records a part sale's credit payment through this one routine.
    PartSalePayments::install([&operations](const InventorySaleModel& sale, double amount) {
        return operations.addInventorySalePayment(sale, amount);
    });
    context.atEnd([] { PartSalePayments::install({}); });
    operations.hooks().runShellAction = [](const QString& action) { return ShellRegistry::instance().run(action); };
    context.addShellPage(ShellActions::kAddInventoryItem, QStringLiteral("qrc:/Korvanta/Inventory/InventoryItemFormPage.qml"));
    // The page the Spare Parts section shows embedded.
    context.addShellSection(QStringLiteral("sparePartsSection"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryPage.qml"));
    // The header's bell, the part forms and "more" open over whatever section is shown,
    // through the sheets the shell hosts.
    context.addShellHost(QStringLiteral("sparePartsSheets"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryShellSheets.qml"));
    for (const char* action : {"lowStockAlerts", "recordPurchase", "sellPart", "recordDamage", "inventoryMore"}) {
        context.addShellHandler(QString::fromLatin1(action), [&operations, name = QString::fromLatin1(action)](const QString&) {
            Q_EMIT operations.shellActionRequested(name);
            return true;
        });
    }
}

void InventoryModule::addShellEntries(AppContext& context)
{
    // The locations entry keeps its place, texts and badge; only its page is new.
    context.setShellEntryPage(QStringLiteral("productLocations"), QStringLiteral("qrc:/Korvanta/Inventory/ProductLocationsPage.qml"));
    // The assemblies pane shows the assemblies page embedded.
    context.setShellEntryPage(QStringLiteral("assemblies"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryAssembliesPage.qml"));
}
