/*
 * Runs the metrics strip's column arithmetic over a table of widths, scale factors and densities,
 * and compares the target width, column count, gap and card width of each result.
 */
#include "shell/rules/desktop_metrics_layout.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct MetricsCase : NamedCase
{
    double available;
    double factor;
    bool compact;
    double target;
    int columns;
    double gap;
    double cardWidth;
};

class MetricsColumns : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsColumns, DividesTheStripIntoHeldCards)
{
    const auto& c = GetParam();
    const DesktopMetricsLayout layout = desktopMetricsLayout(c.available, c.factor, c.compact);
    EXPECT_NEAR(layout.targetWidth, c.target, 1e-9);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_NEAR(layout.gap, c.gap, 1e-9);
    EXPECT_NEAR(layout.cardWidth, c.cardWidth, 1e-9);
}

// In the first row six targets of 144.15 with gaps of 7.44 would fit in 980, but four are used,
// each (980 - 3 * 7.44) / 4 = 239.42 wide. In the last row the card keeps 128 although the strip
// is 100.
INSTANTIATE_TEST_SUITE_P(Layout, MetricsColumns, ::testing::Values(
    MetricsCase{"DeckSixByDivisionHeldToFour", 980, 0.93, true, 144.15, 4, 7.44, 239.42},
    MetricsCase{"DeckNarrowTargetRaisedToMinimum", 300, 0.88, true, 128, 2, 7.04, 146.48},
    MetricsCase{"SidebarCardHeldTo260", 1500, 1.16, false, 218, 4, 11.6, 260},
    MetricsCase{"SidebarThreeColumnsFourthWraps", 560, 1.0, false, 170, 3, 10, 180},
    MetricsCase{"SidebarWideUsesLargerTarget", 1400, 1.0, false, 188, 4, 10, 260},
    MetricsCase{"DeckBelow760UsesSmallTarget", 759, 1.0, true, 140, 4, 8, 183.75},
    MetricsCase{"NarrowerThanTargetStillOneColumn", 100, 1.0, false, 170, 1, 10, 128}),
    CaseName());

} // namespace
