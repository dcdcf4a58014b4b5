// A part sale and a part sale return end to end on a workshop with 200,000 part sales: the
// operation's checks, its one transaction, the reload of what it wrote and the data-version
// bump; each beside its floor, the same statements in one raw SQLite transaction. The
// multiple of the floor is reported as `x_floor` (goal: under 30 ms each).
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "inventory/inventory_operations.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

namespace {

// Sets up one generated workshop in a temporary folder and times selling and returning a single
// part on it. Both benchmarks share the one instance, so rows left by the first are still there
// for the second. Each takes its floor first with the raw statements, then reloads the
// controller's lists, because raw writes go around them, and then times the operations with its
// own timer. The operations work on the controller held by the base struct and, being a member of
// the derived one, are destroyed before it.
struct Bench : BenchWorkshop
{
    std::unique_ptr<InventoryOperations> operations;
    qint64 itemId = 0;

    Bench()
    {
        // The store is process-wide, so it has to point at this folder before the generator asks
        // for its connection.
        AppDatabase::resetForTests(folder.path());
        LargeWorkshopSize size;
        size.customers = 2000;
        size.tickets = 2000;
        size.sales = 2000;
        size.parts = 25000;  // eight part sales each
        generateLargeWorkshop(AppDatabase::instance().database(), size);
        SqlConnection& db = AppDatabase::instance().database();
        itemId = db.queryCount(QStringLiteral("SELECT MIN(id) FROM inventory_items"));
        // Stock is raised before the controller loads, so its lists start with the same figure as
        // the table. One pass of both benchmarks sells 50 + 100 + 150 = 300 units, far below this.
        db.execute(QStringLiteral("UPDATE inventory_items SET quantity = 5000000 WHERE id = ?"), {itemId});
        workshop = controllerOffDisk();
        workshop->loadData();
        operations = std::make_unique<InventoryOperations>(*workshop);
    }

    InventorySaleInput sale() const
    {
        InventorySaleInput in;
        in.buyerName = QStringLiteral("Bench buyer");
        in.itemId = itemId;
        in.quantity = 1;
        in.unitCost = 1500;
        in.paidAmount = 1000;
        return in;
    }
    // The statements of a sale, in one raw transaction.
    void rawSale(int serial)
    {
        SqlConnection& db = AppDatabase::instance().database();
        SqlTransaction transaction(db);
        // The stock check sits in the WHERE clause, so checking and taking are one statement; at
        // quantity 0 no row changes.
        db.execute(QStringLiteral("UPDATE inventory_items SET quantity = quantity - 1, updatedAt = ? WHERE id = ? AND quantity >= 1"),
                   {qint64(serial), itemId});
        // The row sells at cost: 1 x 1500 gives a total of 1500 and a profit of 0, with 500 still
        // owed after the 1000 paid. The serial keeps receipt numbers apart: R1000000, R1000001 and
        // so on.
        db.execute(QStringLiteral("INSERT INTO inventory_sales (receiptNo, itemId, itemName, buyerName, quantity, unitCost, "
                                  "sellUnitPrice, totalCost, totalAmount, paidAmount, profit, soldAt, createdAt) "
                                  "VALUES (?, ?, 'Part', 'Bench', 1, 1500, 1500, 1500, 1500, 1000, 0, ?, ?)"),
                   {QStringLiteral("R%1").arg(serial), itemId, qint64(serial), qint64(serial)});
        transaction.commit();
    }
    // The statements of a return, in one raw transaction.
    void rawReturn(qint64 saleId, int serial)
    {
        SqlConnection& db = AppDatabase::instance().database();
        SqlTransaction transaction(db);
        // The results of these two reads are dropped; they are here so that the floor also pays
        // for looking up the sale and the quantity already returned.
        db.queryCount(QStringLiteral("SELECT COUNT(*) FROM inventory_sales WHERE id = ?"), {saleId});
        db.queryCount(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM inventory_sale_returns WHERE saleId = ?"), {saleId});
        db.execute(QStringLiteral("UPDATE inventory_items SET quantity = quantity + 1, updatedAt = ? WHERE id = ?"),
                   {qint64(serial), itemId});
        db.execute(QStringLiteral("INSERT INTO inventory_sale_returns (saleId, receiptNo, itemId, itemName, quantity, "
                                  "refundAmount, returnedAt, createdAt) VALUES (?, 'R', ?, 'Part', 1, 1500, ?, ?)"),
                   {saleId, itemId, qint64(serial), qint64(serial)});
        transaction.commit();
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

double floorMs(const std::function<void(int)>& run)
{
    constexpr int kRuns = 50;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRuns; ++i)
        run(i);
    // Mean per run in milliseconds: 100,000,000 ns in total is 100 ms, or 2 ms for each of the 50
    // runs.
    return double(timer.nsecsElapsed()) / 1e6 / kRuns;
}

void report(benchmark::State& state, qint64 totalNs, double floor)
{
    // At least one iteration is assumed, so the division cannot be by zero. For example,
    // 2,000,000,000 ns over 100 iterations is 20 ms each, and with a floor of 4 ms x_floor becomes
    // 5.
    const double each = double(totalNs) / 1e6 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? each / floor : 0;
}

void BM_PartSaleEndToEnd(benchmark::State& state)
{
    Bench& b = bench();
    // Static, so the numbering goes on if the benchmark is entered again and no raw receipt number
    // repeats.
    static int serial = 0;
    const double floor = floorMs([&b](int) { b.rawSale(1'000'000 + serial++); });
    b.workshop->loadData();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (!b.operations->partSales().addInventorySale(b.sale()))
            state.SkipWithError("the sale was refused");
    }
    report(state, timer.nsecsElapsed(), floor);
}
BENCHMARK(BM_PartSaleEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_PartSaleReturnEndToEnd(benchmark::State& state)
{
    Bench& b = bench();
    // Sales to give back, one per run: made first, outside the timing.
    std::vector<qint64> saleIds;
    for (int i = 0; i < 150; ++i) {
        b.operations->partSales().addInventorySale(b.sale());
        // Relies on the list putting the newest sale first, so that the front is the one just
        // added.
        saleIds.push_back(*b.workshop->lists().stock().inventorySales().front().id);
    }
    static int serial = 0;
    const double floor = floorMs([&b, &saleIds](int i) { b.rawReturn(saleIds[size_t(i)], 2'000'000 + serial++); });
    b.workshop->loadData();
    // The floor has already returned sales 0 to 49, and each holds a single unit. The 100 timed
    // iterations therefore take 50 to 149, which uses up the 150 sales exactly.
    size_t next = 50;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const InventorySaleModel* sale = b.operations->partSales().inventorySaleById(saleIds[next++ % saleIds.size()]);
        if (!sale || !b.operations->partSales().returnInventorySale(*sale, 1, {}))
            state.SkipWithError("the return was refused");
    }
    report(state, timer.nsecsElapsed(), floor);
}
// The fixed iteration count is tied to the 150 prepared sales and the 50 floor runs; change the
// three together.
BENCHMARK(BM_PartSaleReturnEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
