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

} // namespace Paths
