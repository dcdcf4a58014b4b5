#include "large_workshop.h"
#include "process_memory.h"

#include "data/app_database.h"
#include "data/database_json.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/shaped_export.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

// Export and import of a large workshop, each beside its floor. For the export: SQLite alone
// stepping through the same rows and touching every value ("x_raw", the time as a multiple of
// that; "x_raw_backup" for the product's streamed backup). For the import: SQLite alone inserting the same rows into an empty store with one
// prepared statement per table in one transaction ("x_insert").

namespace {

// Every exported table read with the C interface, each value fetched by its own kind.
qint64 rawReadAll(SqlConnection& db)
{
    qint64 touched = 0;
    SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
    for (const auto& [member, tableName] : DatabaseJson::exportedTables()) {
        SqlStatement st(db, QStringLiteral("SELECT * FROM %1 ORDER BY id ASC").arg(tableName));
        touched += touchRows(st);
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

namespace {

// One backup as the product writes it: the document streamed as text with two-space
// indentation into a file. Returns the seconds taken and the file's size.
std::pair<double, qint64> streamedExport(const QString& path, double* lastProgress = nullptr)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QElapsedTimer timer;
    timer.start();
    AppDatabase::instance().backup().exportJsonTo(file, 2, [&](long long done, long long total) {
        if (lastProgress)
            *lastProgress = double(done) / double(total);
    });
    file.close();
    return {double(timer.nsecsElapsed()) / 1e9, QFileInfo(file).size()};
}

} // namespace

// The in-memory document (what the tests compare with; the product's backup never builds it)
// as "x_raw", and beside it the product's backup, the streamed text into a file, as
// "x_raw_backup". The export goal reads "x_raw_backup".
static void BM_ExportLargeWorkshop(benchmark::State& state)
{
    rawReadSeconds();
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    QTemporaryDir folder;
    QElapsedTimer timer;
    double seconds = 0;
    double backupSeconds = 0;
    for (auto _ : state) {
        // The backup first: after a gigabyte-sized document was freed it runs slower than it
        // does in the product, where no such document is ever built.
        state.PauseTiming();
        backupSeconds += streamedExport(folder.filePath(QStringLiteral("backup.json"))).first;
        state.ResumeTiming();
        timer.start();
        auto doc = AppDatabase::instance().backup().exportJson();
        seconds += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        doc = nullptr;  // freeing the document is not part of the export
        state.ResumeTiming();
    }
    reportAgainstRaw(state, seconds);
    state.counters["x_raw_backup"] = backupSeconds / double(state.iterations()) / rawReadSeconds();
    AppDatabase::resetForTests();
}
BENCHMARK(BM_ExportLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2);

// The product's backup alone: the document streamed as text with two-space indentation into
// a file.
static void BM_ExportLargeWorkshopToText(benchmark::State& state)
{
    rawReadSeconds();
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    QTemporaryDir folder;
    double seconds = 0;
    qint64 bytes = 0;
    double lastProgress = 0;
    for (auto _ : state) {
        const auto [taken, size] = streamedExport(folder.filePath(QStringLiteral("backup.json")), &lastProgress);
        seconds += taken;
        bytes = size;
    }
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["progress_end"] = lastProgress;
    reportAgainstRaw(state, seconds);
    AppDatabase::resetForTests();
}
BENCHMARK(BM_ExportLargeWorkshopToText)->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

// Orders of the import: the floor inserts the tables in the same order.
const char* const kInsertOrder[] = {
    "customers", "devices", "device_payments", "product_locations", "inventory_items",
    "inventory_purchases", "inventory_sales", "inventory_sale_returns", "inventory_damages",
    "inventory_assemblies", "retail_products", "retail_sales", "retail_sale_items",
    "retail_sale_returns", "retail_sale_return_items", "installment_plans", "installment_payments",
    "raffle_campaigns", "discount_coupons", "external_debts", "external_debt_payments",
    "expense_categories", "expenses", "retail_supplier_purchases",
};

const nlohmann::ordered_json& largeDocument()
{
    static const nlohmann::ordered_json document = [] {
        AppDatabase::resetForTests(sharedLargeWorkshopFolder());
        auto doc = AppDatabase::instance().backup().exportJson();
        AppDatabase::resetForTests();
        return doc;
    }();
    return document;
}

const std::string& largeDocumentText()
{
    static const std::string text = largeDocument().dump(2);
    return text;
}

// A new empty store for one measured run; the folder lives as long as the returned handle.
std::unique_ptr<QTemporaryDir> emptyStore()
{
    auto folder = std::make_unique<QTemporaryDir>();
    AppDatabase::resetForTests(folder->filePath(QStringLiteral("db")));
    AppDatabase::instance().database();
    return folder;
}

// The floor: every row of the document bound by position into one prepared INSERT per table,
// nothing checked, in one transaction.
void rawInsertAll(SqlConnection& db, const nlohmann::ordered_json& document)
{
    std::map<QString, QString> memberOf;
    for (const auto& [member, table] : DatabaseJson::exportedTables())
        memberOf.emplace(table, member);
    SqlTransaction transaction(db, SqlTransaction::Kind::Immediate);
    for (const char* name : kInsertOrder) {
        const QString tableName = QString::fromLatin1(name);
        const Schema::Table& table = Schema::table(tableName);
        QStringList columns;
        QStringList marks;
        for (const Schema::Column& c : table.columns) {
            columns << quotedIdentifier(c.name);
            marks << QStringLiteral("?");
        }
        SqlStatement st(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quotedIdentifier(table.name), columns.join(QLatin1Char(',')),
                                     marks.join(QLatin1Char(','))));
        for (const auto& row : document.at(memberOf.at(tableName).toStdString())) {
            st.reset();
            int i = 0;
            for (const auto& [key, v] : row.items()) {
                ++i;
                switch (v.type()) {
                case nlohmann::ordered_json::value_t::number_integer:
                case nlohmann::ordered_json::value_t::number_unsigned:
                    st.bind(i, SqlValue(v.get<qint64>()));
                    break;
                case nlohmann::ordered_json::value_t::number_float:
                    st.bind(i, SqlValue(v.get<double>()));
                    break;
                case nlohmann::ordered_json::value_t::string:
                    st.bindUtf8(i, v.get_ref<const std::string&>());
                    break;
                default:
                    st.bind(i, SqlValue());
                    break;
                }
            }
            st.run();
        }
    }
    transaction.commit();
}

double rawInsertSeconds()
{
    static const double seconds = [] {
        const auto& document = largeDocument();
        double total = 0;
        for (int i = 0; i < 2; ++i) {
            const auto folder = emptyStore();
            QElapsedTimer timer;
            timer.start();
            rawInsertAll(AppDatabase::instance().database(), document);
            total += double(timer.nsecsElapsed()) / 1e9;
            AppDatabase::resetForTests();
        }
        return total / 2;
    }();
    return seconds;
}

void reportAgainstInsert(benchmark::State& state, double seconds)
{
    state.counters["x_insert"] = seconds / double(state.iterations()) / rawInsertSeconds();
}

} // namespace

static void BM_RawSqliteInsertLargeWorkshop(benchmark::State& state)
{
    const auto& document = largeDocument();
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = emptyStore();
        state.ResumeTiming();
        rawInsertAll(AppDatabase::instance().database(), document);
        state.PauseTiming();
        AppDatabase::resetForTests();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawSqliteInsertLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2);

// A document already in memory (what a restore from the cloud hands over).
static void BM_ImportLargeWorkshop(benchmark::State& state)
{
    const auto& document = largeDocument();
    rawInsertSeconds();
    QElapsedTimer timer;
    double seconds = 0;
    for (auto _ : state) {
        const auto folder = emptyStore();
        timer.start();
        AppDatabase::instance().backup().importJson(document);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        AppDatabase::resetForTests();
    }
    reportAgainstInsert(state, seconds);
}
BENCHMARK(BM_ImportLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2);

// A backup file's text: the depth-checked parse, the checks and the inserts.
static void BM_ImportLargeWorkshopFromText(benchmark::State& state)
{
    const std::string& text = largeDocumentText();
    rawInsertSeconds();
    QElapsedTimer timer;
    double seconds = 0;
    double lastProgress = 0;
    for (auto _ : state) {
        const auto folder = emptyStore();
        timer.start();
        AppDatabase::instance().backup().importJsonText(text, [&](long long done, long long total) {
            lastProgress = double(done) / double(total);
        });
        seconds += double(timer.nsecsElapsed()) / 1e9;
        AppDatabase::resetForTests();
    }
    state.counters["progress_end"] = lastProgress;
    reportAgainstInsert(state, seconds);
}
BENCHMARK(BM_ImportLargeWorkshopFromText)->Unit(benchmark::kMillisecond)->Iterations(1);

// A backup file read from disk as it is parsed, checked and written (the store's part of the
// backup page's import, without the photos): beside the same floor, with the peak resident size
// above the size at its start ("peak_above_start_MiB"), which must not grow with the file.
static void BM_ImportLargeWorkshopFromFile(benchmark::State& state)
{
    rawInsertSeconds();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("backup.json"));
    {
        AppDatabase::resetForTests(sharedLargeWorkshopFolder());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        AppDatabase::instance().backup().exportJsonTo(out, 2);
        AppDatabase::resetForTests();
    }
    QElapsedTimer timer;
    double seconds = 0;
    qint64 peakKiB = 0;
    for (auto _ : state) {
        const auto store = emptyStore();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        resetBenchPeakResident();
        const qint64 startKiB = benchProcStatusKiB("VmRSS:");
        timer.start();
        importJsonDeviceOn(AppDatabase::instance().database(), file);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        peakKiB = std::max(peakKiB, benchProcStatusKiB("VmHWM:") - startKiB);
        AppDatabase::resetForTests();
    }
    reportAgainstInsert(state, seconds);
    state.counters["peak_above_start_MiB"] = double(peakKiB) / 1024.0;
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_ImportLargeWorkshopFromFile)->Unit(benchmark::kMillisecond)->Iterations(1);
