/*
 * Picks out the stock at or below its minimum and orders it by urgency. Retail products pass
 * through lowRetailStockItems, then join the low inventory items in lowStockAlerts, which sorts
 * the merged list again by shortage. The earlier order therefore survives only among full ties.
 */
#include "inventory/stock_alerts.h"

#include <algorithm>

std::vector<RetailProductModel> lowRetailStockItems(RecordSpan<RetailProductModel> products)
{
    std::vector<RetailProductModel> low;
    for (const RetailProductModel& product : products) {
        // Reaching the minimum already counts as low: 5 with a minimum of 5 is listed, with a
        // shortage of 0.
        if (product.quantity <= product.minQuantity)
            low.push_back(product);
    }
    std::stable_sort(low.begin(), low.end(), [](const RetailProductModel& a, const RetailProductModel& b) {
        if (a.quantity != b.quantity)
            return a.quantity < b.quantity;
        return a.name.toLower() < b.name.toLower();
    });
    return low;
}

qint64 lowStockShortage(const LowStockAlertModel& alert)
{
    return std::max<qint64>(0, alert.minQuantity - alert.quantity);
}

std::vector<LowStockAlertModel> lowStockAlerts(RecordSpan<InventoryItemModel> items,
                                               RecordSpan<RetailProductModel> products)
{
    std::vector<LowStockAlertModel> alerts;
    for (const InventoryItemModel& item : items) {
        if (item.quantity <= item.minQuantity)
            alerts.push_back({item.name, item.sku, item.quantity, item.minQuantity, false});
    }
    for (const RetailProductModel& product : lowRetailStockItems(products))
        alerts.push_back({product.name, product.sku, product.quantity, product.minQuantity, true});
    // With 0 of 3 and 2 of 5 both are short by 3, so the smaller quantity, 0, goes first.
    std::stable_sort(alerts.begin(), alerts.end(), [](const LowStockAlertModel& a, const LowStockAlertModel& b) {
        const qint64 sa = lowStockShortage(a);
        const qint64 sb = lowStockShortage(b);
        if (sa != sb)
            return sa > sb;
        if (a.quantity != b.quantity)
            return a.quantity < b.quantity;
        return a.name.toLower() < b.name.toLower();
    });
    return alerts;
}
