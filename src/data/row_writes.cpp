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

} // namespace

QString quotedIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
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

qint64 insertRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row, Conflict conflict)
{
    checkColumns(table, row);
    QStringList names;
    QStringList marks;
    std::vector<SqlValue> values;
    for (int i = 0; i < row.size(); ++i) {
        names << quotedIdentifier(row.name(i));
        marks << QStringLiteral("?");
        values.push_back(row.value(i));
    }
    // A plain INSERT aborts on conflict all the same; an explicit OR clause would also override
    // the OR IGNORE of the change tracker's triggers and fail on a row noted twice.
    const QString verb = conflict == Conflict::Replace ? QStringLiteral("INSERT OR REPLACE")
                                                       : QStringLiteral("INSERT");
    const QString sql = names.isEmpty()
        ? QStringLiteral("%1 INTO %2 DEFAULT VALUES").arg(verb, quotedIdentifier(table.name))
        : QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
              .arg(verb, quotedIdentifier(table.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    db.execute(sql, values);
    return db.lastInsertRowId();
}

int updateRow(SqlConnection& db, const Schema::Table& table, const SqlRow& row, const SqlValue& id)
{
    checkColumns(table, row);
    if (row.size() == 0)
        return 0;
    QStringList sets;
    std::vector<SqlValue> values;
    for (int i = 0; i < row.size(); ++i) {
        sets << quotedIdentifier(row.name(i)) + QStringLiteral(" = ?");
        values.push_back(row.value(i));
    }
    values.push_back(id);
    // Plain UPDATE for the same reason: an update notes the row's old and new id, which are one.
    return db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                          .arg(quotedIdentifier(table.name), sets.join(QStringLiteral(", "))),
                      values);
}
