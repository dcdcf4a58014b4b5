/*
 * Judges single JSON values before an import writes them, answering with a reason for refusal or
 * an empty string.
 */
#include "data/import_checks.h"

#include "data/json_limits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

namespace ImportChecks {

QString rowIdProblem(const nlohmann::ordered_json& id)
{
    bool inRange = true;
    // Tested first because the library's is_number_integer also holds for unsigned numbers. Read
    // as signed, 18446744073709551615 would turn into -1.
    if (id.is_number_unsigned())
        inRange = id.get<std::uint64_t>() <= std::uint64_t(kMaxRowId) && id.get<std::uint64_t>() >= std::uint64_t(kMinRowId);
    else if (id.is_number_integer())
        inRange = id.get<std::int64_t>() >= kMinRowId && id.get<std::int64_t>() <= kMaxRowId;
    else if (id.is_number_float())
        // Compared as a double: both ends are exact in one, and NaN is in no range.
        inRange = id.get<double>() >= double(kMinRowId) && id.get<double>() <= double(kMaxRowId);
    if (inRange)
        return {};
    return QStringLiteral("the id is outside the range the tables use (%1 to %2)").arg(kMinRowId).arg(kMaxRowId);
}

QString textValueProblem(const nlohmann::ordered_json& value)
{
    // Only strings can hold nested JSON text; other kinds pass here.
    if (!value.is_string())
        return {};
    return QString::fromStdString(jsonTextInValueProblem(value.get_ref<const std::string&>()));
}

} // namespace ImportChecks
