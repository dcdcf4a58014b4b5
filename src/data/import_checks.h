#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Checks an import makes on one value before anything is written, each over that value alone,
// so that every reader of a backup (a whole document, or one row at a time) refuses the same
// values with the same words.
namespace ImportChecks {

// The row ids the tables use: 1 to 2^53 - 1. The store gives a new row the id after the
// largest, and the pages hand ids back as JavaScript numbers, which hold whole numbers exactly
// only that far: a row with a larger id could be shown but never named again, and ids spread
// over the whole 64-bit range are no workshop's.
inline constexpr qint64 kMinRowId = 1;
inline constexpr qint64 kMaxRowId = 9007199254740991;

// Why a number cannot be a row id; empty when it can. A value that is not a number (null: the
// row takes a new id) is the column check's to judge, and gives empty here.
QString rowIdProblem(const nlohmann::ordered_json& id);

// Why a text value (a setting, a column holding a list) cannot be stored: it holds a JSON list
// or object that its readers could not read back within their limits. Empty when it can.
QString textValueProblem(const nlohmann::ordered_json& value);

} // namespace ImportChecks
