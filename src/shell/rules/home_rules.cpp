/*
 * Pure calculations behind the home screen: greeting hour, ready share, stock levels and grid
 * sizes. They hold no state, and the ratio functions handle a zero divisor before dividing.
 */
#include "shell/rules/home_rules.h"

#include <algorithm>
#include <cmath>

bool isMorningHour(int hour)
{
    return hour >= 5 && hour <= 11;
}

double readyRatio(int readyCount, int ticketCount)
{
    if (ticketCount <= 0)
        return 0;
    // More ready tickets than tickets in total still gives 1, so the ring cannot exceed 100 %.
    return std::clamp(double(readyCount) / ticketCount, 0.0, 1.0);
}

int readyPercent(double ratio)
{
    return int(std::lround(100 * ratio));
}

int quickActionColumns(double innerWidth)
{
    if (innerWidth >= 760)
        return 3;
    if (innerWidth >= 360)
        return 2;
    return 1;
}

double gridCellWidth(double innerWidth, int columns, double gap)
{
    // At least one column, which prevents a division by zero.
    columns = std::max(1, columns);
    return (innerWidth - (columns - 1) * gap) / columns;
}

bool homeBodyTwoColumns(double bodyWidth)
{
    return bodyWidth >= 1160;
}

bool heroSignalBeside(double heroInnerWidth)
{
    return heroInnerWidth >= 940;
}

double inventoryFillRatio(int quantity, int minQuantity)
{
    if (minQuantity <= 0)
        return 1;
    return std::clamp(double(quantity) / minQuantity, 0.0, 1.0);
}

bool inventoryRowHealthy(double fillRatio)
{
    return fillRatio > 0.35;
}

// At width 1000 and factor 1 the least tile is 190, so 5 would fit but 4 is the limit; with a
// spacing of 10 each tile is (1000 - 30) / 4 = 242.5 wide.
StatsGridLayout statsGridLayout(double availableWidth, double widthFactor)
{
    StatsGridLayout layout;
    if (availableWidth >= 1300)
        layout.leastTileWidth = 220;
    else if (availableWidth >= 980)
        layout.leastTileWidth = 190;
    else if (availableWidth >= 700)
        layout.leastTileWidth = 165;
    else
        layout.leastTileWidth = 140;
    const double byDivision = std::floor(std::max(0.0, availableWidth) / layout.leastTileWidth);
    layout.columns = int(std::clamp(byDivision, 1.0, 4.0));
    layout.spacing = std::clamp(10 * widthFactor, 8.0, 12.0);
    layout.tileWidth = std::clamp(gridCellWidth(availableWidth, layout.columns, layout.spacing), 128.0, 280.0);
    return layout;
}

bool statsTileHasValue(const QString& figure, const QString& formattedZeroAmount)
{
    return figure != QLatin1String("0") && figure != formattedZeroAmount;
}
