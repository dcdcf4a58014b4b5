// The desktop updater's download of a 200 MB installer from the stand-in's vendor site on
// loopback: the peak memory above the start, the worst stall of a 1 ms timer on the interface
// thread, beside a bare reply written to a file and hashed. Goals: memory that does not grow
// with the installer, no stall longer than a 16 ms frame.
#include "interface_stall_watch.h"
#include "process_memory.h"

#include "core/workshop_controller.h"
#include "platform/device_info.h"
#include "platform/installer_launcher.h"
#include "platform/key_store.h"
#include "settings/update/desktop_update_operations.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace {

// Both benchmarks download from one backend process, which site() starts on first use and keeps
// until the program exits. The updater benchmark builds a controller and finds a release before
// its loop, so only the download is timed; the other streams a plain reply to a file and hashes
// it. Each iteration resets the peak-memory mark, reads the resident size and runs a stall watch
// around the work. After the loop, report() turns those figures into counters, so a run that was
// skipped reports none.
constexpr qint64 kInstallerBytes = qint64(200) * 1024 * 1024;

struct VendorSite
{
    QProcess process;
    QNetworkAccessManager network;
    QString origin;

    bool start()
    {
        process.start(QStringLiteral(KORVANTA_BENCH_BACKEND), {QStringLiteral("--control")});
        if (!process.waitForStarted(10000))
            return false;
        // One wait may bring only part of a line, so this loops until a whole one is there. The 10
        // s limit applies to each wait, not to the sum of them.
        while (!process.canReadLine())
            if (!process.waitForReadyRead(10000))
                return false;
        origin = QStringLiteral("http://127.0.0.1:") + QString::number(process.readLine().trimmed().toUInt());
        QNetworkRequest request(QUrl(origin + QStringLiteral("/__control/vendor_site")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The size goes out as 200 * 1024 * 1024 = 209715200 bytes. This post has to succeed
        // before either benchmark may download.
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("installer"),
                                                           QJsonObject{{QStringLiteral("sizeBytes"), kInstallerBytes}}}})
                                    .toJson(QJsonDocument::Compact);
        QNetworkReply* reply = network.post(request, body);
        // The reply makes progress only while this thread's event loop turns, which waitFor sees
        // to until the reply is finished.
        QCoro::waitFor(qCoro(reply).waitForFinished());
        // Deletion is only queued here, so the error can still be read on the next line.
        reply->deleteLater();
        return reply->error() == QNetworkReply::NoError;
    }
    ~VendorSite()
    {
        // The backend has no end of its own to wait for here, so it is killed, then given up to 5
        // s to go before the QProcess member is destroyed.
        process.kill();
        process.waitForFinished(5000);
    }
};

VendorSite* site()
{
    // The initializer runs once. A failed start is kept as null and not tried again, so both
    // benchmarks must check the pointer.
    static std::unique_ptr<VendorSite> shared = [] {
        auto made = std::make_unique<VendorSite>();
        if (!made->start())
            made.reset();
        return made;
    }();
    return shared.get();
}

void report(benchmark::State& state, qint64 startKiB, qint64 worstNs)
{
    // VmHWM is the process's highest resident size since the last reset, so with a reset in each
    // iteration this is the last iteration's growth. A start of 51200 KiB and a peak of 61440 KiB
    // give 10 MiB.
    state.counters["peak_above_start_MiB"] = double(benchProcStatusKiB("VmHWM:") - startKiB) / 1024.0;
    state.counters["worst_ui_stall_ms"] = double(worstNs) / 1e6;
    state.counters["installer_MiB"] = double(kInstallerBytes) / 1048576.0;
}

void BM_DesktopUpdateDownload200MB(benchmark::State& state)
{
    VendorSite* vendor = site();
    if (!vendor) {
        state.SkipWithError("the stand-in backend did not start");
        return;
    }
    QTemporaryDir folder;
    // The environment holds plain pointers to these two, so they are declared before the
    // controller and outlive it.
    InMemoryKeyStore keys;
    FixedDeviceInfo device;
    WorkshopEnvironment environment;
    environment.keyStore = &keys;
    environment.device = &device;
    environment.fileExists = [](const QString&) { return false; };
    WorkshopController workshop(environment);
    // The loop sees only a status text; printing the error messages tells why a download failed.
    QObject::connect(workshop.feedback(), &WorkshopFeedback::snackRequested, &workshop,
                     [](const QString&, const QString& message, bool isError, const QString&, bool) {
                         if (isError)
                             qWarning().noquote() << message;
                     });
    // Declared before the updater, which is given its address, so it is destroyed after it.
    RecordingInstallerLauncher launcher;
    DesktopUpdateOperations updater(workshop);
    updater.setVendorSiteBase(vendor->origin);
    updater.setInstalledRelease(QStringLiteral("1.0.0"), QStringLiteral("1"));
    updater.setInstallerLauncher(&launcher);
    const QString base = folder.path();
    updater.setBaseFolders([base] { return base; }, {}, {});
    // The check must succeed before the loop, and its time and memory stay out of the figures.
    if (!QCoro::waitFor(updater.checkForDesktopUpdate(false))) {
        state.SkipWithError("no release found");
        return;
    }
    qint64 worstNs = 0;
    qint64 startKiB = 0;
    for (auto _ : state) {
        // The reset comes first, so that a peak left by the setup or an earlier iteration is not
        // counted as this one's.
        resetBenchPeakResident();
        startKiB = benchProcStatusKiB("VmRSS:");
        InterfaceStallWatch watch(worstNs);
        watch.start();
        // Waiting in an event loop, rather than blocking, lets the watch's timer tick on this same
        // thread during the download.
        QCoro::waitFor(updater.downloadAndOpenDesktopUpdate(false));
        watch.stop();
        if (updater.desktopUpdateStatus() != QStringLiteral("downloaded")) {
            state.SkipWithError("the download failed");
            return;
        }
    }
    report(state, startKiB, worstNs);
}

// The floor: the same bytes fetched by a bare reply written to a file, then hashed in one go.
void BM_BareReplyToFileAndHash200MB(benchmark::State& state)
{
    VendorSite* vendor = site();
    if (!vendor) {
        state.SkipWithError("the stand-in backend did not start");
        return;
    }
    QTemporaryDir folder;
    qint64 worstNs = 0;
    qint64 startKiB = 0;
    for (auto _ : state) {
        resetBenchPeakResident();
        startKiB = benchProcStatusKiB("VmRSS:");
        InterfaceStallWatch watch(worstNs);
        watch.start();
        QFile file(QDir(folder.path()).filePath(QStringLiteral("bare.bin")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QNetworkReply* reply =
            vendor->network.get(QNetworkRequest(QUrl(vendor->origin + QStringLiteral("/downloads/desktop/bare.exe"))));
        // Each piece is written as it arrives; without this the reply would hold all 200 MB in
        // memory until the end.
        QObject::connect(reply, &QIODevice::readyRead, reply, [&file, reply] { file.write(reply->readAll()); });
        QCoro::waitFor(qCoro(reply).waitForFinished());
        // Takes whatever was still buffered when the reply finished; it must come before the
        // close.
        file.write(reply->readAll());
        file.close();
        reply->deleteLater();
        file.open(QIODevice::ReadOnly);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The file is read in pieces, so memory stays low, but no event loop turns until the hash
        // is done, and the timer cannot tick meanwhile.
        hash.addData(&file);
        benchmark::DoNotOptimize(hash.result());
        watch.stop();
    }
    report(state, startKiB, worstNs);
}

} // namespace

// Most of the work is waiting for another process, which CPU time would miss, so real time is
// used.
BENCHMARK(BM_DesktopUpdateDownload200MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_BareReplyToFileAndHash200MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
