// The coupon distribution on a large workshop: the eligible customers of "all data" with both
// sources (the sheet's preview), first after a reload (the index built again) and then on the
// built index, beside a bare loop that adds the same transactions per raw phone (a reload of
// the tickets reads their part again, one of the customers their saved names); and one
// distribution of 2,000 coupons in its one transaction with the reload after it, beside the
// raw inserts of the same rows. Goals: the preview under 100 ms, the distribution under 1 s.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "promotions/promotion_operations.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace {

EligibilityRule everything()
{
    EligibilityRule rule;
    rule.startMs = 0;
    rule.endMs = std::numeric_limits<qint64>::max();
    rule.maintenance = {true, QStringLiteral("visits"), 1, 0};
    rule.purchases = {true, QStringLiteral("visits"), 1, 0};
    return rule;
}

} // namespace

static void BM_CouponEligibleAfterReload(benchmark::State& state)
{
    LargeWorkshopController large;
    PromotionOperations operations(*large.workshop);
    operations.discountEligibleCustomersFor(everything());  // the sheet was opened before the reload
    size_t eligible = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Q_EMIT large.workshop->lists().tickets().devicesModel()->contentChanged();  // as a reload of the tickets does
        state.ResumeTiming();
        eligible = operations.discountEligibleCustomersFor(everything()).size();
        benchmark::DoNotOptimize(eligible);
    }
    state.counters["eligible"] = double(eligible);
    state.counters["transactions"] = double(large.workshop->lists().tickets().devices().size() + large.workshop->lists().retail().retailSales().size()
                                            + large.workshop->lists().stock().inventorySales().size());
}
BENCHMARK(BM_CouponEligibleAfterReload)->Unit(benchmark::kMillisecond)->Iterations(5);

// A reload of the customers reads their saved names again; the records' part stays.
static void BM_CouponEligibleAfterCustomersReload(benchmark::State& state)
{
    LargeWorkshopController large;
    PromotionOperations operations(*large.workshop);
    operations.discountEligibleCustomersFor(everything());
    size_t eligible = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Q_EMIT large.workshop->lists().tickets().customersModel()->contentChanged();
        state.ResumeTiming();
        eligible = operations.discountEligibleCustomersFor(everything()).size();
        benchmark::DoNotOptimize(eligible);
    }
    state.counters["eligible"] = double(eligible);
}
BENCHMARK(BM_CouponEligibleAfterCustomersReload)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_CouponEligiblePreview(benchmark::State& state)
{
    LargeWorkshopController large;
    PromotionOperations operations(*large.workshop);
    operations.discountEligibleCustomersFor(everything());
    for (auto _ : state)
        benchmark::DoNotOptimize(operations.discountEligibleCustomersFor(everything()).size());
}
BENCHMARK(BM_CouponEligiblePreview)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: every transaction of the three lists added to its raw phone's tally, nothing more.
static void BM_CouponEligibleBareLoop(benchmark::State& state)
{
    LargeWorkshopController large;
    const WorkshopController& w = *large.workshop;
    for (auto _ : state) {
        QHash<QString, double> tally;
        for (const DeviceModel& d : w.lists().tickets().devices())
            tally[d.customerPhone] += d.estimatedCost;
        for (const RetailSaleModel& s : w.lists().retail().retailSales())
            tally[s.customerPhone] += s.total;
        for (const InventorySaleModel& s : w.lists().stock().inventorySales())
            tally[s.buyerPhone] += s.totalAmount;
        benchmark::DoNotOptimize(tally.size());
    }
}
BENCHMARK(BM_CouponEligibleBareLoop)->Unit(benchmark::kMillisecond)->Iterations(10);

namespace {

// A workshop of 2,000 customers, nearly all of them with a ticket and so eligible.
struct DistributionBench : BenchWorkshop
{
    std::unique_ptr<PromotionOperations> operations;

    DistributionBench()
    {
        LargeWorkshopSize size;
        // Three tickets a customer on average: nearly every customer has one.
        size.customers = 2000;
        size.tickets = 16000;
        size.sales = 2000;
        size.parts = 200;
        openGenerated(size);
        operations = std::make_unique<PromotionOperations>(*workshop);
    }
    ~DistributionBench()
    {
        operations.reset();
        workshop.reset();
        TimerFactory::setInstance(nullptr);
        AppDatabase::resetForTests({});
    }
    CouponDistribution request() const
    {
        CouponDistribution r;
        r.coupon.discountType = QStringLiteral("percent");
        r.coupon.discountValue = 10;
        r.coupon.startsAt = 1;
        r.coupon.expiresAt = std::numeric_limits<qint64>::max() / 2;
        r.rule = everything();
        r.rule.purchases.included = false;
        return r;
    }
};

} // namespace

static void BM_CouponDistribution2000(benchmark::State& state)
{
    DistributionBench bench;
    const size_t eligible = bench.operations->discountEligibleCustomersFor(bench.request().rule).size();
    int created = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppDatabase::instance().database().execute(QStringLiteral("DELETE FROM discount_coupons"));
        bench.workshop->loadData();
        state.ResumeTiming();
        created = QCoro::waitFor(bench.operations->distributeDiscountCoupons(bench.request()));
    }
    state.counters["eligible"] = double(eligible);
    state.counters["created"] = created;
}
BENCHMARK(BM_CouponDistribution2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same number of coupon rows inserted raw in one transaction.
static void BM_CouponRawInserts2000(benchmark::State& state)
{
    DistributionBench bench;
    SqlConnection& db = AppDatabase::instance().database();
    for (auto _ : state) {
        state.PauseTiming();
        db.execute(QStringLiteral("DELETE FROM discount_coupons"));
        state.ResumeTiming();
        SqlTransaction transaction(db);
        for (int i = 0; i < 2000; ++i)
            db.execute(QStringLiteral("INSERT INTO discount_coupons (code, customerPhone, discountValue, startsAt, expiresAt, "
                                      "createdAt, updatedAt) VALUES (?, ?, 10, 1, 2, 1, 1)"),
                       {QStringLiteral("KRV-R%1").arg(i), QStringLiteral("0770%1").arg(i)});
        transaction.commit();
    }
}
BENCHMARK(BM_CouponRawInserts2000)->Unit(benchmark::kMillisecond)->Iterations(5);
