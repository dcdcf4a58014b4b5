#pragma once

#include <QtCore/QString>

#include <optional>

// The measures every page shares, from the logical size of the window that holds it.
// Pages of every feature take their margins from here, so the breakpoints are behaviour:
// the same window size must give the same margins everywhere.
namespace PageFrame {

// Top margin of a page by window height.
double pageTopPadding(double windowHeight);
// Left and right margin of a page by window width.
double pageHorizontalPadding(double windowWidth);
// The widest that phone-style content may be; none below 700 (full width).
std::optional<double> mobileContentMaxWidth(double windowWidth);
// A factor for a page's fixed sizes: the shorter window side over 390, within 0.92..1.18.
double adaptiveScale(double windowWidth, double windowHeight);

// The interface scale of the whole application by window width (1.00..1.18).
double uiScaleForViewport(double windowWidth);
// The scale the theme's measures are computed with: the interface scale within 0.84..1.18.
double themeScale(double uiScale);
// A text style's size in a theme of scale `scale`: unchanged at exactly 1, else scaled and
// kept within 9..64.
double scaleThemeTextSize(double size, double scale);
// The text scale every page gets: the system's text factor (1 when it gives none) times the
// interface scale, within 0.95..1.4.
double textScale(double systemTextFactor, double uiScale);

// Measures of the standard controls in a theme of scale `s` (already within 0.84..1.18).
struct ControlMetrics
{
    double titleFontSize;
    double iconSize;
    double density;
    double fieldPaddingHorizontal;
    double fieldPaddingVertical;
    double fieldRadius;
    double focusedBorderWidth;
    double buttonPaddingHorizontal;
    double buttonPaddingVertical;
};
ControlMetrics controlMetrics(double s);

} // namespace PageFrame
