#pragma once

#include "data/app_database.h"
#include "data/sql_connection.h"

#include <QtCore/QString>

// Makes the store refuse one kind of row change of one table (`event`: INSERT, UPDATE or
// DELETE), so that a write of several rows fails part-way, after its first rows went in.
// Fixed names only: tests pass literal table names.
inline void refuseRowChanges(SqlConnection& db, const char* event, const char* table)
{
    db.exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                .arg(QLatin1String(event), QLatin1String(table)));
}

// The data version as stored (empty while none was written).
inline QString storedDataVersion()
{
    return AppDatabase::instance().getSettings().value(QStringLiteral("localDataVersionMs"));
}
