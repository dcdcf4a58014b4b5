/*
 * Exposes the home page's layout rules to QML as invokable calls. Each call hands its arguments to
 * a free function of the rules and keeps no state, so equal input can be asked for again at will.
 */
#include "shell/desktop/home_layout.h"

#include "shell/rules/home_rules.h"

HomeLayout::HomeLayout(QObject* parent) : QObject(parent) {}

bool HomeLayout::bodyTwoColumns(double bodyWidth) const
{
    return homeBodyTwoColumns(bodyWidth);
}

bool HomeLayout::heroSignalBeside(double heroInnerWidth) const
{
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::heroSignalBeside(heroInnerWidth);
}

int HomeLayout::quickActionColumns(double innerWidth) const
{
    return ::quickActionColumns(innerWidth);
}

double HomeLayout::cellWidth(double innerWidth, int columns, double gap) const
{
    return gridCellWidth(innerWidth, columns, gap);
}

HomeStatsGridLayout HomeLayout::statsGrid(double availableWidth, double widthFactor) const
{
    const StatsGridLayout layout = statsGridLayout(availableWidth, widthFactor);
    // Copied field by field because QML reads the gadget's properties, not the plain rules struct.
    HomeStatsGridLayout grid;
    grid.leastTileWidth = layout.leastTileWidth;
    grid.columns = layout.columns;
    grid.spacing = layout.spacing;
    grid.tileWidth = layout.tileWidth;
    return grid;
}

double HomeLayout::inventoryFillRatio(int quantity, int minQuantity) const
{
    return ::inventoryFillRatio(quantity, minQuantity);
}

bool HomeLayout::inventoryRowHealthy(double fillRatio) const
{
    return ::inventoryRowHealthy(fillRatio);
}
