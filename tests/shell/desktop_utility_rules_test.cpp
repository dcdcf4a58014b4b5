#include "shell/desktop_utility_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct StockRowCase
{
    const char* name;
    int quantity;
    int minimum;
    double fill;
    int shortage;
    bool empty;
};

void PrintTo(const StockRowCase& c, std::ostream* os) { *os << c.name; }

class LowStockRow : public ::testing::TestWithParam<StockRowCase> {};

TEST_P(LowStockRow, FillShortageAndColour)
{
    const auto& c = GetParam();
    const auto figures = lowStockRowFigures(c.quantity, c.minimum);
    EXPECT_DOUBLE_EQ(figures.fillRatio, c.fill);
    EXPECT_EQ(figures.shortage, c.shortage);
    EXPECT_EQ(figures.isEmpty, c.empty);
}

INSTANTIATE_TEST_SUITE_P(Rows, LowStockRow, ::testing::Values(
    StockRowCase{"RetailOutOfThree", 0, 3, 0, 3, true},
    StockRowCase{"NoMinimumAndEmptyIsFullBar", 0, 0, 1, 0, true},
    StockRowCase{"TwoOfFive", 2, 5, 0.4, 3, false},
    StockRowCase{"NegativeQuantityClampsBar", -1, 4, 0, 5, true},
    StockRowCase{"AtMinimum", 4, 4, 1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaneHeader, ActionsMoveUnderTheTitleBelow720)
{
    EXPECT_FALSE(paneHeaderActionsBeside(719.9));
    EXPECT_TRUE(paneHeaderActionsBeside(720));
}

TEST(RoadmapTagline, FallsBackToTheOtherLanguageAndTrims)
{
    EXPECT_EQ(roadmapTagline(QStringLiteral(" عربي "), QStringLiteral("English"), true), QStringLiteral("عربي"));
    EXPECT_EQ(roadmapTagline(QStringLiteral("  "), QStringLiteral(" English "), true), QStringLiteral("English"));
    EXPECT_EQ(roadmapTagline(QStringLiteral("عربي"), QString(), false), QStringLiteral("عربي"));
    EXPECT_EQ(roadmapTagline(QStringLiteral(" "), QStringLiteral(" "), false), QString());
}

} // namespace
