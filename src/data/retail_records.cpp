/*
 * Ties the cashier's records to their database columns. Each record has one constant table that
 * pairs its fields with the SQL declaration of their columns, and columns() hands that table out.
 * fromMap() and toMap() pass only the record type or the record itself to shared templates, so
 * what is particular to a record stands in its table. The one exception to plain field reading is
 * a sale's paid amount, which has its own reader. A new stored field needs both a member in the
 * header and an entry here.
 */
#include "data/retail_records.h"

#include "data/record_columns.h"
#include "data/record_fields.h"

namespace {

// Only locationId may be NULL, which is why its field is an optional beside the id. The sku
// defaults to an empty text and is not declared unique, so products without one can stand side by
// side. The name and both times have no default: an insert that leaves them out fails.
const RecordColumn<RetailProductModel> kRetailProductColumns[] = {
    KORVANTA_COLUMN(RetailProductModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(RetailProductModel, name, "TEXT NOT NULL"),
    KORVANTA_COLUMN(RetailProductModel, sku, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailProductModel, category, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailProductModel, locationId, "INTEGER"),
    KORVANTA_COLUMN(RetailProductModel, quantity, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailProductModel, minQuantity, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailProductModel, costPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailProductModel, sellPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailProductModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailProductModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailProductModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

// The span points at the constant table, which lives as long as the program, so a caller may keep
// it and nothing is copied.
std::span<const RecordColumn<RetailProductModel>> RetailProductModel::columns()
{
    return kRetailProductColumns;
}

// The record type given to the template is what selects the conversion; a record with a field that
// needs other handling gets a special column in its table, not code here.
RetailProductModel RetailProductModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RetailProductModel>(row);
}

SqlRow RetailProductModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// Sales from before partial payments carry no paid amount: they were paid in full.
void readRetailSalePaidAmount(RetailSaleModel& sale, SqlValue& value, const ColumnPlace& place)
{
    // The sale's total is handed over as the value to fall back on, so total must already be
    // filled when this runs: a sale of 80 with no paid amount counts as 80 paid, not as 80 owed.
    sale.paidAmount = FieldRead::real(value, sale.total, place);
}

// The order matters for paidAmount: its reader uses sale.total, so total has to stay ahead of it
// in the table. The receipt number is the one text here declared UNIQUE, so a second sale with the
// same number is refused by the database. Customer name and phone may be left out and are then
// empty texts, not NULL.
const RecordColumn<RetailSaleModel> kRetailSaleColumns[] = {
    KORVANTA_COLUMN(RetailSaleModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(RetailSaleModel, receiptNo, "TEXT NOT NULL UNIQUE"),
    KORVANTA_COLUMN(RetailSaleModel, customerName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSaleModel, customerPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSaleModel, itemsCount, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleModel, subtotal, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleModel, discount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleModel, total, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_SPECIAL_COLUMN(RetailSaleModel, paidAmount, "REAL NOT NULL DEFAULT 0", readRetailSalePaidAmount),
    KORVANTA_COLUMN(RetailSaleModel, costTotal, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleModel, profit, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSaleModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<RetailSaleModel>> RetailSaleModel::columns()
{
    return kRetailSaleColumns;
}

RetailSaleModel RetailSaleModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RetailSaleModel>(row);
}

SqlRow RetailSaleModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// A line carries its own copy of the product's name, sku and prices next to productId, so a later
// change to the product's row does not alter what the sale says. The quantity has no default,
// unlike a product's stock: a line must state how many were sold, while its money columns fall
// back to 0.
const RecordColumn<RetailSaleItemModel> kRetailSaleItemColumns[] = {
    KORVANTA_COLUMN(RetailSaleItemModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(RetailSaleItemModel, saleId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleItemModel, productId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleItemModel, productName, "TEXT NOT NULL"),
    KORVANTA_COLUMN(RetailSaleItemModel, productSku, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSaleItemModel, quantity, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleItemModel, costPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleItemModel, sellPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleItemModel, lineTotal, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleItemModel, lineCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleItemModel, lineProfit, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleItemModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<RetailSaleItemModel>> RetailSaleItemModel::columns()
{
    return kRetailSaleItemColumns;
}

RetailSaleItemModel RetailSaleItemModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RetailSaleItemModel>(row);
}

SqlRow RetailSaleItemModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// The receipt number is not UNIQUE here as it is for a sale, so several returns can carry the same
// one. The refund is stored whole and also in its two parts, debt reduction and cash;
// RetailSaleMoney::returnFigures() splits a refund the same way, 50 with 30 still owed giving 30
// and 20. The time of the return is kept apart from the time the row was created, and both are
// required.
const RecordColumn<RetailSaleReturnModel> kRetailSaleReturnColumns[] = {
    KORVANTA_COLUMN(RetailSaleReturnModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(RetailSaleReturnModel, saleId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleReturnModel, receiptNo, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSaleReturnModel, refundAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnModel, debtReductionAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnModel, cashRefundAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnModel, costAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnModel, profitImpact, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSaleReturnModel, returnedAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleReturnModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<RetailSaleReturnModel>> RetailSaleReturnModel::columns()
{
    return kRetailSaleReturnColumns;
}

RetailSaleReturnModel RetailSaleReturnModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RetailSaleReturnModel>(row);
}

SqlRow RetailSaleReturnModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// A returned line points at its return, its sale, the sale's line and the product.
// RetailSaleMoney::returnFigures() fills the fields of such a line except id and returnId, so
// returnId has to be set once the return has its id. A returnId left at 0 would still satisfy NOT
// NULL.
const RecordColumn<RetailSaleReturnItemModel> kRetailSaleReturnItemColumns[] = {
    KORVANTA_COLUMN(RetailSaleReturnItemModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, returnId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, saleId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, saleItemId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, productId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, productName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, quantity, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, costPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, sellPrice, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, lineRefund, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, lineCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, lineProfitImpact, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSaleReturnItemModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<RetailSaleReturnItemModel>> RetailSaleReturnItemModel::columns()
{
    return kRetailSaleReturnItemColumns;
}

RetailSaleReturnItemModel RetailSaleReturnItemModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RetailSaleReturnItemModel>(row);
}

SqlRow RetailSaleReturnItemModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

const RecordColumn<RetailSupplierPurchaseModel> kRetailSupplierPurchaseColumns[] = {
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, productId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, productName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, supplierName, "TEXT NOT NULL"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, supplierPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, invoiceNo, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, quantity, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, unitCost, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, purchasedAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RetailSupplierPurchaseModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<RetailSupplierPurchaseModel>> RetailSupplierPurchaseModel::columns()
{
    return kRetailSupplierPurchaseColumns;
}

RetailSupplierPurchaseModel RetailSupplierPurchaseModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RetailSupplierPurchaseModel>(row);
}

SqlRow RetailSupplierPurchaseModel::toMap() const
{
    return recordToRow(*this);
}
