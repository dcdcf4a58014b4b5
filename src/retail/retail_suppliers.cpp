// Supplier purchases that restock a retail product, and the retail suppliers' profiles.

#include "retail/retail_suppliers.h"

#include "core/money_format.h"
#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "data/retail_stock.h"
#include "data/retail_stock_store.h"
#include "data/spare_part_store.h"
#include "platform/clock.h"
#include "retail/engine/retail_sale_figures.h"
#include "retail/retail_catalogue.h"
#include "retail/retail_writes.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <stdexcept>

namespace {

using OperationSupport::BusyScope;
using OperationSupport::describe;

} // namespace

// Checks supplier purchases and supplier profile edits, writes them to the store, and answers
// queries about both from the lists the controller keeps loaded. The writes share one path: input
// checks, a BusyScope, a VersionedWrite that has to be committed after the store call, then a
// reload and the "Done" notice. An exception from the store or the commit ends in the catch with
// false. A failed reload only adds a notice, because the rows are already written. The queries
// read the loaded lists, so they see a change once that reload has run.
bool RetailSuppliers::addRetailSupplierPurchase(qint64 productId, qint64 quantity, double unitCost, const QString& supplierName,
                                                 const QString& supplierPhone, const QString& invoiceNo, const QString& note,
                                                 qint64 purchasedAtMs)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    // The trimmed copy serves both the check and the stored row, so a name made of blanks is
    // refused.
    const QString supplier = supplierName.trimmed();
    if (supplier.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required")));
        return false;
    }
    if (quantity <= 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية يجب أن تكون أكبر من صفر"), QStringLiteral("Quantity must be greater than 0")));
        return false;
    }
    if (unitCost < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تكلفة الوحدة لا يمكن أن تكون سالبة"), QStringLiteral("Unit cost cannot be negative")));
        return false;
    }
    // The total is checked as well as the unit cost, because a cost that is fine alone can grow
    // too large when multiplied: 1,000,000 each for 1,000,000 pieces is 10^12. The product is
    // taken in double, so a huge quantity cannot overflow an integer here.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {unitCost, unitCost * double(quantity)}))
        return false;
    const RetailProductModel* product = m_catalogue.retailProductById(productId);
    // Prepared before the lookup because two places use it: the check right below, and the catch,
    // when the store itself reports the product as missing.
    const QString notFound = tr(QStringLiteral("تعذر العثور على المنتج"), QStringLiteral("Product was not found"));
    if (!product) {
        m_workshop.showSnack(errorTitle, notFound);
        return false;
    }
    // Refused rather than held at the limit, as a spare-part purchase is: a clamp would drop
    // units the row says were bought.
    const QString overLimit = tr(QStringLiteral("الكمية بعد الشراء تتجاوز الحد الأعلى للمخزون 9,999,999"),
                                 QStringLiteral("Stock after this purchase would exceed 9,999,999"));
    // Compares with the room left instead of adding, since stock plus a huge quantity could
    // overflow qint64. With 9,999,990 in stock and a limit of 9,999,999 the room is 9, so 9 passes
    // and 10 is refused. Stock below zero counts as 0; otherwise -5 would seem to leave room for 5
    // units above the limit.
    if (quantity > RetailStock::kMaxStockQuantity - std::max<qint64>(0, product->quantity)) {
        m_workshop.showSnack(errorTitle, overLimit);
        return false;
    }
    // Read once, so the default purchase time, the creation time and the versioned write all carry
    // the same moment.
    const qint64 now = Clock::instance().nowMs();
    RetailSupplierPurchaseModel purchase;
    purchase.productId = productId;
    // Copied into the purchase, so the message after the reload need not read through `product`,
    // whose row the reload may have replaced.
    purchase.productName = product->name;
    purchase.supplierName = supplier;
    purchase.supplierPhone = supplierPhone.trimmed();
    purchase.invoiceNo = invoiceNo.trimmed();
    purchase.note = note.trimmed();
    purchase.quantity = quantity;
    purchase.unitCost = roundMoney(unitCost);
    purchase.purchasedAt = purchasedAtMs < 1 ? now : purchasedAtMs;
    // Stays the time of entry even when the caller dates the purchase back; `purchasedAt` equals
    // it when no date was given.
    purchase.createdAt = now;

    // Held until the method returns, so the reload after the write runs under it too.
    BusyScope busy(m_workshop);
    try {
        // Lives inside the try block: when the store call throws, commit() is skipped and this
        // object is destroyed before the catch runs.
        OperationSupport::VersionedWrite versioned(m_workshop, now, "a supplier purchase");
        RetailStockStore::insertRetailSupplierPurchaseAndRestock(m_workshop.db(), purchase);
        versioned.commit();
    } catch (const std::exception& e) {
        // The exception's text doubles as a code. The store can refuse for the same two reasons as
        // the checks above, which looked only at the loaded lists, so both places share their
        // texts. The codes of this write are tried first, then the refusals common to all stores,
        // and last a general message with the raw code attached.
        const QString code = describe(e);
        qWarning().noquote() << "Recording a retail supplier purchase failed:" << code;
        const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, code);
        m_workshop.showSnack(errorTitle, code == u"RETAIL_PRODUCT_NOT_FOUND" ? notFound
                                         : code == u"RETAIL_STOCK_LIMIT"      ? overLimit
                                         : common                             ? *common
                                                  : tr(QStringLiteral("تعذر تسجيل عملية التوريد"), QStringLiteral("Failed to record supply"))
                                                        + QStringLiteral(": ") + code);
        return false;
    }
    // Written: a retry after a failed reload would add the stock twice, so it stays done.
    const QString reloadFailure = reloadAfterWrite("a supplier purchase");
    const QString quoted = QStringLiteral("\"%1\"").arg(purchase.productName);
    // Both values go into one arg() call, which fills the places in a single pass, so a product
    // name that itself contains "%1" is left as it is. That form takes strings only, hence
    // QString::number. Quantity 5 of Oil reads: Supply of 5 for "Oil" recorded successfully.
    showDone(tr(QStringLiteral("تم تسجيل توريد %1 من %2 بنجاح"), QStringLiteral("Supply of %1 for %2 recorded successfully"))
                 .arg(QString::number(purchase.quantity), quoted),
             reloadFailure);
    return true;
}

// No product id gives an empty list, not the purchases of all products. The loop keeps the order
// of the loaded list; the sorting is left to RetailSaleFigures.
std::vector<RetailSupplierPurchaseModel> RetailSuppliers::purchasesForRetailProduct(std::optional<qint64> productId) const
{
    std::vector<RetailSupplierPurchaseModel> out;
    if (!productId)
        return out;
    for (const RetailSupplierPurchaseModel& p : m_workshop.lists().retail().retailSupplierPurchases())
        if (p.productId == *productId)
            out.push_back(p);
    return RetailSaleFigures::recentRetailSupplierPurchases(out);
}

// Looks at the loaded products, so a product counts here once the lists have been reloaded.
bool RetailSuppliers::canOpenPurchaseForm() const
{
    if (!m_workshop.lists().retail().retailProducts().empty())
        return true;
    m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                         tr(QStringLiteral("أضف منتجاً أولاً قبل تسجيل شراء"), QStringLiteral("Add a product first before recording purchase")),
                         false);
    return false;
}

// Names that match after trimming and lower-casing become one profile. Its count is the saved
// count plus one for each purchase. A saved "North" with count 0 and no phone, then purchases from
// "north " with a phone and from "NORTH", give one "North" with that phone and count 2.
std::vector<InventorySupplierProfile> RetailSuppliers::knownRetailSuppliers() const
{
    QHash<QString, InventorySupplierProfile> merged;
    // QHash has no fixed order of iteration, so the keys are also kept here in the order they were
    // first seen.
    std::vector<QString> order;
    const auto add = [&](const QString& rawName, const QString& rawPhone, qint64 count) {
        const QString name = rawName.trimmed();
        if (name.isEmpty())
            return;
        const QString phone = rawPhone.trimmed();
        const QString key = name.toLower();
        auto it = merged.find(key);
        if (it == merged.end()) {
            InventorySupplierProfile entry;
            entry.name = name;
            entry.phone = phone;
            entry.usageCount = count;
            merged.insert(key, entry);
            order.push_back(key);
            return;
        }
        // The first phone that is not empty wins; a different one on a later row is ignored.
        if (it->phone.isEmpty())
            it->phone = phone;
        it->usageCount += count;
    };
    // The directory has to go in before the purchases: the first entry of a key fixes the spelling
    // shown, and its phone takes precedence.
    for (const InventorySupplierProfile& saved : m_workshop.lists().retail().retailSupplierDirectory())
        add(saved.name, saved.phone, saved.usageCount);
    for (const RetailSupplierPurchaseModel& p : m_workshop.lists().retail().retailSupplierPurchases())
        add(p.supplierName, p.supplierPhone, 1);
    std::vector<InventorySupplierProfile> out;
    out.reserve(order.size());
    for (const QString& key : order)
        out.push_back(merged.value(key));
    // Counts of 3 for "b", 1 for "a" and 3 for "c" come out as b, c, a. Each lower-cased name
    // occurs once in `out`, so no two entries tie on both tests.
    std::stable_sort(out.begin(), out.end(), [](const InventorySupplierProfile& a, const InventorySupplierProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return out;
}

// Does not check whether the name is already saved: new and known names take the same upsert, and
// one "updated" message answers for both.
bool RetailSuppliers::addRetailSupplierProfile(const QString& name, const QString& phone)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required")));
        return false;
    }
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a supplier change");
        // The supplier directory is reached through SparePartStore, and the "retail" argument is
        // what marks this entry as a retail supplier's.
        SparePartStore::upsertSupplierDirectory(m_workshop.db(), trimmed, m_workshop.regional()->normalizePhoneNumber(phone),
                                                QStringLiteral("retail"));
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Saving a retail supplier failed:" << describe(e);
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديث المورد"), QStringLiteral("Failed to update supplier"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    const QString reloadFailure = reloadAfterWrite("a supplier change");
    showDone(tr(QStringLiteral("تم تحديث بيانات المورد بنجاح"), QStringLiteral("Supplier profile updated successfully")),
             reloadFailure);
    return true;
}

// Trimming here serves the check alone; the store receives both names as they were typed.
bool RetailSuppliers::saveRetailSupplierProfile(const QString& newName, const QString& phone, const QString& currentName)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (newName.trimmed().isEmpty() || currentName.trimmed().isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المورد الحالي والجديد مطلوبان"),
                                            QStringLiteral("Current and new supplier names are required")));
        return false;
    }
    BusyScope busy(m_workshop);
    qint64 changed = 0;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a supplier change");
        // The new name comes first and the current one last. Both are QStrings, so swapped
        // arguments would still compile and rename the wrong way round.
        changed = RetailStockStore::renameRetailSupplier(m_workshop.db(), newName, m_workshop.regional()->normalizePhoneNumber(phone), currentName);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Renaming a retail supplier failed:" << describe(e);
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديث المورد"), QStringLiteral("Failed to update supplier"))
                                             + QStringLiteral(": ") + describe(e));
        return false;
    }
    const QString reloadFailure = reloadAfterWrite("a supplier change");
    // Finding no rows is not a failure: the write is committed, the lists are reloaded and the
    // answer is true. Only the message tells the two cases apart.
    showDone(changed < 1 ? tr(QStringLiteral("لم يتم العثور على سجلات للمورد المحدد"),
                              QStringLiteral("No records found for the selected supplier"))
                         : tr(QStringLiteral("تم تحديث بيانات المورد بنجاح"), QStringLiteral("Supplier profile updated successfully")),
             reloadFailure);
    return true;
}

// A blank name is turned away without a message, unlike in the add and save methods. A name that
// matches nothing still answers true, with a message saying so.
bool RetailSuppliers::deleteRetailSupplierProfile(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    BusyScope busy(m_workshop);
    int changed = 0;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a supplier deletion");
        changed = RetailStockStore::removeRetailSupplier(m_workshop.db(), name);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a retail supplier failed:" << describe(e);
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر حذف المورد"), QStringLiteral("Failed to delete supplier")) + QStringLiteral(": ")
                                 + describe(e));
        return false;
    }
    const QString reloadFailure = reloadAfterWrite("a supplier deletion");
    showDone(changed < 1 ? tr(QStringLiteral("لا توجد بيانات لهذا المورد"), QStringLiteral("No records found for supplier"))
                         : tr(QStringLiteral("تم حذف بيانات المورد من السجلات"), QStringLiteral("Supplier data removed from records")),
             reloadFailure);
    return true;
}

// Both arguments are kept as references, so the controller and the catalogue have to outlive this
// object.
RetailSuppliers::RetailSuppliers(WorkshopController& workshop, const RetailCatalogue& catalogue)
    : m_workshop(workshop), m_catalogue(catalogue)
{
}

QString RetailSuppliers::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// To be called after commit() only. A failure comes back as text, which the callers hand to
// showDone() while still answering true.
QString RetailSuppliers::reloadAfterWrite(const char* what)
{
    return RetailWrites::reloadAfterWrite(m_workshop, what);
}

void RetailSuppliers::showDone(const QString& message, const QString& reloadFailure)
{
    RetailWrites::showDone(m_workshop, message, reloadFailure);
}
