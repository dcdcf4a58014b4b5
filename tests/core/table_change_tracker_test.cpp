/*
 * Checks that a TableChangeTracker reports the rows written through a SQLite connection since its
 * last look, or returns no value when it cannot tell, which means that any table may have changed.
 * The Tracked fixture opens a database in a temporary folder and takes two looks so that the
 * tracker starts with nothing pending; a WriteCase then writes and expectReported judges the
 * answer. takeChanges uses up what it reports, while unwrittenSinceLastLook leaves it in place.
 * The later tests cover what happens when the tracker, the connection or the triggers are
 * replaced.
 */
#include "core/table_change_tracker.h"

#include "data/sql_connection.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

// Tables of the shapes a store may hold: integer ids that are the row ids, a text key on a
// row id table, and a table WITHOUT ROWID; `settings` is written but not followed.
void createTables(SqlConnection& db)
{
    // The expected ids below rest on these rows: devices 1 to 4 and customers 1 to 3.
    // AUTOINCREMENT never hands out an id again, so the next ones are 5 and 4 even after a table
    // has been emptied. The UNIQUE columns are there for the cases about conflicts.
    db.exec(QStringLiteral(
        "CREATE TABLE devices (id INTEGER PRIMARY KEY AUTOINCREMENT, ticketId TEXT NOT NULL UNIQUE, note TEXT);"
        "CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, phone TEXT NOT NULL UNIQUE, name TEXT);"
        "CREATE TABLE labels (key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE tags (name TEXT PRIMARY KEY, uses INTEGER) WITHOUT ROWID;"
        "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);"
        "BEGIN;"
        "INSERT INTO devices (ticketId) VALUES ('t1'), ('t2'), ('t3'), ('t4');"
        "INSERT INTO customers (phone, name) VALUES ('0770', 'Sara'), ('0771', 'Omar'), ('0772', 'Lana');"
        "INSERT INTO labels VALUES ('a', 'x'), ('b', 'y');"
        "INSERT INTO tags VALUES ('screen', 1), ('battery', 2);"
        "COMMIT;"));
}

// The order matters: expectReported also looks tables up by their place in this list.
const QStringList kTracked = {QStringLiteral("devices"), QStringLiteral("customers"), QStringLiteral("labels"),
                              QStringLiteral("tags")};

// What a look must report of one table: at least these ids, or the whole table. A table
// whose only writes were rolled back may be reported or not.
struct Reported
{
    const char* table;
    // Further ids may be reported too; a missing one is the failure.
    std::vector<qint64> ids;
    // Expected for tables without integer ids, and when more rows were written than are followed
    // one by one.
    bool wholeTable = false;
    bool rolledBackOnly = false;
};

struct WriteCase : NamedCase
{
    // The path is passed along so that a case can open a second connection to the same database.
    std::function<void(SqlConnection& db, const QString& file)> write;
    // Every table the look reports, each with the rows it must name; none: every table.
    std::optional<std::vector<Reported>> reported;
};

class Tracked : public ::testing::TestWithParam<WriteCase>
{
protected:
    // An assertion that fails here keeps the test body from running on a half-made fixture.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("store.db"));
        db = std::make_unique<SqlConnection>(file, SqlConnection::Mode::ReadWriteCreate);
        // WAL mode is stored in the database file, so connections opened later on the same file
        // use it too.
        db->exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        createTables(*db);
        tracker = std::make_unique<TableChangeTracker>(kTracked);
        // The first look has nothing to go by; the next ones report what was written since.
        ASSERT_FALSE(tracker->takeChanges(*db));
        // An empty answer and no answer differ: empty says nothing was written, no value says the
        // tracker does not know.
        const auto none = tracker->takeChanges(*db);
        ASSERT_TRUE(none && none->isEmpty());
    }

    // Checks one look against what it must report.
    void expectReported(const std::optional<TableChanges>& changes,
                        const std::optional<std::vector<Reported>>& wanted)
    {
        if (!wanted) {
            EXPECT_FALSE(changes) << "the notes cannot vouch for this write";
            return;
        }
        ASSERT_TRUE(changes) << "reported every table";
        QStringList names = changes->tables();
        QStringList wantedNames;
        for (const Reported& r : *wanted) {
            // Such a table is taken out of the reported names and not added to the wanted ones, so
            // the comparison passes whether it was reported or not.
            if (r.rolledBackOnly)
                names.removeAll(QLatin1String(r.table));
            else
                wantedNames.append(QLatin1String(r.table));
        }
        names.sort();
        wantedNames.sort();
        EXPECT_EQ(names, wantedNames);
        for (const Reported& r : *wanted) {
            const ChangedRows* it = changes->find(QLatin1String(r.table));
            // After the name check this is a table with rolled-back writes that the tracker did
            // not report.
            if (!it)
                continue;
            // Both lookups must return the very same entry, which ties the tracker's places to the
            // order of kTracked.
            EXPECT_EQ(it, changes->find(kTracked.indexOf(QLatin1String(r.table)))) << r.table << " found by name and by place";
            EXPECT_GT(it->writes, 0) << r.table;
            // Ids must be ascending and without repeats; the binary search below depends on the
            // order.
            EXPECT_TRUE(std::is_sorted(it->ids.begin(), it->ids.end())) << r.table;
            EXPECT_EQ(std::adjacent_find(it->ids.begin(), it->ids.end()), it->ids.end()) << r.table;
            if (r.wholeTable) {
                EXPECT_TRUE(it->wholeTable) << r.table;
                continue;
            }
            // Rows with integer ids are followed one by one up to the limit.
            EXPECT_FALSE(it->wholeTable && !r.ids.empty()) << r.table << " read whole";
            for (qint64 id : r.ids)
                EXPECT_TRUE(std::binary_search(it->ids.begin(), it->ids.end(), id)) << r.table << " row " << id << " unnoted";
        }
    }

    // Members are destroyed in reverse order: the tracker first, then the connection, and the
    // folder last, once the database in it is closed.
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<SqlConnection> db;
    std::unique_ptr<TableChangeTracker> tracker;
};

// Runs one case in three steps: write, look, and look again. The second look must come back empty,
// which shows that the first used up its notes even when it could give no answer.
TEST_P(Tracked, EveryWrittenRowIsReported)
{
    GetParam().write(*db, file);
    expectReported(tracker->takeChanges(*db), GetParam().reported);
    // Reached when a case leaves its transaction open. The look taken inside it cannot serve as a
    // starting point, so the first one after the COMMIT has no answer either.
    if (db->inTransaction()) {
        db->exec(QStringLiteral("COMMIT"));
        EXPECT_FALSE(tracker->takeChanges(*db)) << "the first look outside starts afresh";
    }
    // Taken: a second look with nothing written reports nothing, whatever the first said.
    expectReported(tracker->takeChanges(*db), std::vector<Reported>{});
}

std::vector<qint64> idsUpTo(qint64 last)
{
    std::vector<qint64> ids;
    for (qint64 id = 1; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// SQLite keeps one update hook per connection, so setting this empty one pushes the tracker's out
// and the writes that follow go unseen.
void noHook(void*, int, const char*, const char*, sqlite3_int64) {}

// Many rows aim at writes that SQLite's update hook does not tell in full. It is not called for
// tables WITHOUT ROWID, nor for a DELETE without WHERE that clears a table in one go, and when an
// id changes it passes the new one and not the old. Moving device 3 to 500 must still report both
// 3 and 500.
const WriteCase kWriteCases[] = {
    WriteCase{"InsertUpdateDelete",
              [](SqlConnection& db, const QString&) {
                  db.exec(QStringLiteral("INSERT INTO devices (ticketId) VALUES ('t5'); UPDATE devices SET note = 'n' WHERE id = 2;"
                                         "DELETE FROM devices WHERE id = 3;"));
              },
              std::vector<Reported>{{"devices", {2, 3, 5}}}},
    WriteCase{"UpdateMovesTheRowToAnotherId",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("UPDATE devices SET id = 500 WHERE id = 3")); },
              std::vector<Reported>{{"devices", {3, 500}}}},
    WriteCase{"DeleteWithoutWhere",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("DELETE FROM customers")); },
              std::vector<Reported>{{"customers", {1, 2, 3}}}},
    WriteCase{"DeleteWithoutWhereThenRefill",
              [](SqlConnection& db, const QString&) {
                  SqlTransaction transaction(db);
                  // The refill gets id 4, not 1, so the three deleted ids and the new one must all
                  // be reported.
                  db.exec(QStringLiteral("DELETE FROM customers; INSERT OR REPLACE INTO customers (phone, name) VALUES ('0790', 'Aram')"));
                  transaction.commit();
              },
              std::vector<Reported>{{"customers", {1, 2, 3, 4}}}},
    WriteCase{"ReplaceOfAConflictingRow",
              [](SqlConnection& db, const QString&) {
                  // The phone 0771 belongs to customer 2, whose row is removed, and the
                  // replacement is stored as id 4.
                  db.exec(QStringLiteral("INSERT OR REPLACE INTO customers (phone, name) VALUES ('0771', 'Omar K')"));
              },
              std::vector<Reported>{{"customers", {4}}}},
    WriteCase{"TableWithoutRowIds",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("UPDATE tags SET uses = 3 WHERE name = 'screen'")); },
              std::vector<Reported>{{"tags", {}, true}}},
    WriteCase{"TableWithoutRowIdsEmptied",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("DELETE FROM tags")); },
              std::vector<Reported>{{"tags", {}, true}}},
    WriteCase{"TableWithATextKey",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("INSERT INTO labels VALUES ('c', 'z')")); },
              std::vector<Reported>{{"labels", {}, true}}},
    WriteCase{"TableWithATextKeyEmptied",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("DELETE FROM labels")); },
              std::vector<Reported>{{"labels", {}, true}}},
    WriteCase{"UnfollowedTableOnly",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("INSERT INTO settings VALUES ('k', 'v')")); },
              std::vector<Reported>{}},
    WriteCase{"AsManyRowsAsFollowedOneByOne",
              [](SqlConnection& db, const QString&) {
                  // The recursion stops at i equal to the limit, which gives exactly that many
                  // rows with ids from 5 to 4 plus the limit. A full count is still followed row
                  // by row.
                  db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                         "INSERT INTO devices (ticketId) SELECT 'bulk' || i FROM n")
                              .arg(TableChangeTracker::kMaxRowsPerTable));
              },
              std::vector<Reported>{{"devices", {5, 6, 4 + TableChangeTracker::kMaxRowsPerTable}}}},
    WriteCase{"MoreRowsThanFollowedOneByOne",
              [](SqlConnection& db, const QString&) {
                  // With <= instead of < the recursion makes one row more than the limit, and the
                  // report changes to the whole table.
                  db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i <= %1) "
                                         "INSERT INTO devices (ticketId) SELECT 'bulk' || i FROM n")
                              .arg(TableChangeTracker::kMaxRowsPerTable));
              },
              std::vector<Reported>{{"devices", {}, true}}},
    // A rolled-back write may stay noted; the writes beside it may not go unnoted.
    WriteCase{"RollbackAfterACommittedWrite",
              [](SqlConnection& db, const QString&) {
                  // The insert commits by itself before BEGIN, so the ROLLBACK undoes the
                  // customers update alone and device 5 must be reported.
                  db.exec(QStringLiteral("INSERT INTO devices (ticketId) VALUES ('t5');"
                                         "BEGIN; UPDATE customers SET name = 'x' WHERE id = 1; ROLLBACK;"));
              },
              std::vector<Reported>{{"devices", {5}}, {"customers", {}, false, true}}},
    WriteCase{"SavepointRolledBackInsideACommit",
              [](SqlConnection& db, const QString&) {
                  // Device 5 is written before the savepoint and device 4 after it was rolled
                  // back; both are committed and must be reported. The delete of device 1 was
                  // undone, so its id may appear but is not asked for.
                  db.exec(QStringLiteral("BEGIN; INSERT INTO devices (ticketId) VALUES ('t5');"
                                         "SAVEPOINT part; UPDATE customers SET name = 'x' WHERE id = 2; DELETE FROM devices WHERE id = 1;"
                                         "ROLLBACK TO part; RELEASE part; UPDATE devices SET note = 'n' WHERE id = 4; COMMIT;"));
              },
              std::vector<Reported>{{"devices", {4, 5}}, {"customers", {}, false, true}}},
    WriteCase{"StatementThatFailsHalfWay",
              [](SqlConnection& db, const QString&) {
                  db.exec(QStringLiteral("INSERT INTO devices (ticketId) VALUES ('t5')"));
                  // t6 goes in first, then t1 breaks the UNIQUE rule and SQLite undoes the whole
                  // statement. Device 5, committed before it, and the customers deleted after it
                  // must both still be reported.
                  EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO devices (ticketId) VALUES ('t6'), ('t1')")), SqlError);
                  db.exec(QStringLiteral("DELETE FROM customers"));
              },
              std::vector<Reported>{{"devices", {5}}, {"customers", {1, 2, 3}}}},
    WriteCase{"WriteThroughAnotherConnection",
              [](SqlConnection&, const QString& file) {
                  // An update hook sees writes made through its own connection and no others, so
                  // the tracker has to notice this change in another way and give no answer.
                  SqlConnection other(file, SqlConnection::Mode::ReadWrite);
                  other.exec(QStringLiteral("UPDATE devices SET note = 'n' WHERE id = 1"));
              },
              std::nullopt},
    WriteCase{"SchemaChanged",
              [](SqlConnection& db, const QString&) { db.exec(QStringLiteral("CREATE INDEX idx_note ON devices (note)")); },
              std::nullopt},
    WriteCase{"TableRecreated",
              [](SqlConnection& db, const QString&) {
                  // SQLite drops a table's triggers along with the table, so the new customers
                  // table starts without those the tracker relied on.
                  db.exec(QStringLiteral("DROP TABLE customers; CREATE TABLE customers (id INTEGER PRIMARY KEY, phone TEXT, name TEXT)"));
              },
              std::nullopt},
    WriteCase{"HookReplacedMeanwhile",
              [](SqlConnection& db, const QString&) {
                  // The update runs while the empty hook is in place, and clearing it afterwards
                  // does not bring the tracker's hook back. The tracker must find its own hook
                  // gone instead of reporting that nothing was written.
                  sqlite3_update_hook(db.handle(), &noHook, nullptr);
                  db.exec(QStringLiteral("UPDATE devices SET note = 'n' WHERE id = 1"));
                  sqlite3_update_hook(db.handle(), nullptr, nullptr);
              },
              std::nullopt},
    WriteCase{"LookFromInsideATransaction",
              [](SqlConnection& db, const QString&) {
                  // BEGIN is left without an end on purpose, so the look happens inside the
                  // transaction; the test body commits it afterwards.
                  db.exec(QStringLiteral("UPDATE devices SET note = 'n' WHERE id = 1; BEGIN"));
              },
              std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Writes, Tracked, ::testing::ValuesIn(kWriteCases), CaseName());

// GoogleTest does not allow TEST_P and TEST_F on one suite, so this class lends the fixture to the
// plain tests. They must not call GetParam, as no parameter is set for them.
class TrackedConnection : public Tracked
{
};

TEST_F(TrackedConnection, AskingWhetherATableIsUnwrittenTakesNothing)
{
    const QString devices = QStringLiteral("devices");
    EXPECT_TRUE(tracker->unwrittenSinceLastLook(*db, devices));
    db->exec(QStringLiteral("DELETE FROM devices"));
    EXPECT_FALSE(tracker->unwrittenSinceLastLook(*db, devices));
    EXPECT_TRUE(tracker->unwrittenSinceLastLook(*db, QStringLiteral("customers")));
    // True is given only for a table known to be unwritten; one that is not followed cannot be
    // vouched for, although nothing was written to it.
    EXPECT_FALSE(tracker->unwrittenSinceLastLook(*db, QStringLiteral("settings"))) << "not followed";
    // The questions above used nothing up, so the four deleted ids are still reported; after this
    // look devices counts as unwritten again.
    expectReported(tracker->takeChanges(*db), std::vector<Reported>{{"devices", idsUpTo(4)}});
    EXPECT_TRUE(tracker->unwrittenSinceLastLook(*db, devices));
    // A write the hook did not see: unknown until the next look reports everything.
    sqlite3_update_hook(db->handle(), &noHook, nullptr);
    db->exec(QStringLiteral("INSERT INTO devices (ticketId) VALUES ('t9')"));
    EXPECT_FALSE(tracker->unwrittenSinceLastLook(*db, devices));
    // Customers was not touched, but after one unseen write the tracker cannot tell which table it
    // hit, so it vouches for none.
    EXPECT_FALSE(tracker->unwrittenSinceLastLook(*db, QStringLiteral("customers")));
    EXPECT_FALSE(tracker->takeChanges(*db));
}

TEST_F(TrackedConnection, TrackerGoneLeavesNoHookBehind)
{
    tracker.reset();
    // sqlite3_update_hook returns the data pointer of the hook it replaces. Null here shows that
    // the tracker took its hook away when it was destroyed, so the connection holds no pointer to
    // a dead object.
    EXPECT_EQ(sqlite3_update_hook(db->handle(), nullptr, nullptr), nullptr);
    // The triggers stay, and do nothing without it.
    db->exec(QStringLiteral("UPDATE devices SET id = 600 WHERE id = 1; DELETE FROM devices"));
    // The count shows that the writes went through although the triggers had outlived their
    // tracker.
    EXPECT_EQ(db->queryCount(QStringLiteral("SELECT count(*) FROM devices")), 0);
}

TEST_F(TrackedConnection, ConnectionReopenedUnderTheTrackerIsFollowedAfresh)
{
    // This note belongs to the connection closed on the next line and must not be carried over to
    // the new one.
    db->exec(QStringLiteral("UPDATE devices SET note = 'old' WHERE id = 1"));
    db.reset();
    db = std::make_unique<SqlConnection>(file, SqlConnection::Mode::ReadWrite);
    db->exec(QStringLiteral("UPDATE devices SET note = 'n' WHERE id = 2"));
    // Device 2 was changed before the tracker had looked at this connection, so it can only report
    // everything. From here on, writes are followed row by row again.
    EXPECT_FALSE(tracker->takeChanges(*db)) << "a new connection";
    db->exec(QStringLiteral("UPDATE devices SET id = 700 WHERE id = 2; DELETE FROM customers"));
    expectReported(tracker->takeChanges(*db), std::vector<Reported>{{"devices", {2, 700}}, {"customers", {1, 2, 3}}});
    // Closing the connection first leaves the tracker nothing to reach when it goes.
    db.reset();
    tracker.reset();
}

TEST_F(TrackedConnection, SecondTrackerTakingTheConnectionOverLeavesTheFirstReportingEverything)
{
    TableChangeTracker second(kTracked);
    // The first look attaches the second tracker to the connection and pushes the first one's hook
    // out.
    EXPECT_FALSE(second.takeChanges(*db));
    db->exec(QStringLiteral("DELETE FROM customers"));
    expectReported(second.takeChanges(*db), std::vector<Reported>{{"customers", {1, 2, 3}}});
    // The first tracker finds its hook gone and has no answer. Its look takes the connection back,
    // so the second has none either: two trackers on one connection keep undoing each other.
    EXPECT_FALSE(tracker->takeChanges(*db));
    EXPECT_FALSE(second.takeChanges(*db));
}

// The triggers made inside a caller's read go with it when it rolls back; the next install
// makes them again.
TEST_F(TrackedConnection, TriggersRolledBackWithTheReadThatMadeThemAreMadeAgain)
{
    // The fixture's tracker is dropped while its connection is still open, and the new connection
    // then starts without the hook and triggers made in SetUp.
    tracker.reset();
    db = std::make_unique<SqlConnection>(file, SqlConnection::Mode::ReadWrite);
    TableChangeTracker fresh(kTracked);
    {
        SqlTransaction read(*db, SqlTransaction::Kind::Deferred);
        // The flag is passed for a look taken inside the caller's own transaction. There is no
        // answer yet, as this is the tracker's first look.
        EXPECT_FALSE(fresh.takeChanges(*db, true));
        read.rollback();
    }
    // The rollback removed the triggers without the tracker taking part. invalidate makes it give
    // up what it believed was installed, so the next look starts afresh.
    fresh.invalidate();
    EXPECT_FALSE(fresh.takeChanges(*db));
    // Both writes need the triggers: the hook alone would miss the customers cleared in one go and
    // the old id 4 of the moved device. Getting 1, 2, 3 and 4 back shows that the triggers exist
    // again.
    db->exec(QStringLiteral("DELETE FROM customers; UPDATE devices SET id = 800 WHERE id = 4"));
    expectReported(fresh.takeChanges(*db), std::vector<Reported>{{"customers", {1, 2, 3}}, {"devices", {4, 800}}});
}

} // namespace
