// The spare-parts tab on the large workshop's 10,000 parts with 200,000 more part sales (a
// tenth of them partly returned, every seventh on credit): one search keystroke (filter,
// order and the copies the cards' model holds), opening the tab (figures, tab counts and the
// 20 newest rows of each log with their money), and filling 10,000 missing stock codes.
// Each is set beside SQLite alone doing the same reads or writes.
#include "large_workshop.h"

#include "data/app_database.h"
#include "data/spare_part_store.h"
#include "inventory/rules/sale_money.h"
#include "inventory/rules/spare_parts_rules.h"
#include "inventory/rules/stock_alerts.h"
#include "inventory/rules/stock_codes.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

namespace {

// Indexed by the benchmark argument, so DenseRange(0, 3) has to match the number of entries. Keep
// them in lower case: the SQLite search lowers the row's text but not the query, so a capital
// letter would never match there.
const char* const kQueries[] = {"a", "scr", "part 19", "07"};

// Builds the database folder on the first call and returns the same path afterwards. The temporary
// directory is static too, so the files last until the process ends, and it is declared first
// because the lambda uses it.
const QString& sparePartsFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = dir.filePath(QStringLiteral("spare_parts"));
        AppDatabase::resetForTests(f);
        SqlConnection& db = AppDatabase::instance().database();
        LargeWorkshopSize size;
        size.customers = 2000;
        size.tickets = 2000;
        size.sales = 2000;
        generateLargeWorkshop(db, size);
        // One transaction covers all the sales and returns. Without it SQLite would commit each
        // insert separately, and the setup would take far longer.
        SqlTransaction transaction(db);
        // The count doubles as the highest id: the loop takes the parts to be numbered from 1
        // without gaps. It must not be zero, since it is the divisor below.
        const qint64 parts = db.queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_items"));
        // The fixed amounts agree with each other: 3 pieces at cost 10 make 30, at price 18 they
        // make 54, and the profit is 24. Change them together.
        SqlStatement sale(db, QStringLiteral(
            "INSERT INTO inventory_sales (receiptNo, itemId, itemName, buyerName, quantity, unitCost, sellUnitPrice, "
            "totalCost, totalAmount, paidAmount, profit, soldAt, createdAt) VALUES (?, ?, ?, 'Buyer', 3, 10, 18, 30, 54, ?, 24, ?, ?)"));
        // One piece of the three comes back, so the row carries one unit's money: refund 18, cost
        // 10, profit impact 8.
        SqlStatement back(db, QStringLiteral(
            "INSERT INTO inventory_sale_returns (saleId, itemId, quantity, refundAmount, cashRefundAmount, costAmount, profitImpact, "
            "returnedAt, createdAt) VALUES (?, ?, 1, 18, 18, 10, 8, ?, ?)"));
        for (int i = 0; i < 200000; ++i) {
            // Sales go round the parts in turn. With 10,000 parts, i = 9,999 sells part 10,000 and
            // i = 10,000 starts again at part 1, which gives each part 20 of these sales.
            const qint64 item = 1 + (i % parts);
            // Each sale is 60,000 after the one before, so no two of these share a soldAt and
            // newest-first order is definite. The cast comes before the multiplication because
            // 199,999 * 60,000 does not fit a 32-bit int.
            const qint64 at = 1'700'000'000'000LL + qint64(i) * 60'000;
            sale.reset();
            // Where i divides by 7, 20 of the 54 is paid and 34 stays owed; the rest are paid in
            // full. Multiples of 70 are both on credit and partly returned.
            sale.bind(1, QStringLiteral("PS-%1").arg(i)).bind(2, item).bind(3, QStringLiteral("Part %1").arg(item))
                .bind(4, i % 7 == 0 ? 20.0 : 54.0).bind(5, at).bind(6, at).run();
            if (i % 10 == 0) {
                back.reset();
                // The row id is still the sale's here, because it is read before this insert runs
                // and replaces it.
                back.bind(1, db.lastInsertRowId()).bind(2, item).bind(3, at + 1000).bind(4, at + 1000).run();
            }
        }
        transaction.commit();
        AppDatabase::resetForTests();
        return f;
    }();
    return folder;
}

// The rows in memory that the page's rules work on. searchTexts runs parallel to items: entry i is
// the text of item i, so neither may be reordered alone.
struct Lists
{
    std::vector<InventoryItemModel> items;
    std::vector<RetailProductModel> products;
    std::vector<InventoryPurchaseModel> purchases;
    std::vector<InventorySaleModel> sales;
    std::vector<InventorySaleReturnModel> returns;
    std::vector<InventoryDamageModel> damages;
    std::vector<QString> searchTexts;
};

// Loads the lists once. The first call also points AppDatabase at the spare-parts folder, which is
// why the SQLite benchmarks call it and ignore the result. The lists are a snapshot: later changes
// to the stock codes in the database do not reach them.
const Lists& lists()
{
    static const Lists l = [] {
        AppDatabase::resetForTests(sparePartsFolder());
        AppDatabase& store = AppDatabase::instance();
        Lists out;
        out.items = store.reads().getInventoryItems();
        out.products = store.reads().getRetailProducts();
        out.purchases = store.reads().getInventoryPurchases();
        out.sales = store.reads().getInventorySales();
        out.returns = store.reads().getInventorySaleReturns();
        out.damages = store.reads().getInventoryDamages();
        // Prepared once, outside any timing. "No location" is the same text that the SQLite search
        // joins in, so both sides search for it alike.
        for (const InventoryItemModel& item : out.items)
            out.searchTexts.push_back(SpareParts::searchText(item, QStringLiteral("No location")));
        return out;
    }();
    return l;
}

void BM_SparePartsSearchKeystroke(benchmark::State& state)
{
    const Lists& l = lists();
    const QString query = QString::fromLatin1(kQueries[state.range(0)]);
    size_t rows = 0;
    for (auto _ : state) {
        // The result holds positions in l.items, already in display order, so the copies below
        // follow it directly.
        const std::vector<size_t> kept = SpareParts::filterAndOrder(l.items, l.searchTexts, query, false);
        std::vector<InventoryItemModel> cards;
        cards.reserve(kept.size());
        for (size_t i : kept)
            cards.push_back(l.items[i]);
        rows = cards.size();
        benchmark::DoNotOptimize(cards.data());
    }
    state.counters["rows"] = double(rows);
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_SparePartsSearchKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SparePartsSearchSqliteFloor(benchmark::State& state)
{
    lists();
    SqlConnection& db = AppDatabase::instance().database();
    // Prepared outside the loop, so only binding and reading are timed. The comparison yields 1 or
    // 0, so DESC puts low parts first. Joining with || gives NULL if one column is NULL, and such
    // a row would drop out.
    SqlStatement st(db, QStringLiteral(
        "SELECT * FROM inventory_items WHERE instr(lower(name || ' ' || sku || ' ' || category || ' No location ' || note "
        "|| ' ' || supplierName || ' ' || supplierPhone), ?) > 0 "
        "ORDER BY (quantity <= minQuantity) DESC, quantity ASC, updatedAt DESC"));
    const QString query = QString::fromLatin1(kQueries[state.range(0)]);
    for (auto _ : state) {
        st.reset();
        st.bind(1, query);
        benchmark::DoNotOptimize(touchRows(st));
    }
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_SparePartsSearchSqliteFloor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// What the page computes when the tab opens after a reload: the returns grouped by sale,
// the figures, the counts and the 20 newest rows of each log with their money.
void BM_SparePartsOpenTab(benchmark::State& state)
{
    const Lists& l = lists();
    for (auto _ : state) {
        const SaleReturnsIndex returns(l.returns);
        qint64 low = 0;
        for (const InventoryItemModel& item : l.items)
            low += SpareParts::isLow(item) ? 1 : 0;
        // Every result is added into one number that reaches DoNotOptimize, which keeps the
        // compiler from dropping the work. The sum itself has no meaning.
        double figures = SpareParts::stockValue(l.items) + SpareParts::damageLoss(l.damages);
        figures += double(lowStockAlerts(l.items, l.products).size() + l.purchases.size() + l.sales.size() + low);
        for (const auto& p : SpareParts::recentPurchases(l.purchases, 20))
            figures += double(p.quantity) * p.unitCost;
        for (const auto& d : SpareParts::recentDamages(l.damages, 20))
            figures += d.totalCost;
        for (const auto& s : SpareParts::recentSales(l.sales, 20))
            figures += returns.netTotal(s) + returns.netProfit(s) + double(returns.returnedQuantity(s) + returns.returnableQuantity(s));
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_SparePartsOpenTab)->Unit(benchmark::kMillisecond);

void BM_SparePartsOpenTabSqliteFloor(benchmark::State& state)
{
    lists();
    SqlConnection& db = AppDatabase::instance().database();
    // Yields a single row: the totals over the parts, with scalar subqueries for the other tables.
    // Summing a comparison counts the rows where it holds, and damages returned to the supplier
    // add no loss.
    SqlStatement figures(db, QStringLiteral(
        "SELECT COUNT(*), SUM(quantity * unitCost), SUM(quantity <= minQuantity), "
        "(SELECT COUNT(*) FROM inventory_purchases), (SELECT COUNT(*) FROM inventory_damages), "
        "(SELECT COUNT(*) FROM inventory_sales), "
        "(SELECT SUM(CASE WHEN resolution = 'return_to_supplier' THEN 0 ELSE totalCost END) FROM inventory_damages), "
        "(SELECT COUNT(*) FROM retail_products WHERE quantity <= minQuantity) FROM inventory_items"));
    SqlStatement purchases(db, QStringLiteral("SELECT * FROM inventory_purchases ORDER BY purchasedAt DESC, id DESC LIMIT 20"));
    SqlStatement damages(db, QStringLiteral("SELECT * FROM inventory_damages ORDER BY damagedAt DESC, id DESC LIMIT 20"));
    // The limit applies before the join, and returns are grouped to one row per sale, so the join
    // cannot multiply the 20 sales. Sales without returns stay, with zeros.
    SqlStatement sales(db, QStringLiteral(
        "SELECT s.*, IFNULL(r.q, 0), IFNULL(r.refund, 0), IFNULL(r.impact, 0) FROM "
        "(SELECT * FROM inventory_sales ORDER BY soldAt DESC, id DESC LIMIT 20) s LEFT JOIN "
        "(SELECT saleId, SUM(quantity) AS q, SUM(refundAmount) AS refund, SUM(profitImpact) AS impact "
        "FROM inventory_sale_returns GROUP BY saleId) r ON r.saleId = s.id"));
    for (auto _ : state) {
        qint64 touched = 0;
        for (SqlStatement* st : {&figures, &purchases, &damages, &sales}) {
            st->reset();
            touched += touchRows(*st);
        }
        benchmark::DoNotOptimize(touched);
    }
}
BENCHMARK(BM_SparePartsOpenTabSqliteFloor)->Unit(benchmark::kMillisecond);

// 10,000 parts without a code: the series draws and the one transaction that writes them.
void BM_StockCodeCompletion(benchmark::State& state)
{
    lists();
    AppDatabase& store = AppDatabase::instance();
    SqlConnection& db = store.database();
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration filled the codes, so they are cleared again, untimed. The items
        // are then read afresh because the snapshot in lists() still holds the old codes.
        db.execute(QStringLiteral("UPDATE inventory_items SET sku = ''"));
        const std::vector<InventoryItemModel> items = store.reads().getInventoryItems();
        const std::vector<RetailProductModel> products = store.reads().getRetailProducts();
        state.ResumeTiming();
        StockCodes::Series series(StockCodes::kInventoryPrefix, 0, items, products);
        std::vector<std::pair<qint64, QString>> codes;
        codes.reserve(items.size());
        for (const InventoryItemModel& item : items) {
            if (item.id && item.sku.trimmed().isEmpty())
                codes.emplace_back(*item.id, series.next().code);
        }
        WriteAlongside alongside;
        // Read the counter only after the last draw, so that the stored value covers every code
        // handed out above.
        alongside.counters = {{StockCodes::kInventorySequenceKey, QString::number(series.counter())}};
        SparePartStore::fillMissingStockCodes(store, codes, {}, alongside);
    }
}
BENCHMARK(BM_StockCodeCompletion)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StockCodeCompletionRawFloor(benchmark::State& state)
{
    lists();
    SqlConnection& db = AppDatabase::instance().database();
    std::vector<std::pair<qint64, QString>> codes;
    // The size is taken before the new entry is added, so the numbers run 1, 2, 3 and each part
    // gets its own code. Formatting happens here, outside the timing.
    for (const InventoryItemModel& item : lists().items)
        codes.emplace_back(*item.id, StockCodes::format(StockCodes::kInventoryPrefix, qint64(codes.size() + 1)));
    for (auto _ : state) {
        state.PauseTiming();
        db.execute(QStringLiteral("UPDATE inventory_items SET sku = ''"));
        state.ResumeTiming();
        // The transaction, the statement's preparation and the commit all fall inside the timed
        // part; only the clearing is left out.
        SqlTransaction transaction(db);
        SqlStatement update(db, QStringLiteral("UPDATE inventory_items SET sku = ? WHERE id = ?"));
        for (const auto& [id, code] : codes) {
            update.reset();
            update.bind(1, code).bind(2, id).run();
        }
        transaction.commit();
    }
}
BENCHMARK(BM_StockCodeCompletionRawFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
