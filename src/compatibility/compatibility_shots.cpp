// The compatibility pages over answers given in place of the backend: the categories, the
// subcategories of IC, an open result card, the desktop pane with its detail panel, and the
// sign-in gate.
#include "app/shots_support.h"

#include "compatibility/compatibility_operations.h"
#include "core/workshop_controller.h"

#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QVariant>

namespace {

const char* const kCompatibilityPage = "qrc:/Korvanta/Compatibility/CompatibilityPage.qml";

// The figures agree with each other, so keep them so when editing: 1840 + 960 + 612 + 455 + 380
// gives the 4247 records, and the six subcategories of "ic" add up to its 612. The subcategories
// carry no label and some no match_count, which the reader turns into an empty text and 0.
constexpr const char* kCompatibilityOverview = R"({"ok": true, "summary": {"categories": [
    {"key": "screens", "label": "شاشات", "count": 1840, "match_count": 5230},
    {"key": "battery", "label": "بطاريات", "count": 960, "match_count": 2118},
    {"key": "ic", "label": "اي سي", "count": 612, "match_count": 1490, "sub_categories": [
        {"key": "power_ic", "count": 210, "match_count": 530}, {"key": "charging_ic", "count": 180, "match_count": 402},
        {"key": "light_ic", "count": 64, "match_count": 120}, {"key": "sound_ic", "count": 92, "match_count": 250},
        {"key": "network_ic", "count": 40, "match_count": 118}, {"key": "rf_ic", "count": 26, "match_count": 70}]},
    {"key": "connectors_flex", "label": "كونكتر", "count": 455, "match_count": 1022, "sub_categories": [
        {"key": "lcd_flex", "count": 150}, {"key": "flex_battery", "count": 120}, {"key": "flex_charging", "count": 185}]},
    {"key": "touch_glass", "label": "توافقات لاصق الشاشة", "count": 380, "match_count": 1304, "sub_categories": [
        {"key": "privacy", "count": 120}, {"key": "hd", "count": 140}, {"key": "9h", "count": 120}]}],
    "total_records": 4247, "total_matches": 11164, "updated_at_ms": 1773484200000}})";

// Covers both forms of a record: the Galaxy A22 lists plain names under "compatible_with", the
// others give "matches" with brand, model and sometimes a status. There are no categories here, so
// this reply reads into an empty category list.
constexpr const char* kCompatibilityRecords = R"({"ok": true, "items": [
    {"device": "Galaxy A12", "category_key": "screens", "sub_category_key": "general_screens", "brand": "Samsung",
     "matches": [{"brand": "Samsung", "model": "Galaxy A12s", "status": "tested"}, {"brand": "Samsung", "model": "Galaxy M12"},
                 {"brand": "Samsung", "model": "Galaxy A125F"}, {"brand": "Samsung", "model": "Galaxy F12", "status": "without frame"},
                 {"brand": "Samsung", "model": "Galaxy A02"}],
     "extra_info": ["The A12s screen needs its own frame clips.", "Check the flex length before fitting."]},
    {"device": "Galaxy A32 4G", "category_key": "screens", "sub_category_key": "general_screens", "brand": "Samsung",
     "matches": [{"brand": "Samsung", "model": "Galaxy M32", "status": "OLED only"}, {"brand": "Samsung", "model": "Galaxy A31"}]},
    {"device": "Galaxy A22", "category_key": "screens", "sub_category_key": "general_screens", "brand": "Samsung",
     "compatible_with": ["Galaxy M22", "Galaxy M32"]},
    {"device": "Galaxy A52", "category_key": "screens", "sub_category_key": "general_screens", "brand": "Samsung",
     "matches": [{"brand": "Samsung", "model": "Galaxy A52s"}, {"brand": "Samsung", "model": "Galaxy A52 5G"}]}],
    "summary": {"total_records": 4247, "total_matches": 11164, "updated_at_ms": 1773484200000}})";

CompatibilitySearchResult compatibilityReply(const char* json)
{
    // parse() throws on malformed text, unlike the tolerant fromJson() around it, so a typing
    // error in the literals above cannot pass for an empty reply.
    return CompatibilitySearchResult::fromJson(nlohmann::ordered_json::parse(json));
}

// Returns the preparation step of a shot. The flag is captured by value because the step runs
// after this function has returned.
std::function<void(WorkshopController&)> compatibilitySignedIn(bool in)
{
    return [in](WorkshopController& w) {
        answered(w);
        if (CompatibilityOperations* compatibility = CompatibilityOperations::qmlInstance()) {
            // The canned answers are handed over before the sign-in flag is set, so whatever
            // reacts to the sign-in comes after them.
            compatibility->useCannedAnswers(compatibilityReply(kCompatibilityOverview), compatibilityReply(kCompatibilityRecords));
            compatibility->setCloudSignedIn(in);
            compatibility->setCloudBusy(false);
        }
    };
}

// Drives the page's state as the user would: the overview, a category, a query, a card.
std::function<void(QObject&)> driveCompatibility(const char* category, const char* sub, const char* query, bool openFirst,
                                    std::function<void(QObject&)> before = nullptr)
{
    // Copies the pointers, not the texts, so category, sub and query must outlive the returned
    // function. String literals do.
    return [=](QObject& root) {
        // Has to come before the lookup of the state: in the detail panel shot this is the call
        // that opens the pane.
        if (before)
            before(root);
        pump(100);
        QObject* state = findNamed(&root, u"pageState");
        if (!state)
            return;
        // These calls go by name at run time. Renaming an invokable or changing its argument types
        // still compiles, but the call then fails and the shot shows the wrong stage.
        QMetaObject::invokeMethod(state, "loadOverview", Q_ARG(bool, true));
        if (category)
            QMetaObject::invokeMethod(state, "selectCategory", Q_ARG(QString, QString::fromLatin1(category)));
        if (sub)
            QMetaObject::invokeMethod(state, "selectSubCategory", Q_ARG(QString, QString::fromLatin1(sub)));
        if (query) {
            // Goes through the property's setter, as typing would. The direct runSearch call after
            // it means the shot need not rely on a search that the text change may schedule.
            state->setProperty("searchText", QString::fromLatin1(query));
            QMetaObject::invokeMethod(state, "runSearch", Q_ARG(bool, false));
        }
        // Leaves time for the search to fill the rows before row 0 is asked for its key.
        pump(50);
        if (openFirst) {
            QObject* results = state->property("results").value<QObject*>();
            QObject* model = results ? results->property("records").value<QObject*>() : nullptr;
            QString key;
            if (model)
                QMetaObject::invokeMethod(model, "rowKeyAt", Q_RETURN_ARG(QString, key), Q_ARG(int, 0));
            // An empty key means there is no model or no first row, and the card step is skipped.
            // A non-empty key also proves that results is not null, since the model was reached
            // through it.
            if (!key.isEmpty())
                QMetaObject::invokeMethod(results, "toggleRecord", Q_ARG(QString, key));
        }
        pump(300);
    };
}

} // namespace

std::vector<ShotPage> compatibilityShots()
{
    // Four entries end with a drive function that brings the page to its stage. The gate has none,
    // because a signed-out page offers nothing to choose.
    return {
        {"CompatibilityCategories", kCompatibilityPage, compatibilitySignedIn(true), {1024, 560}, 400, false, nullptr, 0,
         driveCompatibility(nullptr, nullptr, nullptr, false)},
        {"CompatibilitySubcategories", kCompatibilityPage, compatibilitySignedIn(true), {1024}, 400, false, nullptr, 0,
         driveCompatibility("ic", nullptr, nullptr, false)},
        {"CompatibilityOpenCard", kCompatibilityPage, compatibilitySignedIn(true), {1024}, 400, false, nullptr, 0,
         driveCompatibility("screens", nullptr, "galaxy", true)},
        // In the shell's pane, wide: the list pane beside the detail panel.
        {"CompatibilityDetailPanel", kRoot, compatibilitySignedIn(true), {1366}, 400, false, nullptr, 900,
         driveCompatibility("screens", nullptr, "galaxy", true, openPane("compatibility"))},
        {"CompatibilityGate", kCompatibilityPage, compatibilitySignedIn(false), {1024}, 300},
    };
}
