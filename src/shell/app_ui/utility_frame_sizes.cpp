/*
 * Turns a window width into the shared pane frame's measures, and a header's inner width into the
 * choice between actions beside or under the title.
 */
#include "shell/app_ui/utility_frame_sizes.h"

#include "shell/app_ui/desktop_scale_profile.h"

UtilityFrameSizes utilityFrameSizes(const DesktopScaleProfile& p)
{
    // Arguments run base, least, largest. For sidePadding a factor of 1 gives 22, while 1.5 would
    // give 33 and is held at 30.
    const auto S = [&p](double base, double min, double max) { return p.scale(base, min, max); };
    UtilityFrameSizes sizes;
    sizes.sidePadding = S(22, 14, 30);
    sizes.topInset = S(18, 12, 24);
    sizes.bottomInset = S(22, 14, 30);
    sizes.sectionGap = S(14, 10, 18);
    sizes.headerPad = S(16, 12, 20);
    sizes.headerRadius = S(20, 16, 24);
    sizes.headerColumnGap = S(14, 10, 20);
    sizes.headerRowGap = S(14, 10, 18);
    sizes.iconTile = S(48, 42, 56);
    sizes.icon = S(25, 21, 30);
    sizes.titleFont = S(20, 17, 24);
    sizes.subtitleFont = S(12.8, 11, 14.2);
    return sizes;
}

bool paneHeaderActionsBeside(double headerInnerWidth)
{
    // The limit itself counts as wide enough: 720 puts the actions beside, 719 under.
    return headerInnerWidth >= kPaneActionsBesideMinWidth;
}

UtilityFrameSizing::UtilityFrameSizing(QObject* parent) : QObject(parent) {}

UtilityFrameSizes UtilityFrameSizing::at(double windowWidth) const
{
    return utilityFrameSizes(DesktopScaleProfile(windowWidth));
}

bool UtilityFrameSizing::actionsBeside(double headerInnerWidth) const
{
    return paneHeaderActionsBeside(headerInnerWidth);
}
