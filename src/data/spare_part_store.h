#pragma once

#include "data/inventory_records.h"

#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

class AppDatabase;
class SqlConnection;
struct WriteAlongside;

// The store writes of the spare parts and their suppliers. Every change that touches more
// than one row or table runs in one transaction; a refusal throws StoreError with its code
// and keeps nothing.
namespace SparePartStore {

// Each runs in one transaction with `alongside` (a stock-code counter drawn for the row, see
// WriteAlongside), so a refused write keeps no counter either. Answers the new id.
qint64 insertInventoryItem(AppDatabase& store, const InventoryItemModel& item, const WriteAlongside* alongside = nullptr);
// Every column but the id. The quantity is written only when `openedQuantity` is given (the
// form changed it) and the stored quantity still equals it, so a sale made while the form
// was open is never undone: INVENTORY_ITEM_NOT_FOUND, INVENTORY_STOCK_CHANGED.
void updateInventoryItemFromForm(AppDatabase& store, const InventoryItemModel& item, std::optional<qint64> openedQuantity,
                                 const WriteAlongside* alongside = nullptr);
// The part with its purchases, sales and damages; its sales' returns stay (their ids are
// never reused). Answers the number of part rows deleted (0 or 1).
int deleteInventoryItemById(AppDatabase& store, qint64 id);
// Codes for rows that have none, and the counters that drew them, in one transaction. Only
// the code is written, and only while the row's code is still blank, so a stock change made
// meanwhile is kept. Answers the rows changed.
int fillMissingStockCodes(AppDatabase& store, const std::vector<std::pair<qint64, QString>>& itemCodes,
                          const std::vector<std::pair<qint64, QString>>& productCodes,
                          const WriteAlongside& alongside);

// The supplier directory of a scope ("inventory" or "retail") and the supplier names on
// spare parts and purchases. Names are matched trimmed and lower-cased as Qt folds case
// (SQLite's LOWER folds ASCII only), the rule the merged supplier list groups by.
// 0 when nothing was written; else the new row id, or the rows changed.
qint64 upsertSupplierDirectory(AppDatabase& store, const QString& name, const QString& phone, const QString& scope);
int deleteSupplierDirectory(AppDatabase& store, const QString& name, const QString& scope);
// The same two writes inside a transaction the caller holds (a rename or removal that also
// rewrites other tables); names already trimmed.
qint64 upsertSupplierDirectoryRow(SqlConnection& db, const QString& name, const QString& phone, const QString& scope,
                                  qint64 nowMs);
int deleteSupplierDirectoryRows(SqlConnection& db, const QString& name, const QString& scope);
// The parts and purchases of `oldName` get the new name and phone; answers the rows changed.
int replaceInventorySupplier(AppDatabase& store, const QString& newName, const QString& newPhone, const QString& oldName);
int clearInventorySupplier(AppDatabase& store, const QString& name);
// A rename as one transaction: the parts and purchases, the directory row of the old name
// (when the names differ beyond case) and the row of the new one.
int renameInventorySupplier(AppDatabase& store, const QString& newName, const QString& newPhone, const QString& currentName);
// A deletion as one transaction: the name off parts and purchases, and its directory row.
int removeInventorySupplier(AppDatabase& store, const QString& name);

} // namespace SparePartStore
