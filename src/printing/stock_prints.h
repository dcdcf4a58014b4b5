#pragma once

#include "data/inventory_records.h"
#include "data/retail_records.h"

#include <QCoro/QCoroTask>

// The prints of stock records that the spare parts and the cashier start, provided by the
// printing feature. Each starts and returns at once and reports its own outcome; a feature
// built without printing has none (its buttons then say they are not there yet).
class SparePartPrints
{
public:
    virtual ~SparePartPrints() = default;
    // The part's barcode labels, `count` of them (one at least), on the "labels" printer.
    virtual void printInventoryItemBarcodeLabels(const InventoryItemModel& item, int count) = 0;
    // A part sale's receipt on the "receipts" printer.
    virtual void printInventorySaleReceipt(const InventorySaleModel& sale) = 0;
    // A location's shelf label on the "labels" printer.
    virtual void printProductLocationLabel(const ProductLocationModel& location) = 0;
};

class RetailPrints
{
public:
    virtual ~RetailPrints() = default;
    // The sale's receipt on the "receipts" printer.
    virtual void printRetailSaleReceipt(const RetailSaleModel& sale) = 0;
    // The cashier's stock shortage report on the main printer.
    virtual void printCashierStockShortageReport() = 0;
    // Opens the label sheet for the product (code, name, sell price, stock as the quick
    // count); its print action prints the product's labels.
    virtual void openStockBarcodePrintSheet(const RetailProductModel& product) = 0;
};

// A sale's receipt on the "receipts" printer for a page that waits on it (the debts page's
// print button): done once the print has reported its outcome.
class SaleReceiptPrints
{
public:
    virtual ~SaleReceiptPrints() = default;
    virtual QCoro::Task<void> printInventorySale(InventorySaleModel sale) = 0;
    virtual QCoro::Task<void> printRetailSale(RetailSaleModel sale) = 0;
};
