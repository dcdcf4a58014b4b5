/*
 * Opens the single SQLite store on first use and serves its settings rows. database() runs init()
 * once, which finds the folder, may copy in an older store from the Windows profile folders, then
 * creates or upgrades the schema in one transaction; the connection is published only after that
 * commit. The settings methods reach the file through database(), so any of them can trigger the
 * opening. The integrity check works apart from this, on its own thread and connection, and shares
 * a cancel flag and a connection pointer with its owner under a mutex.
 */
#include "data/app_database.h"

#include "data/schema.h"
#include "data/schema_upgrades.h"
#include "platform/paths.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace {

// The first entry adds nothing to the name and so stands for the database file itself; loops over
// this list handle that file before its companions.
const QStringList kCompanionEndings = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                       QStringLiteral("-journal")};

// Settings rows that every store has and that say nothing about the workshop's own data.
const QStringList kBookkeepingKeys = {QStringLiteral("installId"), QStringLiteral("lastCloudSyncAt"),
                                      QStringLiteral("lastCloudSyncStatus"),
                                      QStringLiteral("localDataVersionMs")};

// Combined with the product folders this gives 5 x 4 = 20 candidates per profile root. The empty
// entry covers a product folder lying directly under the root.
const QStringList kLegacyCompanyFolders = {QString(), QStringLiteral("Tamsel"), QStringLiteral("Nimbrel"),
                                           QStringLiteral("Nim Brel"), QStringLiteral("com.nimbrel")};
const QStringList kLegacyProductFolders = {QStringLiteral("korvanta"), QStringLiteral("Korvanta"),
                                           QStringLiteral("KorvantaZode"), QStringLiteral("Korvanta Ruzo")};

// Skips empty segments and never doubles a separator: "D:\", "", "a", "b" becomes "D:\a/b".
QString joinPath(const QStringList& segments)
{
    QString path;
    for (const QString& s : segments) {
        if (s.isEmpty())
            continue;
        if (path.isEmpty())
            path = s;
        else if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
            path += s;
        else
            path += QLatin1Char('/') + s;
    }
    return path;
}

// Stops at the first file that cannot be deleted, leaving the later ones in place. The connection
// must be closed before the call, as Windows refuses to delete an open file.
void removeDatabaseFiles(const QString& folder)
{
    for (const QString& ending : kCompanionEndings) {
        const QString path = folder + QLatin1Char('/') + AppDatabase::kFileName + ending;
        if (QFile::exists(path) && !QFile::remove(path))
            throw SqlError(QStringLiteral("cannot delete %1").arg(path).toStdString(), 0);
    }
}

} // namespace

AppDatabase& AppDatabase::instance()
{
    static AppDatabase store;
    return store;
}

void AppDatabase::resetForTests(const QString& directory)
{
    AppDatabase& store = instance();
    // Destroys the connection, so references handed out earlier by database() are dead after this
    // call.
    store.m_connection.reset();
    store.m_directoryOverride = directory;
}

QString AppDatabase::databaseDirectoryPath() const
{
    // The override is used as it stands, without kFolderName appended. An empty result means no
    // folder is available, which init() turns into an error.
    if (!m_directoryOverride.isEmpty())
        return m_directoryOverride;
    const QString base = Paths::applicationSupportDirectory();
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(kFolderName);
}

SqlConnection& AppDatabase::database()
{
    if (!m_connection) {
        // Reached when a step inside init() calls database() again: without this check it would
        // start a second opening within the first. The flag is cleared on failure too, so that a
        // later call can retry.
        if (m_opening)
            throw SqlError("the store is being opened", 0);
        m_opening = true;
        try {
            init();
        } catch (...) {
            m_opening = false;
            throw;
        }
        m_opening = false;
    }
    return *m_connection;
}

void AppDatabase::init()
{
    const QString folder = databaseDirectoryPath();
    if (folder.isEmpty())
        throw SqlError("no application-support folder is available on this system", 0);
    if (!QDir().mkpath(folder))
        throw SqlError(QStringLiteral("cannot create the folder %1").arg(folder).toStdString(), 0);

    migrateLegacyWindowsDatabaseIfNeeded(folder);

    const QString path = QDir(folder).filePath(kFileName);
    // Asked after the migration on purpose: a store just copied in counts as existing, so a
    // failure below does not delete it.
    const bool existed = QFile::exists(path);
    auto connection = std::make_unique<SqlConnection>(path, SqlConnection::Mode::ReadWriteCreate);
    try {
        // Write-ahead logging with full syncs: a crash or power cut never loses a commit.
        connection->exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        connection->exec(QStringLiteral("PRAGMA synchronous = FULL"));

        SqlTransaction transaction(*connection, SqlTransaction::Kind::Exclusive);
        const int version = connection->userVersion();
        if (version == 0)
            Schema::create(*connection);
        else if (version < kSchemaVersion)
            SchemaUpgrades::upgrade(*connection, version);
        // Runs for a store that is already current as well, but not for one just created or one
        // from a newer release. With kSchemaVersion 30, version 12 is upgraded, passes here and
        // becomes 30; version 30 only passes here; version 31 is left alone.
        if (version >= 1 && version <= kSchemaVersion)
            SchemaUpgrades::ensureDevicePartFromInventoryColumn(*connection);
        // A store from a newer release keeps its version, so that release does not run its
        // own upgrade steps a second time on it.
        if (version < kSchemaVersion)
            connection->setUserVersion(kSchemaVersion);
        transaction.commit();
    } catch (...) {
        // Closed first so that the files can be deleted. They are deleted only if this call
        // created them; a store that was there before is kept.
        connection.reset();
        if (!existed) {
            try {
                removeDatabaseFiles(folder);
            } catch (const std::exception& e) {
                // Only logged, so that the caller receives the error that stopped the opening and
                // not this one.
                qWarning() << "Could not remove the half-created store:" << e.what();
            }
        }
        throw;
    }
    m_connection = std::move(connection);
}

QHash<QString, QString> AppDatabase::getSettings()
{
    SqlStatement st(database(), QStringLiteral("SELECT key, value FROM settings"));
    QHash<QString, QString> settings;
    while (st.step())
        settings.insert(st.column(0).toText(), st.column(1).toText());
    return settings;
}

const QString& AppDatabase::saveSettingText()
{
    // REPLACE acts through a uniqueness rule on the key column; without one, each save would add
    // another row.
    static const QString text = QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)");
    return text;
}

void AppDatabase::saveSetting(const QString& key, const QString& value)
{
    database().execute(saveSettingText(), {key, value});
}

void AppDatabase::writeSettingRows(const std::vector<std::pair<QString, QString>>& rows)
{
    // A key listed twice ends with its last value. If a row throws, the earlier ones are undone
    // only by the caller's rollback.
    for (const auto& [key, value] : rows)
        saveSetting(key, value);
}

void AppDatabase::writeAlongside(const WriteAlongside& alongside)
{
    if (alongside.couponId)
        promotions().useDiscountCoupon(*alongside.couponId, alongside.couponUsedAt);
    writeSettingRows(alongside.counters);
}

bool AppDatabase::databaseHasUserData(const QString& path, bool fallback)
{
    try {
        SqlConnection db(path, SqlConnection::Mode::ReadOnly);
        // A table name cannot be a bound parameter, so it is spliced into the SQL; the names come
        // from Schema, not from the caller. Tables that an older store lacks are skipped.
        for (const QString& table : Schema::userDataTables()) {
            // One row is enough: a count would walk every page of a large table.
            if (db.tableExists(table)
                && db.queryCount(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + table + QStringLiteral(")")) >= 1)
                return true;
        }
        if (!db.tableExists(QStringLiteral("settings")))
            return false;
        QStringList marks;
        std::vector<SqlValue> args;
        for (const QString& key : kBookkeepingKeys) {
            marks << QStringLiteral("?");
            args.emplace_back(key);
        }
        // Four bookkeeping keys give the list "?,?,?,?". A store whose only filled setting is
        // installId counts 0 and holds no user data; one other setting with a non-blank value is
        // enough to make it count.
        const qint64 count = db.queryCount(
            QStringLiteral("SELECT COUNT(*) FROM settings WHERE TRIM(COALESCE(value, '')) <> '' "
                           "AND key NOT IN (%1)")
                .arg(marks.join(QLatin1Char(','))),
            args);
        return count > 0;
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Windows database data check skipped for %1: %2")
                                  .arg(path, QString::fromUtf8(e.what()));
        return fallback;
    }
}

QString AppDatabase::normalizeWindowsPath(const QString& path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p = QDir::cleanPath(p);
    return p.toLower();
}

void AppDatabase::migrateLegacyWindowsDatabaseIfNeeded(const QString& currentFolder)
{
    // Without a Windows profile there is nowhere to migrate from, and the current store is
    // not opened a second time (before the first frame) for the check below.
    QStringList roots;
    // The order of the roots, companies and products is the order of preference: the first
    // candidate with user data is taken and the search ends.
    for (const char* name : {"APPDATA", "LOCALAPPDATA"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty() && !roots.contains(value))
            roots << value;
    }
    if (roots.isEmpty())
        return;

    const QString target = QDir(currentFolder).filePath(kFileName);
    // The fallback is true here, so a current store that cannot be examined is kept rather than
    // replaced. Candidates below use false, so an unreadable one is passed over.
    if (QFile::exists(target) && databaseHasUserData(target, true))
        return;

    const QString currentKey = normalizeWindowsPath(currentFolder);
    QSet<QString> tried;
    for (const QString& root : roots) {
        for (const QString& company : kLegacyCompanyFolders) {
            for (const QString& product : kLegacyProductFolders) {
                const QString candidate = joinPath({root, company, product, kFolderName});
                const QString key = normalizeWindowsPath(candidate);
                // Spellings that differ only in case share a key and are tried once, and the
                // current folder is never copied onto itself.
                if (key == currentKey || tried.contains(key))
                    continue;
                tried.insert(key);
                const QString file = QDir(candidate).filePath(kFileName);
                if (!QFileInfo::exists(file) || !databaseHasUserData(file, false))
                    continue;
                // An exception here leaves init() as well: the opening fails and no further
                // candidate is tried.
                replaceWithCopyOf(file, currentFolder);
                qDebug().noquote() << QStringLiteral("Migrated legacy Windows database from %1 to %2")
                                          .arg(candidate, currentFolder);
                return;
            }
        }
    }
}

// The older store may be in use or half-written; a plain copy of its files could give a torn
// database. SQLite's backup reads it consistently (WAL included) into a file beside the target,
// which is checked before it replaces the target. Any failure leaves the target as it was.
void AppDatabase::replaceWithCopyOf(const QString& sourceFile, const QString& currentFolder)
{
    const QString target = QDir(currentFolder).filePath(kFileName);
    const QString staging = target + QStringLiteral(".incoming");
    auto removeStaging = [&] {
        for (const QString& ending : kCompanionEndings)
            QFile::remove(staging + ending);
    };
    removeStaging();
    try {
        {
            // Each connection lives in its own block, so both are closed before the staging file
            // is renamed or removed.
            SqlConnection source(sourceFile, SqlConnection::Mode::ReadOnly);
            source.backupTo(staging);
        }
        {
            SqlConnection copy(staging, SqlConnection::Mode::ReadWrite);
            const QString verdict = copy.integrityCheck();
            if (verdict != QLatin1String("ok"))
                throw SqlError(QStringLiteral("the copy of %1 is damaged: %2")
                                   .arg(sourceFile, verdict)
                                   .toStdString(),
                               0);
        }
    } catch (...) {
        removeStaging();
        throw;
    }

    // Set the current files aside, put the copy in place, then drop what was set aside.
    QStringList setAside;
    // If the main file and "-wal" were set aside and "-shm" then fails, exactly those two get
    // their names back.
    auto restore = [&] {
        for (const QString& ending : setAside) {
            QFile::remove(target + ending);
            QFile::rename(target + ending + QStringLiteral(".replaced"), target + ending);
        }
    };
    // The companions must go along with the main file, or SQLite would find the old log beside the
    // new database.
    for (const QString& ending : kCompanionEndings) {
        const QString path = target + ending;
        if (!QFile::exists(path))
            continue;
        // QFile::rename does not overwrite, so a leftover from an earlier run would block the next
        // step.
        QFile::remove(path + QStringLiteral(".replaced"));
        if (!QFile::rename(path, path + QStringLiteral(".replaced"))) {
            restore();
            removeStaging();
            throw SqlError(QStringLiteral("cannot replace %1").arg(path).toStdString(), 0);
        }
        setAside << ending;
    }
    if (!QFile::rename(staging, target)) {
        restore();
        removeStaging();
        throw SqlError(QStringLiteral("cannot move the copy into %1").arg(target).toStdString(), 0);
    }
    // The staging file itself has moved by now; this clears companions still carrying its name.
    removeStaging();
    for (const QString& ending : setAside)
        QFile::remove(target + ending + QStringLiteral(".replaced"));
}

StoreIntegrityCheck::StoreIntegrityCheck(QObject* parent) : QObject(parent) {}

StoreIntegrityCheck::~StoreIntegrityCheck()
{
    {
        // Either run() has published its connection and is interrupted, or it will see the flag
        // before checking. The lock is released before the join, because run() needs the same
        // mutex to finish.
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        if (m_running)
            m_running->interrupt();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void StoreIntegrityCheck::start(const QString& path)
{
    if (m_thread.joinable()) {
        if (!m_done)
            return;
        // A finished thread stays joinable until joined, and assigning to a joinable std::thread
        // ends the program.
        m_thread.join();
    }
    m_done = false;
    m_thread = std::thread([this, path] { run(path); });
}

void StoreIntegrityCheck::run(const QString& path)
{
    QString verdict;
    try {
        SqlConnection connection(path, SqlConnection::Mode::ReadOnly);
        {
            std::lock_guard lock(m_mutex);
            if (m_cancelled) {
                m_done = true;
                return;
            }
            m_running = &connection;
        }
        // Caught here and not by the outer handler, so that m_running is cleared while the
        // connection still exists. Otherwise the destructor could interrupt a connection already
        // destroyed.
        try {
            verdict = connection.integrityCheck();
        } catch (const std::exception& e) {
            verdict = QString::fromUtf8(e.what());
        }
        std::lock_guard lock(m_mutex);
        m_running = nullptr;
    } catch (const std::exception& e) {
        verdict = QString::fromUtf8(e.what());
    }
    // The lock taken inside the try block is gone by now; std::mutex cannot be locked twice by one
    // thread.
    std::lock_guard lock(m_mutex);
    if (!m_cancelled) {
        // Queued to this object's thread; Qt drops the call if the object is gone by then,
        // and the destructor waits for this thread, so `this` is alive while it is posted.
        QMetaObject::invokeMethod(this, [this, verdict] { Q_EMIT finished(verdict); }, Qt::QueuedConnection);
    }
    m_done = true;
}
