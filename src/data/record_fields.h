#pragma once

#include "data/sql_connection.h"

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <stdexcept>

// How a record reads and writes the values of its row. A row value of a kind the field
// cannot hold is an error, never a guess: "5" in a quantity column does not become 5, so a
// damaged row is noticed instead of being counted wrong.

// A row value whose kind its field cannot take; the record is not built.
class RecordError : public std::runtime_error
{
public:
    RecordError(const QString& record, const QString& column, const QString& problem);
    const QString& record() const { return m_record; }
    const QString& column() const { return m_column; }

private:
    QString m_record;
    QString m_column;
};

// Reads the fields of one record from a row. Missing columns and NULL take the field's
// default; the record's name goes into every error.
struct ColumnPlace;

class RowReader
{
public:
    RowReader(const SqlRow& row, const char* record) : m_row(row), m_record(record) {}

    // Row id: any number truncated toward zero, or only integers when strict.
    std::optional<qint64> id(bool strict = false) const;
    // Text: a text as is; another value in its text form (refused when strict).
    QString text(QStringView column, bool strict = false) const;
    // Integer: an integer as is, a real truncated toward zero (refused when strict).
    qint64 integer(QStringView column, qint64 fallback = 0, bool strict = false) const;
    std::optional<qint64> optionalInteger(QStringView column) const;
    double real(QStringView column, double fallback = 0.0) const;
    std::optional<double> optionalReal(QStringView column) const;
    // Flag: read as an integer; true exactly when it is 1.
    bool flag(QStringView column, bool fallback) const;
    // Times are integers of epoch milliseconds.
    qint64 time(QStringView column) const { return integer(column); }
    std::optional<qint64> optionalTime(QStringView column) const { return optionalInteger(column); }
    // Whether the row has a non-NULL value for the column.
    bool has(QStringView column) const;
    const SqlValue& value(QStringView column) const { return m_row.value(column); }

private:
    struct ColumnPlace place(QStringView column) const;

    const SqlRow& m_row;
    const char* m_record;
    mutable QByteArray m_column;
};

// Values for a row map.
inline SqlValue optionalValue(const std::optional<qint64>& v)
{
    return v ? SqlValue(*v) : SqlValue();
}
inline SqlValue optionalValue(const std::optional<double>& v)
{
    return v ? SqlValue(*v) : SqlValue();
}
inline SqlValue flagValue(bool v)
{
    return SqlValue(qint64(v ? 1 : 0));
}

// A list of texts kept as JSON text (image paths, attachments). Never fails: anything but
// a JSON list reads as empty; elements become their text form, trimmed, blanks dropped.
QStringList parseStringList(const SqlValue& value);
// The same reading for the common case, straight from the stored UTF-8: a list of texts
// in valid UTF-8 whose escapes are the usual ones but \u (or a blank text). nullopt for
// anything else, which parseStringList then reads.
std::optional<QStringList> parsePlainStringList(std::string_view utf8);
QString stringListToJson(const QStringList& list);

// A JSON object as a row, so element records (assembly components, raffle winners) read by
// the same rules as table rows. true/false, lists and objects become texts, so a numeric
// field holding one fails as it would in a row.
SqlRow rowFromJsonObject(const nlohmann::ordered_json& object);
nlohmann::ordered_json jsonObjectFromRow(const SqlRow& row);

// A row value as JSON (integers, reals, texts, null; blobs as text).
nlohmann::ordered_json jsonFromSqlValue(const SqlValue& value);
