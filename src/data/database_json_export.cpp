// The backup document written as the store is read: the plan of tables and columns, a JSON
// text writer in the layout nlohmann gives, and the export itself inside one read snapshot.
#include "data/database_json.h"
#include "data/shaped_export.h"
#include "data/json_progress_counter.h"

#include "data/app_database.h"
#include "data/import_checks.h"
#include "data/json_limits.h"
#include "data/json_stream.h"
#include "data/schema.h"
#include "data/schema_upgrades.h"
#include "data/row_writes.h"
#include "platform/clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

QString exportedAtText()
{
    // The clock holds milliseconds, so the microsecond digits never appear.
    return Clock::instance().nowLocal().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// ---- reading for the export -------------------------------------------------------------

struct ExportedTable
{
    std::string member;
    const Schema::Table* table;
    std::vector<std::string> keys;
    QString sql;
};

const std::vector<ExportedTable>& exportPlan()
{
    static const std::vector<ExportedTable> plan = [] {
        std::vector<ExportedTable> tables;
        for (const auto& [member, tableName] : DatabaseJson::exportedTables()) {
            ExportedTable t{member.toStdString(), &Schema::table(tableName), {}, {}};
            QStringList names;
            for (const Schema::Column& c : t.table->columns) {
                names << quotedIdentifier(c.name);
                t.keys.push_back(c.name.toStdString());
            }
            t.sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY id ASC")
                        .arg(names.join(QLatin1Char(',')), quotedIdentifier(t.table->name));
            tables.push_back(std::move(t));
        }
        return tables;
    }();
    return plan;
}

// A stored text as a backup can carry it. The store may hold bytes that are not UTF-8
// (written by another program or damaged); they become replacement characters, so the
// backup can still be written, and the log says where.
std::string_view exportableText(std::string_view raw, std::string& scratch, const char* table,
                                const std::string& column, const SqlStatement& st)
{
    if (isValidUtf8(raw))
        return raw;
    scratch = QString::fromUtf8(raw.data(), qsizetype(raw.size())).toStdString();
    qWarning().noquote() << QStringLiteral("Backup export: %1 row %2, column %3 holds text that is not UTF-8; "
                                           "written with replacement characters")
                                .arg(QLatin1String(table))
                                .arg(st.columnInteger(0))
                                .arg(QString::fromStdString(column));
    return scratch;
}

void logUnfiniteReal(const char* table, const std::string& column, const SqlStatement& st)
{
    qWarning().noquote() << QStringLiteral("Backup export: %1 row %2, column %3 holds a number that is not finite; "
                                           "written as null")
                                .arg(QLatin1String(table))
                                .arg(st.columnInteger(0))
                                .arg(QString::fromStdString(column));
}

qint64 exportedRowCount(SqlConnection& db)
{
    qint64 total = 0;
    for (const ExportedTable& t : exportPlan())
        total += db.queryCount(QStringLiteral("SELECT COUNT(*) FROM ") + quotedIdentifier(t.table->name));
    return total;
}

// ---- writing JSON text as it is read ----------------------------------------------------

// Writes JSON text in the layout nlohmann's dump gives (the same indentation, separators,
// escapes and number forms), through a buffer, so a backup of any size is never held whole.
class JsonTextWriter final : public ExportJsonWriter
{
public:
    JsonTextWriter(QIODevice& out, int indent) : m_out(out), m_indent(indent)
    {
        m_buffer.reserve(kFlushAt + 4096);
    }

    void beginObject() override { open('{'); }
    void endObject() override { close('}'); }
    void beginArray() override { open('['); }
    void endArray() override { close(']'); }

    void beginRawString() override
    {
        element();
        m_buffer += '"';
    }
    void rawStringPiece(std::string_view piece) override
    {
        m_buffer.append(piece);
        flushWhenFull();
    }
    void endRawString() override { m_buffer += '"'; }

    void key(std::string_view name) override
    {
        element();
        escaped(m_buffer, name);
        m_buffer += m_indent >= 0 ? ": " : ":";
        m_afterKey = true;
    }
    // What key() writes for a member of the innermost open object, taken once: the rows of
    // a table repeat the same members at the same depth, a million times in a large backup.
    std::string memberPrefix(std::string_view name, bool first) const
    {
        std::string prefix;
        if (!first)
            prefix += ',';
        if (m_indent >= 0) {
            prefix += '\n';
            prefix.append(size_t(m_indent) * m_counts.size(), ' ');
        }
        escaped(prefix, name);
        prefix += m_indent >= 0 ? ": " : ":";
        return prefix;
    }
    // A key through its prefix, in the place memberPrefix was asked for.
    void prefixedKey(const std::string& prefix)
    {
        m_buffer += prefix;
        ++m_counts.back();
        m_afterKey = true;
    }
    void null()
    {
        element();
        m_buffer += "null";
    }
    void integer(long long v) override
    {
        element();
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        m_buffer.append(digits, size_t(end - digits));
    }
    void real(double v)
    {
        element();
        if (!std::isfinite(v)) {
            m_buffer += "null";
            return;
        }
        char digits[64];
        // Whole amounts (most money in a store) below 10^15: dump writes their digits and ".0"
        // (-0 keeps its sign), which the integer conversion gives far faster than the shortest
        // form search.
        if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
            char* whole = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(v)).ptr;
            *whole++ = '.';
            *whole++ = '0';
            m_buffer.append(digits, size_t(whole - digits));
            return;
        }
        const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
        m_buffer.append(digits, size_t(end - digits));
    }
    void string(std::string_view text) override
    {
        element();
        escaped(m_buffer, text);
    }

    void flush()
    {
        if (m_buffer.empty())
            return;
        if (m_out.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
            throw std::runtime_error(
                QStringLiteral("The backup could not be written: %1").arg(m_out.errorString()).toStdString());
        m_buffer.clear();
    }
    void flushWhenFull() override
    {
        if (m_buffer.size() >= kFlushAt)
            flush();
    }

private:
    static constexpr size_t kFlushAt = size_t(1) << 16;

    // Before every value or member: the comma and line break its place needs.
    void element()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (m_counts.empty())
            return;
        if (m_counts.back()++ > 0)
            m_buffer += ',';
        if (m_indent >= 0) {
            m_buffer += '\n';
            m_buffer.append(size_t(m_indent) * m_counts.size(), ' ');
        }
    }
    void open(char bracket)
    {
        element();
        m_buffer += bracket;
        m_counts.push_back(0);
    }
    void close(char bracket)
    {
        const bool empty = m_counts.back() == 0;
        m_counts.pop_back();
        if (!empty && m_indent >= 0) {
            m_buffer += '\n';
            m_buffer.append(size_t(m_indent) * m_counts.size(), ' ');
        }
        m_buffer += bracket;
    }
    static void escaped(std::string& out, std::string_view s)
    {
        static const char* const hex = "0123456789abcdef";
        out += '"';
        size_t from = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // Eight bytes at a time while none is a control character, a quote or a backslash.
            while (s.size() - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, s.data() + i, sizeof word);
                constexpr std::uint64_t ones = 0x0101010101010101ull;
                constexpr std::uint64_t highs = 0x8080808080808080ull;
                const std::uint64_t quotes = word ^ (ones * '"');
                const std::uint64_t slashes = word ^ (ones * '\\');
                const std::uint64_t special = ((word - ones * 0x20) & ~word) | ((quotes - ones) & ~quotes)
                                            | ((slashes - ones) & ~slashes);
                if (special & highs)
                    break;
                i += 8;
            }
            if (i == s.size())
                break;
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            out.append(s.data() + from, i - from);
            from = i + 1;
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
                break;
            }
        }
        out.append(s.data() + from, s.size() - from);
        out += '"';
    }

    QIODevice& m_out;
    int m_indent;
    std::string m_buffer;
    std::vector<int> m_counts;  // members or elements written in each open container
    bool m_afterKey = false;
};

} // namespace

Json JsonBackup::exportJson()
{
    SqlConnection& db = m_store.database();
    // One read transaction: a backup taken while the user edits sees one moment of every table.
    SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
    Json document = Json::object();
    // Room for every member up front: an object's members are pairs with a constant key, which
    // a growing vector copies rather than moves, and a copy of a member is a deep copy of the
    // whole table read before it (a large workshop's document was copied several times over).
    document.get_ref<Json::object_t&>().reserve(exportPlan().size() + 3);
    document["version"] = DatabaseJson::kFormatVersion;
    document["exportedAt"] = nullptr;
    std::string scratch;
    for (const ExportedTable& t : exportPlan()) {
        const auto& keys = t.keys;
        const std::string tableName = t.table->name.toStdString();
        SqlStatement st(db, t.sql);
        Json list = Json::array();
        while (st.step()) {
            Json row = Json::object();
            auto& object = row.get_ref<Json::object_t&>();
            object.reserve(keys.size());
            for (size_t i = 0; i < keys.size(); ++i) {
                const int col = int(i);
                switch (st.columnKind(col)) {
                case SqlValue::Kind::Null:
                    object.emplace_back(keys[i], nullptr);
                    break;
                case SqlValue::Kind::Integer:
                    object.emplace_back(keys[i], st.columnInteger(col));
                    break;
                case SqlValue::Kind::Real: {
                    const double v = st.columnReal(col);
                    if (std::isfinite(v)) {
                        object.emplace_back(keys[i], v);
                    } else {
                        logUnfiniteReal(tableName.c_str(), keys[i], st);
                        object.emplace_back(keys[i], nullptr);
                    }
                    break;
                }
                case SqlValue::Kind::Text:
                case SqlValue::Kind::Blob:
                    object.emplace_back(keys[i],
                                        std::string(exportableText(st.columnUtf8(col), scratch, tableName.c_str(), keys[i], st)));
                    break;
                }
            }
            list.push_back(std::move(row));
        }
        document[t.member] = std::move(list);
    }
    Json settings = Json::object();
    SqlStatement st(db, QStringLiteral("SELECT key, value FROM settings ORDER BY key"));
    while (st.step()) {
        const QString key = st.column(0).toText();
        if (!DatabaseJson::isInstallationSecretSetting(key))
            settings[key.toStdString()] = st.column(1).toText().toStdString();
    }
    document["settings"] = std::move(settings);
    snapshot.commit();
    document["exportedAt"] = exportedAtText().toStdString();
    return document;
}

void JsonBackup::exportJsonTo(QIODevice& out, int indent, const DatabaseJson::Progress& progress)
{
    exportShapedJsonTo(m_store, out, indent, progress, ExportShape());
}

void exportShapedJsonTo(AppDatabase& store, QIODevice& out, int indent, const DatabaseJson::Progress& progress,
                        const ExportShape& shape)
{
    exportShapedJsonTo(store.database(), out, indent, progress, shape);
}

void exportShapedJsonTo(SqlConnection& db, QIODevice& out, int indent, const DatabaseJson::Progress& progress,
                        const ExportShape& shape)
{
    SqlTransaction snapshot(db, SqlTransaction::Kind::Deferred);
    // The first read fixes the moment the whole document shows; the time is taken there,
    // since the text goes out before the last table is read.
    DatabaseJsonRows::ProgressCounter counter(progress, exportedRowCount(db));
    const std::string exportedAt = exportedAtText().toStdString();

    JsonTextWriter w(out, indent);
    w.beginObject();
    w.key("version");
    w.integer(DatabaseJson::kFormatVersion);
    w.key("exportedAt");
    w.string(exportedAt);
    std::string scratch;
    for (const ExportedTable& t : exportPlan()) {
        const std::string tableName = t.table->name.toStdString();
        w.key(t.member);
        w.beginArray();
        SqlStatement st(db, t.sql);
        const size_t columns = t.keys.size();
        std::vector<std::string> prefixes;
        while (st.step()) {
            w.beginObject();
            if (prefixes.empty()) {
                for (size_t i = 0; i < columns; ++i)
                    prefixes.push_back(w.memberPrefix(t.keys[i], i == 0));
            }
            for (size_t i = 0; i < columns; ++i) {
                const int col = int(i);
                w.prefixedKey(prefixes[i]);
                switch (st.columnKind(col)) {
                case SqlValue::Kind::Null:
                    w.null();
                    break;
                case SqlValue::Kind::Integer:
                    w.integer(st.columnInteger(col));
                    break;
                case SqlValue::Kind::Real: {
                    const double v = st.columnReal(col);
                    if (!std::isfinite(v))
                        logUnfiniteReal(tableName.c_str(), t.keys[i], st);
                    w.real(v);
                    break;
                }
                case SqlValue::Kind::Text:
                case SqlValue::Kind::Blob:
                    w.string(exportableText(st.columnUtf8(col), scratch, tableName.c_str(), t.keys[i], st));
                    break;
                }
            }
            w.endObject();
            w.flushWhenFull();
            counter.step();
        }
        w.endArray();
    }
    static const std::string kKey = "key";
    static const std::string kValue = "value";
    if (shape.settingsKeys) {
        // A chosen few rows in a fixed order: read first, so that an empty set leaves the
        // member out.
        std::vector<std::pair<std::string, std::string>> rows;
        SqlStatement st(db, QStringLiteral("SELECT value FROM settings WHERE key = ?1"));
        for (const QString& wanted : *shape.settingsKeys) {
            if (DatabaseJson::isInstallationSecretSetting(wanted))
                continue;
            st.reset();
            st.bind(1, wanted);
            if (st.step())
                rows.emplace_back(wanted.toStdString(),
                                  std::string(exportableText(st.columnUtf8(0), scratch, "settings", kValue, st)));
        }
        if (!rows.empty()) {
            w.key("settings");
            w.beginObject();
            for (const auto& [key, value] : rows) {
                w.key(key);
                w.string(value);
            }
            w.endObject();
        }
    } else {
        w.key("settings");
        w.beginObject();
        SqlStatement st(db, QStringLiteral("SELECT key, value FROM settings ORDER BY key"));
        std::string keyScratch;
        while (st.step()) {
            const std::string_view key = exportableText(st.columnUtf8(0), keyScratch, "settings", kKey, st);
            if (DatabaseJson::isInstallationSecretSetting(QString::fromUtf8(key.data(), qsizetype(key.size()))))
                continue;
            w.key(key);
            w.string(exportableText(st.columnUtf8(1), scratch, "settings", kValue, st));
        }
        w.endObject();
    }
    if (shape.appendix)
        shape.appendix(db, w);
    w.endObject();
    snapshot.commit();
    w.flush();
    counter.finish();
}
