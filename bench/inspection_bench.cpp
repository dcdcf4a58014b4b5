// One phone inspection through the fake adb, as the device-check page runs it: the device list,
// the marked script's run and the report built from a recorded phone's output, then the
// sections as the page reads them. A 1 ms timer on the interface thread measures how late it
// answers meanwhile. Goal: the worst stall under one frame (16 ms).
//
// BM_InspectionOfHostileOutputs feeds the same page outputs no phone would print, through the
// same real child process: the recorded outputs mutated (bytes flipped, inserted and cut out,
// stretches repeated up to tens of megabytes, markers strewn, line ends taken away), one of
// each kind of huge block, and an output past the 32 MiB the runner keeps. Goal: the interface
// thread is never held over 50 ms by an inspection, whatever the output.
#include "inspection/adb_inspection_service.h"
#include "inspection/device_inspection_state.h"
#include "support/fake_adb_scenario.h"
#include "interface_stall_watch.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimer>

#include <algorithm>

namespace {

QByteArray recordedPhone(const char* name = "galaxy_a54.txt")
{
    QFile file(QStringLiteral(KORVANTA_BENCH_INSPECTION_DATA "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr qsizetype kMiB = 1024 * 1024;

// One recorded output changed by one to eight random edits, held under 40 MiB.
QByteArray mutated(const QByteArray& recorded, QRandomGenerator& random)
{
    static const char* const kMarkers[] = {"GETPROP", "IMEI", "BATTERY", "DF", "MEMINFO", "PACKAGES_3P",
                                           "PACKAGE_TIMES", "DEVICE_POLICY", "SENSORS", "ROOT", "BOGUS_NAME"};
    QByteArray out = recorded;
    const int edits = 1 + int(random.bounded(8));
    for (int e = 0; e < edits && !out.isEmpty(); ++e) {
        const qsizetype at = qsizetype(random.bounded(quint64(out.size())));
        switch (random.bounded(8)) {
        case 0:  // a byte flipped
            out[at] = char(out[at] ^ char(1 + random.bounded(255)));
            break;
        case 1: {  // random bytes put in
            QByteArray bytes(1 + qsizetype(random.bounded(64)), Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random.bounded(256));
            out.insert(at, bytes);
            break;
        }
        case 2:  // a stretch cut out
            out.remove(at, qsizetype(random.bounded(quint64(std::min<qsizetype>(4096, out.size() - at) + 1))));
            break;
        case 3: {  // a stretch repeated, up to tens of megabytes
            const qsizetype length = 1 + qsizetype(random.bounded(quint64(std::min<qsizetype>(2048, out.size() - at))));
            const QByteArray piece = out.mid(at, length);
            const qsizetype times = std::min<qsizetype>(qsizetype(1) << random.bounded(16), 36 * kMiB / length);
            out.insert(at, piece.repeated(times));
            break;
        }
        case 4:  // a marker where none belongs
            out.insert(at, QByteArray("\n__KRV_") + kMarkers[random.bounded(quint32(std::size(kMarkers)))] + "__\n");
            break;
        case 5:  // line ends taken away from a stretch
            for (qsizetype i = at; i < std::min(out.size(), at + 65536); ++i) {
                if (out[i] == '\n')
                    out[i] = ' ';
            }
            break;
        case 6:  // a long run of digits (IMEI, numbers)
            out.insert(at, QByteArray(1 + qsizetype(random.bounded(quint64(8 * kMiB))), char('0' + random.bounded(10))));
            break;
        default:  // dotted names, as package lists print them
            out.insert(at, QByteArray("com.vendor.app").append(char('a' + random.bounded(26))).append(".x ").repeated(
                               1 + qsizetype(random.bounded(200000))));
            break;
        }
        if (out.size() > 40 * kMiB)
            out.truncate(40 * kMiB);
    }
    return out;
}

// The outputs no phone prints, made one at a time (each may be tens of megabytes): each kind of
// huge block once, one past the runner's cap, then the mutated recorded outputs.
class HostileOutputs
{
public:
    static constexpr int kHugeCount = 11;

    explicit HostileOutputs(int mutatedCount)
        : m_galaxy(recordedPhone()), m_redmi(recordedPhone("redmi_note8_rooted.txt")), m_mutated(mutatedCount)
    {
    }
    bool ready() const { return !m_galaxy.isEmpty() && !m_redmi.isEmpty(); }
    int count() const { return kHugeCount + m_mutated; }
    // The outputs in order; the mutated ones from one seed, so every run feeds the same.
    QByteArray at(int index)
    {
        if (index == 0)
            m_random.seed(20260314);
        if (index >= kHugeCount)
            return mutated(index % 2 == 0 ? m_galaxy : m_redmi, m_random);
        switch (index) {
        case 0: return withBlock("__KRV_GETPROP__", QByteArray("[persist.vendor.feature.value]: [1]\n").repeated(800000));
        case 1: return withBlock("__KRV_IMEI__", QByteArray("35316010433756").repeated(2 * 1024 * 1024));
        case 2: return withBlock("__KRV_IMEI__", QByteArray("  0x00000000: 00330035 00310033 '3.5.3.1.'\n").repeated(600000));
        case 3: return withBlock("__KRV_PACKAGES_3P__", QByteArray("package:com.vendor.app installer=com.unknown\n").repeated(600000));
        case 4:
            return withBlock("__KRV_PACKAGE_TIMES__",
                             QByteArray("com.vendor.app firstInstallTime=2024-01-01 10:00:00\n").repeated(500000));
        case 5: return withBlock("__KRV_DEVICE_POLICY__", QByteArray("admin=com.a.b.c.d.e.f.g.h ").repeated(1000000));
        case 6: return withBlock("__KRV_CONNECTIVITY__", QByteArray("VPN com.vpn.app").repeated(1500000));
        case 7: return withBlock("__KRV_THERMAL__", QByteArray("cpu-0-0=45000\n").repeated(2000000));
        case 8: return QByteArray("x").repeated(31 * kMiB);  // one line, no marker
        case 9: return QByteArray("__KRV_GETPROP__\n") + QByteArray("__KRV_ROOT__\n__KRV_GETPROP__\n").repeated(1000000);
        default: return m_galaxy.repeated(40 * kMiB / m_galaxy.size() + 1);  // past the cap: cut there
        }
    }

private:
    QByteArray withBlock(const char* marker, const QByteArray& body) const
    {
        QByteArray out = m_galaxy;
        out.insert(out.indexOf(marker) + qsizetype(strlen(marker)) + 1, body);
        return out;
    }

    QByteArray m_galaxy;
    QByteArray m_redmi;
    int m_mutated;
    QRandomGenerator m_random;
};

// Runs one refresh or scan of the page to its end.
template <typename Start, typename Finished>
void runToEnd(DeviceInspectionState& page, Start start, Finished finished, bool (DeviceInspectionState::*running)() const)
{
    QEventLoop loop;
    QObject::connect(&page, finished, &loop, &QEventLoop::quit);
    start();
    if ((page.*running)())
        loop.exec();
}

void BM_InspectionThroughFakeAdb(benchmark::State& state)
{
    FakeAdbScenario fake(QStringLiteral(KORVANTA_BENCH_FAKE_ADB));
    const QByteArray output = recordedPhone();
    if (!fake.isReady() || output.isEmpty()) {
        state.SkipWithError("the fake adb or the recorded phone output is missing");
        return;
    }
    fake.setDevices("List of devices attached\r\nR58W30KX1AB device product:a54xnsxx model:SM_A546B\r\n\r\n");
    fake.setShell(output);
    DeviceInspectionState::setServiceFactory([&fake] {
        return std::make_shared<AdbInspectionService>(std::make_shared<QtChildProcessRunner>(), fake.environment());
    });
    qint64 worstStall = 0;
    qint64 sections = 0;
    for (auto _ : state) {
        DeviceInspectionState page;
        InterfaceStallWatch watch(worstStall);
        QElapsedTimer run;
        run.start();
        watch.start();
        {
            QEventLoop loop;
            QObject::connect(&page, &DeviceInspectionState::refreshFinished, &loop, &QEventLoop::quit);
            page.refresh();
            if (page.refreshing())
                loop.exec();
        }
        {
            QEventLoop loop;
            QObject::connect(&page, &DeviceInspectionState::inspectionFinished, &loop, &QEventLoop::quit);
            // The press and the page's first read of the report are turns of the thread too.
            QElapsedTimer press;
            press.start();
            page.start();
            worstStall = std::max(worstStall, press.nsecsElapsed());
            if (page.inspecting())
                loop.exec();
            press.restart();
            sections = page.findings()->sections().size();
            worstStall = std::max(worstStall, press.nsecsElapsed());
        }
        watch.stop();
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
    }
    DeviceInspectionState::setServiceFactory(nullptr);
    state.counters["sections"] = double(sections);
    state.counters["worst_ui_stall_ms"] = double(worstStall) / 1e6;
    state.counters["stall_frame_share"] = double(worstStall) / 1e6 / 16.0;
}
BENCHMARK(BM_InspectionThroughFakeAdb)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_InspectionOfHostileOutputs(benchmark::State& state)
{
    FakeAdbScenario fake(QStringLiteral(KORVANTA_BENCH_FAKE_ADB));
    HostileOutputs outputs(int(state.range(0)));
    if (!fake.isReady() || !outputs.ready()) {
        state.SkipWithError("the fake adb or the recorded phone outputs are missing");
        return;
    }
    fake.setDevices("List of devices attached\r\nR58W30KX1AB device product:a54xnsxx model:SM_A546B\r\n\r\n");
    DeviceInspectionState::setServiceFactory([&fake] {
        return std::make_shared<AdbInspectionService>(std::make_shared<QtChildProcessRunner>(), fake.environment());
    });
    qint64 worstStall = 0;
    int over16 = 0;
    int over50 = 0;
    int cut = 0;
    int reports = 0;
    qint64 longestScanNs = 0;
    qsizetype worstOutputBytes = 0;
    for (auto _ : state) {
        QElapsedTimer all;
        all.start();
        DeviceInspectionState page;
        runToEnd(page, [&page] { page.refresh(); }, &DeviceInspectionState::refreshFinished, &DeviceInspectionState::refreshing);
        for (int index = 0; index < outputs.count(); ++index) {
            const QByteArray output = outputs.at(index);
            fake.setShell(output);
            qint64 worst = 0;
            InterfaceStallWatch watch(worst);
            QElapsedTimer scan;
            scan.start();
            watch.start();
            QElapsedTimer press;
            press.start();
            runToEnd(page, [&] { page.start(); watch.note(press.nsecsElapsed()); }, &DeviceInspectionState::inspectionFinished,
                     &DeviceInspectionState::inspecting);
            // The page's first read of the report is a turn of the interface thread too.
            press.restart();
            reports += !page.findings()->sections().isEmpty();
            cut += page.findings()->cut();
            watch.note(press.nsecsElapsed());
            watch.stop();
            longestScanNs = std::max(longestScanNs, scan.nsecsElapsed());
            if (worst > worstStall)
                worstOutputBytes = output.size();
            worstStall = std::max(worstStall, worst);
            over16 += worst > 16'000'000;
            over50 += worst > 50'000'000;
        }
        state.SetIterationTime(double(all.nsecsElapsed()) / 1e9);
    }
    DeviceInspectionState::setServiceFactory(nullptr);
    state.counters["outputs"] = double(outputs.count());
    state.counters["reports"] = double(reports);
    state.counters["cut_reports"] = double(cut);
    state.counters["worst_ui_stall_ms"] = double(worstStall) / 1e6;
    state.counters["goal_ms"] = 50;
    state.counters["stalls_over_16ms"] = double(over16);
    state.counters["stalls_over_50ms"] = double(over50);
    state.counters["longest_scan_ms"] = double(longestScanNs) / 1e6;
    state.counters["worst_stall_output_mib"] = double(worstOutputBytes) / double(kMiB);
}
// 2,000 mutated outputs beside the eleven huge ones, as the fault was found.
BENCHMARK(BM_InspectionOfHostileOutputs)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
