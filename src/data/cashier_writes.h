#pragma once

#include "data/retail_records.h"

#include <vector>

class AppDatabase;
struct WriteAlongside;

// The cashier's writes: a sale with its stock, and the retail product form. A refusal throws
// StoreError with its code and keeps nothing.
class CashierWrites
{
public:
    explicit CashierWrites(AppDatabase& store) : m_store(store) {}

    // A cashier sale in one transaction: the header, then per line the guarded stock step
    // (quantity - n while at least n are left) and the line row, then the customer of
    // `customerPhone` (upsertCustomer) when it is not empty. RETAIL_SALE_ITEMS_EMPTY,
    // RETAIL_SALE_ITEM_INVALID, RETAIL_PRODUCT_NOT_FOUND, RETAIL_STOCK_INSUFFICIENT or a
    // store error, and nothing is kept. The lines' saleId and the header's id are ignored.
    // Answers the new sale id. `alongside` rides in the same commit (see WriteAlongside): its
    // coupon use and counter before the header, so the sale and the coupon it spent reach the
    // disk together.
    qint64 insertRetailSaleAndConsumeStock(const std::vector<RetailSaleItemModel>& items, const RetailSaleModel& sale,
                                           WriteAlongside* alongside = nullptr);
    // Prepares the statements a sale and its reload run, and reads the last pages of the
    // trees a sale appends to, so that the first sale after start-up does neither. Writes
    // nothing.
    void prepareSaleStatements();
    // The product form's writes, each in one transaction with the settings rows beside it (a
    // stock-code counter drawn for the row). The insert answers the new id; the update
    // writes the quantity only when `writeQuantity` (the form changed it), so a sale made
    // while the form was open is kept, and answers the rows changed (0: the product is gone).
    qint64 insertRetailProduct(const RetailProductModel& product, const WriteAlongside* alongside = nullptr);
    int updateRetailProductFromForm(const RetailProductModel& product, bool writeQuantity,
                                    const WriteAlongside* alongside = nullptr);
    int updateRetailProduct(const RetailProductModel& product);

private:
    AppDatabase& m_store;
};
