/*
 * Answers the questions a sync pass asks about its data: whether a payload holds anything worth
 * keeping, how old it is, which side wins and how long to wait after a failure. A payload is first
 * reduced by payloadFacts to row counts plus copies of its settings and metadata, and the content
 * rules work from those facts. A snapshot held as text brings its facts with it, so its rows are
 * not walked again. Nothing here does I/O or keeps state beyond constant tables.
 */
#include "cloud/sync_rules.h"

#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/cloud_snapshot.h"
#include "core/settings_values.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using nlohmann::ordered_json;

namespace CloudSyncRules {

const std::array<const char*, 24>& coreListKeys()
{
    static const std::array<const char*, 24> keys = {
        "devices",          "devicePayments",      "customers",          "productLocations",      "inventoryItems",
        "inventoryPurchases", "inventorySales",    "inventorySaleReturns", "inventoryDamages",    "inventoryAssemblies",
        "retailProducts",   "retailSales",         "retailSaleItems",    "retailSaleReturns",     "retailSaleReturnItems",
        "retailSupplierPurchases", "expenseCategories", "expenses",      "externalDebts",         "externalDebtPayments",
        "installmentPlans", "installmentPayments", "raffleCampaigns",    "discountCoupons"};
    return keys;
}

// The comparison is exact and case-sensitive after trimming, so " Korvanta " is a default while
// "korvanta" counts as typed by the user. A blank name is never a user's name.
bool isUserWorkshopName(const QString& name)
{
    static const QString defaults[] = {QStringLiteral("كورفانتا"), QStringLiteral("ورشتك"), QStringLiteral("Korvanta"),
                                       QStringLiteral("Korvanta Workshop"), QStringLiteral("Your workshop")};
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    return std::none_of(std::begin(defaults), std::end(defaults), [&trimmed](const QString& d) { return d == trimmed; });
}

namespace {

// The text of a setting's value: a string as it stands, a number or flag as JSON, else empty.
QString settingText(const ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Null gives the empty text, but a list or object gives its JSON. An empty list therefore
    // reads "[]", the form hasNonEmptySetting tests for.
    if (value.is_null() || value.is_object() || value.is_array())
        return value.is_null() ? QString() : QString::fromStdString(value.dump());
    return QString::fromStdString(value.dump());
}

const ordered_json& member(const ordered_json& object, const char* key)
{
    // One shared null value stands in for a missing member, so a reference can be returned in
    // every case. A reference to a found member is valid only as long as the object it came from.
    static const ordered_json missing;
    if (!object.is_object())
        return missing;
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

} // namespace

bool hasNonEmptySetting(const ordered_json& settings, const char* key)
{
    const QString text = settingText(member(settings, key)).trimmed();
    return !text.isEmpty() && text != u"0" && text != u"[]" && text != u"{}";
}

bool isEnabledSetting(const ordered_json& value)
{
    // A JSON true becomes "true" and the number 1 becomes "1", so flags stored as booleans,
    // numbers or text all meet the same test.
    const QString text = settingText(value).trimmed().toLower();
    return text == u"1" || text == u"true" || text == u"yes" || text == u"on";
}

bool hasSyncableCloudSettings(const ordered_json& settings)
{
    if (!settings.is_object())
        return false;
    if (isUserWorkshopName(settingText(member(settings, "workshopName"))))
        return true;
    for (const char* key : {"workshopPhone", "workshopAddress", "workshopStoreSlug", "onlineStoreName", "workshopLogoPath",
                            "printReceiptNote", "manualCurrencyCode", "dashboardQuickActionOrderV1", "technicianDirectoryJson"}) {
        if (hasNonEmptySetting(settings, key))
            return true;
    }
    if (isEnabledSetting(member(settings, "manualCurrencyEnabled")))
        return true;
    const struct
    {
        const char* key;
        qint64 defaultColor;
    } colours[] = {{"trackingPagePrimaryColorValue", 0xFF059669LL},
                   {"onlineStorePrimaryColorValue", 0xFF0F766ELL},
                   {"onlineStoreAccentColorValue", 0xFFF59E0BLL}};
    // The default is both handed to the normaliser and compared with its result, so a colour
    // counts only if its normalised value differs from that default.
    for (const auto& colour : colours) {
        if (SettingsValues::normalizeColorValue(settingText(member(settings, colour.key)), colour.defaultColor) != colour.defaultColor)
            return true;
    }
    // A counter of 1 or more is enough by itself to make the settings worth syncing; 0 is not.
    for (const char* key : {"ticketSequence", "collectionReceiptSequence", "retailSaleReceiptSequence", "inventorySaleReceiptSequence"}) {
        if (readSyncInt(member(settings, key)) >= 1)
            return true;
    }
    return false;
}

bool isRestorableRow(const ordered_json& element)
{
    const ordered_json& id = member(element, "id");
    if (id.is_number_integer())
        return id.get<qint64>() >= 1;
    if (id.is_number_unsigned())
        return id.get<std::uint64_t>() >= 1 && id.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
    if (id.is_number_float()) {
        const double value = id.get<double>();
        // A float id of 3.0 passes and 3.5 does not. The upper bound is 2^63 and is excluded,
        // because it is one above the largest qint64, which a double cannot hold exactly. NaN
        // fails the comparisons.
        return value >= 1 && value < 9223372036854775808.0 && std::trunc(value) == value;
    }
    return false;
}

bool countsAsRecord(const ordered_json& element)
{
    return isRestorableRow(element);
}

long long restorableRowCount(const ordered_json& list)
{
    if (!list.is_array())
        return 0;
    return static_cast<long long>(std::count_if(list.begin(), list.end(), [](const ordered_json& e) { return isRestorableRow(e); }));
}

CloudPayloadFacts payloadFacts(const ordered_json& data)
{
    CloudPayloadFacts facts;
    for (const char* key : coreListKeys()) {
        const ordered_json& list = member(data, key);
        if (!list.is_array())
            continue;
        // The two totals differ on purpose of the row test: a list of {"id":1}, {"id":0} and 5
        // adds 3 to listedRows but only 1 to records.
        facts.listedRows += static_cast<long long>(list.size());
        facts.records += restorableRowCount(list);
    }
    facts.settings = member(data, "settings");
    facts.cloudMeta = member(data, "cloudMeta");
    return facts;
}

CloudPayloadFacts snapshotFacts(const CloudSnapshotPayload& snapshot)
{
    return snapshot.text ? snapshot.text->facts : payloadFacts(snapshot.data);
}

long long cloudCoreDataCount(const ordered_json& data)
{
    // This overload walks all the lists on each call. A caller with several questions about one
    // payload can take payloadFacts once and use the overloads that accept facts.
    return cloudCoreDataCount(payloadFacts(data));
}

long long cloudCoreDataCount(const CloudPayloadFacts& facts)
{
    return facts.records;
}

bool hasMeaningfulCloudData(const ordered_json& data)
{
    return hasMeaningfulCloudData(payloadFacts(data));
}

bool hasMeaningfulCloudData(const CloudPayloadFacts& facts)
{
    // Either part suffices: a payload without a single restorable row is still meaningful when its
    // settings were changed.
    return facts.records > 0 || hasSyncableCloudSettings(facts.settings);
}

qint64 cloudPayloadDataVersion(const CloudSnapshotPayload& snapshot)
{
    if (snapshot.localDataVersionMs > 0)
        return snapshot.localDataVersionMs;
    // The facts are a temporary that lives until the end of this statement, so the reference from
    // member must be read here and not kept.
    const qint64 meta = readSyncInt(member(snapshotFacts(snapshot).cloudMeta, "localDataVersionMs"));
    if (meta > 0)
        return meta;
    return snapshot.createdAtMs;
}

void checkPayloadNumbers(const ordered_json& data)
{
    checkPayloadNumbers(payloadFacts(data));
}

void checkPayloadNumbers(const CloudPayloadFacts& facts)
{
    // The values read are discarded; these calls are made for the range check and the exception it
    // raises.
    readSyncIntWithin(facts.cloudMeta, "localDataVersionMs", kMaxSyncTimeMs);
    for (const char* key : {"ticketSequence", "collectionReceiptSequence", "retailSaleReceiptSequence", "inventorySaleReceiptSequence"})
        readSyncIntWithin(facts.settings, key, kMaxSyncRevision);
}

Resolution resolveCoreData(long long localCount, long long remoteCount)
{
    if (localCount > 0 && remoteCount == 0)
        return Resolution::PreferLocal;
    if (localCount == 0 && remoteCount > 0)
        return Resolution::PreferRemote;
    // Reached when both sides have rows or neither has: counts of 3 and 500 are left to the
    // versions, as are 0 and 0.
    return Resolution::CompareVersions;
}

qint64 backoffDelayMs(int failuresBefore)
{
    // The clamp keeps the shift between 0 and 5 for any count, negative ones included. No earlier
    // failure gives 10000 ms, three give 80000, and four would give 160000 but are cut to 120000.
    const int exponent = std::clamp(failuresBefore, 0, 5);
    return std::min<qint64>(10'000LL << exponent, 120'000);
}

} // namespace CloudSyncRules
