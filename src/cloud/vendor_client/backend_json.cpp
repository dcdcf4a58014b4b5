/*
 * Decodes a reply's text into a JSON object and reads integers and snapshots out of it.
 * readSyncInt is the lenient reader, where whatever has no usable 64-bit integer becomes 0.
 * readSyncIntWithin builds on it but throws for a number outside its range, and parseCloudSnapshot
 * reads the revision and times through it. The functions share no state.
 */
#include "cloud/vendor_client/backend_json.h"

#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/cloud_snapshot.h"
#include "data/json_limits.h"

#include <QtCore/QString>

#include <cmath>
#include <cstdint>
#include <string>
#include <limits>

using nlohmann::ordered_json;

ordered_json decodeJsonObject(std::string_view text)
{
    JsonParseResult parsed = parseJsonWithinDepthAt(text);
    // Tested before the document, so that a text nested too deep gets the message about depth and
    // not the general one.
    if (parsed.tooDeep)
        throw BackendFormatError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (!parsed.document)
        throw BackendFormatError(parsed.error.empty() ? std::string("Invalid JSON") : parsed.error);
    if (!parsed.document->is_object())
        throw BackendFormatError("Invalid JSON object");
    return std::move(*parsed.document);
}

qint64 readSyncInt(const ordered_json& value)
{
    // An unsigned value above 2^63 - 1 would turn negative in a qint64, so 9223372036854775808
    // reads as 0.
    if (value.is_number_integer())
        return value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())
                   ? 0
                   : value.get<qint64>();
    if (value.is_number_float()) {
        // Truncated before the range test, so -12.9 gives -12. The test is written as a negation
        // because every comparison with NaN is false.
        const double number = std::trunc(value.get<double>());
        // 2^63 is exact in a double; anything from it on (and NaN) has no integer here.
        if (!(number > -9223372036854775808.0 && number < 9223372036854775808.0))
            return 0;
        return qint64(number);
    }
    // Null, booleans, arrays and objects go through their JSON text: "null" or "[]" fails the
    // digit test below and gives 0.
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    bool valid = false;
    const QString trimmed = text.trimmed();
    // Decimal digits with an optional sign only: "1e3", "0x10" and "12.5" read as 0.
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (!((c >= u'0' && c <= u'9') || (i == 0 && (c == u'+' || c == u'-'))))
            return 0;
    }
    // An empty text or a lone sign passes the loop and fails here, as do digits past 64 bits; all
    // of them give 0.
    const qint64 number = trimmed.toLongLong(&valid, 10);
    return valid ? number : 0;
}

qint64 readSyncInt(const ordered_json& object, const char* key)
{
    if (!object.is_object())
        return 0;
    const auto found = object.find(key);
    return found == object.end() ? 0 : readSyncInt(*found);
}

namespace {

// Whether a value holds a number that has no 64-bit integer: readSyncInt reads it as 0.
bool beyondSixtyFourBits(const ordered_json& value)
{
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max());
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        return !(number > -9223372036854775808.0 && number < 9223372036854775808.0);
    }
    if (!value.is_string())
        return false;
    const QString trimmed = QString::fromStdString(value.get<std::string>()).trimmed();
    if (trimmed.isEmpty())
        return false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (!((c >= u'0' && c <= u'9') || (i == 0 && (c == u'+' || c == u'-'))))
            return false;  // not a decimal text at all: read as 0, as before
    }
    bool valid = false;
    trimmed.toLongLong(&valid, 10);
    // A lone "+" or "-" is the only one-character text that gets here and fails to parse, and it
    // counts as unusable, not as too large. Anything longer that fails is an overflow.
    return !valid && trimmed.size() > 1;
}

} // namespace

qint64 readSyncIntWithin(const ordered_json& object, const char* key, qint64 largest)
{
    if (!object.is_object())
        return 0;
    const auto found = object.find(key);
    if (found == object.end())
        return 0;
    const qint64 number = readSyncInt(*found);
    // readSyncInt has already turned a value such as 2^63 into 0, which would pass the range test,
    // so the raw value is checked as well. The message quotes at most 40 characters of it.
    if (beyondSixtyFourBits(*found) || number < 0 || number > largest)
        throw BackendFormatError(std::string("The reply's ") + key + " is out of range: " + found->dump().substr(0, 40));
    return number;
}

std::optional<CloudSnapshotPayload> parseCloudSnapshot(const ordered_json& value)
{
    if (!value.is_object())
        return std::nullopt;
    CloudSnapshotPayload snapshot;
    const auto data = value.find("data");
    // Without an object here, `data` stays the empty object it starts as, and the snapshot is
    // still returned.
    if (data != value.end() && data->is_object())
        snapshot.data = *data;
    snapshot.revision = readSyncIntWithin(value, "revision", kMaxSyncRevision);
    snapshot.localDataVersionMs = readSyncIntWithin(value, "localDataVersionMs", kMaxSyncTimeMs);
    snapshot.createdAtMs = readSyncIntWithin(value, "createdAtMs", kMaxSyncTimeMs);
    const auto empty = value.find("isEmpty");
    // The type is tested before get<bool>(), which throws on a value that is not a boolean.
    snapshot.isEmpty = empty != value.end() && empty->is_boolean() && empty->get<bool>();
    return snapshot;
}
