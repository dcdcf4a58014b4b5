/*
 * Builds products from parts and keeps the stock of both in step with the assembly record.
 * applyInventoryAssemblyInTxn moves the stock and returns the record to store; the insert and the
 * edit wrap it in a transaction and write that record, the edit after reverting the old one. The
 * RetailStock steps put their condition inside the UPDATE itself, so check and change can't drift
 * apart, and they look the product up only to choose the error code.
 */
#include "data/assembly_store.h"

#include "data/app_database.h"
#include "data/retail_stock.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/store_error.h"
#include "platform/clock.h"

namespace AssemblyStore {

// Parts leave the stock before the product receives its units, so a late refusal such as the stock
// limit comes with parts already taken. Only the rollback of the caller's transaction puts them
// back.
InventoryAssemblyModel applyInventoryAssemblyInTxn(AppDatabase& store, const InventoryAssemblyModel& assembly,
                                                   const RetailProductModel& product, qint64 nowMs)
{
    SqlConnection& db = store.database();
    // Refused rather than held at the limit: a clamp would credit fewer units than the parts
    // taken for them.
    const qint64 produced = assembly.quantityProduced;
    if (produced < 1 || produced > kMaxProducedQuantity)
        throw StoreError(QStringLiteral("ASSEMBLY_QUANTITY_INVALID"));
    const std::vector<InventoryAssemblyComponentModel> components = assembly.components();
    if (components.empty())
        throw StoreError(QStringLiteral("ASSEMBLY_COMPONENTS_EMPTY"));
    // Checked ahead of the parts so that a deleted product is refused before any stock moves. A
    // product without an id skips this, as it is inserted further down.
    if (product.id && !firstRow(db, QStringLiteral("SELECT id FROM retail_products WHERE id = ?"), {*product.id}))
        throw StoreError(QStringLiteral("ASSEMBLY_FINAL_PRODUCT_NOT_FOUND"));
    for (const InventoryAssemblyComponentModel& component : components) {
        try {
            store.stock().takeInventoryStock(component.itemId, component.totalQuantity, nowMs);
        } catch (const StoreError& e) {
            throw StoreError(e.code() == u"INVENTORY_STOCK_INSUFFICIENT" ? QStringLiteral("ASSEMBLY_COMPONENT_STOCK_INSUFFICIENT")
                                                                          : QStringLiteral("ASSEMBLY_COMPONENT_NOT_FOUND"));
        }
    }
    qint64 productId = 0;
    // A new product starts with exactly the produced units, whatever quantity the model held; the
    // range check above already bounds that number.
    if (!product.id) {
        RetailProductModel created = product;
        created.quantity = produced;
        created.updatedAt = nowMs;
        productId = insertRow(db, Schema::table(u"retail_products"), withoutId(created.toMap()));
    } else {
        // The update leaves quantity out, because addWithinLimit raises it relative to the stored
        // value. Through COALESCE, a product given without a location keeps the one it has.
        productId = *product.id;
        // The typed name, code and figures replace the product's; its cost price is the
        // assembly's unit cost, not an average with the earlier one.
        db.execute(QStringLiteral("UPDATE retail_products SET name = ?, sku = ?, category = ?, minQuantity = ?, costPrice = ?, "
                                  "sellPrice = ?, note = ?, locationId = COALESCE(?, locationId) WHERE id = ?"),
                   {product.name, product.sku, product.category, product.minQuantity, product.costPrice, product.sellPrice,
                    product.note, product.locationId ? SqlValue(*product.locationId) : SqlValue(), productId});
        // Refused past the stock limit like a purchase, never held at it.
        try {
            RetailStock::addWithinLimit(store, productId, produced, nowMs);
        } catch (const StoreError& e) {
            throw StoreError(e.code() == u"RETAIL_STOCK_LIMIT" ? QStringLiteral("ASSEMBLY_FINAL_STOCK_LIMIT")
                                                               : QStringLiteral("ASSEMBLY_FINAL_PRODUCT_NOT_FOUND"));
        }
    }
    // The record takes its product id, name and code from the product just written, not from the
    // caller's assembly, so a later revert finds the right row.
    InventoryAssemblyModel stored = assembly;
    stored.finalItemId = productId;
    stored.finalItemName = product.name;
    stored.finalItemSku = product.sku;
    stored.quantityProduced = produced;
    // A time below 1 counts as not set: createdAt 0 becomes nowMs, while a real time is kept.
    if (stored.createdAt < 1)
        stored.createdAt = nowMs;
    if (stored.assembledAt < 1)
        stored.assembledAt = nowMs;
    return stored;
}

qint64 insertInventoryAssemblyAndApply(AppDatabase& store, const InventoryAssemblyModel& assembly,
                                       const RetailProductModel& product)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // An assembly that brings its own creation time stamps the stock rows with it too, so record
    // and stock agree.
    const qint64 now = assembly.createdAt >= 1 ? assembly.createdAt : Clock::instance().nowMs();
    const InventoryAssemblyModel stored = applyInventoryAssemblyInTxn(store, assembly, product, now);
    const qint64 id = insertRow(db, Schema::table(u"inventory_assemblies"), withoutId(stored.toMap()));
    transaction.commit();
    return id;
}

// Reverting first makes the old parts available to the new version. With 5 units made from 10
// parts and no parts left, an edit to 3 units from 6 parts goes to 10 parts and then 4, and the
// product from 5 to 0 and then 3. All 5 old units must still be in stock, or the edit is refused.
int updateInventoryAssemblyAndApply(AppDatabase& store, const InventoryAssemblyModel& assembly, qint64 assemblyId,
                                    const RetailProductModel& product)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const auto row = firstRow(db, QStringLiteral("SELECT * FROM inventory_assemblies WHERE id = ?"), {assemblyId});
    if (!row)
        throw StoreError(QStringLiteral("ASSEMBLY_NOT_FOUND"));
    // The clock is used here, not createdAt as in the insert, because the stock moves at the time
    // of the edit.
    const qint64 now = Clock::instance().nowMs();
    store.stock().revertInventoryAssemblyInTxn(InventoryAssemblyModel::fromMap(*row), now);
    InventoryAssemblyModel next = assembly;
    next.id = assemblyId;
    const InventoryAssemblyModel stored = applyInventoryAssemblyInTxn(store, next, product, now);
    const int changed = updateRow(db, Schema::table(u"inventory_assemblies"), withoutId(stored.toMap()), SqlValue(assemblyId));
    transaction.commit();
    return changed;
}

} // namespace AssemblyStore

namespace RetailStock {

// Stock can't fall below zero: with 3 units left, taking 3 leaves 0, while taking 5 matches no row
// and throws. Callers pass a positive quantity; the sign is not checked.
void take(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs)
{
    SqlConnection& db = store.database();
    const int changed = db.execute(QStringLiteral("UPDATE retail_products SET quantity = quantity - ?, updatedAt = ? "
                                                  "WHERE id = ? AND quantity >= ?"),
                                   {quantity, timeMs, productId, quantity});
    if (changed == 1)
        return;
    // No row changed means either too few units or no such product; this lookup tells the two
    // apart.
    const bool exists = db.queryCount(QStringLiteral("SELECT EXISTS(SELECT 1 FROM retail_products WHERE id = ?)"), {productId}) != 0;
    throw StoreError(exists ? QStringLiteral("RETAIL_STOCK_INSUFFICIENT") : QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
}

// Has no upper limit, unlike addWithinLimit, so a missing product is the one refusal it raises
// itself.
void add(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs)
{
    const int changed = store.database().execute(QStringLiteral("UPDATE retail_products SET quantity = quantity + ?, "
                                                                "updatedAt = ? WHERE id = ?"),
                                                 {quantity, timeMs, productId});
    if (changed != 1)
        throw StoreError(QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
}

// The stored quantity is compared with the limit less the units to add. With a limit of 100 and 30
// units to add, a stock of 70 ends at 100, while 71 is refused and stays 71.
void addWithinLimit(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs)
{
    SqlConnection& db = store.database();
    const int changed = db.execute(QStringLiteral("UPDATE retail_products SET quantity = quantity + ?, updatedAt = ? "
                                                  "WHERE id = ? AND quantity <= ? - ?"),
                                   {quantity, timeMs, productId, kMaxStockQuantity, quantity});
    if (changed == 1)
        return;
    const bool exists = db.queryCount(QStringLiteral("SELECT EXISTS(SELECT 1 FROM retail_products WHERE id = ?)"), {productId}) != 0;
    throw StoreError(exists ? QStringLiteral("RETAIL_STOCK_LIMIT") : QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
}

} // namespace RetailStock
