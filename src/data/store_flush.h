#pragma once

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <utility>
#include <vector>

class AppDatabase;

// The disk wait of a commit that does not wait for the disk itself: the store's log is flushed
// by a worker of its own, one flush at a time in the order asked, while the thread that
// committed goes on with its events.
namespace StoreFlush {

// Settings rows in one commit of their own that does not wait for the disk on this thread:
// from its end every reader of the store reads them and a crash of the program keeps them,
// and the future says when they are on the disk too (empty), or why they may not be. Until
// then a power cut may take them back, with the commits after them, but never one before
// them; any later commit that waits for the disk takes them there with it. Inside a caller's
// transaction they are part of it, and a store without a write-ahead log commits them as every
// write; the future is ready then. Throws when the store refuses them.
QFuture<QString> writeSettingRowsAheadOfDisk(AppDatabase& store, const std::vector<std::pair<QString, QString>>& rows);

// Flushes the file at `path` to the disk, on the calling thread: empty once its bytes written
// so far are on the disk, otherwise why they may not be. A file that is gone has nothing left
// to flush (SQLite removes its log only once the log's pages are in the store and on the disk).
QString flushNow(const QString& path);

// The same on the worker; the future holds what flushNow says. Flushes asked one after the
// other end in that order.
QFuture<QString> flushLater(const QString& path);

} // namespace StoreFlush
