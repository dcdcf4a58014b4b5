#include "data/app_database.h"
#include "data/schema.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

// Creating a new store: folder, file, every table and index, the version stamp.
static void BM_CreateNewStore(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        AppDatabase::resetForTests(dir.filePath(QStringLiteral("s%1").arg(n++)));
        benchmark::DoNotOptimize(&AppDatabase::instance().database());
    }
    AppDatabase::resetForTests();
}
BENCHMARK(BM_CreateNewStore)->Unit(benchmark::kMillisecond);

// Opening an existing store at the current version (the start-up path).
static void BM_OpenExistingStore(benchmark::State& state)
{
    QTemporaryDir dir;
    AppDatabase::resetForTests(dir.filePath(QStringLiteral("db")));
    AppDatabase::instance().database();
    for (auto _ : state) {
        AppDatabase::resetForTests(dir.filePath(QStringLiteral("db")));
        benchmark::DoNotOptimize(&AppDatabase::instance().database());
    }
    AppDatabase::resetForTests();
}
BENCHMARK(BM_OpenExistingStore)->Unit(benchmark::kMicrosecond);

// The floor: a bare SQLite open of the same file with one read of its version.
static void BM_RawSqliteOpen(benchmark::State& state)
{
    QTemporaryDir dir;
    AppDatabase::resetForTests(dir.filePath(QStringLiteral("db")));
    AppDatabase::instance().database();
    const QString file = dir.filePath(QStringLiteral("db/korvanta.db"));
    AppDatabase::resetForTests();
    for (auto _ : state) {
        SqlConnection c(file, SqlConnection::Mode::ReadWrite);
        benchmark::DoNotOptimize(c.userVersion());
    }
}
BENCHMARK(BM_RawSqliteOpen)->Unit(benchmark::kMicrosecond);
