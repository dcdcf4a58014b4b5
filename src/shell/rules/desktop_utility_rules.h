#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// One row of the stock-alerts pane: how full the bar is, how many are missing, and whether
// the row is in the red (nothing left) or the green (some left, but at or below the minimum).
struct LowStockRowFigures
{
    double fillRatio = 1;
    int shortage = 0;
    bool isEmpty = false;
};

LowStockRowFigures lowStockRowFigures(int quantity, int minQuantity);

// The tracking pane lists this many of the newest tickets.
constexpr int kTrackingPaneDeviceCount = 8;

// Parts of one list line joined with " • " (a customer's name and a device model, a ticket
// and its status...). Each part is isolated and the line starts with a mark of the page's
// direction, so that an Arabic name beside Latin text keeps its place in either reading
// direction. Blank parts are left out.
QString joinedDisplayLine(const QStringList& parts, bool rightToLeft);
