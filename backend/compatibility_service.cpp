/*
 * Answers two actions, status and search, from a parts catalogue that is read from the program's
 * resources and parsed once. Both actions first pass a session check, which ties a sync session
 * token to the install id that first used it and keeps that tie in the store. Search then walks
 * the records in catalogue order, filters them by leaf and query, and labels the ones it returns.
 * Both answers carry a summary that is counted afresh per request.
 */
#include "compatibility_service.h"

#include "request_form.h"
#include "standin_store.h"
#include "sync_accounts.h"

#include <QtCore/QFile>
#include <QtCore/QString>

#include <algorithm>
#include <cctype>
#include <optional>

using nlohmann::ordered_json;

namespace {

constexpr const char* kInstallsKey = "compatibility.installs";  // session token -> install id

// The parse runs on the first call, and the static's initialisation makes callers that arrive
// together wait for it. A resource that cannot be opened or does not hold a JSON object gives an
// empty object, so callers find no records, and that result stays for the life of the process.
const ordered_json& catalogue()
{
    static const ordered_json data = [] {
        QFile file(QStringLiteral(":/standin/compatibility_catalogue.json"));
        if (!file.open(QIODevice::ReadOnly))
            return ordered_json::object();
        const QByteArray raw = file.readAll();
        // With exceptions turned off, a syntax error gives a discarded value, which is_object()
        // then rejects.
        ordered_json parsed = ordered_json::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
        return parsed.is_object() ? parsed : ordered_json::object();
    }();
    return data;
}

// A member that is missing or not a string reads as an empty string. find() on a value that is not
// an object gives end(), so an odd catalogue entry reads as blank too.
std::string text(const ordered_json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The lists are alternatives and are not added up: 3 matches beside 5 compatible_with entries
// count as 3, while an empty matches list beside the same 5 counts as 5.
std::size_t matchCount(const ordered_json& record)
{
    for (const char* key : {"matches", "compatible_with"}) {
        const auto found = record.find(key);
        if (found != record.end() && found->is_array() && !found->empty())
            return found->size();
    }
    return 0;
}

// An empty sub stands for the whole category. An empty category is no wildcard: it fits just the
// records whose own category_key is blank or missing.
bool inLeaf(const ordered_json& record, const std::string& category, const std::string& sub)
{
    return text(record, "category_key") == category && (sub.empty() || text(record, "sub_category_key") == sub);
}

ordered_json summary()
{
    const ordered_json& data = catalogue();
    const ordered_json records = data.value("records", ordered_json::array());
    ordered_json categories = ordered_json::array();
    for (const ordered_json& category : data.value("categories", ordered_json::array())) {
        const std::string key = text(category, "key");
        std::size_t count = 0, matches = 0;
        ordered_json subs = ordered_json::array();
        for (const ordered_json& sub : category.value("sub_categories", ordered_json::array())) {
            std::size_t subCount = 0, subMatches = 0;
            for (const ordered_json& record : records) {
                if (inLeaf(record, key, text(sub, "key"))) {
                    ++subCount;
                    subMatches += matchCount(record);
                }
            }
            subs.push_back({{"key", text(sub, "key")}, {"label", text(sub, "label")}, {"count", subCount},
                            {"match_count", subMatches}});
        }
        // The category gets a pass of its own instead of the sum of its sub-categories, so a
        // record whose sub_category_key is not listed still counts. With 2 and 2 records in two
        // listed sub-categories and 1 elsewhere, the category shows 5.
        for (const ordered_json& record : records) {
            if (inLeaf(record, key, std::string())) {
                ++count;
                matches += matchCount(record);
            }
        }
        categories.push_back({{"key", key}, {"label", text(category, "label")}, {"count", count}, {"match_count", matches},
                              {"sub_categories", std::move(subs)}});
    }
    std::size_t totalMatches = 0;
    for (const ordered_json& record : records)
        totalMatches += matchCount(record);
    return {{"categories", std::move(categories)},
            {"total_records", records.size()},
            {"total_matches", totalMatches},
            {"updated_at_ms", data.value("updated_at_ms", qint64(0))}};
}

std::string folded(std::string value)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of non-ASCII UTF-8 text would be where char is signed.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return value;
}

// The models a record is compatible with, for the query.
bool holds(const ordered_json& record, const std::string& query)
{
    // The query must arrive folded already, as just the record's side is folded here.
    if (query.empty())
        return true;
    if (folded(text(record, "device")).find(query) != std::string::npos)
        return true;
    for (const ordered_json& match : record.value("matches", ordered_json::array())) {
        // Brand and model are joined with a blank so that a query may span both: "acme x1" finds
        // brand Acme with model X1.
        if (folded(text(match, "brand") + " " + text(match, "model")).find(query) != std::string::npos)
            return true;
    }
    // Unlike matchCount(), the search looks through both lists.
    for (const ordered_json& entry : record.value("compatible_with", ordered_json::array())) {
        if (entry.is_string() && folded(entry.get<std::string>()).find(query) != std::string::npos)
            return true;
    }
    return false;
}

// The record as the service sends it, with both labels of its leaf.
ordered_json served(const ordered_json& record)
{
    // A copy is changed, since the catalogue is shared by later requests. A label is written when
    // its key is found in the catalogue's categories; otherwise that member stays as the record
    // had it.
    ordered_json item = record;
    for (const ordered_json& category : catalogue().value("categories", ordered_json::array())) {
        if (text(category, "key") != text(record, "category_key"))
            continue;
        item["category_label"] = text(category, "label");
        for (const ordered_json& sub : category.value("sub_categories", ordered_json::array())) {
            if (text(sub, "key") == text(record, "sub_category_key"))
                item["sub_category_label"] = text(sub, "label");
        }
    }
    item["part_type"] = text(record, "category_key");
    return item;
}

// Null when the caller may use the service, else the refusal.
std::optional<StandinServer::Reply> refusal(StandinStore& store, const ordered_json& body)
{
    // The session comes first, so a request without one leaves before the store is written.
    const std::string token = RequestForm::trimmedText(body, "sessionToken");
    if (token.empty() || syncSessionEmail(store, body).empty())
        return StandinServer::refuse(401, "google_session_required");
    const std::string install = RequestForm::trimmedText(body, "installId");
    // The ties are one JSON object dumped into a single store value. Text that does not parse to
    // an object is taken as empty and is replaced by the next claim.
    const std::optional<std::string> stored = store.value(kInstallsKey);
    ordered_json installs = stored ? ordered_json::parse(*stored, nullptr, false) : ordered_json::object();
    if (!installs.is_object())
        installs = ordered_json::object();
    const auto owner = installs.find(token);
    // The first use of a token T with install A stores T against A. Later, T with A passes and T
    // with B gets the 403.
    if (owner == installs.end()) {
        installs[token] = install;
        store.setValue(kInstallsKey, installs.dump());
    } else if (!owner->is_string() || owner->get<std::string>() != install) {
        return StandinServer::refuse(403, "compatibility_install_mismatch");
    }
    return std::nullopt;
}

} // namespace

// The handlers capture the store by reference and run after this function has returned, so the
// store must outlive the service. They call refusal() themselves, and a new action that needs a
// session must do so too.
StandinServer::Service compatibilityService(StandinStore& store)
{
    StandinServer::Service service;
    service.identification = StandinServer::Identification::None;
    service.unknownActionError = "compatibility_action_invalid";
    service.actions["status"] = [&store](const ordered_json& body) {
        if (std::optional<StandinServer::Reply> refused = refusal(store, body))
            return *refused;
        return StandinServer::ok({{"summary", summary()}});
    };
    service.actions["search"] = [&store](const ordered_json& body) {
        if (std::optional<StandinServer::Reply> refused = refusal(store, body))
            return *refused;
        const std::string query = folded(RequestForm::trimmedText(body, "q"));
        const std::string category = RequestForm::trimmedText(body, "category");
        const std::string sub = RequestForm::trimmedText(body, "sub_category");
        // A limit that is missing, not an integer, 0 or negative falls back to 60. Larger ones are
        // capped before the cast, so 2000 gives 500.
        const auto limitMember = body.find("limit");
        const std::size_t limit = limitMember != body.end() && limitMember->is_number_integer() && limitMember->get<qint64>() > 0
                                      ? std::size_t(std::min<qint64>(limitMember->get<qint64>(), 500))
                                      : 60;
        ordered_json items = ordered_json::array();
        for (const ordered_json& record : catalogue().value("records", ordered_json::array())) {
            if (items.size() >= limit)
                break;
            if (inLeaf(record, category, sub) && holds(record, query))
                items.push_back(served(record));
        }
        // The summary covers the whole catalogue, not the hits.
        return StandinServer::ok({{"items", std::move(items)}, {"summary", summary()}});
    };
    return service;
}
