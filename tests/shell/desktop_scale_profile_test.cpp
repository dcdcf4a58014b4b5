/*
 * Checks two sets of rules the shell draws with: the scale profile, which turns a window width
 * into a factor and then into bounded sizes, and the badge texts made from counts. Each table row
 * is one named case, and the threshold rows sit on the edge of a band or just below it.
 */
#include "modularity/badges.h"
#include "shell/app_ui/desktop_scale_profile.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FactorCase : NamedCase
{
    double width;
    double factor;
};
class ScaleFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ScaleFactor, EachThresholdBelongsToTheBandAboveIt)
{
    EXPECT_DOUBLE_EQ(DesktopScaleProfile::factorForWidth(GetParam().width), GetParam().factor);
}

// A threshold width already takes the larger factor: 1365 still gives 1.0 and 1366 gives 1.05.
// Above 1920 the factor stays at 1.16, as the 2560 rows of the next table show.
INSTANTIATE_TEST_SUITE_P(Widths, ScaleFactor, ::testing::Values(
    FactorCase{"Below900", 899, 0.88},
    FactorCase{"Exactly900", 900, 0.93},
    FactorCase{"Exactly1100", 1100, 1.0},
    FactorCase{"Just1365", 1365, 1.0},
    FactorCase{"Exactly1366", 1366, 1.05},
    FactorCase{"Exactly1600", 1600, 1.1},
    FactorCase{"Just1919", 1919, 1.1},
    FactorCase{"Exactly1920", 1920, 1.16}),
    CaseName());

struct SizeCase : NamedCase
{
    double width;
    double base, min, max;
    double size;
};
class ScaledSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ScaledSize, IsTheScaledBaseKeptWithinItsBounds)
{
    const SizeCase& c = GetParam();
    EXPECT_NEAR(DesktopScaleProfile(c.width).scale(c.base, c.min, c.max), c.size, 1e-9);
}

// The bounds apply after scaling: at 800 a base of 80 becomes 80 * 0.88 = 70.4 and is raised to
// 72, while at 2560 it becomes 80 * 1.16 = 92.8 and is lowered to 88.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledSize, ::testing::Values(
    SizeCase{"MarginAt800", 800, 12, 8, 16, 10.56},
    SizeCase{"MarginAt2560", 2560, 12, 8, 16, 13.92},
    SizeCase{"CollapsedSidebarRaisedToMinimum", 800, 80, 72, 88, 72},
    SizeCase{"CollapsedSidebarLoweredToMaximum", 2560, 80, 72, 88, 88},
    SizeCase{"PlainAt1200", 1200, 80, 72, 88, 80}),
    CaseName());

struct BadgeCase : NamedCase
{
    qint64 count;
    const char* capped;
    const char* uncapped;
};
class CountBadges : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(CountBadges, ShowNothingForZeroAndCapOnlyTheCappedForm)
{
    const BadgeCase& c = GetParam();
    EXPECT_EQ(Badges::countBadge(c.count), QString::fromUtf8(c.capped));
    EXPECT_EQ(Badges::uncappedCountBadge(c.count), QString::fromUtf8(c.uncapped));
}

// The cap starts at 100, so 99 is still written out; zero and negative counts give an empty text
// in both forms.
INSTANTIATE_TEST_SUITE_P(Counts, CountBadges, ::testing::Values(
    BadgeCase{"Zero", 0, "", ""},
    BadgeCase{"NegativeNeverShows", -3, "", ""},
    BadgeCase{"One", 1, "1", "1"},
    BadgeCase{"NinetyNine", 99, "99", "99"},
    BadgeCase{"Hundred", 100, "99+", "100"},
    BadgeCase{"HundredFifty", 150, "99+", "150"}),
    CaseName());

TEST(NumericBadge, CountsWhenTheTrimmedTextStartsWithADigit)
{
    EXPECT_TRUE(Badges::isNumericBadge(QStringLiteral("99+")));
    EXPECT_TRUE(Badges::isNumericBadge(QStringLiteral(" 7 ")));
    EXPECT_FALSE(Badges::isNumericBadge(QStringLiteral("Live")));
    EXPECT_FALSE(Badges::isNumericBadge(QStringLiteral("مباشر")));
    EXPECT_FALSE(Badges::isNumericBadge(QStringLiteral("  ")));
    // Arabic-Indic digits are not how the shell writes counts; they do not count.
    EXPECT_FALSE(Badges::isNumericBadge(QStringLiteral("٣")));
}

} // namespace
