#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"

#include <span>
#include <vector>

// Spare parts plus retail products that no shelf holds: without a location, or pointing at a
// location that was deleted since (such a product is just as lost in the shop).
int productsWithoutLocationCount(RecordSpan<InventoryItemModel> items,
                                 RecordSpan<RetailProductModel> products,
                                 RecordSpan<ProductLocationModel> locations);
