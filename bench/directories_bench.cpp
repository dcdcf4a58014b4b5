// Renaming a technician named on 4,000 of the large workshop's 100,000 tickets and a spare-parts
// category on 2,000 of its 10,000 parts, through the operations (the rows found by the lists'
// key, updated by id in one transaction with the directory, then the reload of the changed
// table and the data-version bump), beside raw SQLite updating the same rows by id in one
// transaction.
#include "large_workshop.h"

#include "data/app_database.h"
#include "settings/directories/category_operations.h"
#include "settings/directories/technician_operations.h"
#include "technicians/technician_directory.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

namespace {

// Holds one seeded copy of the large workshop, with its controller and operations, for both rename
// benchmarks. Each iteration first writes the current name to the chosen rows with raw SQL, which
// gives the reference time, and reloads the controller so that its lists agree with the database.
// Only then is the rename through the operations timed. Two names alternate, so every iteration
// has a real change to make. The counters compare the mean of both times.
struct DirectoriesBench : BenchWorkshop
{
    // Both operations objects are built on the controller held by the base, and as members of the
    // derived type they are destroyed before it.
    std::unique_ptr<TechnicianOperations> technicians;
    std::unique_ptr<CategoryOperations> categories;
    std::vector<qint64> ticketIds;
    std::vector<qint64> partIds;
    // Replaced at each signal, so it names the tables of the latest reload, not a running sum.
    QStringList reloaded;

    DirectoriesBench()
    {
        // The database is switched to the copy before anything is written, and seeded before the
        // controller loads it.
        AppDatabase::resetForTests(copyOfLargeWorkshop(folder.path()));
        SqlConnection& db = AppDatabase::instance().database();
        // Every 25th ticket is Rebin's, every 5th part a screen, in the spellings people type.
        db.execute(QStringLiteral("UPDATE devices SET technicianName = CASE id % 3 WHEN 0 THEN 'Rebin' WHEN 1 THEN 'REBIN ' "
                                  "ELSE 'rebin' END WHERE id % 25 = 0"));
        // Part 10 gets 'Screens' and part 5 gets ' screens'.
        db.execute(QStringLiteral("UPDATE inventory_items SET category = CASE id % 2 WHEN 0 THEN 'Screens' ELSE ' screens' END "
                                  "WHERE id % 5 = 0"));
        // The ids are gathered once with the same condition as the update above, so the raw pass
        // spends no time searching.
        for (const SqlRow& row : db.query(QStringLiteral("SELECT id FROM devices WHERE id % 25 = 0 ORDER BY id")))
            ticketIds.push_back(row.value(0).integer());
        for (const SqlRow& row : db.query(QStringLiteral("SELECT id FROM inventory_items WHERE id % 5 = 0 ORDER BY id")))
            partIds.push_back(row.value(0).integer());
        workshop = controllerOffDisk();
        installTechnicianDirectoryCodec(workshop->settingCodecs(), [w = workshop.get()](const QString& p) { return w->regional()->normalizePhoneNumber(p); });
        // The shell's message host listens in the application.
        QObject::connect(workshop->feedback(), &WorkshopFeedback::snackRequested, workshop.get(),
                         [](const QString&, const QString&, bool, const QString&, bool) {});
        // Capturing this is sound because the object is the static in bench() and is never moved.
        QObject::connect(workshop.get(), &WorkshopController::tablesReloaded, workshop.get(),
                         [this](const QStringList& tables) { reloaded = tables; });
        workshop->loadData();
        technicians = std::make_unique<TechnicianOperations>(*workshop);
        categories = std::make_unique<CategoryOperations>(*workshop);
    }

    // The same rows by id, one transaction, no reading.
    double rawUpdateMs(const QString& table, const QString& set, const std::vector<qint64>& ids, const QString& value)
    {
        SqlConnection& db = AppDatabase::instance().database();
        QElapsedTimer timer;
        timer.start();
        // The timer already runs, so beginning the transaction, preparing the statement and
        // committing all count.
        SqlTransaction transaction(db);
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // values are bound for each row.
        SqlStatement update(db, QStringLiteral("UPDATE %1 SET %2 = ?, updatedAt = ? WHERE id = ?").arg(table, set));
        for (const qint64 id : ids) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            update.reset();
            update.bind(1, value).bind(2, qint64(1'800'000'000'000)).bind(3, id).run();
        }
        transaction.commit();
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

DirectoriesBench& bench()
{
    // Built at the first call, which both benchmarks make before their loops, so the copying and
    // seeding are not timed.
    static DirectoriesBench b;
    return b;
}

void BM_RenameTechnicianOnTickets(benchmark::State& state)
{
    DirectoriesBench& b = bench();
    const QString names[] = {QStringLiteral("Rebin"), QStringLiteral("Rebin Ali")};
    int turn = 0;
    qint64 elapsed = 0;
    double raw = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Turn 0 writes "Rebin" and the rename below makes it "Rebin Ali"; turn 1 starts from
        // "Rebin Ali" and goes back.
        raw += b.rawUpdateMs(QStringLiteral("devices"), QStringLiteral("technicianName"), b.ticketIds, names[turn % 2]);
        // The raw update went past the controller, so its lists must be read again before the
        // rename looks for rows in them.
        b.workshop->loadData();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        if (!b.technicians->saveTechnicianProfile(names[(turn + 1) % 2], QString(), names[turn % 2]))
            state.SkipWithError("the rename failed");
        elapsed += timer.nsecsElapsed();
        ++turn;
    }
    // With 500,000,000 ns over 10 iterations each is 50 ms; a raw sum of 200 ms gives a floor of
    // 20 ms, and x_raw is 2.5.
    const double each = double(elapsed) / 1e6 / double(state.iterations());
    const double floor = raw / double(state.iterations());
    state.counters["each_ms"] = each;
    state.counters["raw_ms"] = floor;
    state.counters["x_raw"] = floor > 0 ? each / floor : 0;
    state.counters["tickets"] = double(b.ticketIds.size());
    state.counters["tables_reloaded"] = double(b.reloaded.size());
}
// An even number of iterations leaves the tickets under the first name again.
BENCHMARK(BM_RenameTechnicianOnTickets)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RenameSparePartsCategory(benchmark::State& state)
{
    DirectoriesBench& b = bench();
    const QString names[] = {QStringLiteral("Screens"), QStringLiteral("Displays")};
    int turn = 0;
    qint64 elapsed = 0;
    double raw = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As with the technicians, the raw pass sets the starting name: "Screens" on even turns,
        // "Displays" on odd ones.
        raw += b.rawUpdateMs(QStringLiteral("inventory_items"), QStringLiteral("category"), b.partIds, names[turn % 2]);
        b.workshop->loadData();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // The new name comes first and the old one second.
        if (!b.categories->renameInventoryCategory(names[(turn + 1) % 2], names[turn % 2]))
            state.SkipWithError("the rename failed");
        elapsed += timer.nsecsElapsed();
        ++turn;
    }
    const double each = double(elapsed) / 1e6 / double(state.iterations());
    const double floor = raw / double(state.iterations());
    state.counters["each_ms"] = each;
    state.counters["raw_ms"] = floor;
    // A raw time of zero reports 0 instead of dividing by it.
    state.counters["x_raw"] = floor > 0 ? each / floor : 0;
    state.counters["parts"] = double(b.partIds.size());
    state.counters["tables_reloaded"] = double(b.reloaded.size());
}
BENCHMARK(BM_RenameSparePartsCategory)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
