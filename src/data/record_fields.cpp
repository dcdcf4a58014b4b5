/*
 * Turns database row values into typed record fields, and text lists and JSON objects into values
 * and back. RowReader looks a column up in its row and hands the value to the matching FieldRead
 * function, together with a ColumnPlace that names the record and column for errors. NULL is
 * settled first, as a default or an empty optional; a kind the field cannot take ends in fail,
 * which throws RecordError. Lists have two readers: a strict scanner for plain quoted texts, and a
 * JSON parser that accepts more.
 */
#include "data/record_fields.h"
#include "data/json_limits.h"

#include "data/record_columns.h"

#include <QtCore/QLocale>

#include <cmath>

#include <nlohmann/json.hpp>

namespace {

// Worded to follow "found" in an error message, as in "expected a number, found a text".
QString kindName(const SqlValue& v)
{
    switch (v.kind()) {
    case SqlValue::Kind::Null:
        return QStringLiteral("null");
    case SqlValue::Kind::Integer:
        return QStringLiteral("an integer");
    case SqlValue::Kind::Real:
        return QStringLiteral("a real number");
    case SqlValue::Kind::Text:
        return QStringLiteral("a text");
    case SqlValue::Kind::Blob:
        return QStringLiteral("a blob");
    }
    return {};
}

// A string is taken as its bare characters, because dump() would wrap it in quotes and escape it.
// Other values use their JSON spelling: 5 gives "5", true gives "true" and null gives "null".
QString jsonText(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

// The message reads "record.column: problem". All three parts go into one arg call, so a "%1"
// inside one of them is not filled in by the next.
RecordError::RecordError(const QString& record, const QString& column, const QString& problem)
    : std::runtime_error(QStringLiteral("%1.%2: %3").arg(record, column, problem).toStdString()),
      m_record(record), m_column(column)
{
}

namespace {

// Being noreturn, it lets toInteger and real end on a call to it without a return value. The names
// are copied into QStrings here, so the exception does not depend on the buffer that place points
// into.
[[noreturn]] void fail(const ColumnPlace& place, const QString& problem)
{
    throw RecordError(QString::fromLatin1(place.record), QString::fromLatin1(place.column), problem);
}

// Callers deal with NULL first, so a value that is neither integer nor real here is a text or a
// blob.
qint64 toInteger(const SqlValue& v, bool strict, const ColumnPlace& place)
{
    if (v.isInteger())
        return v.integer();
    if (v.isReal() && !strict) {
        // Truncation goes toward zero: 2.7 gives 2 and -2.7 gives -2. The range must be tested
        // before the cast, since converting an out-of-range double to qint64 is undefined. The
        // lower bound is inclusive because -2^63 itself fits.
        const double r = std::trunc(v.real());
        // 2^63 as a double; anything at or beyond it has no 64-bit integer.
        if (std::isfinite(r) && r >= -9223372036854775808.0 && r < 9223372036854775808.0)
            return qint64(r);
        fail(place, QStringLiteral("%1 has no integer value").arg(v.real()));
    }
    // A real also lands here when strict is set, giving "expected an integer, found a real
    // number".
    fail(place, QStringLiteral("expected %1, found %2")
                    .arg(strict ? QStringLiteral("an integer") : QStringLiteral("a number"), kindName(v)));
}

} // namespace

namespace FieldRead {

QString text(SqlValue& v, bool strict, const ColumnPlace& place)
{
    // NULL is accepted even when strict; strict only refuses values of another kind.
    if (v.isNull())
        return {};
    if (v.isText())
        return v.takeText();
    if (strict)
        fail(place, QStringLiteral("expected a text, found %1").arg(kindName(v)));
    return v.toText();
}

qint64 integer(const SqlValue& v, qint64 fallback, bool strict, const ColumnPlace& place)
{
    // The fallback is returned as given, and strict does not turn NULL into an error.
    if (v.isNull())
        return fallback;
    return toInteger(v, strict, place);
}

std::optional<qint64> optionalInteger(const SqlValue& v, bool strict, const ColumnPlace& place)
{
    if (v.isNull())
        return std::nullopt;
    return toInteger(v, strict, place);
}

double real(const SqlValue& v, double fallback, const ColumnPlace& place)
{
    if (v.isNull())
        return fallback;
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (v.isInteger())
        return double(v.integer());
    if (v.isReal())
        return v.real();
    fail(place, QStringLiteral("expected a number, found %1").arg(kindName(v)));
}

std::optional<double> optionalReal(const SqlValue& v, const ColumnPlace& place)
{
    if (v.isNull())
        return std::nullopt;
    // NULL has already returned, so the 0.0 fallback is never used.
    return real(v, 0.0, place);
}

bool flag(const SqlValue& v, bool fallback, const ColumnPlace& place)
{
    if (v.isNull())
        return fallback;
    // Reals are truncated before the comparison, so 1.9 counts as true, while 2 and -1 are false.
    return toInteger(v, false, place) == 1;
}

} // namespace FieldRead

ColumnPlace RowReader::place(QStringView column) const
{
    // The returned place points into m_column, so it is valid only until the next call of place on
    // this reader. Each read therefore makes its place as it goes and uses it at once.
    m_column = column.toLatin1();
    return {m_record, m_column.constData()};
}

bool RowReader::has(QStringView column) const
{
    return !m_row.value(column).isNull();
}

std::optional<qint64> RowReader::id(bool strict) const
{
    return FieldRead::optionalInteger(m_row.value(u"id"), strict, place(u"id"));
}

QString RowReader::text(QStringView column, bool strict) const
{
    // A copy, because FieldRead::text takes the characters out of the value it is given and the
    // row must stay as it is.
    SqlValue v = m_row.value(column);
    return FieldRead::text(v, strict, place(column));
}

qint64 RowReader::integer(QStringView column, qint64 fallback, bool strict) const
{
    return FieldRead::integer(m_row.value(column), fallback, strict, place(column));
}

std::optional<qint64> RowReader::optionalInteger(QStringView column) const
{
    return FieldRead::optionalInteger(m_row.value(column), false, place(column));
}

double RowReader::real(QStringView column, double fallback) const
{
    return FieldRead::real(m_row.value(column), fallback, place(column));
}

std::optional<double> RowReader::optionalReal(QStringView column) const
{
    return FieldRead::optionalReal(m_row.value(column), place(column));
}

bool RowReader::flag(QStringView column, bool fallback) const
{
    return FieldRead::flag(m_row.value(column), fallback, place(column));
}

QStringList parseStringList(const SqlValue& value)
{
    if (!value.isText())
        return {};
    const QString trimmed = value.text().trimmed();
    // Most rows hold no list at all; they need no JSON parser.
    if (trimmed.isEmpty() || trimmed == QLatin1String("[]"))
        return {};
    // Text that does not parse becomes JSON null, which the array test below turns into an empty
    // list.
    const auto json = parseJsonTextInValue(trimmed.toStdString()).value_or(nullptr);
    if (!json.is_array())
        return {};
    QStringList list;
    for (const auto& element : json) {
        // For example, [" a ", 5, ""] gives "a" and "5".
        const QString item = jsonText(element).trimmed();
        if (!item.isEmpty())
            list << item;
    }
    return list;
}

std::optional<QStringList> parsePlainStringList(std::string_view s)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    QStringList list;
    if (s.empty())
        return list;
    if (s.size() < 2 || s.front() != '[' || s.back() != ']')
        return std::nullopt;
    // Index of the closing bracket. The scan treats it as the end, so a quote or comma is only
    // looked for before it.
    const size_t end = s.size() - 1;
    size_t i = 1;
    const auto skipSpace = [&] {
        while (i < end && isSpace(s[i]))
            ++i;
    };
    skipSpace();
    if (i == end)
        return list;
    std::string unescaped;
    for (;;) {
        // Each pass starts on the first character of an element; a number, null or nested list
        // makes the whole text nullopt.
        if (s[i] != '"')
            return std::nullopt;
        const size_t start = ++i;
        bool ascii = true;
        bool escaped = false;
        for (; i < end && s[i] != '"'; ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x20)
                return std::nullopt;
            if (c >= 0x80)
                ascii = false;
            if (c == '\\') {
                escaped = true;
                // The skipped character misses the control and ASCII checks above, but the switch
                // below accepts only a few ASCII characters after a backslash. If the skip passes
                // the closing bracket, the test after the loop catches it.
                ++i;  // the escaped character cannot end the text
            }
        }
        if (i >= end)
            return std::nullopt;
        std::string_view raw = s.substr(start, i - start);
        if (escaped) {
            // The escapes of a stored path or note; \u and anything unusual go to the parser.
            // The runs between escapes are taken whole: a stored path is mostly such runs.
            unescaped.clear();
            unescaped.reserve(raw.size());
            // run is where the text not yet copied begins. For the raw characters C:\\x, the
            // backslash at 2 copies "C:", sets run to 4 and adds one backslash; the final append
            // adds "x", giving C:\x.
            size_t run = 0;
            for (size_t k = 0; k < raw.size(); ++k) {
                if (raw[k] != '\\')
                    continue;
                unescaped.append(raw.substr(run, k - run));
                run = k + 2;
                switch (raw[++k]) {
                case '"': unescaped += '"'; break;
                case '\\': unescaped += '\\'; break;
                case '/': unescaped += '/'; break;
                case 'b': unescaped += '\b'; break;
                case 'f': unescaped += '\f'; break;
                case 'n': unescaped += '\n'; break;
                case 'r': unescaped += '\r'; break;
                case 't': unescaped += '\t'; break;
                default: return std::nullopt;
                }
            }
            unescaped.append(raw.substr(run));
            raw = unescaped;
        }
        // Text that is not UTF-8 is read as the parser's path reads it.
        if (!ascii && !isValidUtf8(raw))
            return std::nullopt;
        // For pure ASCII, Latin-1 and UTF-8 give the same text, so the simpler conversion will do.
        const QString item = (ascii ? QString::fromLatin1(raw.data(), qsizetype(raw.size()))
                                    : QString::fromUtf8(raw.data(), qsizetype(raw.size())))
                                 .trimmed();
        if (!item.isEmpty())
            list << item;
        ++i;
        skipSpace();
        if (i == end)
            return list;
        if (s[i] != ',')
            return std::nullopt;
        ++i;
        skipSpace();
        if (i == end)
            return std::nullopt;  // a trailing comma is no JSON
    }
}

QString stringListToJson(const QStringList& list)
{
    // Starts as an array so that an empty list is written as "[]" and not as null.
    auto json = nlohmann::ordered_json::array();
    for (const QString& item : list)
        json.push_back(item.toStdString());
    return QString::fromStdString(json.dump());
}

// A field holding true becomes the text "true", so reading it with RowReader::integer throws
// RecordError.
SqlRow rowFromJsonObject(const nlohmann::ordered_json& object)
{
    SqlRow row;
    for (const auto& [key, value] : object.items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_null())
            row.append(name, SqlValue());
        else if (value.is_number_integer())
            row.append(name, SqlValue(value.get<qint64>()));
        else if (value.is_number_unsigned())
            row.append(name, SqlValue(double(value.get<std::uint64_t>())));
        else if (value.is_number_float())
            row.append(name, SqlValue(value.get<double>()));
        else
            row.append(name, SqlValue(jsonText(value)));
    }
    return row;
}

nlohmann::ordered_json jsonFromSqlValue(const SqlValue& value)
{
    switch (value.kind()) {
    case SqlValue::Kind::Null:
        return nullptr;
    case SqlValue::Kind::Integer:
        return value.integer();
    case SqlValue::Kind::Real:
        return value.real();
    case SqlValue::Kind::Text:
        return value.text().toStdString();
    case SqlValue::Kind::Blob:
        return value.toText().toStdString();
    }
    return nullptr;
}

// Starting from an object makes a row without columns give "{}". If a column name occurs twice,
// the later value replaces the earlier one.
nlohmann::ordered_json jsonObjectFromRow(const SqlRow& row)
{
    auto object = nlohmann::ordered_json::object();
    for (int i = 0; i < row.size(); ++i)
        object[row.name(i).toStdString()] = jsonFromSqlValue(row.value(i));
    return object;
}
