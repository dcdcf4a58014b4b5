#pragma once

#include "json_scan.h"

#include <nlohmann/json.hpp>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <string>

// The one form every POST to /api/ must have, checked before any service sees the request.
namespace RequestForm {

// Deeper bodies are refused: no request of the application nests anywhere near this.
inline constexpr int kMaxBodyDepth = 64;

struct Refusal
{
    int status = 400;
    std::string error;
};

// Whether a Content-Type header names JSON in UTF-8 (media type and charset compared without
// regard to case or blanks around them).
bool isJsonUtf8ContentType(const QByteArray& contentType);

// The body as a JSON object nested at most kMaxBodyDepth deep, or none.
std::optional<nlohmann::ordered_json> parseObjectWithinDepth(const QByteArray& body, int maxDepth = kMaxBodyDepth);

// The checks shared by every service, in order: the media type, the size, the JSON object and
// its `service` against the query's. `queryService` is the query's name, trimmed and in lower
// case. On success `parsed` holds the body.
std::optional<Refusal> check(const QByteArray& contentType, const QByteArray& body, qint64 maxBodyBytes,
                             const QString& queryService, nlohmann::ordered_json& parsed);

// One member of a body kept out of the parsed document: its value is scanned, never built (a
// whole workshop's snapshot is hundreds of megabytes).
struct KeptMember
{
    std::string name;
    // Sees the member's value while the body is scanned, at the value's own depth (1).
    JsonScan::Observer* observer = nullptr;
    // The value as written in the body, when the body has the member (the last one when it is
    // there twice, as the parser keeps).
    std::optional<std::string_view> text;
};

// The same checks in the same order, with `kept` left out of `parsed` and pointing into `body`.
std::optional<Refusal> checkKeeping(const QByteArray& contentType, const QByteArray& body, qint64 maxBodyBytes,
                                    const QString& queryService, nlohmann::ordered_json& parsed, KeptMember& kept);

// A member as trimmed text; empty when missing or not a text.
std::string trimmedText(const nlohmann::ordered_json& object, const char* key);

} // namespace RequestForm
