// The products tab of the back office on a workshop with 10,000 retail products and 200,000
// cashier sales (two or three lines each, some returned): one search keystroke from the text
// change to the updated cards' model, with the sold units of the cards a window shows read
// from the model. Beside it SQLite filtering the same rows, in the same order, and summing
// the sold units with GROUP BY. Goal: under one frame (16 ms) and no slower than SQLite.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "retail/retail_operations.h"
#include "retail/retail_pos_page_state.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

namespace {

const char* const kQueries[] = {"case 1", "case 19", "20012", "zz"};
constexpr int kVisibleCards = 12;

struct RetailBench : BenchWorkshop
{
    std::unique_ptr<RetailOperations> operations;
    std::unique_ptr<RetailPosPageState> page;

    RetailBench()
    {
        LargeWorkshopSize size;
        size.customers = 2000;
        size.tickets = 2000;
        size.parts = 100;
        size.sales = 200000;
        size.retailProducts = 10000;
        openGenerated(size);
        operations = std::make_unique<RetailOperations>(*workshop);
        page = std::make_unique<RetailPosPageState>();
        page->setOperations(operations.get());
    }
};

RetailBench& bench()
{
    static RetailBench b;
    return b;
}

void BM_RetailProductsSearchKeystroke(benchmark::State& state)
{
    RetailBench& b = bench();
    const QString query = QString::fromLatin1(kQueries[state.range(0)]);
    // The same search with and without a trailing blank: each is a change of the text that
    // runs the whole road, and both keep the same cards.
    const QString variants[] = {query, query + QLatin1Char(' ')};
    int n = 0;
    RetailProductCardsModel* cards = b.page->products();
    for (auto _ : state) {
        b.page->setSearchQuery(variants[n++ % 2]);
        qint64 sold = 0;
        for (int row = 0; row < kVisibleCards && row < cards->count(); ++row)
            sold += cards->index(row).data(RetailProductCardsModel::SoldTextRole).toString().size();
        benchmark::DoNotOptimize(sold);
    }
    state.counters["rows"] = double(cards->count());
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_RetailProductsSearchKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RetailProductsSearchSqliteFloor(benchmark::State& state)
{
    bench();
    SqlConnection& db = AppDatabase::instance().database();
    SqlStatement st(db, QStringLiteral(
        "WITH s AS MATERIALIZED (SELECT productId, SUM(quantity) AS units FROM retail_sale_items GROUP BY productId), "
        "r AS MATERIALIZED (SELECT productId, SUM(quantity) AS units FROM retail_sale_return_items GROUP BY productId) "
        "SELECT p.*, MAX(0, IFNULL(s.units, 0) - IFNULL(r.units, 0)) FROM retail_products p "
        "LEFT JOIN s ON s.productId = p.id LEFT JOIN r ON r.productId = p.id "
        "WHERE instr(lower(p.name || ' ' || p.sku || ' ' || p.category || ' No location ' || p.note), ?) > 0 "
        "ORDER BY (p.quantity <= p.minQuantity) DESC, p.updatedAt DESC"));
    const QString query = QString::fromLatin1(kQueries[state.range(0)]);
    for (auto _ : state) {
        st.reset();
        st.bind(1, query);
        benchmark::DoNotOptimize(touchRows(st));
    }
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_RetailProductsSearchSqliteFloor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
