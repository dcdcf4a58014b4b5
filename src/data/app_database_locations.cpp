// Writes of shelf locations and of the links that spare parts and retail products hold to them.
#include "data/app_database.h"

#include "data/row_writes.h"
#include "data/store_error.h"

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

qint64 AppDatabase::insertProductLocation(const ProductLocationModel& location)
{
    return insertRow(database(), Schema::table(u"product_locations"), withoutId(location.toMap()));
}

int AppDatabase::updateProductLocation(const ProductLocationModel& location)
{
    const SqlValue id = location.id ? SqlValue(*location.id) : SqlValue();
    return updateRow(database(), Schema::table(u"product_locations"), withoutId(location.toMap()), id);
}

int AppDatabase::deleteProductLocationById(qint64 id)
{
    SqlConnection& db = database();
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

void AppDatabase::replaceProductLocationLinks(const std::vector<qint64>& itemIds, qint64 locationId,
                                              const std::vector<qint64>& productIds, qint64 timeMs)
{
    SqlConnection& db = database();
    SqlTransaction transaction(db);
    replaceLocationLinksForTable(db, locationId, itemIds, LinkTable::InventoryItems, timeMs);
    replaceLocationLinksForTable(db, locationId, productIds, LinkTable::RetailProducts, timeMs);
    transaction.commit();
}
