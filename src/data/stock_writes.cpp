// The spare parts' stock moves, and the writes of shelf locations and of the links that spare
// parts and retail products hold to them.
#include "data/app_database.h"

#include "data/retail_stock.h"
#include "data/row_writes.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <QtCore/QString>

namespace {

// The two tables whose rows point at a location. Table names in the SQL below come only
// from here, never from a caller.
enum class LinkTable { InventoryItems, RetailProducts };

QString tableName(LinkTable table)
{
    return table == LinkTable::InventoryItems ? QStringLiteral("inventory_items") : QStringLiteral("retail_products");
}

// One bound JSON array instead of one parameter per id: any number of ids fits in a single
// statement, where a placeholder list stops at SQLite's parameter limit.
QString idArray(const std::vector<qint64>& ids)
{
    QString text;
    text.reserve(int(ids.size()) * 8 + 2);
    text += QLatin1Char('[');
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            text += QLatin1Char(',');
        text += QString::number(ids[i]);
    }
    text += QLatin1Char(']');
    return text;
}

// Inside the caller's transaction: afterwards exactly `ids` of `table` point to `locationId`.
// Every row that moves, stays or leaves gets `timeMs`, so the lists show them on top.
void replaceLocationLinksForTable(SqlConnection& db, qint64 locationId, const std::vector<qint64>& ids,
                                  LinkTable table, qint64 timeMs)
{
    const QString name = tableName(table);
    if (ids.empty()) {
        db.execute(QStringLiteral("UPDATE %1 SET locationId = NULL, updatedAt = ? WHERE locationId = ?").arg(name),
                   {timeMs, locationId});
        return;
    }
    const QString array = idArray(ids);
    db.execute(QStringLiteral("UPDATE %1 SET locationId = NULL, updatedAt = ? WHERE locationId = ? "
                              "AND id NOT IN (SELECT value FROM json_each(?))").arg(name),
               {timeMs, locationId, array});
    db.execute(QStringLiteral("UPDATE %1 SET locationId = ?, updatedAt = ? WHERE id IN (SELECT value FROM json_each(?))")
                   .arg(name),
               {locationId, timeMs, array});
}

} // namespace

int StockWrites::updateInventoryItem(const InventoryItemModel& item)
{
    return updateRow(m_store.database(), Schema::table(u"inventory_items"), withoutId(item.toMap()), idValue(item.id));
}

void StockWrites::takeInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs)
{
    SqlConnection& db = m_store.database();
    const int changed = db.execute(QStringLiteral("UPDATE inventory_items SET quantity = quantity - ?, updatedAt = ? "
                                                  "WHERE id = ? AND quantity >= ?"),
                                   {quantity, timeMs, itemId, quantity});
    if (changed == 1)
        return;
    const bool exists = db.queryCount(QStringLiteral("SELECT EXISTS(SELECT 1 FROM inventory_items WHERE id = ?)"), {itemId}) != 0;
    throw StoreError(exists ? QStringLiteral("INVENTORY_STOCK_INSUFFICIENT") : QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
}

void StockWrites::addInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs)
{
    const int changed = m_store.database().execute(QStringLiteral("UPDATE inventory_items SET quantity = quantity + ?, "
                                                                  "updatedAt = ? WHERE id = ?"),
                                                   {quantity, timeMs, itemId});
    if (changed != 1)
        throw StoreError(QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
}

int StockWrites::deleteInventoryAssemblyAndRevert(qint64 assemblyId)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    const auto row = firstRow(db, QStringLiteral("SELECT * FROM inventory_assemblies WHERE id = ?"), {assemblyId});
    if (!row)
        throw StoreError(QStringLiteral("ASSEMBLY_NOT_FOUND"));
    const qint64 now = Clock::instance().nowMs();
    revertInventoryAssemblyInTxn(InventoryAssemblyModel::fromMap(*row), now);
    const int deleted = db.execute(QStringLiteral("DELETE FROM inventory_assemblies WHERE id = ?"), {assemblyId});
    transaction.commit();
    return deleted;
}

// Through the checked helpers of both stock tables; a stored components text that reads as
// none is refused (ASSEMBLY_COMPONENTS_EMPTY) before anything moves.
void StockWrites::revertInventoryAssemblyInTxn(const InventoryAssemblyModel& assembly, qint64 nowMs)
{
    const std::vector<InventoryAssemblyComponentModel> components = assembly.components();
    if (components.empty())
        throw StoreError(QStringLiteral("ASSEMBLY_COMPONENTS_EMPTY"));
    try {
        RetailStock::take(m_store, assembly.finalItemId, assembly.quantityProduced, nowMs);
    } catch (const StoreError& e) {
        throw StoreError(e.code() == u"RETAIL_STOCK_INSUFFICIENT" ? QStringLiteral("ASSEMBLY_FINAL_STOCK_INSUFFICIENT")
                                                                  : QStringLiteral("ASSEMBLY_FINAL_PRODUCT_NOT_FOUND"));
    }
    for (const InventoryAssemblyComponentModel& component : components) {
        try {
            addInventoryStock(component.itemId, component.totalQuantity, nowMs);
        } catch (const StoreError&) {
            throw StoreError(QStringLiteral("ASSEMBLY_COMPONENT_NOT_FOUND"));
        }
    }
}

qint64 StockWrites::insertProductLocation(const ProductLocationModel& location)
{
    return insertRow(m_store.database(), Schema::table(u"product_locations"), withoutId(location.toMap()));
}

int StockWrites::updateProductLocation(const ProductLocationModel& location)
{
    const SqlValue id = location.id ? SqlValue(*location.id) : SqlValue();
    return updateRow(m_store.database(), Schema::table(u"product_locations"), withoutId(location.toMap()), id);
}

int StockWrites::deleteProductLocationById(qint64 id)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    // The check and the delete are one statement, so no link can slip in between them.
    const int deleted = db.execute(QStringLiteral("DELETE FROM product_locations WHERE id = ? "
                                                  "AND NOT EXISTS (SELECT 1 FROM inventory_items WHERE locationId = ?) "
                                                  "AND NOT EXISTS (SELECT 1 FROM retail_products WHERE locationId = ?)"),
                                   {id, id, id});
    if (deleted == 0) {
        const qint64 links = db.queryCount(QStringLiteral("SELECT EXISTS (SELECT 1 FROM inventory_items WHERE locationId = ?) "
                                                          "OR EXISTS (SELECT 1 FROM retail_products WHERE locationId = ?)"),
                                           {id, id});
        if (links)
            throw StoreError(QStringLiteral("PRODUCT_LOCATION_IN_USE"));
    }
    transaction.commit();
    return deleted;
}

void StockWrites::replaceProductLocationLinks(const std::vector<qint64>& itemIds, qint64 locationId,
                                              const std::vector<qint64>& productIds, qint64 timeMs)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    replaceLocationLinksForTable(db, locationId, itemIds, LinkTable::InventoryItems, timeMs);
    replaceLocationLinksForTable(db, locationId, productIds, LinkTable::RetailProducts, timeMs);
    transaction.commit();
}
