#pragma once

#include "data/retail_records.h"

#include <vector>

class AppDatabase;
class SqlConnection;

// The writes on a recorded retail sale: its returns and its later payments. Each is one
// transaction over the stored rows (never the loaded lists), refused with its code
// (StoreError) and nothing kept.
namespace RetailSaleStore {

// A return of the stored sale `request.saleId`: of `lines` only the sale line id and the
// units are read; every figure is worked out here from the stored sale, its lines and its
// earlier returns, by the rule the return sheet previews with (RetailSaleMoney). The units
// asked of one sale line are summed before they are checked against what is left of it.
// Codes: RETAIL_RETURN_ITEMS_EMPTY, RETAIL_SALE_NOT_FOUND, RETURN_QUANTITY_INVALID,
// RETAIL_SALE_ITEM_NOT_FOUND, RETAIL_PRODUCT_NOT_FOUND. The units go back to stock with no
// upper limit; the sale row is only read. Answers the return row as stored, with its id.
struct StoredReturn
{
    RetailSaleReturnModel header;
    std::vector<RetailSaleReturnItemModel> lines;
};
StoredReturn insertRetailSaleReturnAndRestock(AppDatabase& store, const std::vector<RetailSaleReturnItemModel>& lines,
                                              const RetailSaleReturnModel& request);

// Raises the stored sale's paid amount by `amount` (rounded to cents) while that stays within
// what the stored sale and its returns still owe (+0.001); RETAIL_SALE_NOT_FOUND when the sale
// is no longer stored. Not recorded (nothing written) when nothing is owed, the amount is not
// above 0, or it exceeds the remaining.
struct PaymentOutcome
{
    bool recorded = false;
    double remainingBefore = 0.0;  // what the stored rows owed before the payment
    double paidAmount = 0.0;       // the stored paid amount afterwards
};
PaymentOutcome recordRetailSalePayment(AppDatabase& store, qint64 saleId, double amount);

} // namespace RetailSaleStore
