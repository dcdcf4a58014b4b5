#pragma once

#include "data/row_writes.h"
#include "data/schema.h"
#include "data/sql_connection.h"

#include <QtCore/QStringView>

// `record` written to `table` as it stands, but created and last changed at `at`, by the plain
// row writer (no operations, no reload); its id.
template <class Record>
qint64 insertStamped(SqlConnection& db, QStringView table, Record record, qint64 at = 1000)
{
    record.createdAt = at;
    record.updatedAt = at;
    return insertRow(db, Schema::table(table), withoutId(record.toMap()));
}
