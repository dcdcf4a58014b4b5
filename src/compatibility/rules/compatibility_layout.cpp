/*
 * Pure functions that turn a given width into column counts, gaps and card sizes, using fixed
 * breakpoints.
 */
#include "compatibility/rules/compatibility_layout.h"

#include <algorithm>

CompatibilityGrid compatibilityGrid(double width, bool withFeatured)
{
    CompatibilityGrid grid;
    grid.columns = width >= 900 ? 3 : 2;
    grid.spacing = width >= 700 ? 16 : 12;
    // At width 900 there are 3 columns and 2 gaps of 16, so a card gets (900 - 32) / 3, about
    // 289.3. A width smaller than the gaps gives 0 instead of a negative size.
    grid.cardWidth = std::max(0.0, (width - (grid.columns - 1) * grid.spacing) / grid.columns);
    grid.featuredScreens = withFeatured && width < 560;
    return grid;
}

bool compatibilityIsWide(bool embedded, double width)
{
    return embedded && width >= kCompatibilityWideWidth;
}

double compatibilityListPaneWidth(double availableWidth)
{
    return availableWidth >= 1080 ? 370 : 320;
}

int compatibilityDetailColumns(double bodyWidth)
{
    return bodyWidth >= 680 ? 3 : 2;
}

double compatibilityDetailTileWidth(double bodyWidth)
{
    const int columns = compatibilityDetailColumns(bodyWidth);
    return std::max(0.0, (bodyWidth - (columns - 1) * 10) / columns);
}

double compatibilityCardHeight(bool compact, bool featured)
{
    if (compact)
        return 148;
    return featured ? 150 : 174;
}
