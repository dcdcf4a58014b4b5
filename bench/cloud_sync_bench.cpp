// The sync pass against the stand-in on loopback with the large workshop and 500 ticket photos
// of 200 KB (KORVANTA_BENCH_SYNC_PHOTOS): a pass that pushes it, one that restores it, and the
// import of the newest local backup file of the same workshop, each with the time, the peak
// memory above the start and the worst lateness of a 1 ms timer on the interface thread (also
// less the time the thread waited for a processor: worst_ui_held_ms). Floors: the store's own
// export to a file (the push writes the same tables and the photos) and the store's own import
// of the pushed payload's text through a connection of its own (the restore reads the same
// text). Goals: the push never holds the interface thread above 50 ms; memory bounded by the
// payload for the push; the restore within 1.5 times the import floor, and the restore and the
// backup file import at most 256 MiB above their start whatever the payload's size.
#include "interface_stall_watch.h"

#include "large_workshop.h"
#include "process_memory.h"

#include "cloud/vendor_client/build_settings.h"
#include "cloud/cloud_backup.h"
#include "cloud/cloud_operations.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/shaped_export.h"
#include "data/sql_connection.h"
#include "platform/clock.h"
#include "platform/url_opener.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// KORVANTA_BENCH_SYNC_PHOTOS changes the number of photos (500).
int syncBenchPhotos()
{
    bool valid = false;
    const int photos = qEnvironmentVariableIntValue("KORVANTA_BENCH_SYNC_PHOTOS", &valid);
    return valid && photos >= 0 ? photos : 500;
}
constexpr qint64 kPhotoBytes = 200 * 1024;
// A whole workshop with its photos is some 300 MB of JSON: the stand-in takes bodies that large.
constexpr qint64 kStandinMaxBody = qint64(2) * 1024 * 1024 * 1024;

// One GET as a browser sends it, without following a redirect.
std::pair<int, QUrl> syncBenchBrowserGet(QNetworkAccessManager& network, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(20000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
    reply->deleteLater();
    return {status, location};
}

// The large workshop in a folder of its own with 500 managed photos on its first tickets, the
// stand-in with its test routes, and a signed-in CloudOperations over them.
struct SyncBench
{
    QTemporaryDir folder;
    QProcess standin;
    QString origin;
    QNetworkAccessManager network;
    RecordingUrlOpener opener;
    BuildSettings settings;
    std::unique_ptr<LargeWorkshopController> controller;
    std::unique_ptr<CloudOperations> cloud;
    QString failure;

    WorkshopController& workshop() { return *controller->workshop; }
    QString documents() const { return folder.filePath(QStringLiteral("documents")); }

    bool start()
    {
        const QString store = copyOfLargeWorkshop(folder.filePath(QStringLiteral("store")));
        if (!addPhotos(store))
            return false;
        standin.start(QStringLiteral(KORVANTA_BENCH_BACKEND),
                      {QStringLiteral("--control"), QStringLiteral("--max-body-bytes"), QString::number(kStandinMaxBody)});
        if (!standin.waitForStarted(10000))
            return fail(QStringLiteral("the stand-in backend did not start"));
        while (!standin.canReadLine())
            if (!standin.waitForReadyRead(10000))
                return fail(QStringLiteral("the stand-in backend printed no port"));
        origin = QStringLiteral("http://127.0.0.1:") + QString::number(standin.readLine().trimmed().toUInt());

        controller = std::make_unique<LargeWorkshopController>(store);
        workshop().plain().trackingApiUrl = origin + QStringLiteral("/api/?service=tracking");
        workshop().status().setInstallId(QStringLiteral("KV-BENCH-INSTALL"));
        QObject::connect(workshop().feedback(), &WorkshopFeedback::snackRequested, &workshop(),
                         [](const QString&, const QString& message, bool isError, const QString&, bool) {
                             if (isError)
                                 qWarning().noquote() << message;
                         });
        settings.googleClientId = QStringLiteral("123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com");
        settings.googleClientSecret = QStringLiteral("GOCSPX-abcdefghijklmnopqrstuvwxyz12");
        settings.googleAuthorizeUrl = origin + QStringLiteral("/oauth2/auth");
        settings.googleTokenUrl = origin + QStringLiteral("/oauth2/token");
        settings.googleUserInfoUrl = origin + QStringLiteral("/oauth2/v3/userinfo");
        cloud = std::make_unique<CloudOperations>(workshop(), &opener, [this] { return settings; });
        cloud->backup().setDocumentsDirectory(documents());
        // No scheduled pass of its own: one started by an iteration's restore would still be
        // running when the next iteration asks for its pass.
        if (!cloud->updateAutoCloudSync(false))
            return fail(QStringLiteral("automatic sync could not be switched off"));
        return signIn();
    }

    bool addPhotos(const QString& store)
    {
        const QString images = QDir(documents()).filePath(QStringLiteral("device_images"));
        QDir().mkpath(images);
        SqlConnection db(store + QStringLiteral("/korvanta.db"), SqlConnection::Mode::ReadWrite);
        SqlTransaction transaction(db, SqlTransaction::Kind::Immediate);
        QRandomGenerator random(42);
        QByteArray bytes(kPhotoBytes, Qt::Uninitialized);
        for (int i = 0, photos = syncBenchPhotos(); i < photos; ++i) {
            random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            const QString path = QDir(images).filePath(QStringLiteral("photo_%1.jpg").arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return fail(QStringLiteral("a photo could not be written"));
            const std::string list = nlohmann::ordered_json::array({path.toStdString()}).dump();
            db.execute(QStringLiteral("UPDATE devices SET imagePaths = ? WHERE id = (SELECT id FROM devices ORDER BY id LIMIT 1 OFFSET ?)"),
                       {QString::fromStdString(list), qint64(i * 200)});
        }
        transaction.commit();
        return true;
    }

    bool signIn()
    {
        QCoro::Task<bool> task = cloud->bootstrapCloudSessionWithGoogle(true);
        if (opener.opened.isEmpty())
            return fail(QStringLiteral("no consent address was opened"));
        const auto [status, redirect] = syncBenchBrowserGet(network, opener.opened.last());
        if (status != 302)
            return fail(QStringLiteral("the consent answered %1").arg(status));
        syncBenchBrowserGet(network, redirect);
        if (!QCoro::waitFor(std::move(task)) || !cloud->isCloudSignedIn())
            return fail(QStringLiteral("the sign-in failed"));
        return true;
    }

    bool fail(const QString& why)
    {
        failure = why;
        return false;
    }

    ~SyncBench()
    {
        cloud.reset();
        controller.reset();
        standin.kill();
        standin.waitForFinished(5000);
    }
};

SyncBench* syncBench()
{
    static std::unique_ptr<SyncBench> shared = [] {
        auto made = std::make_unique<SyncBench>();
        if (!made->start())
            qWarning().noquote() << "The sync benchmark cannot run:" << made->failure;
        return made;
    }();
    return shared->failure.isEmpty() ? shared.get() : nullptr;
}

// The worst lateness of a 1 ms timer on the interface thread less the time the thread waited
// for a processor meanwhile (the kernel's run-queue wait of the thread): how long the pass
// held the thread, by its own work or a call that blocked, apart from the other processes of
// a loaded machine taking the processors (the stand-in, on the same processors, among them).
class SyncBenchHeldWatch
{
public:
    explicit SyncBenchHeldWatch(qint64& worstNs) : m_worstNs(worstNs)
    {
        const QByteArray path = "/proc/self/task/" + QByteArray::number(qint64(::gettid())) + "/schedstat";
        m_schedstat = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, &m_tick, [this] {
            const qint64 waited = runQueueWaitNs();
            const qint64 held = m_sinceTick.nsecsElapsed() - 1'000'000 - (waited - m_waitedAtTick);
            m_worstNs = std::max(m_worstNs, held);
            m_waitedAtTick = waited;
            m_sinceTick.restart();
        });
    }
    ~SyncBenchHeldWatch()
    {
        if (m_schedstat >= 0)
            ::close(m_schedstat);
    }
    bool isAvailable() const { return m_schedstat >= 0; }
    void start()
    {
        m_waitedAtTick = runQueueWaitNs();
        m_sinceTick.start();
        m_tick.start();
    }
    void stop() { m_tick.stop(); }

private:
    // The second of the three figures: nanoseconds spent waiting on a run queue.
    qint64 runQueueWaitNs() const
    {
        char text[96] = {};
        if (m_schedstat < 0 || ::pread(m_schedstat, text, sizeof text - 1, 0) <= 0)
            return 0;
        char* end = nullptr;
        std::strtoll(text, &end, 10);
        return std::strtoll(end, nullptr, 10);
    }

    qint64& m_worstNs;
    int m_schedstat = -1;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_waitedAtTick = 0;
};

void syncBenchReport(benchmark::State& state, qint64 startKiB, qint64 worstNs, qint64 bodyBytes, qint64 heldNs = -1)
{
    state.counters["peak_above_start_MiB"] = double(benchProcStatusKiB("VmHWM:") - startKiB) / 1024.0;
    state.counters["worst_ui_stall_ms"] = double(worstNs) / 1e6;
    if (heldNs >= 0)
        state.counters["worst_ui_held_ms"] = double(heldNs) / 1e6;
    if (bodyBytes > 0)
        state.counters["payload_MiB"] = double(bodyBytes) / 1048576.0;
}

// The size of the payload as the push writes it (the file the push benchmark leaves).
qint64 syncBenchPayloadBytes(SyncBench& bench)
{
    return QFileInfo(bench.folder.filePath(QStringLiteral("payload.json"))).size();
}

void runPass(SyncBench& bench)
{
    QCoro::waitFor([](CloudOperations* cloud) -> QCoro::Task<void> {
        try {
            auto pass = cloud->sync().runCloudSyncPass(false, false);
            co_await pass;
        } catch (const std::exception& e) {
            qWarning().noquote() << "The pass failed:" << e.what();
        }
    }(bench.cloud.get()));
}

// Passes run one at a time, each watched: the peak reset before it, the resident size at its
// start, the worst lateness of the 1 ms timer and what the pass itself held the thread for.
struct SyncBenchWatchedPass
{
    qint64 worstNs = 0;
    qint64 heldNs = 0;
    bool heldAvailable = true;
    qint64 startKiB = 0;

    void pass(SyncBench& bench)
    {
        watch([&bench] { runPass(bench); });
    }

    template <typename Run>
    void watch(Run&& run)
    {
        resetBenchPeakResident();
        startKiB = benchProcStatusKiB("VmRSS:");
        InterfaceStallWatch stalls(worstNs);
        SyncBenchHeldWatch held(heldNs);
        stalls.start();
        held.start();
        run();
        held.stop();
        stalls.stop();
        heldAvailable = heldAvailable && held.isAvailable();
    }

    qint64 held() const { return heldAvailable ? heldNs : -1; }
};

} // namespace

// A pass that pushes the whole workshop: the local version is newer every time.
static void BM_CloudSyncPushLargeWorkshop(benchmark::State& state)
{
    SyncBench* bench = syncBench();
    if (!bench) {
        state.SkipWithError("the sync benchmark could not be set up");
        return;
    }
    SyncBenchWatchedPass watched;
    for (auto _ : state) {
        const qint64 newer = std::max(Clock::instance().nowMs(), bench->workshop().settings().cloud().lastCloudSyncAt()) + 10'000;
        bench->workshop().dataVersion().bump(newer, LocalDataVersion::Quietly);
        watched.pass(*bench);
        if (bench->workshop().settings().cloud().lastCloudSyncStatus() != u"uploaded") {
            state.SkipWithError("the push did not go through");
            return;
        }
    }
    // The same payload in a file, for its size and the import floor.
    QFile payload(bench->folder.filePath(QStringLiteral("payload.json")));
    if (payload.open(QIODevice::WriteOnly))
        bench->cloud->backup().writeBackupPayload(payload, -1);
    payload.close();
    syncBenchReport(state, watched.startKiB, watched.worstNs, syncBenchPayloadBytes(*bench), watched.held());
}
BENCHMARK(BM_CloudSyncPushLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The export floor: the store's own export of the same tables to a file.
static void BM_CloudSyncExportFloor(benchmark::State& state)
{
    SyncBench* bench = syncBench();
    if (!bench) {
        state.SkipWithError("the sync benchmark could not be set up");
        return;
    }
    qint64 startKiB = 0;
    for (auto _ : state) {
        resetBenchPeakResident();
        startKiB = benchProcStatusKiB("VmRSS:");
        QTemporaryFile file;
        if (!file.open()) {
            state.SkipWithError("no temporary file");
            return;
        }
        bench->workshop().db().backup().exportJsonTo(file, -1);
    }
    syncBenchReport(state, startKiB, 0, 0);
}
BENCHMARK(BM_CloudSyncExportFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A pass that restores the whole workshop: the cloud copy is newer and the known revision old,
// so the pull brings the snapshot back and it replaces the local data.
static void syncBenchRestore(benchmark::State& state, SyncBench* bench)
{
    if (bench->cloud->session().serverRevision < 1)
        runPass(*bench);  // the snapshot to restore
    SyncBenchWatchedPass watched;
    for (auto _ : state) {
        const qint64 synced = bench->workshop().settings().cloud().lastCloudSyncAt();
        bench->workshop().dataVersion().storeAsIs(synced - 100'000);
        bench->cloud->saveCloudServerRevision(0);
        watched.pass(*bench);
        if (bench->workshop().settings().cloud().lastCloudSyncStatus() != u"downloaded") {
            state.SkipWithError("the restore did not go through");
            return;
        }
    }
    state.counters["tickets"] = double(bench->workshop().lists().tickets().devices().size());
    syncBenchReport(state, watched.startKiB, watched.worstNs, syncBenchPayloadBytes(*bench), watched.held());
}

static void BM_CloudSyncRestoreLargeWorkshop(benchmark::State& state)
{
    SyncBench* bench = syncBench();
    if (!bench) {
        state.SkipWithError("the sync benchmark could not be set up");
        return;
    }
    syncBenchRestore(state, bench);
}
BENCHMARK(BM_CloudSyncRestoreLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The import floor: the store's own import of the pushed payload's text (parse and write),
// without the network, the photos or the reload.
static void BM_CloudSyncImportFloor(benchmark::State& state)
{
    SyncBench* bench = syncBench();
    if (!bench) {
        state.SkipWithError("the sync benchmark could not be set up");
        return;
    }
    QFile payload(bench->folder.filePath(QStringLiteral("payload.json")));
    if (!payload.open(QIODevice::ReadOnly)) {
        state.SkipWithError("run BM_CloudSyncPushLargeWorkshop first: it writes the payload");
        return;
    }
    qint64 startKiB = 0;
    for (auto _ : state) {
        resetBenchPeakResident();
        startKiB = benchProcStatusKiB("VmRSS:");
        uchar* mapped = payload.map(0, payload.size());
        if (!mapped) {
            state.SkipWithError("the payload cannot be mapped");
            return;
        }
        // Through a connection of its own, as the restore's worker imports: the interface
        // thread's connection (the one that loaded the workshop) is not the one the product
        // imports through, and it took three times as long over the same rows.
        SqlConnection writer(bench->workshop().db().database().path(), SqlConnection::Mode::ReadWrite);
        writer.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        importJsonTextOn(writer, std::string_view(reinterpret_cast<const char*>(mapped), size_t(payload.size())));
        payload.unmap(mapped);
    }
    syncBenchReport(state, startKiB, 0, payload.size());
}
BENCHMARK(BM_CloudSyncImportFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The import of the newest local backup file as the settings page runs it: the file (two-space
// indentation, the photos inside) read once for the question, then restored after the yes, the
// reload included. The file is written once, before the first iteration.
static void BM_BackupFileImportLargeWorkshop(benchmark::State& state)
{
    SyncBench* bench = syncBench();
    if (!bench) {
        state.SkipWithError("the sync benchmark could not be set up");
        return;
    }
    QString path;
    try {
        path = bench->cloud->backup().writeLocalBackupFile();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SyncBenchWatchedPass watched;
    bool imported = true;
    for (auto _ : state) {
        watched.watch([&] {
            imported = QCoro::waitFor([](CloudOperations* cloud) -> QCoro::Task<bool> {
                auto asked = cloud->backup().prepareImportLatestBackup();
                if (!co_await asked)
                    co_return false;
                auto run = cloud->backup().runImportLatestBackup();
                co_return co_await run;
            }(bench->cloud.get())) && imported;
        });
    }
    if (!imported) {
        state.SkipWithError("the backup file was not imported");
        return;
    }
    state.counters["tickets"] = double(bench->workshop().lists().tickets().devices().size());
    syncBenchReport(state, watched.startKiB, watched.worstNs, QFileInfo(path).size(), watched.held());
}
BENCHMARK(BM_BackupFileImportLargeWorkshop)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same restore after the sales log was opened: the cashier sale's lines, read on their
// first use, are read before the pass and follow the restore as the other lists do. Last, so
// that the benchmarks above run with the lines unread, as after a start-up.
static void BM_CloudSyncRestoreWithSalesLogOpen(benchmark::State& state)
{
    SyncBench* bench = syncBench();
    if (!bench) {
        state.SkipWithError("the sync benchmark could not be set up");
        return;
    }
    state.counters["sale_lines"] = double(bench->workshop().lists().retail().retailSaleItems().size());
    syncBenchRestore(state, bench);
}
BENCHMARK(BM_CloudSyncRestoreWithSalesLogOpen)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
