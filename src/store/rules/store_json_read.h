#pragma once

#include <nlohmann/json.hpp>

#include <QtCore/QString>

#include <optional>

// The tolerant readers of the store's JSON (stored catalog lists, order replies). Not part of
// any other header: the full JSON header stays in the units that read JSON.
namespace store_json {

// The member `key`, or `older` when `key` is missing or null; null when neither is there.
const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, const char* key, const char* older = nullptr);

// A value as text: a string as it is, a number as its decimal text, true/false, an object or
// list as compact JSON; null or missing gives empty text.
QString text(const nlohmann::ordered_json& value);

// A JSON number cut toward zero; none for anything else (a text, a boolean, null, a number
// outside the 64-bit range).
std::optional<qint64> number(const nlohmann::ordered_json& value);

// The UTF-8 text of a QString, as JSON holds it.
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace store_json
