/*
 * Runs each part purchase, sale, payment and return as one transaction whose commit comes last, so
 * a StoreError or the plain return of a refused payment leaves the stored rows as they were.
 * Purchases, payments and returns first read the stored rows and check the request against them; a
 * sale leaves that check to the stock helper. What a sale owes is worked out again for each
 * payment and return, from the sale row and the sums of its return rows.
 */
#include "data/part_sale_store.h"

#include "data/app_database.h"

#include "data/part_sale_money.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <algorithm>

namespace {

InventorySaleModel storedSale(SqlConnection& db, qint64 saleId)
{
    const auto row = firstRow(db, QStringLiteral("SELECT * FROM inventory_sales WHERE id = ?"), {saleId});
    if (!row)
        throw StoreError(QStringLiteral("INVENTORY_SALE_NOT_FOUND"));
    return InventorySaleModel::fromMap(*row);
}

// The stored returns of a sale, summed afresh inside the caller's transaction.
struct ReturnedSoFar
{
    qint64 quantity = 0;
    double refund = 0.0;
    double cashRefund = 0.0;
};

// SUM over no rows gives NULL, so COALESCE turns a sale without returns into three zeros. Call it
// inside the transaction that writes the payment or return, or the sums could be out of date by
// then.
ReturnedSoFar returnedSoFar(SqlConnection& db, qint64 saleId)
{
    SqlStatement st(db, QStringLiteral("SELECT COALESCE(SUM(quantity), 0), COALESCE(SUM(refundAmount), 0), "
                                       "COALESCE(SUM(cashRefundAmount), 0) FROM inventory_sale_returns WHERE saleId = ?"));
    st.bind(1, saleId);
    ReturnedSoFar sum;
    if (st.step()) {
        sum.quantity = st.column(0).toInteger();
        sum.refund = st.column(1).toReal();
        sum.cashRefund = st.column(2).toReal();
    }
    return sum;
}

} // namespace

namespace PartSaleStore {

qint64 insertInventoryPurchaseAndRestock(AppDatabase& store, const InventoryPurchaseModel& purchase)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const auto row = firstRow(db, QStringLiteral("SELECT * FROM inventory_items WHERE id = ?"), {purchase.itemId});
    if (!row)
        throw StoreError(QStringLiteral("INVENTORY_ITEM_NOT_FOUND"));
    // Read before the restock, so its quantity is the old stock and its supplier and cost are the
    // values kept when the purchase gives none. With 9,999,990 in stock there is room for 9 more,
    // so a purchase of 10 is refused.
    const InventoryItemModel item = InventoryItemModel::fromMap(*row);
    // Refused rather than held at the limit: a clamp would drop units the row says were bought.
    if (purchase.quantity > kMaxStockQuantity - item.quantity)
        throw StoreError(QStringLiteral("INVENTORY_STOCK_LIMIT"));
    const qint64 now = Clock::instance().nowMs();
    store.stock().addInventoryStock(purchase.itemId, purchase.quantity, now);
    const QString supplierName = purchase.supplierName.trimmed();
    const QString supplierPhone = purchase.supplierPhone.trimmed();
    // The last purchase with a cost sets the part's cost; no averaging.
    db.execute(QStringLiteral("UPDATE inventory_items SET supplierName = ?, supplierPhone = ?, unitCost = ? WHERE id = ?"),
               {supplierName.isEmpty() ? item.supplierName : supplierName,
                supplierPhone.isEmpty() ? item.supplierPhone : supplierPhone,
                purchase.unitCost > 0 ? purchase.unitCost : item.unitCost, purchase.itemId});
    const qint64 id = insertRow(db, Schema::table(u"inventory_purchases"), withoutId(purchase.toMap()));
    transaction.commit();
    return id;
}

qint64 insertInventorySaleAndConsumeStock(AppDatabase& store, const InventorySaleModel& sale)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    // Stock is taken before the sale row is written, so a sale the part cannot cover throws here
    // and no row is stored. A createdAt below 1 is replaced by the clock for the stock change
    // only; the sale row keeps the value it came with.
    store.stock().takeInventoryStock(sale.itemId, sale.quantity, sale.createdAt >= 1 ? sale.createdAt : Clock::instance().nowMs());
    const qint64 id = insertRow(db, Schema::table(u"inventory_sales"), withoutId(sale.toMap()));
    transaction.commit();
    return id;
}

PaymentOutcome recordInventorySalePayment(AppDatabase& store, qint64 saleId, double amount)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const InventorySaleModel sale = storedSale(db, saleId);
    const ReturnedSoFar returned = returnedSoFar(db, saleId);
    PaymentOutcome outcome;
    outcome.remainingBefore = partSaleRemaining(sale.totalAmount, sale.paidAmount, returned.refund, returned.cashRefund);
    outcome.paidAmount = sale.paidAmount;
    const double paying = roundMoney2(amount);
    // A refusal is no error: the outcome goes back with recorded false and the old paid amount.
    // With 50 owed, a payment of 50 passes and 50.01 is refused, as it exceeds 50.001; an amount
    // of 0.004 rounds to 0 and is refused too.
    if (outcome.remainingBefore <= kMoneyTolerance || paying <= 0 || paying > outcome.remainingBefore + kMoneyTolerance)
        return outcome;
    outcome.paidAmount = roundMoney2(sale.paidAmount + paying);
    const int changed = db.execute(QStringLiteral("UPDATE inventory_sales SET paidAmount = ? WHERE id = ?"),
                                   {outcome.paidAmount, saleId});
    if (changed != 1)
        throw StoreError(QStringLiteral("INVENTORY_SALE_NOT_FOUND"));
    transaction.commit();
    // Set only once the commit has gone through, so a true value means the new paid amount is
    // stored.
    outcome.recorded = true;
    return outcome;
}

InventorySaleReturnModel insertInventorySaleReturnAndRestock(AppDatabase& store, const InventorySaleReturnModel& request)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const InventorySaleModel sale = storedSale(db, request.saleId);
    const ReturnedSoFar returned = returnedSoFar(db, request.saleId);
    // Earlier returns count against the units sold: of 5 sold with 3 already returned, 2 are left,
    // so a request for 3 is refused.
    if (request.quantity < 1 || sale.quantity - returned.quantity < request.quantity)
        throw StoreError(QStringLiteral("RETURN_QUANTITY_INVALID"));
    const qint64 stamp = request.createdAt >= 1 ? request.createdAt : Clock::instance().nowMs();

    // Item, receipt number, prices and cost are copied from the stored sale, so whatever the
    // request holds for them has no effect.
    InventorySaleReturnModel row;
    row.saleId = request.saleId;
    row.receiptNo = sale.receiptNo;
    row.itemId = sale.itemId;
    row.itemName = sale.itemName;
    row.quantity = request.quantity;
    row.unitCost = sale.unitCost;
    row.sellUnitPrice = sale.sellUnitPrice;
    // What the stored rows still owe takes the return's value first; only the rest is cash.
    const SaleReturnFigures figures = saleReturnFigures(
        sale, request.quantity, partSaleRemaining(sale.totalAmount, sale.paidAmount, returned.refund, returned.cashRefund));
    // A sale of 100 with 60 paid owes 40. Returning 2 units at 25 gives a refund of 50, of which
    // 40 reduces the debt and 10 is cash. The next read then finds a net total of 50 and 50
    // effectively paid, so nothing is owed.
    row.refundAmount = figures.refundAmount;
    row.debtReductionAmount = figures.debtReduction;
    row.cashRefundAmount = figures.cashRefund;
    row.costAmount = figures.costAmount;
    row.profitImpact = figures.profitImpact;
    row.note = request.note.trimmed();
    row.returnedAt = request.returnedAt >= 1 ? request.returnedAt : stamp;
    row.createdAt = stamp;

    // The restock and the return row share the transaction, so a failure in either keeps both out.
    // The part comes from the stored sale, not from the request.
    store.stock().addInventoryStock(sale.itemId, request.quantity, stamp);
    row.id = insertRow(db, Schema::table(u"inventory_sale_returns"), withoutId(row.toMap()));
    transaction.commit();
    return row;
}

} // namespace PartSaleStore
