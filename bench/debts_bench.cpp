// The debts list on the large workshop: after one payment is stored, the reload, which moves
// the paid ticket's entry to its place and sets the totals and tab counts, and the figures of
// the first screen of cards; beside it, the whole list built again from every source. Reported
// by its p95 against a frame of 16 ms; SQLite computing the same open balances in one query is
// there for reference.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "receivables/debt_operations.h"
#include "receivables/debts_page_state.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kFirstScreen = 8;

struct DebtsPage : LargeWorkshopController
{
    std::unique_ptr<DebtOperations> operations;
    std::unique_ptr<DebtsPageState> page;

    DebtsPage()
    {
        operations = std::make_unique<DebtOperations>(*workshop);
        page = std::make_unique<DebtsPageState>();
        page->setOperations(operations.get());
    }
    ~DebtsPage()
    {
        page.reset();
        operations.reset();
    }
};

qint64 readFirstScreen(DebtsPageState& page)
{
    qint64 touched = page.totalRemainingText().size() + page.filteredRemainingText().size() + page.tabs().size();
    DebtCardsModel& cards = *page.cards();
    for (int row = 0; row < std::min(kFirstScreen, cards.rowCount()); ++row)
        for (int role = DebtCardsModel::PartyNameRole; role <= DebtCardsModel::CanWhatsAppRole; ++role)
            touched += cards.data(cards.index(row), role).toString().size();
    return touched;
}

} // namespace

static void BM_DebtsListAfterOnePayment(benchmark::State& state)
{
    DebtsPage page;
    // Delivered tickets still owing, each to take one small payment.
    std::vector<qint64> owing;
    for (const DebtEntry& e : page.operations->debtEntries())
        if (e.sourceType == DebtSourceType::Device)
            owing.push_back(e.sourceId);
    state.counters["entries"] = double(page.operations->debtsCount());
    std::vector<qint64> rebuilds;
    std::vector<qint64> whole;
    QElapsedTimer timer;
    size_t next = 0;
    int patched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DevicePaymentModel payment;
        payment.deviceId = owing.empty() ? 0 : owing[next++ % owing.size()];
        payment.amount = 0.01;
        payment.createdAt = 1;
        AppDatabase::instance().tickets().insertDevicePaymentsBatch({payment}, 1);
        state.ResumeTiming();
        timer.start();
        page.workshop->loadData();
        benchmark::DoNotOptimize(readFirstScreen(*page.page));
        whole.push_back(timer.nsecsElapsed());
        patched += page.workshop->lists().tickets().devicePaymentsModel()->lastPatch().has_value();
        timer.start();
        page.operations->rebuild();
        benchmark::DoNotOptimize(readFirstScreen(*page.page));
        rebuilds.push_back(timer.nsecsElapsed());
    }
    // Reloads that read the new payment alone, instead of the whole payments table.
    state.counters["payments_patched"] = patched;
    state.counters["reload_and_list_p95_ms"] = percentile(whole, 0.95);
    // The whole list built from every source again (a language change, a change the list
    // cannot follow entry by entry).
    state.counters["whole_list_build_p95_ms"] = percentile(rebuilds, 0.95);
    state.counters["frame_share_p95"] = percentile(whole, 0.95) / 16.0;
}
BENCHMARK(BM_DebtsListAfterOnePayment)->Unit(benchmark::kMillisecond)->Iterations(30);

// SQLite computing the same open balances (delivered tickets, part sales, cashier sales and
// active external debts with their payments and returns) in one query.
static void BM_DebtsSqliteOpenBalances(benchmark::State& state)
{
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    SqlConnection& db = AppDatabase::instance().database();
    for (auto _ : state) {
        SqlStatement st(db, QStringLiteral(
            "SELECT 'device', d.ticketId, MAX(0, d.estimatedCost - d.paid - COALESCE(p.total, 0)) AS owed "
            "FROM devices d LEFT JOIN (SELECT deviceId, SUM(amount) AS total FROM device_payments GROUP BY deviceId) p "
            "ON p.deviceId = d.id WHERE d.status = 3 AND owed > 0.001 "
            "UNION ALL SELECT 'part', s.receiptNo, "
            "MAX(0, ROUND(MAX(0, s.totalAmount - COALESCE(r.refund, 0)), 2) - ROUND(MAX(0, s.paidAmount - COALESCE(r.cash, 0)), 2)) AS owed "
            "FROM inventory_sales s LEFT JOIN (SELECT saleId, SUM(refundAmount) AS refund, SUM(cashRefundAmount) AS cash "
            "FROM inventory_sale_returns GROUP BY saleId) r ON r.saleId = s.id WHERE owed > 0.001 "
            "UNION ALL SELECT 'cashier', s.receiptNo, "
            "MAX(0, ROUND(MAX(0, s.total - COALESCE(r.refund, 0)), 2) - ROUND(MAX(0, s.paidAmount - COALESCE(r.cash, 0)), 2)) AS owed "
            "FROM retail_sales s LEFT JOIN (SELECT saleId, SUM(refundAmount) AS refund, SUM(cashRefundAmount) AS cash "
            "FROM retail_sale_returns GROUP BY saleId) r ON r.saleId = s.id WHERE owed > 0.001 "
            "UNION ALL SELECT 'external', e.id, MAX(0, e.totalAmount - COALESCE(p.total, 0)) AS owed "
            "FROM external_debts e LEFT JOIN (SELECT externalDebtId, SUM(amount) AS total FROM external_debt_payments "
            "GROUP BY externalDebtId) p ON p.externalDebtId = e.id WHERE e.isActive = 1 AND owed > 0.001 "
            "ORDER BY owed DESC"));
        benchmark::DoNotOptimize(touchRows(st));
    }
    AppDatabase::resetForTests();
}
BENCHMARK(BM_DebtsSqliteOpenBalances)->Unit(benchmark::kMillisecond)->Iterations(10);
