/*
 * Gives the data folder and the fake adb program from paths set at compile time, and reads
 * recordings as raw bytes, empty when the file cannot be opened.
 */
#include "inspection_test_paths.h"

#include <QtCore/QFile>

namespace InspectionTestPaths {

QString dataFolder()
{
    return QStringLiteral(KORVANTA_INSPECTION_DATA);
}

QString fakeAdbProgram()
{
    return QStringLiteral(KORVANTA_FAKE_ADB);
}

QByteArray recorded(const char* file)
{
    QFile in(dataFolder() + u'/' + QString::fromLatin1(file));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace InspectionTestPaths
