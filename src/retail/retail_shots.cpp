// The cashier's pictures: the cashier section with its cart and checkout, the product form,
// the products-and-sales back office with its sales log and returns, and the suppliers.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "retail/retail_operations.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"

#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

namespace {

// The cashier section with three products in the cart, and with the checkout open over it.
void fillCashierCart(QObject& root)
{
    QObject* cashier = findNamed(&root, u"cashierState");
    if (!cashier)
        return;
    int added = 0;
    for (const RetailProductModel& product : WorkshopController::qmlInstance()->lists().retail().retailProducts()) {
        if (added == 3)
            break;
        if (!product.id || product.quantity < 1)
            continue;
        bool ok = false;
        QMetaObject::invokeMethod(cashier, "addProduct", Q_RETURN_ARG(bool, ok), Q_ARG(double, double(*product.id)));
        added += ok ? 1 : 0;
    }
}
void openCashierCheckout(QObject& root)
{
    fillCashierCart(root);
    if (QObject* page = findNamed(&root, u"retailCashierPage"))
        QMetaObject::invokeMethod(page, "openCheckout");
}
const char* const kRetailPosPage = "qrc:/Korvanta/Retail/RetailPosPage.qml";
const char* const kRetailPurchaseForm = "qrc:/Korvanta/Retail/RetailSupplierPurchaseFormPage.qml";
const char* const kRetailSuppliersPage = "qrc:/Korvanta/Retail/RetailSuppliersManagementPage.qml";
// Two sales of the sample workshop for the sales log's pictures: a discounted credit sale of
// two products with two returns, and a paid sale returned in full.
qint64 gShotSaleWithReturns = 0;
qint64 gShotSaleReturned = 0;

void withSaleReturns(WorkshopController& w)
{
    answered(w);
    RetailOperations* ops = RetailOperations::qmlInstance();
    if (!ops || gShotSaleWithReturns)
        return;
    std::vector<RetailProductModel> stocked;
    for (const RetailProductModel& p : w.lists().retail().retailProducts())
        if (p.id && p.quantity >= 3 && p.sellPrice > 0 && stocked.size() < 3)
            stocked.push_back(p);
    if (stocked.size() < 3)
        return;
    const double subtotal = 3 * stocked[0].sellPrice + 2 * stocked[1].sellPrice;
    const double discount = std::round(subtotal * 0.05 / 250) * 250;
    const double paid = std::round((subtotal - discount) * 0.4 / 1000) * 1000;
    const auto credit = ops->sales().createRetailSale(QStringLiteral("سارة محمود"), QStringLiteral("07709876543"), QString(),
                                              {{*stocked[0].id, 3}, {*stocked[1].id, 2}}, discount, paid);
    const auto cash = ops->sales().createRetailSale(QString(), QString(), QString(), {{*stocked[2].id, 1}}, 0, stocked[2].sellPrice);
    if (!credit || !cash)
        return;
    const auto lineOf = [ops](qint64 saleId, qint64 productId) {
        for (const RetailSaleItemModel& l : ops->sales().saleItemsForRetailSale(saleId))
            if (l.productId == productId)
                return *l.id;
        return qint64(0);
    };
    ops->sales().returnRetailSale(*credit, {{lineOf(*credit->id, *stocked[0].id), 1}}, QStringLiteral("علبة مفتوحة"));
    ops->sales().returnRetailSale(*ops->sales().retailSaleById(credit->id), {{lineOf(*credit->id, *stocked[1].id), 2}}, QString());
    ops->sales().returnRetailSale(*cash, {{lineOf(*cash->id, *stocked[2].id), 1}}, QString());
    gShotSaleWithReturns = *credit->id;
    gShotSaleReturned = *cash->id;
}

void openShotSale(QObject& root, qint64 saleId, bool returnSheet)
{
    if (QObject* s = root.findChild<QObject*>(QStringLiteral("pageState")))
        s->setProperty("tab", 1);
    QMetaObject::invokeMethod(&root, returnSheet ? "openSaleReturn" : "openSale", Q_ARG(QVariant, double(saleId)));
    if (returnSheet)
        if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("returnState")))
            QMetaObject::invokeMethod(sheet, "returnAll");
}

} // namespace

std::vector<ShotPage> retailShots()
{
    return {
    // The cashier section and the product form it opens.
    {"ShellCashier", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(5); }, {1000, 1366}, 300, true},
    {"ShellCashierCart", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(5); }, {1024, 1366, 1920}, 300,
     true, nullptr, 0, fillCashierCart},
    {"ShellCashierCheckout", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(5); }, {1024, 1366, 1920},
     400, true, nullptr, 0, openCashierCheckout},
    {"RetailProductForm", nullptr, answered, {1366}, 300, true, "RetailProductFormPage { anchors.fill: parent; productId: 0 }"},
    // The products-and-sales back office over the sample workshop: the products tab, the sales
    // log segment, the delete question, the purchase form with its sheets, the suppliers page.
    {"RetailPos", kRetailPosPage, answered, {1000, 1366}, 300, true, nullptr, 1400},
    {"RetailPosSalesLog", kRetailPosPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("pageState"))) s->setProperty("tab", 1); }},
    // The sales log over the sample workshop with returns: the log, a sale with returns, a sale
    // returned in full, and the return sheet.
    {"RetailSalesLogReturns", kRetailPosPage, withSaleReturns, {1000, 1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("pageState"))) s->setProperty("tab", 1); }},
    {"RetailSaleDetails", kRetailPosPage, withSaleReturns, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openShotSale(root, gShotSaleWithReturns, false); }},
    {"RetailSaleDetailsReturned", kRetailPosPage, withSaleReturns, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openShotSale(root, gShotSaleReturned, false); }},
    {"RetailSaleReturnSheet", kRetailPosPage, withSaleReturns, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openShotSale(root, gShotSaleWithReturns, true); }},
    {"RetailPosDelete", kRetailPosPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) {
         const auto& products = WorkshopController::qmlInstance()->lists().retail().retailProducts();
         if (!products.empty())
             QMetaObject::invokeMethod(&root, "confirmDelete", Q_ARG(QVariant, double(products.front().id.value_or(0))));
     }},
    {"RetailPurchaseForm", kRetailPurchaseForm, answered, {1000, 1366}, 300, true, nullptr, 1100},
    {"RetailPurchaseSupplierSheet", kRetailPurchaseForm, answered, {1366}, 400, true, nullptr, 1100,
     [](QObject& root) { QMetaObject::invokeMethod(&root, "pickSupplier"); }},
    {"RetailPurchaseDatePicker", kRetailPurchaseForm, answered, {1366}, 300, true, nullptr, 1100,
     [](QObject& root) {
         if (QObject* row = root.findChild<QObject*>(QStringLiteral("dateRow")))
             QMetaObject::invokeMethod(row, "openPicker");
     }},
    {"RetailSuppliers", kRetailSuppliersPage, answered, {1366}, 300, true},
    {"RetailSupplierEdit", kRetailSuppliersPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) {
         QMetaObject::invokeMethod(&root, "openDialog", Q_ARG(QVariant, QStringLiteral("مؤسسة النور للإكسسوارات")),
                                   Q_ARG(QVariant, QStringLiteral("07701234567")));
     }},
    };
}
