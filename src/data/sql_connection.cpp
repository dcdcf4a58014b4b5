#include "data/sql_connection.h"

#include "data/store_error.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include <QtCore/QDebug>
#include <QtCore/QLocale>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// The authorizer of a connection whose writes are refused: rows of the store are neither
// inserted, updated nor deleted; the connection's own temporary schema (the change tracker's
// triggers) still is.
int refuseStoreWrites(void*, int action, const char*, const char*, const char* database, const char*)
{
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return database && std::strcmp(database, "temp") == 0 ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

} // namespace

bool SqlError::isConstraintViolation() const
{
    return (m_code & 0xff) == SQLITE_CONSTRAINT;
}

// ---- SqlValue ---------------------------------------------------------------------------

qint64 SqlValue::toInteger() const
{
    switch (kind()) {
    case Kind::Integer:
        return integer();
    case Kind::Real: {
        const double r = real();
        if (!std::isfinite(r))
            return 0;
        return qint64(std::trunc(r));
    }
    case Kind::Text: {
        bool ok = false;
        const qint64 v = text().trimmed().toLongLong(&ok);
        return ok ? v : 0;
    }
    default:
        return 0;
    }
}

double SqlValue::toReal() const
{
    switch (kind()) {
    case Kind::Integer:
        return double(integer());
    case Kind::Real:
        return real();
    case Kind::Text: {
        bool ok = false;
        const double v = text().trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    default:
        return 0.0;
    }
}

QString SqlValue::toText() const
{
    switch (kind()) {
    case Kind::Integer:
        return QString::number(integer());
    case Kind::Real:
        return QString::number(real(), 'g', QLocale::FloatingPointShortest);
    case Kind::Text:
        return text();
    case Kind::Blob:
        return QString::fromUtf8(blob());
    default:
        return {};
    }
}

// ---- SqlRow -----------------------------------------------------------------------------

void SqlRow::append(QString name, SqlValue value)
{
    m_names.push_back(std::move(name));
    m_values.push_back(std::move(value));
    m_namesUnique = -1;
}

int SqlRow::indexOf(QStringView name) const
{
    const size_t count = m_names.size();
    if (m_namesUnique < 0) {
        m_namesUnique = 1;
        for (size_t i = 0; i < count && m_namesUnique; ++i) {
            for (size_t j = i + 1; j < count; ++j) {
                if (m_names[i] == m_names[j]) {
                    m_namesUnique = 0;
                    break;
                }
            }
        }
    }
    const size_t start = m_namesUnique && m_nextLookup < count ? m_nextLookup : 0;
    for (size_t n = 0; n < count; ++n) {
        const size_t i = (start + n) % count;
        if (m_names[i] == name) {
            m_nextLookup = i + 1;
            return int(i);
        }
    }
    return -1;
}

const SqlValue& SqlRow::value(QStringView name) const
{
    static const SqlValue kNull;
    const int i = indexOf(name);
    return i < 0 ? kNull : m_values[size_t(i)];
}

bool SqlRow::contains(QStringView name) const
{
    return indexOf(name) >= 0;
}

void SqlRow::set(QStringView name, SqlValue value)
{
    const int i = indexOf(name);
    if (i >= 0) {
        m_values[size_t(i)] = std::move(value);
        return;
    }
    append(name.toString(), std::move(value));
}

// ---- SqlStatement -----------------------------------------------------------------------

SqlStatement::SqlStatement(SqlConnection& connection, const QString& sql) : m_connection(&connection)
{
    m_kept = connection.takePrepared(sql);
    if (m_kept) {
        m_stmt = m_kept->statement;
        return;
    }
    const QByteArray text = utf8(sql);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK) {
        m_stmt = nullptr;
        connection.throwError(QStringLiteral("prepare failed for \"%1\"").arg(sql));
    }
    // Only a text that is one whole statement is kept under that text.
    if (m_stmt && !(tail && *tail))
        m_kept = connection.keepPrepared(sql, m_stmt);
}

namespace {

// The current row's values of the statement last read on this thread, each asked of SQLite
// once per row. Each of SQLite's column calls finds its column again and checks the statement
// and its connection; a list's read asks for every column's kind before its value, a few
// million such calls on a large workshop's start-up. A value stays valid until its statement
// steps, is reset or ends, each of which forgets the row here first.
struct ReadRow
{
    static constexpr int kColumns = 64;
    sqlite3_stmt* statement = nullptr;
    bool held = false;
    std::array<sqlite3_value*, kColumns> values{};
};
thread_local ReadRow readRow;

void forgetRowOf(sqlite3_stmt* statement)
{
    if (readRow.statement == statement && readRow.held) {
        readRow.values.fill(nullptr);
        readRow.held = false;
    }
}

// The value of column `i` in `statement`'s current row. Taken in place by every column read:
// a call would cost about as much as the look-up.
Q_ALWAYS_INLINE sqlite3_value* rowValue(sqlite3_stmt* statement, int i)
{
    // Columns past the kept ones, and any outside the row (SQLite's NULL for them), are
    // asked for each time.
    if (i < 0 || i >= ReadRow::kColumns)
        return sqlite3_column_value(statement, i);
    if (readRow.statement != statement) {
        readRow.values.fill(nullptr);
        readRow.statement = statement;
        readRow.held = false;
    }
    sqlite3_value*& value = readRow.values[size_t(i)];
    if (!value) {
        value = sqlite3_column_value(statement, i);
        readRow.held = true;
    }
    return value;
}

} // namespace

SqlStatement::~SqlStatement()
{
    if (!m_stmt)
        return;
    forgetRowOf(m_stmt);
    if (readRow.statement == m_stmt)
        readRow.statement = nullptr;
    if (m_kept)
        m_connection->giveBack(*m_kept);
    else
        sqlite3_finalize(m_stmt);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt), m_kept(other.m_kept)
{
    other.m_stmt = nullptr;
    other.m_kept = nullptr;
}


SqlStatement& SqlStatement::bind(int index, const SqlValue& value)
{
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case SqlValue::Kind::Null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case SqlValue::Kind::Integer:
        rc = sqlite3_bind_int64(m_stmt, index, value.integer());
        break;
    case SqlValue::Kind::Real:
        // Never stored: SQLite keeps an infinity the backup then writes as null and its import
        // refuses, and binds a NaN as NULL. Every caller's write is refused instead.
        if (!std::isfinite(value.real()))
            throw StoreError(QStringLiteral("NUMBER_NOT_FINITE"));
        rc = sqlite3_bind_double(m_stmt, index, value.real());
        break;
    case SqlValue::Kind::Text: {
        const QByteArray t = utf8(value.text());
        rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case SqlValue::Kind::Blob: {
        const QByteArray& b = value.blob();
        rc = sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_connection->throwError(QStringLiteral("bind failed"));
    return *this;
}

SqlStatement& SqlStatement::bindAll(const std::vector<SqlValue>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        bind(int(i) + 1, values[i]);
    return *this;
}

SqlStatement& SqlStatement::bindUtf8(int index, std::string_view text)
{
    if (sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_connection->throwError(QStringLiteral("bind failed"));
    return *this;
}

bool SqlStatement::step()
{
    forgetRowOf(m_stmt);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString sql = QString::fromUtf8(sqlite3_sql(m_stmt));
    sqlite3_reset(m_stmt);
    m_connection->throwError(QStringLiteral("step failed for \"%1\"").arg(sql));
}

void SqlStatement::run()
{
    while (step()) {
    }
}

bool SqlStatement::runUnlessConstraint()
{
    forgetRowOf(m_stmt);
    int rc = sqlite3_step(m_stmt);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE)
        return true;
    if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        sqlite3_reset(m_stmt);
        return false;
    }
    const QString sql = QString::fromUtf8(sqlite3_sql(m_stmt));
    sqlite3_reset(m_stmt);
    m_connection->throwError(QStringLiteral("step failed for \"%1\"").arg(sql));
}

void SqlStatement::reset()
{
    forgetRowOf(m_stmt);
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqlStatement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

namespace {

constexpr uint codeUnit(QChar c) { return c.unicode(); }
constexpr uint codeUnit(char c) { return uchar(c); }
constexpr uint asciiLower(uint c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

} // namespace

bool SqlStatement::columnNamed(int i, QAnyStringView name, Qt::CaseSensitivity cs) const
{
    const char* own = sqlite3_column_name(m_stmt, i);
    if (!own)
        return false;
    // The store's column names are ASCII: they are compared unit by unit, with no text built
    // for either side. Anything else takes the full comparison.
    qsizetype length = 0;
    for (; own[length] != 0; ++length) {
        if (uchar(own[length]) >= 0x80) {
            length = -1;
            break;
        }
    }
    const int ascii = length < 0 ? -1 : name.visit([&](auto view) {
        const auto* units = view.data();
        for (qsizetype k = 0; k < view.size(); ++k)
            if (codeUnit(units[k]) >= 0x80)
                return -1;
        if (view.size() != length)
            return 0;
        for (qsizetype k = 0; k < length; ++k) {
            const uint a = uchar(own[k]);
            const uint b = codeUnit(units[k]);
            if (cs == Qt::CaseSensitive ? a != b : asciiLower(a) != asciiLower(b))
                return 0;
        }
        return 1;
    });
    if (ascii >= 0)
        return ascii == 1;
    return QAnyStringView::compare(QUtf8StringView(own), name, cs) == 0;
}

SqlValue SqlStatement::column(int i) const
{
    switch (sqlite3_value_type(rowValue(m_stmt, i))) {
    case SQLITE_INTEGER:
        return SqlValue(qint64(sqlite3_value_int64(rowValue(m_stmt, i))));
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_value_double(rowValue(m_stmt, i)));
    case SQLITE_TEXT:
        return SqlValue(columnText(i));
    case SQLITE_BLOB: {
        const void* data = sqlite3_value_blob(rowValue(m_stmt, i));
        const int size = sqlite3_value_bytes(rowValue(m_stmt, i));
        return SqlValue(QByteArray(static_cast<const char*>(data), size));
    }
    default:
        return SqlValue();
    }
}

qint64 SqlStatement::columnInteger(int i) const
{
    return sqlite3_value_int64(rowValue(m_stmt, i));
}

double SqlStatement::columnReal(int i) const
{
    return sqlite3_value_double(rowValue(m_stmt, i));
}

QString SqlStatement::columnText(int i) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(rowValue(m_stmt, i)));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(rowValue(m_stmt, i))) : QString();
}

std::string_view SqlStatement::columnUtf8(int i) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(rowValue(m_stmt, i)));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(rowValue(m_stmt, i)))) : std::string_view();
}

namespace {

// The kind of a value of SQLite's storage class `type`.
SqlValue::Kind storedKind(int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        return SqlValue::Kind::Integer;
    case SQLITE_FLOAT:
        return SqlValue::Kind::Real;
    case SQLITE_TEXT:
        return SqlValue::Kind::Text;
    case SQLITE_BLOB:
        return SqlValue::Kind::Blob;
    default:
        return SqlValue::Kind::Null;
    }
}

} // namespace

SqlValue::Kind SqlStatement::columnKind(int i) const
{
    return storedKind(sqlite3_value_type(rowValue(m_stmt, i)));
}

SqlStoredValue SqlStatement::columnStored(int i) const
{
    sqlite3_value* value = rowValue(m_stmt, i);
    SqlStoredValue stored;
    stored.kind = storedKind(sqlite3_value_type(value));
    switch (stored.kind) {
    case SqlValue::Kind::Integer:
        stored.integer = sqlite3_value_int64(value);
        break;
    case SqlValue::Kind::Real:
        stored.real = sqlite3_value_double(value);
        break;
    case SqlValue::Kind::Text: {
        // The bytes are asked for after the text, which is when SQLite knows them.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (text)
            stored.utf8 = std::string_view(text, size_t(sqlite3_value_bytes(value)));
        break;
    }
    case SqlValue::Kind::Blob:
    case SqlValue::Kind::Null:
        break;
    }
    return stored;
}

bool SqlStatement::columnIsNull(int i) const
{
    return sqlite3_value_type(rowValue(m_stmt, i)) == SQLITE_NULL;
}

SqlRow SqlStatement::row() const
{
    SqlRow r;
    const int n = columnCount();
    r.m_names.reserve(size_t(n));
    r.m_values.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        r.append(columnName(i), column(i));
    return r;
}

void SqlStatement::readValues(SqlRow& row, SqlTextCache* texts) const
{
    const int n = columnCount();
    if (row.size() != n) {
        row = this->row();
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (texts && sqlite3_value_type(rowValue(m_stmt, i)) == SQLITE_TEXT)
            row.m_values[size_t(i)] = texts->text(i, columnUtf8(i));
        else
            row.m_values[size_t(i)] = column(i);
    }
    row.m_nextLookup = 0;
}

QString SqlStatement::readText(int i, SqlTextCache* texts) const
{
    return readText(i, columnUtf8(i), texts);
}

RecordText SqlStatement::readRecordText(int i, SqlTextCache* texts) const
{
    return readRecordText(i, columnUtf8(i), texts);
}

QString SqlStatement::readText(int i, std::string_view utf8, SqlTextCache* texts)
{
    if (texts)
        return readRecordText(i, utf8, texts).toString();
    return utf8.empty() ? QString() : QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

RecordText SqlStatement::readRecordText(int i, std::string_view utf8, SqlTextCache* texts)
{
    if (utf8.empty())
        return RecordText();
    if (texts)
        return texts->shared(i, utf8);
    return RecordText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

void SqlStatement::readValue(int i, SqlValue& value, SqlTextCache* texts) const
{
    switch (sqlite3_value_type(rowValue(m_stmt, i))) {
    case SQLITE_INTEGER:
        value = SqlValue(qint64(sqlite3_value_int64(rowValue(m_stmt, i))));
        return;
    case SQLITE_FLOAT:
        value = SqlValue(sqlite3_value_double(rowValue(m_stmt, i)));
        return;
    case SQLITE_TEXT:
        value = SqlValue(readText(i, texts));
        return;
    case SQLITE_BLOB:
        value = column(i);
        return;
    default:
        value = SqlValue();
        return;
    }
}

// ---- SqlConnection ----------------------------------------------------------------------

SqlConnection::SqlConnection(const QString& path, Mode mode) : m_path(path)
{
    // One connection is used by one thread at a time (the interface thread; a worker opens
    // its own), so SQLite's per-connection mutexes would only cost a lock per call.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    const QByteArray p = utf8(path);
    const int rc = sqlite3_open_v2(p.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqlError(QStringLiteral("cannot open %1: %2").arg(path, message).toStdString(), rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // A statement that finds the file locked by another process waits a little before failing.
    sqlite3_busy_timeout(m_db, 5000);
}

SqlConnection::~SqlConnection()
{
    for (const auto& [sql, kept] : m_kept)
        sqlite3_finalize(kept.statement);
    m_keptAt.clear();
    m_kept.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

SqlKeptStatement* SqlConnection::takePrepared(const QString& sql)
{
    KeptEntry* entry = nullptr;
    if (const auto at = m_keptAt.find(sql.constData()); at != m_keptAt.end() && at->second->first.size() == sql.size()) {
        entry = at->second;
    } else {
        const auto it = m_kept.find(sql);
        if (it == m_kept.end())
            return nullptr;
        entry = &*it;
    }
    if (entry->second.inUse)
        return nullptr;
    entry->second.inUse = true;
    return &entry->second;
}

void SqlConnection::forgetKept(std::unordered_map<QString, SqlKeptStatement, TextHash>::iterator entry)
{
    const auto at = m_keptAt.find(entry->first.constData());
    if (at != m_keptAt.end() && at->second == &*entry)
        m_keptAt.erase(at);
}

SqlKeptStatement* SqlConnection::keepPrepared(const QString& sql, sqlite3_stmt* statement)
{
    if (m_kept.contains(sql))
        return nullptr;  // kept already, and in use: this one is its second user's alone
    if (m_kept.size() >= kKeptStatements) {
        // One goes, not all: the few statements every write and its reload run (the
        // transaction's, the change tracker's) stay prepared past a burst of other ones.
        const auto unused = std::find_if(m_kept.begin(), m_kept.end(), [](const auto& kept) { return !kept.second.inUse; });
        if (unused != m_kept.end()) {
            sqlite3_finalize(unused->second.statement);
            forgetKept(unused);
            m_kept.erase(unused);
        }
    }
    const auto [entry, added] = m_kept.try_emplace(sql);
    entry->second.statement = statement;
    entry->second.inUse = true;
    // Under the entry's own copy of the text, which shares the caller's characters.
    m_keptAt[entry->first.constData()] = &*entry;
    return &entry->second;
}

void SqlConnection::giveBack(SqlKeptStatement& kept)
{
    // Reset, it holds no lock and no read of the file; its arguments go with the last user.
    sqlite3_reset(kept.statement);
    sqlite3_clear_bindings(kept.statement);
    kept.inUse = false;
}

int SqlConnection::prepareExpiredAgain()
{
    int prepared = 0;
    for (auto& [sql, kept] : m_kept) {
        // One in use is its user's until it comes back.
        if (kept.inUse || !sqlite3_expired(kept.statement))
            continue;
        const QByteArray text = utf8(sql);
        sqlite3_stmt* fresh = nullptr;
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &fresh, nullptr) != SQLITE_OK || !fresh) {
            sqlite3_finalize(fresh);
            continue;
        }
        sqlite3_finalize(kept.statement);
        kept.statement = fresh;
        ++prepared;
    }
    return prepared;
}

void SqlConnection::finalizeKept()
{
    // The ones in use stay with their users, and come back as usual.
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->second.inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.statement);
        forgetKept(it);
        it = m_kept.erase(it);
    }
}

void SqlConnection::throwError(const QString& what) const
{
    const int code = sqlite3_extended_errcode(m_db);
    // A write refused while a restore runs says why in the words it was given.
    if (code == SQLITE_AUTH && m_writeRefusal)
        throw SqlError(m_writeRefusal->toStdString(), code);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    throw SqlError(QStringLiteral("%1: %2").arg(what, message).toStdString(), code);
}

void SqlConnection::exec(const QString& sql)
{
    const QByteArray text = utf8(sql);
    char* error = nullptr;
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        const int code = sqlite3_extended_errcode(m_db);
        if (code == SQLITE_AUTH && m_writeRefusal)
            throw SqlError(m_writeRefusal->toStdString(), code);
        throw SqlError(QStringLiteral("\"%1\" failed: %2").arg(sql, message).toStdString(), code);
    }
}

void SqlConnection::refuseWrites(const QString& reason)
{
    m_writeRefusal = reason;
    // The authorizer is asked while a statement is prepared: the kept statements go, and
    // installing it expires the ones in use, which are prepared again under it.
    finalizeKept();
    sqlite3_set_authorizer(m_db, &refuseStoreWrites, nullptr);
}

void SqlConnection::allowWrites()
{
    m_writeRefusal.reset();
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

int SqlConnection::execute(const QString& sql, const std::vector<SqlValue>& args)
{
    SqlStatement st(*this, sql);
    st.bindAll(args);
    st.run();
    return sqlite3_changes(m_db);
}

std::vector<SqlRow> SqlConnection::query(const QString& sql, const std::vector<SqlValue>& args)
{
    SqlStatement st(*this, sql);
    st.bindAll(args);
    std::vector<SqlRow> rows;
    while (st.step())
        rows.push_back(st.row());
    return rows;
}

qint64 SqlConnection::queryCount(const QString& sql, const std::vector<SqlValue>& args)
{
    SqlStatement st(*this, sql);
    st.bindAll(args);
    if (!st.step() || st.columnCount() == 0)
        return 0;
    return st.column(0).toInteger();
}

bool SqlConnection::tableExists(const QString& name)
{
    SqlStatement st(*this, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"));
    st.bind(1, name);
    return st.step();
}

qint64 SqlConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int SqlConnection::userVersion()
{
    return int(queryCount(QStringLiteral("PRAGMA user_version")));
}

void SqlConnection::setUserVersion(int version)
{
    // PRAGMA takes no bound arguments; the number is ours, never outside input.
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool SqlConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqlConnection::backupTo(const QString& destination)
{
    SqlConnection target(destination, Mode::ReadWriteCreate);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", m_db, "main");
    if (!backup)
        target.throwError(QStringLiteral("backup of %1 could not start").arg(m_path));
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        throw SqlError(QStringLiteral("backup of %1 failed: %2")
                           .arg(m_path, QString::fromUtf8(sqlite3_errstr(rc)))
                           .toStdString(),
                       rc);
    }
}

namespace {
// The page cache of a connection while it checks the store, in KiB.
constexpr int kIntegrityCheckCacheKiB = 256;
} // namespace

QString SqlConnection::integrityCheck()
{
    // integrity_check, not quick_check: only it reads every index against its table, so an
    // index that lost entries is found.
    // It walks the whole file once, in the background while the user works: the default page
    // cache (2 MiB) would fill with pages it seldom reads again, on top of the application's
    // peak memory while it runs. The pages it does revisit come back from the system's cache.
    exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kIntegrityCheckCacheKiB));
    SqlStatement st(*this, QStringLiteral("PRAGMA integrity_check(1)"));
    return st.step() ? st.columnText(0) : QStringLiteral("no answer");
}

void SqlConnection::interrupt()
{
    sqlite3_interrupt(m_db);
}

// ---- SqlTransaction ---------------------------------------------------------------------

SqlTransaction::SqlTransaction(SqlConnection& connection, Kind kind) : m_connection(connection)
{
    // Refused before BEGIN waits for the write lock that the restore's own connection holds.
    if (kind != Kind::Deferred && !m_connection.inTransaction() && m_connection.writeRefusal())
        throw SqlError(m_connection.writeRefusal()->toStdString(), SQLITE_AUTH);
    if (m_connection.inTransaction()) {
        // SQLite nests savepoints of one name: each release or rollback names the innermost.
        m_connection.execute(QStringLiteral("SAVEPOINT nested_write"));
        m_nested = true;
        m_active = true;
        return;
    }
    switch (kind) {
    case Kind::Deferred:
        m_connection.execute(QStringLiteral("BEGIN DEFERRED"));
        break;
    case Kind::Immediate:
        m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case Kind::Exclusive:
        m_connection.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        break;
    }
    m_active = true;
}

SqlTransaction::~SqlTransaction()
{
    if (m_active) {
        try {
            rollback();
        } catch (const std::exception& e) {
            qWarning() << "rollback failed:" << e.what();
        }
    }
}

void SqlTransaction::commit()
{
    m_connection.execute(m_nested ? QStringLiteral("RELEASE nested_write") : QStringLiteral("COMMIT"));
    m_active = false;
}

void SqlTransaction::rollback()
{
    m_active = false;
    if (!m_connection.inTransaction())
        return;  // an error already ended the whole transaction
    if (m_nested) {
        m_connection.exec(QStringLiteral("ROLLBACK TO nested_write"));
        m_connection.exec(QStringLiteral("RELEASE nested_write"));
    } else {
        m_connection.exec(QStringLiteral("ROLLBACK"));
    }
}

std::optional<SqlRow> firstRow(SqlConnection& db, const QString& sql, const std::vector<SqlValue>& args)
{
    SqlStatement st(db, sql);
    st.bindAll(args);
    if (!st.step())
        return std::nullopt;
    return st.row();
}
