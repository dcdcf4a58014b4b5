#pragma once

#include "core/subscription.h"
#include "settings/update/desktop_update_download.h"
#include "settings/update/desktop_update_rules.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class InstallerLauncher;
class QJSEngine;
class QQmlEngine;
class UrlOpener;
class WorkshopController;

// The desktop updater: the check of the vendor's manifest, the installer's download with its
// SHA-256 check, and the start of the verified installer. Its state is observable and lives
// for the run only (nothing is stored). One app-lifetime object, QML's DesktopUpdateOps.
class DesktopUpdateOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopUpdateOps)
    QML_SINGLETON
    Q_PROPERTY(bool isCheckingDesktopUpdate READ isCheckingDesktopUpdate NOTIFY isCheckingDesktopUpdateChanged)
    // The installer's download: whether it runs, and how far it got.
    Q_PROPERTY(DesktopUpdateDownload* download READ download CONSTANT)
    Q_PROPERTY(QString desktopUpdateStatus READ desktopUpdateStatus NOTIFY desktopUpdateStatusChanged)
    // The found release (a DesktopUpdateInfo) or null.
    Q_PROPERTY(QVariant desktopUpdateInfo READ desktopUpdateInfoValue NOTIFY desktopUpdateInfoChanged)
    Q_PROPERTY(bool hasDesktopUpdateInfo READ hasDesktopUpdateInfo NOTIFY desktopUpdateInfoChanged)
    Q_PROPERTY(QString desktopUpdateStatusLabel READ desktopUpdateStatusLabel NOTIFY textsChanged)
    Q_PROPERTY(QString desktopUpdateStatusColor READ desktopUpdateStatusColor NOTIFY desktopUpdateStatusChanged)
    Q_PROPERTY(QString desktopUpdateSizeLabel READ desktopUpdateSizeLabel NOTIFY desktopUpdateInfoChanged)
    Q_PROPERTY(QString availableVersionText READ availableVersionText NOTIFY desktopUpdateInfoChanged)
    // The notes in the interface's language (Arabic for Arabic and Kurdish), no fall-back.
    Q_PROPERTY(QStringList releaseNotes READ releaseNotes NOTIFY textsChanged)
    // The settings tile's line: "Available: 1.4.0+46" or the state's words.
    Q_PROPERTY(QString tileSummary READ tileSummary NOTIFY textsChanged)
    // False where this build starts no installer (every platform but Windows): the section says
    // that the computer's updates come with its package, and nothing is downloaded.
    Q_PROPERTY(bool installsUpdates READ installsUpdates NOTIFY textsChanged)
    Q_PROPERTY(QString packagedUpdatesText READ packagedUpdatesText NOTIFY textsChanged)

public:
    static constexpr int kCheckTimeoutMs = 12000;
    static constexpr int kHeadTimeoutMs = 20000;
    // A body that sends nothing for this long fails: a stalled connection must not keep the
    // updater busy until the next start.
    static constexpr int kStallTimeoutMs = 60000;
    // An installer is taken only up to the manifest's `sizeBytes`, or up to this when the
    // manifest gives none.
    static constexpr qint64 kMaxInstallerBytes = qint64(1) << 30;
    // The whole download's time: this, plus the installer's size at the slowest rate a
    // download may run at. A body trickled a byte at a time keeps the stall limit from ever
    // firing; this ends it.
    static constexpr qint64 kDownloadBaseMs = 10 * 60 * 1000;
    static constexpr qint64 kSlowestBytesPerSecond = 32 * 1024;
    static constexpr qint64 kMaxManifestBytes = 256 * 1024;
    static const QString kManifestPath;
    static const QString kUpdateFolderName;

    explicit DesktopUpdateOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~DesktopUpdateOperations() override;

    static void setQmlInstance(DesktopUpdateOperations* operations);
    static DesktopUpdateOperations* qmlInstance();
    static DesktopUpdateOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The vendor site's base (scheme and host): the build's, or KORVANTA_VENDOR_SITE_URL.
    static QString defaultVendorSiteBase();
    void setVendorSiteBase(const QString& base) { m_vendorSiteBase = base; }
    void setInstallerLauncher(InstallerLauncher* launcher);
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    // The installed release (AppInfo's by default).
    void setInstalledRelease(const QString& version, const QString& buildNumber);
    // The three base folders in their order: Downloads, application support, temporary.
    using FolderLookup = std::function<QString()>;
    void setBaseFolders(FolderLookup downloads, FolderLookup applicationSupport, FolderLookup temporary);
    // Joins the start-up: the deferred check (without messages) runs where installers can be
    // started at all.
    void joinStartup();

    bool isCheckingDesktopUpdate() const { return m_checking; }
    DesktopUpdateDownload* download() { return &m_download; }
    const DesktopUpdateDownload* download() const { return &m_download; }
    QString desktopUpdateStatus() const { return m_status; }
    const std::optional<DesktopUpdateInfo>& desktopUpdateInfo() const { return m_info; }
    QVariant desktopUpdateInfoValue() const;
    bool hasDesktopUpdateInfo() const { return m_info.has_value(); }
    bool desktopUpdateNotified() const { return m_notified; }
    QString desktopUpdateStatusLabel() const;
    QString desktopUpdateStatusColor() const;
    QString desktopUpdateSizeLabel() const;
    QString availableVersionText() const;
    QStringList releaseNotes() const;
    QString tileSummary() const;
    bool installsUpdates() const;
    QString packagedUpdatesText() const;

    // The newer release, or none; reports by snackbar (with `showFeedback`) and never throws.
    QCoro::Task<std::optional<DesktopUpdateInfo>> checkForDesktopUpdate(bool showFeedback);
    // Downloads the found release (checking first when none is), verifies it and starts it;
    // where this build starts no installer, says so and fetches nothing. Reports by snackbar
    // and never throws.
    QCoro::Task<void> downloadAndOpenDesktopUpdate(bool installInternally);
    // The installer's path in the first writable update folder; throws the updater's error.
    QCoro::Task<QString> desktopUpdateDownloadTarget(DesktopUpdateInfo info);
    // The most bytes the download of a release takes, and the time it may take in all.
    static qint64 installerByteLimit(qint64 sizeBytes);
    static qint64 downloadTimeLimitMs(qint64 sizeBytes);
    // Holds the installer open, checks its SHA-256 against `sha256` from that open file and,
    // when it matches, starts it while still holding it (silently with a log of its own, or
    // for the person to follow). A file that no longer matches is removed and
    // "desktop_update_checksum_mismatch" thrown; a refused start throws the launcher's reason.
    QCoro::Task<void> startVerifiedInstaller(QString path, QString sha256, bool silently);

    // Puts the updater into a state without the network, for pictures and demonstrations.
    void presentState(const QString& status, std::optional<DesktopUpdateInfo> info, bool downloading,
                      qint64 downloadedBytes, qint64 totalBytes);

    // The section's buttons.
    Q_INVOKABLE void checkWithFeedback();
    Q_INVOKABLE void startInternalDesktopUpdate();
    Q_INVOKABLE void downloadInstallerManually();
    // Opens an http or https link in the browser; false (and a message) when nothing opened.
    Q_INVOKABLE bool openDownloadPage(const QString& url);

Q_SIGNALS:
    void isCheckingDesktopUpdateChanged();
    void desktopUpdateStatusChanged();
    void desktopUpdateInfoChanged();
    void textsChanged();

private:
    struct Stream;
    QString tr(const QString& ar, const QString& en) const;
    void setChecking(bool checking);
    void setDownloading(bool downloading);
    void setStatus(const QString& status);
    void setInfo(std::optional<DesktopUpdateInfo> info);
    void setProgress(double progress, qint64 downloaded, qint64 total);
    QCoro::Task<std::optional<DesktopUpdateInfo>> runCheck(bool showFeedback);
    QCoro::Task<void> runDownload(DesktopUpdateInfo info, bool installInternally);
    QCoro::Task<qint64> streamInstaller(QUrl url, QString partialPath, qint64 sizeBytes);
    QString silentLogPath() const;

    WorkshopController& m_workshop;
    QString m_vendorSiteBase;
    InstallerLauncher* m_launcher = nullptr;
    UrlOpener* m_urlOpener = nullptr;
    QString m_installedVersion;
    QString m_installedBuild;
    FolderLookup m_downloads;
    FolderLookup m_applicationSupport;
    FolderLookup m_temporary;

    bool m_checking = false;
    DesktopUpdateDownload m_download{[this](const QString& ar, const QString& en) { return tr(ar, en); }, this};
    QString m_status;
    std::optional<DesktopUpdateInfo> m_info;
    bool m_notified = false;
    // Its places in the controller's hooks; they leave with these operations.
    std::vector<Subscription> m_hookSubscriptions;
};
