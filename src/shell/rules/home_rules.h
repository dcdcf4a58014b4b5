#pragma once

#include <QtCore/QString>

// The hero greets with "Good morning" from 05:00 to 11:59 local time, else "Good evening".
bool isMorningHour(int hour);

// Share of all tickets that are ready for pick-up, 0..1; 0 without tickets.
double readyRatio(int readyCount, int ticketCount);
// The ring's figure: the ratio in whole percent, halves rounded away from zero.
int readyPercent(double ratio);

// Quick-management grid: 3 columns from an inner width of 760, 2 from 360, else 1.
int quickActionColumns(double innerWidth);
// The width of one cell when `columns` cells and their gaps share `innerWidth`.
double gridCellWidth(double innerWidth, int columns, double gap);

// The canvas body splits into two columns from 1160; the hero puts its pulse panel beside
// the greeting from an inner width of 940.
bool homeBodyTwoColumns(double bodyWidth);
bool heroSignalBeside(double heroInnerWidth);

// A row of the inventory snapshot: quantity against its minimum, 0..1 (1 without a minimum);
// a row is healthy (green) above 35 %.
double inventoryFillRatio(int quantity, int minQuantity);
bool inventoryRowHealthy(double fillRatio);
constexpr int kInventorySnapshotRows = 4;

// The "Summary Reports" tiles: the least tile width by available width, 1..4 columns, and
// each tile's width (clamped to 128..280, so a very narrow panel overflows rather than
// squeezing the figure).
struct StatsGridLayout
{
    double leastTileWidth = 0;
    int columns = 1;
    double spacing = 0;
    double tileWidth = 0;
};
StatsGridLayout statsGridLayout(double availableWidth, double widthFactor);

// A tile is "quiet" (grey figure, plain background) when its figure is "0" or the formatted
// zero amount.
bool statsTileHasValue(const QString& figure, const QString& formattedZeroAmount);
