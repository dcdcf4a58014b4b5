#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Where the inspection tests find their recorded phone outputs and the fake adb program. The
// paths are compiled into one small unit only, so the other test units are the same in every
// checkout and ccache serves them.
namespace InspectionTestPaths {
QString dataFolder();
QString fakeAdbProgram();
// A recorded output of tests/inspection/data, as the phone printed it.
QByteArray recorded(const char* file);
} // namespace InspectionTestPaths

#include <ostream>

// Failures print texts as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
