#include "data/sql_connection.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

class KeptStatements : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        db.emplace(path(QStringLiteral("kept.db")), SqlConnection::Mode::ReadWriteCreate);
        db->exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER)"));
        db->execute(QStringLiteral("INSERT INTO t (name, n) VALUES ('a', 1), ('b', 2), ('c', 3)"));
    }
    void TearDown() override
    {
        db.reset();
        TempFolderTest::TearDown();
    }

    std::optional<SqlConnection> db;
};

// A statement taken again from the connection behaves as a freshly prepared one: nothing of
// its last run (arguments, a row half read, an error) carries over, two users of one text at
// once each get their own, and a change of the schema in between is followed.
TEST_F(KeptStatements, RunAgainAsIfPreparedAfresh)
{
    const QString byName = QStringLiteral("SELECT n FROM t WHERE name = ?1 OR ?2 IS NULL ORDER BY id");
    {
        SqlStatement first(*db, byName);
        first.bind(1, QStringLiteral("b")).bind(2, qint64(1));
        ASSERT_TRUE(first.step());
        EXPECT_EQ(first.columnInteger(0), 2);
    }
    {
        // The same text with only the first argument bound: the second reads as NULL again,
        // so every row comes, from the first.
        SqlStatement again(*db, byName);
        again.bind(1, QStringLiteral("b"));
        std::vector<qint64> seen;
        while (again.step())
            seen.push_back(again.columnInteger(0));
        EXPECT_EQ(seen, (std::vector<qint64>{1, 2, 3}));
    }
    {
        // Left in the middle of its rows, then in use twice at once.
        SqlStatement outer(*db, QStringLiteral("SELECT name FROM t ORDER BY id"));
        ASSERT_TRUE(outer.step());
        SqlStatement inner(*db, QStringLiteral("SELECT name FROM t ORDER BY id"));
        ASSERT_TRUE(inner.step());
        ASSERT_TRUE(inner.step());
        EXPECT_EQ(outer.columnText(0), QStringLiteral("a"));
        EXPECT_EQ(inner.columnText(0), QStringLiteral("b"));
    }
    {
        SqlStatement fresh(*db, QStringLiteral("SELECT name FROM t ORDER BY id"));
        ASSERT_TRUE(fresh.step());
        EXPECT_EQ(fresh.columnText(0), QStringLiteral("a"));
    }
    // A statement that failed is kept reset, and the next run of it succeeds.
    db->exec(QStringLiteral("CREATE UNIQUE INDEX t_name ON t (name)"));
    const QString insert = QStringLiteral("INSERT INTO t (name, n) VALUES (?, ?)");
    EXPECT_THROW(db->execute(insert, {QStringLiteral("a"), qint64(9)}), SqlError);
    EXPECT_EQ(db->execute(insert, {QStringLiteral("d"), qint64(4)}), 1);
    // The schema changes under a kept statement.
    {
        SqlStatement before(*db, QStringLiteral("SELECT * FROM t ORDER BY id"));
        ASSERT_TRUE(before.step());
        EXPECT_EQ(before.columnCount(), 3);
    }
    db->exec(QStringLiteral("ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'"));
    SqlStatement all(*db, QStringLiteral("SELECT * FROM t ORDER BY id"));
    ASSERT_TRUE(all.step());
    EXPECT_EQ(all.columnCount(), 4);
    EXPECT_EQ(db->queryCount(QStringLiteral("SELECT count(*) FROM t")), 4);
}

// The texts of the statements the connection holds prepared, in use or kept.
std::vector<QString> preparedTexts(SqlConnection& connection)
{
    std::vector<QString> texts;
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection.handle(), nullptr); s; s = sqlite3_next_stmt(connection.handle(), s))
        texts.push_back(QString::fromUtf8(sqlite3_sql(s)));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Statements are kept under their whole text, whoever built it: texts that differ only in
// their middle (the same length, the same ends) each run their own statement, while one text
// built anew each time runs the one kept. None kept ever replaces a statement its user still
// holds, as more texts come than are kept or as expired ones are prepared again.
TEST_F(KeptStatements, EachTextRunsItsOwnStatement)
{
    db->execute(QStringLiteral("INSERT INTO t (name, n) VALUES ('ab', 10), ('ba', 20)"));
    const auto nOf = [&](const QString& sql) {
        SqlStatement st(*db, sql);
        return st.step() ? st.columnInteger(0) : -1;
    };
    struct Case
    {
        QString sql;
        qint64 n;
    };
    const Case cases[] = {
        {QStringLiteral("SELECT n FROM t WHERE name = 'ab'"), 10},
        {QStringLiteral("SELECT n FROM t WHERE name = 'ba'"), 20},
        {QStringLiteral("SELECT n FROM t WHERE name = 'a' "), 1},
        {QStringLiteral("SELECT n FROM t WHERE name = 'c' "), 3},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            // A text of its own each time, at another place than the kept one.
            const QString built(c.sql.constData(), c.sql.size());
            SCOPED_TRACE(built.toStdString());
            EXPECT_EQ(nOf(built), c.n);
            EXPECT_EQ(nOf(c.sql), c.n);
        }
    }
    std::vector<QString> kept = preparedTexts(*db);
    for (const Case& c : cases)
        EXPECT_EQ(std::count(kept.begin(), kept.end(), c.sql), 1) << "kept once: " << c.sql.toStdString();

    // Held half-read, the newest kept, while a change expires every statement and the
    // expired ones are prepared again, and while more texts than are kept run.
    const auto runMany = [&](int from) {
        for (int i = from; i < from + 200; ++i)
            EXPECT_EQ(db->queryCount(QStringLiteral("SELECT %1 + count(*) FROM t").arg(i)), i + 5);
    };
    runMany(0);
    SqlStatement held(*db, QStringLiteral("SELECT name FROM t ORDER BY id"));
    ASSERT_TRUE(held.step());
    db->exec(QStringLiteral("CREATE TEMP TRIGGER t_expire AFTER INSERT ON t BEGIN SELECT 1; END"));
    db->prepareExpiredAgain();
    runMany(200);
    kept = preparedTexts(*db);
    int heldRunning = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db->handle(), nullptr); st; st = sqlite3_next_stmt(db->handle(), st))
        heldRunning += sqlite3_stmt_busy(st) && QString::fromUtf8(sqlite3_sql(st)) == u"SELECT name FROM t ORDER BY id";
    EXPECT_EQ(heldRunning, 1) << "the held statement is still its user's, in the middle of its rows";
    EXPECT_LE(kept.size(), size_t(100)) << "no more are kept than the connection keeps";
    std::vector<QString> names{held.columnText(0)};
    while (held.step())
        names.push_back(held.columnText(0));
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                           QStringLiteral("ab"), QStringLiteral("ba")}));
}

// A kept text is found again by where its characters lie when it is given as the same
// characters: a shorter text over the same characters, and texts of one length built anew
// where texts no longer kept lay (more of them than are kept), each run their own statement.
TEST_F(KeptStatements, TextsAtOneAddressRunTheirOwnStatement)
{
    const auto nOf = [&](const QString& sql) {
        SqlStatement st(*db, sql);
        return st.step() ? st.columnInteger(0) : -1;
    };
    const QString longer = QStringLiteral("SELECT 1234 + count(*) FROM t");
    // "SELECT 1234", over the first characters of the longer one.
    const QString shorter = QString::fromRawData(longer.constData(), 11);
    const QString shared = longer;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(nOf(longer), 1237);
        EXPECT_EQ(nOf(shorter), 1234);
        EXPECT_EQ(nOf(shared), 1237);
    }
    // Each text a block of its own, freed once its statement is no longer kept; the blocks
    // of later ones mostly lie where earlier ones did.
    for (int i = 0; i < 1000; ++i) {
        const QString built = QStringLiteral("SELECT %1 + count(*) FROM t").arg(10000 + i % 300);
        ASSERT_EQ(nOf(built), 10003 + i % 300) << built.toStdString();
    }
    // Refusing writes lets every kept statement go.
    db->refuseWrites(QStringLiteral("restoring"));
    db->allowWrites();
    for (int i = 0; i < 300; ++i) {
        const QString built = QStringLiteral("SELECT %1 + count(*) FROM t").arg(20000 + i);
        ASSERT_EQ(nOf(built), 20003 + i) << built.toStdString();
    }
    EXPECT_EQ(nOf(longer), 1237);
    EXPECT_EQ(nOf(shorter), 1234);
}

// A kept statement holds no read of the file: a second connection writes, and a checkpoint
// that needs every reader gone completes.
// The kept statements a change has expired, each of which SQLite would compile again on its
// next run.
int expiredStatements(SqlConnection& connection)
{
    int expired = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection.handle(), nullptr); s; s = sqlite3_next_stmt(connection.handle(), s))
        expired += sqlite3_expired(s) ? 1 : 0;
    return expired;
}

void noFunction(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_null(context);
}

void addFunction(SqlConnection& connection)
{
    ASSERT_EQ(sqlite3_create_function_v2(connection.handle(), "no_function", 1, SQLITE_UTF8, nullptr, &noFunction, nullptr,
                                         nullptr, nullptr),
              SQLITE_OK);
}

// After a change that expires every statement the connection holds (a temporary trigger put
// in or dropped outside a transaction, a function registered again), the kept ones are
// prepared again ahead of their next run, under the schema as it is now, and run as before.
TEST_F(KeptStatements, ExpiredOnesArePreparedAgainUnderTheNewSchema)
{
    struct Case
    {
        const char* change;
        std::function<void(SqlConnection&)> make;
        int columnsAfter;
    };
    const Case cases[] = {
        {"a temporary trigger",
         [](SqlConnection& c) { c.exec(QStringLiteral("CREATE TEMP TRIGGER t_noted AFTER INSERT ON t BEGIN SELECT 1; END")); }, 3},
        {"a function registered again", [](SqlConnection& c) { addFunction(c); }, 3},
        {"a temporary trigger dropped", [](SqlConnection& c) { c.exec(QStringLiteral("DROP TRIGGER temp.t_kept")); }, 3},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SqlConnection store(path(QStringLiteral("expired-%1.db").arg(++file)), SqlConnection::Mode::ReadWriteCreate);
        store.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER)"));
        addFunction(store);
        store.exec(QStringLiteral("BEGIN; CREATE TEMP TRIGGER t_kept AFTER UPDATE ON t BEGIN SELECT 1; END; COMMIT"));
        store.execute(QStringLiteral("INSERT INTO t (name, n) VALUES ('a', 1), ('b', 2), ('c', 3)"));
        const QString all = QStringLiteral("SELECT * FROM t WHERE id = ?");
        const QString count = QStringLiteral("SELECT count(*) FROM t");
        const QString savepoint = QStringLiteral("SAVEPOINT kept_test");
        const QString release = QStringLiteral("RELEASE kept_test");
        for (const QString& sql : {all, count, savepoint, release})
            SqlStatement prepared(store, sql);
        ASSERT_EQ(expiredStatements(store), 0);
        c.make(store);
        ASSERT_GE(expiredStatements(store), 4) << "the change expired the kept statements";
        EXPECT_GE(store.prepareExpiredAgain(), 4);
        EXPECT_EQ(expiredStatements(store), 0);
        EXPECT_EQ(store.prepareExpiredAgain(), 0) << "nothing is left to prepare";
        {
            SqlStatement read(store, all);
            read.bind(1, qint64(2));
            ASSERT_TRUE(read.step());
            EXPECT_EQ(read.columnCount(), c.columnsAfter);
            EXPECT_EQ(read.columnText(1), QStringLiteral("b"));
        }
        store.execute(savepoint);
        store.execute(QStringLiteral("INSERT INTO t (name, n) VALUES ('d', 4)"));
        store.execute(release);
        EXPECT_EQ(store.queryCount(count), 4);
    }
}

TEST_F(KeptStatements, HoldNoReadOfTheFile)
{
    db->exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(db->queryCount(QStringLiteral("SELECT count(*) FROM t")), 3);
    SqlConnection other(path(QStringLiteral("kept.db")), SqlConnection::Mode::ReadWrite);
    other.execute(QStringLiteral("INSERT INTO t (name, n) VALUES ('e', 5)"));
    EXPECT_EQ(db->queryCount(QStringLiteral("SELECT count(*) FROM t")), 4);
    SqlStatement checkpoint(other, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(checkpoint.step());
    EXPECT_EQ(checkpoint.columnInteger(0), 0) << "the checkpoint was blocked";
}

} // namespace

namespace {

// A transaction begun inside another is a savepoint of it: its rollback undoes its own rows
// only, its commit leaves them to the outer one, and an outer rollback undoes both.
class NestedTransactions : public KeptStatements
{
protected:
    qint64 rows() { return db->queryCount(QStringLiteral("SELECT COUNT(*) FROM t")); }
    void add(const char* name) { db->execute(QStringLiteral("INSERT INTO t (name, n) VALUES (?, 0)"), {QString::fromLatin1(name)}); }
};

TEST_F(NestedTransactions, AnInnerRollbackUndoesOnlyItsRows)
{
    SqlTransaction outer(*db);
    add("outer");
    {
        SqlTransaction inner(*db);
        add("inner");
    }
    EXPECT_TRUE(db->inTransaction());
    outer.commit();
    EXPECT_EQ(rows(), 4);
}

TEST_F(NestedTransactions, AnOuterRollbackUndoesAnInnerCommit)
{
    {
        SqlTransaction outer(*db);
        {
            SqlTransaction inner(*db);
            add("inner");
            inner.commit();
        }
        add("outer");
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(rows(), 3);
}

// While a restore runs on another connection, this one refuses every write of the store at once
// with the reason it was given: a statement kept or held prepared from before, an autocommit
// write, a write inside a read, and a write transaction that would otherwise wait for the
// restore's lock. Reads and the temporary tables go on; once allowed again, writes do too.
TEST_F(KeptStatements, RefusedWritesFailAtOnceWithTheirReason)
{
    const QString insert = QStringLiteral("INSERT INTO t (name, n) VALUES (?, ?)");
    EXPECT_EQ(db->execute(insert, {QStringLiteral("kept"), qint64(4)}), 1);  // kept prepared
    db->exec(QStringLiteral("CREATE TEMP TABLE notes (x INTEGER)"));
    SqlConnection restore(path(QStringLiteral("kept.db")), SqlConnection::Mode::ReadWrite);
    SqlTransaction restoring(restore);
    restore.execute(QStringLiteral("DELETE FROM t"));

    SqlStatement live(*db, QStringLiteral("UPDATE t SET n = ? WHERE id = 1"));  // prepared before, run after
    const QString reason = QStringLiteral("Restoring data, try again in a moment");
    db->refuseWrites(reason);
    const auto refused = [&](const std::function<void()>& write) {
        try {
            write();
            ADD_FAILURE() << "the write was not refused";
        } catch (const SqlError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), reason);
        }
    };
    refused([&] { db->execute(insert, {QStringLiteral("again"), qint64(5)}); });
    refused([&] { live.bind(1, qint64(9)).run(); });
    refused([&] { db->execute(QStringLiteral("UPDATE t SET n = 0")); });
    refused([&] { db->exec(QStringLiteral("DELETE FROM t")); });
    refused([&] { SqlTransaction write(*db); });
    {
        SqlTransaction read(*db, SqlTransaction::Kind::Deferred);
        refused([&] { db->execute(insert, {QStringLiteral("inside"), qint64(6)}); });
        EXPECT_EQ(db->queryCount(QStringLiteral("SELECT count(*) FROM t")), 4);
        EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO temp.notes (x) VALUES (1)")), 1);
        read.commit();
    }

    restoring.rollback();
    db->allowWrites();
    EXPECT_FALSE(db->writeRefusal());
    EXPECT_EQ(db->execute(insert, {QStringLiteral("after"), qint64(7)}), 1);
    EXPECT_EQ(db->queryCount(QStringLiteral("SELECT count(*) FROM t")), 5);
}

} // namespace
