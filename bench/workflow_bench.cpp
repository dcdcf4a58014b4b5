// The workflow analysis on a large workshop (2,000 open of 100,000 tickets, 10,000 spare parts,
// 200,000 cashier sales): one analysis end to end, the copy it takes on the interface thread,
// and the longest lateness of a 1 ms timer while it runs; the summaries of 50 technicians.
// Floor: one SQLite pass over the same rows. Goals: an analysis under 300 ms that never holds
// the interface thread above 16 ms; the summaries under 16 ms.
#include "large_workshop.h"
#include "interface_stall_watch.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "platform/clock.h"
#include "reports/technicians/rules/technician_performance.h"
#include "reports/workflow/workflow_orchestrator.h"
#include "technicians/technician_directory.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

namespace {

// A copy of the shared large workshop where 2,000 tickets are open and 50 technicians share
// the assigned ones, with the analysis switched on.
struct Bench
{
    QTemporaryDir dir;
    std::unique_ptr<LargeWorkshopController> large;
    std::unique_ptr<WorkflowOrchestrator> orchestrator;

    Bench()
    {
        const QDir from(sharedLargeWorkshopFolder());
        for (const QString& name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), dir.filePath(name));
        AppDatabase::resetForTests(dir.path());
        SqlConnection& db = AppDatabase::instance().database();
        db.exec(QStringLiteral(
            "UPDATE devices SET status = 3 WHERE status NOT IN (3, 4) AND id NOT IN "
            "(SELECT id FROM devices WHERE status NOT IN (3, 4) ORDER BY id DESC LIMIT 2000)"));
        db.exec(QStringLiteral("UPDATE devices SET technicianName = 'Technician ' || ((id / 2) % 50) WHERE technicianName <> ''"));
        db.exec(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES ('togetherAiEnabled', '1')"));
        AppDatabase::resetForTests();
        large = std::make_unique<LargeWorkshopController>(dir.path());
        QElapsedTimer wait;
        wait.start();
        while (!large->workshop->status().isBootstrapped() && wait.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        orchestrator = std::make_unique<WorkflowOrchestrator>(*large->workshop);
    }
    WorkshopController& workshop() { return *large->workshop; }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_WorkflowFloorSqlitePass(benchmark::State& state)
{
    bench();
    SqlConnection& db = AppDatabase::instance().database();
    for (auto _ : state) {
        qint64 touched = 0;
        for (const char* sql : {"SELECT * FROM devices", "SELECT * FROM inventory_items", "SELECT * FROM retail_products",
                                "SELECT * FROM retail_sales", "SELECT * FROM retail_sale_items"}) {
            SqlStatement st(db, QString::fromLatin1(sql));
            touched += touchRows(st);
        }
        benchmark::DoNotOptimize(touched);
    }
    state.SetLabel("one pass over tickets, parts, products, sales and sale lines");
}
BENCHMARK(BM_WorkflowFloorSqlitePass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The copy a run takes on the interface thread.
void BM_WorkflowInputCopy(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        WorkflowInput input = b.orchestrator->takeInput();
        benchmark::DoNotOptimize(input.openDevices.size());
    }
    state.counters["open_tickets"] = double(b.orchestrator->takeInput().openDevices.size());
}
BENCHMARK(BM_WorkflowInputCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

// A run from the button to the published result, while a 1 ms timer measures how late the
// interface thread answers.
void BM_WorkflowAnalysisEndToEnd(benchmark::State& state)
{
    Bench& b = bench();
    std::vector<qint64> runs;
    qint64 worstStall = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(b.orchestrator.get(), &WorkflowOrchestrator::runFinished, &loop, &QEventLoop::quit);
        InterfaceStallWatch watch(worstStall);
        QElapsedTimer run;
        run.start();
        watch.start();
        b.orchestrator->runWorkflowOrchestrator(false);
        // The press itself is a turn of the interface thread too.
        worstStall = std::max(worstStall, run.nsecsElapsed());
        loop.exec();
        runs.push_back(run.nsecsElapsed());
        watch.stop();
        state.SetIterationTime(double(runs.back()) / 1e9);
    }
    const auto result = workflowResultOf(b.orchestrator->workflowOrchestratorResult());
    state.counters["risk_entries"] = result ? double(result->riskEntries.size()) : -1;
    state.counters["p95_ms"] = percentile(runs, 0.95);
    state.counters["worst_ui_stall_ms"] = double(worstStall) / 1e6;
    state.counters["stall_frame_share"] = double(worstStall) / 1e6 / 16.0;
}
BENCHMARK(BM_WorkflowAnalysisEndToEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The summaries of every known technician, as the pane reads them after a reload.
void BM_TechnicianSummaries50(benchmark::State& state)
{
    Bench& b = bench();
    WorkshopController& w = b.workshop();
    const auto normalize = [&w](const QString& phone) { return w.regional()->normalizePhoneNumber(phone); };
    TechnicianPerformanceIndex index;
    QElapsedTimer rebuild;
    rebuild.start();
    index.rebuild(w.lists().tickets().devices(), w.lists().tickets().devicePayments(), w.lists().stock().inventoryDamages());
    const std::vector<TechnicianProfile> known =
        knownTechnicianProfiles(technicianProfilesFromVariant(w.settings().support().technicianDirectory()), w.lists().tickets().devices(), normalize);
    const double rebuildMs = double(rebuild.nsecsElapsed()) / 1e6;
    std::vector<qint64> nanos;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const std::vector<TechnicianPerformanceSummary> s = index.summaries(known, Clock::instance().nowMs());
        benchmark::DoNotOptimize(s.size());
        nanos.push_back(t.nsecsElapsed());
    }
    state.counters["technicians"] = double(known.size());
    state.counters["p95_ms"] = percentile(nanos, 0.95);
    state.counters["frame_share_p95"] = percentile(nanos, 0.95) / 16.0;
    state.counters["per_reload_grouping_ms"] = rebuildMs;
}
BENCHMARK(BM_TechnicianSummaries50)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
