/*
 * Selects the spare parts and retail products whose quantity has fallen to their minimum or below,
 * and puts them in a fixed order. The list functions and the count functions test rows with the
 * same two predicates, so each count equals the length of its list. Matching rows are copied out
 * of the spans before they are sorted, which leaves the records passed in unchanged.
 */
#include "inventory/rules/stock_alerts.h"

#include <algorithm>

namespace {

// Equality counts as low: with a minimum of 5 a quantity of 5 is listed and 6 is not, and a part
// with 0 of 0 is listed too.
bool isLowPart(const InventoryItemModel& item) { return item.quantity <= item.minQuantity; }
bool isLowProduct(const RetailProductModel& product) { return product.quantity <= product.minQuantity; }

// Orders `rows` (stably) by `less` over keys built once per row: a name lower-cased for every
// comparison of a sort over thousands of rows cost more than the sort itself.
template <typename Row, typename Key, typename MakeKey, typename Less>
void stableSortByKey(std::vector<Row>& rows, MakeKey makeKey, Less less)
{
    std::vector<std::pair<Key, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keyed.emplace_back(makeKey(rows[i]), i);
    // Only the keys are compared, never the index beside them, so rows with equal keys keep the
    // order they came in.
    std::stable_sort(keyed.begin(), keyed.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in keyed, so no row is moved from twice.
    for (const auto& entry : keyed)
        sorted.push_back(std::move(rows[entry.second]));
    rows = std::move(sorted);
}

} // namespace

std::vector<RetailProductModel> lowRetailStockItems(RecordSpan<RetailProductModel> products)
{
    std::vector<RetailProductModel> low;
    for (const RetailProductModel& product : products) {
        if (isLowProduct(product))
            low.push_back(product);
    }
    struct Key
    {
        qint64 quantity;
        QString name;
    };
    stableSortByKey<RetailProductModel, Key>(
        low, [](const RetailProductModel& p) { return Key{p.quantity, p.name.toLower()}; },
        [](const Key& a, const Key& b) {
            if (a.quantity != b.quantity)
                return a.quantity < b.quantity;
            return a.name < b.name;
        });
    return low;
}

size_t lowRetailStockCount(RecordSpan<RetailProductModel> products)
{
    return size_t(std::count_if(products.begin(), products.end(), isLowProduct));
}

qint64 lowStockShortage(const LowStockAlertModel& alert)
{
    // 2 in stock with a minimum of 5 gives 3. A row exactly at its minimum is still an alert, with
    // a shortage of 0.
    return std::max<qint64>(0, alert.minQuantity - alert.quantity);
}

std::vector<LowStockAlertModel> lowStockAlerts(RecordSpan<InventoryItemModel> items,
                                               RecordSpan<RetailProductModel> products)
{
    std::vector<LowStockAlertModel> alerts;
    for (const InventoryItemModel& item : items) {
        if (isLowPart(item))
            alerts.push_back({item.name, item.sku, item.quantity, item.minQuantity, false});
    }
    // Retail rows are appended after the parts, so where shortage, quantity and name all tie, the
    // stable sort leaves the part first.
    for (const RetailProductModel& product : lowRetailStockItems(products))
        alerts.push_back({product.name, product.sku, product.quantity, product.minQuantity, true});
    struct Key
    {
        qint64 shortage;
        qint64 quantity;
        QString name;
    };
    stableSortByKey<LowStockAlertModel, Key>(
        alerts, [](const LowStockAlertModel& a) { return Key{lowStockShortage(a), a.quantity, a.name.toLower()}; },
        [](const Key& a, const Key& b) {
            // Shortage runs downwards but quantity upwards: 1 of 6 (short by 5) comes before 0 of
            // 3 (short by 3).
            if (a.shortage != b.shortage)
                return a.shortage > b.shortage;
            if (a.quantity != b.quantity)
                return a.quantity < b.quantity;
            return a.name < b.name;
        });
    return alerts;
}

size_t lowStockAlertCount(RecordSpan<InventoryItemModel> items, RecordSpan<RetailProductModel> products)
{
    return size_t(std::count_if(items.begin(), items.end(), isLowPart)) + lowRetailStockCount(products);
}
