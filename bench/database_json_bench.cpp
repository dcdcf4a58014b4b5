#include "large_workshop.h"

#include "data/app_database.h"
#include "data/database_json.h"
#include "data/schema.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

// Export and import of a large workshop, each beside the floor: SQLite alone stepping through
// the same rows and touching every value. "x_raw" is the time as a multiple of that floor.

namespace {

// Every exported table read with the C interface, each value fetched by its own kind.
qint64 rawReadAll(SqlConnection& db)
{
    qint64 touched = 0;
    SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
    for (const auto& [member, tableName] : DatabaseJson::exportedTables()) {
        SqlStatement st(db, QStringLiteral("SELECT * FROM %1 ORDER BY id ASC").arg(tableName));
        const int columns = st.columnCount();
        while (st.step()) {
            for (int i = 0; i < columns; ++i) {
                switch (st.columnKind(i)) {
                case SqlValue::Kind::Integer:
                    touched += st.columnInteger(i) & 1;
                    break;
                case SqlValue::Kind::Real:
                    touched += st.columnReal(i) > 0;
                    break;
                case SqlValue::Kind::Text:
                case SqlValue::Kind::Blob:
                    touched += qint64(st.columnUtf8(i).size());
                    break;
                case SqlValue::Kind::Null:
                    break;
                }
            }
        }
    }
    snapshot.commit();
    return touched;
}

double rawReadSeconds()
{
    static const double seconds = [] {
        AppDatabase::resetForTests(sharedLargeWorkshopFolder());
        SqlConnection& db = AppDatabase::instance().database();
        rawReadAll(db);  // warm the page cache as the measured runs will find it
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 3; ++i)
            benchmark::DoNotOptimize(rawReadAll(db));
        AppDatabase::resetForTests();
        return double(timer.nsecsElapsed()) / 3e9;
    }();
    return seconds;
}

void reportAgainstRaw(benchmark::State& state, double seconds)
{
    state.counters["x_raw"] = seconds / double(state.iterations()) / rawReadSeconds();
}

} // namespace

static void BM_RawSqliteReadLargeWorkshop(benchmark::State& state)
{
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    SqlConnection& db = AppDatabase::instance().database();
    for (auto _ : state)
        benchmark::DoNotOptimize(rawReadAll(db));
    AppDatabase::resetForTests();
}
BENCHMARK(BM_RawSqliteReadLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ExportLargeWorkshop(benchmark::State& state)
{
    const double raw = rawReadSeconds();
    (void)raw;
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    QElapsedTimer timer;
    double seconds = 0;
    for (auto _ : state) {
        timer.start();
        auto doc = AppDatabase::instance().exportJson();
        seconds += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        doc = nullptr;  // freeing the document is not part of the export
        state.ResumeTiming();
    }
    reportAgainstRaw(state, seconds);
    AppDatabase::resetForTests();
}
BENCHMARK(BM_ExportLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2);

// The backup file's path: the document as text with two-space indentation.
static void BM_ExportLargeWorkshopToText(benchmark::State& state)
{
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    QElapsedTimer timer;
    double seconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        timer.start();
        const std::string text = AppDatabase::instance().exportJson().dump(2);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        bytes = text.size();
    }
    state.counters["MB"] = double(bytes) / 1e6;
    reportAgainstRaw(state, seconds);
    AppDatabase::resetForTests();
}
BENCHMARK(BM_ExportLargeWorkshopToText)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_ImportLargeWorkshop(benchmark::State& state)
{
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    const auto document = AppDatabase::instance().exportJson();
    QTemporaryDir target;
    AppDatabase::resetForTests(target.filePath(QStringLiteral("db")));
    AppDatabase::instance().database();
    QElapsedTimer timer;
    double seconds = 0;
    for (auto _ : state) {
        timer.start();
        AppDatabase::instance().importJson(document);
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    reportAgainstRaw(state, seconds);
    AppDatabase::resetForTests();
}
BENCHMARK(BM_ImportLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2);
