#include "platform/paths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace Paths {

QString applicationSupportDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString documentsDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString temporaryDirectory()
{
    return QDir::tempPath();
}

QString downloadsDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

bool isInsideFolder(const QString& folder, const QString& candidate)
{
    if (folder.isEmpty() || candidate.isEmpty())
        return false;
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(QDir(base).absoluteFilePath(candidate));
    return path.startsWith(base + QLatin1Char('/')) && path.size() > base.size() + 1;
}

namespace {

#if defined(Q_OS_WIN)
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// The folder holding `path` by its text alone; empty for a path without one.
QString parentByText(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : path.left(slash);
}

} // namespace

bool isDirectlyInsideFolder(const QString& folder, const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || folder.trimmed().isEmpty())
        return false;
    // Both separators on every platform: a path written on Windows arrives in restores too.
    const QString text = QString(trimmed).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.startsWith(QLatin1String("//")) || QDir::isRelativePath(text))
        return false;
    // ".." steps are taken by the text: a path that leaves the folder by them names another.
    const QString cleaned = QDir::cleanPath(text);
    const QString parent = parentByText(cleaned);
    // The folder as given and by its real path (the documents folder may be reached through a
    // link): a path written either way lies in it.
    const QFileInfo folderInfo(folder);
    const QString base = QDir::cleanPath(QDir::fromNativeSeparators(folderInfo.absoluteFilePath()));
    const QString realBase = folderInfo.exists() ? folderInfo.canonicalFilePath() : base;
    if (parent.compare(base, kPathCase) != 0 && parent.compare(realBase, kPathCase) != 0)
        return false;
    // Lies there by its text; an existing entry must also lie there by its real path.
    const QFileInfo entry(cleaned);
    if (!entry.exists())
        return true;
    return parentByText(entry.canonicalFilePath()).compare(realBase, kPathCase) == 0;
}

} // namespace Paths
