#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

class AppDatabase;

// The assembly transactions: applying an assembly takes its parts and adds its units to the
// final retail product (created when it has no id); an edit reverts the stored assembly and
// applies the new one; every step reads the stored rows and moves stock only through the
// checked helpers. A refusal throws StoreError with its code and keeps nothing:
// ASSEMBLY_COMPONENTS_EMPTY, ASSEMBLY_QUANTITY_INVALID (produced units outside
// 1..kMaxProducedQuantity), ASSEMBLY_FINAL_PRODUCT_NOT_FOUND, ASSEMBLY_COMPONENT_NOT_FOUND,
// ASSEMBLY_COMPONENT_STOCK_INSUFFICIENT, ASSEMBLY_FINAL_STOCK_INSUFFICIENT, ASSEMBLY_NOT_FOUND,
// ASSEMBLY_FINAL_STOCK_LIMIT (the product's stock would pass RetailStock::kMaxStockQuantity).
namespace AssemblyStore {

inline constexpr qint64 kMaxProducedQuantity = 9'999'999;

// Answers the new assembly id; `product` without an id is inserted as a new product.
qint64 insertInventoryAssemblyAndApply(AppDatabase& store, const InventoryAssemblyModel& assembly,
                                       const RetailProductModel& product);
// Reverts the stored assembly `assemblyId`, applies `assembly` in its place; answers the rows
// updated.
int updateInventoryAssemblyAndApply(AppDatabase& store, const InventoryAssemblyModel& assembly, qint64 assemblyId,
                                    const RetailProductModel& product);
// Inside the caller's transaction: the record as it is to be stored (its final product id,
// name and code, and its times).
InventoryAssemblyModel applyInventoryAssemblyInTxn(AppDatabase& store, const InventoryAssemblyModel& assembly,
                                                   const RetailProductModel& product, qint64 nowMs);

} // namespace AssemblyStore
