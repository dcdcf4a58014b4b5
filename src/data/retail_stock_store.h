#pragma once

#include "data/retail_records.h"

#include <QtCore/QString>

class AppDatabase;

// The store writes of the products-and-sales back office: deleting a retail product, a
// supplier purchase that restocks one, and the retail suppliers. Each runs in one
// transaction; a refusal throws StoreError with its code and keeps nothing.
namespace RetailStockStore {

// The product's supplier purchases, then the product. Its sales and their lines stay (they
// carry the product's name). Answers the product rows deleted (0 or 1).
int deleteRetailProductById(AppDatabase& store, qint64 id);

// Re-reads the product, adds the units, makes a unit cost above 0 the new cost price
// (replaced, not averaged), stamps the product and inserts the purchase row (its id ignored).
// RETAIL_PRODUCT_NOT_FOUND when the product row is gone, RETAIL_PURCHASE_QUANTITY_INVALID for
// fewer than 1 unit, RETAIL_STOCK_LIMIT when the stock would pass
// RetailStock::kMaxStockQuantity; nothing is kept then. Answers the new purchase id.
qint64 insertRetailSupplierPurchaseAndRestock(AppDatabase& store, const RetailSupplierPurchaseModel& purchase);

// Supplier names are matched trimmed and lower-cased as Qt folds case, the rule the merged
// supplier list groups by. Each answers the purchase rows changed; 0 at once for a blank name.
int replaceRetailSupplier(AppDatabase& store, const QString& newName, const QString& phone, const QString& currentName);
int clearRetailSupplier(AppDatabase& store, const QString& name);

// A rename as one transaction: the purchases of the current name get the new name and phone,
// the saved entry of the current name goes (unless the names differ only by letter case),
// and the new name is saved with the phone. Answers purchases changed + entries deleted +
// the upsert's result (entries updated or the new entry's id); 0 for a blank name.
qint64 renameRetailSupplier(AppDatabase& store, const QString& newName, const QString& phone, const QString& currentName);
// A removal as one transaction: the name and phone off the purchases, then the saved entry.
// Answers purchases changed + entries deleted.
int removeRetailSupplier(AppDatabase& store, const QString& name);

} // namespace RetailStockStore
