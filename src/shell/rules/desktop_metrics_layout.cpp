#include "shell/rules/desktop_metrics_layout.h"

#include <algorithm>
#include <cmath>

namespace {

double scaled(double base, double factor, double lo, double hi)
{
    return std::clamp(base * factor, lo, hi);
}

} // namespace

DesktopMetricsLayout desktopMetricsLayout(double availableWidth, double widthFactor, bool compact)
{
    DesktopMetricsLayout layout;
    if (compact)
        layout.targetWidth = scaled(availableWidth >= 760 ? 155 : 140, widthFactor, 128, 186);
    else
        layout.targetWidth = scaled(availableWidth >= 1400 ? 188 : 170, widthFactor, 152, 218);
    const double byDivision = std::floor(std::max(0.0, availableWidth) / layout.targetWidth);
    layout.columns = int(std::clamp(byDivision, 1.0, 4.0));
    layout.gap = scaled(compact ? 8 : 10, widthFactor, 6, 12);
    const double width = (availableWidth - (layout.columns - 1) * layout.gap) / layout.columns;
    // Held to 128..260 even when that leaves space at the row's end or overflows a very
    // narrow strip: a card narrower than 128 cannot show its figure.
    layout.cardWidth = std::clamp(width, 128.0, 260.0);
    return layout;
}
