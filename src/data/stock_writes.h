#pragma once

#include "data/inventory_records.h"

#include <vector>

class AppDatabase;

// The spare parts' stock, the assemblies' give-back and the shelf locations. Multi-table
// operations run in one transaction, and a refusal throws StoreError with its code, leaving
// everything as it was.
class StockWrites
{
public:
    explicit StockWrites(AppDatabase& store) : m_store(store) {}

    int updateInventoryItem(const InventoryItemModel& item);
    // The stock moves of every write of the app, inside the caller's transaction. Relative and
    // guarded, never a quantity read earlier, so a sale made meanwhile is counted:
    // INVENTORY_ITEM_NOT_FOUND when the part is gone, INVENTORY_STOCK_INSUFFICIENT when fewer
    // than `quantity` units are left. Adding has no upper limit (returns give back what left).
    void takeInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs);
    void addInventoryStock(qint64 itemId, qint64 quantity, qint64 timeMs);
    // Deletes an assembly and returns its stock: ASSEMBLY_NOT_FOUND, or a code of
    // revertInventoryAssemblyInTxn.
    int deleteInventoryAssemblyAndRevert(qint64 assemblyId);
    // Takes the produced units off the final product and gives every consumed part back,
    // inside the caller's transaction: ASSEMBLY_FINAL_PRODUCT_NOT_FOUND,
    // ASSEMBLY_FINAL_STOCK_INSUFFICIENT (some units were sold), ASSEMBLY_COMPONENT_NOT_FOUND.
    void revertInventoryAssemblyInTxn(const InventoryAssemblyModel& assembly, qint64 nowMs);

    // Shelf locations. Insert and update write the record's row without its id; update
    // answers 0 for a location that is gone.
    qint64 insertProductLocation(const ProductLocationModel& location);
    int updateProductLocation(const ProductLocationModel& location);
    // PRODUCT_LOCATION_IN_USE while any spare part or retail product points at `id`; nothing
    // is deleted then. A location already gone answers 0.
    int deleteProductLocationById(qint64 id);
    // In one transaction: exactly `itemIds` of the spare parts and `productIds` of the retail
    // products point to `locationId` afterwards; every row linked, kept or unlinked gets
    // `timeMs` as its update time. Any number of ids.
    void replaceProductLocationLinks(const std::vector<qint64>& itemIds, qint64 locationId,
                                     const std::vector<qint64>& productIds, qint64 timeMs);

private:
    AppDatabase& m_store;
};
