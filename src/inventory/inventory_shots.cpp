// The spare parts' pictures: the section and the page of its own with each tab, the item,
// purchase, sale, damage and assembly forms, the pickers and the shelf locations.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "inventory/inventory_operations.h"
#include "tickets/ticket_operations.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"

#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

namespace {

// The ticket form is used here for its partsPicker child, which the PartsPicker shot opens with an
// empty list.
const char* const kTicketFormPage = "qrc:/Korvanta/Tickets/DeviceFormPage.qml";

// The first shelf location of the sample workshop, for the pages that show one location.
double firstLocationId()
{
    const auto& locations = WorkshopController::qmlInstance()->lists().stock().productLocations();
    // Gives 0 when there is no location or the first one has no id. The id travels as a double
    // because the load() calls below name that type in Q_ARG, and invokeMethod matches a method by
    // its argument types.
    return locations.empty() ? 0.0 : double(locations.front().id.value_or(0));
}

const char* const kLocationsPage = "qrc:/Korvanta/Inventory/ProductLocationsPage.qml";

void openLocationDetails(QObject& root)
{
    // openDetails is called on the root itself, so this step fits only a shot whose root is the
    // locations page. The argument is wrapped as QVariant, the type an untyped QML function
    // parameter has.
    QMetaObject::invokeMethod(&root, "openDetails", Q_ARG(QVariant, firstLocationId()));
}

void findProducts(QObject& root)
{
    // Setting the query through the page's state stands in for typing in the finder. If no child
    // has that object name, the step does nothing and the page is left as it opened.
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("pageState")))
        state->setProperty("productQuery", QStringLiteral("a"));
}

void loadLinkSheet(QObject& root)
{
    // The state's load() is called directly, with a plain double instead of a QVariant, and
    // receives 0 when the workshop has no location.
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("linkState")))
        QMetaObject::invokeMethod(state, "load", Q_ARG(double, firstLocationId()));
}

void loadLocationForm(QObject& root)
{
    // Several forms name their state formState, so the lookup finds the location form's state only
    // because the shot opens that form as its root.
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState")))
        QMetaObject::invokeMethod(state, "load", Q_ARG(double, firstLocationId()));
}

const char* const kInventoryPage = "qrc:/Korvanta/Inventory/InventoryPage.qml";

// The spare-parts page as a page of its own, on one of its tabs.
std::function<void(QObject&)> inventoryTab(int tab, bool standalone)
{
    // Both values are captured by copy, because the returned function runs after inventoryTab()
    // has ended.
    return [tab, standalone](QObject& root) {
        // findChild() searches below an object and not the object itself, so the root's own name
        // is tested first. The root is the page in the kInventoryPage shots; in the shell shots
        // the page is looked up among the children.
        QObject* page = root.objectName() == QLatin1String("inventoryPage")
                            ? &root
                            : root.findChild<QObject*>(QStringLiteral("inventoryPage"));
        if (!page)
            return;
        // Only a page standing alone has its embedded flag cleared; inside the shell the flag
        // keeps the value it already has.
        if (standalone)
            page->setProperty("embedded", false);
        page->setProperty("tab", tab);
    };
}

// The name has to be the popup's object name. The popup is looked up from the root, so the tab
// that shows it should be chosen first, as the alerts shot does.
void openInventoryPopup(QObject& root, const char* name)
{
    if (QObject* popup = root.findChild<QObject*>(QLatin1String(name)))
        QMetaObject::invokeMethod(popup, "open");
}

// Works for any form whose state is called formState and has load(double), which is how the item,
// purchase and sale forms share it. With no parts in stock the form stays as it opened.
void loadFirstPart(QObject& root)
{
    const auto& items = WorkshopController::qmlInstance()->lists().stock().inventoryItems();
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState")); state && !items.empty())
        QMetaObject::invokeMethod(state, "load", Q_ARG(double, double(items.front().id.value_or(0))));
}
// This form and the sale form are both filled through loadFirstPart(), so their states must keep
// the object name formState.
const char* const kPurchaseForm = "qrc:/Korvanta/Inventory/InventoryPurchaseFormPage.qml";
const char* const kSaleForm = "qrc:/Korvanta/Inventory/InventorySaleFormPage.qml";

// A sale being typed: two units with a profit, part of it paid now, the rest owed.
void fillSaleForm(QObject& root)
{
    // The part is loaded before the fields are set, so the values below stay whatever the load
    // puts in those fields.
    loadFirstPart(root);
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState"))) {
        state->setProperty("buyerName", QStringLiteral("كاروان أحمد"));
        state->setProperty("buyerPhone", QStringLiteral("07501234567"));
        state->setProperty("quantityText", QStringLiteral("2"));
        // With this off the sale form sells at cost and the profit below would not count.
        state->setProperty("addProfit", true);
        state->setProperty("profitText", QStringLiteral("5000"));
        // Chosen to leave a debt: at a unit cost of 10000 the price is 15000, two units make
        // 30000, and 10000 stays owed. A unit cost of 5000 or less would leave nothing owed.
        state->setProperty("paidText", QStringLiteral("20000"));
    }
}

// The return sheet over the sales tab, for the newest sale that can still be given back.
void openSaleReturn(QObject& root)
{
    // Tab 3 is the sales tab, here with the page standing alone. The step is built and run at
    // once, before the sheet is opened over it.
    inventoryTab(3, true)(root);
    QObject* page = root.objectName() == QLatin1String("inventoryPage") ? &root
                                                                          : root.findChild<QObject*>(QStringLiteral("inventoryPage"));
    // inventoryTab() gives no sign of whether it found the page, so the page is looked up again
    // and tested here.
    if (!page)
        return;
    const auto& sales = WorkshopController::qmlInstance()->lists().stock().inventorySales();
    const InventoryOperations* ops = InventoryOperations::qmlInstance();
    for (const InventorySaleModel& sale : sales) {
        // More than one unit must be returnable, or the increase below would have no effect: the
        // return state starts at 1 and holds the quantity to the returnable count. With 3
        // returnable the sheet goes from 1 to 2.
        if (sale.id && ops && ops->partSales().saleReturns().returnableQuantity(sale) > 1) {
            QMetaObject::invokeMethod(page, "openSaleReturn", Q_ARG(QVariant, double(*sale.id)));
            // The state is searched for only after openSaleReturn has run, as the increase is
            // meant for the sale just opened.
            if (QObject* state = page->findChild<QObject*>(QStringLiteral("returnState")))
                QMetaObject::invokeMethod(state, "increase");
            // Stops at the first sale that fits, so the sheet is opened once. When no sale fits,
            // the shot shows the sales tab without the sheet.
            return;
        }
    }
}
void openPartPicker(QObject& root)
{
    // The form gets the first part, and the picker is then opened with the id of that same part.
    loadFirstPart(root);
    if (QObject* picker = root.findChild<QObject*>(QStringLiteral("partPicker")))
        QMetaObject::invokeMethod(picker, "openWith", Q_ARG(QVariant, double(WorkshopController::qmlInstance()->lists().stock().inventoryItems().front().id.value_or(0))));
}
// Damaged parts and assemblies over the sample workshop: two assemblies of sample parts,
// and a third whose output was partly sold, so its edit is refused.
const char* const kDamageForm = "qrc:/Korvanta/Inventory/InventoryDamageFormPage.qml";
const char* const kAssemblyForm = "qrc:/Korvanta/Inventory/InventoryAssemblyFormPage.qml";

// Writes the assemblies through the regular operations, then changes one stock figure directly in
// the database. The assembly shots share this preparation, so it must be able to run more than
// once.
void withAssemblies(WorkshopController& w)
{
    answered(w);
    InventoryOperations* ops = InventoryOperations::qmlInstance();
    // Assemblies already in the loaded list mean the samples are there; going on would add them
    // again and use up more parts.
    if (!ops || !w.lists().stock().inventoryAssemblies().empty())
        return;
    std::vector<InventoryItemModel> stocked;
    for (const InventoryItemModel& item : w.lists().stock().inventoryItems()) {
        // Takes the first three parts with an id and at least two units. They are copied because
        // creating an assembly may change the loaded list while they are still needed.
        if (item.id && item.quantity >= 2 && stocked.size() < 3)
            stocked.push_back(item);
    }
    // All three parts are needed, two for the first kit and one for the second, so with fewer
    // nothing is created.
    if (stocked.size() < 3)
        return;
    const auto addAssembly = [&](const char* name, qint64 produced, std::vector<std::pair<qint64, qint64>> parts, double price) {
        InventoryAssemblyInput in;
        in.finalName = QString::fromUtf8(name);
        in.quantityProduced = produced;
        in.components = std::move(parts);
        in.extraUnitCost = 1500;
        in.suggestedSellPrice = price;
        in.note = QStringLiteral("Bench 2");
        ops->assemblies().createInventoryAssembly(in);
    };
    // The suggested price is the cost of both parts plus the extra 1500, raised by a quarter. With
    // parts at 10000 and 8500 that is 20000 * 1.25 = 25000.
    addAssembly("Repair kit", 1, {{*stocked[0].id, 1}, {*stocked[1].id, 1}},
                (stocked[0].unitCost + stocked[1].unitCost + 1500) * 1.25);
    // Created last so that it is the newest, which loadAssembly(true) relies on. It makes two
    // units, so lowering its stock to 1 below leaves one unit missing.
    addAssembly("Desk charger kit", 2, {{*stocked[2].id, 1}}, 0);
    const auto list = ops->assemblies().recentInventoryAssemblies();
    // Lowers the stock of the newest assembly's product to 1 without recording a sale: of the two
    // units produced, one no longer counts as in stock. That gap is what the refused edit needs.
    if (!list.empty())
        AppDatabase::instance().database().execute(QStringLiteral("UPDATE retail_products SET quantity = 1 WHERE id = ?"),
                                                   {list.front().finalItemId});
    // The update above went straight to the database, so the loaded lists know of it only after
    // this reload.
    w.loadData();
}

// The form on the newest assembly (the one whose output was sold) or on the older one.
std::function<void(QObject&)> loadAssembly(bool sold)
{
    // The list runs from newest to older, so index 0 is the kit whose stock was lowered and index
    // 1 the untouched one. Both must exist before either is opened, or the two shots could show
    // the wrong assembly.
    return [sold](QObject& root) {
        const auto list = InventoryOperations::qmlInstance()->assemblies().recentInventoryAssemblies();
        if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState")); state && list.size() >= 2)
            QMetaObject::invokeMethod(state, "load", Q_ARG(double, double(list[sold ? 0 : 1].id.value_or(0))));
    };
}

void openRetailPicker(QObject& root)
{
    // The picker is a child of the assembly form and is opened by its own QML function, so the
    // argument goes as a QVariant.
    if (QObject* picker = root.findChild<QObject*>(QStringLiteral("productPicker")))
        QMetaObject::invokeMethod(picker, "showRetailProductPicker", Q_ARG(QVariant, 0.0));
}

// A ticket whose part has no spare part behind it, for the damage form's ticket mode.
void withManualPartTicket(WorkshopController& w)
{
    answered(w);
    for (const DeviceModel& d : w.lists().tickets().devices()) {
        // The fixed ticket number marks the sample, so a second run finds it and adds no
        // duplicate.
        if (d.ticketId == u"48213390")
            return;
    }
    DeviceModel d;
    d.ticketId = QStringLiteral("48213390");
    d.customerName = QStringLiteral("Karwan Aziz");
    d.customerPhone = QStringLiteral("07501234590");
    d.deviceModel = QStringLiteral("Galaxy A54");
    // The part is given by name and cost only, with no link to a stock item; loadDamage(true)
    // looks for such a ticket.
    d.partName = QStringLiteral("LCD");
    d.partCost = 35000.0;
    d.createdAt = QDateTime::currentMSecsSinceEpoch();
    d.updatedAt = d.createdAt;
    // The row is inserted without an id, and the reload then brings the stored ticket into the
    // loaded list. loadDamage() skips a ticket without an id, so the DeviceModel built here could
    // not serve directly.
    insertRow(AppDatabase::instance().database(), Schema::table(u"devices"), withoutId(d.toMap()));
    w.loadData();
}

// The damage form on a stocked part, or for a ticket that names a part of its own.
std::function<void(QObject&)> loadDamage(bool forTicket)
{
    return [forTicket](QObject& root) {
        WorkshopController* w = WorkshopController::qmlInstance();
        QObject* state = root.findChild<QObject*>(QStringLiteral("formState"));
        if (!state || !w)
            return;
        // Zero stands for no ticket, and it stays so in stock mode, where the loop below matches
        // nothing.
        double deviceId = 0;
        for (const DeviceModel& d : w->lists().tickets().devices()) {
            // Takes the first ticket with a part of its own that the damages accept, which may be
            // another than the one withManualPartTicket() adds.
            if (forTicket && d.id && !d.partFromInventory && InventoryDamages::canUseManualDevicePart(d)) {
                deviceId = double(*d.id);
                break;
            }
        }
        // The condition groups as (forTicket or no parts) ? 0 : first part's id. So ticket mode
        // passes item 0 with the ticket's id, and stock mode passes an item with ticket 0.
        const double itemId = forTicket || w->lists().stock().inventoryItems().empty() ? 0 : double(w->lists().stock().inventoryItems().front().id.value_or(0));
        QMetaObject::invokeMethod(state, "loadFor", Q_ARG(double, itemId), Q_ARG(double, deviceId));
    };
}

// The part form with counts past the stock limit typed in: each field says the limit.
void typePastTheStockLimit(QObject& root)
{
    if (QObject* form = findNamed(&root, u"formState")) {
        form->setProperty("name", QStringLiteral("Screen"));
        // One count is typed with thousands separators and the other without, so both ways of
        // writing a number are shown past the limit.
        form->setProperty("quantityText", QStringLiteral("12,000,000"));
        form->setProperty("minQuantityText", QStringLiteral("10000000"));
    }
}

// The part form with its saved categories' list open.
void openCategoryList(QObject& root)
{
    QObject* box = findNamed(&root, u"savedCategoryBox");
    // The popup is reached through the box's popup property and not by an object name. A missing
    // box or an empty property gives null, and the list then stays closed.
    QObject* popup = box ? box->property("popup").value<QObject*>() : nullptr;
    if (popup)
        QMetaObject::invokeMethod(popup, "open");
}

} // namespace

// Lists the shots of this section. A row gives the shot's name, the page, the function that
// prepares the workshop and, where one is needed, a last step that works on the opened page.
std::vector<ShotPage> inventoryShots()
{
    // Rows on kRoot set shell index 4 to reach the spare parts inside the shell and leave the page
    // embedded; rows on kInventoryPage pass true to inventoryTab(). A row whose step looks for a
    // sample ticket or assembly must also name the function that creates it, withManualPartTicket
    // or withAssemblies, or the step may find nothing to load.
    return {
    // Shelf locations over the sample workshop: the page, the finder, one location's details,
    // the form and the link sheet.
    {"SparePartsTab", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(4); }, {1000, 1366, 1920}, 300, true},
    {"SparePartsTabSales", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(4); }, {1366}, 300, true,
     nullptr, 0, inventoryTab(3, false)},
    {"SparePartsPage", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(0, true)},
    {"SparePartsPurchases", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(1, true)},
    {"SparePartsDamage", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(2, true)},
    {"SparePartsSales", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(3, true)},
    {"SparePartsAlerts", kInventoryPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { inventoryTab(0, true)(root); openInventoryPopup(root, "alertsSheet"); }},
    {"SparePartsMenu", kInventoryPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { inventoryTab(0, true)(root); QMetaObject::invokeMethod(&root, "openMoreMenu", Q_ARG(QVariant, true)); }},
    {"SparePartForm", "qrc:/Korvanta/Inventory/InventoryItemFormPage.qml", answered, {1366}, 300, true, nullptr, 1100},
    {"SparePartFormPastLimit", "qrc:/Korvanta/Inventory/InventoryItemFormPage.qml", answered, {1366}, 300, true, nullptr, 1100,
     typePastTheStockLimit},
    {"SparePartFormCategories", "qrc:/Korvanta/Inventory/InventoryItemFormPage.qml", answered, {1366}, 300, true, nullptr, 900,
     openCategoryList},
    {"SparePartFormEdit", "qrc:/Korvanta/Inventory/InventoryItemFormPage.qml", answered, {1366}, 300, true, nullptr, 1100,
     loadFirstPart},
    {"SparePartSuppliers", "qrc:/Korvanta/Inventory/InventorySuppliersPage.qml", answered, {1366}, 300, true},
    {"PartPurchaseForm", kPurchaseForm, answered, {1000, 1366}, 300, true, nullptr, 1000, loadFirstPart},
    {"PartSaleForm", kSaleForm, answered, {1000, 1366}, 300, true, nullptr, 1500, fillSaleForm},
    {"PartSaleReturn", kInventoryPage, answered, {1366}, 400, true, nullptr, 0, openSaleReturn},
    {"PartPicker", kSaleForm, answered, {1366}, 300, true, nullptr, 900, openPartPicker},
    {"PartsPicker", kTicketFormPage, answered, {1366}, 300, true, nullptr, 900,
     [](QObject& root) { if (QObject* p = root.findChild<QObject*>(QStringLiteral("partsPicker"))) QMetaObject::invokeMethod(p, "openWith", Q_ARG(QVariant, QVariantList{})); }},
    {"ProductLocations", kLocationsPage, answered, {1000, 1366}, 300, true},
    {"ProductLocationsFinder", kLocationsPage, answered, {1366}, 300, true, nullptr, 0, findProducts},
    {"ProductLocationDetails", kLocationsPage, answered, {1366}, 300, true, nullptr, 0, openLocationDetails},
    {"ProductLocationForm", "qrc:/Korvanta/Inventory/ProductLocationFormPage.qml", answered, {1366}, 300, true,
     nullptr, 0, loadLocationForm},
    {"ProductLocationLinks", "qrc:/Korvanta/Inventory/ProductLocationLinkSheet.qml", answered, {1366}, 300, true,
     nullptr, 0, loadLinkSheet},
    // Damaged parts and assemblies over the sample workshop.
    {"DamageFormStock", kDamageForm, answered, {1000, 1366}, 300, true, nullptr, 1500, loadDamage(false)},
    {"DamageFormTicket", kDamageForm, withManualPartTicket, {1366}, 300, true, nullptr, 1500, loadDamage(true)},
    {"AssembliesPane", kRoot, [](WorkshopController& w) { withAssemblies(w); w.status().setShellIndex(4); }, {1000, 1366, 1920}, 300,
     true, nullptr, 0, openPane("assemblies")},
    {"AssemblyFormNew", kAssemblyForm, withAssemblies, {1000, 1366}, 300, true, nullptr, 1700},
    {"AssemblyFormEdit", kAssemblyForm, withAssemblies, {1366}, 300, true, nullptr, 1700, loadAssembly(false)},
    {"AssemblyFormCannotEdit", kAssemblyForm, withAssemblies, {1366}, 300, true, nullptr, 1700, loadAssembly(true)},
    {"RetailProductPicker", kAssemblyForm, withAssemblies, {1000, 1366}, 300, true, nullptr, 900, openRetailPicker},
    };
}
