#include "data/row_writes.h"

#include <stdexcept>

namespace {

void checkColumns(const Schema::Table& table, const SqlRow& row)
{
    for (int i = 0; i < row.size(); ++i) {
        if (!table.column(row.name(i)))
            throw std::logic_error(QStringLiteral("%1 has no column %2")
                                       .arg(table.name, row.name(i))
                                       .toStdString());
    }
}

// Appends `name` as a quoted identifier, its own quotes doubled.
void appendQuoted(QString& out, QStringView name)
{
    out += QLatin1Char('"');
    for (const QChar c : name) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

} // namespace

QString quotedIdentifier(const QString& name)
{
    QString quoted;
    quoted.reserve(name.size() + 2);
    appendQuoted(quoted, name);
    return quoted;
}

SqlRow withoutId(const SqlRow& row)
{
    SqlRow out;
    for (int i = 0; i < row.size(); ++i) {
        if (row.name(i) != u"id")
            out.append(row.name(i), row.value(i));
    }
    return out;
}

QString insertRowText(const Schema::Table& table, const SqlRow& row, Conflict conflict)
{
    checkColumns(table, row);
    // A plain INSERT aborts on conflict all the same; an explicit OR clause would also override
    // the OR IGNORE of the change tracker's triggers and fail on a row noted twice.
    QString sql;
    sql.reserve(40 + table.name.size() + row.size() * 24);
    sql += conflict == Conflict::Replace ? QLatin1String("INSERT OR REPLACE INTO ") : QLatin1String("INSERT INTO ");
    appendQuoted(sql, table.name);
    if (row.size() == 0) {
        sql += QLatin1String(" DEFAULT VALUES");
    } else {
        sql += QLatin1String(" (");
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                sql += QLatin1Char(',');
            appendQuoted(sql, row.name(i));
        }
        sql += QLatin1String(") VALUES (");
        for (int i = 0; i < row.size(); ++i)
            sql += i > 0 ? QLatin1String(",?") : QLatin1String("?");
        sql += QLatin1Char(')');
    }
    return sql;
}

qint64 insertRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row, Conflict conflict)
{
    const QString sql = insertRowText(table, row, conflict);
    std::vector<SqlValue> values;
    values.reserve(size_t(row.size()));
    for (int i = 0; i < row.size(); ++i)
        values.push_back(row.value(i));
    db.execute(sql, values);
    return db.lastInsertRowId();
}

int updateRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row, const SqlValue& id)
{
    checkColumns(table, row);
    if (row.size() == 0)
        return 0;
    // Plain UPDATE for the same reason: an update notes the row's old and new id, which are one.
    QString sql;
    sql.reserve(40 + table.name.size() + row.size() * 28);
    sql += QLatin1String("UPDATE ");
    appendQuoted(sql, table.name);
    sql += QLatin1String(" SET ");
    std::vector<SqlValue> values;
    values.reserve(size_t(row.size()) + 1);
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0)
            sql += QLatin1String(", ");
        appendQuoted(sql, row.name(i));
        sql += QLatin1String(" = ?");
        values.push_back(row.value(i));
    }
    values.push_back(id);
    sql += QLatin1String(" WHERE id = ?");
    return db.execute(sql, values);
}
