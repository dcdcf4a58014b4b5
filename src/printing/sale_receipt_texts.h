#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

#include <QtCore/QString>

#include <vector>

class WorkshopController;

// The receipts of a cashier sale and of a counter sale of a spare part, in the plain-text
// report form: the source of their thermal image, of the part sale's PDF, and the figures the
// cashier sale's own PDF prints. Returns are taken into account line by line.

// One sale line as the receipt prints it.
struct RetailSaleReceiptLine
{
    int number = 0;
    QString itemText;      // the name, " - SKU: ..." and " (Returned: r)" where they apply
    QString quantityText;  // the quantity, or kept/sold once something came back
    double amount = 0.0;   // the price of the kept units, never below 0
    qint64 returned = 0;
    qint64 kept = 0;
};

// The figures of one cashier sale, read once from the controller's lists.
struct RetailSaleReceiptFigures
{
    std::vector<RetailSaleReceiptLine> lines;  // newest line first
    double returnedAmount = 0.0;
    double cashRefunded = 0.0;
    double netTotal = 0.0;
    double netPaid = 0.0;
    double remaining = 0.0;
};
RetailSaleReceiptFigures retailSaleReceiptFigures(const WorkshopController& workshop, const RetailSaleModel& sale);

// A returned amount above a tenth of a cent shows the return rows.
inline bool receiptShowsReturns(double returnedAmount) { return returnedAmount > 0.001; }

// "yyyy/MM/dd HH:mm" of the time stamp in the workshop's number-and-date locale.
QString saleReceiptDateText(const WorkshopController& workshop, qint64 ms);

QString buildRetailSaleReceiptMessage(const WorkshopController& workshop, const RetailSaleModel& sale);
QString buildInventorySaleReceiptMessage(const WorkshopController& workshop, const InventorySaleModel& sale);
