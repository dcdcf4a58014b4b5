/*
 * Changes retail stock and supplier data several statements at a time. Each public function opens
 * its own transaction and commits only after its last write, so a throw on the way leaves nothing
 * committed. The four supplier functions trim their names, answer 0 for a blank one before they
 * touch the database, and share rewritePurchases, which finds its rows through purchasesNaming.
 * Rename and remove also change the supplier directory under the retail scope, on the same
 * connection, so that purchases and directory commit together.
 */
#include "data/retail_stock_store.h"

#include "data/retail_stock.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/spare_part_store.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <algorithm>
#include <vector>

namespace {

const QString kRetailScope = QStringLiteral("retail");

// SQLite's built-in lower() folds only ASCII letters, so moving this comparison into a WHERE
// clause would change which names match.
QString retailSupplierKey(const QString& name)
{
    return name.trimmed().toLower();
}

// The purchases naming the same supplier as `name` (by the merged list's rule).
std::vector<qint64> purchasesNaming(SqlConnection& db, const QString& name)
{
    const QString key = retailSupplierKey(name);
    std::vector<qint64> ids;
    SqlStatement st(db, QStringLiteral("SELECT id, supplierName FROM retail_supplier_purchases"));
    while (st.step()) {
        if (retailSupplierKey(st.columnText(1)) == key)
            ids.push_back(st.columnInteger(0));
    }
    return ids;
}

// Relies on the caller's transaction. The ids are collected in full before the first update, so
// the table is not being read while it changes. The count is of matching rows, including those
// that already held the new name and phone.
int rewritePurchases(SqlConnection& db, const QString& newName, const QString& phone, const QString& currentName)
{
    int changed = 0;
    SqlStatement update(db, QStringLiteral("UPDATE retail_supplier_purchases SET supplierName = ?, supplierPhone = ? WHERE id = ?"));
    for (qint64 id : purchasesNaming(db, currentName)) {
        // SQLite takes new bindings on a statement that has run only after a reset.
        update.reset();
        update.bind(1, newName).bind(2, phone).bind(3, id).run();
        ++changed;
    }
    return changed;
}

} // namespace

int RetailStockStore::deleteRetailProductById(AppDatabase& store, qint64 id)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // Purchases deleted here are not in the answer, which can be 0 even though rows were removed
    // under the id of a product already gone.
    db.execute(QStringLiteral("DELETE FROM retail_supplier_purchases WHERE productId = ?"), {id});
    const int deleted = db.execute(QStringLiteral("DELETE FROM retail_products WHERE id = ?"), {id});
    transaction.commit();
    return deleted;
}

qint64 RetailStockStore::insertRetailSupplierPurchaseAndRestock(AppDatabase& store, const RetailSupplierPurchaseModel& purchase)
{
    SqlConnection& db = store.database();
    // Immediate: the stock read here cannot change before the update below.
    SqlTransaction transaction(db);
    SqlStatement read(db, QStringLiteral("SELECT quantity, costPrice FROM retail_products WHERE id = ? LIMIT 1"));
    read.bind(1, purchase.productId);
    if (!read.step())
        throw StoreError(QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
    const qint64 stored = read.columnInteger(0);
    const double storedCost = read.columnReal(1);
    // Ends the read before the same row is written; both values are copied out by now.
    read.reset();
    // Must come before the limit test, which a negative quantity could pass and then lower the
    // stock.
    if (purchase.quantity < 1)
        throw StoreError(QStringLiteral("RETAIL_PURCHASE_QUANTITY_INVALID"));
    // Refused rather than held at the limit: a clamp would drop units the row says were bought,
    // and a stock already past it (returns) must not be cut back.
    if (purchase.quantity > RetailStock::kMaxStockQuantity - std::max<qint64>(0, stored))
        throw StoreError(QStringLiteral("RETAIL_STOCK_LIMIT"));
    // The limit was tested by subtraction, so this sum cannot overflow: a stored 9,999,990 takes 9
    // more units and refuses 10. The test counts a negative stock as 0, but it is added here as it
    // stands, so -5 and 20 units give 15.
    const qint64 stock = stored + purchase.quantity;
    const double cost = purchase.unitCost > 0 ? purchase.unitCost : storedCost;
    db.execute(QStringLiteral("UPDATE retail_products SET quantity = ?, costPrice = ?, updatedAt = ? WHERE id = ?"),
               {stock, cost, Clock::instance().nowMs(), purchase.productId});
    const qint64 id = insertRow(db, Schema::table(u"retail_supplier_purchases"), withoutId(purchase.toMap()));
    transaction.commit();
    return id;
}

int RetailStockStore::replaceRetailSupplier(AppDatabase& store, const QString& newName, const QString& phone,
                                            const QString& currentName)
{
    const QString n = newName.trimmed();
    const QString o = currentName.trimmed();
    if (n.isEmpty() || o.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int changed = rewritePurchases(db, n, phone.trimmed(), o);
    transaction.commit();
    return changed;
}

int RetailStockStore::clearRetailSupplier(AppDatabase& store, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // The purchase rows stay, with their quantities and costs; only the supplier's name and phone
    // are emptied.
    const int changed = rewritePurchases(db, QString(), QString(), n);
    transaction.commit();
    return changed;
}

qint64 RetailStockStore::renameRetailSupplier(AppDatabase& store, const QString& newName, const QString& phone,
                                              const QString& currentName)
{
    const QString n = newName.trimmed();
    const QString o = currentName.trimmed();
    if (n.isEmpty() || o.isEmpty())
        return 0;
    const QString p = phone.trimmed();
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const qint64 changed = rewritePurchases(db, n, p, o);
    // Going from "North" to "NORTH" gives equal keys, so nothing is deleted and the upsert alone
    // deals with the saved entry.
    const qint64 deleted = retailSupplierKey(n) != retailSupplierKey(o) ? SparePartStore::deleteSupplierDirectoryRows(db, o, kRetailScope) : 0;
    const qint64 upserted = SparePartStore::upsertSupplierDirectoryRow(db, n, p, kRetailScope, Clock::instance().nowMs());
    transaction.commit();
    // The last term may be a row id, so the sum is 64-bit and is not a count of rows.
    return changed + deleted + upserted;
}

int RetailStockStore::removeRetailSupplier(AppDatabase& store, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int changed = rewritePurchases(db, QString(), QString(), n)
                        + SparePartStore::deleteSupplierDirectoryRows(db, n, kRetailScope);
    transaction.commit();
    return changed;
}
