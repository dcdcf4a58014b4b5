#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The files a sync pass or a restore writes for the length of its work only: the spooled pull
// and push in the temporary folder, and the half-written copies beside a backup file or a
// restored photo that are moved into place when complete. A crash leaves them behind; the next
// start removes them.
namespace LeftOverFiles {

// The name a sync or a restore gives a spool of its own in the temporary folder: `kind` is a
// lower-case word ("pull", "push"), "XXXXXX" the six characters QTemporaryFile fills in. Every
// spool is named through this, so the start's clean-up finds each kind.
QString spoolTemplate(const char* kind);

// Whether a file name is one of those files, in the temporary folder, in the documents folder
// (beside the backup files) or in a media folder (beside the restored photos and logos).
bool isLeftOverSpool(const QString& name);
bool isLeftOverBackupCopy(const QString& name);
bool isLeftOverMediaCopy(const QString& name);

// Another run of the application on the same folders (a second window, another user's session
// on a shared data folder) may be in the middle of a pass or a restore: its spool is written as
// the reply comes and read within minutes, its copies written as they go. A file changed less
// than this long before the start (or after it, by a clock set back) is taken as in use.
inline constexpr qint64 kInUseWindowMs = qint64(60) * 60 * 1000;

// Removes them from the temporary folder and from the documents folder and its two media
// folders, when they were last changed at least kInUseWindowMs before `nowMs`; how many were
// removed. Files that cannot be removed (another run holds them open) stay. Reads only those
// folders, never below them.
int remove(const QString& temporaryDirectory, const QString& documentsDirectory, qint64 nowMs);

} // namespace LeftOverFiles
