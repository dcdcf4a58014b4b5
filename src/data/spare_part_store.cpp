/*
 * Writes spare parts, their stock codes and the supplier names they carry to SQLite. Supplier work
 * goes through idsNaming, which reads candidate rows and compares names in C++, and the helpers
 * beside it then update or delete the matches by id. Those helpers open no transaction themselves,
 * so the public functions can combine several of them under one. An exception before commit lets
 * the SqlTransaction destructor roll the work back. When the caller already holds a transaction,
 * SqlTransaction uses a savepoint instead, and the outer transaction still decides whether the
 * changes last.
 */
#include "data/spare_part_store.h"

#include "data/app_database.h"

#include "data/row_writes.h"
#include "data/schema.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <sqlite3.h>

namespace {

// The rows the last statement changed (its triggers' rows not counted), as SQL's changes()
// gives them, without a statement of its own.
int changedByLast(SqlConnection& db)
{
    // Must be read right after the statement ran, as the next write on this connection replaces
    // the count.
    return sqlite3_changes(db.handle());
}

// Kept beside the reader's rule on purpose: the store must match names exactly as the
// merged supplier list groups them, which SQLite's own LOWER cannot (it folds ASCII only).
QString partSupplierKey(const QString& name)
{
    // For example, "  ACME " and "acme" both give the key "acme".
    return name.trimmed().toLower();
}

// The ids of the rows of `table` whose `column` names the same supplier as `name`.
std::vector<qint64> idsNaming(SqlConnection& db, const QString& table, const QString& column, const QString& name,
                              const QString& where = {}, const std::vector<SqlValue>& args = {})
{
    // The table, column and condition become part of the SQL text, so callers pass literals there
    // and hand values over in `args`.
    const QString key = partSupplierKey(name);
    std::vector<qint64> ids;
    SqlStatement st(db, QStringLiteral("SELECT id, %1 FROM %2%3").arg(column, table, where));
    st.bindAll(args);
    while (st.step()) {
        // A NULL name reads as empty text, so it matches only when the key sought is empty too.
        if (partSupplierKey(st.column(1).toText()) == key)
            ids.push_back(st.columnInteger(0));
    }
    return ids;
}

int replaceSupplierIn(SqlConnection& db, const QString& newName, const QString& newPhone, const QString& oldName,
                      qint64 nowMs)
{
    int changed = 0;
    SqlStatement items(db, QStringLiteral("UPDATE inventory_items SET supplierName = ?, supplierPhone = ?, updatedAt = ? "
                                          "WHERE id = ?"));
    // idsNaming has finished its SELECT before the first UPDATE runs, so the loop never changes
    // rows that are still being read.
    for (qint64 id : idsNaming(db, QStringLiteral("inventory_items"), QStringLiteral("supplierName"), oldName)) {
        // A statement that has been stepped must be reset before SQLite accepts new arguments for
        // it.
        items.reset();
        items.bind(1, newName).bind(2, newPhone).bind(3, nowMs).bind(4, id).run();
        changed += changedByLast(db);
    }
    // No updatedAt is set here: `nowMs` reaches the part rows only.
    SqlStatement purchases(db, QStringLiteral("UPDATE inventory_purchases SET supplierName = ?, supplierPhone = ? WHERE id = ?"));
    for (qint64 id : idsNaming(db, QStringLiteral("inventory_purchases"), QStringLiteral("supplierName"), oldName)) {
        purchases.reset();
        purchases.bind(1, newName).bind(2, newPhone).bind(3, id).run();
        changed += changedByLast(db);
    }
    return changed;
}

qint64 upsertDirectoryIn(SqlConnection& db, const QString& name, const QString& phone, const QString& scope, qint64 nowMs)
{
    // Ordered by id so that, if several rows share the key, the oldest id is the one updated; the
    // others stay as they are.
    const std::vector<qint64> ids = idsNaming(db, QStringLiteral("supplier_directory"), QStringLiteral("name"), name,
                                              QStringLiteral(" WHERE scope = ? ORDER BY id"), {scope});
    if (ids.empty()) {
        // OR REPLACE means that a row which clashes on a unique constraint is removed in favour of
        // this one, which takes a new id.
        db.execute(QStringLiteral("INSERT OR REPLACE INTO supplier_directory (scope, name, phone, createdAt, updatedAt) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {scope, name, phone, nowMs, nowMs});
        return db.lastInsertRowId();
    }
    // This path answers the number of rows changed, not an id, so callers can rely on the result
    // only as zero or non-zero.
    return db.execute(QStringLiteral("UPDATE supplier_directory SET name = ?, phone = ?, updatedAt = ? WHERE id = ?"),
                      {name, phone, nowMs, ids.front()});
}

int deleteDirectoryIn(SqlConnection& db, const QString& name, const QString& scope)
{
    int deleted = 0;
    // Removes every row of the scope whose name has the same key, so spellings that differ in case
    // go together.
    for (qint64 id : idsNaming(db, QStringLiteral("supplier_directory"), QStringLiteral("name"), name,
                               QStringLiteral(" WHERE scope = ?"), {scope}))
        deleted += db.execute(QStringLiteral("DELETE FROM supplier_directory WHERE id = ?"), {id});
    return deleted;
}

} // namespace

qint64 SparePartStore::insertInventoryItem(AppDatabase& store, const InventoryItemModel& item, const WriteAlongside* alongside)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // Written in the same transaction as the row, so a failing insert below takes this write back
    // as well.
    if (alongside)
        store.writeAlongside(*alongside);
    const qint64 id = insertRow(db, Schema::table(u"inventory_items"), withoutId(item.toMap()));
    transaction.commit();
    return id;
}

void SparePartStore::updateInventoryItemFromForm(AppDatabase& store, const InventoryItemModel& item, std::optional<qint64> openedQuantity,
                                              const WriteAlongside* alongside)
{
    if (!item.id)
        throw StoreError(QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
    SqlConnection& db = store.database();
    // Immediate: the stored quantity read here cannot change before the update below.
    SqlTransaction transaction(db);
    SqlStatement read(db, QStringLiteral("SELECT quantity FROM inventory_items WHERE id = ?"));
    read.bind(1, *item.id);
    if (!read.step())
        throw StoreError(QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
    // Copied out before the reset, which ends the row it is read from.
    const qint64 stored = read.columnInteger(0);
    read.reset();
    // If the form opened with 10 and a sale has since left 8, the update is refused before
    // anything is written.
    if (openedQuantity && stored != *openedQuantity)
        throw StoreError(QStringLiteral("INVENTORY_STOCK_CHANGED"));
    const SqlRow full = withoutId(item.toMap());
    SqlRow row;
    for (int i = 0; i < full.size(); ++i) {
        // Without an opened quantity the column is left out of the update, so the stored stock
        // stays whatever the item carries.
        if (!openedQuantity && full.name(i) == u"quantity")
            continue;
        row.append(full.name(i), full.value(i));
    }
    if (alongside)
        store.writeAlongside(*alongside);
    updateRow(db, Schema::table(u"inventory_items"), row, SqlValue(*item.id));
    transaction.commit();
}

int SparePartStore::deleteInventoryItemById(AppDatabase& store, qint64 id)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // The rows that refer to the part go before the part itself, and their counts are not part of
    // the answer.
    db.execute(QStringLiteral("DELETE FROM inventory_purchases WHERE itemId = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM inventory_sales WHERE itemId = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM inventory_damages WHERE itemId = ?"), {id});
    const int deleted = db.execute(QStringLiteral("DELETE FROM inventory_items WHERE id = ?"), {id});
    transaction.commit();
    return deleted;
}

int SparePartStore::fillMissingStockCodes(AppDatabase& store, const std::vector<std::pair<qint64, QString>>& itemCodes,
                                       const std::vector<std::pair<qint64, QString>>& productCodes,
                                       const WriteAlongside& alongside)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    int changed = 0;
    {
        // The blank test sits in the UPDATE itself, so a row that has gained a code meanwhile adds
        // 0 to the count. A NULL sku does not match, since comparing NULL with '' is not true.
        SqlStatement items(db, QStringLiteral("UPDATE inventory_items SET sku = ? WHERE id = ? AND TRIM(sku) = ''"));
        for (const auto& [id, code] : itemCodes) {
            items.reset();
            items.bind(1, code).bind(2, id).run();
            changed += changedByLast(db);
        }
        SqlStatement products(db, QStringLiteral("UPDATE retail_products SET sku = ? WHERE id = ? AND TRIM(sku) = ''"));
        for (const auto& [id, code] : productCodes) {
            products.reset();
            products.bind(1, code).bind(2, id).run();
            changed += changedByLast(db);
        }
    }
    // Runs even when no row changed; if it throws, the codes written above are rolled back too.
    store.writeAlongside(alongside);
    transaction.commit();
    return changed;
}

qint64 SparePartStore::upsertSupplierDirectory(AppDatabase& store, const QString& name, const QString& phone, const QString& scope)
{
    const QString n = name.trimmed();
    const QString s = scope.trimmed();
    if (n.isEmpty() || s.isEmpty())
        return 0;
    // Only one statement writes here, so no transaction is opened around it.
    return upsertDirectoryIn(store.database(), n, phone.trimmed(), s, Clock::instance().nowMs());
}

int SparePartStore::deleteSupplierDirectory(AppDatabase& store, const QString& name, const QString& scope)
{
    const QString n = name.trimmed();
    const QString s = scope.trimmed();
    if (n.isEmpty() || s.isEmpty())
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int deleted = deleteDirectoryIn(db, n, s);
    transaction.commit();
    return deleted;
}

qint64 SparePartStore::upsertSupplierDirectoryRow(SqlConnection& db, const QString& name, const QString& phone,
                                                 const QString& scope, qint64 nowMs)
{
    return upsertDirectoryIn(db, name, phone, scope, nowMs);
}

int SparePartStore::deleteSupplierDirectoryRows(SqlConnection& db, const QString& name, const QString& scope)
{
    return deleteDirectoryIn(db, name, scope);
}

int SparePartStore::replaceInventorySupplier(AppDatabase& store, const QString& newName, const QString& newPhone, const QString& oldName)
{
    const QString n = newName.trimmed();
    const QString o = oldName.trimmed();
    // An empty old name would have the same key as every row without a supplier, and all of them
    // would be given the new one.
    if (n.isEmpty() || o.isEmpty())
        return 0;
    const qint64 now = Clock::instance().nowMs();
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int changed = replaceSupplierIn(db, n, newPhone.trimmed(), o, now);
    transaction.commit();
    return changed;
}

int SparePartStore::clearInventorySupplier(AppDatabase& store, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    const qint64 now = Clock::instance().nowMs();
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // The rows stay and only lose their supplier name and phone; the directory is not touched.
    const int changed = replaceSupplierIn(db, QString(), QString(), n, now);
    transaction.commit();
    return changed;
}

int SparePartStore::renameInventorySupplier(AppDatabase& store, const QString& newName, const QString& newPhone, const QString& currentName)
{
    const QString n = newName.trimmed();
    const QString o = currentName.trimmed();
    if (n.isEmpty() || o.isEmpty())
        return 0;
    const QString phone = newPhone.trimmed();
    const qint64 now = Clock::instance().nowMs();
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int changed = replaceSupplierIn(db, n, phone, o, now);
    // From "Acme" to "ACME" the keys are equal, so the directory row is kept and the upsert
    // rewrites its spelling, leaving id and createdAt alone. From "Acme" to "Bolt" the old row
    // goes, and the upsert updates an existing "Bolt" row or adds one.
    if (partSupplierKey(n) != partSupplierKey(o))
        deleteDirectoryIn(db, o, QStringLiteral("inventory"));
    upsertDirectoryIn(db, n, phone, QStringLiteral("inventory"), now);
    transaction.commit();
    // Counts parts and purchases only, so it can be 0 although the directory changed.
    return changed;
}

int SparePartStore::removeInventorySupplier(AppDatabase& store, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return 0;
    const qint64 now = Clock::instance().nowMs();
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // The two calls work on different tables, so the order in which they are evaluated does not
    // matter. Three parts, two purchases and one directory row give 6.
    const int changed = replaceSupplierIn(db, QString(), QString(), n, now)
                        + deleteDirectoryIn(db, n, QStringLiteral("inventory"));
    transaction.commit();
    return changed;
}
