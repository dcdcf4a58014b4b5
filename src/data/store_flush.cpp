#include "data/store_flush.h"

#include "data/app_database.h"
#include "data/sql_connection.h"

#include <QtCore/QPromise>
#include <QtCore/QThreadPool>

#include <memory>

#include <sqlite3.h>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// One worker: a flush covers every byte written to the file before it began, so the flushes
// asked in order end in order, and a slow disk holds no more than one thread.
QThreadPool& flushWorker()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    static_cast<void>(sized);
    return pool;
}

QFuture<QString> ready()
{
    QPromise<QString> done;
    done.start();
    done.addResult(QString());
    done.finish();
    return done.future();
}

} // namespace

QString StoreFlush::flushNow(const QString& path)
{
#if defined(Q_OS_WIN)
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        return QStringLiteral("cannot open %1 to flush it (error %2)").arg(path).arg(error);
    }
    const bool flushed = FlushFileBuffers(file);
    const DWORD error = flushed ? 0 : GetLastError();
    CloseHandle(file);
    if (!flushed)
        return QStringLiteral("cannot flush %1 to the disk (error %2)").arg(path).arg(error);
    return {};
#else
    const QByteArray name = path.toLocal8Bit();
    const int file = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        if (errno == ENOENT)
            return {};
        return QStringLiteral("cannot open %1 to flush it: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
#if defined(__linux__)
    const int flushed = ::fdatasync(file);
#else
    const int flushed = ::fsync(file);
#endif
    const int error = flushed == 0 ? 0 : errno;
    ::close(file);
    if (flushed != 0)
        return QStringLiteral("cannot flush %1 to the disk: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
    return {};
#endif
}

QFuture<QString> StoreFlush::flushLater(const QString& path)
{
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> flushed = promise->future();
    promise->start();
    flushWorker().start([promise, path] {
        promise->addResult(flushNow(path));
        promise->finish();
    });
    return flushed;
}

QFuture<QString> StoreFlush::writeSettingRowsAheadOfDisk(AppDatabase& store,
                                                         const std::vector<std::pair<QString, QString>>& rows)
{
    SqlConnection& connection = store.database();
    if (connection.inTransaction()) {
        store.writeSettingRows(rows);
        return ready();
    }
    bool logged = false;
    {
        SqlStatement mode(connection, QStringLiteral("PRAGMA main.journal_mode"));
        logged = mode.step() && mode.columnText(0).compare(u"wal", Qt::CaseInsensitive) == 0;
    }
    if (!logged) {
        SqlTransaction transaction(connection);
        store.writeSettingRows(rows);
        transaction.commit();
        return ready();
    }
    // With the log's syncs left out, the commit appends its pages to the log and returns; the
    // log is flushed on the worker. Pages reach the log's file in commit order and SQLite reads
    // a log back only up to its last whole commit, so a power cut leaves every commit up to
    // some point: this one may go with those after it, never stay without those before it.
    connection.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    try {
        SqlTransaction transaction(connection);
        store.writeSettingRows(rows);
        transaction.commit();
    } catch (...) {
        connection.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        throw;
    }
    connection.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return flushLater(QString::fromUtf8(sqlite3_filename_wal(sqlite3_db_filename(connection.handle(), "main"))));
}
