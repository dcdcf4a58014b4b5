#pragma once

#include <QtCore/QString>

#include <functional>
#include <vector>

class CustomerFiguresIndex;
class WorkshopController;

// The table of the newest tickets and of the key customers holds 10 rows on paper of 180 mm
// and more (A4), else 6.
int wholeListTableRows(int paperWidthMm);

// Every ticket at once: counts by status, money totals and a table of the newest tickets.
QString buildCompactAllDevicesReportMessage(const WorkshopController& workshop, int paperWidthMm);
// Every customer at once: totals over all customers and a table of those who owe the most.
// The customers' figures come from `figures`, the index the customers keep for the last reload,
// when given; without it the tickets, sales and plans are grouped by phone once for the call.
// No customer's records are ever searched for.
QString buildCompactAllCustomersReportMessage(const WorkshopController& workshop, int paperWidthMm,
                                              const CustomerFiguresIndex* figures = nullptr);

// One line of a stock shortage sheet.
struct ShortageSheetItem
{
    QString name;
    qint64 quantity = 0;
    qint64 minQuantity = 0;
};

// The shortage sheet both stocks print: title, print time, then either the empty text or the
// section with its column heading and one row per item.
QString buildInventoryShortageSheetReportMessage(const WorkshopController& workshop, const QString& title,
                                                 const QString& sectionTitle, const std::vector<ShortageSheetItem>& items,
                                                 const QString& emptyText);
template <typename T>
QString buildInventoryShortageSheetReportMessage(const WorkshopController& workshop, const QString& title,
                                                 const QString& sectionTitle, const std::vector<T>& items,
                                                 const std::function<QString(const T&)>& name,
                                                 const std::function<qint64(const T&)>& quantity,
                                                 const std::function<qint64(const T&)>& minQuantity,
                                                 const QString& emptyText)
{
    std::vector<ShortageSheetItem> rows;
    rows.reserve(items.size());
    for (const T& item : items)
        rows.push_back({name(item), quantity(item), minQuantity(item)});
    return buildInventoryShortageSheetReportMessage(workshop, title, sectionTitle, rows, emptyText);
}

// The spare parts at or below their minimum, and the cashier's products at or below theirs.
QString buildSparePartsShortageReportMessage(const WorkshopController& workshop);
QString buildCashierStockShortageReportMessage(const WorkshopController& workshop);
