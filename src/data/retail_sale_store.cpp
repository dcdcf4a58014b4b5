#include "data/retail_sale_store.h"

#include "data/app_database.h"
#include "data/part_sale_money.h"
#include "data/record_columns.h"
#include "data/retail_sale_money.h"
#include "data/retail_stock.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <QtCore/QHash>

#include <cstring>

namespace {

// The stored sale, read by `sql` (its id bound): only the columns a caller needs (its other
// fields are left at their defaults).
// What a return needs of a sale: its receipt and the money its refund is split by, then what
// its earlier returns refunded and paid back in cash (columns 5 and 6), in the same read.
const QString kSaleForReturn = QStringLiteral(
    "SELECT id, receiptNo, subtotal, total, paidAmount, "
    "(SELECT COALESCE(SUM(r.refundAmount), 0) FROM retail_sale_returns r WHERE r.saleId = retail_sales.id), "
    "(SELECT COALESCE(SUM(r.cashRefundAmount), 0) FROM retail_sale_returns r WHERE r.saleId = retail_sales.id) "
    "FROM retail_sales WHERE id = ? LIMIT 1");
// The record's columns among them, as the query names and orders them.
constexpr const char* kSaleForReturnColumns[] = {"id", "receiptNo", "subtotal", "total", "paidAmount"};
// What a payment needs of a sale: its total and what was paid.
const QString kSaleMoney = QStringLiteral("SELECT total, paidAmount FROM retail_sales WHERE id = ? LIMIT 1");
constexpr const char* kSaleMoneyColumns[] = {"total", "paidAmount"};

// The record fromMap() makes of a stepped statement's row, read by the record's own column
// readers from the columns `names` gives in the order the query returns them, without a map
// of the row built for a handful of values: a field the query leaves out reads as NULL, as
// fromMap reads a column the row lacks.
template <typename Record, size_t N>
Record recordFromColumns(const SqlStatement& st, const char* const (&names)[N])
{
    Record record;
    for (const RecordColumn<Record>& column : Record::columns()) {
        if (!column.inRecord())
            continue;
        SqlValue value;
        for (size_t at = 0; at < N; ++at) {
            if (std::strcmp(names[at], column.latinName) == 0) {
                value = st.column(int(at));
                break;
            }
        }
        column.read(record, value, {Record::kRecordName, column.latinName});
    }
    return record;
}

struct EarlierReturns
{
    double refund = 0.0;
    double cashRefund = 0.0;
};

template <size_t N>
RetailSaleModel storedSale(SqlConnection& db, qint64 saleId, const QString& sql, const char* const (&columns)[N],
                           EarlierReturns* earlier = nullptr)
{
    SqlStatement st(db, sql);
    st.bind(1, saleId);
    if (!st.step())
        throw StoreError(QStringLiteral("RETAIL_SALE_NOT_FOUND"));
    if (earlier) {
        earlier->refund = st.column(5).toReal();
        earlier->cashRefund = st.column(6).toReal();
    }
    return recordFromColumns<RetailSaleModel>(st, columns);
}

EarlierReturns earlierReturns(SqlConnection& db, qint64 saleId)
{
    SqlStatement st(db, QStringLiteral("SELECT COALESCE(SUM(refundAmount), 0), COALESCE(SUM(cashRefundAmount), 0) "
                                       "FROM retail_sale_returns WHERE saleId = ?"));
    st.bind(1, saleId);
    EarlierReturns sums;
    if (st.step()) {
        sums.refund = st.column(0).toReal();
        sums.cashRefund = st.column(1).toReal();
    }
    return sums;
}

} // namespace

namespace RetailSaleStore {

StoredReturn insertRetailSaleReturnAndRestock(AppDatabase& store, const std::vector<RetailSaleReturnItemModel>& lines,
                                              const RetailSaleReturnModel& request)
{
    if (lines.empty())
        throw StoreError(QStringLiteral("RETAIL_RETURN_ITEMS_EMPTY"));
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    EarlierReturns earlier;
    const RetailSaleModel sale = storedSale(db, request.saleId, kSaleForReturn, kSaleForReturnColumns, &earlier);
    const qint64 saleId = *sale.id;

    QHash<qint64, RetailSaleItemModel> saleLines;
    QHash<qint64, qint64> asked;     // units asked per sale line in this call
    QHash<qint64, qint64> returned;  // units stored on earlier returns, per sale line
    QHash<qint64, bool> products;
    // What a returned line is worked out from (its other fields stay at their defaults), then
    // the units of it stored on earlier returns (column 7), in the same read.
    SqlStatement readLine(db, QStringLiteral("SELECT id, saleId, productId, productName, quantity, costPrice, sellPrice, "
                                             "(SELECT COALESCE(SUM(r.quantity), 0) FROM retail_sale_return_items r "
                                             "WHERE r.saleItemId = retail_sale_items.id) "
                                             "FROM retail_sale_items WHERE id = ? AND saleId = ? LIMIT 1"));
    static constexpr const char* kReturnedLineColumns[] = {"id", "saleId", "productId", "productName", "quantity", "costPrice", "sellPrice"};
    SqlStatement readProduct(db, QStringLiteral("SELECT 1 FROM retail_products WHERE id = ? LIMIT 1"));
    std::vector<RetailSaleMoney::Request> requests;
    requests.reserve(lines.size());
    for (const RetailSaleReturnItemModel& given : lines) {
        if (given.saleItemId < 1 || given.quantity < 1)
            throw StoreError(QStringLiteral("RETURN_QUANTITY_INVALID"));
        auto line = saleLines.find(given.saleItemId);
        if (line == saleLines.end()) {
            readLine.reset();
            readLine.bind(1, given.saleItemId).bind(2, saleId);
            if (!readLine.step())
                throw StoreError(QStringLiteral("RETAIL_SALE_ITEM_NOT_FOUND"));
            returned.insert(given.saleItemId, readLine.column(7).toInteger());
            line = saleLines.insert(given.saleItemId, recordFromColumns<RetailSaleItemModel>(readLine, kReturnedLineColumns));
        }
        const qint64 total = asked.value(given.saleItemId) + given.quantity;
        if (line->quantity - returned.value(given.saleItemId) < total)
            throw StoreError(QStringLiteral("RETURN_QUANTITY_INVALID"));
        asked.insert(given.saleItemId, total);
        if (!products.contains(line->productId)) {
            readProduct.reset();
            readProduct.bind(1, line->productId);
            if (!readProduct.step())
                throw StoreError(QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
            products.insert(line->productId, true);
        }
        requests.emplace_back(*line, given.quantity);
    }

    const qint64 stamp = request.createdAt >= 1 ? request.createdAt : Clock::instance().nowMs();
    RetailSaleMoney::ReturnFigures figures = RetailSaleMoney::returnFigures(sale, requests, earlier.refund, earlier.cashRefund, stamp);

    StoredReturn stored;
    RetailSaleReturnModel& header = stored.header;
    header.saleId = saleId;
    header.receiptNo = sale.receiptNo;
    header.refundAmount = figures.refund;
    header.debtReductionAmount = figures.debtReduction;
    header.cashRefundAmount = figures.cashRefund;
    header.costAmount = figures.cost;
    header.profitImpact = figures.profitImpact;
    header.note = request.note.trimmed();
    header.returnedAt = request.returnedAt >= 1 ? request.returnedAt : stamp;
    header.createdAt = stamp;
    static const QString insertReturn = insertTextFor<RetailSaleReturnModel>(Schema::table(u"retail_sale_returns"));
    header.id = insertRecord(db, insertReturn, header);

    static const QString insertReturnLine = insertTextFor<RetailSaleReturnItemModel>(Schema::table(u"retail_sale_return_items"));
    for (RetailSaleReturnItemModel& line : figures.lines) {
        RetailStock::add(store, line.productId, line.quantity, stamp);
        line.returnId = *header.id;
        line.id = insertRecord(db, insertReturnLine, line);
    }
    stored.lines = std::move(figures.lines);
    transaction.commit();
    return stored;
}

PaymentOutcome recordRetailSalePayment(AppDatabase& store, qint64 saleId, double amount)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const RetailSaleModel sale = storedSale(db, saleId, kSaleMoney, kSaleMoneyColumns);
    const EarlierReturns returns = earlierReturns(db, saleId);
    PaymentOutcome outcome;
    outcome.remainingBefore = RetailSaleMoney::remaining(sale, returns.refund, returns.cashRefund);
    outcome.paidAmount = sale.paidAmount;
    const double paying = roundMoney2(amount);
    if (outcome.remainingBefore <= kMoneyTolerance || paying <= 0 || paying > outcome.remainingBefore + kMoneyTolerance)
        return outcome;
    outcome.paidAmount = roundMoney2(sale.paidAmount + paying);
    const int changed = db.execute(QStringLiteral("UPDATE retail_sales SET paidAmount = ? WHERE id = ?"), {outcome.paidAmount, saleId});
    if (changed != 1)
        throw StoreError(QStringLiteral("RETAIL_SALE_NOT_FOUND"));
    transaction.commit();
    outcome.recorded = true;
    return outcome;
}

} // namespace RetailSaleStore
