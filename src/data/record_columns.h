#pragma once

#include "data/compact_optional.h"
#include "data/record_fields.h"
#include "data/record_text.h"
#include "data/record_text_list.h"
#include "data/sql_connection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <limits>
#include <optional>
#include <span>
#include <vector>

// A record's columns, declared once: each entry names the column, the member it fills, how the
// value is read and written, and the column's SQL declaration. fromMap, toMap, the store's
// CREATE statements (and through them the JSON checks) and the readers that take a query's
// columns by position are all built on the same list, so a column cannot be spelt two ways.

// Where a value is read: the names that go into a RecordError.
struct ColumnPlace
{
    const char* record;
    const char* column;
};

// The reading rules of the field kinds, one value at a time. A NULL value takes the fallback.
namespace FieldRead {
QString text(SqlValue& value, bool strict, const ColumnPlace& place);
qint64 integer(const SqlValue& value, qint64 fallback, bool strict, const ColumnPlace& place);
std::optional<qint64> optionalInteger(const SqlValue& value, bool strict, const ColumnPlace& place);
double real(const SqlValue& value, double fallback, const ColumnPlace& place);
std::optional<double> optionalReal(const SqlValue& value, const ColumnPlace& place);
bool flag(const SqlValue& value, bool fallback, const ColumnPlace& place);
} // namespace FieldRead

// How a field departs from its kind's usual reading.
struct FieldRule
{
    bool strict = false;        // a text takes only texts, an integer only integers
    qint64 fallback = 0;        // a missing integer or flag (0 or 1)
    qint64 minimum = std::numeric_limits<qint64>::min();  // smaller integers read as this
    bool emptyListText = false; // a missing JSON text reads as "[]"
};

template <typename Record>
struct RecordColumn
{
    const char16_t* name;
    const char* declaration;  // as it stands in the CREATE statement
    void (*read)(Record& record, SqlValue& value, const ColumnPlace& place);
    SqlValue (*write)(const Record& record);
    const char* latinName;
    bool wholeNumber = false;  // only integers are taken (row ids, a ticket's status)
    bool jsonText = false;     // a text the record parses as a JSON list
    // Reads the field straight from a stepped statement when the stored value is of the
    // field's usual kind (or NULL), and says whether it did; any other value goes through
    // `read`, which converts it or reports it. Columns without one always go through `read`.
    bool (*readAt)(Record& record, const SqlStatement& statement, int position, SqlTextCache* texts) = nullptr;
    bool text = false;  // a text field, which readAt takes through the reader's shared texts
    // A column of the table that the record neither reads nor writes has no read or write.
    bool inRecord() const { return read != nullptr; }
};

namespace RecordColumns {

template <typename T>
struct MemberOf;
template <typename R, typename F>
struct MemberOf<F R::*>
{
    using Record = R;
    using Field = F;
};

template <auto Member, FieldRule Rule>
void readField(typename MemberOf<decltype(Member)>::Record& record, SqlValue& value, const ColumnPlace& place)
{
    using Field = typename MemberOf<decltype(Member)>::Field;
    Field& field = record.*Member;
    if constexpr (std::is_same_v<Field, QString> || std::is_same_v<Field, RecordText>) {
        if (Rule.emptyListText && value.isNull())
            field = QStringLiteral("[]");
        else
            field = FieldRead::text(value, Rule.strict, place);
    } else if constexpr (std::is_same_v<Field, qint64>) {
        field = std::max(Rule.minimum, FieldRead::integer(value, Rule.fallback, Rule.strict, place));
    } else if constexpr (std::is_same_v<Field, std::optional<qint64>> || std::is_same_v<Field, CompactOptional<qint64>>) {
        field = FieldRead::optionalInteger(value, Rule.strict, place);
    } else if constexpr (std::is_same_v<Field, double>) {
        field = FieldRead::real(value, 0.0, place);
    } else if constexpr (std::is_same_v<Field, std::optional<double>> || std::is_same_v<Field, CompactOptional<double>>) {
        field = FieldRead::optionalReal(value, place);
    } else if constexpr (std::is_same_v<Field, bool>) {
        field = FieldRead::flag(value, Rule.fallback != 0, place);
    } else if constexpr (std::is_same_v<Field, QStringList> || std::is_same_v<Field, RecordTextList>) {
        field = parseStringList(value);
    } else if constexpr (std::is_enum_v<Field>) {
        field = Field(FieldRead::integer(value, Rule.fallback, Rule.strict, place));
    } else {
        static_assert(sizeof(Field) == 0, "a field of a kind the columns cannot read");
    }
}

// The usual kinds of a field read without a SqlValue between the statement and the record:
// the same values readField gives them.
template <auto Member, FieldRule Rule>
bool readFieldAt(typename MemberOf<decltype(Member)>::Record& record, const SqlStatement& statement, int position,
                 SqlTextCache* texts)
{
    using Field = typename MemberOf<decltype(Member)>::Field;
    Field& field = record.*Member;
    if constexpr (std::is_same_v<Field, RecordText>) {
        // A text the reader named ahead for this row is a stored text, not an empty one: its
        // kind and bytes were asked of the row then.
        if (texts) {
            if (const std::optional<std::string_view> named = texts->named(position)) {
                field = texts->shared(position, *named);
                return true;
            }
        }
    }
    // The value is asked of the row once, its kind and its value together.
    const SqlStoredValue stored = statement.columnStored(position);
    const SqlValue::Kind kind = stored.kind;
    if constexpr (std::is_same_v<Field, QString> || std::is_same_v<Field, RecordText>) {
        if (kind == SqlValue::Kind::Null) {
            field = Rule.emptyListText ? QStringLiteral("[]") : QString();
            return true;
        }
        if (kind != SqlValue::Kind::Text)
            return false;
        if constexpr (std::is_same_v<Field, RecordText>)
            field = SqlStatement::readRecordText(position, stored.utf8, texts);
        else
            field = SqlStatement::readText(position, stored.utf8, texts);
        return true;
    } else if constexpr (std::is_same_v<Field, qint64>) {
        if (kind == SqlValue::Kind::Integer)
            field = std::max(Rule.minimum, stored.integer);
        else if (kind == SqlValue::Kind::Null)
            field = std::max(Rule.minimum, Rule.fallback);
        else
            return false;
        return true;
    } else if constexpr (std::is_same_v<Field, std::optional<qint64>> || std::is_same_v<Field, CompactOptional<qint64>>) {
        if (kind == SqlValue::Kind::Integer)
            field = stored.integer;
        else if (kind == SqlValue::Kind::Null)
            field = std::nullopt;
        else
            return false;
        return true;
    } else if constexpr (std::is_same_v<Field, double> || std::is_same_v<Field, std::optional<double>>
                         || std::is_same_v<Field, CompactOptional<double>>) {
        if (kind == SqlValue::Kind::Integer)
            field = double(stored.integer);
        else if (kind == SqlValue::Kind::Real)
            field = stored.real;
        else if (kind != SqlValue::Kind::Null)
            return false;
        else if constexpr (std::is_same_v<Field, double>)
            field = 0.0;
        else
            field = std::nullopt;
        return true;
    } else if constexpr (std::is_same_v<Field, bool>) {
        if (kind == SqlValue::Kind::Integer)
            field = stored.integer == 1;
        else if (kind == SqlValue::Kind::Null)
            field = Rule.fallback != 0;
        else
            return false;
        return true;
    } else if constexpr (std::is_enum_v<Field>) {
        if (kind == SqlValue::Kind::Integer)
            field = Field(stored.integer);
        else if (kind == SqlValue::Kind::Null)
            field = Field(Rule.fallback);
        else
            return false;
        return true;
    } else if constexpr (std::is_same_v<Field, QStringList> || std::is_same_v<Field, RecordTextList>) {
        if (kind == SqlValue::Kind::Null) {
            field = QStringList();
            return true;
        }
        if (kind != SqlValue::Kind::Text)
            return false;
        const std::string_view utf8 = stored.utf8;
        if constexpr (std::is_same_v<Field, RecordTextList>) {
            // A list stored as another row stored it shares that row's block.
            if (const RecordTextList* kept = texts ? texts->list(position, utf8) : nullptr) {
                field = *kept;
                return true;
            }
        }
        std::optional<QStringList> list = parsePlainStringList(utf8);
        if (!list)
            return false;  // escapes, other texts or not a list: the JSON parser reads it
        field = std::move(*list);
        if constexpr (std::is_same_v<Field, RecordTextList>) {
            if (texts)
                texts->keepList(position, utf8, field);
        }
        return true;
    } else {
        return false;
    }
}

template <auto Member>
SqlValue writeField(const typename MemberOf<decltype(Member)>::Record& record)
{
    using Field = typename MemberOf<decltype(Member)>::Field;
    const Field& field = record.*Member;
    if constexpr (std::is_same_v<Field, std::optional<qint64>> || std::is_same_v<Field, std::optional<double>>)
        return optionalValue(field);
    else if constexpr (std::is_same_v<Field, CompactOptional<qint64>> || std::is_same_v<Field, CompactOptional<double>>)
        return optionalValue(field.toOptional());
    else if constexpr (std::is_same_v<Field, bool>)
        return flagValue(field);
    else if constexpr (std::is_same_v<Field, QStringList>)
        return stringListToJson(field);
    else if constexpr (std::is_same_v<Field, RecordTextList>)
        return stringListToJson(field.toList());
    else if constexpr (std::is_enum_v<Field>)
        return SqlValue(qint64(field));
    else if constexpr (std::is_same_v<Field, RecordText>)
        return SqlValue(field.toString());
    else
        return SqlValue(field);
}

// A code kept in a text column: read through its reader, written as its stored text.
template <auto Member, auto FromStorage, auto ToStorage>
void readCode(typename MemberOf<decltype(Member)>::Record& record, SqlValue& value, const ColumnPlace& place)
{
    record.*Member = FromStorage(FieldRead::text(value, false, place));
}

template <auto Member, auto ToStorage>
SqlValue writeCode(const typename MemberOf<decltype(Member)>::Record& record)
{
    return SqlValue(ToStorage(record.*Member));
}

template <auto Member, FieldRule Rule = FieldRule{}>
constexpr RecordColumn<typename MemberOf<decltype(Member)>::Record> field(const char16_t* name, const char* latin,
                                                                          const char* declaration)
{
    using Field = typename MemberOf<decltype(Member)>::Field;
    constexpr bool integral = std::is_same_v<Field, qint64> || std::is_same_v<Field, std::optional<qint64>>
                              || std::is_same_v<Field, CompactOptional<qint64>> || std::is_enum_v<Field>;
    constexpr bool jsonList = std::is_same_v<Field, QStringList> || std::is_same_v<Field, RecordTextList> || Rule.emptyListText;
    constexpr bool text = std::is_same_v<Field, QString> || std::is_same_v<Field, RecordText>;
    return {name,  declaration,           &readField<Member, Rule>, &writeField<Member>,      latin,
            Rule.strict && integral, jsonList, &readFieldAt<Member, Rule>, text};
}

template <auto Member, auto FromStorage, auto ToStorage>
constexpr RecordColumn<typename MemberOf<decltype(Member)>::Record> code(const char16_t* name, const char* latin,
                                                                         const char* declaration)
{
    return {name, declaration, &readCode<Member, FromStorage, ToStorage>, &writeCode<Member, ToStorage>, latin};
}

// A column whose reading needs more than its own value (it may look at fields read before it).
template <auto Member, auto Read>
constexpr RecordColumn<typename MemberOf<decltype(Member)>::Record> special(const char16_t* name, const char* latin,
                                                                            const char* declaration)
{
    return {name, declaration, Read, &writeField<Member>, latin};
}

template <typename Record>
constexpr RecordColumn<Record> storedOnly(const char16_t* name, const char* latin, const char* declaration)
{
    return {name, declaration, nullptr, nullptr, latin};
}

} // namespace RecordColumns

// One column of `Record`, named after its member. The optional rule says how it departs from
// its kind.
#define KORVANTA_COLUMN(Record, member, declaration, ...)                                        \
    RecordColumns::field<&Record::member __VA_OPT__(, FieldRule{__VA_ARGS__})>(u"" #member, #member, declaration)
#define KORVANTA_CODE_COLUMN(Record, member, declaration, fromStorage, toStorage)                \
    RecordColumns::code<&Record::member, fromStorage, toStorage>(u"" #member, #member, declaration)
#define KORVANTA_SPECIAL_COLUMN(Record, member, declaration, read)                               \
    RecordColumns::special<&Record::member, read>(u"" #member, #member, declaration)

#define KORVANTA_STORED_COLUMN(Record, name, declaration)                                         \
    RecordColumns::storedOnly<Record>(u"" #name, #name, declaration)

// The record from a row map, column by column: a missing column reads as NULL.
template <typename Record>
Record recordFromRow(const SqlRow& row)
{
    Record record;
    for (const RecordColumn<Record>& column : Record::columns()) {
        if (!column.inRecord())
            continue;
        SqlValue value = row.value(QStringView(column.name));
        column.read(record, value, {Record::kRecordName, column.latinName});
    }
    return record;
}

template <typename Record>
SqlRow recordToRow(const Record& record)
{
    SqlRow row;
    row.reserve(Record::columns().size());
    for (const RecordColumn<Record>& column : Record::columns()) {
        if (column.inRecord())
            row.append(QString::fromUtf16(column.name), column.write(record));
    }
    return row;
}

// Reads records from a statement's columns by position: the positions of the record's
// columns are found once, from the statement's column names; each row then costs its values.
template <typename Record>
class PositionalReader
{
public:
    // With `commonTexts`, the texts it keeps are shared with the other readers of that set.
    explicit PositionalReader(const SqlStatement& statement, SqlTextCache::Common* commonTexts = nullptr)
        : m_texts(commonTexts)
    {
        const std::span<const RecordColumn<Record>> columns = Record::columns();
        m_positions.reserve(columns.size());
        const int count = statement.columnCount();
        for (const RecordColumn<Record>& column : columns) {
            int position = -1;
            for (int i = 0; i < count; ++i) {
                if (statement.columnNamed(i, QLatin1StringView(column.latinName))) {
                    position = i;
                    break;
                }
            }
            m_positions.push_back(position);
            if (position >= 0 && column.inRecord() && column.text)
                m_textPositions.push_back(position);
        }
    }

    Record read(const SqlStatement& statement)
    {
        Record record;
        readInto(record, statement);
        return record;
    }

    // Fills a default record in place (a list's new last element), sparing a move per row.
    void readInto(Record& record, const SqlStatement& statement)
    {
        // The row's texts are named to the shared texts first, so that the look-ups of the
        // columns that keep many are under way together before the fields are filled.
        m_texts.beginRow();
        if (m_texts.looksAhead()) {
            for (const int position : m_textPositions) {
                if (!m_texts.looksAheadAt(position))
                    continue;
                const SqlStoredValue stored = statement.columnStored(position);
                if (stored.kind == SqlValue::Kind::Text)
                    m_texts.prepare(position, stored.utf8);
            }
            for (const int position : m_textPositions)
                m_texts.probe(position);
        }
        const std::span<const RecordColumn<Record>> columns = Record::columns();
        for (size_t i = 0; i < columns.size(); ++i) {
            const RecordColumn<Record>& column = columns[i];
            if (!column.inRecord())
                continue;
            const int position = m_positions[i];
            if (position >= 0 && column.readAt && column.readAt(record, statement, position, &m_texts))
                continue;
            if (position < 0)
                m_value = SqlValue();
            else
                statement.readValue(position, m_value, &m_texts);
            column.read(record, m_value, {Record::kRecordName, column.latinName});
        }
    }

private:
    std::vector<int> m_positions;
    std::vector<int> m_textPositions;  // of the text fields, in the record's order
    SqlTextCache m_texts;
    SqlValue m_value;
};
