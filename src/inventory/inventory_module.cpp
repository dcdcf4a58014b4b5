#include "inventory/inventory_module.h"

#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "inventory/inventory_sorani.h"
#include "inventory/pickers/ticket_stock_pages.h"
#include "inventory/rules/spare_parts_rules.h"
#include "inventory/rules/stock_alerts.h"
#include "inventory/shortage_report.h"
#include "modularity/home_figures.h"
#include "modularity/registry_shell_actions.h"
#include "printing/stock_prints.h"
#include "receivables/payment_recorder.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>

namespace {

// The spare-parts page and the damaged-part form a ticket's pages open.
class InventoryTicketPages final : public TicketStockPages
{
public:
    explicit InventoryTicketPages(InventoryOperations& operations) : m_operations(operations) {}
    void openPartsPage() override { m_operations.openInventoryPage(); }
    QCoro::Task<void> openDamageForm(const DeviceModel& ticket) override { return openDeviceDamageForm(m_operations, ticket); }

private:
    InventoryOperations& m_operations;
};

// The home canvas's stock figures, from the lists as they stand.
HomeStockFigures homeStockFigures(const WorkshopController& workshop, size_t lowest)
{
    const auto& items = workshop.lists().stock().inventoryItems();
    HomeStockFigures out;
    out.alertCount = int(lowStockAlertCount(items, workshop.lists().retail().retailProducts()));
    for (const InventoryItemModel& item : SpareParts::lowStockItems(items, lowest))
        out.lowest.push_back({item.name, item.quantity, item.minQuantity});
    for (const InventoryItemModel& item : items)
        out.totalQuantity += item.quantity;
    out.stockValue = SpareParts::stockValue(items);
    return out;
}

std::vector<HomeStockAlert> homeStockAlerts(const WorkshopController& workshop)
{
    std::vector<HomeStockAlert> out;
    for (const LowStockAlertModel& a : lowStockAlerts(workshop.lists().stock().inventoryItems(), workshop.lists().retail().retailProducts()))
        out.push_back({a.name, a.sku.trimmed(), a.quantity, a.minQuantity, a.isRetailProduct});
    return out;
}

} // namespace

// A ticket's damaged part: the form with the part its names point to, done when it closes.
QCoro::Task<void> openDeviceDamageForm(InventoryOperations& operations, DeviceModel device)
{
    QPointer<InventoryOperations> alive(&operations);
    if (!operations.damages().requestDeviceDamageForm(device))
        co_return;
    co_await qCoro(alive.data(), &InventoryOperations::damageFormClosed);
}

void InventoryModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(inventorySoraniEntries());
}

void InventoryModule::provide(AppContext& context)
{
    InventoryOperations& operations = context.make<InventoryOperations>(context.workshop());
    context.publish(operations);
    context.provide<TicketStockPages>(context.make<InventoryTicketPages>(operations));
    providePartSalePayments(context, operations);
}

void InventoryModule::providePartSalePayments(AppContext& context, InventoryOperations& operations)
{
    using Payments = OwnerPaymentRecorder<InventoryPartSales, InventorySaleModel, &InventoryPartSales::addInventorySalePayment>;
    context.provide<PartSalePaymentRecorder>(context.make<Payments>(operations.partSales()));
}

void InventoryModule::connect(AppContext& context)
{
    InventoryOperations& operations = *context.find<InventoryOperations>();
    connect(context, operations);
    // The part prints and the shelf-location labels the locations pages print, each started
    // and left to report its own outcome.
    operations.setPrints(context.find<SparePartPrints>());
    operations.setShortageReport(context.find<SparePartsShortageReport>());
    addShellEntries(context, badgeCounts(operations));
}

void InventoryModule::connect(AppContext& context, InventoryOperations& operations)
{
    // After every reload: codes for the parts and products without one.
    WorkshopController& workshop = operations.workshop();
    operations.spareParts().joinStockCodeCompletion();
    // The header's alerts chip: the spare parts alone that run low. It is read again with the
    // shell's entries, which the stock alerts entry has read again after every reload of the
    // parts (a follower of its own would read everything twice).
    context.setShellAlertCount({[&workshop] { return qint64(SpareParts::lowStockItemCount(workshop.lists().stock().inventoryItems())); }, {}});
    context.setHomeStock({[&workshop](size_t lowest) { return homeStockFigures(workshop, lowest); },
                          [&workshop] { return homeStockAlerts(workshop); }});

    operations.setShellActions(&context.make<RegistryShellActions>());
    context.addShellPage(ShellAction::AddInventoryItem, QStringLiteral("qrc:/Korvanta/Inventory/InventoryItemFormPage.qml"));
    // The page the Spare Parts section shows embedded.
    context.addShellSection(QStringLiteral("sparePartsSection"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryPage.qml"));
    // The header's bell, the part forms and "more" open over whatever section is shown,
    // through the sheets the shell hosts.
    context.addShellHost(QStringLiteral("sparePartsSheets"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryShellSheets.qml"));
    for (ShellAction::Action action : {ShellAction::LowStockAlerts, ShellAction::RecordPurchase, ShellAction::SellPart,
                                       ShellAction::RecordDamage, ShellAction::InventoryMore}) {
        context.addShellHandler(action, [&operations, action](const QString&) {
            Q_EMIT operations.shellActionRequested(action);
            return true;
        });
    }
}

// The badges of the stock alerts, the storehouse, the assemblies and the product locations,
// over the stock's lists.
InventoryModule::BadgeCounts InventoryModule::badgeCounts(InventoryOperations& operations)
{
    WorkshopController& workshop = operations.workshop();
    return {[&workshop] { return qint64(lowStockAlertCount(workshop.lists().stock().inventoryItems(), workshop.lists().retail().retailProducts())); },
            [&workshop] { return qint64(workshop.lists().stock().inventoryAssemblies().size()); },
            [&operations] { return qint64(operations.locations().productsWithoutLocationCount()); },
            [&workshop] { return qint64(lowRetailStockCount(workshop.lists().retail().retailProducts())); },
            [&workshop](QObject* receiver, const std::function<void()>& changed) {
                for (RecordListModel* list : {workshop.lists().stock().inventoryItemsModel(), workshop.lists().retail().retailProductsModel(),
                                              workshop.lists().stock().productLocationsModel(), workshop.lists().stock().inventoryAssembliesModel()})
                    QObject::connect(list, &RecordListModel::contentChanged, receiver, changed);
            }};
}

std::vector<ShellEntry> InventoryModule::shellPanes(const BadgeCounts& counts)
{
    using ShellBadges::capped;
    using ShellBadges::uncapped;
    using ShellEntries::place;
    std::vector<ShellEntry> entries;
    // Red while anything is low, in parts or in the cashier's products.
    ShellEntry lowStock = ShellEntries::pane(
        50, "lowStock", {QStringLiteral("تنبيهات المخزون"), QStringLiteral("Stock Alerts")}, "package", "#10B981",
        "operations",
        place({QStringLiteral("نواقص قطع الغيار والكاشير"), QStringLiteral("Low stock for parts and cashier")},
              capped(counts.lowStockAlerts)),
        std::nullopt, ShellEntries::shellPage("DesktopLowStockPane.qml"));
    if (counts.lowStockAlerts)
        lowStock.alerting = [count = counts.lowStockAlerts] { return count() > 0; };
    // The stock's one follower reads the four entries again.
    lowStock.follow = counts.follow;
    lowStock.alertIcon = QStringLiteral("package-alert");
    lowStock.alertAccent = QColor(QLatin1String("#059669"));
    entries.push_back(std::move(lowStock));
    entries.push_back(ShellEntries::pane(
        60, "assemblies", {QStringLiteral("التجميع"), QStringLiteral("Assembly")}, "layers", "#0E7490", "operations",
        place({QStringLiteral("تحويل قطع الغيار إلى منتج كامل"), QStringLiteral("Build complete products from parts")},
              capped(counts.assemblies)),
        place({QStringLiteral("منتج كامل من قطع"), QStringLiteral("Product from parts")},
              uncapped(counts.assemblies), 7)));
    entries.push_back(ShellEntries::action(
        100, "productLocations", ShellAction::OpenProductLocations,
        {QStringLiteral("مواقع المنتجات"), QStringLiteral("Product locations")}, "map-pin", "#059669", "operations",
        place({QStringLiteral("رفوف وأدراج المنتجات والقطع"), QStringLiteral("Shelves and drawers for stock")},
              capped(counts.productsWithoutLocation)),
        place({QStringLiteral("رتّب أماكن المنتجات"), QStringLiteral("Organize item places")},
              uncapped(counts.productsWithoutLocation), 5)));
    // The home canvas's way into the storehouse, with its low products.
    entries.push_back(ShellEntries::action(
        230, "storehouse", ShellAction::OpenStorehouse, {QStringLiteral("المخزن"), QStringLiteral("Storehouse")},
        "shopping-bag", "#0F766E", "", std::nullopt,
        place({QStringLiteral("المنتجات والمبيعات"), QStringLiteral("Products & sales")},
              uncapped(counts.lowRetailStock), 3)));
    return entries;
}

void InventoryModule::addShellEntries(AppContext& context, const BadgeCounts& counts)
{
    // The locations entry pushes the locations page; the assemblies pane shows the assemblies
    // page embedded.
    const QHash<QString, QString> pages{
        {QStringLiteral("productLocations"), QStringLiteral("qrc:/Korvanta/Inventory/ProductLocationsPage.qml")},
        {QStringLiteral("assemblies"), QStringLiteral("qrc:/Korvanta/Inventory/InventoryAssembliesPage.qml")}};
    for (ShellEntry entry : shellPanes(counts)) {
        if (pages.contains(entry.key))
            entry.page = pages.value(entry.key);
        context.addShellEntry(std::move(entry));
    }
}
