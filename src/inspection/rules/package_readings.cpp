#include "inspection/rules/package_readings.h"

#include "inspection/text_scan.h"

#include <QtCore/QSet>
#include <QtCore/QStringTokenizer>

#include <array>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

using TextScan::isAsciiLetter;
using TextScan::isWordChar;
using TextScan::kCharClasses;
using TextScan::kLetter;
using TextScan::kOther;

// Digits [at, at + count) of `text` as a number, or -1.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (!TextScan::isAsciiDigit(text[i]))
            return -1;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

// "2024-01-15T10:22:33" with or without seconds and their fraction, or a date alone. The
// phone prints its own wall-clock time; the desktop's zone says nothing about it, so the time
// is kept as written (a UTC value carries the fields unchanged, and converting a local time
// here would ask the system's zone files once per package).
std::optional<QDateTime> readInstallTime(QStringView text)
{
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (text[10] != u'T')
        return std::nullopt;
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    if (hour < 0 || minute < 0 || text[13] != u':')
        return std::nullopt;
    int second = 0;
    int millisecond = 0;
    if (text.size() > 16) {
        second = digitsAt(text, 17, 2);
        if (text[16] != u':' || second < 0)
            return std::nullopt;
        if (text.size() > 19) {
            if (text[19] != u'.' || text.size() == 20)
                return std::nullopt;
            // Milliseconds from the first three digits of the fraction, as many as it has.
            for (qsizetype i = 20; i < text.size(); ++i) {
                if (!TextScan::isAsciiDigit(text[i]))
                    return std::nullopt;
                if (i < 23)
                    millisecond = millisecond * 10 + (text[i].unicode() - u'0');
            }
            for (qsizetype i = text.size(); i < 23; ++i)
                millisecond *= 10;
        }
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// Every match of \b[A-Za-z]\w*(\.\w+)+\b, scanned word by word: a match starts only at a
// word's first character, and the greedy groups always end at a word boundary. Permission
// names are not packages.
// Distinct names seen so far, as views into the report. Most names of a long report repeat
// (every admin entry names the same receiver class), so the set is asked far more often than
// it grows; an open-addressed table hashed from a name's length, head and tail keeps each
// question to a few loads, where a hash of every character cost more than the whole scan.
class NameSet
{
public:
    NameSet() : m_slots(64) {}

    // Whether `name` (never empty) was new.
    bool insert(std::u16string_view name)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        if (!place(m_slots, name))
            return false;
        ++m_count;
        return true;
    }

private:
    static size_t hashOf(std::u16string_view name)
    {
        const size_t size = name.size();
        quint64 head = 0;
        quint64 tail = 0;
        std::memcpy(&head, name.data(), std::min<size_t>(size, 4) * 2);
        const size_t tailSize = std::min<size_t>(size, 4);
        std::memcpy(&tail, name.data() + size - tailSize, tailSize * 2);
        // The finaliser of MurmurHash3: every input bit reaches the low bits the table uses.
        quint64 hash = head ^ (tail << 17 | tail >> 47) ^ (quint64(size) << 56);
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 33;
        hash *= 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 33;
        return size_t(hash);
    }

    static bool place(std::vector<std::u16string_view>& slots, std::u16string_view name)
    {
        const size_t mask = slots.size() - 1;
        for (size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
            if (slots[i].empty()) {
                slots[i] = name;
                return true;
            }
            if (slots[i] == name)
                return false;
        }
    }

    void grow()
    {
        std::vector<std::u16string_view> bigger(m_slots.size() * 2);
        for (std::u16string_view name : m_slots) {
            if (!name.empty())
                place(bigger, name);
        }
        m_slots.swap(bigger);
    }

    std::vector<std::u16string_view> m_slots;
    size_t m_count = 0;
};

template <class Visit>
void forEachPackageName(QStringView text, Visit&& visit)
{
    // Every match of \b[A-Za-z]\w*(\.\w+)+\b, scanned word by word over the raw characters
    // (the device-policy report of a managed phone runs to a megabyte or more): a match starts
    // only at a word's first character, and its greedy groups always end at a word boundary.
    static constexpr std::u16string_view kPermission = u"android.permission";
    const char16_t* const chars = text.utf16();
    const char16_t* const last = chars + text.size();
    auto word = [](char16_t c) { return c < 128 && kCharClasses[c] != kOther; };
    const char16_t* at = chars;
    while (at < last) {
        if (!word(*at)) {
            ++at;
            continue;
        }
        const char16_t* const start = at;
        while (at < last && word(*at))
            ++at;
        if (kCharClasses[*start] != kLetter)
            continue;
        const char16_t* end = at;
        while (end + 1 < last && *end == u'.' && word(end[1])) {
            end += 2;
            while (end < last && word(*end))
                ++end;
        }
        if (end == at)
            continue;
        at = end;
        const std::u16string_view name(start, size_t(end - start));
        if (name.find(kPermission) == std::u16string_view::npos)
            visit(name);
    }
}

} // namespace

namespace PackageReadings {

std::vector<PackageInstallInfo> parsePackages(QStringView packagesBlock, QStringView timesBlock)
{
    std::vector<PackageInstallInfo> packages;
    QHash<QString, qsizetype> indexOf;
    for (QStringView raw : QStringTokenizer(packagesBlock, u'\n')) {
        const QStringView line = raw.trimmed();
        if (!line.startsWith(u"package:"))
            continue;
        const QStringView rest = line.mid(8).trimmed();
        qsizetype end = 0;
        while (end < rest.size() && !rest[end].isSpace())
            ++end;
        const QString name = rest.left(end).toString();
        if (name.isEmpty())
            continue;
        QString installer;
        const qsizetype at = line.indexOf(u"installer=");
        if (at >= 0) {
            const QStringView tail = line.mid(at + 10);
            qsizetype stop = 0;
            while (stop < tail.size() && !tail[stop].isSpace())
                ++stop;
            installer = tail.left(stop).toString();
        }
        const auto known = indexOf.constFind(name);
        if (known != indexOf.cend()) {
            packages[size_t(*known)].installer = installer;
            continue;
        }
        indexOf.insert(name, qsizetype(packages.size()));
        packages.push_back({name, installer, std::nullopt});
    }

    // "<name> firstInstallTime=2024-01-15 10:22:33": a later line for a name wins.
    for (QStringView raw : QStringTokenizer(timesBlock, u'\n')) {
        const QStringView line = raw.trimmed();
        qsizetype i = 0;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        if (i == 0 || i >= line.size())
            continue;
        const QStringView name = line.left(i);
        while (i < line.size() && line[i].isSpace())
            ++i;
        static constexpr QStringView kKey = u"firstInstallTime=";
        if (!line.mid(i).startsWith(kKey))
            continue;
        i += kKey.size();
        const qsizetype start = i;
        while (i < line.size()) {
            const QChar c = line[i];
            if (!((c >= u'0' && c <= u'9') || c == u'T' || c == u':' || c == u' ' || c == u'.'
                  || c == u'-'))
                break;
            ++i;
        }
        if (i == start)
            continue;
        const auto known = indexOf.constFind(name.toString());
        if (known == indexOf.cend())
            continue;
        QString time = line.mid(start, i - start).trimmed().toString();
        const qsizetype blank = time.indexOf(u' ');
        if (blank >= 0)
            time[blank] = u'T';
        if (const std::optional<QDateTime> read = readInstallTime(time))
            packages[size_t(*known)].firstInstallTime = read;
    }
    return packages;
}

QStringList extractPackages(QStringView text)
{
    NameSet seen;
    std::vector<QStringView> names;
    forEachPackageName(text, [&](std::u16string_view name) {
        if (seen.insert(name))
            names.emplace_back(name.data(), qsizetype(name.size()));
    });
    std::sort(names.begin(), names.end());
    QStringList list;
    list.reserve(qsizetype(names.size()));
    for (QStringView name : names)
        list.append(name.toString());
    return list;
}

PackageSample samplePackages(QStringView text, qsizetype shown, bool withoutSystem)
{
    // A long device-policy report names thousands of components; only the first few names in
    // order are shown, so they are picked without sorting the rest.
    NameSet seen;
    std::vector<QStringView> names;
    forEachPackageName(text, [&](std::u16string_view name) {
        if (!seen.insert(name))
            return;
        const QStringView view(name.data(), qsizetype(name.size()));
        if (!withoutSystem || !isLikelySystemPackage(view))
            names.push_back(view);
    });
    const auto end = names.begin() + std::min<qsizetype>(shown, qsizetype(names.size()));
    std::partial_sort(names.begin(), end, names.end());
    PackageSample sample;
    sample.total = qsizetype(names.size());
    for (auto it = names.begin(); it != end; ++it)
        sample.first.append(it->toString());
    return sample;
}

QStringList withoutSystemPackages(const QStringList& names)
{
    QStringList kept;
    for (const QString& name : names) {
        if (!isLikelySystemPackage(name))
            kept.append(name);
    }
    return kept;
}

QStringList vpnPackages(QStringView connectivityBlock)
{
    if (!connectivityBlock.contains(u"vpn", Qt::CaseInsensitive))
        return {};
    return withoutSystemPackages(extractPackages(connectivityBlock));
}

PackageSample sampleVpnPackages(QStringView connectivityBlock, qsizetype shown)
{
    if (!connectivityBlock.contains(u"vpn", Qt::CaseInsensitive))
        return {};
    return samplePackages(connectivityBlock, shown, true);
}

QStringList parseAccessibilityServices(const QString& setting)
{
    const QString value = setting.trimmed();
    if (value.isEmpty() || value.compare(u"null"_s, Qt::CaseInsensitive) == 0)
        return {};
    QStringList names;
    for (QStringView part : QStringTokenizer(value, u':')) {
        const qsizetype slash = part.indexOf(u'/');
        const QString name = (slash >= 0 ? part.left(slash) : part).trimmed().toString();
        if (name.isEmpty() || isLikelySystemPackage(name) || names.contains(name))
            continue;
        names.append(name);
    }
    return names;
}

bool isUnknownInstaller(const QString& installer)
{
    static const QSet<QString> kKnownInstallers{
        u"com.android.vending"_s,        u"com.google.android.packageinstaller"_s,
        u"com.android.packageinstaller"_s, u"com.sec.android.app.samsungapps"_s,
        u"com.huawei.appmarket"_s,       u"com.xiaomi.mipicks"_s,
        u"com.heytap.market"_s,          u"com.bbk.appstore"_s};
    const QString name = installer.trimmed().toLower();
    if (name.isEmpty() || name == u"null")
        return true;
    return !kKnownInstallers.contains(name);
}

bool isLikelySystemPackage(QStringView packageName)
{
    static constexpr std::array<std::u16string_view, 9> kPrefixes{
        u"com.android.", u"com.google.android.", u"com.sec.android.", u"com.samsung.android.",
        u"com.miui.",    u"com.huawei.",         u"com.oppo.",        u"com.vivo.",
        u"com.coloros."};
    // Asked of every new name of a long report: ASCII letter case by hand, since Qt's
    // case-insensitive comparison folds each character through the Unicode tables.
    auto startsWithFolded = [packageName](std::u16string_view prefix) {
        if (packageName.size() < qsizetype(prefix.size()))
            return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char16_t c = packageName[qsizetype(i)].unicode();
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + (u'a' - u'A'));
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    if (packageName.size() == 7 && startsWithFolded(u"android"))
        return true;
    if (!startsWithFolded(u"com."))
        return false;
    return std::any_of(kPrefixes.begin(), kPrefixes.end(), startsWithFolded);
}

QString rootEvidence(QStringView rootBlock, const InspectionProperties& properties)
{
    QStringList evidence;
    const QString block = rootBlock.toString().toLower();
    bool suBinary = block.contains(u" su ->") || block.contains(u"/su ");
    for (QStringView raw : QStringTokenizer(block, u'\n')) {
        if (suBinary)
            break;
        const QStringView line = raw;
        if (!line.startsWith(u'/'))
            continue;
        // The word su: letters, digits or "_" on neither side.
        for (qsizetype at = line.indexOf(u"su"); at >= 0; at = line.indexOf(u"su", at + 1)) {
            const bool before = at > 0 && isWordChar(line[at - 1]);
            const bool after = at + 2 < line.size() && isWordChar(line[at + 2]);
            if (!before && !after) {
                suBinary = true;
                break;
            }
        }
    }
    if (suBinary)
        evidence.append(u"su binary"_s);
    if (properties.value(u"ro.build.tags"_s).contains(u"test-keys"))
        evidence.append(u"test-keys"_s);
    if (properties.value(u"ro.debuggable"_s) == u"1")
        evidence.append(u"ro.debuggable=1"_s);
    if (properties.value(u"ro.secure"_s) == u"0")
        evidence.append(u"ro.secure=0"_s);
    return evidence.join(u" \u2022 "_s);
}

BootloaderState bootloaderState(const InspectionProperties& properties)
{
    const QString flashLocked = properties.value(u"ro.boot.flash.locked"_s);
    const QString deviceState = properties.value(u"ro.boot.vbmeta.device_state"_s).toLower();
    const QString bootState = properties.value(u"ro.boot.verifiedbootstate"_s).toLower();
    if (flashLocked == u"0" || deviceState == u"unlocked" || bootState == u"orange"
        || bootState == u"red")
        return BootloaderState::Unlocked;
    if (flashLocked == u"1" || deviceState == u"locked" || bootState == u"green")
        return BootloaderState::Locked;
    return BootloaderState::NotConfirmed;
}

} // namespace PackageReadings
