/*
 * Checks two rules from tables of cases: the figures of a low stock row and the joining of text
 * parts into one display line. Each row goes through one parameterized test that calls the rule
 * directly, with no window or store.
 */
#include "shell/rules/desktop_utility_rules.h"
#include "support/named_case.h"

#include <gtest/gtest.h>


namespace {

struct StockRowCase : NamedCase
{
    int quantity;
    int minimum;
    // Quantity over minimum, as 2 of 5 gives 0.4; a negative quantity stays at 0.
    double fill;
    // Counted from the unclamped quantity: -1 against a minimum of 4 is 5 short.
    int shortage;
    bool empty;
};

class LowStockRow : public ::testing::TestWithParam<StockRowCase> {};

TEST_P(LowStockRow, FillShortageAndColour)
{
    const auto& c = GetParam();
    const auto figures = lowStockRowFigures(c.quantity, c.minimum);
    EXPECT_DOUBLE_EQ(figures.fillRatio, c.fill);
    EXPECT_EQ(figures.shortage, c.shortage);
    EXPECT_EQ(figures.isEmpty, c.empty);
}

// With a minimum of 0 there is no ratio to take, so 0 of 0 expects a full bar and no shortage, yet
// still counts as empty.
INSTANTIATE_TEST_SUITE_P(Rows, LowStockRow, ::testing::Values(
    StockRowCase{"RetailOutOfThree", 0, 3, 0, 3, true},
    StockRowCase{"NoMinimumAndEmptyIsFullBar", 0, 0, 1, 0, true},
    StockRowCase{"TwoOfFive", 2, 5, 0.4, 3, false},
    StockRowCase{"NegativeQuantityClampsBar", -1, 4, 0, 5, true},
    StockRowCase{"AtMinimum", 4, 4, 1, 0, false}),
    CaseName());

} // namespace

namespace {

struct LineCase : NamedCase
{
    QStringList parts;
    // Picks the opening mark, U+200F when true and U+200E when false, whatever script the parts
    // use.
    bool rightToLeft;
    QString expected;
};

class DisplayLine : public ::testing::TestWithParam<LineCase> {};

// An Arabic name before a Latin model keeps its place only when each part is isolated and the
// line opens with the page's direction mark; blank parts leave no dangling separator.
TEST_P(DisplayLine, IsolatesEachPartAndSkipsBlanks)
{
    EXPECT_EQ(joinedDisplayLine(GetParam().parts, GetParam().rightToLeft), GetParam().expected);
}

// U+2068 and U+2069 wrap each trimmed part, and the bullet stays outside them.
INSTANTIATE_TEST_SUITE_P(Lines, DisplayLine, ::testing::Values(
    LineCase{"ArabicNameInEnglishPage", {QStringLiteral("سارة محمود"), QStringLiteral("Galaxy A54")}, false,
             QStringLiteral("\u200E\u2068سارة محمود\u2069 • \u2068Galaxy A54\u2069")},
    LineCase{"LatinNameInArabicPage", {QStringLiteral("Karwan"), QStringLiteral("Pixel 7")}, true,
             QStringLiteral("\u200F\u2068Karwan\u2069 • \u2068Pixel 7\u2069")},
    LineCase{"BlankPartsLeftOut", {QStringLiteral("  "), QStringLiteral(" CSE-1 "), QString()}, false,
             QStringLiteral("\u200E\u2068CSE-1\u2069")}),
    CaseName());

} // namespace
