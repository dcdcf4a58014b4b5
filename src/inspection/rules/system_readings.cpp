/*
 * Turns raw text from df, /proc/meminfo, /proc/cpuinfo, /proc/stat and the thermal report into
 * numbers the report can use. Each reader works on its text alone and shares no state, so they can
 * be called in any order. Lines that do not fit the expected shape are passed over, and a result
 * that cannot be had comes back as an empty optional, an empty string or a missing hash entry.
 * Memory usage builds on the meminfo reader, the core count falls back on the cpuinfo lookup, and
 * processor usage compares two samples taken at different times.
 */
#include "inspection/rules/system_readings.h"

#include "inspection/rules/inspection_numbers.h"
#include "inspection/text_scan.h"

#include <QtCore/QStringTokenizer>

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using TextScan::isAsciiDigit;
using TextScan::isAsciiLetter;
using TextScan::whitespaceFields;

// The numbers after the "cpu" label, in column order, so index 3 is idle time and index 4 is
// iowait. The label must match exactly, which rejects the per-core lines such as "cpu0".
std::optional<std::vector<qint64>> statSample(const QString& text)
{
    const QList<QStringView> parts = whitespaceFields(QStringView(text).trimmed());
    if (parts.size() <= 4 || parts.first() != u"cpu")
        return std::nullopt;
    std::vector<qint64> numbers;
    numbers.reserve(size_t(parts.size() - 1));
    // An unreadable column is kept as 0 rather than dropped, since dropping it would shift the
    // idle and iowait positions behind it.
    for (qsizetype i = 1; i < parts.size(); ++i)
        numbers.push_back(parseStrictInteger(parts[i]).value_or(0));
    return numbers;
}

} // namespace

std::optional<StorageSnapshot> parseStorage(const QString& df)
{
    std::vector<StorageSnapshot> snapshots;
    for (QStringView raw : QStringTokenizer(df, u'\n')) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u"Filesystem"))
            continue;
        const QList<QStringView> parts = whitespaceFields(line);
        if (parts.size() < 5)
            continue;
        const std::optional<qint64> total = parseStrictInteger(parts[1]);
        const std::optional<qint64> used = parseStrictInteger(parts[2]);
        const std::optional<qint64> available = parseStrictInteger(parts[3]);
        // A total of zero or less is refused here, which also keeps the division below from
        // dividing by zero.
        if (!total || !used || !available || *total <= 0)
            continue;
        QString percentText = parts[4].toString();
        percentText.remove(u'%');
        const std::optional<double> percent = parseDouble(percentText);
        // Without a readable percentage the share is worked out: 50 used of 200 gives 25. The
        // mount point is the last field of the line.
        snapshots.push_back({*total, *used, *available,
                             percent ? *percent : double(*used) * 100.0 / double(*total),
                             parts.last().toString()});
    }
    if (snapshots.empty())
        return std::nullopt;
    // The exact mount is sought through the whole list first, so a "/data/media" listed earlier
    // does not win over "/data".
    for (const StorageSnapshot& snapshot : snapshots) {
        if (snapshot.mountPoint == u"/data")
            return snapshot;
    }
    for (const StorageSnapshot& snapshot : snapshots) {
        if (snapshot.mountPoint.contains(u"/data"))
            return snapshot;
    }
    const StorageSnapshot* largest = &snapshots.front();
    for (const StorageSnapshot& snapshot : snapshots) {
        // The strict comparison keeps the first of several file systems of equal size.
        if (snapshot.totalKb > largest->totalKb)
            largest = &snapshot;
    }
    return *largest;
}

QHash<QString, qint64> parseMeminfo(const QString& meminfo)
{
    // ^([A-Za-z_()]+):\s+(\d+) on each trimmed line.
    QHash<QString, qint64> values;
    for (QStringView raw : QStringTokenizer(meminfo, u'\n')) {
        const QStringView line = raw.trimmed();
        qsizetype i = 0;
        while (i < line.size()
               && (isAsciiLetter(line[i]) || line[i] == u'_' || line[i] == u'(' || line[i] == u')'))
            ++i;
        // The name must run straight up to the colon. "Active(anon):" passes, while "DirectMap4k:"
        // stops at the digit and is skipped.
        if (i == 0 || i >= line.size() || line[i] != u':')
            continue;
        const QStringView name = line.left(i);
        qsizetype j = i + 1;
        while (j < line.size() && line[j].isSpace())
            ++j;
        if (j == i + 1)
            continue;
        const qsizetype digits = j;
        while (j < line.size() && isAsciiDigit(line[j]))
            ++j;
        if (j == digits)
            continue;
        // A name that occurs twice keeps its last value. The unit behind the digits is ignored.
        values.insert(name.toString(), parseStrictInteger(line.mid(digits, j - digits)).value_or(0));
    }
    return values;
}

std::optional<double> ramUsagePercent(const QString& meminfo)
{
    const QHash<QString, qint64> values = parseMeminfo(meminfo);
    const auto total = values.constFind(u"MemTotal"_s);
    auto available = values.constFind(u"MemAvailable"_s);
    // MemFree stands in when there is no MemAvailable line; it leaves out reclaimable cache, so
    // the usage then reads higher.
    if (available == values.cend())
        available = values.constFind(u"MemFree"_s);
    if (total == values.cend() || available == values.cend() || *total <= 0)
        return std::nullopt;
    // With 4000 in total and 1000 available, 3000 are in use and the result is 75.
    return double(*total - *available) * 100.0 / double(*total);
}

QString cpuInfoValue(const QString& cpuinfo, const QString& key)
{
    for (QStringView raw : QStringTokenizer(cpuinfo, u'\n')) {
        const QStringView line = raw.trimmed();
        if (!line.startsWith(key, Qt::CaseInsensitive))
            continue;
        qsizetype i = key.size();
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        // Only blanks may stand between key and colon, so a search for "model" does not take the
        // line "model name : X". A matching line with nothing after the colon ends the search with
        // an empty value.
        if (i < line.size() && line[i] == u':')
            return line.mid(i + 1).trimmed().toString();
    }
    return QString();
}

std::optional<qint64> cpuCoreCount(const QString& cpuinfo)
{
    qint64 count = 0;
    for (QStringView line : QStringTokenizer(cpuinfo, u'\n')) {
        if (!line.startsWith(u"processor"))
            continue;
        // 9 is the length of "processor". The match is case-sensitive, so a "Processor : ..." line
        // that names the chip is not counted as a core.
        qsizetype i = 9;
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i < line.size() && line[i] == u':')
            ++count;
    }
    if (count > 0)
        return count;
    const std::optional<qint64> cores = parseInt(cpuInfoValue(cpuinfo, u"cpu cores"_s));
    if (!cores || *cores < 1)
        return std::nullopt;
    return cores;
}

std::optional<double> cpuUsage(const QString& firstSample, const QString& secondSample)
{
    const auto first = statSample(firstSample);
    const auto second = statSample(secondSample);
    if (!first || !second || first->size() < 5 || second->size() < 5)
        return std::nullopt;
    qint64 firstTotal = 0;
    qint64 secondTotal = 0;
    for (qint64 value : *first)
        firstTotal += value;
    for (qint64 value : *second)
        secondTotal += value;
    // The counters run from boot, so only their growth between the samples counts. Equal samples,
    // or samples passed in the wrong order, give no growth and no result.
    const qint64 total = secondTotal - firstTotal;
    if (total <= 0)
        return std::nullopt;
    const qint64 idle = (*second)[3] - (*first)[3];
    const qint64 iowait = (*second)[4] - (*first)[4];
    // If the total grows by 200, idle by 120 and iowait by 30, the busy part is 50 and the usage
    // 25.
    const double usage = double(total - idle - iowait) * 100.0 / double(total);
    // Iowait can fall between two samples, which could push the share outside 0 to 100.
    return std::clamp(usage, 0.0, 100.0);
}

std::optional<double> maxThermalC(const QString& thermal)
{
    // Every match of ([A-Za-z0-9_ .-]+)=(-?\d+(?:\.\d+)?): a run of name characters, "=" and a
    // reading. The thermal service's own lines ("mValue=34.5, mName=cpu0") carry no usable
    // name; the zone lines the script adds ("cpu-1-usr=48000") do.
    static constexpr std::array<std::u16string_view, 6> kKeywords{
        u"cpu", u"soc", u"skin", u"battery", u"xo", u"ap"};
    auto isNameChar = [](QChar c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u' ' || c == u'.'
            || c == u'-';
    };
    std::optional<double> hottest;
    const QStringView text(thermal);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isNameChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype nameStart = i;
        while (i < n && isNameChar(text[i]))
            ++i;
        // A run without "=" behind it is no name; the scan goes on from the character that ended
        // it.
        if (i >= n || text[i] != u'=')
            continue;
        qsizetype j = i + 1;
        if (j < n && text[j] == u'-')
            ++j;
        const qsizetype digits = j;
        while (j < n && isAsciiDigit(text[j]))
            ++j;
        if (j == digits)
            continue;
        // The point belongs to the number only when a digit follows, so "34." reads as 34.
        if (j + 1 < n && text[j] == u'.' && isAsciiDigit(text[j + 1])) {
            j += 2;
            while (j < n && isAsciiDigit(text[j]))
                ++j;
        }
        const QString name = text.mid(nameStart, i - nameStart).toString().toLower();
        const double reading = text.mid(i + 1, j - i - 1).toDouble();
        i = j;
        // The size of the reading decides its unit: 48000 becomes 48, 345 becomes 34.5, and 42
        // stays as it is.
        double celsius = reading;
        if (std::abs(reading) > 1000)
            celsius = reading / 1000;
        else if (std::abs(reading) > 180)
            celsius = reading / 10;
        // Checked after scaling, so that zeros, negative placeholders and absurd values cannot
        // become the hottest reading.
        if (celsius < 5 || celsius > 110)
            continue;
        // A keyword may stand anywhere in the lower-cased name, so "cpu-1-usr" counts through
        // "cpu".
        const bool counts = std::any_of(kKeywords.begin(), kKeywords.end(), [&](auto keyword) {
            return name.contains(QStringView(keyword));
        });
        if (counts && (!hottest || celsius > *hottest))
            hottest = celsius;
    }
    return hottest;
}
