// A search reply of 60 records with 30 matches each, from its bytes to the page's filled result
// list (decoding with the depth check, reading the records, applying them to the page state),
// beside nlohmann parsing the same bytes alone; and the interface thread's worst stall while
// the answer is applied. Goal: well under one 16 ms frame.
#include "interface_stall_watch.h"

#include "cloud/vendor_client/backend_json.h"
#include "compatibility/compatibility_operations.h"
#include "compatibility/compatibility_page_state.h"
#include "core/workshop_controller.h"
#include "data/json_limits.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <memory>
#include <string>

namespace {

using nlohmann::ordered_json;

std::string searchReplyBytes()
{
    ordered_json items = ordered_json::array();
    for (int r = 0; r < 60; ++r) {
        ordered_json matches = ordered_json::array();
        for (int m = 0; m < 30; ++m)
            matches.push_back({{"brand", "Samsung"}, {"model", "Galaxy A" + std::to_string(r) + "-" + std::to_string(m)},
                               {"status", m % 3 == 0 ? "tested" : ""}});
        items.push_back({{"device", "Galaxy A" + std::to_string(r)}, {"category_key", "screens"},
                         {"sub_category_key", "general_screens"}, {"brand", "Samsung"}, {"matches", std::move(matches)},
                         {"extra_info", {"Fits with the original frame."}}});
    }
    return ordered_json{{"ok", true}, {"items", std::move(items)},
                        {"summary", {{"total_records", 4247}, {"total_matches", 11164}, {"updated_at_ms", 1773484200000}}}}
        .dump();
}

// Answers every search with the reply read from the bytes, as the network step reads it.
class BytesCompatibility final : public CompatibilityOperations
{
public:
    BytesCompatibility(WorkshopController& workshop, std::string bytes)
        : CompatibilityOperations(workshop, {}), m_bytes(std::move(bytes))
    {
    }
    QCoro::Task<CompatibilitySearchResult> searchCompatibility(QString, bool, QString, QString) override
    {
        const ordered_json json = decodeJsonObject(m_bytes);
        if (jsonDepth(json, kMaxReplyDepth) > kMaxReplyDepth)
            co_return CompatibilitySearchResult::empty(QStringLiteral("network_error"));
        co_return CompatibilitySearchResult::fromJson(json);
    }

private:
    std::string m_bytes;
};

struct Setup
{
    InMemoryKeyStore keys;
    FixedDeviceInfo device;
    std::unique_ptr<WorkshopController> workshop;
    std::unique_ptr<BytesCompatibility> compatibility;
    std::string bytes = searchReplyBytes();

    Setup()
    {
        WorkshopEnvironment e;
        e.keyStore = &keys;
        e.device = &device;
        e.fileExists = [](const QString&) { return false; };
        workshop = std::make_unique<WorkshopController>(e);
        compatibility = std::make_unique<BytesCompatibility>(*workshop, bytes);
        compatibility->setCloudSignedIn(true);
    }
};

void BM_CompatibilityReplyToResultList(benchmark::State& state)
{
    Setup setup;
    qint64 worstStall = 0;
    int rows = 0;
    for (auto _ : state) {
        CompatibilityPageState page;
        page.setOperations(setup.compatibility.get());
        page.selectCategory(QStringLiteral("screens"));
        page.setSearchText(QStringLiteral("galaxy"));
        InterfaceStallWatch watch(worstStall);
        QEventLoop loop;
        QElapsedTimer run;
        watch.start();
        // The answer lands as one turn of the thread, between ticks of the watch.
        QTimer::singleShot(3, &loop, [&] {
            run.start();
            page.runSearch(false);
            state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
            QTimer::singleShot(3, &loop, &QEventLoop::quit);
        });
        loop.exec();
        watch.stop();
        rows = page.results()->records()->rowCount();
    }
    state.counters["rows"] = rows;
    state.counters["bytes"] = double(setup.bytes.size());
    state.counters["worst_ui_stall_ms"] = double(worstStall) / 1e6;
    state.counters["stall_frame_share"] = double(worstStall) / 1e6 / 16.0;
}
BENCHMARK(BM_CompatibilityReplyToResultList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void BM_CompatibilityReplyParseOnly(benchmark::State& state)
{
    const std::string bytes = searchReplyBytes();
    for (auto _ : state) {
        ordered_json json = ordered_json::parse(bytes);
        benchmark::DoNotOptimize(json);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_CompatibilityReplyParseOnly)->Unit(benchmark::kMillisecond);

} // namespace
