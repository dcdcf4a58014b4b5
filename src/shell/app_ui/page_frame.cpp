/*
 * Turns window sizes into margins, width caps and scale factors through fixed bands and clamps.
 * The functions hold no state, so equal input gives equal results. A scale passes through
 * themeScale before controlMetrics derives the control sizes from it.
 */
#include "shell/app_ui/page_frame.h"

#include <algorithm>

namespace PageFrame {

double pageTopPadding(double h)
{
    if (h < 680)
        return 4;
    if (h < 760)
        return 6;
    return 8;
}

double pageHorizontalPadding(double w)
{
    // The bands are tested in this order on purpose: 350 and below wins over the
    // 390..540 band, and exactly 390 falls into the narrow 350..390 band.
    if (w >= 960)
        return 28;
    if (w >= 760)
        return 22;
    if (w >= 540)
        return 18;
    if (w <= 350)
        return 12;
    if (w > 390)
        return 16;
    return 14;
}

std::optional<double> mobileContentMaxWidth(double w)
{
    if (w >= 980)
        return 860;
    if (w >= 840)
        return 760;
    if (w >= 700)
        return 680;
    return std::nullopt;
}

double adaptiveScale(double w, double h)
{
    // An 800 by 600 window gives 600 / 390 = 1.54, held at 1.18; 360 by 740 gives about 0.923,
    // within the limits.
    return std::clamp(std::min(w, h) / 390.0, 0.92, 1.18);
}

double uiScaleForViewport(double w)
{
    double scale = 1.0;
    if (w >= 2400)
        scale = 1.18;
    else if (w >= 2000)
        scale = 1.14;
    else if (w >= 1700)
        scale = 1.10;
    else if (w >= 1450)
        scale = 1.07;
    else if (w >= 1250)
        scale = 1.04;
    return std::clamp(scale, 0.96, 1.18);
}

double themeScale(double uiScale)
{
    return std::clamp(uiScale, 0.84, 1.18);
}

double scaleThemeTextSize(double size, double scale)
{
    // Exactly 1 skips the limits as well: size 8 stays 8 here, but at 1.04 its 8.32 is raised to
    // 9.
    if (scale == 1.0)
        return size;
    return std::clamp(size * scale, 9.0, 64.0);
}

double textScale(double systemTextFactor, double uiScale)
{
    // Zero, negative and NaN factors all fail the test and count as 1.
    const double factor = systemTextFactor > 0 ? systemTextFactor : 1.0;
    return std::clamp(factor * uiScale, 0.95, 1.4);
}

ControlMetrics controlMetrics(double s)
{
    // Density is an offset around zero, not a size: 0 at scale 1, -0.192 at 0.84 and 0.216 at
    // 1.18. The initialisers must stay in the order of the struct's fields.
    return ControlMetrics{
        .titleFontSize = std::clamp(24 * s, 20.0, 30.0),
        .iconSize = std::clamp(24 * s, 19.0, 28.0),
        .density = std::clamp((s - 1) * 1.2, -0.8, 0.8),
        .fieldPaddingHorizontal = std::clamp(16 * s, 12.0, 20.0),
        .fieldPaddingVertical = std::clamp(15 * s, 11.0, 18.0),
        .fieldRadius = std::clamp(16 * s, 12.0, 20.0),
        .focusedBorderWidth = std::clamp(1.5 * s, 1.0, 2.0),
        .buttonPaddingHorizontal = std::clamp(20 * s, 14.0, 24.0),
        .buttonPaddingVertical = std::clamp(15 * s, 11.0, 18.0),
    };
}

} // namespace PageFrame
