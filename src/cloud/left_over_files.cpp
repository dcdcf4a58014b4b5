/*
 * Deletes temporary files that an interrupted sync or restore left on disk, choosing them by
 * file-name pattern and by age. remove() runs one shared sweep over the temporary folder, the
 * documents folder and two media folders, handing it the name test that suits each.
 * spoolTemplate() produces the names that isLeftOverSpool() later recognises, so the two must
 * change together.
 */
#include "cloud/left_over_files.h"

#include "cloud/backup_payload.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace LeftOverFiles {

namespace {

// QTemporaryFile fills "XXXXXX" with six letters and digits; QSaveFile writes beside its target
// under the target's name followed by "." and six such characters.
const QRegularExpression& spoolName()
{
    // Anchored at both ends, so korvanta_pull_a1B2c3.json matches but
    // korvanta_pull_a1B2c3.json.bak does not. A kind containing a digit, capital or underscore
    // would not be found.
    static const QRegularExpression name(QStringLiteral("^korvanta_[a-z]+_[A-Za-z0-9]{6}\\.json$"));
    return name;
}

const QRegularExpression& backupCopyName()
{
    // The suffix after .json is required, which keeps a finished backup such as
    // korvanta_backup_12345678_123456.json out of the sweep.
    static const QRegularExpression name(QStringLiteral("^korvanta_backup_[0-9]{8}_[0-9]{6}\\.json\\.[A-Za-z0-9]{6}$"));
    return name;
}

const QRegularExpression& mediaCopyName()
{
    // cloud_img_7.jpg.Ab12Cd matches, while the finished cloud_img_7.jpg lacks the last part and
    // stays.
    static const QRegularExpression name(QStringLiteral("^cloud_(img|logo)_[0-9A-Za-z]+\\.[a-z0-9]{1,5}\\.[A-Za-z0-9]{6}$"));
    return name;
}

int removeMatching(const QString& folder, bool (*matches)(const QString&), qint64 nowMs)
{
    // QDir takes an empty path as the current directory, so without this check the working
    // directory would be swept.
    if (folder.trimmed().isEmpty())
        return 0;
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (!matches(name))
            continue;
        // Unlinking an open file succeeds on Linux and macOS, so a file another run still uses
        // is told apart by when it last changed.
        if (nowMs - entry.lastModified().toMSecsSinceEpoch() < kInUseWindowMs)
            continue;
        // A failed removal is logged and left out of the count, and the loop goes on with the next
        // file.
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
        else
            qDebug().noquote() << "A left-over sync file could not be removed:" << name;
    }
    return removed;
}

} // namespace

QString spoolTemplate(const char* kind)
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("korvanta_%1_XXXXXX.json").arg(QLatin1String(kind)));
}

bool isLeftOverSpool(const QString& name)
{
    return spoolName().match(name).hasMatch();
}

bool isLeftOverBackupCopy(const QString& name)
{
    return backupCopyName().match(name).hasMatch();
}

bool isLeftOverMediaCopy(const QString& name)
{
    return mediaCopyName().match(name).hasMatch();
}

int remove(const QString& temporaryDirectory, const QString& documentsDirectory, qint64 nowMs)
{
    int removed = removeMatching(temporaryDirectory, isLeftOverSpool, nowMs);
    // Joined to a blank documents folder, the media folder names would become relative paths,
    // which the blank check in removeMatching() lets through.
    if (!documentsDirectory.trimmed().isEmpty()) {
        const QDir documents(documentsDirectory);
        removed += removeMatching(documentsDirectory, isLeftOverBackupCopy, nowMs);
        removed += removeMatching(documents.filePath(QString::fromLatin1(BackupPayload::kDeviceImageFolder)), isLeftOverMediaCopy,
                                  nowMs);
        removed += removeMatching(documents.filePath(QString::fromLatin1(BackupPayload::kWorkshopLogoFolder)), isLeftOverMediaCopy,
                                  nowMs);
    }
    if (removed > 0)
        qInfo().noquote() << "Removed" << removed << "files a sync or a restore left behind";
    return removed;
}

} // namespace LeftOverFiles
