#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>
#include <stdexcept>

// The desktop updater's records and rules: the manifest's Windows entry, the release
// comparison, the state labels and the checks a manifest must pass before anything of it is
// fetched or written.

using UpdateTranslate = std::function<QString(const QString& ar, const QString& en)>;

// A failure of the updater named by its code ("desktop_update_manifest_invalid"); screens show
// "Bad state: " before it.
class DesktopUpdateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The newer desktop release a manifest names. Made only by fromManifest.
struct DesktopUpdateInfo
{
    Q_GADGET
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(qint64 build MEMBER build CONSTANT)
    Q_PROPERTY(QString fileName MEMBER fileName CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString sha256 MEMBER sha256 CONSTANT)
    Q_PROPERTY(qint64 sizeBytes MEMBER sizeBytes CONSTANT)
    Q_PROPERTY(QStringList notesAr MEMBER notesAr CONSTANT)
    Q_PROPERTY(QStringList notesEn MEMBER notesEn CONSTANT)
    Q_PROPERTY(QString installHintAr MEMBER installHintAr CONSTANT)
    Q_PROPERTY(QString installHintEn MEMBER installHintEn CONSTANT)
    Q_PROPERTY(QString publishedAt MEMBER publishedAt CONSTANT)

public:
    QString version;
    qint64 build = 0;
    QString fileName;
    QString url;
    QString sha256;  // lower case; empty when the manifest gives none (never passes the check)
    qint64 sizeBytes = 0;
    QStringList notesAr;
    QStringList notesEn;
    QString installHintAr;
    QString installHintEn;
    QString publishedAt;

    // The record of the manifest's Windows entry, or none when there is no usable entry.
    // Throws DesktopUpdateError when the entry's `url` is needed for the file name and does not
    // parse.
    static std::optional<DesktopUpdateInfo> fromManifest(const QVariantMap& manifest);
    // True when this release is newer than the installed build and version.
    bool isNewerThan(qint64 installedBuild, const QString& installedVersion) const;

    // -1, 0 or 1: the two versions compared by their runs of decimal digits.
    static int compareVersions(const QString& a, const QString& b);
    // The trimmed text forms of a list's elements without the empty ones (null reads "null").
    static QStringList stringList(const QVariant& value);

    friend bool operator==(const DesktopUpdateInfo&, const DesktopUpdateInfo&) = default;
};
Q_DECLARE_METATYPE(DesktopUpdateInfo)

namespace DesktopUpdateStatus {
inline const QString kChecking = QStringLiteral("checking");
inline const QString kAvailable = QStringLiteral("available");
inline const QString kUpToDate = QStringLiteral("up_to_date");
inline const QString kDownloading = QStringLiteral("downloading");
inline const QString kDownloaded = QStringLiteral("downloaded");
inline const QString kFailed = QStringLiteral("failed");
} // namespace DesktopUpdateStatus

// The words of an updater state; an unknown or blank state reads "Not checked yet".
QString desktopUpdateStatusLabel(const QString& status, const UpdateTranslate& tr);
// The colour of an updater state, #RRGGBB.
QString desktopUpdateStatusColor(const QString& status);
// A size in megabytes ("5.0 MB", "10 MB"); empty below 1 byte.
QString desktopUpdateBytesLabel(qint64 bytes);
// "Starting download..." while the total is unknown, else "10% • 1.0 MB / 10 MB" or "10%".
QString desktopUpdateDownloadProgressLabel(qint64 downloaded, qint64 total, const UpdateTranslate& tr);
// The installed build number's text as a number; 0 when blank or not numeric.
qint64 installedBuildNumber(const QString& text);

// An address the updater may fetch: https, or plain http to a loopback host (the stand-in).
// Anything else would let the network choose what is installed.
bool isTrustedUpdateAddress(const QUrl& url);
// The installer's file name: `fileName`'s last segment after "/" or "\\", or the last segment
// of the url's path. Only letters, digits, ".", "-" and "_", not dots alone, ending in ".exe"
// or ".msi" (any case), are taken; anything else throws
// DesktopUpdateError("desktop_update_file_name_invalid").
QString desktopUpdateInstallerName(const DesktopUpdateInfo& info);

// The lower-case SHA-256 of a file, read in pieces; throws DesktopUpdateError when it cannot
// be read.
QString sha256OfFile(const QString& path);
