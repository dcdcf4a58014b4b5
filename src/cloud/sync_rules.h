#pragma once

#include "core/data_version.h"

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <array>

struct CloudPayloadFacts;
struct CloudSnapshotPayload;

// What a sync pass decides from, as pure rules over snapshots and counts.
namespace CloudSyncRules {

// Two data versions closer than this count as the same.
inline constexpr qint64 kVersionToleranceMs = DataVersion::kToleranceMs;
// The failure back-off: 10 s doubling per failure, at most 120 s, and a count kept at 6.
inline constexpr int kMaxFailureCount = 6;

// The 24 record lists of the snapshot's `data`, in their order.
const std::array<const char*, 24>& coreListKeys();

// A name the user typed rather than one of the built-in defaults.
bool isUserWorkshopName(const QString& name);
// The setting's text, trimmed, is non-empty and none of "0", "[]", "{}".
bool hasNonEmptySetting(const nlohmann::ordered_json& settings, const char* key);
// "1", "true", "yes" or "on" (trimmed, any case).
bool isEnabledSetting(const nlohmann::ordered_json& value);
// A snapshot's settings that a user has set away from their defaults.
bool hasSyncableCloudSettings(const nlohmann::ordered_json& settings);
// An element of a record list that a restore writes as a row of its own: an object whose
// `id` is a whole number from 1 up. Anything else in a list (a number, a text, an object
// without a usable id) replaces no record, so it never counts as data. The one rule both the
// built payloads and the payloads read as text are counted by; it reads an element's kind and
// its `id` member only (a payload read as text hands it each object with no other member).
bool isRestorableRow(const nlohmann::ordered_json& element);
// Whether an element of one of the 24 lists counts as a record: only a row a restore keeps.
bool countsAsRecord(const nlohmann::ordered_json& element);
// The restorable rows of one value (0 for anything but a list).
long long restorableRowCount(const nlohmann::ordered_json& list);
// The facts of a payload held in memory (the record lists counted, the settings and the
// metadata copied).
CloudPayloadFacts payloadFacts(const nlohmann::ordered_json& data);
// The facts of a snapshot's payload, wherever it is held.
CloudPayloadFacts snapshotFacts(const CloudSnapshotPayload& snapshot);
// A restorable row in any of the 24 lists, or syncable settings.
bool hasMeaningfulCloudData(const nlohmann::ordered_json& data);
bool hasMeaningfulCloudData(const CloudPayloadFacts& facts);
// The restorable rows of the 24 lists, in all.
long long cloudCoreDataCount(const nlohmann::ordered_json& data);
long long cloudCoreDataCount(const CloudPayloadFacts& facts);
// The snapshot's own version, else its payload's `cloudMeta.localDataVersionMs`, else when it
// was stored.
qint64 cloudPayloadDataVersion(const CloudSnapshotPayload& snapshot);
// Throws BackendFormatError when a pulled payload's own numbers lie outside what a sync reply
// may carry (readSyncIntWithin): the data version of its `cloudMeta` and the receipt and ticket
// counters of its settings, which are compared and counted on from as they stand.
void checkPayloadNumbers(const nlohmann::ordered_json& data);
void checkPayloadNumbers(const CloudPayloadFacts& facts);

enum class Resolution { PreferLocal, PreferRemote, CompareVersions };
// Record counts decide only when one side has none.
Resolution resolveCoreData(long long localCount, long long remoteCount);

// The back-off after a failure, given the consecutive failures before it.
qint64 backoffDelayMs(int failuresBefore);

} // namespace CloudSyncRules
