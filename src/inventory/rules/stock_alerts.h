#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"

#include <QtCore/QString>

#include <span>
#include <vector>

// A spare part or retail product at or below its minimum quantity; derived, never stored.
struct LowStockAlertModel
{
    QString name;
    QString sku;
    qint64 quantity = 0;
    qint64 minQuantity = 0;
    bool isRetailProduct = false;
};

// Retail products at or below their minimum, lowest quantity first, then by name ignoring case.
std::vector<RetailProductModel> lowRetailStockItems(RecordSpan<RetailProductModel> products);
// How many rows lowRetailStockItems holds, without ordering or copying them.
size_t lowRetailStockCount(RecordSpan<RetailProductModel> products);

// Both kinds together, the worst shortage first, then the lower quantity, then the name.
std::vector<LowStockAlertModel> lowStockAlerts(RecordSpan<InventoryItemModel> items,
                                               RecordSpan<RetailProductModel> products);
// How many alerts lowStockAlerts gives, without ordering or copying them.
size_t lowStockAlertCount(RecordSpan<InventoryItemModel> items, RecordSpan<RetailProductModel> products);

qint64 lowStockShortage(const LowStockAlertModel& alert);
