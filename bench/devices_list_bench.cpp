// The devices section on the large workshop: one search keystroke through the filtered list
// model (the filter pass, the model's row changes and the balances of the first screen of
// cards), and one new ticket saved and reloaded into the list. Each reports its p95 against a
// frame of 16 ms; the floor is a plain loop of `contains` over the same prebuilt keys, and
// SQLite's LIKE over the same columns is there for reference.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "tickets/devices_list_model.h"
#include "tickets/ticket_operations.h"
#include "tickets/rules/ticket_rules.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What one screen of cards reads: three columns of four rows.
constexpr int kFirstScreen = 12;

// Typing "galaxy s" and deleting it again, then a name in Arabic script.
const QStringList kTyped = {QStringLiteral("g"), QStringLiteral("ga"), QStringLiteral("gal"), QStringLiteral("gala"),
                            QStringLiteral("galax"), QStringLiteral("galaxy"), QStringLiteral("galaxy "),
                            QStringLiteral("galaxy s"), QStringLiteral("galaxy "), QStringLiteral("galaxy"),
                            QStringLiteral("gal"), QStringLiteral("g"), QString(), QStringLiteral("ع"),
                            QStringLiteral("عل"), QStringLiteral("علي"), QString()};
const QStringList kNoMatch = {QStringLiteral("q"), QStringLiteral("qz"), QStringLiteral("qzx"), QStringLiteral("qzxw"),
                              QStringLiteral("qzx"), QStringLiteral("qz"), QStringLiteral("q"), QString()};

struct Section : LargeWorkshopController
{
    std::unique_ptr<TicketOperations> operations;

    Section()
    {
        operations = std::make_unique<TicketOperations>(*workshop);
        operations->filters()->setDeviceDateFilter(TicketOperations::DateFilter::All);
    }
    ~Section()
    {
        operations.reset();
    }
};

qint64 readFirstScreen(DevicesListModel& model)
{
    qint64 touched = 0;
    for (int row = 0; row < std::min(kFirstScreen, model.rowCount()); ++row)
        touched += model.data(model.index(row), DevicesListModel::RemainingRole).toString().size();
    return touched;
}

void keystrokes(benchmark::State& state, const QStringList& sequence)
{
    Section section;
    DevicesListModel& model = *section.operations->filteredDevices();
    std::vector<qint64> nanos;
    QElapsedTimer timer;
    // The first search of a session builds every ticket's key; it is reported on its own.
    timer.start();
    section.operations->filters()->setDeviceSearchQuery(QStringLiteral("x"));
    section.operations->filters()->setDeviceSearchQuery(QString());
    state.counters["first_search_ms"] = double(timer.nsecsElapsed()) / 1e6;
    int next = 0;
    for (auto _ : state) {
        timer.start();
        section.operations->filters()->setDeviceSearchQuery(sequence[next++ % sequence.size()]);
        benchmark::DoNotOptimize(readFirstScreen(model));
        nanos.push_back(timer.nsecsElapsed());
    }
    state.counters["p95_ms"] = percentile(nanos, 0.95);
    state.counters["frame_share_p95"] = percentile(nanos, 0.95) / 16.0;
}

} // namespace

static void BM_DevicesSearchKeystroke_Typed(benchmark::State& state) { keystrokes(state, kTyped); }
BENCHMARK(BM_DevicesSearchKeystroke_Typed)->Unit(benchmark::kMillisecond)->Iterations(170);

static void BM_DevicesSearchKeystroke_NoMatch(benchmark::State& state) { keystrokes(state, kNoMatch); }
BENCHMARK(BM_DevicesSearchKeystroke_NoMatch)->Unit(benchmark::kMillisecond)->Iterations(80);

// The floor: every key scanned with `contains`, nothing else.
static void BM_DevicesSearchFloor_ContainsOverKeys(benchmark::State& state)
{
    Section section;
    std::vector<QString> keys;
    keys.reserve(section.workshop->lists().tickets().devices().size());
    for (const DeviceModel& d : section.workshop->lists().tickets().devices()) {
        keys.push_back(deviceSearchKey(
            d, [](const TextPair& l, const void* w) { return static_cast<const WorkshopController*>(w)->tr(l.ar, l.en); },
            section.workshop.get()));
    }
    int next = 0;
    for (auto _ : state) {
        const QString query = kTyped[next++ % kTyped.size()];
        qint64 hits = 0;
        for (const QString& key : keys)
            hits += key.contains(query) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_DevicesSearchFloor_ContainsOverKeys)->Unit(benchmark::kMillisecond)->Iterations(170);

// For reference: SQLite's LIKE over the searched columns (its lower() folds ASCII only).
static void BM_DevicesSearchReference_SqliteLike(benchmark::State& state)
{
    Section section;
    SqlConnection& db = AppDatabase::instance().database();
    SqlStatement st(db, QStringLiteral(
        "SELECT id FROM devices WHERE lower(ticketId || ' ' || customerName || ' ' || customerPhone || ' ' || "
        "deviceModel || ' ' || issue || ' ' || partName || ' ' || technicianName || ' ' || technicianPhone || ' ' || "
        "warrantyNote || ' ' || technicianNote || ' ' || deviceLockCode) LIKE ? ORDER BY createdAt DESC, id DESC"));
    int next = 0;
    for (auto _ : state) {
        st.reset();
        st.bind(1, QStringLiteral("%") + kTyped[next++ % kTyped.size()] + QStringLiteral("%"));
        benchmark::DoNotOptimize(touchRows(st));
    }
}
BENCHMARK(BM_DevicesSearchReference_SqliteLike)->Unit(benchmark::kMillisecond)->Iterations(34);

// A new ticket saved through the one writer, reloaded into the lists and into the filtered
// list's rows.
static void BM_DevicesNewTicketSavedAndListed(benchmark::State& state)
{
    Section section;
    DevicesListModel& model = *section.operations->filteredDevices();
    std::vector<qint64> nanos;
    QElapsedTimer timer;
    qint64 n = 0;
    for (auto _ : state) {
        DeviceModel d;
        d.ticketId = QStringLiteral("9%1").arg(++n, 7, 10, QLatin1Char('0'));
        d.customerName = QStringLiteral("Sara");
        d.customerPhone = QStringLiteral("07700000001");
        d.deviceModel = QStringLiteral("Galaxy A54");
        d.issue = QStringLiteral("Screen");
        d.estimatedCost = 25000;
        d.createdAt = 1'900'000'000'000 + n;
        d.updatedAt = d.createdAt;
        timer.start();
        if (!section.operations->saveDevice(d))
            state.SkipWithError("the ticket was not saved");
        benchmark::DoNotOptimize(readFirstScreen(model));
        nanos.push_back(timer.nsecsElapsed());
    }
    AppDatabase::instance().database().execute(QStringLiteral("DELETE FROM devices WHERE ticketId LIKE '9_______'"));
    AppDatabase::instance().database().execute(QStringLiteral("DELETE FROM customers WHERE phone = '07700000001'"));
    state.counters["p95_ms"] = percentile(nanos, 0.95);
    state.counters["frame_share_p95"] = percentile(nanos, 0.95) / 16.0;
}
BENCHMARK(BM_DevicesNewTicketSavedAndListed)->Unit(benchmark::kMillisecond)->Iterations(30);
