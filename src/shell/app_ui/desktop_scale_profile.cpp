/*
 * Picks a factor from width bands and applies it to a base size.
 */
#include "shell/app_ui/desktop_scale_profile.h"

#include <algorithm>

double DesktopScaleProfile::factorForWidth(double w)
{
    if (w < 900)
        return 0.88;
    if (w < 1100)
        return 0.93;
    if (w < 1366)
        return 1.0;
    if (w < 1600)
        return 1.05;
    if (w < 1920)
        return 1.1;
    return 1.16;
}

double DesktopScaleProfile::scale(double base, double min, double max) const
{
    // At width 1000 a base of 20 gives 18.6 before the limits; min must not exceed max.
    return std::clamp(base * factor(), min, max);
}
