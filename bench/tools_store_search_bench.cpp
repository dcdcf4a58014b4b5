// The tools store's catalog search: one keystroke through the filter over 5,000 services in
// 1,000 categories (the texts lower-cased once when the reply arrives), reported by its p95
// against the goal of 2 ms, beside a plain loop that lower-cases and searches the same texts
// on every keystroke.
#include "large_workshop.h"

#include "tools_store/rules/tools_store_catalog.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>

#include <vector>

using nlohmann::ordered_json;

namespace {

constexpr int kServices = 5000;
constexpr int kCategories = 1000;

// One search session, key by key: a word grows, loses a letter, and is cleared before the next
// starts. The last entry is empty too, so wrapping round to "u" again begins from a cleared field.
// The iteration counts below are multiples of its 17 entries.
const QStringList kTyped = {QStringLiteral("u"), QStringLiteral("un"), QStringLiteral("unl"), QStringLiteral("unlock"),
                            QStringLiteral("unlock "), QStringLiteral("unlock a"), QStringLiteral("unlock"), QString(),
                            QStringLiteral("I"), QStringLiteral("IM"), QStringLiteral("IMEI"), QStringLiteral("IMEI 4"),
                            QString(), QStringLiteral("ف"), QStringLiteral("فك"), QStringLiteral("فك شبكة"), QString()};

ordered_json largeReply()
{
    static const char* const words[] = {"unlock", "imei", "frp", "network", "flash", "credits", "box", "report"};
    ordered_json categories = ordered_json::array();
    // Ids 1 to 10 get a null parent and form the roots; from 11 on the parent is c / 10, so 11
    // hangs under 1 and 1000 under 100. A parent thus comes before its children.
    for (int c = 1; c <= kCategories; ++c)
        categories.push_back({{"id", c}, {"parentId", c > 10 ? ordered_json(c / 10) : ordered_json()}, {"name", "Group " + std::to_string(c)}});
    ordered_json services = ordered_json::array();
    for (int s = 0; s < kServices; ++s) {
        // 7 shares no factor with 1,000, so the groups are visited in scattered order and each
        // gets exactly 5 services. A category count divisible by 7 would leave most groups empty.
        const int group = 1 + (s * 7) % kCategories;
        const std::string word = words[s % 8];
        services.push_back({{"id", s},
                            {"name", (s % 5 == 0 ? std::string("فك شبكة ") : std::string("Service ")) + word + " " + std::to_string(s)},
                            {"groupId", group},
                            {"groupName", "Group " + std::to_string(group)},
                            {"categoryIds", ordered_json::array({group / 10, std::to_string(group)})},
                            {"info", "Delivered by the provider for " + word + " requests, model " + std::to_string(s % 97)},
                            {"price", (s % 311) * 1.25}});
    }
    return {{"categories", categories}, {"services", services}};
}

} // namespace

static void BM_ToolsStoreSearchKeystroke(benchmark::State& state)
{
    const ordered_json reply = largeReply();
    QElapsedTimer timer;
    timer.start();
    // Built once, outside the loop, so its cost shows in its own counter and not in the keystroke
    // times.
    const ToolsStoreCatalog catalog(reply);
    state.counters["catalog_build_ms"] = double(timer.nsecsElapsed()) / 1e6;
    ToolsStoreFilter filter;
    filter.categoryId = QString();
    std::vector<qint64> nanos;
    int next = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        timer.start();
        filter.query = kTyped[next++ % kTyped.size()];
        kept = filteredServices(catalog, filter).size();
        benchmark::DoNotOptimize(kept);
        nanos.push_back(timer.nsecsElapsed());
    }
    state.counters["p95_ms"] = percentile(nanos, 0.95);
    // A share of the 2 ms goal: 1.5 ms gives 0.75, and above 1 the goal is missed.
    state.counters["goal_share_p95"] = percentile(nanos, 0.95) / 2.0;
    // The 340th keystroke is the last entry of the list, so this is the count for an empty query.
    state.counters["kept_last"] = double(kept);
}
// 20 full rounds of the 17 entries, so each weighs the same in the p95.
BENCHMARK(BM_ToolsStoreSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(340);

// For reference: the same keystroke as a plain loop that joins and lower-cases every record's
// texts and searches them, with no order applied.
static void BM_ToolsStoreSearchPlainContains(benchmark::State& state)
{
    const ordered_json reply = largeReply();
    const std::vector<ordered_json> services = toolsStoreMaps(reply.at("services"));
    std::vector<qint64> nanos;
    QElapsedTimer timer;
    int next = 0;
    for (auto _ : state) {
        timer.start();
        // Trimming makes "unlock " the same search as "unlock".
        const QString query = kTyped[next++ % kTyped.size()].trimmed().toLower();
        int kept = 0;
        for (const ordered_json& service : services) {
            const QString text = (toolsStoreText(service, "name") + u' ' + toolsStoreText(service, "groupName") + u' '
                                  + toolsStoreText(service, "info"))
                                     .toLower();
            // An empty query keeps all 5,000.
            if (query.isEmpty() || text.contains(query))
                ++kept;
        }
        benchmark::DoNotOptimize(kept);
        nanos.push_back(timer.nsecsElapsed());
    }
    state.counters["p95_ms"] = percentile(nanos, 0.95);
}
// 5 full rounds of the same entries.
BENCHMARK(BM_ToolsStoreSearchPlainContains)->Unit(benchmark::kMillisecond)->Iterations(85);
