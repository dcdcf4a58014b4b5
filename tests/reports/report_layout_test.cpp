/*
 * Checks the free functions that decide how the reports look: tones, badge text, column counts,
 * bar heights, number formats and tab counts. Each check passes plain values and compares the
 * result, so no database or window is set up. Rules with many edges run from tables of named cases
 * set on both sides of a threshold. Only the tab badge test builds up state, filling one
 * ReportsData between checks.
 */
#include "reports/rules/report_layout.h"
#include "reports/rules/reports_data.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

struct ToneCase : NamedCase
{
    double amount;
    QRgb profit;
    QRgb owed;
};
class Tones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tones, ProfitAndOwedRulesTurnAtATenthOfACent)
{
    EXPECT_EQ(profitTone(GetParam().amount), GetParam().profit);
    EXPECT_EQ(owedTone(GetParam().amount), GetParam().owed);
}

// Both comparisons are strict, so exactly 0.001 still counts as nothing. A negative owed amount
// keeps the green of zero, while the same amount as a profit turns red.
INSTANTIATE_TEST_SUITE_P(Rules, Tones, ::testing::Values(
    ToneCase{"JustAbove", 0.0011, ReportTone::kDarkGreen, ReportTone::kOrange},
    ToneCase{"AtTheThreshold", 0.001, ReportTone::kGrey, ReportTone::kGreen},
    ToneCase{"Zero", 0.0, ReportTone::kGrey, ReportTone::kGreen},
    ToneCase{"AtTheNegativeThreshold", -0.001, ReportTone::kGrey, ReportTone::kGreen},
    ToneCase{"JustBelow", -0.0011, ReportTone::kRed, ReportTone::kGreen}),
    CaseName());

TEST(Tones, NeutralAccentDrawsGreen)
{
    EXPECT_EQ(sectionAccent(ReportTone::kNeutralAccent), ReportTone::kGreen);
    EXPECT_EQ(sectionAccent(ReportTone::kBlue), ReportTone::kBlue);
}

TEST(Badges, HiddenAtZeroAndCappedFromOneHundred)
{
    EXPECT_EQ(badgeText(0), QString());
    EXPECT_EQ(badgeText(-3), QString());
    EXPECT_EQ(badgeText(99), QStringLiteral("99"));
    EXPECT_EQ(badgeText(100), QStringLiteral("99+"));
    EXPECT_EQ(badgeText(150), QStringLiteral("99+"));
}

struct GridCase : NamedCase
{
    double width;
    double minTile;
    int columns;
    double tileWidth;
};
class MetricGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(MetricGrid, ColumnsFollowTheMinimumTileWidth)
{
    const MetricGridLayout l = metricGridLayout(GetParam().width, GetParam().minTile);
    EXPECT_EQ(l.columns, GetParam().columns);
    EXPECT_DOUBLE_EQ(l.tileWidth, GetParam().tileWidth);
}

// The expected widths share out what is left after 10 units for each gap: (600 - 3 × 10) / 4 =
// 142.5. That is under the 148 asked for, so the minimum steers the column count and is not a hard
// floor. At 520, four tiles would get 122.5 each, so the row drops to three.
INSTANTIATE_TEST_SUITE_P(Widths, MetricGrid, ::testing::Values(
    GridCase{"FourOf148On600", 600, 148, 4, 142.5},
    GridCase{"TwoOf148On400", 400, 148, 2, 195},
    GridCase{"NeverMoreThanFour", 2000, 132, 4, 492.5},
    // 3 columns of 132 on 420 would be 133.3; 4 columns would be 97.5, below 124.
    GridCase{"NarrowTilesDropAColumn", 520, 130, 3, 166.66666666666666},
    GridCase{"OneColumnOnATinyWidth", 100, 148, 1, 100}),
    CaseName());

TEST(AdaptiveColumns, SideBySideFrom880WithTwoOrMore)
{
    EXPECT_FALSE(adaptiveColumnsSideBySide(879, 2));
    EXPECT_TRUE(adaptiveColumnsSideBySide(880, 2));
    EXPECT_FALSE(adaptiveColumnsSideBySide(1400, 1));
}

struct StripCase : NamedCase
{
    double width;
    bool scrolls;
    // 0 while the strip scrolls, when cards are not laid out in columns.
    int columns;
    double cardWidth;
};
class TabStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(TabStrip, WrapsOrScrollsByTheWidth)
{
    const TabStripLayout l = tabStripLayout(GetParam().width);
    EXPECT_EQ(l.scrolls, GetParam().scrolls);
    EXPECT_EQ(l.columns, GetParam().columns);
    EXPECT_DOUBLE_EQ(l.cardWidth, GetParam().cardWidth);
}

// When scrolling, 228 is 0.76 of 300; the same share of 500 would be 380, so the card is held at
// 270. Wrapped cards split what the 10-unit gaps leave: (979 - 10) / 2 = 484.5, and one unit more
// gives (980 - 20) / 3 = 320.
INSTANTIATE_TEST_SUITE_P(Widths, TabStrip, ::testing::Values(
    StripCase{"ScrollsAt300", 300, true, 0, 228},
    StripCase{"ScrollsAt500Clamped", 500, true, 0, 270},
    StripCase{"TwoAt620", 620, false, 2, 305},
    StripCase{"TwoAt700", 700, false, 2, 345},
    StripCase{"TwoAt979", 979, false, 2, 484.5},
    StripCase{"ThreeAt980", 980, false, 3, 320},
    StripCase{"ThreeAt1000", 1000, false, 3, 980.0 / 3}),
    CaseName());

TEST(BarChart, HeightsFollowTheScreenAndTheValues)
{
    const BarChartGeometry small = barChartGeometry(500);
    EXPECT_DOUBLE_EQ(small.chartHeight, 180);
    EXPECT_DOUBLE_EQ(small.tallestBar, 108);
    EXPECT_DOUBLE_EQ(small.shortestBar, 12.6);
    // The small chart's tallest bar is 0.6 of its height (108 of 180). Here that share would be
    // 144, so the cap of 140 applies.
    const BarChartGeometry large = barChartGeometry(2000);
    EXPECT_DOUBLE_EQ(large.chartHeight, 240);
    EXPECT_DOUBLE_EQ(large.tallestBar, 140);
    EXPECT_DOUBLE_EQ(large.shortestBar, 16.8);
    // All losses: every bar at the shortest height.
    const double scale = chartScale({-5, 0, -1});
    // With no gain in the data the scale falls back to 1, which keeps barHeight from dividing by
    // zero.
    EXPECT_DOUBLE_EQ(scale, 1);
    EXPECT_DOUBLE_EQ(barHeight(-5, scale, large), large.shortestBar);
    // A bar is the shortest height plus its share of the tallest: 16.8 + 140 for the peak, 16.8 +
    // 70 for half of it.
    EXPECT_DOUBLE_EQ(barHeight(50, chartScale({50, 25}), large), large.shortestBar + large.tallestBar);
    EXPECT_DOUBLE_EQ(barHeight(25, chartScale({50, 25}), large), large.shortestBar + large.tallestBar / 2);
}

TEST(MonthBars, StubsForLossesAndZeroAndAFloorForSmallProfits)
{
    EXPECT_DOUBLE_EQ(monthBarFill(-10, 100), 0.04);
    EXPECT_DOUBLE_EQ(monthBarFill(0, 100), 0.04);
    // 1 of 100 would fill only 0.01, less than the 0.04 stub of a loss, so a small profit is
    // raised to 0.06.
    EXPECT_DOUBLE_EQ(monthBarFill(1, 100), 0.06);
    EXPECT_DOUBLE_EQ(monthBarFill(50, 100), 0.5);
    // A zero maximum gives the stub instead of a division by zero.
    EXPECT_DOUBLE_EQ(monthBarFill(10, 0), 0.04);
    EXPECT_DOUBLE_EQ(progressFill(0), 0.03);
    EXPECT_DOUBLE_EQ(progressFill(1.5), 1);
    EXPECT_DOUBLE_EQ(paidShare(5, 0), 1);
    EXPECT_DOUBLE_EQ(paidShare(30, 120), 0.25);
}

TEST(Formats, CompactNumbersAndDayNamesFollowTheLocale)
{
    EXPECT_EQ(compactNumber(1234, QStringLiteral("en_US")), QStringLiteral("1.2K"));
    EXPECT_EQ(compactNumber(-2500000, QStringLiteral("en_US")), QStringLiteral("-2.5M"));
    EXPECT_EQ(compactNumber(12, QStringLiteral("en_US")), QStringLiteral("12"));
    // Only a difference from the English text is required, which leaves the exact Arabic digits
    // and suffix to the locale data.
    EXPECT_NE(compactNumber(1234, QStringLiteral("ar_EG")), QStringLiteral("1.2K"));
    EXPECT_EQ(shortDayName(QDate(2026, 3, 16), QStringLiteral("en")), QStringLiteral("Mon"));
    EXPECT_EQ(shortDayName(QDate(2026, 3, 22), QStringLiteral("ar")), QStringLiteral("الأحد"));
}

TEST(TabBadges, CountWhatEachSectionFlags)
{
    ReportsData d;
    d.tickets.overdueCount = 2;
    d.tickets.readyCount = 3;
    d.stock.lowStockAlertCount = 150;
    d.expenses.activeExpenseCount = 4;
    d.expenses.monthExpenseTotal = 0;
    d.damages.latestDamages.resize(5);
    EXPECT_EQ(reportsTabBadge(ReportsTab::Finance, d), 0);  // no expense this month
    EXPECT_EQ(reportsTabBadge(ReportsTab::Repairs, d), 5);
    EXPECT_EQ(reportsTabBadge(ReportsTab::Inventory, d), 150);
    EXPECT_EQ(reportsTabBadge(ReportsTab::Expenses, d), 9);
    // Without the debts ledger, the badges that add its counts are not shown at all.
    EXPECT_FALSE(reportsTabBadge(ReportsTab::Overview, d));
    EXPECT_FALSE(reportsTabBadge(ReportsTab::Debts, d));
    // Must come after the two checks above, which need the debts absent. Overview then adds 2
    // overdue tickets, 150 low stock alerts and 1 due instalment; Debts adds 1 + 12.
    d.debts = ReportDebtFigures{};
    d.debts->dueInstallmentCount = 1;
    d.debts->openDebtCount = 12;
    EXPECT_EQ(reportsTabBadge(ReportsTab::Overview, d), 153);
    EXPECT_EQ(reportsTabBadge(ReportsTab::Debts, d), 13);
    // One cent of spending is enough to bring the badge back, and it shows the 4 active expenses,
    // not the amount.
    d.expenses.monthExpenseTotal = 0.01;
    EXPECT_EQ(reportsTabBadge(ReportsTab::Finance, d), 4);
}

} // namespace
