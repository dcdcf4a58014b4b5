#pragma once

// What the start-up's reads and the reload after a restore share: their log, their
// connections' page cache and how far a table's row ids reach.
#include <QtCore/QLoggingCategory>
#include <QtCore/QtGlobal>

#include <vector>

class SqlConnection;
struct TableOrder;

// Each job's times, for laying the reads on a timeline: off unless asked for, e.g. with
// QT_LOGGING_RULES="korvanta.startup.reads.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcStartupReads)

// The page cache of each reading connection, in KiB. A thread reads each of its tables once,
// in one pass, so a larger cache holds pages never asked for again; SQLite sizes a sort's
// memory by it too, and a larger one sorts the largest table no faster (its rows are many
// times any cache and go through temporary files either way).
inline constexpr int kStartupReadsCacheKiB = 256;

// The lowest row id of a table and the rows a read of it makes room for: how far its row ids
// reach (its row count where nothing was deleted; 0 when it is empty), or its row count where
// they reach further than a workshop's table grows. Row ids may lie anywhere SQLite holds them,
// negative ones and 2^63 - 1 included, so the reach is taken without overflow, and one row far
// from the others never makes the plan (or the room) follow the gap.
struct StartupReadsRowIds
{
    qint64 low = 0;
    qint64 span = 0;
};

StartupReadsRowIds startupReadsRowIds(SqlConnection& db, const TableOrder& order);

// The values of the order's first column where `parts` parts of the table meet, highest
// first, distinct: the values at evenly spaced row ids, which split a table whose rows were
// added in time order into parts of about equal size (and any other table still correctly,
// if less evenly). None where a value is not an integer.
std::vector<qint64> startupReadsPartBounds(SqlConnection& db, const TableOrder& order, StartupReadsRowIds ids,
                                           qint64 parts);
