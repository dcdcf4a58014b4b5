#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"
#include "inventory/inventory_section.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

// The shelf locations: every write of a location and of the links products hold to it, and
// the figures the locations pages read from the loaded lists.
class InventoryLocations : private InventorySection
{
public:
    explicit InventoryLocations(InventoryOperations& operations) : InventorySection(operations) {}

    // Adds a location (no id) or edits one. False, with its message and nothing written, for
    // a blank name, a code another location carries, a location that is gone, or a store error.
    bool saveProductLocation(const ProductLocationModel& location);
    // False without a word for a location without id; the in-use refusal comes from the store.
    bool deleteProductLocation(const ProductLocationModel& location);
    // Makes exactly these spare parts and retail products point to `location`.
    bool replaceProductLocationLinks(const std::vector<qint64>& itemIds, const ProductLocationModel& location,
                                     const std::vector<qint64>& productIds);
    // Starts the location's label print without waiting; the print reports itself. Until a
    // label printer path is installed the shell's "not available yet" notice says so.
    void printProductLocationLabel(const ProductLocationModel& location);

    const ProductLocationModel* productLocationById(std::optional<qint64> id) const;
    // The place of a product in the current language ("No location" when none is found).
    QString productLocationLabel(std::optional<qint64> id) const;
    QString noLocationText() const;
    int productLocationLinkedCount(std::optional<qint64> id) const;
    std::vector<InventoryItemModel> inventoryItemsForLocation(std::optional<qint64> id) const;
    std::vector<RetailProductModel> retailProductsForLocation(std::optional<qint64> id) const;
    int activeProductLocationCount() const;
    int productsWithoutLocationCount() const;
    int linkedProductsCount() const;
    // By the operations' productLocationSearchQuery.
    std::vector<ProductLocationModel> filteredProductLocations() const;
};
