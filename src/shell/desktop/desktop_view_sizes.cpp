/*
 * Derives the sizes of the home page's parts, the top header and the metrics cards from the window
 * width. Each DesktopViewSizing method builds a scale profile for the width and hands it to the
 * matching free function, which fills one struct. Nothing is kept between calls, so a caller has
 * to ask again when the width changes.
 */
#include "shell/desktop/desktop_view_sizes.h"

#include "shell/app_ui/desktop_scale_profile.h"

HomeCanvasSizes homeCanvasSizes(const DesktopScaleProfile& p)
{
    // The base comes first, then the least and the largest; all three are doubles, so a swapped
    // order still compiles. For sidePadding below, a factor of 1 gives 24, while 1.5 would give 36
    // and is held at 34.
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    HomeCanvasSizes sizes;
    sizes.sidePadding = S(24, 12, 34);
    sizes.cardGap = S(14, 10, 18);
    sizes.topInset = S(20, 12, 28);
    sizes.bottomInset = S(28, 18, 36);
    sizes.heroPad = S(22, 16, 30);
    sizes.heroRadius = S(24, 18, 30);
    sizes.heroColumnGap = S(18, 12, 26);
    sizes.heroRowGap = S(18, 14, 24);
    sizes.greetingGap = S(20, 14, 26);
    sizes.brandGap = S(12, 9, 16);
    sizes.logoTile = S(54, 46, 64);
    // The logo's base and both bounds lie under the tile's, so it stays the smaller at any factor:
    // 38 in 46 at the least, 52 in 64 at the largest.
    sizes.logo = S(44, 38, 52);
    sizes.greetingFont = S(13, 11.5, 15);
    sizes.nameFont = S(28, 22, 36);
    sizes.profitButton = S(38, 34, 42);
    sizes.chipGap = S(10, 7, 12);
    sizes.bodyColumnGap = S(16, 10, 22);
    return sizes;
}

HomeStatsSizes homeStatsSizes(const DesktopScaleProfile& p)
{
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    HomeStatsSizes sizes;
    sizes.pad = S(14, 11, 18);
    sizes.sectionGap = S(14, 10, 18);
    sizes.titleRowGap = S(8, 6, 10);
    // Width and height reach their bounds at the same factors, 0.75 and 1.25, so the bar stays
    // four times as high as wide: 3 by 12, 4 by 16, 5 by 20.
    sizes.accentBarWidth = S(4, 3, 5);
    sizes.accentBarHeight = S(16, 12, 20);
    // Base and least are equal, so the radius can grow but never shrinks.
    sizes.accentBarRadius = S(2, 2, 3);
    sizes.titleFont = S(13, 11.4, 14.4);
    sizes.tilePadding = S(10, 8, 13);
    sizes.tileRadius = S(12, 10, 14);
    sizes.tileGap = S(6, 4, 8);
    sizes.iconTile = S(26, 22, 30);
    sizes.iconTileRadius = S(7, 6, 8.5);
    sizes.icon = S(13, 11, 15);
    sizes.valueFont = S(18, 15.5, 21);
    sizes.labelFont = S(11, 9.8, 12.4);
    return sizes;
}

HomeQuickActionsSizes homeQuickActionsSizes(const DesktopScaleProfile& p)
{
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    HomeQuickActionsSizes sizes;
    sizes.padding = S(14, 11, 18);
    sizes.gap = S(9, 7, 11);
    sizes.sectionGap = S(12, 9, 14);
    sizes.rowGap = S(8, 6, 10);
    // The bar and the title font use the numbers of homeStatsSizes, which keeps the two cards'
    // titles alike; change them together.
    sizes.accentBarWidth = S(4, 3, 5);
    sizes.accentBarHeight = S(16, 12, 20);
    sizes.titleFont = S(13, 11.4, 14.4);
    sizes.hintFont = S(10.8, 9.6, 12);
    sizes.actionMinHeight = S(58, 52, 66);
    sizes.actionRadius = S(13, 11, 15);
    sizes.iconTile = S(34, 30, 38);
    sizes.icon = S(17, 14, 19);
    sizes.actionTitleFont = S(12.3, 10.8, 13.6);
    sizes.actionSubtitleFont = S(10.4, 9.2, 11.6);
    sizes.badgeFont = S(9.8, 8.6, 11);
    sizes.chevron = S(13, 11, 15);
    return sizes;
}

HomeInventorySizes homeInventorySizes(const DesktopScaleProfile& p)
{
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    HomeInventorySizes sizes;
    sizes.listGap = S(14, 10, 18);
    sizes.rowGap = S(10, 7, 12);
    // Same base as the quick actions' tile but a wider range: at a factor of 1.2 this one reaches
    // 40, the other stops at 38.
    sizes.iconTile = S(34, 28, 40);
    sizes.icon = S(16, 13, 18.5);
    sizes.nameFont = S(14, 12, 15.5);
    sizes.detailFont = S(11, 9.8, 12.2);
    sizes.valueFont = S(11.5, 10, 12.8);
    sizes.emptyIcon = S(28, 22, 34);
    sizes.barHeight = S(4, 3.5, 5.5);
    return sizes;
}

TopHeaderSizes topHeaderSizes(const DesktopScaleProfile& p, bool compact)
{
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    TopHeaderSizes sizes;
    // Compact swaps the bounds along with the base: at a factor of 1.4 the padding stops at 16
    // instead of 22.
    sizes.padH = compact ? S(12, 10, 16) : S(18, 14, 22);
    sizes.padV = S(12, 10, 16);
    sizes.radius = S(18, 14, 22);
    sizes.columnGap = S(10, 8, 12);
    sizes.rowGap = S(10, 8, 12);
    sizes.titleFont = compact ? S(20, 16.5, 24) : S(22, 18.5, 27);
    // Here compact changes only the base, so both forms meet at the same bounds.
    sizes.subtitleFont = S(compact ? 11.5 : 12, 10.2, 13.6);
    sizes.chipGap = S(6, 4, 8);
    sizes.indicatorMaxWidth = S(360, 280, 420);
    sizes.indicatorRadius = S(12, 10, 14);
    sizes.indicatorIcon = S(15, 13, 17);
    sizes.indicatorFont = S(12.2, 10.8, 13.8);
    return sizes;
}

MetricsCardSizes metricsCardSizes(const DesktopScaleProfile& p, bool narrow)
{
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    MetricsCardSizes sizes;
    // Narrow lowers the bases within unchanged bounds. For the tile, a factor of 1 gives 34
    // against 38, and 1.3 gives 42 for both, as 44.2 and 49.4 are over the largest.
    sizes.padH = S(narrow ? 12 : 14, 10, 17);
    sizes.padV = S(narrow ? 10 : 12, 8, 14);
    sizes.tile = S(narrow ? 34 : 38, 28, 42);
    sizes.radius = S(12, 10, 14);
    sizes.rowGap = S(narrow ? 9 : 11, 7, 12);
    sizes.icon = S(narrow ? 17 : 19, 14, 21);
    sizes.textGap = S(narrow ? 2 : 3, 2, 4);
    sizes.labelFont = S(narrow ? 11 : 11.5, 9.8, 12.8);
    sizes.valueFont = S(narrow ? 15.2 : 17, 13.4, 19.4);
    return sizes;
}

DesktopViewSizing::DesktopViewSizing(QObject* parent) : QObject(parent) {}

HomeCanvasSizes DesktopViewSizing::homeCanvas(double windowWidth) const
{
    return homeCanvasSizes(DesktopScaleProfile(windowWidth));
}

HomeStatsSizes DesktopViewSizing::homeStats(double windowWidth) const
{
    return homeStatsSizes(DesktopScaleProfile(windowWidth));
}

HomeQuickActionsSizes DesktopViewSizing::homeQuickActions(double windowWidth) const
{
    return homeQuickActionsSizes(DesktopScaleProfile(windowWidth));
}

HomeInventorySizes DesktopViewSizing::homeInventory(double windowWidth) const
{
    return homeInventorySizes(DesktopScaleProfile(windowWidth));
}

TopHeaderSizes DesktopViewSizing::topHeader(double windowWidth, bool compact) const
{
    return topHeaderSizes(DesktopScaleProfile(windowWidth), compact);
}

MetricsCardSizes DesktopViewSizing::metricsCard(double windowWidth, bool narrow) const
{
    return metricsCardSizes(DesktopScaleProfile(windowWidth), narrow);
}
