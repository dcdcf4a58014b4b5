/*
 * Turns text dumps from an Android device into package lists and verdicts on its system state.
 * Package lines are read first and install times are then attached to them by name. A separate
 * scanner collects dotted names from free text, and the VPN reading passes its result through the
 * system-package filter that the accessibility reading also applies. Root evidence and bootloader
 * state are judged from device properties, the former also from a file listing. The functions keep
 * no state between calls beyond constant tables, so they can be called in any order.
 */
#include "inspection/package_readings.h"

#include "inspection/text_scan.h"

#include <QtCore/QSet>
#include <QtCore/QStringTokenizer>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

using TextScan::isAsciiLetter;
using TextScan::isWordChar;

// "2024-01-15T10:22:33", with or without seconds and their fraction, or a date alone, in local
// time.
std::optional<QDateTime> readLocalTime(const QString& text)
{
    // A form has to fit the whole text, so "2024-01-15T10:22" is refused by the two forms with
    // seconds and read by the third.
    static const std::array<QString, 4> kForms{u"yyyy-MM-ddTHH:mm:ss.zzz"_s, u"yyyy-MM-ddTHH:mm:ss"_s,
                                               u"yyyy-MM-ddTHH:mm"_s, u"yyyy-MM-dd"_s};
    QString cleaned = text;
    // Qt reads exactly three fraction digits.
    const qsizetype point = cleaned.indexOf(u'.');
    // Cuts or pads the fraction to three digits: in "2024-01-15T10:22:33.5" the point is at 19, so
    // the text is brought to 23 characters and ends in ".500", while ".123456" becomes ".123".
    if (point >= 0)
        cleaned = cleaned.left(point + 4).leftJustified(point + 4, u'0');
    for (const QString& form : kForms) {
        const QDateTime time = QDateTime::fromString(cleaned, form);
        if (time.isValid())
            return time;
    }
    // No form fitted. The caller then leaves the install time as it was.
    return std::nullopt;
}

} // namespace

namespace PackageReadings {

std::vector<PackageInstallInfo> parsePackages(QStringView packagesBlock, QStringView timesBlock)
{
    // The result keeps the order in which names first appear. The hash holds positions rather than
    // pointers, because the vector may move its elements as it grows.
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
        // Stays empty when the line names no installer, which isUnknownInstaller counts as
        // unknown.
        QString installer;
        const qsizetype at = line.indexOf(u"installer=");
        if (at >= 0) {
            // 10 is the length of "installer=". The value ends at the next blank, so anything
            // after it on the line is ignored.
            const QStringView tail = line.mid(at + 10);
            qsizetype stop = 0;
            while (stop < tail.size() && !tail[stop].isSpace())
                ++stop;
            installer = tail.left(stop).toString();
        }
        const auto known = indexOf.constFind(name);
        // A repeated name keeps its first place in the list but takes the installer of the later
        // line, even when that one is empty.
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
        // The line is trimmed, so i is 0 only for an empty line; reaching the end means a single
        // word with no time after it.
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
        // A blank is accepted because it separates date and time. In "2024-01-15 10:22:33
        // lastUpdateTime=..." the run therefore goes on to the "l", and the trailing blank it
        // picked up is trimmed below.
        while (i < line.size()) {
            const QChar c = line[i];
            if (!((c >= u'0' && c <= u'9') || c == u'T' || c == u':' || c == u' ' || c == u'.'
                  || c == u'-'))
                break;
            ++i;
        }
        // Nothing that looks like a time follows the key, as in "firstInstallTime=null".
        if (i == start)
            continue;
        // Times add no packages: a name that the package block did not list is passed over.
        const auto known = indexOf.constFind(name.toString());
        if (known == indexOf.cend())
            continue;
        QString time = line.mid(start, i - start).trimmed().toString();
        // The forms expect a "T" between date and time, so the first blank, at position 10 in
        // "2024-01-15 10:22:33", is replaced. A date alone or a time already written with "T"
        // passes unchanged.
        const qsizetype blank = time.indexOf(u' ');
        if (blank >= 0)
            time[blank] = u'T';
        // A time that cannot be read leaves the value of an earlier line in place, so the last
        // readable one counts.
        if (const std::optional<QDateTime> read = readLocalTime(time))
            packages[size_t(*known)].firstInstallTime = read;
    }
    return packages;
}

QStringList extractPackages(QStringView text)
{
    // Every match of \b[A-Za-z]\w*(\.\w+)+\b, scanned word by word: a match starts only at a
    // word's first character, and the greedy groups always end at a word boundary.
    QSet<QString> seen;
    QStringList names;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && isWordChar(text[i]))
            ++i;
        // The whole word is skipped, not just its first character. In "1com.foo.bar" the word
        // "1com" is dropped and the scan picks up again at "foo", giving "foo.bar".
        if (!isAsciiLetter(text[start]))
            continue;
        qsizetype end = i;
        // A dot is taken only with a word character right behind it, so the full stop in
        // "com.foo." stays outside the name and "a..b" yields nothing.
        while (end + 1 < n && text[end] == u'.' && isWordChar(text[end + 1])) {
            end += 1;
            while (end < n && isWordChar(text[end]))
                ++end;
        }
        // No dotted part followed, so this is a plain word and not a package name.
        if (end == i)
            continue;
        // Moves past the whole name before the permission test, so that the tail of a skipped
        // permission is not scanned again as a name of its own.
        i = end;
        const QStringView name = text.mid(start, end - start);
        if (name.contains(u"android.permission"))
            continue;
        QString owned = name.toString();
        // The set makes the duplicate test cheap on long dumps; the list carries the result.
        if (!seen.contains(owned)) {
            seen.insert(owned);
            names.append(std::move(owned));
        }
    }
    // The result is in alphabetical order, not in the order of the text.
    names.sort();
    return names;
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
    // The word decides for the block as a whole: once "vpn" occurs anywhere, in any case, the
    // dotted names of the entire block are candidates, less the system ones.
    if (!connectivityBlock.contains(u"vpn", Qt::CaseInsensitive))
        return {};
    return withoutSystemPackages(extractPackages(connectivityBlock));
}

QStringList parseAccessibilityServices(const QString& setting)
{
    // The setting is a list such as "com.a.x/com.a.x.Reader:com.b.y/.Helper", which gives
    // "com.a.x" and "com.b.y". The word null is what Android prints for a setting that has no
    // value.
    const QString value = setting.trimmed();
    if (value.isEmpty() || value.compare(u"null"_s, Qt::CaseInsensitive) == 0)
        return {};
    QStringList names;
    for (QStringView part : QStringTokenizer(value, u':')) {
        // The package stands before the slash; a part without one is taken whole.
        const qsizetype slash = part.indexOf(u'/');
        const QString name = (slash >= 0 ? part.left(slash) : part).trimmed().toString();
        // A package with several services is listed once, at its first place.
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
    // The table is in lower case, so the name must be lowered before the lookup. An entry added to
    // it with a capital letter would match nothing.
    const QString name = installer.trimmed().toLower();
    if (name.isEmpty() || name == u"null")
        return true;
    return !kKnownInstallers.contains(name);
}

bool isLikelySystemPackage(QStringView packageName)
{
    // The closing dot keeps a prefix to whole name segments: "com.android.shell" matches,
    // "com.androidx.tool" does not. The bare name "android" has no such segment and is compared in
    // full below.
    static constexpr std::array<QStringView, 9> kPrefixes{
        u"com.android.", u"com.google.android.", u"com.sec.android.", u"com.samsung.android.",
        u"com.miui.",    u"com.huawei.",         u"com.oppo.",        u"com.vivo.",
        u"com.coloros."};
    if (packageName.compare(u"android", Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(kPrefixes.begin(), kPrefixes.end(), [packageName](QStringView prefix) {
        return packageName.startsWith(prefix, Qt::CaseInsensitive);
    });
}

QString rootEvidence(QStringView rootBlock, const InspectionProperties& properties)
{
    QStringList evidence;
    // Everything is lowered once here, so the patterns below must be in lower case.
    const QString block = rootBlock.toString().toLower();
    // Quick tests on the whole block: a link named su in a long listing, or a path ending in su
    // with a blank after it. When either hits, the line scan below stops at once.
    bool suBinary = block.contains(u" su ->") || block.contains(u"/su ");
    for (QStringView raw : QStringTokenizer(block, u'\n')) {
        if (suBinary)
            break;
        const QStringView line = raw;
        if (!line.startsWith(u'/'))
            continue;
        // The word su: letters, digits or "_" on neither side.
        for (qsizetype at = line.indexOf(u"su"); at >= 0; at = line.indexOf(u"su", at + 1)) {
            // In "/system/xbin/su" the word follows a slash and ends the line, so it counts. In
            // "/system/app/superuser" a "p" follows, and the search goes on one character further.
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
    // The clues are joined in the order tested, for example "su binary • test-keys". An empty text
    // means that none was found.
    return evidence.join(u" \u2022 "_s);
}

BootloaderState bootloaderState(const InspectionProperties& properties)
{
    const QString flashLocked = properties.value(u"ro.boot.flash.locked"_s);
    const QString deviceState = properties.value(u"ro.boot.vbmeta.device_state"_s).toLower();
    const QString bootState = properties.value(u"ro.boot.verifiedbootstate"_s).toLower();
    // Signs of unlocking are tested first, so one of them outweighs values that say locked:
    // flash.locked "1" with boot state "orange" gives Unlocked.
    if (flashLocked == u"0" || deviceState == u"unlocked" || bootState == u"orange"
        || bootState == u"red")
        return BootloaderState::Unlocked;
    if (flashLocked == u"1" || deviceState == u"locked" || bootState == u"green")
        return BootloaderState::Locked;
    // Missing values end here, and so does a boot state of "yellow" when the other two properties
    // settle nothing.
    return BootloaderState::NotConfirmed;
}

} // namespace PackageReadings
