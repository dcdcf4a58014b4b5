/*
 * Gathers the existing location ids in a hash set, then tests each product against it instead of
 * scanning the locations every time.
 */
#include "inventory/rules/product_location_figures.h"

#include <unordered_set>

int productsWithoutLocationCount(RecordSpan<InventoryItemModel> items,
                                 RecordSpan<RetailProductModel> products,
                                 RecordSpan<ProductLocationModel> locations)
{
    std::unordered_set<qint64> known;
    for (const ProductLocationModel& l : locations) {
        if (l.id)
            known.insert(*l.id);
    }
    // With known ids 1 and 2, a product at 7 counts just like one without a location.
    const auto unplaced = [&known](const std::optional<qint64>& locationId) {
        return !locationId || !known.contains(*locationId);
    };
    int count = 0;
    for (const InventoryItemModel& i : items)
        count += unplaced(i.locationId) ? 1 : 0;
    for (const RetailProductModel& p : products)
        count += unplaced(p.locationId) ? 1 : 0;
    return count;
}
