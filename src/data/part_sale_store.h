#pragma once

#include "data/inventory_records.h"

class AppDatabase;

// Part purchases, sales, payments and returns: each one transaction over the stored rows
// (never the loaded lists), refused with its code (StoreError) and nothing kept. Stock moves
// only through StockWrites' checked take and give-back helpers.
namespace PartSaleStore {

inline constexpr qint64 kMaxStockQuantity = 9'999'999;

// A purchase restocks the part (INVENTORY_ITEM_NOT_FOUND; INVENTORY_STOCK_LIMIT when the stock
// would pass kMaxStockQuantity), gives it the purchase's supplier (when not blank) and cost
// (when above 0), and stores the row. Answers the new purchase id.
qint64 insertInventoryPurchaseAndRestock(AppDatabase& store, const InventoryPurchaseModel& purchase);
// Takes the sold units off the part (INVENTORY_ITEM_NOT_FOUND, INVENTORY_STOCK_INSUFFICIENT)
// and stores the sale; a receipt number already stored is refused by its unique column.
qint64 insertInventorySaleAndConsumeStock(AppDatabase& store, const InventorySaleModel& sale);

// Raises the stored sale's paid amount by `amount` (rounded to cents) while that stays within
// what the stored sale and its returns still owe (+0.001): INVENTORY_SALE_NOT_FOUND.
struct PaymentOutcome
{
    bool recorded = false;
    double remainingBefore = 0.0;  // what the stored rows owed before the payment
    double paidAmount = 0.0;       // the stored paid amount afterwards
};
PaymentOutcome recordInventorySalePayment(AppDatabase& store, qint64 saleId, double amount);

// A return of `request.quantity` units of the stored sale `request.saleId`, its figures worked
// out from the stored sale and its stored returns (the debt reduction from what they still
// owe): INVENTORY_SALE_NOT_FOUND, RETURN_QUANTITY_INVALID, INVENTORY_ITEM_NOT_FOUND. The units
// go back to stock with no upper limit. Only the quantity, the note and the times of `request`
// are read. Answers the row as stored.
InventorySaleReturnModel insertInventorySaleReturnAndRestock(AppDatabase& store, const InventorySaleReturnModel& request);

} // namespace PartSaleStore
