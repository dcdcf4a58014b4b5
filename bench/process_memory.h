#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <cstring>

// The resident figures of this process from /proc (Linux), in KiB: "VmRSS:" now, "VmHWM:"
// the peak since the start or since the last resetBenchPeakResident().
inline qint64 benchProcStatusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Starts the peak resident size again from the current size.
inline void resetBenchPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
