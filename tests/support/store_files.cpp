#include "support/store_files.h"

#include "data/sql_connection.h"

#include <QtCore/QFile>

bool damageStoreIndex(const QString& file, const char* index)
{
    int root = 0;
    int pageSize = 0;
    {
        SqlConnection raw(file, SqlConnection::Mode::ReadWrite);
        // Every committed page into the main file first, so the damage is not undone by the log.
        raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        root = int(raw.queryCount(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                                  {QString::fromLatin1(index)}));
        pageSize = int(raw.queryCount(QStringLiteral("PRAGMA page_size")));
    }
    QFile f(file);
    if (root <= 1 || !f.open(QIODevice::ReadWrite))
        return false;
    return f.seek(qint64(root - 1) * pageSize) && f.write(QByteArray(4, '\0')) == 4;
}
