/*
 * Carries out the writes on spare parts and their suppliers, fills in missing stock codes, and
 * answers queries over the lists in memory. A user's write checks its input, opens a busy scope
 * and a versioned write, calls the store, commits, reloads and shows a message; its bool result
 * tells whether the commit was reached. For stock codes, noteRowsToCode collects the rows that
 * reloads touched, the dataLoaded subscription takes them, and ensureStockCodes writes codes and
 * counters together. m_stockCodesSettled decides whether those noted rows are enough or every row
 * must be looked at.
 */
#include "inventory/inventory_spare_parts.h"

#include "inventory/inventory_operations.h"

#include "core/operation_support.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/part_sale_money.h"
#include "data/spare_part_store.h"
#include "data/store_error.h"
#include "inventory/rules/spare_parts_rules.h"
#include "inventory/rules/stock_codes.h"
#include "platform/clock.h"

#include <QtCore/QDebug>
#include <QtCore/QScopeGuard>

#include <algorithm>
#include <utility>

using OperationSupport::BusyScope;
using OperationSupport::describe;

namespace {

const QString kInventoryScope = QStringLiteral("inventory");

} // namespace

// Adds the part when given has no id and updates it otherwise. openedQuantity is compared with the
// quantity being saved to tell a changed stock from an untouched one, which decides both the limit
// check and the guard on the update.
bool InventorySpareParts::saveInventoryItem(const InventoryItemModel& given, std::optional<qint64> openedQuantity)
{
    const QString errorTitle = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const QString name = given.name.trimmed();
    const QString supplierName = given.supplierName.trimmed();
    if (name.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("اسم القطعة مطلوب"), QStringLiteral("Item name is required")));
        return false;
    }
    // Only a new part must name a supplier; an existing one can be saved without.
    if (!given.id && supplierName.isEmpty()) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("يجب كتابة تفاصيل المورد أو اختيار مورد مسجل"),
                                            QStringLiteral("You must enter supplier details or choose a saved supplier")));
        return false;
    }
    if (given.quantity < 0 || given.minQuantity < 0) {
        m_workshop.showSnack(errorTitle, tr(QStringLiteral("الكمية لا يمكن أن تكون سالبة"), QStringLiteral("Quantity cannot be negative")));
        return false;
    }
    // A typed quantity past the stock limit is refused, never held at it; a stock the form left
    // as it was (past the limit after returns) is kept whole.
    const bool quantityTyped = !given.id || (openedQuantity && *openedQuantity != given.quantity);
    // Opened at 5 and saved as 5, an existing part's quantity is not held against the limit; saved
    // as 8, it is. Without openedQuantity an update's quantity is not checked either, while the
    // minimum is checked on every save.
    if ((quantityTyped && given.quantity > SpareParts::kMaxQuantity) || given.minQuantity > SpareParts::kMaxQuantity) {
        m_workshop.showSnack(errorTitle, stockLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); }));
        return false;
    }
    // The last of the checks that run before the busy scope and the versioned write are opened, so
    // a refusal up to here has nothing to undo.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {given.unitCost}))
        return false;

    // Lives until the function returns by whichever path, so it also covers the reload and the
    // messages.
    BusyScope busy(m_workshop);
    const qint64 now = Clock::instance().nowMs();
    const QString failed = tr(QStringLiteral("تعذر حفظ بيانات المخزون"), QStringLiteral("Failed to save inventory item"));
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, now, "saveInventoryItem");
        InventoryItemModel record = given;
        record.name = name;
        record.supplierName = supplierName;
        record.category = given.category.trimmed();
        record.supplierPhone = given.supplierPhone.trimmed();
        record.note = given.note.trimmed();
        record.quantity = given.quantity;
        record.minQuantity = given.minQuantity;
        // A negative cost is stored as 0.0 and not refused, unlike a negative quantity.
        record.unitCost = given.unitCost < 0 ? 0.0 : roundMoney2(given.unitCost);
        // An existing creation time is kept; a value below 1 means there is none yet and takes the
        // time of this save, the same value as updatedAt.
        record.createdAt = given.createdAt >= 1 ? given.createdAt : now;
        record.updatedAt = now;
        record.sku = given.sku.trimmed();
        // The counter is read and its next value stored in the same turn of the event loop
        // (and the same transaction as the row), so two saves can never draw one number.
        WriteAlongside counter;
        // Only a blank code draws a number. A typed one is kept as trimmed and leaves the counter
        // list empty, so the stored counter does not move.
        if (record.sku.isEmpty()) {
            const qint64 stored = StockCodes::parseCounter(
                m_workshop.db().getSettings().value(StockCodes::kInventorySequenceKey));
            // The part's own id is left out of the codes in use; for a new part given.id is empty
            // and every row counts.
            const StockCodes::Draw drawn = StockCodes::draw(StockCodes::kInventoryPrefix, stored, m_workshop.lists().stock().inventoryItems(),
                                                            m_workshop.lists().retail().retailProducts(), given.id);
            record.sku = drawn.code;
            counter.counters.emplace_back(StockCodes::kInventorySequenceKey, QString::number(drawn.number));
        }
        if (!record.id) {
            SparePartStore::insertInventoryItem(m_workshop.db(), record, &counter);
        } else {
            // The guard is set only when the stock was changed in the form. Opened at 5 and saved
            // as 8, the store is given 5 as the guard; opened at 5 and saved as 5, it is given
            // none, so an edit to the name alone is not tied to the stock.
            std::optional<qint64> guard;
            if (openedQuantity && *openedQuantity != record.quantity)
                guard = openedQuantity;
            SparePartStore::updateInventoryItemFromForm(m_workshop.db(), record, guard, &counter);
        }
        // Reached only when the store call has returned; anything thrown above skips it and goes
        // to the handlers below.
        versioned.commit();
    } catch (const StoreError& e) {
        // The store's refusals are told apart by code, the particular ones first and then those
        // common to all operations. A code that none of them knows is shown as it is behind the
        // general failure text.
        if (e.code() == u"INVENTORY_ITEM_NOT_FOUND") {
            m_workshop.showSnack(errorTitle, tr(QStringLiteral("تعذر العثور على قطعة المخزون"), QStringLiteral("Inventory item was not found")));
        } else if (e.code() == u"INVENTORY_STOCK_CHANGED") {
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 tr(QStringLiteral("تغيّرت كمية هذه القطعة أثناء التعديل، راجعها ثم احفظ"),
                                    QStringLiteral("This part's stock changed while you were editing; check it and save again")));
        } else if (const std::optional<QString> common = OperationSupport::commonStoreRefusal(m_workshop, e.code())) {
            m_workshop.showSnack(errorTitle, *common);
        } else {
            m_workshop.showSnack(errorTitle, failed + QStringLiteral(": ") + e.code());
        }
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Saving a spare part failed:" << e.what();
        m_workshop.showSnack(errorTitle, failed + QStringLiteral(": ") + describe(e));
        return false;
    }
    // Stands after the try block because the row is already committed: from here on the save
    // counts as done and is no longer reported as failed.
    reloadAfterWrite();
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         given.id ? tr(QStringLiteral("تم تحديث القطعة بنجاح"), QStringLiteral("Inventory item updated successfully"))
                                  : tr(QStringLiteral("تمت إضافة القطعة بنجاح"), QStringLiteral("Inventory item added successfully")),
                         false);
    return true;
}

bool InventorySpareParts::deleteInventoryItem(const InventoryItemModel& item)
{
    // A part without an id has no stored row to delete, so this returns without a message.
    if (!item.id)
        return false;
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "deleteInventoryItem");
        SparePartStore::deleteInventoryItemById(m_workshop.db(), *item.id);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a spare part failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر حذف قطعة المخزون"), QStringLiteral("Failed to delete inventory item"))
                                 + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم حذف القطعة من المخزون"), QStringLiteral("Inventory item deleted")), false);
    return true;
}

// Adds up what the returns index gives as remaining on each credit sale of this part. The sum is
// built anew from the sales list on every call and is 0.0 when no sale matches.
double InventorySpareParts::outstandingCreditForItem(qint64 itemId) const
{
    const SaleReturnsIndex& returns = m_operations.partSales().saleReturns();
    double owed = 0.0;
    for (const InventorySaleModel& sale : m_workshop.lists().stock().inventorySales()) {
        if (sale.itemId == itemId && returns.isCreditSale(sale))
            owed += returns.remaining(sale);
    }
    return owed;
}

void InventorySpareParts::joinStockCodeCompletion()
{
    // The lists may have changed while no pass ran: the next one looks at every row.
    m_stockCodesSettled = false;
    // The handler captures this, so it must not be called after this object is gone.
    m_stockCodePass = m_workshop.hooks().dataLoaded.subscribe(QStringLiteral("ensureStockCodesForExistingItems"), [this] {
        // ensureStockCodes ends with loadData. Should that raise dataLoaded again, the inner call
        // stops here and does not start a second pass within the first.
        bool& running = m_workshop.plain().isEnsuringStockCodes;
        if (running)
            return;
        running = true;
        // Clears the flag on every way out, exceptions included; left set, it would block all
        // later passes.
        const auto done = qScopeGuard([&running] { running = false; });
        // Once every row has a code, only the rows the reloads read again can lack one.
        std::optional<std::vector<size_t>> items = std::exchange(m_itemRowsToCode, std::vector<size_t>());
        // An empty list means no rows to look at, while nullopt means every row. The notes are
        // taken before the pass starts, so rows noted by the reload at its end stay for the next
        // pass.
        std::optional<std::vector<size_t>> products = std::exchange(m_productRowsToCode, std::vector<size_t>());
        // The notes are enough only if the last pass left no row without a code. After a failed
        // pass, rows that no later reload touched may still lack one, so the notes are dropped for
        // a full look.
        if (!m_stockCodesSettled)
            items = products = std::nullopt;
        ensureStockCodes(items, products);
    });
}

// Adds the rows that the latest reload inserted or changed to those waiting for a code. Each
// waiting list is either a set of positions in the current list or nullopt for every row, and it
// can only widen to nullopt here; the pass in joinStockCodeCompletion resets it.
void InventorySpareParts::noteRowsToCode(const QStringList& tables)
{
    const auto note = [](RecordListModel* list, std::optional<std::vector<size_t>>& rows) {
        const std::optional<ListPatch>& patch = list->lastPatch();
        if (!patch) {
            rows.reset();  // read whole: every row is looked at
            return;
        }
        // Already widened to every row by an earlier reload; starting a list of positions now
        // would lose the rows that one stood for.
        if (!rows)
            return;
        // Rows noted by an earlier reload that no pass has looked at yet would be moved by
        // this one: the pass looks at every row instead.
        if (!rows->empty() && (!patch->removed.empty() || !patch->inserted.empty())) {
            rows.reset();
            return;
        }
        // Inserted positions are taken as they stand, but changed ones are counted from before the
        // patch and have to go through positionAfter. A row can end up noted twice, which
        // ensureStockCodes sorts out.
        rows->insert(rows->end(), patch->inserted.begin(), patch->inserted.end());
        for (size_t before : patch->changed)
            rows->push_back(patch->positionAfter(before));
    };
    // A list is asked for its patch only when its table is named, as its last patch could
    // otherwise be an older one that has been noted before.
    if (tables.contains(QStringLiteral("inventory_items")))
        note(m_workshop.lists().stock().inventoryItemsModel(), m_itemRowsToCode);
    if (tables.contains(QStringLiteral("retail_products")))
        note(m_workshop.lists().retail().retailProductsModel(), m_productRowsToCode);
}

// Looks at every row whatever has been noted. It does not set isEnsuringStockCodes, so if its
// reload raises dataLoaded, the subscribed pass can run inside it.
void InventorySpareParts::ensureStockCodesForExistingItems()
{
    ensureStockCodes(std::nullopt, std::nullopt);
}

// Finds the rows with a blank code, draws a code for each, writes codes and counters together and
// then reloads. It returns before touching the database when nothing is missing, which is what
// ends the cycle of reload and pass.
void InventorySpareParts::ensureStockCodes(const std::optional<std::vector<size_t>>& itemRows,
                                           const std::optional<std::vector<size_t>>& productRows)
{
    // These are references to the live lists, and the positions gathered below index into them.
    // Neither may be used after loadData at the end, which can replace the rows.
    const auto& items = m_workshop.lists().stock().inventoryItems();
    const auto& products = m_workshop.lists().retail().retailProducts();
    std::vector<size_t> missingItems;
    std::vector<size_t> missingProducts;
    // The rows to look at (none given: every row), in list order, each once.
    const auto missing = [](const auto& list, const std::optional<std::vector<size_t>>& rows, std::vector<size_t>& out) {
        // A row without an id is passed over, because codes are written by id.
        const auto lacks = [&list](size_t i) { return list[i].id && QStringView(list[i].sku).trimmed().isEmpty(); };
        if (!rows) {
            for (size_t i = 0; i < list.size(); ++i)
                if (lacks(i))
                    out.push_back(i);
            return;
        }
        // Positions 7, 3, 7 become 3, 7. Without this a row noted twice would be given two codes,
        // and the numbers would not follow the list order.
        std::vector<size_t> sorted = *rows;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        // The size check drops a noted position that lies past the end of the current list.
        for (size_t i : sorted)
            if (i < list.size() && lacks(i))
                out.push_back(i);
    };
    missing(items, itemRows, missingItems);
    missing(products, productRows, missingProducts);
    // This holds for a pass over noted rows too: the subscription hands those over only when all
    // other rows were known to have codes.
    if (missingItems.empty() && missingProducts.empty()) {
        m_stockCodesSettled = true;
        return;
    }
    // Until the codes are stored, the next pass looks at every row again.
    m_stockCodesSettled = false;

    const QHash<QString, QString> settings = m_workshop.db().getSettings();
    std::vector<std::pair<qint64, QString>> itemCodes;
    std::vector<std::pair<qint64, QString>> productCodes;
    WriteAlongside alongside;
    if (!missingItems.empty()) {
        // Takes both lists although only parts are filled here, since a retail product may hold a
        // code with this prefix.
        StockCodes::Series series(StockCodes::kInventoryPrefix,
                                  StockCodes::parseCounter(settings.value(StockCodes::kInventorySequenceKey)), items, products);
        itemCodes.reserve(missingItems.size());
        // With a stored counter of 40, a highest code of 42 and two parts to fill, they get the
        // numbers 43 and 44, and 44 is stored as the counter.
        for (size_t i : missingItems)
            itemCodes.emplace_back(*items[i].id, series.next().code);
        // Read after the loop, when the series stands at the last number it gave out.
        alongside.counters.emplace_back(StockCodes::kInventorySequenceKey, QString::number(series.counter()));
    }
    if (!missingProducts.empty()) {
        StockCodes::Series series(StockCodes::kRetailPrefix,
                                  StockCodes::parseCounter(settings.value(StockCodes::kRetailSequenceKey)), items, products);
        productCodes.reserve(missingProducts.size());
        for (size_t i : missingProducts)
            productCodes.emplace_back(*products[i].id, series.next().code);
        alongside.counters.emplace_back(StockCodes::kRetailSequenceKey, QString::number(series.counter()));
    }
    // One transaction with the data version: a failure keeps neither codes nor counters, and
    // the next reload tries again.
    OperationSupport::VersionedWrite::run(m_workshop, Clock::instance().nowMs(), "the stock codes", [&] {
        SparePartStore::fillMissingStockCodes(m_workshop.db(), itemCodes, productCodes, alongside);
    });
    // Reached only if the write did not throw. It is set before the reload, so the rows which that
    // reload notes are enough for the next pass.
    m_stockCodesSettled = true;
    try {
        m_workshop.loadData();
    } catch (const std::exception& e) {
        // The codes are stored; the next reload shows them.
        qWarning().noquote() << "Reload after filling stock codes failed:" << e.what();
    }
}

std::vector<InventorySupplierProfile> InventorySpareParts::knownInventorySuppliers() const
{
    // Suppliers are gathered from the directory, the parts and the purchases together, and no
    // result is kept here between calls.
    return SpareParts::knownSuppliers(m_workshop.lists().stock().inventorySupplierDirectory(), m_workshop.lists().stock().inventoryItems(),
                                      m_workshop.lists().stock().inventoryPurchases());
}

std::vector<CategoryUsageProfile> InventorySpareParts::knownInventoryCategories() const
{
    return SpareParts::knownCategories(m_workshop.lists().stock().inventoryCategoryDirectory(), m_workshop.lists().stock().inventoryItems());
}

bool InventorySpareParts::addInventorySupplierProfile(const QString& name, const QString& phone)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required")));
        return false;
    }
    // The phone number is normalised inside the callback, so an exception from it is logged and
    // shown like one from the store.
    return updateSupplier("Saving a supplier failed:", [&] {
        SparePartStore::upsertSupplierDirectory(m_workshop.db(), trimmed, m_workshop.regional()->normalizePhoneNumber(phone), kInventoryScope);
    });
}

bool InventorySpareParts::saveInventorySupplierProfile(const QString& newName, const QString& newPhone,
                                                       const QString& currentName)
{
    if (newName.trimmed().isEmpty() || currentName.trimmed().isEmpty()) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("اسم المورد الحالي والجديد مطلوبان"),
                                QStringLiteral("Current and new supplier names are required")));
        return false;
    }
    return updateSupplier("Renaming a supplier failed:", [&] {
        SparePartStore::renameInventorySupplier(m_workshop.db(), newName, m_workshop.regional()->normalizePhoneNumber(newPhone), currentName);
    });
}

// A supplier's profile written in one go: busy while it runs, the error with its reason, or the
// reload and the one success message that adding and renaming share.
bool InventorySpareParts::updateSupplier(const char* failureLog, const std::function<void()>& write)
{
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "updateSupplier");
        // Runs before this function returns, so the callers' lambdas can capture their arguments
        // by reference. If it throws, commit() is skipped.
        write();
        versioned.commit();
    } catch (const std::exception& e) {
        // The caller's text goes only to the log; the user sees the same failure message for
        // adding and renaming.
        qWarning().noquote() << failureLog << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تحديث المورد"), QStringLiteral("Failed to update supplier"))
                                 + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم تحديث بيانات المورد بنجاح"), QStringLiteral("Supplier profile updated successfully")),
                         false);
    return true;
}

bool InventorySpareParts::deleteInventorySupplierProfile(const QString& name)
{
    // A blank name is refused silently, unlike in adding and renaming, which show an error.
    if (name.trimmed().isEmpty())
        return false;
    BusyScope busy(m_workshop);
    // Declared outside the try block because the message after the reload depends on it. Zero
    // changed records is still a success: the function returns true and only the wording differs.
    int changed = 0;
    try {
        OperationSupport::VersionedWrite versioned(m_workshop, Clock::instance().nowMs(), "deleteInventorySupplierProfile");
        changed = SparePartStore::removeInventorySupplier(m_workshop.db(), name);
        versioned.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a supplier failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر حذف المورد"), QStringLiteral("Failed to delete supplier"))
                                 + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         changed == 0 ? tr(QStringLiteral("لا توجد بيانات لهذا المورد"), QStringLiteral("No records found for supplier"))
                                      : tr(QStringLiteral("تم حذف بيانات المورد من السجلات"),
                                           QStringLiteral("Supplier data removed from records")),
                         false);
    return true;
}


std::vector<size_t> InventorySpareParts::filteredInventoryItemPositions() const
{
    const auto& items = m_workshop.lists().stock().inventoryItems();
    // The cache holds one search text per part, matched by position. Only a missing cache or a
    // different count rebuilds it here, so a change that keeps the count, such as a new name or
    // location label, needs m_searchTexts cleared to show in searches.
    if (!m_searchTexts || m_searchTexts->size() != items.size()) {
        std::vector<QString> texts;
        texts.reserve(items.size());
        for (const InventoryItemModel& item : items)
            texts.push_back(SpareParts::searchText(item, m_operations.locations().productLocationLabel(item.locationId)));
        m_searchTexts = std::move(texts);
    }
    // The result indexes inventoryItems() and is valid only until that list changes.
    return SpareParts::filterAndOrder(items, *m_searchTexts, m_operations.inventorySearchQuery(), m_operations.inventoryLowStockOnly());
}

// Copies the rows, so the result stays usable after a reload, unlike the positions it is built
// from.
std::vector<InventoryItemModel> InventorySpareParts::filteredInventoryItems() const
{
    std::vector<InventoryItemModel> result;
    for (size_t i : filteredInventoryItemPositions())
        result.push_back(m_workshop.lists().stock().inventoryItems()[i]);
    return result;
}


void InventorySpareParts::printInventoryItemBarcodeLabels(const InventoryItemModel& item, int count)
{
    SparePartPrints* prints = m_operations.prints();
    // The printing side may be absent; the user is then told so and nothing is started.
    if (!prints) {
        notAvailable();
        return;
    }
    try {
        // At least one label is asked for: a count of 0 or -3 becomes 1.
        prints->printInventoryItemBarcodeLabels(item, std::max(1, count));
    } catch (const std::exception& e) {
        // A failure to start is only logged here; the caller gets no result to test.
        qWarning().noquote() << "Barcode label print could not start:" << e.what();
    }
}

// Walks the list and returns a pointer into it, or null when no part has this id. The pointer
// belongs to the list and must not be kept across a reload.
const InventoryItemModel* InventorySpareParts::inventoryItemById(qint64 id) const
{
    for (const InventoryItemModel& item : m_workshop.lists().stock().inventoryItems()) {
        if (item.id && *item.id == id)
            return &item;
    }
    return nullptr;
}
