// Start-up and reloads of the controller on the large workshop, against SQLite reading the
// same rows with the same statements: the ratio is what the controller adds on top of the
// store.
#include "large_workshop.h"

#include "core/startup_table_reads.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/schema.h"
#include "data/table_reads.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroSignal>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr qint64 kLater = 1'900'000'000'000;  // after every generated time

QString storeFile()
{
    return sharedLargeWorkshopFolder() + QStringLiteral("/korvanta.db");
}

// main's order: the store opened by the first-frame appearance, then the whole start-up load
// up to the ready flag.
bool startUp(WorkshopController& workshop)
{
    workshop.primeStartupAppearance();
    workshop.onInit();
    return workshop.status().isBootstrapped();
}

// The tables of the lists read on their first use rather than at start-up.
QStringList tablesReadOnFirstUse()
{
    QStringList tables;
#define KORVANTA_FIRST_USE_TABLE(T, name, table, reader)                                         \
    if (kReadOnFirstUse<T>)                                                                      \
        tables.append(QStringLiteral(table));
    KORVANTA_TABLE_LISTS(KORVANTA_FIRST_USE_TABLE)
#undef KORVANTA_FIRST_USE_TABLE
    return tables;
}

// The reads of a start-up as SQLite alone runs them: the settings, then every reader table
// the lists hold at ready counted and read in its reader's order, the directories in both
// scopes.
qint64 rawStartupReads(SqlConnection& db)
{
    static const QStringList skipped = tablesReadOnFirstUse();
    qint64 touched = 0;
    {
        SqlStatement settings(db, QStringLiteral("SELECT key, value FROM settings"));
        touched += touchRows(settings);
    }
    for (const Schema::Table& table : Schema::tables()) {
        const TableOrder* order = findTableOrder(table.name);
        if (!order || skipped.contains(table.name))
            continue;
        touched += db.queryCount(order->countAll());
        SqlStatement st(db, order->selectAll());
        touched += touchRows(st);
    }
    for (const char* scope : {"inventory", "retail"}) {
        SqlStatement suppliers(db, QStringLiteral("SELECT name, phone FROM supplier_directory "
                                                  "WHERE scope = ? ORDER BY name COLLATE NOCASE ASC, id ASC"));
        suppliers.bind(1, QString::fromLatin1(scope));
        touched += touchRows(suppliers);
        SqlStatement categories(db, QStringLiteral("SELECT name FROM category_directory "
                                                   "WHERE scope = ? ORDER BY name COLLATE NOCASE ASC, id ASC"));
        categories.bind(1, QString::fromLatin1(scope));
        touched += touchRows(categories);
    }
    return touched;
}

double rawStartupSeconds()
{
    static const double seconds = [] {
        const QString file = storeFile();
        {
            SqlConnection db(file, SqlConnection::Mode::ReadWrite);
            rawStartupReads(db);  // the page cache as the measured runs find it
        }
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 3; ++i) {
            SqlConnection db(file, SqlConnection::Mode::ReadWrite);
            benchmark::DoNotOptimize(rawStartupReads(db));
        }
        return double(timer.nsecsElapsed()) / 3e9;
    }();
    return seconds;
}

} // namespace

namespace {

// A figure of /proc/<pid>/status in KiB ("VmRSS", the resident size now, or "VmHWM", its
// peak), 0 where there is none. The peak is the process's own since it started its program:
// getrusage's ru_maxrss also carries the parent's resident size at the fork, which made a
// child started from this (large) benchmark process report the benchmark's size.
long statusKiB(const QString& process, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

long residentKiB()
{
    return statusKiB(QStringLiteral("self"), "VmRSS");
}

} // namespace

// The child process of BM_PeakMemoryAfterStartup: one start-up, then its peak resident size
// and the resident size it had before the store was opened (the toolkit and the libraries).
int runStartupChild(const QString& folder)
{
    const long before = residentKiB();
    BenchPlatform platform;
    AppDatabase::resetForTests(folder);
    WorkshopController workshop(platform.environment());
    if (!startUp(workshop))
        return 1;
    std::printf("%ld %ld\n", statusKiB(QStringLiteral("self"), "VmHWM"), before);  // KiB
    return 0;
}

static void BM_StartupToReadyLargeWorkshop(benchmark::State& state)
{
    const QString folder = sharedLargeWorkshopFolder();
    const double raw = rawStartupSeconds();
    BenchPlatform platform;
    QElapsedTimer timer;
    qint64 elapsed = 0;
    for (auto _ : state) {
        timer.start();
        AppDatabase::resetForTests(folder);
        WorkshopController workshop(platform.environment());
        if (!startUp(workshop))
            state.SkipWithError("start-up did not finish synchronously");
        elapsed += timer.nsecsElapsed();
        benchmark::DoNotOptimize(workshop.lists().tickets().devices().size());
    }
    AppDatabase::resetForTests();
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["x_raw"] = double(elapsed) / 1e9 / double(state.iterations()) / raw;
}
BENCHMARK(BM_StartupToReadyLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same start-up with the tables read on worker threads first, as main begins them
// before it builds the window (here nothing is built meanwhile, so the figure is the reads'
// own gain).
static void BM_StartupToReadyLargeWorkshopReadEarly(benchmark::State& state)
{
    const QString folder = sharedLargeWorkshopFolder();
    const double raw = rawStartupSeconds();
    BenchPlatform platform;
    QElapsedTimer timer;
    qint64 elapsed = 0;
    for (auto _ : state) {
        timer.start();
        AppDatabase::resetForTests(folder);
        WorkshopController workshop(platform.environment());
        workshop.primeStartupAppearance();
        StartupTableReads::begin(workshop);
        workshop.onInit();
        // The start-up awaits the reads through the event loop.
        if (!workshop.status().isBootstrapped())
            QCoro::waitFor(qCoro(&workshop.status(), &WorkshopStatus::isBootstrappedChanged));
        elapsed += timer.nsecsElapsed();
        benchmark::DoNotOptimize(workshop.lists().tickets().devices().size());
    }
    AppDatabase::resetForTests();
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["threads"] = StartupTableReads::defaultThreads();
    state.counters["x_raw"] = double(elapsed) / 1e9 / double(state.iterations()) / raw;
}
BENCHMARK(BM_StartupToReadyLargeWorkshopReadEarly)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the start-up's reads with the same statements, SQLite alone.
static void BM_RawSqliteReadOfTheSameRows(benchmark::State& state)
{
    const QString file = storeFile();
    for (auto _ : state) {
        SqlConnection db(file, SqlConnection::Mode::ReadWrite);
        benchmark::DoNotOptimize(rawStartupReads(db));
    }
}
BENCHMARK(BM_RawSqliteReadOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// A start-up in a process of its own: its peak resident memory against the store file.
static void BM_PeakMemoryAfterStartup(benchmark::State& state)
{
    const QString folder = sharedLargeWorkshopFolder();
    const double fileBytes = double(QFileInfo(storeFile()).size());
    double peakBytes = 0;
    double baseBytes = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child=") + folder});
        if (!child.waitForFinished(600'000) || child.exitCode() != 0) {
            state.SkipWithError("the start-up process failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        peakBytes = figures.value(0).toDouble() * 1024.0;
        baseBytes = figures.value(1).toDouble() * 1024.0;
    }
    state.counters["peak_MiB"] = peakBytes / 1048576.0;
    state.counters["base_MiB"] = baseBytes / 1048576.0;
    state.counters["file_MiB"] = fileBytes / 1048576.0;
    state.counters["x_file"] = peakBytes / fileBytes;
}
BENCHMARK(BM_PeakMemoryAfterStartup)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// One kind of write that an operation makes before its reload; `n` counts the iterations.
struct WriteKind
{
    const char* name;
    void (*write)(SqlConnection& db, qint64 n);
    void (*undo)(SqlConnection& db);
};

const WriteKind kWriteKinds[] = {
    // Nothing written: what every reload pays before reading anything.
    {"NothingWritten", nullptr, nullptr},
    // One ticket changed: only that ticket is read again.
    {"OneChangedTicket",
     [](SqlConnection& db, qint64 n) {
         db.execute(QStringLiteral("UPDATE devices SET updatedAt = ? WHERE id = 50000"), {kLater + n});
     },
     nullptr},
    // One spare part changed: it moves to the top of the parts list (the newest update time).
    {"OneChangedPart",
     [](SqlConnection& db, qint64 n) {
         db.execute(QStringLiteral("UPDATE inventory_items SET updatedAt = ? WHERE id = 5"), {kLater + n});
     },
     nullptr},
    // A new ticket: the newest of all, so it goes in front of every other.
    {"OneNewTicket",
     [](SqlConnection& db, qint64 n) {
         db.execute(QStringLiteral("INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, "
                                   "status, estimatedCost, paid, createdAt, updatedAt, note) "
                                   "VALUES (?, 'Sara', '07700000001', 'Galaxy A54', 'Screen', 0, 25000, 0, ?, ?, '')"),
                    {QStringLiteral("9%1").arg(n, 7, 10, QLatin1Char('0')), kLater + n, kLater + n});
     },
     [](SqlConnection& db) { db.execute(QStringLiteral("DELETE FROM devices WHERE ticketId LIKE '9_______'")); }},
};

void loadDataAfter(benchmark::State& state, const WriteKind& kind)
{
    BenchPlatform platform;
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    WorkshopController workshop(platform.environment());
    startUp(workshop);
    workshop.loadData();
    SqlConnection& db = AppDatabase::instance().database();
    qint64 n = 0;
    for (auto _ : state) {
        if (kind.write)
            kind.write(db, ++n);
        workshop.loadData();
    }
    if (kind.undo)
        kind.undo(db);
    AppDatabase::resetForTests();
}

const bool kLoadDataRegistered = [] {
    for (const WriteKind& kind : kWriteKinds) {
        benchmark::RegisterBenchmark((std::string("BM_LoadDataAfter/") + kind.name).c_str(),
                                     [&kind](benchmark::State& state) { loadDataAfter(state, kind); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

// The floor of the part reload as it was: SQLite reading the parts table.
static void BM_RawSqliteReadOfTheParts(benchmark::State& state)
{
    SqlConnection db(storeFile(), SqlConnection::Mode::ReadWrite);
    for (auto _ : state) {
        SqlStatement st(db, tableOrder(QStringLiteral("inventory_items")).selectAll());
        benchmark::DoNotOptimize(touchRows(st));
    }
}
BENCHMARK(BM_RawSqliteReadOfTheParts)->Unit(benchmark::kMillisecond);

// The ticket reader alone, and SQLite reading the same rows: what building the records adds.
static void BM_ReadTheTicketsTable(benchmark::State& state)
{
    AppDatabase::resetForTests(sharedLargeWorkshopFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(AppDatabase::instance().reads().getDevices().size());
    AppDatabase::resetForTests();
}
BENCHMARK(BM_ReadTheTicketsTable)->Unit(benchmark::kMillisecond);

static void BM_RawSqliteReadOfTheTickets(benchmark::State& state)
{
    SqlConnection db(storeFile(), SqlConnection::Mode::ReadWrite);
    for (auto _ : state) {
        SqlStatement st(db, tableOrder(QStringLiteral("devices")).selectAll());
        benchmark::DoNotOptimize(touchRows(st));
    }
}
BENCHMARK(BM_RawSqliteReadOfTheTickets)->Unit(benchmark::kMillisecond);

namespace {

// The application itself started as a child process (offscreen) on a copy of a store: the
// times from process start until its first frame and until it is ready, as seen from
// outside (the toolkit's own start included), and its peak resident size as the kernel
// counted it for the whole process.
struct OutsideTimes
{
    double firstFrame = -1;
    double ready = -1;
    double peakBytes = 0;
};

// The resident sizes of the application at the moments it reports (KiB): the peak so far
// (VmHWM) and the size now (VmRSS).
struct MemoryAt
{
    long peakKiB = 0;
    long residentKiB = 0;
};
struct OutsideMemory
{
    MemoryAt ready;
    MemoryAt settled;
    MemoryAt sold;
    bool complete = false;
};

OutsideMemory runApplicationToFirstSale(const QString& storeCopy);

// The store copied for a run, written through to the disk before the application starts, as a
// workshop's own store has long been. Left in the page cache unwritten, the copy's 155 MiB
// would be written out by the sync the application makes as it opens the store, which waits
// for every page of the file: on one processor that put about 70 ms before the first frame
// (and into the ready time) that no workshop sees. False where the copy or its sync failed.
bool copyStoreForRun(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        return false;
    QFile copy(to);
    return copy.open(QIODevice::ReadWrite) && ::fsync(copy.handle()) == 0;
}

OutsideTimes runApplication(const QString& storeCopy)
{
    QTemporaryDir home;
    const QString databases = home.filePath(QStringLiteral("korvanta/databases"));
    QDir().mkpath(databases);
    OutsideTimes times;
    if (!storeCopy.isEmpty() && !copyStoreForRun(storeCopy, databases + QStringLiteral("/korvanta.db")))
        return times;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Traced but not quitting: the peak is read while the process still runs.
    environment.insert(QStringLiteral("KORVANTA_STARTUP_TRACE"), QStringLiteral("1"));
    std::vector<std::string> variables;
    for (const QString& entry : environment.toStringList())
        variables.push_back(entry.toStdString());
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string binary = KORVANTA_APP_BINARY;
    char* argv[] = {binary.data(), nullptr};

    int out[2];
    if (pipe(out) != 0)
        return times;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return times;
    }
    std::string pending;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, size_t(n));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            if (line == "first-frame") {
                times.firstFrame = seconds;
            } else if (line == "ready") {
                times.ready = seconds;
                times.peakBytes = double(statusKiB(QString::number(pid), "VmHWM")) * 1024.0;
                kill(pid, SIGTERM);
            }
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return times;
}

void reportOutside(benchmark::State& state, const QString& store, double floorSeconds)
{
    OutsideTimes total;
    total.firstFrame = total.ready = 0;
    for (auto _ : state) {
        const OutsideTimes times = runApplication(store);
        if (times.firstFrame < 0 || times.ready < 0) {
            state.SkipWithError("the application did not report its first frame and ready");
            return;
        }
        total.firstFrame += times.firstFrame;
        total.ready += times.ready;
        total.peakBytes = std::max(total.peakBytes, times.peakBytes);
    }
    const double n = double(state.iterations());
    state.counters["first_frame_ms"] = total.firstFrame / n * 1e3;
    state.counters["ready_ms"] = total.ready / n * 1e3;
    state.counters["peak_MiB"] = total.peakBytes / 1048576.0;
    if (!store.isEmpty())
        state.counters["x_file"] = total.peakBytes / double(QFileInfo(store).size());
    if (floorSeconds > 0) {
        state.counters["raw_ms"] = floorSeconds * 1e3;
        state.counters["x_raw"] = total.ready / n / floorSeconds;
    }
}

} // namespace

static void BM_ApplicationStartupFromOutsideLargeWorkshop(benchmark::State& state)
{
    const QString file = storeFile();
    reportOutside(state, file, rawStartupSeconds());
}
BENCHMARK(BM_ApplicationStartupFromOutsideLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

namespace {

// The application started from outside on a copy of the store with KORVANTA_STARTUP_TRACE=sale:
// its memory when ready, five seconds later (the deferred start-up steps done) and after the
// first cashier sale.
OutsideMemory runApplicationToFirstSale(const QString& storeCopy)
{
    QTemporaryDir home;
    const QString databases = home.filePath(QStringLiteral("korvanta/databases"));
    QDir().mkpath(databases);
    OutsideMemory memory;
    if (!copyStoreForRun(storeCopy, databases + QStringLiteral("/korvanta.db")))
        return memory;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KORVANTA_STARTUP_TRACE"), QStringLiteral("sale"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setStandardErrorFile(QProcess::nullDevice());
    app.start(QStringLiteral(KORVANTA_APP_BINARY), {});
    if (!app.waitForStarted(60'000))
        return memory;
    const QString pid = QString::number(app.processId());
    const auto sample = [&pid] { return MemoryAt{statusKiB(pid, "VmHWM"), statusKiB(pid, "VmRSS")}; };
    QByteArray pending;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 600'000 && app.state() == QProcess::Running) {
        app.waitForReadyRead(1000);
        pending += app.readAllStandardOutput();
        int end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == "ready")
                memory.ready = sample();
            else if (line == "settled")
                memory.settled = sample();
            else if (line == "sold" || line == "no-sale") {
                // What the sale read meanwhile stays: a second later, as the page shows it.
                QThread::msleep(1000);
                memory.sold = sample();
                memory.complete = line == "sold";
                app.terminate();
                app.waitForFinished(30'000);
                return memory;
            }
        }
    }
    app.kill();
    app.waitForFinished(30'000);
    return memory;
}

} // namespace

// The release build started from outside on the large workshop: its peak and resident size at
// ready, five seconds later and after its first cashier sale, each beside the store file.
static void BM_ApplicationMemoryFromOutsideLargeWorkshop(benchmark::State& state)
{
    const QString file = storeFile();
    const double fileBytes = double(QFileInfo(file).size());
    OutsideMemory memory;
    for (auto _ : state)
        memory = runApplicationToFirstSale(file);
    if (!memory.complete) {
        state.SkipWithError("the application did not report its first sale");
        return;
    }
    const auto report = [&state, fileBytes](const char* name, const MemoryAt& at) {
        state.counters[std::string(name) + "_peak_MiB"] = double(at.peakKiB) / 1024.0;
        state.counters[std::string(name) + "_rss_MiB"] = double(at.residentKiB) / 1024.0;
        state.counters[std::string(name) + "_x_file"] = double(at.peakKiB) * 1024.0 / fileBytes;
    };
    report("ready", memory.ready);
    report("settled", memory.settled);
    report("sold", memory.sold);
    state.counters["file_MiB"] = fileBytes / 1048576.0;
}
BENCHMARK(BM_ApplicationMemoryFromOutsideLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

static void BM_ApplicationStartupFromOutsideEmptyStore(benchmark::State& state)
{
    reportOutside(state, QString(), 0);
}
BENCHMARK(BM_ApplicationStartupFromOutsideEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
