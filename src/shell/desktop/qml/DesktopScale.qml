pragma Singleton
import QtQuick
import Korvanta.AppUi
import Korvanta.AppUi.Items
import Korvanta.Desktop

// The desktop shell's sizes follow the window's width: a base size times the width's
// factor, kept between a smallest and a largest. The window is the theme's viewport, which
// the root view (and every offscreen page) keeps current, so every view scales alike.
QtObject {
    // A view shown on its own (the shots tool) may bind it to the width it is shown at.
    property real windowWidth: Theme.viewportWidth
    readonly property real factor: Metrics.desktopFactor(windowWidth)

    // Each view's sizes at this width.
    readonly property homeCanvasSizes home: DesktopViewSizing.homeCanvas(windowWidth)
    readonly property homeStatsSizes homeStats: DesktopViewSizing.homeStats(windowWidth)
    readonly property homeQuickActionsSizes homeQuickActions: DesktopViewSizing.homeQuickActions(windowWidth)
    readonly property homeInventorySizes homeInventory: DesktopViewSizing.homeInventory(windowWidth)
    readonly property topHeaderSizes header: DesktopViewSizing.topHeader(windowWidth, false)
    readonly property topHeaderSizes headerCompact: DesktopViewSizing.topHeader(windowWidth, true)
    readonly property metricsCardSizes metricsCard: DesktopViewSizing.metricsCard(windowWidth, false)
    readonly property metricsCardSizes metricsCardNarrow: DesktopViewSizing.metricsCard(windowWidth, true)

    // Read inside a binding, the window width is a dependency: the size follows a resize.
    function size(base, lo, hi) {
        return Metrics.desktopScale(windowWidth, base, lo, hi);
    }
}
