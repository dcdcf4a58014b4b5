/*
 * Pins the sizing rules of PageFrame: paddings, content caps, scales, text sizes and control
 * measures. The functions are called directly with plain numbers, so no window or QML is needed.
 * Most tables put rows on both sides of a limit, which shows to which band the limit itself
 * belongs; moving a limit or changing a comparison breaks a named row.
 */
#include "shell/app_ui/page_frame.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row type serves both padding suites: size is a width in the first and a height in the
// second.
struct PaddingCase
{
    const char* name;
    double size;
    double padding;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print a failing row, for
// example "Just959 (959 -> 22)".
void PrintTo(const PaddingCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.size << " -> " << c.padding << ")";
}
// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within a suite.
std::string caseName(const ::testing::TestParamInfo<PaddingCase>& info)
{
    return info.param.name;
}

class HorizontalPadding : public ::testing::TestWithParam<PaddingCase> {};

// The limits do not all close on the same side. 960, 760 and 540 belong to the wider band (960
// gives 28, 959 gives 22), but 390 and 350 belong to the narrower one (391 gives 16, 390 gives
// 14).
TEST_P(HorizontalPadding, FollowsTheWidthBandsInTheirOrder)
{
    EXPECT_DOUBLE_EQ(PageFrame::pageHorizontalPadding(GetParam().size), GetParam().padding);
}

INSTANTIATE_TEST_SUITE_P(Widths, HorizontalPadding, ::testing::Values(
    PaddingCase{"Wide1920", 1920, 28},
    PaddingCase{"Exactly960", 960, 28},
    PaddingCase{"Just959", 959, 22},
    PaddingCase{"Exactly760", 760, 22},
    PaddingCase{"Exactly540", 540, 18},
    PaddingCase{"Just539", 539, 16},
    PaddingCase{"Just391", 391, 16},
    PaddingCase{"Exactly390", 390, 14},
    PaddingCase{"Just351", 351, 14},
    PaddingCase{"Exactly350", 350, 12},
    PaddingCase{"Tiny200", 200, 12}), caseName);

class TopPadding : public ::testing::TestWithParam<PaddingCase> {};

// Both limits belong to the taller band: 679 gives 4, 680 gives 6, and 760 gives 8.
TEST_P(TopPadding, FollowsTheHeightBands)
{
    EXPECT_DOUBLE_EQ(PageFrame::pageTopPadding(GetParam().size), GetParam().padding);
}

INSTANTIATE_TEST_SUITE_P(Heights, TopPadding, ::testing::Values(
    PaddingCase{"Just679", 679, 4},
    PaddingCase{"Exactly680", 680, 6},
    PaddingCase{"Just759", 759, 6},
    PaddingCase{"Exactly760", 760, 8}), caseName);

// An empty cap means the content may take the full width, which differs from a cap of 0.
struct CapCase : NamedCase
{
    double width;
    std::optional<double> cap;
};
class ContentCap : public ::testing::TestWithParam<CapCase> {};

// Each limit belongs to the wider band: 980 is capped at 860 and 979 at 760. Below 700 there is no
// cap.
TEST_P(ContentCap, CapsPhoneStyleContentOnWideWindows)
{
    EXPECT_EQ(PageFrame::mobileContentMaxWidth(GetParam().width), GetParam().cap);
}

INSTANTIATE_TEST_SUITE_P(Widths, ContentCap, ::testing::Values(
    CapCase{"Exactly980", 980, 860},
    CapCase{"Just979", 979, 760},
    CapCase{"Exactly840", 840, 760},
    CapCase{"Just839", 839, 680},
    CapCase{"Exactly700", 700, 680},
    CapCase{"Just699HasNoCap", 699, std::nullopt}),
    CaseName());

struct ScaleCase : NamedCase
{
    double width;
    double height;
    double scale;
};
class AdaptiveScale : public ::testing::TestWithParam<ScaleCase> {};

// The scale is the shorter side divided by 390, held between 0.92 and 1.18. A side of 300 gives
// about 0.77 and is raised to 0.92, 500 gives about 1.28 and is lowered to 1.18, and 420 passes
// unchanged at about 1.077.
TEST_P(AdaptiveScale, UsesTheShorterSideWithinItsRange)
{
    EXPECT_DOUBLE_EQ(PageFrame::adaptiveScale(GetParam().width, GetParam().height), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Windows, AdaptiveScale, ::testing::Values(
    ScaleCase{"ShortWindowRaisedToMinimum", 1280, 300, 0.92},
    ScaleCase{"TallerWindowLoweredToMaximum", 1280, 500, 1.18},
    ScaleCase{"ShorterSide390IsOne", 1280, 390, 1.0},
    ScaleCase{"NarrowWidthIsTheShorterSide", 420, 900, 420.0 / 390.0}),
    CaseName());

class InterfaceScale : public ::testing::TestWithParam<ScaleCase> {};

// Only the width matters here, so the rows leave the height at 0. A step starts at its limit: 1249
// still gives 1.00 and 1250 gives 1.04.
TEST_P(InterfaceScale, StepsUpWithTheWindowWidth)
{
    EXPECT_DOUBLE_EQ(PageFrame::uiScaleForViewport(GetParam().width), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Widths, InterfaceScale, ::testing::Values(
    ScaleCase{"Narrow1000", 1000, 0, 1.00},
    ScaleCase{"Just1249", 1249, 0, 1.00},
    ScaleCase{"Exactly1250", 1250, 0, 1.04},
    ScaleCase{"At1300", 1300, 0, 1.04},
    ScaleCase{"Exactly1450", 1450, 0, 1.07},
    ScaleCase{"Exactly1700", 1700, 0, 1.10},
    ScaleCase{"Exactly2000", 2000, 0, 1.14},
    ScaleCase{"Just2399", 2399, 0, 1.14},
    ScaleCase{"Exactly2400", 2400, 0, 1.18},
    ScaleCase{"Huge5000", 5000, 0, 1.18}),
    CaseName());

struct TextScaleCase : NamedCase
{
    double systemFactor;
    double windowWidth;
    double textScale;
};
class TextScale : public ::testing::TestWithParam<TextScaleCase> {};

TEST_P(TextScale, MultipliesTheSystemFactorByTheInterfaceScaleWithinItsRange)
{
    const TextScaleCase& c = GetParam();
    EXPECT_DOUBLE_EQ(PageFrame::textScale(c.systemFactor, PageFrame::uiScaleForViewport(c.windowWidth)),
                     c.textScale);
}

INSTANTIATE_TEST_SUITE_P(Factors, TextScale, ::testing::Values(
    TextScaleCase{"PlainAt1300", 1.0, 1300, 1.04},
    TextScaleCase{"DoubledSystemFactorClampedTo1_4", 2.0, 1000, 1.4},
    TextScaleCase{"SmallSystemFactorRaisedTo0_95", 0.8, 1000, 0.95},
    TextScaleCase{"MissingSystemFactorCountsAsOne", 0.0, 1000, 1.0},
    TextScaleCase{"LargeWindowStaysUnderTheCap", 1.0, 2600, 1.18},
    TextScaleCase{"LargeWindowAndFactorClamped", 1.3, 2600, 1.4}),
    CaseName());

TEST(ThemeTextSize, ScalesOnlyWhenTheScaleIsNotOneAndKeepsSizesReadable)
{
    EXPECT_DOUBLE_EQ(PageFrame::scaleThemeTextSize(14, 1.0), 14);
    EXPECT_DOUBLE_EQ(PageFrame::scaleThemeTextSize(14, 1.04), 14 * 1.04);
    // A one-pixel size at scale exactly 1 is left alone; under any scale it is raised to 9.
    EXPECT_DOUBLE_EQ(PageFrame::scaleThemeTextSize(1, 1.0), 1);
    EXPECT_DOUBLE_EQ(PageFrame::scaleThemeTextSize(1, 1.04), 9);
    // 57 × 1.18 is 67.26, so the upper limit of 64 applies.
    EXPECT_DOUBLE_EQ(PageFrame::scaleThemeTextSize(57, 1.18), 64);
}

TEST(ControlMetrics, ClampEachMeasureAtTheExtremesOfTheThemeScale)
{
    // The theme scale itself has a floor: 0.5 becomes 0.84, and the measures below follow from
    // that. Density is an offset around 0 and turns negative under scale 1, here -0.192.
    const PageFrame::ControlMetrics small = PageFrame::controlMetrics(PageFrame::themeScale(0.5));
    EXPECT_DOUBLE_EQ(small.iconSize, 24 * 0.84);
    EXPECT_DOUBLE_EQ(small.titleFontSize, 20.16);
    EXPECT_DOUBLE_EQ(small.fieldRadius, 13.44);
    EXPECT_DOUBLE_EQ(small.density, (0.84 - 1) * 1.2);

    const PageFrame::ControlMetrics large = PageFrame::controlMetrics(PageFrame::themeScale(1.18));
    // 24 × 1.18 would be 28.32, so the icon stops at its own maximum of 28. The other three still
    // grow in proportion, such as 17.7 = 15 × 1.18.
    EXPECT_DOUBLE_EQ(large.iconSize, 28);
    EXPECT_DOUBLE_EQ(large.fieldPaddingVertical, 17.7);
    EXPECT_DOUBLE_EQ(large.focusedBorderWidth, 1.77);
    EXPECT_DOUBLE_EQ(large.buttonPaddingHorizontal, 23.6);
}

} // namespace
