/*
 * Turns a decoded update manifest into a release record, ranks that release against the installed
 * one, and words the updater's state and progress for the screens. A manifest goes through
 * fromManifest first, and isNewerThan then compares the record with the installed build and
 * version. The address, file name and hash functions are separate steps that fromManifest does not
 * run, so holding a record does not mean they have passed. An unusable manifest entry gives no
 * record, while a malformed address, a refused name or an unreadable file throws
 * DesktopUpdateError.
 */
#include "settings/update/desktop_update_rules.h"

#include "core/remote_values.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtNetwork/QHostAddress>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

QString trimmedText(const QVariant& value)
{
    return remoteValueText(value).trimmed();
}

// Either separator ends a folder part, so "C:\a/b.exe" gives "b.exe". A path ending in a separator
// gives empty text.
QString lastSegment(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

// "1.4.0+46" gives 1, 4, 0, 46; text without digits gives an empty list.
QList<qint64> versionParts(const QString& version)
{
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    QList<qint64> parts;
    for (const QString& piece : version.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok);
        // A run of digits too long for qint64 counts as 0 but keeps its place, so the parts after
        // it still line up.
        parts.append(ok ? number : 0);
    }
    return parts;
}

bool isPlainFileName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    static const QRegularExpression dotsOnly(QStringLiteral("^\\.+$"));
    // The first pattern also matches "." and "..", which name folders, so names made of dots alone
    // are turned away separately.
    return plain.match(name).hasMatch() && !dotsOnly.match(name).hasMatch();
}

// The kinds of file the vendor ships its installer as. A manifest naming anything else (a
// script, a shortcut, a screen saver) would have Windows run it by its own rules.
bool isInstallerFileName(const QString& name)
{
    return name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)
           || name.endsWith(QStringLiteral(".msi"), Qt::CaseInsensitive);
}

} // namespace

std::optional<DesktopUpdateInfo> DesktopUpdateInfo::fromManifest(const QVariantMap& manifest)
{
    const QVariant platforms = manifest.value(QStringLiteral("platforms"));
    // A missing key yields an invalid QVariant, so an absent entry and one of the wrong type both
    // end here.
    if (platforms.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant windowsValue = platforms.toMap().value(QStringLiteral("windows"));
    if (windowsValue.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap windows = windowsValue.toMap();

    DesktopUpdateInfo info;
    info.version = trimmedText(windows.value(QStringLiteral("version")));
    info.url = trimmedText(windows.value(QStringLiteral("url")));
    info.fileName = trimmedText(windows.value(QStringLiteral("fileName")));
    info.build = remoteInt(windows.value(QStringLiteral("build")));
    // Version, address and a positive build are the required fields; the others may stay empty or
    // 0.
    if (info.version.isEmpty() || info.url.isEmpty() || info.build <= 0)
        return std::nullopt;
    if (info.fileName.isEmpty()) {
        const QUrl url(info.url, QUrl::StrictMode);
        if (!url.isValid())
            throw DesktopUpdateError("desktop_update_url_invalid");
        info.fileName = lastSegment(url.path());
    }
    // Lower case matches the hex text sha256OfFile returns, so the two can be compared as plain
    // strings.
    info.sha256 = trimmedText(windows.value(QStringLiteral("sha256"))).toLower();
    info.sizeBytes = remoteInt(windows.value(QStringLiteral("sizeBytes")));
    info.notesAr = stringList(manifest.value(QStringLiteral("notesAr")));
    info.notesEn = stringList(manifest.value(QStringLiteral("notesEn")));
    info.installHintAr = trimmedText(windows.value(QStringLiteral("installHintAr")));
    info.installHintEn = trimmedText(windows.value(QStringLiteral("installHintEn")));
    info.publishedAt = trimmedText(manifest.value(QStringLiteral("publishedAt")));
    return info;
}

// The build number decides and the version only breaks a tie: build 47 as "1.3.0" is newer than an
// installed build 46 as "1.4.0".
bool DesktopUpdateInfo::isNewerThan(qint64 installedBuild, const QString& installedVersion) const
{
    if (build != installedBuild)
        return build > installedBuild;
    return compareVersions(version, installedVersion) == 1;
}

// Parts are compared as numbers, so "1.10" is above "1.9". The shorter list is filled up with
// zeros: "1.4" equals "1.4.0", but "1.4.0+46" is above "1.4.0" through its fourth part.
int DesktopUpdateInfo::compareVersions(const QString& a, const QString& b)
{
    const QList<qint64> left = versionParts(a);
    const QList<qint64> right = versionParts(b);
    const qsizetype length = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = i < left.size() ? left.at(i) : 0;
        const qint64 y = i < right.size() ? right.at(i) : 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

QStringList DesktopUpdateInfo::stringList(const QVariant& value)
{
    // Only a QVariantList counts; a single string is not wrapped into a list but gives no notes.
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList out;
    for (const QVariant& element : value.toList()) {
        const QString text = element.isNull() ? QStringLiteral("null") : trimmedText(element);
        if (!text.isEmpty())
            out.append(text);
    }
    return out;
}

QString desktopUpdateStatusLabel(const QString& status, const UpdateTranslate& tr)
{
    using namespace DesktopUpdateStatus;
    if (status == kChecking)
        return tr(QStringLiteral("جارٍ فحص التحديثات..."), QStringLiteral("Checking for updates..."));
    if (status == kAvailable)
        return tr(QStringLiteral("يتوفر تحديث جديد"), QStringLiteral("A new update is available"));
    if (status == kUpToDate)
        return tr(QStringLiteral("أنت على آخر إصدار"), QStringLiteral("You are on the latest version"));
    if (status == kDownloading)
        return tr(QStringLiteral("جارٍ تحميل التحديث..."), QStringLiteral("Downloading update..."));
    if (status == kDownloaded)
        return tr(QStringLiteral("تم تحميل التحديث"), QStringLiteral("Update downloaded"));
    if (status == kFailed)
        return tr(QStringLiteral("تعذر فحص أو تحميل التحديث"), QStringLiteral("Could not check or download"));
    return tr(QStringLiteral("لم يتم فحص التحديثات بعد"), QStringLiteral("Not checked yet"));
}

QString desktopUpdateStatusColor(const QString& status)
{
    using namespace DesktopUpdateStatus;
    if (status == kAvailable || status == kDownloaded)
        return QStringLiteral("#10B981");
    if (status == kUpToDate)
        return QStringLiteral("#16A34A");
    if (status == kFailed)
        return QStringLiteral("#DC2626");
    if (status == kChecking || status == kDownloading)
        return QStringLiteral("#2563EB");
    return QStringLiteral("#8B92A5");
}

QString desktopUpdateBytesLabel(qint64 bytes)
{
    if (bytes < 1)
        return {};
    const double megabytes = double(bytes) / 1048576.0;
    // The decimals are chosen before rounding, so 9.96 prints as "10.0 MB" while 10 prints as "10
    // MB". A single byte reads "0.0 MB".
    return QString::number(megabytes, 'f', megabytes < 10 ? 1 : 0) + QStringLiteral(" MB");
}

QString desktopUpdateDownloadProgressLabel(qint64 downloaded, qint64 total, const UpdateTranslate& tr)
{
    if (total < 1)
        return tr(QStringLiteral("جارٍ بدء التحميل..."), QStringLiteral("Starting download..."));
    // A body longer than announced stays at 100%. The clamp needs a total of at least 1, which the
    // return above ensures.
    const qint64 received = std::clamp<qint64>(downloaded, 0, total);
    const double share = std::clamp(double(received) * 100.0 / double(total), 0.0, 100.0);
    const QString percent = QString::number(std::llround(share)) + QLatin1Char('%');
    const QString receivedText = desktopUpdateBytesLabel(received);
    const QString totalText = desktopUpdateBytesLabel(total);
    // Before the first byte arrives the received label is empty, so the line is "0%" alone.
    if (receivedText.isEmpty() || totalText.isEmpty())
        return percent;
    return percent + QStringLiteral(" • ") + receivedText + QStringLiteral(" / ") + totalText;
}

// With 0 as the fallback, every record from fromManifest counts as newer, because its build is at
// least 1.
qint64 installedBuildNumber(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

bool isTrustedUpdateAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString desktopUpdateInstallerName(const DesktopUpdateInfo& info)
{
    QString name = lastSegment(info.fileName.trimmed());
    if (name.isEmpty())
        name = lastSegment(QUrl(info.url).path());
    // The length test turns away a bare ".exe" or ".msi", which passes both name checks.
    if (!isPlainFileName(name) || !isInstallerFileName(name) || name.size() <= 4)
        throw DesktopUpdateError("desktop_update_file_name_invalid");
    return name;
}

QString sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DesktopUpdateError(file.errorString().toStdString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reading 1 MiB at a time keeps a large installer from being held in memory whole.
    constexpr qint64 kPiece = 1 << 20;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kPiece);
        // read() returns an empty array on failure as well as at the end, so error() has to tell
        // them apart before the hash goes on.
        if (piece.isEmpty() && file.error() != QFileDevice::NoError)
            throw DesktopUpdateError(file.errorString().toStdString());
        hash.addData(piece);
    }
    return QString::fromLatin1(hash.result().toHex());
}
