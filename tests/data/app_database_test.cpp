/*
 * Runs the application's store against real files in a temporary folder: first opening, settings,
 * flushing to disk, failed creation, and taking over the data of an older installation. The store
 * is one shared instance that opens its file at the first database() call, and creation or the
 * move happens within that call. Each test therefore lays down files and environment variables
 * first and only then asks for the database. The tests count on finding the store closed when they
 * start, and they often look at the file through a second connection to see what was really
 * committed.
 */
#include "data/app_database.h"
#include "data/schema.h"
#include "data/sql_connection.h"
#include "data/store_flush.h"
#include "support/temp_folder.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

// makeStore writes through a connection of its own and leaves the shared store closed, so it can
// prepare files beforehand; customerInStore goes through the shared store and opens it if needed.
class AppDatabaseTest : public TempFolderTest
{
protected:
    AppDatabase& store() { return AppDatabase::instance(); }
    QString currentFile() const { return databaseFolder() + QStringLiteral("/korvanta.db"); }

    // A complete store at the current version, optionally with one customer and settings.
    static void makeStore(const QString& folder, const QString& customerName = {},
                          const std::vector<std::pair<QString, QString>>& settings = {})
    {
        // SQLite creates a missing file but not a missing folder.
        QDir().mkpath(folder);
        SqlConnection db(folder + QStringLiteral("/korvanta.db"), SqlConnection::Mode::ReadWriteCreate);
        Schema::create(db);
        // Without this the file would keep version 0 and be taken for one whose tables are still
        // to be created.
        db.setUserVersion(30);
        if (!customerName.isEmpty())
            db.execute(QStringLiteral("INSERT INTO customers (name, phone) VALUES (?, '07700000001')"),
                       {customerName});
        for (const auto& [key, value] : settings)
            db.execute(QStringLiteral("INSERT INTO settings (key, value) VALUES (?, ?)"), {key, value});
    }

    // Gives an empty string when there is no customer. It reads the first row without an order,
    // which is enough because the tests put at most one customer in a store.
    QString customerInStore()
    {
        const auto rows = store().database().query(QStringLiteral("SELECT name FROM customers"));
        return rows.empty() ? QString() : rows.front().value(0).toText();
    }
};

// Settings rows committed without waiting for the disk: every other connection reads them at
// once, the commits after them wait for the disk as every commit does, and rows written inside
// a caller's transaction go with it.
TEST_F(AppDatabaseTest, SettingRowsAheadOfDiskAreReadAtOnceAndLaterCommitsStillWaitForTheDisk)
{
    SqlConnection& db = store().database();
    QFuture<QString> onDisk = StoreFlush::writeSettingRowsAheadOfDisk(store(), {{QStringLiteral("lastCloudSyncStatus"), QStringLiteral("uploaded")},
                                                                                {QStringLiteral("lastCloudSyncAt"), QStringLiteral("1000")}});
    {
        // A separate connection sees only committed rows, so finding them here, before the future
        // is waited for, shows that the commit does not wait for the flush.
        SqlConnection other(db.path(), SqlConnection::Mode::ReadOnly);
        const auto rows = other.query(QStringLiteral("SELECT value FROM settings WHERE key = 'lastCloudSyncStatus'"));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().value(0).toText(), QStringLiteral("uploaded"));
    }
    EXPECT_EQ(db.queryCount(QStringLiteral("PRAGMA synchronous")), 2);  // FULL
    // Waits for the flush; an empty string means it had nothing to report.
    EXPECT_EQ(onDisk.result(), QString());

    {
        SqlTransaction transaction(db);
        QFuture<QString> inside = StoreFlush::writeSettingRowsAheadOfDisk(store(), {{QStringLiteral("lastCloudSyncStatus"), QStringLiteral("failed")}});
        // Nothing is committed yet inside the caller's transaction, so there is no flush to wait
        // for and the future comes back finished.
        EXPECT_TRUE(inside.isFinished());
        EXPECT_EQ(inside.result(), QString());
        transaction.rollback();
    }
    // The rollback took "failed" with it, so the value committed earlier stands.
    EXPECT_EQ(store().getSettings().value(QStringLiteral("lastCloudSyncStatus")), QStringLiteral("uploaded"));

    // Refused rows leave the connection syncing every commit.
    db.refuseWrites(QStringLiteral("Restoring data, try again in a moment"));
    // A refusal is thrown by the call itself and not handed over in the future, so a caller that
    // ignores the future still notices it.
    EXPECT_THROW(StoreFlush::writeSettingRowsAheadOfDisk(store(), {{QStringLiteral("lastCloudSyncStatus"), QStringLiteral("failed")}}),
                 std::exception);
    db.allowWrites();
    EXPECT_EQ(db.queryCount(QStringLiteral("PRAGMA synchronous")), 2);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("lastCloudSyncStatus")), QStringLiteral("uploaded"));
}

// The flush of a store's file: a file that is gone has nothing left to flush; one that cannot
// be flushed says so.
TEST_F(AppDatabaseTest, AFlushSaysWhenTheDiskRefused)
{
    const QString file = path(QStringLiteral("flushed.bin"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    ASSERT_EQ(written.write("written"), 7);
    written.close();
    // flushLater answers through a future and flushNow directly, both with an empty string when
    // there is no error.
    EXPECT_EQ(StoreFlush::flushLater(file).result(), QString());
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(StoreFlush::flushNow(file), QString());
#if defined(__linux__)
    // The kernel's own files take no flush.
    EXPECT_FALSE(StoreFlush::flushNow(QStringLiteral("/proc/self/status")).isEmpty());
#endif
}

TEST_F(AppDatabaseTest, OpensOnceAndKeepsTheConnection)
{
    EXPECT_FALSE(store().isOpen());
    SqlConnection& first = store().database();
    EXPECT_TRUE(store().isOpen());
    // Compares addresses: a second call must hand out the same connection, because callers keep
    // references to it.
    EXPECT_EQ(&first, &store().database());
    EXPECT_TRUE(QFile::exists(currentFile()));
    EXPECT_EQ(first.userVersion(), 30);
}

// Saving a key again replaces its value: three saves over two keys leave two rows.
TEST_F(AppDatabaseTest, SettingsRoundTripAndReplaceByKey)
{
    EXPECT_TRUE(store().getSettings().isEmpty());
    store().saveSetting(QStringLiteral("workshopName"), QStringLiteral("ورشة النور"));
    store().saveSetting(QStringLiteral("workshopName"), QStringLiteral("Al Noor"));
    store().saveSetting(QStringLiteral("themePreference"), QString());
    const auto settings = store().getSettings();
    EXPECT_EQ(settings.size(), 2);
    EXPECT_EQ(settings.value(QStringLiteral("workshopName")), QStringLiteral("Al Noor"));
    // value() gives an empty string for a missing key too, so only contains() shows that an empty
    // setting is really stored.
    EXPECT_TRUE(settings.contains(QStringLiteral("themePreference")));
    EXPECT_EQ(store().database().queryCount(QStringLiteral("SELECT COUNT(*) FROM settings")), 2);
}

// Version 31 is above the 30 this code creates. Such a file must open without gaining tables and
// without having its version lowered.
TEST_F(AppDatabaseTest, StoreFromNewerReleaseOpensUntouchedAndKeepsItsVersion)
{
    QDir().mkpath(databaseFolder());
    {
        SqlConnection db(currentFile(), SqlConnection::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE future_table (x INTEGER)"));
        db.setUserVersion(31);
    }
    SqlConnection& db = store().database();
    EXPECT_EQ(db.userVersion(), 31);
    EXPECT_TRUE(db.tableExists(QStringLiteral("future_table")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("devices"))) << "no create step may run on it";
}

TEST_F(AppDatabaseTest, FailedCreateRollsBackAndIsTriedAgainNextTime)
{
    QDir().mkpath(databaseFolder());
    {
        // Version 0 but a table of the same name already there: the create steps fail midway.
        SqlConnection db(currentFile(), SqlConnection::Mode::ReadWriteCreate);
        // A new SQLite file has version 0, so the store will try to create its tables and run into
        // this one.
        db.exec(QStringLiteral("CREATE TABLE inventory_items (x INTEGER)"));
    }
    EXPECT_THROW(store().database(), SqlError);
    EXPECT_FALSE(store().isOpen());
    {
        // Reads the file afresh to see what the failed attempt left: still version 0 and just the
        // one table made above, so the create steps stand or fall together.
        SqlConnection db(currentFile(), SqlConnection::Mode::ReadOnly);
        EXPECT_EQ(db.userVersion(), 0);
        EXPECT_FALSE(db.tableExists(QStringLiteral("devices"))) << "tables created before the failure stay";
        EXPECT_EQ(db.queryCount(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")), 1);
    }
    // The failure is not remembered as an open store: the next call starts over and meets the same
    // obstacle.
    EXPECT_THROW(store().database(), SqlError);
}

TEST_F(AppDatabaseTest, FolderThatCannotBeCreatedIsAnError)
{
    // A plain file takes the name of a folder on the way to the database, so the folder cannot be
    // made. This counts on databaseFolder() passing through "app".
    QFile blocker(path(QStringLiteral("app")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(store().database(), SqlError);
    EXPECT_FALSE(store().isOpen());
}

TEST_F(AppDatabaseTest, UserDataCheckAnswersItsFallbackForAnUnreadableFile)
{
    QDir().mkpath(databaseFolder());
    QFile junk(currentFile());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of x lack the header of an SQLite file, so the check cannot read any table.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // Asked with both fallbacks, to show that the answer is the caller's own and not a constant.
    EXPECT_TRUE(AppDatabase::databaseHasUserData(currentFile(), true));
    EXPECT_FALSE(AppDatabase::databaseHasUserData(currentFile(), false));
    EXPECT_FALSE(AppDatabase::databaseHasUserData(path(QStringLiteral("missing.db")), false));
}

// In the example backslashes become slashes, "\." disappears, "x\.." cancels itself out and
// capitals become small, so different spellings of one folder compare equal.
TEST(NormalizeWindowsPath, FoldsSeparatorsDotsAndCase)
{
    EXPECT_EQ(AppDatabase::normalizeWindowsPath(QStringLiteral("C:\\Users\\Ali\\AppData\\Roaming\\.\\Korvanta\\x\\..\\databases")),
              QStringLiteral("c:/users/ali/appdata/roaming/korvanta/databases"));
}

// ---- the move of an older installation's store ----------------------------------------

enum class Current { Missing, WithCustomer, WithUserSetting, OnlyBookkeeping };

struct LegacyCase : NamedCase
{
    bool setAppData;
    bool setLocalAppData;
    Current current;
    // Legacy stores: relative folder under APPDATA ("A/") or LOCALAPPDATA ("L/") -> customer
    // name ("" for an empty store, "blank" for blank settings only, "junk" for a damaged file).
    std::vector<std::pair<const char*, const char*>> legacy;
    const char* expectedCustomer;  // "" when the current store ends up empty
};

// Takes its parameter through WithParamInterface, because the fixture it builds on is already a
// test class and TestWithParam would bring in a second one.
class LegacyMove : public AppDatabaseTest, public ::testing::WithParamInterface<LegacyCase> {};

// Sets the roots, builds the current store and the older ones, and only then opens the shared
// store, which makes the choice. A current store with user data wins; otherwise the first older
// store that holds data is taken over.
TEST_P(LegacyMove, MovesTheFirstOlderStoreWithDataOnlyIntoAnEmptyCurrentStore)
{
    const LegacyCase& c = GetParam();
    const QString appData = path(QStringLiteral("Roaming"));
    const QString localAppData = path(QStringLiteral("Local"));
    // The spaces around the path are deliberate: the older store is found only if the value is
    // trimmed.
    if (c.setAppData)
        qputenv("APPDATA", ("  " + appData + "  ").toUtf8());
    if (c.setLocalAppData)
        qputenv("LOCALAPPDATA", localAppData.toUtf8());

    switch (c.current) {
    case Current::Missing:
        break;
    case Current::WithCustomer:
        makeStore(databaseFolder(), QStringLiteral("current"));
        break;
    case Current::WithUserSetting:
        makeStore(databaseFolder(), {}, {{QStringLiteral("workshopName"), QStringLiteral("Mine")}});
        break;
    case Current::OnlyBookkeeping:
        // An install id, a data version and a blank preference are not the user's own data, so
        // this store still counts as empty and gives way to an older one.
        makeStore(databaseFolder(), {}, {{QStringLiteral("installId"), QStringLiteral("KVD_x")},
                                         {QStringLiteral("localDataVersionMs"), QStringLiteral("5")},
                                         {QStringLiteral("themePreference"), QStringLiteral("  ")}});
        break;
    }

    for (const auto& [where, content] : c.legacy) {
        const QString rel = QString::fromUtf8(where);
        // Only the letter is cut and the slash stays: "A/korvanta" becomes the Roaming folder
        // followed by "/korvanta/databases".
        const QString folder = (rel.startsWith(QLatin1String("A/")) ? appData : localAppData)
                               + rel.mid(1) + QStringLiteral("/databases");
        const QString what = QString::fromUtf8(content);
        if (what == QLatin1String("junk")) {
            QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/korvanta.db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Not a database at all: the search has to pass over it and go on, not fail the
            // opening.
            f.write(QByteArray(8192, '\x7f'));
        } else if (what == QLatin1String("blank")) {
            makeStore(folder, {}, {{QStringLiteral("workshopName"), QStringLiteral("   ")}});
        } else {
            makeStore(folder, what);
        }
    }

    // The first use of the shared store in this test, so the search and the move run here;
    // everything above had to be in place before.
    EXPECT_EQ(customerInStore(), QString::fromUtf8(c.expectedCustomer));
    EXPECT_EQ(store().database().userVersion(), 30);
    // The older files always stay where they are.
    for (const auto& [where, content] : c.legacy) {
        const QString rel = QString::fromUtf8(where);
        const QString folder = (rel.startsWith(QLatin1String("A/")) ? appData : localAppData)
                               + rel.mid(1) + QStringLiteral("/databases");
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/korvanta.db")));
    }
    // No ".incoming" file may remain beside the store, whether or not a move took place.
    EXPECT_FALSE(QFile::exists(currentFile() + QStringLiteral(".incoming")));
}

// An empty expected name can mean two things: nothing was taken over, or, in
// CurrentWithSettingIsKept, the current store was kept and has a setting but no customer.
// AppDataBeforeLocalAppData creates the local store first, so the choice of "roaming" comes from
// the order of the search and not from the order of creation.
INSTANTIATE_TEST_SUITE_P(AppDatabase, LegacyMove, ::testing::Values(
    LegacyCase{"NoRootsSet", false, false, Current::Missing, {}, ""},
    LegacyCase{"NoRootsButLegacyOnDisk", false, false, Current::Missing, {{"A/korvanta", "old"}}, ""},
    LegacyCase{"MissingCurrentTakesLegacy", true, false, Current::Missing, {{"A/korvanta", "old"}}, "old"},
    LegacyCase{"CurrentWithRowsIsKept", true, true, Current::WithCustomer, {{"A/korvanta", "old"}}, "current"},
    LegacyCase{"CurrentWithSettingIsKept", true, false, Current::WithUserSetting, {{"A/korvanta", "old"}}, ""},
    LegacyCase{"BookkeepingOnlyCurrentIsReplaced", true, false, Current::OnlyBookkeeping,
               {{"A/Tamsel/korvanta", "old"}}, "old"},
    LegacyCase{"EmptyLegacySkippedSearchGoesOn", true, false, Current::Missing,
               {{"A/korvanta", ""}, {"A/Nimbrel/KorvantaZode", "second"}}, "second"},
    LegacyCase{"BlankSettingsAreNotData", true, false, Current::Missing, {{"A/korvanta", "blank"}}, ""},
    LegacyCase{"DamagedLegacySkipped", true, false, Current::Missing,
               {{"A/korvanta", "junk"}, {"A/com.nimbrel/Korvanta Ruzo", "third"}}, "third"},
    LegacyCase{"AppDataBeforeLocalAppData", true, true, Current::Missing,
               {{"L/korvanta", "local"}, {"A/Nim Brel/korvanta", "roaming"}}, "roaming"},
    LegacyCase{"LocalAppDataAlone", false, true, Current::Missing, {{"L/KorvantaZode", "local"}}, "local"}),
    CaseName());

TEST_F(AppDatabaseTest, LiveOlderStoreIsCopiedWithItsUncheckpointedWrites)
{
    const QString appData = path(QStringLiteral("Roaming"));
    qputenv("APPDATA", appData.toUtf8());
    const QString folder = appData + QStringLiteral("/korvanta/databases");
    makeStore(folder);
    // The older installation still has the file open in WAL mode: its last write lives only
    // in the -wal file until a checkpoint.
    SqlConnection live(folder + QStringLiteral("/korvanta.db"), SqlConnection::Mode::ReadWrite);
    // This connection stays open to the end of the test: closing the last one would normally write
    // the -wal file back into the database and remove it.
    live.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // Zero turns automatic checkpoints off, so the insert below stays in the -wal file.
    live.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    live.execute(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('in-wal', '1')"));
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/korvanta.db-wal")));

    // A copy of the main file alone would give a store without customers, since makeStore added
    // none.
    EXPECT_EQ(customerInStore(), QStringLiteral("in-wal"));
    EXPECT_EQ(store().database().integrityCheck(), QStringLiteral("ok"));
}

} // namespace
