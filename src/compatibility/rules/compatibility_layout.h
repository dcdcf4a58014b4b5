#pragma once

// The measures of the compatibility page that follow the width it is given.

// The desktop forms (list pane beside the detail panel) need the embedded page this wide.
inline constexpr double kCompatibilityWideWidth = 820;

struct CompatibilityGrid
{
    int columns = 2;
    double spacing = 12;
    double cardWidth = 0;
    // The Screens card takes a row of its own (narrow grids of the category browser only).
    bool featuredScreens = false;
};

// The card grid of both browsers in `width`; `withFeatured` for the category browser.
CompatibilityGrid compatibilityGrid(double width, bool withFeatured);
bool compatibilityIsWide(bool embedded, double width);
// The results list pane beside the detail panel.
double compatibilityListPaneWidth(double availableWidth);
// The columns of the detail panel's match tiles and the width of one tile.
int compatibilityDetailColumns(double bodyWidth);
double compatibilityDetailTileWidth(double bodyWidth);
// The height of a category card.
double compatibilityCardHeight(bool compact, bool featured);
