/*
 * Stands in for the compatibility service so that a test decides when, and in which order, replies
 * arrive. Each fetch or search appends a Call to calls and then suspends on that call's read. The
 * test inspects the recorded arguments and later passes JSON to answer() with the call's index,
 * which finishes the read and lets the coroutine return. Replies go through the same fromJson
 * reader as real ones.
 */
#pragma once

#include "compatibility/compatibility_operations.h"
#include "core/remote_values.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

// A compatibility client whose calls wait until the test answers them, one by one.
using Result = CompatibilitySearchResult;

class ScriptedCompatibility final : public CompatibilityOperations
{
public:
    struct Call
    {
        QString kind;  // "overview" or "search"
        bool force = false;
        QString query;
        // Each Call makes its own read. It lives on the heap, so it stays in place when a later
        // call makes the vector move its elements.
        std::shared_ptr<SharedRead<Result>> read = std::make_shared<SharedRead<Result>>();
    };

    explicit ScriptedCompatibility(WorkshopController& workshop) : CompatibilityOperations(workshop, {}) {}

    QCoro::Task<Result> fetchCompatibilityOverview(bool force) override
    {
        calls.push_back({QStringLiteral("overview"), force, QString()});
        SharedRead<Result>::Awaiter awaiter{calls.back().read};
        Result result = co_await awaiter;
        co_return result;
    }
    // The first and last texts are not recorded, so tests can check only force and query.
    QCoro::Task<Result> searchCompatibility(QString, bool force, QString query, QString) override
    {
        calls.push_back({QStringLiteral("search"), force, query});
        SharedRead<Result>::Awaiter awaiter{calls.back().read};
        Result result = co_await awaiter;
        co_return result;
    }
    // The index is the order in which calls were made, from 0; one not made yet throws from at().
    void answer(std::size_t call, const char* json) { calls.at(call).read->finish(Result::fromJson(nlohmann::ordered_json::parse(json))); }

    std::vector<Call> calls;
};

// An overview of four categories (one unknown) and a search of two records with one key.
inline constexpr const char* kOverview = R"({"ok": true, "summary": {
    "categories": [{"key": "battery", "label": "B", "count": 1250, "match_count": 3},
                   {"key": "toys", "label": "Toys", "count": 1},
                   {"key": "screens", "label": "S", "count": 4, "match_count": 9},
                   {"key": "ic", "label": "I", "sub_categories": [{"key": "power_ic", "count": 2}, {"key": "rf_ic"}]}],
    "total_records": 12000, "total_matches": 30, "updated_at_ms": 1773484200000}})";
// One record lists its models in matches, the other in compatible_with. The total of 12000 is far
// above the two items sent.
inline constexpr const char* kTwoRecords = R"({"ok": true, "items": [
    {"device": "Galaxy A12", "category_key": "screens", "sub_category_key": "general_screens", "brand": "Samsung",
     "matches": [{"brand": "Samsung", "model": "M12"}]},
    {"device": "Galaxy A12", "category_key": "screens", "sub_category_key": "general_screens", "brand": "Samsung",
     "compatible_with": ["F12"]}], "summary": {"total_records": 12000}})";

