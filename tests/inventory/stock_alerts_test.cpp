#include "inventory/stock_alerts.h"
#include "support/records.h"

#include <gtest/gtest.h>

namespace {

TEST(StockAlerts, WorstShortageFirstAcrossPartsAndProducts)
{
    auto part = [](const char* name, qint64 qty, qint64 min) { return records::part(QString::fromUtf8(name), qty, min); };
    auto product = [](const char* name, qint64 qty, qint64 min) {
        return records::product(QString::fromUtf8(name), qty, min);
    };
    const auto alerts = lowStockAlerts({part("screen", 1, 4), part("glue", 0, 0), part("cable", 9, 3)},
                                       {product("Case", 0, 3), product("charger", 2, 5), product("film", 5, 5)});
    ASSERT_EQ(alerts.size(), 5u);
    // The case, the screen and the charger all miss 3: the lower quantity comes first.
    EXPECT_EQ(alerts[0].name, QStringLiteral("Case"));
    EXPECT_TRUE(alerts[0].isRetailProduct);
    EXPECT_EQ(alerts[1].name, QStringLiteral("screen"));
    EXPECT_EQ(alerts[2].name, QStringLiteral("charger"));
    EXPECT_EQ(alerts[3].name, QStringLiteral("glue"));
    EXPECT_EQ(alerts[4].name, QStringLiteral("film"));
    EXPECT_EQ(lowStockShortage(alerts[3]), 0);
}

} // namespace
