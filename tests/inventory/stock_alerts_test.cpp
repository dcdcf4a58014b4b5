/*
 * Checks which parts and retail products count as running low and how the combined alert list
 * orders them. Small lists go through lowStockAlerts, and the result is compared with the counting
 * functions and the per-list functions, so all of them must agree on what is low. In these cases a
 * row is low once its quantity is at or below its minimum; larger shortages lead, then lower
 * quantities, then names without regard to case.
 */
#include "inventory/rules/spare_parts_rules.h"
#include "inventory/rules/stock_alerts.h"
#include "support/records.h"

#include <gtest/gtest.h>

namespace {

TEST(StockAlerts, WorstShortageFirstAcrossPartsAndProducts)
{
    auto part = [](const char* name, qint64 qty, qint64 min) { return records::part(QString::fromUtf8(name), qty, min); };
    auto product = [](const char* name, qint64 qty, qint64 min) {
        return records::product(QString::fromUtf8(name), qty, min);
    };
    // Cable has 9 against a minimum of 3 and is the one row left out. Film at 5 of 5 stays in with
    // a shortage of 0.
    const auto alerts = lowStockAlerts({part("screen", 1, 4), part("glue", 0, 0), part("cable", 9, 3)},
                                       {product("Case", 0, 3), product("charger", 2, 5), product("film", 5, 5)});
    // Stops here on a wrong size, because the lines below index up to alerts[4].
    ASSERT_EQ(alerts.size(), 5u);
    // The case, the screen and the charger all miss 3: the lower quantity comes first.
    EXPECT_EQ(alerts[0].name, QStringLiteral("Case"));
    EXPECT_TRUE(alerts[0].isRetailProduct);
    EXPECT_EQ(alerts[1].name, QStringLiteral("screen"));
    EXPECT_EQ(alerts[2].name, QStringLiteral("charger"));
    EXPECT_EQ(alerts[3].name, QStringLiteral("glue"));
    EXPECT_EQ(alerts[4].name, QStringLiteral("film"));
    EXPECT_EQ(lowStockShortage(alerts[3]), 0);
    EXPECT_EQ(lowStockAlertCount({part("screen", 1, 4), part("glue", 0, 0), part("cable", 9, 3)},
                                 {product("Case", 0, 3), product("charger", 2, 5), product("film", 5, 5)}),
              alerts.size());
}

TEST(StockAlerts, NamesEqualButForCaseKeepTheListOrder)
{
    auto part = [](const char* name, const char* sku) {
        // Quantity 1 and minimum 3 are the same for each row here and in product, so only names
        // and list order can decide.
        InventoryItemModel p = records::part(QString::fromUtf8(name), 1, 3);
        p.sku = QString::fromUtf8(sku);
        return p;
    };
    auto product = [](const char* name, const char* sku) {
        RetailProductModel p = records::product(QString::fromUtf8(name), 1, 3);
        p.sku = QString::fromUtf8(sku);
        return p;
    };
    const std::vector<InventoryItemModel> parts = {part("b", "p1"), part("A", "p2"), part("a", "p3")};
    const std::vector<RetailProductModel> products = {product("a", "r1"), product("B", "r2"), product("A", "r3")};
    const auto alerts = lowStockAlerts(parts, products);
    QStringList skus;
    for (const LowStockAlertModel& alert : alerts)
        skus << alert.sku;
    // Ties keep the order they came in: the parts as listed, then the products as
    // lowRetailStockItems orders them.
    EXPECT_EQ(skus, (QStringList{"p2", "p3", "r1", "r3", "p1", "r2"}));
    QStringList productSkus;
    for (const RetailProductModel& p : lowRetailStockItems(products))
        productSkus << p.sku;
    EXPECT_EQ(productSkus, (QStringList{"r1", "r3", "r2"}));
    EXPECT_EQ(lowRetailStockCount(products), 3u);
    QStringList partSkus;
    for (const InventoryItemModel& p : SpareParts::lowStockItems(parts))
        partSkus << p.sku;
    EXPECT_EQ(partSkus, (QStringList{"p2", "p3", "p1"}));
    EXPECT_EQ(SpareParts::lowStockItemCount(parts), 3u);
}

} // namespace
