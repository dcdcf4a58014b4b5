#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QtGlobal>

#include <optional>
#include <string_view>

struct CloudSnapshotPayload;

// The readers every backend client uses on replies.

// The JSON object of a reply text. Throws BackendFormatError: "Invalid JSON object" for any
// other JSON value, the decoder's message for a text that is not JSON, and its own message for
// one nested deeper than kMaxJsonDepth (nothing is built past that depth).
nlohmann::ordered_json decodeJsonObject(std::string_view text);

// An integer unchanged; any other number truncated toward zero; anything else as text, trimmed
// and read as a decimal integer; 0 when nothing usable is there (null, a missing member).
qint64 readSyncInt(const nlohmann::ordered_json& value);
// The member `key` of an object read the same way (0 when `object` is not an object).
qint64 readSyncInt(const nlohmann::ordered_json& object, const char* key);

// The largest revision or count a sync reply may carry, 2^53 - 1 (what every peer, JavaScript
// included, holds exactly), and its latest time in epoch milliseconds, the end of the year 9999
// (the last moment a date is written for).
inline constexpr qint64 kMaxSyncRevision = 9007199254740991;
inline constexpr qint64 kMaxSyncTimeMs = 253402300799999;

// The member `key` read as readSyncInt reads it, refused with BackendFormatError naming it when
// it lies outside 0 to `largest` (a negative, a number or a decimal text past 64 bits among
// them): no revision, time or count of ours does, and the sums and comparisons the sync makes
// with it would overflow. 0 when the member is missing or holds nothing usable.
qint64 readSyncIntWithin(const nlohmann::ordered_json& object, const char* key, qint64 largest);

// A snapshot, or none when the value is not a JSON object. Its revision and times are read
// with readSyncIntWithin: one out of range throws BackendFormatError.
std::optional<CloudSnapshotPayload> parseCloudSnapshot(const nlohmann::ordered_json& value);
