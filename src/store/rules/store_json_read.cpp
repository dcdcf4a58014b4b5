/*
 * Reads loosely typed JSON without failing on missing members or unexpected kinds. A caller picks
 * a value with member() and passes it to text() or number(), so a missing member travels on as
 * JSON null and ends as empty text or no number.
 */
#include "store/rules/store_json_read.h"

#include <QtCore/QLocale>

#include <cmath>
#include <limits>

namespace store_json {

namespace {
const nlohmann::ordered_json kNull;
}

// The result refers into `object` or to the shared null, so `object` must outlive it. A null under
// `key` counts as missing: {"a": null, "b": 1} read with "a" and "b" gives 1.
const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, const char* key, const char* older)
{
    if (!object.is_object())
        return kNull;
    const auto found = object.find(key);
    if (found != object.end() && !found->is_null())
        return *found;
    if (older) {
        const auto old = object.find(older);
        if (old != object.end())
            return *old;
    }
    return kNull;
}

QString text(const nlohmann::ordered_json& value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case nlohmann::ordered_json::value_t::number_float:
        return QString::number(value.get<double>(), 'g', QLocale::FloatingPointShortest);
    case nlohmann::ordered_json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case nlohmann::ordered_json::value_t::null:
    case nlohmann::ordered_json::value_t::discarded:
        return {};
    default:
        // The replace handler matters here: the default one throws on invalid UTF-8.
        return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
}

std::optional<qint64> number(const nlohmann::ordered_json& value)
{
    if (value.is_number_integer())
        return qint64(value.get<std::int64_t>());
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v);
    }
    if (value.is_number_float()) {
        // Truncation comes before the range test, so -2.7 becomes -2. Casting a double outside the
        // range would be undefined.
        const double v = std::trunc(value.get<double>());
        // 2^63 is exactly representable; anything at or past it does not fit.
        if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0)
            return std::nullopt;
        return qint64(v);
    }
    return std::nullopt;
}

} // namespace store_json
