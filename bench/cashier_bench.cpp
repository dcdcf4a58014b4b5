// The cashier on the reference workshop (3,000 retail products, 200,000 sales): a scan of a known
// and of an unknown code until the cart has changed, beside a bare hash look-up of the code;
// a search keystroke on the products tab, beside SQLite filtering the same rows; and a
// three-line checkout until the cart is cleared and the lists are patched, beside raw
// SQLite's same writes plus reading the changed rows back. Goals: a scan well inside a frame,
// a keystroke under 16 ms and no slower than SQLite, a checkout under one frame and within
// 1.5x of its floor (`x_floor`).
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "retail/retail_cashier_state.h"
#include "retail/retail_operations.h"

#include <benchmark/benchmark.h>

#include <QtCore/QAbstractItemModel>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <array>

namespace {

constexpr int kCheckoutProducts = 3;

struct Bench : BenchWorkshop
{
    std::unique_ptr<RetailOperations> operations;
    std::unique_ptr<RetailCashierState> cashier;
    // The codes of a hundred products the scans add, in list order.
    std::vector<QString> codes;
    std::vector<qint64> codeIds;

    Bench()
    {
        AppDatabase::resetForTests(copyOfLargeWorkshop(folder.path()));
        // Stock for every checkout the benchmark makes.
        AppDatabase::instance().database().execute(
            QStringLiteral("UPDATE retail_products SET quantity = 5000000 WHERE id <= ?"), {qint64(kCheckoutProducts)});
        workshop = controllerOffDisk();
        // The shell's message host listens in the application; without a listener the
        // controller would write every message to the log instead.
        QObject::connect(workshop->feedback(), &WorkshopFeedback::snackRequested, workshop.get(),
                         [](const QString&, const QString&, bool, const QString&, bool) {});
        workshop->loadData();
        for (const RetailProductModel& p : workshop->lists().retail().retailProducts())
            if (p.id && *p.id > kCheckoutProducts && p.quantity >= 1 && codes.size() < 100) {
                codes.push_back(p.sku);
                codeIds.push_back(*p.id);
            }
        operations = std::make_unique<RetailOperations>(*workshop);
        cashier = std::make_unique<RetailCashierState>();
        cashier->setOperations(operations.get());
    }

    SqlConnection& db() { return AppDatabase::instance().database(); }

    // The writes of a three-line sale in one raw transaction (header, lines, stock steps and
    // the data version), then the changed rows read back.
    void rawCheckout(int serial)
    {
        SqlConnection& c = db();
        {
            SqlTransaction transaction(c);
            c.execute(QStringLiteral("INSERT INTO retail_sales (receiptNo, customerName, customerPhone, itemsCount, subtotal, "
                                     "discount, total, paidAmount, costTotal, profit, createdAt) "
                                     "VALUES (?, '', '', 3, 9000, 0, 9000, 9000, 4500, 4500, ?)"),
                      {QStringLiteral("F%1").arg(serial), qint64(serial)});
            const qint64 sale = c.lastInsertRowId();
            for (qint64 product = 1; product <= kCheckoutProducts; ++product) {
                c.execute(QStringLiteral("INSERT INTO retail_sale_items (saleId, productId, productName, productSku, quantity, "
                                         "costPrice, sellPrice, lineTotal, lineCost, lineProfit, createdAt) "
                                         "VALUES (?, ?, 'Case', '2000000', 1, 1500, 3000, 3000, 1500, 1500, ?)"),
                          {sale, product, qint64(serial)});
                c.execute(QStringLiteral("UPDATE retail_products SET quantity = quantity - 1, updatedAt = ? "
                                         "WHERE id = ? AND quantity >= 1"),
                          {qint64(serial), product});
            }
            c.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES ('localDataVersionMs', ?)"),
                      {QString::number(serial)});
            transaction.commit();
        }
        SqlStatement changed(c, QStringLiteral("SELECT * FROM retail_sales WHERE id = (SELECT MAX(id) FROM retail_sales)"));
        benchmark::DoNotOptimize(touchRows(changed));
        SqlStatement lines(c, QStringLiteral("SELECT * FROM retail_sale_items WHERE saleId = (SELECT MAX(id) FROM retail_sales)"));
        benchmark::DoNotOptimize(touchRows(lines));
        SqlStatement products(c, QStringLiteral("SELECT * FROM retail_products WHERE id <= ?"));
        products.bind(1, qint64(kCheckoutProducts));
        benchmark::DoNotOptimize(touchRows(products));
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_CashierScanKnownCode(benchmark::State& state)
{
    Bench& b = bench();
    int n = 0;
    for (auto _ : state) {
        // A different product each time, so the cart grows as at a real counter; emptied
        // outside the timing every hundred scans.
        if (!b.cashier->submitBarcode(b.codes[size_t(n++ % 100)]))
            state.SkipWithError("the scan found nothing");
        if (n % 100 == 0) {
            state.PauseTiming();
            for (qint64 id : b.codeIds)
                b.cashier->removeLine(double(id));
            state.ResumeTiming();
        }
    }
    state.counters["cart_lines"] = double(b.cashier->cartModel()->rowCount());
}
BENCHMARK(BM_CashierScanKnownCode)->Unit(benchmark::kMicrosecond);

void BM_CashierScanUnknownCode(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.cashier->submitBarcode(QStringLiteral("9900123456")));
}
BENCHMARK(BM_CashierScanUnknownCode)->Unit(benchmark::kMicrosecond);

// The floor of a scan: the code looked up in a hash of every product's code.
void BM_CashierScanFloorHashLookup(benchmark::State& state)
{
    Bench& b = bench();
    QHash<QString, qint64> codes;
    for (const RetailProductModel& p : b.workshop->lists().retail().retailProducts())
        codes.insert(p.sku, p.id.value_or(0));
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(codes.value(b.codes[size_t(n++ % 100)]));
}
BENCHMARK(BM_CashierScanFloorHashLookup)->Unit(benchmark::kMicrosecond);

// A typed search, one keystroke at a time, through the products tab's model.
const std::array<const char*, 4> kSearches = {"ك", "كفر iphone", "2000", "no such product"};

void BM_CashierSearchKeystroke(benchmark::State& state)
{
    Bench& b = bench();
    const QString text = QString::fromUtf8(kSearches[size_t(state.range(0))]);
    qint64 keystrokes = 0;
    qint64 elapsed = 0;
    int rows = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        for (qsizetype i = 1; i <= text.size(); ++i)
            b.cashier->setSearchText(text.left(i));
        elapsed += timer.nsecsElapsed();
        keystrokes += text.size();
        rows = b.cashier->productsModel()->rowCount();
        state.PauseTiming();
        b.cashier->setSearchText(QString());
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["per_keystroke_ms"] = double(elapsed) / 1e6 / double(std::max<qint64>(1, keystrokes));
    state.SetLabel(kSearches[size_t(state.range(0))]);
}
BENCHMARK(BM_CashierSearchKeystroke)->DenseRange(0, int(kSearches.size()) - 1)->Unit(benchmark::kMillisecond);

// SQLite filtering the same rows for each keystroke of the same text.
void BM_CashierSearchSqliteFloor(benchmark::State& state)
{
    Bench& b = bench();
    const QString text = QString::fromUtf8(kSearches[size_t(state.range(0))]);
    SqlStatement st(b.db(), QStringLiteral("SELECT id, name, sku, quantity, sellPrice FROM retail_products "
                                           "WHERE quantity > 0 AND (name LIKE ?1 OR sku LIKE ?1 OR category LIKE ?1) "
                                           "ORDER BY name COLLATE NOCASE"));
    for (auto _ : state) {
        for (qsizetype i = 1; i <= text.size(); ++i) {
            st.reset();
            st.bind(1, QStringLiteral("%") + text.left(i) + QStringLiteral("%"));
            benchmark::DoNotOptimize(touchRows(st));
        }
    }
    state.SetLabel(kSearches[size_t(state.range(0))]);
}
BENCHMARK(BM_CashierSearchSqliteFloor)->DenseRange(0, int(kSearches.size()) - 1)->Unit(benchmark::kMillisecond);

void BM_CashierCheckoutThreeLines(benchmark::State& state)
{
    Bench& b = bench();
    static int serial = 0;
    // As many raw runs as timed checkouts, so that both meet the disk's sync times alike.
    constexpr int kFloorRuns = 60;
    QElapsedTimer floorTimer;
    floorTimer.start();
    for (int i = 0; i < kFloorRuns; ++i)
        b.rawCheckout(3'000'000 + serial++);
    const double floor = double(floorTimer.nsecsElapsed()) / 1e6 / kFloorRuns;
    b.workshop->loadData();
    QElapsedTimer timer;
    // The first sale after a whole read of the sales also builds the taken receipt numbers
    // once; it is shown on its own (`first_ms`), and the timed checkouts are the ones after it.
    b.cashier->setSearchText(QString());
    for (int product = 1; product <= kCheckoutProducts; ++product)
        b.cashier->addProduct(double(product));
    timer.start();
    if (!b.cashier->confirmCheckout())
        state.SkipWithError("the first checkout did not complete");
    const double first = double(timer.nsecsElapsed()) / 1e6;
    qint64 elapsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.cashier->setSearchText(QString());
        for (int product = 1; product <= kCheckoutProducts; ++product)
            b.cashier->addProduct(double(product));
        state.ResumeTiming();
        timer.start();
        if (!b.cashier->confirmCheckout() || !b.cashier->figures()->cartEmpty())
            state.SkipWithError("the checkout did not complete");
        elapsed += timer.nsecsElapsed();
    }
    const double each = double(elapsed) / 1e6 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["each_ms"] = each;
    state.counters["first_ms"] = first;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? each / floor : 0;
}
BENCHMARK(BM_CashierCheckoutThreeLines)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
