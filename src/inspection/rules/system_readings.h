#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

// Readers of the kernel's and the shell's reports on storage, memory, processor and
// temperature. None fails: a line that does not read is skipped.

// One usable line of `df -k`.
struct StorageSnapshot
{
    qint64 totalKb = 0;
    qint64 usedKb = 0;
    qint64 availableKb = 0;
    double usedPercent = 0;
    QString mountPoint;
};

// The data partition's line of a `df -k` listing: the mount "/data", else the first mount
// whose path holds "/data", else the largest file system; none without a usable line.
std::optional<StorageSnapshot> parseStorage(const QString& df);

// "Name:   123 kB" lines of /proc/meminfo: name to kilobytes.
QHash<QString, qint64> parseMeminfo(const QString& meminfo);

// The share of memory in use ("73%"), or none without a total and an available count.
std::optional<double> ramUsagePercent(const QString& meminfo);

// The value of the first "key : value" line of /proc/cpuinfo, the key compared in lower
// case; empty when there is none.
QString cpuInfoValue(const QString& cpuinfo, const QString& key);

// The "processor" lines of /proc/cpuinfo or, without any, its "cpu cores" value; none when
// neither gives a count of at least 1.
std::optional<qint64> cpuCoreCount(const QString& cpuinfo);

// The busy share, 0 to 100, between two first lines of /proc/stat; none when either does not
// read or no time passed.
std::optional<double> cpuUsage(const QString& firstSample, const QString& secondSample);

// The hottest processor, chip, skin or battery reading of a thermal report in degrees
// Celsius, millidegrees and tenths scaled; none when no reading counts.
std::optional<double> maxThermalC(const QString& thermal);
