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

// A snapshot, or none when the value is not a JSON object.
std::optional<CloudSnapshotPayload> parseCloudSnapshot(const nlohmann::ordered_json& value);
