/*
 * Keeps text values under text keys in a single SQLite table. A successful open must come before
 * the other calls, since they use its connection without testing for one. It reports trouble
 * through its return value and `error`, while the later calls throw std::runtime_error for SQL
 * that SQLite refuses.
 */
#include "standin_store.h"

#include <QtCore/QDir>

#include <sqlite3.h>

#include <stdexcept>

namespace {

// One statement, finalised on every way out.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so `text` may go away before the step.
        // Parameters count from 1, the columns read below from 0.
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_statement); }
    std::string text(int column) const
    {
        // A NULL column gives a null pointer and reads as an empty string. The length comes from
        // SQLite, so a zero byte inside the value does not cut it short.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(m_statement, column))) : std::string();
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

StandinStore::~StandinStore()
{
    if (m_db)
        sqlite3_close(m_db);
}

bool StandinStore::open(const QString& folder, QString* error)
{
    QString path = QStringLiteral(":memory:");
    if (!folder.isEmpty()) {
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("cannot create the data folder %1").arg(folder);
            return false;
        }
        path = QDir(folder).filePath(QStringLiteral("korvanta_backend.db"));
    }
    m_folder = folder;
    // Even a failed open normally leaves a handle: it supplies the message, and the destructor
    // closes it.
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    try {
        execute("PRAGMA journal_mode = WAL");
        execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

std::optional<std::string> StandinStore::value(const std::string& key) const
{
    Statement select(m_db, "SELECT value FROM settings WHERE key = ?1");
    select.bind(1, key);
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    return select.text(0);
}

void StandinStore::setValue(const std::string& key, const std::string& value)
{
    // `key` is the primary key, so writing a known key takes the update branch and replaces its
    // value.
    Statement upsert(m_db, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    upsert.bind(1, key);
    upsert.bind(2, value);
    if (upsert.step() != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(m_db));
}

void StandinStore::clear()
{
    execute("DELETE FROM settings");
}

void StandinStore::execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before it is freed and thrown.
        const std::string text = message ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}
