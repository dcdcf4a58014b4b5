// One phone inspection through the fake adb, as the device-check page runs it: the device list,
// the marked script's run and the report built from a recorded phone's output, then the
// sections as the page reads them. A 1 ms timer on the interface thread measures how late it
// answers meanwhile. Goal: the worst stall under one frame (16 ms).
#include "inspection/adb_inspection_service.h"
#include "inspection/device_inspection_state.h"
#include "support/fake_adb_scenario.h"
#include "interface_stall_watch.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>

namespace {

QByteArray recordedPhone()
{
    QFile file(QStringLiteral(KORVANTA_BENCH_INSPECTION_DATA "/galaxy_a54.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
            sections = page.sections().size();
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

} // namespace
