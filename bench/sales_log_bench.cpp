// The sales log on the reference workshop (200,000 retail sales with their lines and returns): the
// log's figures and rows, and one sale's details sheet, rebuilt as after a reload, beside
// SQLite summing the same rows; and one return from the sheet's confirm until the lists are
// patched and the sheet redrawn, beside raw SQLite's same writes plus reading the changed
// rows back. Goals: under one frame (16 ms) and within 1.5x of SQLite (`x_floor`).
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "retail/retail_operations.h"
#include "retail/retail_sales_log_state.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

namespace {

struct Bench : BenchWorkshop
{
    std::unique_ptr<RetailOperations> operations;

    Bench()
    {
        AppDatabase::resetForTests(copyOfLargeWorkshop(folder.path()));
        workshop = controllerOffDisk();
        workshop->loadData();
        operations = std::make_unique<RetailOperations>(*workshop);
    }

    SqlConnection& db() { return AppDatabase::instance().database(); }

    // What a reload of the sales tables tells the pages.
    void announceReload()
    {
        Q_EMIT workshop->tablesReloaded({QStringLiteral("retail_sales"), QStringLiteral("retail_sale_items"),
                                         QStringLiteral("retail_sale_returns"), QStringLiteral("retail_sale_return_items")});
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

qint64 middleSaleId(Bench& b)
{
    const auto& sales = b.workshop->lists().retail().retailSales();
    return sales[sales.size() / 2].id.value_or(0);
}

// After a reload of the sales tables: the operations' indexes rebuilt, then (range 0) the
// log's chips summed and its model reset, (1) one details sheet filled, (2) both, as when a
// return is recorded from an open sheet.
void BM_SalesLogAfterReload(benchmark::State& state)
{
    Bench& b = bench();
    const bool withLog = state.range(0) != 1;
    const bool withDetails = state.range(0) != 0;
    std::unique_ptr<RetailSalesLogState> log;
    std::unique_ptr<RetailSaleDetailsState> details;
    if (withLog) {
        log = std::make_unique<RetailSalesLogState>();
        log->setOperations(b.operations.get());
    }
    if (withDetails) {
        details = std::make_unique<RetailSaleDetailsState>();
        details->setOperations(b.operations.get());
        details->load(double(middleSaleId(b)));
    }
    for (auto _ : state)
        b.announceReload();
    if (log)
        state.counters["sales"] = double(log->sales()->rowCount());
    if (details)
        state.counters["sheet_rows"] = double(details->summaryRows().size() + details->items().size());
    state.SetLabel(withLog && withDetails ? "log and sheet" : withLog ? "log" : "sheet");
}
BENCHMARK(BM_SalesLogAfterReload)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// SQLite summing the same rows: every sale with its returns' sums, then one sale's lines and
// returns.
void BM_SalesLogSqliteFloor(benchmark::State& state)
{
    Bench& b = bench();
    SqlStatement sums(b.db(), QStringLiteral(
        "SELECT s.id, s.total, s.paidAmount, s.profit, s.createdAt, COALESCE(r.refund, 0), COALESCE(r.cash, 0), "
        "COALESCE(r.impact, 0) FROM retail_sales s LEFT JOIN (SELECT saleId, SUM(refundAmount) AS refund, "
        "SUM(cashRefundAmount) AS cash, SUM(profitImpact) AS impact FROM retail_sale_returns GROUP BY saleId) r "
        "ON r.saleId = s.id"));
    SqlStatement lines(b.db(), QStringLiteral("SELECT * FROM retail_sale_items WHERE saleId = ?"));
    SqlStatement returns(b.db(), QStringLiteral("SELECT * FROM retail_sale_returns WHERE saleId = ? ORDER BY returnedAt DESC"));
    const qint64 sale = middleSaleId(b);
    for (auto _ : state) {
        sums.reset();
        double total = 0.0;
        while (sums.step())
            total += sums.column(1).toReal() - sums.column(5).toReal() + sums.column(3).toReal();
        benchmark::DoNotOptimize(total);
        lines.reset();
        lines.bind(1, sale);
        benchmark::DoNotOptimize(touchRows(lines));
        returns.reset();
        returns.bind(1, sale);
        benchmark::DoNotOptimize(touchRows(returns));
    }
}
BENCHMARK(BM_SalesLogSqliteFloor)->Unit(benchmark::kMillisecond);

// The sales whose first line still has a unit to return, latest first.
std::vector<qint64> returnableSales(Bench& b, size_t wanted)
{
    std::vector<qint64> out;
    for (const RetailSaleModel& sale : b.workshop->lists().retail().retailSales()) {
        const auto lines = b.operations->sales().saleItemsForRetailSale(sale.id);
        if (!lines.empty() && b.operations->sales().retailSaleItemReturnableQuantity(lines.front()) >= 1)
            out.push_back(*sale.id);
        if (out.size() == wanted)
            break;
    }
    return out;
}

// The same writes by hand: the return row, its line, the restock and the data version in one
// transaction; then the changed rows read back.
void rawReturn(Bench& b, qint64 saleId, qint64 stamp)
{
    SqlConnection& c = b.db();
    SqlStatement line(c, QStringLiteral("SELECT id, productId, productName FROM retail_sale_items WHERE saleId = ? LIMIT 1"));
    line.bind(1, saleId);
    if (!line.step())
        return;
    const qint64 lineId = line.column(0).toInteger();
    const qint64 productId = line.column(1).toInteger();
    {
        SqlTransaction transaction(c);
        c.execute(QStringLiteral("INSERT INTO retail_sale_returns (saleId, receiptNo, refundAmount, debtReductionAmount, "
                                 "cashRefundAmount, costAmount, profitImpact, note, returnedAt, createdAt) "
                                 "VALUES (?, 'R', 3000, 0, 3000, 1500, 1500, '', ?, ?)"),
                  {saleId, stamp, stamp});
        const qint64 returnId = c.lastInsertRowId();
        c.execute(QStringLiteral("INSERT INTO retail_sale_return_items (returnId, saleId, saleItemId, productId, productName, "
                                 "quantity, costPrice, sellPrice, lineRefund, lineCost, lineProfitImpact, createdAt) "
                                 "VALUES (?, ?, ?, ?, 'Case', 1, 1500, 3000, 3000, 1500, 1500, ?)"),
                  {returnId, saleId, lineId, productId, stamp});
        c.execute(QStringLiteral("UPDATE retail_products SET quantity = quantity + 1, updatedAt = ? WHERE id = ?"), {stamp, productId});
        c.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES ('localDataVersionMs', ?)"),
                  {QString::number(stamp)});
        transaction.commit();
    }
    SqlStatement back(c, QStringLiteral("SELECT * FROM retail_sale_returns WHERE id = (SELECT MAX(id) FROM retail_sale_returns)"));
    benchmark::DoNotOptimize(touchRows(back));
    SqlStatement items(c, QStringLiteral("SELECT * FROM retail_sale_return_items WHERE returnId = (SELECT MAX(id) FROM retail_sale_returns)"));
    benchmark::DoNotOptimize(touchRows(items));
    SqlStatement product(c, QStringLiteral("SELECT * FROM retail_products WHERE id = ?"));
    product.bind(1, productId);
    benchmark::DoNotOptimize(touchRows(product));
}

void BM_SaleReturnConfirm(benchmark::State& state)
{
    Bench& b = bench();
    constexpr size_t kRuns = 40;
    const std::vector<qint64> sales = returnableSales(b, kRuns * 2);
    if (sales.size() < kRuns * 2) {
        state.SkipWithError("not enough returnable sales");
        return;
    }
    QElapsedTimer floorTimer;
    floorTimer.start();
    for (size_t i = 0; i < kRuns; ++i)
        rawReturn(b, sales[kRuns + i], 5'000'000 + qint64(i));
    const double floor = double(floorTimer.nsecsElapsed()) / 1e6 / double(kRuns);
    b.workshop->loadData();

    RetailSaleDetailsState details;
    details.setOperations(b.operations.get());
    RetailSaleReturnState sheet;
    sheet.setOperations(b.operations.get());
    size_t next = 0;
    qint64 elapsed = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 saleId = sales[next++ % kRuns];
        details.load(double(saleId));
        sheet.load(double(saleId));
        const QVariantList lines = sheet.lines();
        if (lines.isEmpty()) {
            state.SkipWithError("no line to return");
            break;
        }
        sheet.increase(lines.front().toMap().value(QStringLiteral("lineId")).toDouble());
        state.ResumeTiming();
        timer.start();
        if (!sheet.confirm())
            state.SkipWithError("the return was refused");
        elapsed += timer.nsecsElapsed();
    }
    const double each = double(elapsed) / 1e6 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["each_ms"] = each;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? each / floor : 0;
}
BENCHMARK(BM_SaleReturnConfirm)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
