/*
 * Damages a store file's index in two ways and turns a store's content into text that tests can
 * compare. The two damaging functions work on the file through their own SQLite connections, and
 * each scope closes its connection before the next step opens the file again. The other two work
 * on an open store through its backup export and import.
 */
#include "support/store_files.h"

#include "data/app_database.h"
#include "data/sql_connection.h"

#include <nlohmann/json.hpp>

#include <QtCore/QBuffer>
#include <QtCore/QFile>

bool damageStoreIndex(const QString& file, const char* index)
{
    int root = 0;
    int pageSize = 0;
    {
        SqlConnection raw(file, SqlConnection::Mode::ReadWrite);
        // Every committed page into the main file first, so the damage is not undone by the log.
        raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // SQLite numbers pages from 1 and keeps the schema table's root on page 1, so a root of 1
        // or less cannot belong to an index and is refused below.
        root = int(raw.queryCount(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                                  {QString::fromLatin1(index)}));
        pageSize = int(raw.queryCount(QStringLiteral("PRAGMA page_size")));
    }
    QFile f(file);
    if (root <= 1 || !f.open(QIODevice::ReadWrite))
        return false;
    // With root 5 and 4096-byte pages the write starts at byte 16384. Zero is no valid b-tree page
    // type, so the index page becomes unreadable while table pages stay as they were.
    return f.seek(qint64(root - 1) * pageSize) && f.write(QByteArray(4, '\0')) == 4;
}

bool dropStoreIndexEntries(const QString& file, const char* index)
{
    const QString name = QString::fromLatin1(index);
    QString definition;
    {
        SqlConnection raw(file, SqlConnection::Mode::ReadWrite);
        const auto row = firstRow(raw, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {name});
        if (!row || row->value(0).isNull())
            return false;
        definition = row->value(0).toText();
        // A partial index already has its WHERE, and a second one appended below would not parse.
        if (definition.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive))
            return false;
        // Read as a partial index no row belongs to, the index is rebuilt empty.
        raw.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        raw.execute(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"), {definition + QStringLiteral(" WHERE 0"), name});
        raw.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    }
    {
        // A new connection parses the changed schema; the earlier one still holds the full
        // definition in memory.
        SqlConnection raw(file, SqlConnection::Mode::ReadWrite);
        raw.exec(QStringLiteral("REINDEX ") + name);
        raw.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        // The original text returns after the rebuild, so the schema describes a full index over
        // an empty tree.
        raw.execute(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"), {definition, name});
        raw.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
        raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    SqlConnection check(file, SqlConnection::Mode::ReadWrite);
    return check.queryCount(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ? AND sql = ?"), {name, definition}) == 1;
}

QString storeContent(AppDatabase& store)
{
    nlohmann::ordered_json document = store.backup().exportJson();
    document.erase("exportedAt");
    return QString::fromStdString(document.dump());
}

QString backupRoundTrip(AppDatabase& store)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // Export and import are caught apart so that the prefix names the half that failed.
    try {
        store.backup().exportJsonTo(file);
    } catch (const std::exception& e) {
        return QStringLiteral("export: ") + QString::fromUtf8(e.what());
    }
    try {
        store.backup().importJsonText(std::string_view(file.data().constData(), size_t(file.data().size())));
    } catch (const std::exception& e) {
        return QStringLiteral("import: ") + QString::fromUtf8(e.what());
    }
    return {};
}
