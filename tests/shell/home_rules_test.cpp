/*
 * Checks the rules behind the home page on both sides of their limits, such as hour 4 against 5 or
 * width 359 against 360. A table row derives from NamedCase, CaseName() supplies the test's name,
 * and the otherwise empty parameterised classes hand the row to their TEST_P through GetParam().
 * Rules that need only a few checks are plain tests. The cases share no state, so they can run in
 * any order.
 */
#include "shell/rules/home_rules.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The text in a row fills the NamedCase base, which is initialised before hour and morning, so the
// order of the members is the order of the columns.
struct HourCase : NamedCase
{
    int hour;
    bool morning;
};

class GreetingHour : public ::testing::TestWithParam<HourCase> {};

TEST_P(GreetingHour, MorningOnlyFromFiveToEleven)
{
    EXPECT_EQ(isMorningHour(GetParam().hour), GetParam().morning);
}

INSTANTIATE_TEST_SUITE_P(Hours, GreetingHour, ::testing::Values(
    HourCase{"Midnight", 0, false},
    HourCase{"FourIsEvening", 4, false},
    HourCase{"Five", 5, true},
    HourCase{"Eleven", 11, true},
    HourCase{"NoonIsEvening", 12, false},
    HourCase{"TwentyThree", 23, false}),
    CaseName());

TEST(ReadyRing, RoundsHalvesUpAndEmptyWithoutTickets)
{
    // 3 of 8 is 0.375, so 37.5 percent comes out as 38 where cutting off the fraction would give
    // 37.
    EXPECT_EQ(readyPercent(readyRatio(3, 8)), 38);
    EXPECT_EQ(readyPercent(readyRatio(0, 0)), 0);
    EXPECT_EQ(readyPercent(readyRatio(1, 8)), 13);  // 12.5
    EXPECT_DOUBLE_EQ(readyRatio(9, 8), 1.0);
}

struct WidthCase : NamedCase
{
    double width;
    int columns;
};

class QuickActionGrid : public ::testing::TestWithParam<WidthCase> {};

TEST_P(QuickActionGrid, ColumnsByInnerWidth)
{
    EXPECT_EQ(quickActionColumns(GetParam().width), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(Widths, QuickActionGrid, ::testing::Values(
    WidthCase{"Below360", 359, 1},
    WidthCase{"At360", 360, 2},
    WidthCase{"Below760", 759, 2},
    WidthCase{"At760", 760, 3}),
    CaseName());

TEST(HomeBreakpoints, BodyAndHeroSwitchAtTheirEdges)
{
    EXPECT_FALSE(homeBodyTwoColumns(1159));
    EXPECT_TRUE(homeBodyTwoColumns(1160));
    EXPECT_FALSE(heroSignalBeside(939));
    EXPECT_TRUE(heroSignalBeside(940));
}

struct SnapshotCase : NamedCase
{
    int quantity;
    int minimum;
    bool healthy;
};

class InventorySnapshotRow : public ::testing::TestWithParam<SnapshotCase> {};

TEST_P(InventorySnapshotRow, RedAtOrBelowThirtyFivePercent)
{
    EXPECT_EQ(inventoryRowHealthy(inventoryFillRatio(GetParam().quantity, GetParam().minimum)),
              GetParam().healthy);
}

// 7 of 20 is 0.35 and still red, 8 of 20 is 0.40 and green. A minimum of 0 reads as full, and a
// stock of -2 reads as empty.
INSTANTIATE_TEST_SUITE_P(Rows, InventorySnapshotRow, ::testing::Values(
    SnapshotCase{"SevenOfTwentyIsRed", 7, 20, false},
    SnapshotCase{"EightOfTwentyIsGreen", 8, 20, true},
    SnapshotCase{"NoMinimumIsFull", 0, 0, true},
    SnapshotCase{"NegativeStockIsEmpty", -2, 5, false}),
    CaseName());

struct TileGridCase : NamedCase
{
    double width;
    double factor;
    int columns;
    double tileWidth;
};

class StatsTileGrid : public ::testing::TestWithParam<TileGridCase> {};

TEST_P(StatsTileGrid, ColumnsAndClampedTileWidth)
{
    const auto layout = statsGridLayout(GetParam().width, GetParam().factor);
    EXPECT_EQ(layout.columns, GetParam().columns);
    EXPECT_NEAR(layout.tileWidth, GetParam().tileWidth, 1e-9);
}

// With factor 1.0 a gap is 10 wide: 1300 less three gaps leaves 317.5 a tile, held to 280. At 500
// four tiles would get 117.5 each, under 140, so there are three of 160. Factor 0.88 shrinks their
// two gaps to 17.6.
INSTANTIATE_TEST_SUITE_P(Widths, StatsTileGrid, ::testing::Values(
    TileGridCase{"Wide1300HeldTo280", 1300, 1.0, 4, 280},
    TileGridCase{"At980LeastIs190", 980, 1.0, 4, (980 - 30) / 4.0},
    TileGridCase{"Below980LeastIs165", 979, 1.0, 4, (979 - 30) / 4.0},
    TileGridCase{"At700FourOf165", 700, 1.0, 4, (700 - 30) / 4.0},
    TileGridCase{"Below700LeastIs140", 699, 1.0, 4, (699 - 30) / 4.0},
    TileGridCase{"FiveHundredThreeColumns", 500, 1.0, 3, (500 - 20) / 3.0},
    TileGridCase{"SmallFactorNarrowsSpacing", 500, 0.88, 3, (500 - 17.6) / 3.0},
    TileGridCase{"TwoFiftyOneColumn", 250, 1.0, 1, 250},
    TileGridCase{"HundredOverflowsTo128", 100, 1.0, 1, 128}),
    CaseName());

TEST(StatsTile, ZeroFigureAndZeroAmountAreQuiet)
{
    const QString zero = QStringLiteral("$0.00");
    EXPECT_FALSE(statsTileHasValue(QStringLiteral("0"), zero));
    EXPECT_FALSE(statsTileHasValue(zero, zero));
    EXPECT_TRUE(statsTileHasValue(QStringLiteral("12"), zero));
    EXPECT_TRUE(statsTileHasValue(QStringLiteral("$0.50"), zero));
}

} // namespace
