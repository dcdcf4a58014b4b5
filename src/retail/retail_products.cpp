// The retail product writes (save and delete) with the reads their form asks
// before saving: whose code a SKU is, and the categories known.

#include "retail/retail_products.h"

#include "core/money_format.h"
#include "core/operation_support.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/retail_stock.h"
#include "data/retail_stock_store.h"
#include "data/store_error.h"
#include "inventory/rules/stock_codes.h"
#include "platform/clock.h"
#include "retail/retail_events.h"
#include "retail/retail_writes.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <stdexcept>

namespace {

using OperationSupport::BusyScope;
using OperationSupport::describe;

} // namespace

// Runs in three steps: the checks, one transaction, then the reload with its announcement. A
// failure in the first two shows a message and answers false, so the form stays open; after the
// commit the answer is true whatever the reload does. The checks stand here as well as in the
// form, so a caller other than the form is held to them too.
bool RetailProducts::saveRetailProduct(const RetailProductModel& given, bool writeQuantity)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString name = given.name.trimmed();
    if (name.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم المنتج مطلوب"), QStringLiteral("Product name is required")));
        return false;
    }
    if (given.quantity < 0 || given.minQuantity < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية لا يمكن أن تكون سالبة"), QStringLiteral("Quantity cannot be negative")));
        return false;
    }
    // A typed quantity past the stock limit is refused, never held at it; an untouched stock
    // (past the limit after returns) is not written at all.
    if ((writeQuantity && given.quantity > RetailStock::kMaxStockQuantity) || given.minQuantity > RetailStock::kMaxStockQuantity) {
        m_workshop.showSnack(errorTitle, stockLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); }));
        return false;
    }
    if (given.costPrice < 0 || given.sellPrice < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الأسعار لا يمكن أن تكون سالبة"), QStringLiteral("Prices cannot be negative")));
        return false;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {given.costPrice, given.sellPrice}))
        return false;

    // Lives to the end of the method, so it spans the reload as well as the transaction.
    BusyScope busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    RetailProductModel record = given;
    record.name = name;
    record.category = given.category.trimmed();
    record.note = given.note.trimmed();
    record.quantity = given.quantity;
    record.minQuantity = given.minQuantity;
    record.costPrice = roundMoney(given.costPrice);
    record.sellPrice = roundMoney(given.sellPrice);
    // An edit carries its creation time in the given record. A record without one gets the same
    // `now` as updatedAt, so both times are equal on a new product.
    record.createdAt = given.createdAt > 0 ? given.createdAt : now;
    record.updatedAt = now;
    // Trimmed before the blank check below, so a SKU of spaces alone also gets a drawn code.
    record.sku = given.sku.trimmed();
    try {
        // The product, its code counter and the data version in one commit.
        OperationSupport::VersionedWrite versioned(m_workshop, now, "a product save");
        // Stays empty when a SKU was typed. A drawn number travels in it to the insert or update,
        // so the counter moves only together with the product that took the code.
        WriteAlongside counter;
        if (record.sku.isEmpty()) {
            // The draw gets the stored counter and both lists, spare parts and retail products,
            // the same two that productCodeOwner searches. An edit whose SKU was emptied comes
            // through here too and receives a new code.
            const qint64 stored = StockCodes::parseCounter(m_workshop.db().getSettings().value(StockCodes::kRetailSequenceKey));
            const StockCodes::Draw drawn = StockCodes::draw(StockCodes::kRetailPrefix, stored, m_workshop.lists().stock().inventoryItems(),
                                                            m_workshop.lists().retail().retailProducts(), std::nullopt, given.id);
            record.sku = drawn.code;
            counter.counters.emplace_back(StockCodes::kRetailSequenceKey, QString::number(drawn.number));
        }
        if (!record.id) {
            record.id = m_workshop.db().cashier().insertRetailProduct(record, &counter);
        } else if (m_workshop.db().cashier().updateRetailProductFromForm(record, writeQuantity, &counter) == 0) {
            // The product was deleted while the form was open: nothing was written.
            throw StoreError(QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
        }
        // A throw above skips this line, so neither the product nor the counter is committed.
        versioned.commit();
    } catch (const std::exception& e) {
        const QString code = describe(e);
        qWarning().noquote() << "Saving a retail product failed:" << code;
        const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, code);
        // The reason is picked from the most exact to the least: the missing product's own text,
        // then a refusal common to the store's writes, then the bare code.
        const QString why = code == u"RETAIL_PRODUCT_NOT_FOUND"
                                ? tr(QStringLiteral("تعذر العثور على المنتج"), QStringLiteral("Product was not found"))
                                : common.value_or(code);
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر حفظ المنتج"), QStringLiteral("Failed to save product"))
                                             + QStringLiteral(": ") + why);
        return false;
    }
    // Written: a later step that fails is its own notice and the form still closes, so a
    // second press cannot add the product twice.
    try {
        m_workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after a product save failed:" << e.what();
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                             + QStringLiteral(": ") + describe(e));
        return true;
    }
    // Comes after the reload, so a listener that reads the workshop's lists finds the saved
    // product in them.
    m_events.catalogueChanged.notify();
    // given is read here, not record: the insert has put an id into record, and every save would
    // otherwise be reported as an update.
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         given.id ? tr(QStringLiteral("تم تحديث المنتج بنجاح"), QStringLiteral("Product updated successfully"))
                                  : tr(QStringLiteral("تمت إضافة المنتج بنجاح"), QStringLiteral("Product added successfully")),
                         false);
    return true;
}

// Searches the lists in memory, retail products first, and answers with the first match. When
// product 7 is edited its own row is skipped; a new product has no id, so it is compared with
// every stored one. Spare parts are compared without exception, since productId names a retail
// product.
QString RetailProducts::productCodeOwner(const QString& sku, std::optional<qint64> productId) const
{
    const QString code = sku.trimmed();
    // Without this stop a blank SKU would match the first item that has no code; the save draws a
    // code for it instead.
    if (code.isEmpty())
        return {};
    for (const RetailProductModel& p : m_workshop.lists().retail().retailProducts())
        if (p.id != productId && p.sku.trimmed() == code)
            return p.name;
    for (const InventoryItemModel& i : m_workshop.lists().stock().inventoryItems())
        if (i.sku.trimmed() == code)
            return i.name;
    return {};
}

std::vector<CategoryUsageProfile> RetailProducts::knownRetailCategories() const
{
    // Keyed by the lower-case name, so "Oil" and " oil " are one category. `order` remembers the
    // keys as first met, because a QHash has no dependable order of its own.
    QHash<QString, CategoryUsageProfile> merged;
    std::vector<QString> order;
    for (const CategoryUsageProfile& entry : m_workshop.lists().retail().retailCategoryDirectory()) {
        const QString name = entry.name.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        if (!merged.contains(key))
            order.push_back(key);
        CategoryUsageProfile profile = entry;
        profile.name = name;
        // A later directory entry with the same key replaces the earlier one but keeps its place
        // in `order`.
        merged.insert(key, profile);
    }
    for (const RetailProductModel& p : m_workshop.lists().retail().retailProducts()) {
        const QString name = p.category.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toLower();
        // For a name already met the product only adds to the count, so the directory's spelling
        // wins over the product's. With a directory count of 2, three products using the name
        // bring it to 5.
        auto it = merged.find(key);
        if (it == merged.end()) {
            CategoryUsageProfile profile;
            profile.name = name;
            profile.usageCount = 1;
            merged.insert(key, profile);
            order.push_back(key);
        } else {
            it->usageCount += 1;
        }
    }
    std::vector<CategoryUsageProfile> out;
    out.reserve(order.size());
    for (const QString& key : order)
        out.push_back(merged.value(key));
    // Most used first, then by name: "Oil" with 5, "Belts" with 2, "Caps" with 2. The keys are
    // unique, so no two entries tie on both. The product form's category sorts the names again by
    // name alone.
    std::stable_sort(out.begin(), out.end(), [](const CategoryUsageProfile& a, const CategoryUsageProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return out;
}

bool RetailProducts::deleteRetailProduct(const RetailProductModel& product)
{
    // A product that was never stored has nothing to delete; the answer is false without a
    // message.
    if (!product.id)
        return false;
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "a product deletion");
        RetailStockStore::deleteRetailProductById(m_workshop.db(), *product.id);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a retail product failed:" << describe(e);
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر حذف المنتج"), QStringLiteral("Failed to delete product")) + QStringLiteral(": ")
                                 + describe(e));
        return false;
    }
    // Deleted: a later step that fails is its own notice.
    const QString reloadFailure = reloadAfterWrite("a product deletion");
    // Announced even when the reload failed, since the product is already gone from the database;
    // the failure is shown by showDone as a notice.
    m_events.catalogueChanged.notify();
    showDone(tr(QStringLiteral("تم حذف المنتج من المخزون"), QStringLiteral("Product deleted from stock")), reloadFailure);
    return true;
}

// Both are kept as references, so the workshop and the events have to outlive this object.
RetailProducts::RetailProducts(WorkshopController& workshop, RetailEvents& events) : m_workshop(workshop), m_events(events) {}

QString RetailProducts::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

QString RetailProducts::reloadAfterWrite(const char* what)
{
    return RetailWrites::reloadAfterWrite(m_workshop, what);
}

// Takes the text that reloadAfterWrite returned, so the reload has to run first.
void RetailProducts::showDone(const QString& message, const QString& reloadFailure)
{
    RetailWrites::showDone(m_workshop, message, reloadFailure);
}
