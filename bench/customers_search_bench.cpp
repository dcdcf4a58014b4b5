// The customers page on the large workshop (20,000 customers, 100,000 tickets): one search
// keystroke through the page's list (the filter over the search keys built once per reload and
// the figures of the first screen of cards), and the per-reload build of every card's totals.
// Each keystroke is reported by its p95 against a frame of 16 ms; SQLite computing the same
// per-customer totals in one GROUP BY is there for reference.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "receivables/customer_operations.h"
#include "receivables/customers_page_state.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Three columns of four rows.
constexpr int kFirstScreen = 12;

// A name typed and deleted again, then a phone's digits, then a name in Arabic script.
const QStringList kTyped = {QStringLiteral("o"), QStringLiteral("om"), QStringLiteral("omar"), QStringLiteral("omar "),
                            QStringLiteral("omar 1"), QStringLiteral("omar 12"), QStringLiteral("omar 1"), QStringLiteral("omar"),
                            QStringLiteral("o"), QString(), QStringLiteral("0"), QStringLiteral("07"), QStringLiteral("0750"),
                            QStringLiteral("07500001"), QStringLiteral("0750"), QString(), QStringLiteral("ع"),
                            QStringLiteral("عل"), QStringLiteral("علي"), QString()};

struct Page : LargeWorkshopController
{
    std::unique_ptr<CustomerOperations> operations;
    std::unique_ptr<CustomersPageState> page;

    Page()
    {
        operations = std::make_unique<CustomerOperations>(*workshop);
        page = std::make_unique<CustomersPageState>();
        page->setOperations(operations.get());
    }
    ~Page()
    {
        page.reset();
        operations.reset();
    }
};

qint64 readFirstScreen(CustomersListModel& model)
{
    static const int roles[] = {CustomersListModel::NameRole, CustomersListModel::RepairsCountRole,
                                CustomersListModel::PurchasesCountRole, CustomersListModel::ReceiptsCountRole,
                                CustomersListModel::PaidTextRole, CustomersListModel::PurchasesTextRole,
                                CustomersListModel::RemainingTextRole};
    qint64 touched = 0;
    for (int row = 0; row < std::min(kFirstScreen, model.rowCount()); ++row)
        for (int role : roles)
            touched += model.data(model.index(row), role).toString().size();
    return touched;
}

} // namespace

static void BM_CustomersSearchKeystroke(benchmark::State& state)
{
    Page page;
    CustomersListModel& model = *page.page->customers();
    QElapsedTimer timer;
    // The first read after a reload builds every card's totals; reported on its own.
    timer.start();
    benchmark::DoNotOptimize(readFirstScreen(model));
    state.counters["totals_build_ms"] = double(timer.nsecsElapsed()) / 1e6;
    std::vector<qint64> nanos;
    int next = 0;
    for (auto _ : state) {
        timer.start();
        page.operations->setCustomerSearchQuery(kTyped[next++ % kTyped.size()]);
        benchmark::DoNotOptimize(readFirstScreen(model));
        nanos.push_back(timer.nsecsElapsed());
    }
    state.counters["p95_ms"] = percentile(nanos, 0.95);
    state.counters["frame_share_p95"] = percentile(nanos, 0.95) / 16.0;
    state.counters["rows_last"] = model.rowCount();
}
BENCHMARK(BM_CustomersSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

// The totals of every card, built once per reload from the loaded lists.
static void BM_CustomerTotalsBuild(benchmark::State& state)
{
    Page page;
    const CustomerLists lists = page.operations->lists();
    for (auto _ : state) {
        CustomerFiguresIndex index;
        index.rebuild(lists);
        benchmark::DoNotOptimize(index.figuresFor(QStringLiteral("07500000001")).totalRemaining);
    }
}
BENCHMARK(BM_CustomerTotalsBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

// SQLite computing the same ticket totals per customer phone in one GROUP BY.
static void BM_CustomerTotalsSqliteGroupBy(benchmark::State& state)
{
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    SqlConnection& db = AppDatabase::instance().database();
    for (auto _ : state) {
        SqlStatement st(db, QStringLiteral(
                                "SELECT d.customerPhone, COUNT(*), "
                                "SUM(CASE WHEN d.status <> 4 THEN 1 ELSE 0 END), "
                                "SUM(CASE WHEN d.status <> 4 THEN d.paid + COALESCE(p.total, 0) ELSE 0 END), "
                                "SUM(CASE WHEN d.status <> 4 THEN MAX(0, d.estimatedCost - d.paid - COALESCE(p.total, 0)) ELSE 0 END) "
                                "FROM devices d LEFT JOIN (SELECT deviceId, SUM(amount) AS total FROM device_payments "
                                "GROUP BY deviceId) p ON p.deviceId = d.id GROUP BY d.customerPhone"));
        benchmark::DoNotOptimize(touchRows(st));
    }
    AppDatabase::resetForTests();
}
BENCHMARK(BM_CustomerTotalsSqliteGroupBy)->Unit(benchmark::kMillisecond)->Iterations(10);
