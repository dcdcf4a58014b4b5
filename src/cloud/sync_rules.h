#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <array>

struct CloudPayloadFacts;
struct CloudSnapshotPayload;

// What a sync pass decides from, as pure rules over snapshots and counts.
namespace CloudSyncRules {

// Two data versions closer than this count as the same.
inline constexpr qint64 kVersionToleranceMs = 1500;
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
// Whether an element of one of the 24 lists counts as a record: every element does, so that
// the counts are the lists' lengths. The one rule both the built payloads and the payloads
// read as text are counted by; it may read an element's kind and its `id` member only (a
// payload read as text hands it each object with no other member).
bool countsAsRecord(const nlohmann::ordered_json& element);
// The facts of a payload held in memory (the record lists counted, the settings and the
// metadata copied).
CloudPayloadFacts payloadFacts(const nlohmann::ordered_json& data);
// The facts of a snapshot's payload, wherever it is held.
CloudPayloadFacts snapshotFacts(const CloudSnapshotPayload& snapshot);
// Any record in the 24 lists, or syncable settings.
bool hasMeaningfulCloudData(const nlohmann::ordered_json& data);
bool hasMeaningfulCloudData(const CloudPayloadFacts& facts);
// The records of the 24 lists, in all.
long long cloudCoreDataCount(const nlohmann::ordered_json& data);
long long cloudCoreDataCount(const CloudPayloadFacts& facts);
// The snapshot's own version, else its payload's `cloudMeta.localDataVersionMs`, else when it
// was stored.
qint64 cloudPayloadDataVersion(const CloudSnapshotPayload& snapshot);

enum class Resolution { PreferLocal, PreferRemote, CompareVersions };
// Record counts decide only when one side has none.
Resolution resolveCoreData(long long localCount, long long remoteCount);

// The back-off after a failure, given the consecutive failures before it.
qint64 backoffDelayMs(int failuresBefore);

} // namespace CloudSyncRules
