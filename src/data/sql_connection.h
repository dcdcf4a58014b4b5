#pragma once

#include "data/record_text.h"
#include "data/record_text_list.h"

#include <QtCore/QAnyStringView>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The thin layer over SQLite's C interface. Nothing else in the code base calls sqlite3_*.
// Every statement binds its arguments; SQL text is only ever composed from fixed names.

// A failure reported by SQLite (or by this layer). `sqliteCode` is SQLite's primary result code.
class SqlError : public std::runtime_error
{
public:
    SqlError(const std::string& message, int sqliteCode)
        : std::runtime_error(message), m_code(sqliteCode) {}
    int sqliteCode() const { return m_code; }
    bool isConstraintViolation() const;

private:
    int m_code;
};

// One value of a column or argument: NULL, integer, real, text or blob.
class SqlValue
{
public:
    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    SqlValue(T v) : m_v(qint64(v)) {}
    SqlValue(bool v) : m_v(qint64(v ? 1 : 0)) {}
    SqlValue(double v) : m_v(v) {}
    SqlValue(const QString& v) : m_v(v) {}
    SqlValue(const RecordText& v) : m_v(v.toString()) {}
    SqlValue(const char* v) : m_v(QString::fromUtf8(v)) {}
    SqlValue(const QByteArray& v) : m_v(v) {}

    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind() const { return Kind(m_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isReal() const { return kind() == Kind::Real; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBlob() const { return kind() == Kind::Blob; }
    bool isNumber() const { return isInteger() || isReal(); }

    // Exact accessors: only valid for the matching kind.
    qint64 integer() const { return std::get<qint64>(m_v); }
    double real() const { return std::get<double>(m_v); }
    const QString& text() const { return std::get<QString>(m_v); }
    const QByteArray& blob() const { return std::get<QByteArray>(m_v); }
    // Moves the text out (only valid for a text); the value keeps an empty text.
    QString takeText() { return std::move(std::get<QString>(m_v)); }

    // Loose readings: integers and reals convert to each other, text is shown as is,
    // numbers are shown in their shortest decimal form, NULL reads as 0 or "".
    qint64 toInteger() const;
    double toReal() const;
    QString toText() const;

    friend bool operator==(const SqlValue& a, const SqlValue& b) { return a.m_v == b.m_v; }

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> m_v;
};

// A result row: column names and values in the order the query returned them.
class SqlRow
{
public:
    void append(QString name, SqlValue value);
    void reserve(size_t columns)
    {
        m_names.reserve(columns);
        m_values.reserve(columns);
    }
    int size() const { return int(m_values.size()); }
    const QString& name(int i) const { return m_names[size_t(i)]; }
    const SqlValue& value(int i) const { return m_values[size_t(i)]; }
    // The value of a named column; NULL when the row has no such column.
    const SqlValue& value(QStringView name) const;
    bool contains(QStringView name) const;
    // Replaces or appends a named value.
    void set(QStringView name, SqlValue value);

private:
    friend class SqlStatement;
    int indexOf(QStringView name) const;

    std::vector<QString> m_names;
    std::vector<SqlValue> m_values;
    // Records read their columns in the order a query returns them, so a look-up starts
    // where the previous one ended: a row is read in one pass instead of one scan per field.
    mutable size_t m_nextLookup = 0;
    // Whether every name occurs once (-1: not known yet). Only then may a look-up start
    // past the first column and still find the first column of that name.
    mutable signed char m_namesUnique = -1;
};

class SqlConnection;

// Texts that a column repeats from row to row (a phone model, an issue, an empty note),
// kept once and shared by every row that holds them: a long read then converts and
// allocates each of them once. A column whose texts rarely repeat is left alone.
class SqlTextCache
{
    // Open addressing over the kept texts themselves: a slot holds a text's hash beside its
    // block, so a look-up that finds its text touches the slot and the block (whose reference
    // it takes anyway) and nothing else, and compares the characters in place.
    struct Slot
    {
        quint64 hash = 0;
        RecordText text;  // the null text while the slot is free
    };

public:
    // The texts several caches keep in common: readers that read parts of one table side by
    // side each keep a cache of their own (a look-up that hits takes no lock), and a text one
    // of them meets first is taken from here, so the rows of every part share one block per
    // text as the rows of one read of the whole table do. Safe to use from several threads.
    class Common
    {
    public:
        Common();
        ~Common();
        Common(const Common&) = delete;
        Common& operator=(const Common&) = delete;

        // The kept text equal to `utf8`, or a new one kept from now on. A reader never waits
        // for another here: while the column's texts are in use, it gets a text of its own.
        RecordText shared(int column, std::string_view utf8, quint64 hash);

    private:
        struct Stripe;
        std::unique_ptr<Stripe[]> m_stripes;
    };

    SqlTextCache() = default;
    // A cache whose new texts come from (and go into) `common`, which outlives it.
    explicit SqlTextCache(Common* common) : m_common(common) {}

    QString text(int column, std::string_view utf8) { return shared(column, utf8).toString(); }
    // The same text as a record holds it: a hit costs one reference to the kept block.
    RecordText shared(int column, std::string_view utf8);

    // The lists of texts a column repeats (a ticket's attachments, its empty list of photos),
    // kept once per stored text as they are read: the kept list equal to the one stored as
    // `utf8`, or none; and one read from `utf8`, kept from now on.
    const RecordTextList* list(int column, std::string_view utf8);
    void keepList(int column, std::string_view utf8, const RecordTextList& list);

    // Looking a row's texts up ahead. A column that keeps thousands of texts (a customer's
    // name or phone) finds each in a slot and a block that are rarely still in the processor's
    // cache: two waits on memory per text, one after the other. A reader that names the texts
    // of a row first (prepare for each of them, then probe for each) has the slots and then
    // the blocks brought in side by side while it goes on, and the shared() of each text in
    // that row finds them there. beginRow() starts every row of a reader that does so, since
    // the store hands each row's texts over in the same place. Nothing else changes: shared()
    // gives the same text with or without it.
    bool looksAhead() const { return m_lookAheadColumns > 0; }
    void beginRow() { ++m_row; }
    // Whether the texts of this column are looked up ahead (it keeps many).
    bool looksAheadAt(int column) const
    {
        if (size_t(column) >= m_columns.size())
            return false;
        const Column& c = m_columns[size_t(column)];
        return !c.off && c.slots.size() >= kLookAheadSlots;
    }
    void prepare(int column, std::string_view utf8);
    void probe(int column);
    // The stored text prepare() named for this column in this row and shared() has not taken
    // yet (never an empty one), which the row still holds where it was named; none otherwise.
    std::optional<std::string_view> named(int column) const
    {
        if (size_t(column) >= m_columns.size())
            return std::nullopt;
        const Column& c = m_columns[size_t(column)];
        if (c.preparedRow != m_row || !c.preparedText)
            return std::nullopt;
        return std::string_view(c.preparedText, c.preparedSize);
    }

private:
    // A column's slots past this many are looked up ahead: smaller ones stay in the
    // processor's cache between rows, and naming their texts first would only cost the naming.
    static constexpr size_t kLookAheadSlots = 8192;

    static size_t find(const std::vector<Slot>& slots, quint64 hash, std::string_view utf8);
    // Keeps `text` in the free slot `at` that find() gave, growing the slots while over half
    // full so probes stay short.
    static void keep(std::vector<Slot>& slots, size_t& texts, size_t at, quint64 hash, const RecordText& text);

    struct Column
    {
        std::vector<Slot> slots;
        size_t texts = 0;
        qint64 lookups = 0;
        qint64 hits = 0;
        bool off = false;
        // The text prepare() named in row `preparedRow`, its hash and (once probed) its slot.
        const char* preparedText = nullptr;
        size_t preparedSize = 0;
        quint64 preparedHash = 0;
        size_t preparedSlot = 0;
        quint64 preparedRow = 0;
        bool probed = false;
    };
    std::vector<Column> m_columns;
    struct KeptList
    {
        quint64 hash = 0;
        std::string stored;
        RecordTextList list;
    };
    struct ListColumn
    {
        std::vector<KeptList> lists;  // a few, looked through in turn
        qint64 lookups = 0;
        qint64 hits = 0;
        bool off = false;
    };
    std::vector<ListColumn> m_lists;
    Common* m_common = nullptr;
    quint64 m_row = 0;
    int m_lookAheadColumns = 0;  // columns whose slots are many enough to look up ahead
};

// A statement a connection keeps prepared under its text.
struct SqlKeptStatement
{
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
};

// One value of a statement's current row as SQLite stores it, asked of SQLite once: its
// storage class and, for an integer, a real or a text, the value itself. A text's bytes are
// SQLite's own, valid until the statement steps, is reset or ends; a blob carries its kind only.
struct SqlStoredValue
{
    SqlValue::Kind kind = SqlValue::Kind::Null;
    qint64 integer = 0;     // an integer's
    double real = 0.0;      // a real's
    std::string_view utf8;  // a text's, in UTF-8 (empty for an empty text)
};

// A prepared statement. Steps through rows; resets and rebinds for reuse.
class SqlStatement
{
public:
    SqlStatement(SqlConnection& connection, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement(SqlStatement&& other) noexcept;

    // 1-based, as in SQLite.
    // A real that is not finite throws StoreError("NUMBER_NOT_FINITE"): the store never holds one.
    SqlStatement& bind(int index, const SqlValue& value);
    SqlStatement& bindAll(const std::vector<SqlValue>& values);
    // Binds UTF-8 text as it is, without a round trip through QString (bulk imports).
    SqlStatement& bindUtf8(int index, std::string_view text);
    // True while a row is available; false once the statement is done.
    bool step();
    // Runs the statement to its end, ignoring rows.
    void run();
    // As run(), but a constraint the statement would break (a taken id or unique value, a
    // missing value) is answered with false instead of an error: the statement changed
    // nothing, and the transaction around it goes on.
    bool runUnlessConstraint();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    // Whether the column is named `name`, compared without building a text for the name.
    bool columnNamed(int i, QAnyStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    SqlValue column(int i) const;
    qint64 columnInteger(int i) const;
    double columnReal(int i) const;
    QString columnText(int i) const;
    // The column's text as SQLite holds it, in UTF-8 (bulk exports).
    std::string_view columnUtf8(int i) const;
    // SQLite's storage class of the column in the current row.
    SqlValue::Kind columnKind(int i) const;
    // The column's kind and value together, as columnKind() and then columnInteger(),
    // columnReal() or columnUtf8() give them: a reader that takes every column of many rows
    // asks once per value.
    SqlStoredValue columnStored(int i) const;
    bool columnIsNull(int i) const;
    SqlRow row() const;
    // The current row's values into `row`, which holds an earlier row of this same
    // statement (from row()): stepping through many rows then costs the values only.
    void readValues(SqlRow& row, SqlTextCache* texts = nullptr) const;
    // One column of the current row into `value`; texts through `texts` when given. An
    // empty text is the null QString, which costs nothing.
    void readValue(int i, SqlValue& value, SqlTextCache* texts = nullptr) const;
    // A text column of the current row as readValue reads it (only for a text).
    QString readText(int i, SqlTextCache* texts = nullptr) const;
    // The same text as a record's field holds it.
    RecordText readRecordText(int i, SqlTextCache* texts = nullptr) const;
    // As readText() and readRecordText(), for the bytes columnStored() gave for column `i`.
    static QString readText(int i, std::string_view utf8, SqlTextCache* texts);
    static RecordText readRecordText(int i, std::string_view utf8, SqlTextCache* texts);

private:
    SqlConnection* m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    // The connection's entry that keeps this statement prepared under its text, held while
    // this object uses it; none for a statement that is finalized when it ends.
    SqlKeptStatement* m_kept = nullptr;
};

// One open database file.
class SqlConnection
{
public:
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly };

    SqlConnection(const QString& path, Mode mode);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // Runs one or more statements without arguments or results.
    void exec(const QString& sql);
    // Runs one statement with arguments; returns the number of rows changed.
    int execute(const QString& sql, const std::vector<SqlValue>& args = {});
    // All rows of a query.
    std::vector<SqlRow> query(const QString& sql, const std::vector<SqlValue>& args = {});
    // The first value of the first row as an integer: reals truncated, texts parsed as
    // decimal integers, anything else (and no row at all) 0.
    qint64 queryCount(const QString& sql, const std::vector<SqlValue>& args = {});
    bool tableExists(const QString& name);

    qint64 lastInsertRowId() const;
    int userVersion();
    void setUserVersion(int version);
    bool inTransaction() const;

    // Copies this database, WAL content included, into a new file at `destination`
    // through SQLite's online backup.
    void backupTo(const QString& destination);
    // "ok" when PRAGMA integrity_check finds nothing wrong; else its first finding. Throws
    // when the check itself cannot run (a file too damaged to read).
    QString integrityCheck();
    // Prepares again the kept statements SQLite marked expired (a temporary trigger put in or
    // dropped, a function registered again: each would be prepared again on its next run), so
    // that their next run costs no more than usual. One that fails to prepare is left as it is: its next run
    // reports why. The number prepared again.
    int prepareExpiredAgain();
    // Makes a statement running on this connection (from another thread) stop soon with an
    // error; safe to call from any thread while the connection is open.
    void interrupt();

    // While refused, every write to the store through this connection fails at once with an
    // SqlError whose text is `reason`: a statement that would insert, update or delete a row
    // of the store, and a transaction begun to write, before it waits for the write lock.
    // Reads and the connection's temporary tables stay open. A restore running on another
    // connection holds it, so that nothing the user is told was saved is written over.
    void refuseWrites(const QString& reason);
    void allowWrites();
    const std::optional<QString>& writeRefusal() const { return m_writeRefusal; }

    [[noreturn]] void throwError(const QString& what) const;

private:
    friend class SqlStatement;
    // Statements are kept prepared once they have run: an operation runs the same few
    // statements each time, and preparing one costs more than running it. A statement comes
    // back reset, with its arguments cleared; one in use is never handed out twice.
    // They are kept under their text as the caller gives it: finding one converts nothing,
    // nor hashes a constant text (see m_keptAt), and a statement in use stays in its entry (marked so),
    // so that handing it back costs no second look-up.
    static constexpr size_t kKeptStatements = 96;
    // The kept statement of `sql`, now marked in use, or none (not kept, or in use already).
    SqlKeptStatement* takePrepared(const QString& sql);
    // Keeps `statement`, just prepared from the whole of `sql`, marked in use; none when
    // `sql` is kept already (then in use by another user).
    SqlKeptStatement* keepPrepared(const QString& sql, sqlite3_stmt* statement);
    void giveBack(SqlKeptStatement& kept);
    // Finalizes the kept statements not in use.
    void finalizeKept();

    struct TextHash
    {
        size_t operator()(const QString& text) const noexcept { return size_t(qHash(text)); }
    };

    QString m_path;
    sqlite3* m_db = nullptr;
    // Node-based, so an entry stays where it is while statements are added and removed
    // around it.
    std::unordered_map<QString, SqlKeptStatement, TextHash> m_kept;
    using KeptEntry = std::pair<const QString, SqlKeptStatement>;
    // The same entries by where their text's characters lie. Most texts are constants, each
    // given as the same characters every time, and a text found by its address is neither
    // hashed nor compared: the entry's own text holds those characters, so they stay alive
    // and unchanged while it is kept, and a text of the same length at the same address is
    // that text. Any other text is found by its characters as before.
    std::unordered_map<const QChar*, KeptEntry*> m_keptAt;
    void forgetKept(std::unordered_map<QString, SqlKeptStatement, TextHash>::iterator entry);
    std::optional<QString> m_writeRefusal;
};

// The first row that `sql` answers with `args` bound, or none.
std::optional<SqlRow> firstRow(SqlConnection& db, const QString& sql, const std::vector<SqlValue>& args);

// Begins a transaction; rolls it back on destruction unless committed. An exception
// thrown inside the scope therefore never leaves half a change behind. Begun inside another
// transaction it is a savepoint of that one: its commit keeps its rows for the outer commit,
// its rollback undoes only them, so a store write can ride inside a caller's transaction
// (the data version written beside it) and still be all or nothing on its own.
class SqlTransaction
{
public:
    enum class Kind { Deferred, Immediate, Exclusive };
    explicit SqlTransaction(SqlConnection& connection, Kind kind = Kind::Immediate);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    SqlConnection& m_connection;
    bool m_active = false;
    bool m_nested = false;
};
