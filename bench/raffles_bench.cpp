// The Prizes pane on a large workshop with 30 campaigns: every card's participants after a
// reload of the tickets (their part of the index and the campaigns that count repairs worked
// out again), after a reload of the customers (their saved names read again and every campaign
// worked out again) and on the first build of all (the index's memory new), the campaigns' own share with
// the index kept, then all 30 cards again once cached, beside a bare loop that adds the same
// transactions per raw phone. Goals: under 100 ms to build the cache again, under 16 ms for all
// cards together once cached.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "promotions/promotion_operations.h"
#include "promotions/raffles_page_state.h"

#include <benchmark/benchmark.h>

#include <QtCore/QHash>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Thirty campaigns over the span of the tickets: windows of one week to a year, by visits or
// by amount, repairs, purchases or both, as a workshop keeps them over the years.
std::vector<RaffleCampaignModel> thirtyCampaigns(const WorkshopController& w)
{
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = 0;
    for (const DeviceModel& d : w.lists().tickets().devices()) {
        first = std::min(first, d.createdAt);
        last = std::max(last, d.createdAt);
    }
    const qint64 day = 86'400'000;
    std::vector<RaffleCampaignModel> campaigns;
    for (int i = 0; i < 30; ++i) {
        RaffleCampaignModel c;
        c.id = i + 1;
        c.prizeName = QStringLiteral("Prize %1").arg(i);
        const qint64 length = (i % 5 == 0 ? 365 : i % 3 == 0 ? 90 : i % 2 == 0 ? 30 : 7) * day;
        c.startAt = first + (last - first) * i / 30;
        c.endAt = c.startAt + length;
        c.includeMaintenance = i % 3 != 2;
        c.includePurchases = i % 3 != 0;
        c.maintenanceCriterion = i % 2 == 0 ? QStringLiteral("visits") : QStringLiteral("amount");
        c.maintenanceVisitThreshold = 1 + i % 3;
        c.maintenanceAmountThreshold = 20'000 * (i % 4);
        c.purchaseCriterion = i % 4 == 0 ? QStringLiteral("amount") : QStringLiteral("visits");
        c.purchaseVisitThreshold = 1;
        c.purchaseAmountThreshold = 10'000;
        c.winnersCount = 3;
        campaigns.push_back(std::move(c));
    }
    return campaigns;
}

} // namespace

static void BM_RafflePaneParticipantsAfterReload(benchmark::State& state)
{
    LargeWorkshopController large;
    PromotionOperations operations(*large.workshop);
    const std::vector<RaffleCampaignModel> campaigns = thirtyCampaigns(*large.workshop);
    // The pane was shown before the reload (its first build is BM_RafflePaneParticipantsFirstBuild).
    for (const RaffleCampaignModel& c : campaigns)
        operations.raffles().raffleParticipantsFor(c);
    size_t participants = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Q_EMIT large.workshop->lists().tickets().devicesModel()->contentChanged();  // as a reload of the tickets does
        state.ResumeTiming();
        participants = 0;
        for (const RaffleCampaignModel& c : campaigns)
            participants += operations.raffles().raffleParticipantsFor(c).size();
        benchmark::DoNotOptimize(participants);
    }
    state.counters["participants"] = double(participants);
}
BENCHMARK(BM_RafflePaneParticipantsAfterReload)->Unit(benchmark::kMillisecond)->Iterations(5);

// A reload of the customers: every phone's saved name may have changed, so the saved names are
// read again and every campaign is worked out again.
static void BM_RafflePaneParticipantsAfterCustomersReload(benchmark::State& state)
{
    LargeWorkshopController large;
    PromotionOperations operations(*large.workshop);
    const std::vector<RaffleCampaignModel> campaigns = thirtyCampaigns(*large.workshop);
    for (const RaffleCampaignModel& c : campaigns)
        operations.raffles().raffleParticipantsFor(c);
    size_t participants = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Q_EMIT large.workshop->lists().tickets().customersModel()->contentChanged();
        state.ResumeTiming();
        participants = 0;
        for (const RaffleCampaignModel& c : campaigns)
            participants += operations.raffles().raffleParticipantsFor(c).size();
        benchmark::DoNotOptimize(participants);
    }
    state.counters["participants"] = double(participants);
}
BENCHMARK(BM_RafflePaneParticipantsAfterCustomersReload)->Unit(benchmark::kMillisecond)->Iterations(5);

// The pane opened for the first time: the index is built in new memory.
static void BM_RafflePaneParticipantsFirstBuild(benchmark::State& state)
{
    LargeWorkshopController large;
    const std::vector<RaffleCampaignModel> campaigns = thirtyCampaigns(*large.workshop);
    size_t participants = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto operations = std::make_unique<PromotionOperations>(*large.workshop);
        state.ResumeTiming();
        participants = 0;
        for (const RaffleCampaignModel& c : campaigns)
            participants += operations->raffles().raffleParticipantsFor(c).size();
        benchmark::DoNotOptimize(participants);
        state.PauseTiming();
        operations.reset();
        state.ResumeTiming();
    }
    state.counters["participants"] = double(participants);
}
BENCHMARK(BM_RafflePaneParticipantsFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// The share of the 30 campaigns themselves: the index stays built, and every round moves each
// window by a millisecond so that no campaign is answered from the cache.
static void BM_RafflePaneParticipantsIndexBuilt(benchmark::State& state)
{
    LargeWorkshopController large;
    PromotionOperations operations(*large.workshop);
    std::vector<RaffleCampaignModel> campaigns = thirtyCampaigns(*large.workshop);
    for (const RaffleCampaignModel& c : campaigns)
        operations.raffles().raffleParticipantsFor(c);
    for (auto _ : state) {
        state.PauseTiming();
        for (RaffleCampaignModel& c : campaigns)
            ++c.endAt;
        state.ResumeTiming();
        size_t participants = 0;
        for (const RaffleCampaignModel& c : campaigns)
            participants += operations.raffles().raffleParticipantsFor(c).size();
        benchmark::DoNotOptimize(participants);
    }
}
BENCHMARK(BM_RafflePaneParticipantsIndexBuilt)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every card of the pane, texts included, with the participants cached.
static void BM_RafflePaneCardsCached(benchmark::State& state)
{
    LargeWorkshopController large;
    PromotionOperations operations(*large.workshop);
    const std::vector<RaffleCampaignModel> campaigns = thirtyCampaigns(*large.workshop);
    for (const RaffleCampaignModel& c : campaigns)
        operations.raffles().raffleParticipantsFor(c);
    const qint64 now = 1'800'000'000'000;
    for (auto _ : state) {
        size_t length = 0;
        for (const RaffleCampaignModel& c : campaigns)
            length += RafflesPageState::cardFor(operations, c, now).eligibleText.size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_RafflePaneCardsCached)->Unit(benchmark::kMillisecond)->Iterations(20);

// The floor: every transaction of the three lists added to its raw phone's tally, once.
static void BM_RafflePaneBareLoop(benchmark::State& state)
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
BENCHMARK(BM_RafflePaneBareLoop)->Unit(benchmark::kMillisecond)->Iterations(5);
