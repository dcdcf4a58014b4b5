#include "data/app_database.h"

#include "data/row_writes.h"
#include "data/store_error.h"
#include "data/table_reads.h"
#include "platform/clock.h"

#include <QtCore/QSet>

#include <sqlite3.h>

namespace {

// The statements of a sale beside the rows it inserts, kept by the connection once run or
// prepared ahead.
const QString kProductExists = QStringLiteral("SELECT 1 FROM retail_products WHERE id = ?");
const QString kTakeStock = QStringLiteral("UPDATE retail_products SET quantity = quantity - ?, updatedAt = ? "
                                          "WHERE id = ? AND quantity >= ?");

} // namespace

qint64 CashierWrites::insertRetailSaleAndConsumeStock(const std::vector<RetailSaleItemModel>& items,
                                                      const RetailSaleModel& sale, WriteAlongside* alongside)
{
    if (items.empty())
        throw StoreError(QStringLiteral("RETAIL_SALE_ITEMS_EMPTY"));
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    if (alongside)
        m_store.writeAlongside(*alongside);

    QSet<qint64> seen;
    SqlStatement exists(db, kProductExists);
    for (const RetailSaleItemModel& line : items) {
        if (line.productId <= 0 || line.quantity <= 0)
            throw StoreError(QStringLiteral("RETAIL_SALE_ITEM_INVALID"));
        if (seen.contains(line.productId))
            continue;
        exists.reset();
        exists.bind(1, line.productId);
        if (!exists.step())
            throw StoreError(QStringLiteral("RETAIL_PRODUCT_NOT_FOUND"));
        seen.insert(line.productId);
    }

    RetailSaleModel header = sale;
    header.id.reset();
    const qint64 saleId = insertRow(db, Schema::table(u"retail_sales"), withoutId(header.toMap()));
    const qint64 stampMs = sale.createdAt >= 1 ? sale.createdAt : Clock::instance().nowMs();

    // Relative and guarded, never the quantity the cashier's list showed: a sale or a sync
    // that took units since the last reload is counted, and a line the shelf can no longer
    // cover refuses the whole sale.
    // Never clamped from above: a stock past the limit after returns keeps every unit it holds.
    SqlStatement take(db, kTakeStock);
    const Schema::Table& lines = Schema::table(u"retail_sale_items");
    for (const RetailSaleItemModel& given : items) {
        take.reset();
        take.bind(1, given.quantity).bind(2, stampMs).bind(3, given.productId).bind(4, given.quantity);
        take.run();
        // The rows the guarded update itself changed (its triggers' rows not counted), as
        // SQL's changes() gives them, without a statement of its own.
        if (sqlite3_changes(db.handle()) != 1)
            throw StoreError(QStringLiteral("RETAIL_STOCK_INSUFFICIENT"));
        RetailSaleItemModel line = given;
        line.id.reset();
        line.saleId = saleId;
        insertRow(db, lines, withoutId(line.toMap()));
    }
    if (!sale.customerPhone.isEmpty())
        m_store.tickets().upsertCustomer(sale.customerName, sale.customerPhone);
    transaction.commit();
    return saleId;
}

void CashierWrites::prepareSaleStatements()
{
    SqlConnection& db = m_store.database();
    // The statements kept from before the change tracker put its triggers and function in
    // (the transaction's, the tracker's own look at the versions) were expired by it, and
    // each was compiled again inside the first sale.
    db.prepareExpiredAgain();
    // Each statement goes back to the connection prepared as it is destroyed. Compiling them
    // (with the change tracker's triggers on every table they write) was about a quarter of
    // the first sale after start-up.
    QStringList statements = {
        kProductExists,
        kTakeStock,
        insertTextFor<RetailSaleModel>(Schema::table(u"retail_sales")),
        insertTextFor<RetailSaleItemModel>(Schema::table(u"retail_sale_items")),
        AppDatabase::saveSettingText(),
    };
    // The reload after the sale reads back the rows it wrote.
    for (const char* table : {"retail_sales", "retail_sale_items", "retail_products"})
        if (const TableOrder* order = findTableOrder(QString::fromLatin1(table)))
            statements.append(order->selectById());
    for (const QString& sql : statements)
        SqlStatement prepared(db, sql);
    // The last pages of the trees a sale appends to, read into the connection's cache: the
    // start-up read the tables on other connections, so the first sale read them from the
    // file. Run once, not kept.
    db.exec(QStringLiteral("SELECT max(id) FROM retail_sales; SELECT max(createdAt) FROM retail_sales; "
                           "SELECT max(id) FROM retail_sale_items; SELECT max(saleId) FROM retail_sale_items; "
                           "SELECT max(updatedAt) FROM retail_products;"));
}

qint64 CashierWrites::insertRetailProduct(const RetailProductModel& product, const WriteAlongside* alongside)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    if (alongside)
        m_store.writeAlongside(*alongside);
    const qint64 id = insertRow(db, Schema::table(u"retail_products"), withoutId(product.toMap()));
    transaction.commit();
    return id;
}

int CashierWrites::updateRetailProductFromForm(const RetailProductModel& product, bool writeQuantity,
                                               const WriteAlongside* alongside)
{
    if (!product.id)
        return 0;
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    const SqlRow full = withoutId(product.toMap());
    SqlRow row;
    for (int i = 0; i < full.size(); ++i) {
        if (!writeQuantity && full.name(i) == u"quantity")
            continue;
        row.append(full.name(i), full.value(i));
    }
    const int changed = updateRow(db, Schema::table(u"retail_products"), row, SqlValue(*product.id));
    if (changed == 0)
        return 0;  // nothing to commit: a counter drawn for a product that is gone is not kept
    if (alongside)
        m_store.writeAlongside(*alongside);
    transaction.commit();
    return changed;
}

int CashierWrites::updateRetailProduct(const RetailProductModel& product)
{
    return updateRow(m_store.database(), Schema::table(u"retail_products"), withoutId(product.toMap()),
                     idValue(product.id));
}
