// Start-up and reloads of the controller on a large workshop, against SQLite reading the
// same rows: the ratio is what the controller adds on top of the store.
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

namespace {

constexpr int kTickets = 100'000;
constexpr int kCustomers = 20'000;
constexpr int kParts = 10'000;
constexpr int kSales = 200'000;
constexpr qint64 kStart = 1'700'000'000'000;

template <typename T>
void insertAll(SqlConnection& db, const char* table, int count, const std::function<T(int)>& make)
{
    const Schema::Table& t = Schema::table(QString::fromLatin1(table));
    for (int i = 0; i < count; ++i)
        insertRow(db, t, withoutId(make(i).toMap()));
}

// One large workshop, built once per process in a temporary folder.
struct LargeWorkshop
{
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QStringLiteral("db")); }
    QString file() const { return folder() + QStringLiteral("/korvanta.db"); }

    LargeWorkshop()
    {
        AppDatabase::resetForTests(folder());
        SqlConnection& db = AppDatabase::instance().database();
        SqlTransaction transaction(db);
        insertAll<CustomerModel>(db, "customers", kCustomers, [](int i) {
            CustomerModel c;
            c.name = QStringLiteral("Customer %1").arg(i);
            c.phone = QStringLiteral("0770%1").arg(i, 7, 10, QLatin1Char('0'));
            return c;
        });
        insertAll<DeviceModel>(db, "devices", kTickets, [](int i) {
            DeviceModel d;
            d.ticketId = QStringLiteral("%1").arg(10'000'000 + i);
            d.customerName = QStringLiteral("Customer %1").arg(i % kCustomers);
            d.customerPhone = QStringLiteral("0770%1").arg(i % kCustomers, 7, 10, QLatin1Char('0'));
            d.deviceModel = QStringLiteral("Galaxy A%1").arg(i % 90);
            d.issue = QStringLiteral("Screen replacement");
            d.status = i % 5;
            d.estimatedCost = 25'000 + i % 100;
            d.createdAt = kStart + qint64(i) * 60'000;
            d.updatedAt = d.createdAt;
            return d;
        });
        insertAll<InventoryItemModel>(db, "inventory_items", kParts, [](int i) {
            InventoryItemModel p;
            p.name = QStringLiteral("Part %1").arg(i);
            p.sku = QStringLiteral("10%1").arg(i, 6, 10, QLatin1Char('0'));
            p.quantity = i % 40;
            p.createdAt = kStart + i;
            p.updatedAt = p.createdAt;
            return p;
        });
        insertAll<RetailSaleModel>(db, "retail_sales", kSales, [](int i) {
            RetailSaleModel s;
            s.receiptNo = QStringLiteral("%1").arg(20'000'000 + i);
            s.itemsCount = 1;
            s.total = 5000;
            s.createdAt = kStart + qint64(i) * 30'000;
            return s;
        });
        db.execute(QStringLiteral("INSERT INTO settings (key, value) VALUES ('localDataVersionMs', ?)"), {kStart});
        transaction.commit();
        AppDatabase::resetForTests();
    }
};

LargeWorkshop& largeWorkshop()
{
    static LargeWorkshop workshop;
    return workshop;
}

struct Platform
{
    InMemoryKeyStore keys;
    ManualTimerFactory timers;
    FixedDeviceInfo device;
    WorkshopEnvironment environment()
    {
        WorkshopEnvironment e;
        e.keyStore = &keys;
        e.timers = &timers;
        e.device = &device;
        return e;
    }
};

} // namespace

// main's order: the store opened by the first-frame appearance, then the whole start-up load
// up to the ready flag.
static void BM_StartupToReadyLargeWorkshop(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    Platform platform;
    for (auto _ : state) {
        AppDatabase::resetForTests(large.folder());
        WorkshopController workshop(platform.environment());
        workshop.primeStartupAppearance();
        workshop.onInit();
        if (!workshop.isBootstrapped())
            state.SkipWithError("start-up did not finish synchronously");
        benchmark::DoNotOptimize(workshop.devices().size());
    }
    AppDatabase::resetForTests();
}
BENCHMARK(BM_StartupToReadyLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same tables read row by row with their orders, every column fetched.
static void BM_RawSqliteReadOfTheSameRows(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    const char* queries[] = {
        "SELECT * FROM devices ORDER BY createdAt DESC",
        "SELECT * FROM customers ORDER BY name COLLATE NOCASE ASC",
        "SELECT * FROM inventory_items ORDER BY updatedAt DESC, name COLLATE NOCASE ASC",
        "SELECT * FROM retail_sales ORDER BY createdAt DESC",
        "SELECT key, value FROM settings",
    };
    for (auto _ : state) {
        SqlConnection db(large.file(), SqlConnection::Mode::ReadWrite);
        qint64 cells = 0;
        for (const char* sql : queries) {
            SqlStatement st(db, QString::fromLatin1(sql));
            while (st.step()) {
                for (int c = 0; c < st.columnCount(); ++c)
                    benchmark::DoNotOptimize(st.column(c));
                ++cells;
            }
        }
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_RawSqliteReadOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// One ticket changed, then the reload that every operation ends with: only that ticket is
// read again.
static void BM_LoadDataAfterOneChangedTicket(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    Platform platform;
    AppDatabase::resetForTests(large.folder());
    WorkshopController workshop(platform.environment());
    workshop.primeStartupAppearance();
    workshop.onInit();
    SqlConnection& db = AppDatabase::instance().database();
    qint64 stamp = kStart * 2;
    for (auto _ : state) {
        db.execute(QStringLiteral("UPDATE devices SET updatedAt = ? WHERE ticketId = '10000500'"), {++stamp});
        workshop.loadData();
    }
    AppDatabase::resetForTests();
}
BENCHMARK(BM_LoadDataAfterOneChangedTicket)->Unit(benchmark::kMillisecond);

// One spare part changed: it moves to the top of the parts list (its update time is the
// newest).
static void BM_LoadDataAfterOneChangedPart(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    Platform platform;
    AppDatabase::resetForTests(large.folder());
    WorkshopController workshop(platform.environment());
    workshop.primeStartupAppearance();
    workshop.onInit();
    SqlConnection& db = AppDatabase::instance().database();
    qint64 stamp = kStart * 2;
    for (auto _ : state) {
        db.execute(QStringLiteral("UPDATE inventory_items SET updatedAt = ? WHERE id = 5"), {++stamp});
        workshop.loadData();
    }
    AppDatabase::resetForTests();
}
BENCHMARK(BM_LoadDataAfterOneChangedPart)->Unit(benchmark::kMillisecond);

// A new ticket: the newest of all, so it goes in front of 100,000 others.
static void BM_LoadDataAfterOneNewTicket(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    Platform platform;
    AppDatabase::resetForTests(large.folder());
    WorkshopController workshop(platform.environment());
    workshop.primeStartupAppearance();
    workshop.onInit();
    SqlConnection& db = AppDatabase::instance().database();
    qint64 next = 0;
    for (auto _ : state) {
        ++next;
        db.execute(QStringLiteral("INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, "
                                  "status, estimatedCost, paid, createdAt, updatedAt, note) "
                                  "VALUES (?, 'Sara', '07700000001', 'Galaxy A54', 'Screen', 0, 25000, 0, ?, ?, '')"),
                   {QStringLiteral("9%1").arg(next, 7, 10, QLatin1Char('0')), kStart * 2 + next, kStart * 2 + next});
        workshop.loadData();
    }
    db.execute(QStringLiteral("DELETE FROM devices WHERE createdAt > ?"), {kStart * 2});
    AppDatabase::resetForTests();
}
BENCHMARK(BM_LoadDataAfterOneNewTicket)->Unit(benchmark::kMillisecond);

// A reload with nothing written: what every operation pays before reading anything.
static void BM_LoadDataWithNothingWritten(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    Platform platform;
    AppDatabase::resetForTests(large.folder());
    WorkshopController workshop(platform.environment());
    workshop.primeStartupAppearance();
    workshop.onInit();
    workshop.loadData();
    for (auto _ : state)
        workshop.loadData();
    AppDatabase::resetForTests();
}
BENCHMARK(BM_LoadDataWithNothingWritten)->Unit(benchmark::kMillisecond);

// The floor of the part reload as it was: SQLite reading the parts table.
static void BM_RawSqliteReadOfTheParts(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    SqlConnection db(large.file(), SqlConnection::Mode::ReadWrite);
    for (auto _ : state) {
        SqlStatement st(db, QStringLiteral("SELECT * FROM inventory_items ORDER BY updatedAt DESC, name COLLATE NOCASE ASC"));
        while (st.step()) {
            for (int c = 0; c < st.columnCount(); ++c)
                benchmark::DoNotOptimize(st.column(c));
        }
    }
}
BENCHMARK(BM_RawSqliteReadOfTheParts)->Unit(benchmark::kMillisecond);

// The ticket reader alone, and SQLite reading the same rows: what building the records adds.
static void BM_ReadTheTicketsTable(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    AppDatabase::resetForTests(large.folder());
    for (auto _ : state)
        benchmark::DoNotOptimize(AppDatabase::instance().getDevices().size());
    AppDatabase::resetForTests();
}
BENCHMARK(BM_ReadTheTicketsTable)->Unit(benchmark::kMillisecond);

static void BM_RawSqliteReadOfTheTickets(benchmark::State& state)
{
    LargeWorkshop& large = largeWorkshop();
    SqlConnection db(large.file(), SqlConnection::Mode::ReadWrite);
    for (auto _ : state) {
        SqlStatement st(db, QStringLiteral("SELECT * FROM devices ORDER BY createdAt DESC"));
        while (st.step()) {
            for (int c = 0; c < st.columnCount(); ++c)
                benchmark::DoNotOptimize(st.column(c));
        }
    }
}
BENCHMARK(BM_RawSqliteReadOfTheTickets)->Unit(benchmark::kMillisecond);
