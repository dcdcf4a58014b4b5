#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

#include <vector>

// Spare parts plus retail products that no shelf holds: without a location, or pointing at a
// location that was deleted since (such a product is just as lost in the shop).
int productsWithoutLocationCount(const std::vector<InventoryItemModel>& items,
                                 const std::vector<RetailProductModel>& products,
                                 const std::vector<ProductLocationModel>& locations);
