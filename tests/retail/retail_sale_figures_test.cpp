/*
 * Plain functions over sale, return and product records are checked without a store. They give the
 * money figures of a sale after its returns, the bounds of a day and a month with the sums inside
 * them, the units sold and returnable, and the products low in stock.
 */
#include "retail/engine/retail_sale_figures.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

namespace {

using namespace RetailSaleFigures;

struct FigureCase
{
    const char* name;
    double total, paid, profit;
    // The values are the refund, the cash given back and the profit taken back, in that order.
    ReturnSums returns;
    // With returns of {20, 0, 6} the net total is 100 - 20 = 80 and 40 stays paid, so 40 is owed.
    // The profit counted is (30 - 6) * 40 / 80 = 12. Paid money less cash back stops at zero.
    double netTotal, effectivePaid, remaining, recognized;
};

class SaleFigures : public ::testing::TestWithParam<FigureCase>
{
};

TEST_P(SaleFigures, FollowThePaidShareAndTheReturns)
{
    const FigureCase& c = GetParam();
    RetailSaleModel sale;
    sale.id = 1;
    sale.total = c.total;
    sale.paidAmount = c.paid;
    sale.profit = c.profit;
    EXPECT_DOUBLE_EQ(netTotal(sale, c.returns), c.netTotal);
    EXPECT_DOUBLE_EQ(effectivePaid(sale, c.returns), c.effectivePaid);
    EXPECT_DOUBLE_EQ(remaining(sale, c.returns), c.remaining);
    EXPECT_DOUBLE_EQ(profitFromSale(sale, c.returns), c.recognized);
}

INSTANTIATE_TEST_SUITE_P(Sales, SaleFigures, ::testing::Values(
    FigureCase{"FortyPercentPaid", 100, 40, 30, {}, 100, 40, 60, 12},
    FigureCase{"PaidInFull", 100, 100, 30, {}, 100, 100, 0, 30},
    FigureCase{"ReturnReducedDebt", 100, 40, 30, {20, 0, 6}, 80, 40, 40, 12},
    FigureCase{"FullyReturnedWithCashBack", 100, 100, 30, {100, 100, 30}, 0, 0, 0, 0},
    FigureCase{"DiscountedToNothingCountsWholeLoss", 0, 0, -8, {}, 0, 0, 0, -8},
    FigureCase{"CashBackAbovePaidNeverNegative", 100, 10, 30, {50, 30, 15}, 50, 0, 50, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SalePeriods, BoundsAreInclusiveToTheMillisecond)
{
    const QDateTime lastMs(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
    const QDateTime nextDay(QDate(2026, 4, 1), QTime(0, 0));
    const Period march = monthBounds(QDateTime(QDate(2026, 3, 14), QTime(10, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(march.toMs, lastMs.toMSecsSinceEpoch());
    EXPECT_EQ(march.fromMs, QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toMSecsSinceEpoch());
    // December shows that the month after it is looked for in the next year.
    const Period december = monthBounds(QDateTime(QDate(2026, 12, 20), QTime(9, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(december.toMs + 1, QDateTime(QDate(2027, 1, 1), QTime(0, 0)).toMSecsSinceEpoch());
    const Period today = todayBounds(lastMs.toMSecsSinceEpoch());
    EXPECT_EQ(today.toMs, lastMs.toMSecsSinceEpoch());

    RetailSaleModel inside, outside;
    inside.id = 1;
    inside.total = inside.paidAmount = 10;
    inside.profit = 4;
    inside.createdAt = lastMs.toMSecsSinceEpoch();
    outside = inside;
    outside.id = 2;
    // One millisecond past the end of March: the sale is left out of the month's 4 but is part of
    // the total of 8.
    outside.createdAt = nextDay.toMSecsSinceEpoch();
    const std::vector<RetailSaleModel> sales{inside, outside};
    EXPECT_DOUBLE_EQ(retailProfitBetween(sales, {}, march.fromMs, march.toMs), 4);
    EXPECT_DOUBLE_EQ(retailRevenueBetween(sales, {}, march.fromMs, march.toMs), 10);
    EXPECT_DOUBLE_EQ(totalRetailProfit(sales, {}), 8);
}

TEST(SaleLines, SoldUnitsNeverGoBelowZeroAndReturnableFollowsReturns)
{
    RetailSaleItemModel line;
    line.id = 7;
    line.saleId = 3;
    line.productId = 11;
    line.quantity = 2;
    RetailSaleReturnItemModel back;
    back.saleItemId = 7;
    back.productId = 11;
    // Three units back on a line of two: the returned count stays 3 as recorded, while the units
    // sold and the units returnable stop at 0 instead of -1.
    back.quantity = 3;
    const auto units = soldUnitsByProduct({line}, {back});
    EXPECT_EQ(units.value(11), 0);
    EXPECT_EQ(retailSaleItemReturnedQuantity({back}, line), 3);
    EXPECT_EQ(retailSaleItemReturnableQuantity({back}, line), 0);
    EXPECT_TRUE(saleItemsForRetailSale({line}, std::nullopt).empty());
    EXPECT_EQ(saleItemsForRetailSale({line}, 3).size(), 1u);
}

TEST(LowStock, AtTheMinimumIsLowAboveIsNot)
{
    RetailProductModel atMin, above;
    atMin.name = QStringLiteral("b");
    // Quantity equal to the minimum already counts as low; the other product has one unit more and
    // is left out.
    atMin.quantity = atMin.minQuantity = 3;
    above.name = QStringLiteral("a");
    above.quantity = 4;
    above.minQuantity = 3;
    const auto low = lowRetailStockItems({above, atMin});
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(low.front().name, QStringLiteral("b"));
}

} // namespace
