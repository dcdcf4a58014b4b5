/*
 * Plain records for the cashier's products, sales, returns and supplier purchases, each
 * convertible from and to a database row. A sale and a return are headers whose lines are records
 * of their own, tied to them by saleId and returnId rather than by pointers. The members are
 * public and nothing here checks them against each other, so code that changes an amount must keep
 * the sums that depend on it in step. Every record offers the same static interface, which lets
 * shared templates handle them all by type.
 */
#pragma once

#include "data/compact_optional.h"
#include "data/record_text.h"
#include "data/sql_connection.h"

#include <QtCore/QString>

#include <optional>
#include <span>

// Declared only, so that users of the records need not include the column machinery; code that
// walks the entries of columns() needs data/record_columns.h.
template <typename Record>
struct RecordColumn;

// A product sold at the cashier (retail_products).
struct RetailProductModel
{
    // Empty until the record has a row; the database assigns the number.
    std::optional<qint64> id;
    QString name;
    QString sku;
    QString category;
    // Empty stands for no location, the NULL its column allows.
    std::optional<qint64> locationId;
    qint64 quantity = 0;
    qint64 minQuantity = 0;
    double costPrice = 0.0;
    double sellPrice = 0.0;
    QString note;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "RetailProductModel";
    static std::span<const RecordColumn<RetailProductModel>> columns();
    static RetailProductModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// Its fields are numbers and implicitly shared strings, none pointing into the record: a
// list may move a product as bytes.
Q_DECLARE_TYPEINFO(RetailProductModel, Q_RELOCATABLE_TYPE);

// The header of one cashier sale.
struct RetailSaleModel
{
    CompactOptional<qint64> id;
    RecordText receiptNo;
    RecordText customerName;
    RecordText customerPhone;
    qint64 itemsCount = 0;
    double subtotal = 0.0;
    double discount = 0.0;
    // Over subtotal this gives the share of the list price that was charged: 90 of 100 makes a
    // returned piece priced 10 worth 9.
    double total = 0.0;
    double paidAmount = 0.0;  // a row without it was paid in full
    double costTotal = 0.0;
    double profit = 0.0;
    RecordText note;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "RetailSaleModel";
    static std::span<const RecordColumn<RetailSaleModel>> columns();
    static RetailSaleModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// One product line of a sale; name, sku and prices are the line's own, not looked up through
// productId.
struct RetailSaleItemModel
{
    CompactOptional<qint64> id;
    qint64 saleId = 0;
    qint64 productId = 0;
    RecordText productName;
    RecordText productSku;
    qint64 quantity = 0;
    double costPrice = 0.0;
    double sellPrice = 0.0;
    double lineTotal = 0.0;
    double lineCost = 0.0;
    double lineProfit = 0.0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "RetailSaleItemModel";
    static std::span<const RecordColumn<RetailSaleItemModel>> columns();
    static RetailSaleItemModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// The header of one return. The refund is the sum of what it takes off the sale's debt and what is
// paid back in cash.
struct RetailSaleReturnModel
{
    std::optional<qint64> id;
    qint64 saleId = 0;
    QString receiptNo;
    double refundAmount = 0.0;
    double debtReductionAmount = 0.0;
    double cashRefundAmount = 0.0;
    double costAmount = 0.0;
    double profitImpact = 0.0;
    QString note;
    qint64 returnedAt = 0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "RetailSaleReturnModel";
    static std::span<const RecordColumn<RetailSaleReturnModel>> columns();
    static RetailSaleReturnModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// Numbers and implicitly shared strings, like a product: a new return goes in at the top of
// its list, and the list moves returns as bytes.
Q_DECLARE_TYPEINFO(RetailSaleReturnModel, Q_RELOCATABLE_TYPE);

// One returned line. Its profit impact is lineRefund less lineCost, so 9 refunded on goods that
// cost 6 gives 3.
struct RetailSaleReturnItemModel
{
    std::optional<qint64> id;
    qint64 returnId = 0;
    qint64 saleId = 0;
    qint64 saleItemId = 0;
    qint64 productId = 0;
    QString productName;
    qint64 quantity = 0;
    double costPrice = 0.0;
    double sellPrice = 0.0;
    double lineRefund = 0.0;
    double lineCost = 0.0;
    double lineProfitImpact = 0.0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "RetailSaleReturnItemModel";
    static std::span<const RecordColumn<RetailSaleReturnItemModel>> columns();
    static RetailSaleReturnItemModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// Likewise for a return's lines.
Q_DECLARE_TYPEINFO(RetailSaleReturnItemModel, Q_RELOCATABLE_TYPE);

// One delivery of one product from a supplier; unitCost is the price of a single piece.
struct RetailSupplierPurchaseModel
{
    std::optional<qint64> id;
    qint64 productId = 0;
    QString productName;
    QString supplierName;
    QString supplierPhone;
    QString invoiceNo;
    qint64 quantity = 0;
    double unitCost = 0.0;
    QString note;
    qint64 purchasedAt = 0;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "RetailSupplierPurchaseModel";
    static std::span<const RecordColumn<RetailSupplierPurchaseModel>> columns();
    static RetailSupplierPurchaseModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};
