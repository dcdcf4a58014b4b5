/*
 * Looks for a newer desktop release in a JSON manifest, downloads its installer, verifies the
 * digest and starts it. checkForDesktopUpdate wraps runCheck and downloadAndOpenDesktopUpdate
 * wraps runDownload: the inner coroutines throw, the outer ones turn that into a failed status and
 * a message or log line. They share m_info, the release on offer, and m_download, whose running
 * flag keeps a check from overwriting the status. The object can be destroyed while a coroutine is
 * suspended, so a QPointer is tested after the waits and the rest is dropped once it has gone.
 */
#include "settings/update/desktop_update_operations.h"

#include "cloud/vendor_client/backend_exchange.h"
#include "core/app_info.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/address_rules.h"
#include "platform/clock.h"
#include "platform/installer_launcher.h"
#include "platform/paths.h"
#include "platform/secure_random.h"
#include "platform/timer.h"
#include "platform/url_opener.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>
#include <chrono>

#ifndef KORVANTA_VENDOR_SITE_HOST
// Used when the build names no host. It has to be a string literal, since defaultVendorSiteBase
// joins it to the scheme at compile time.
#define KORVANTA_VENDOR_SITE_HOST "korvanta.app"
#endif

// Starts with a slash because runCheck strips trailing slashes from the base: a base ending in
// "/app/" gives "/app/downloads/desktop/latest.json".
const QString DesktopUpdateOperations::kManifestPath = QStringLiteral("/downloads/desktop/latest.json");
const QString DesktopUpdateOperations::kUpdateFolderName = QStringLiteral("Korvanta Updates");

// Outside the anonymous namespace: the coroutine's frame holds one.
struct UpdateReplyDeleter
{
    // Deletion waits for the event loop, since streamInstaller can resume, and so end, inside one
    // of the reply's own signals, where a direct delete is not allowed.
    void operator()(QObject* object) const { object->deleteLater(); }
};

namespace {

using namespace DesktopUpdateStatus;

// Queued: the reply's own handlers are never cut off from inside. A reply that has already
// failed by itself (an error status) is left to finish; a second error would be reported twice.
void abortLater(QNetworkReply* reply)
{
    // The reply is also the context object, so the queued call is dropped if the reply is deleted
    // first.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
                reply->abort();
        },
        Qt::QueuedConnection);
}

// What a failure shows after "...: ": the updater's own codes behind "Bad state: ".
QString describe(const std::exception& error)
{
    if (dynamic_cast<const DesktopUpdateError*>(&error))
        return QStringLiteral("Bad state: ") + QString::fromStdString(error.what());
    // Other exceptions, such as JSON or file errors, carry readable text and are shown unchanged.
    return QString::fromStdString(error.what());
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

DesktopUpdateOperations::DesktopUpdateOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent),
      m_workshop(workshop),
      m_vendorSiteBase(defaultVendorSiteBase()),
      m_installedVersion(AppInfo::version()),
      m_installedBuild(AppInfo::buildNumber()),
      m_downloads(&Paths::downloadsDirectory),
      m_applicationSupport(&Paths::applicationSupportDirectory),
      m_temporary(&Paths::temporaryDirectory)
{
    // The labels are worked out in the current language on each read, so a language change has to
    // announce them here and on the download object, which has no link to the settings itself.
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &DesktopUpdateOperations::textsChanged);
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, &m_download,
            &DesktopUpdateDownload::textsChanged);
    // The tile summary and similar texts are computed from the status and the release, so a change
    // of either must announce the texts too.
    for (auto signal : {&DesktopUpdateOperations::desktopUpdateStatusChanged, &DesktopUpdateOperations::desktopUpdateInfoChanged})
        connect(this, signal, this, &DesktopUpdateOperations::textsChanged);
    connect(&m_download, &DesktopUpdateDownload::progressChanged, this, &DesktopUpdateOperations::textsChanged);
}

DesktopUpdateOperations::~DesktopUpdateOperations() = default;

void DesktopUpdateOperations::setQmlInstance(DesktopUpdateOperations* operations)
{
    QmlSingletonSlot<DesktopUpdateOperations>::install(operations);
}

DesktopUpdateOperations* DesktopUpdateOperations::qmlInstance()
{
    return QmlSingletonSlot<DesktopUpdateOperations>::installed();
}

DesktopUpdateOperations* DesktopUpdateOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<DesktopUpdateOperations>::forEngine("DesktopUpdateOps");
}

QString DesktopUpdateOperations::defaultVendorSiteBase()
{
    // What the updater fetches here is started: only the build's rule may move it.
    if (const std::optional<QString> address = AddressRules::environmentAddress("KORVANTA_VENDOR_SITE_URL"))
        return *address;
    return QStringLiteral("https://" KORVANTA_VENDOR_SITE_HOST);
}

// Replaces the version and build that runCheck compares the manifest with.
void DesktopUpdateOperations::setInstalledRelease(const QString& version, const QString& buildNumber)
{
    m_installedVersion = version;
    m_installedBuild = buildNumber;
}

// The folders are tried in this order by desktopUpdateDownloadTarget, which skips an empty lookup;
// silentLogPath uses the platform's temporary folder when the third one is empty.
void DesktopUpdateOperations::setBaseFolders(FolderLookup downloads, FolderLookup applicationSupport,
                                             FolderLookup temporary)
{
    m_downloads = std::move(downloads);
    m_applicationSupport = std::move(applicationSupport);
    m_temporary = std::move(temporary);
}

void DesktopUpdateOperations::setInstallerLauncher(InstallerLauncher* launcher)
{
    m_launcher = launcher;
    // The tile summary depends on whether installers can be started, so it may read differently
    // from now on.
    Q_EMIT textsChanged();
}

bool DesktopUpdateOperations::installsUpdates() const
{
    return m_launcher && m_launcher->startsInstallers();
}

QString DesktopUpdateOperations::packagedUpdatesText() const
{
    return tr(QStringLiteral("تأتي تحديثات هذا الجهاز مع حزمة التطبيق"),
              QStringLiteral("Updates for this computer come with its package"));
}

void DesktopUpdateOperations::joinStartup()
{
    // Drops the handles kept by an earlier call, so repeated calls do not pile them up.
    m_hookSubscriptions.clear();
    m_hookSubscriptions.push_back(
        m_workshop.hooks().startupFinished.subscribe(QStringLiteral("checkForDesktopUpdate"), [this] {
            // Only where a downloaded installer could be started at all (the Windows build).
            if (!m_launcher || !m_launcher->startsInstallers())
                return;
            // A quiet check: a failure goes only to the debug log and "no update" is not
            // mentioned, but a newer release is still announced once.
            checkForDesktopUpdate(false);
        }));
}

QString DesktopUpdateOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// --- state --------------------------------------------------------------------------------------

void DesktopUpdateOperations::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    Q_EMIT isCheckingDesktopUpdateChanged();
}

void DesktopUpdateOperations::setDownloading(bool downloading)
{
    m_download.setRunning(downloading);
}

void DesktopUpdateOperations::setStatus(const QString& status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT desktopUpdateStatusChanged();
}

void DesktopUpdateOperations::setInfo(std::optional<DesktopUpdateInfo> info)
{
    // A check that finds the same release again raises no signal.
    if (m_info == info)
        return;
    m_info = std::move(info);
    Q_EMIT desktopUpdateInfoChanged();
}

void DesktopUpdateOperations::setProgress(double progress, qint64 downloaded, qint64 total)
{
    m_download.setProgress(progress, downloaded, total);
}

QVariant DesktopUpdateOperations::desktopUpdateInfoValue() const
{
    // With no release the variant is invalid, which QML sees as undefined.
    return m_info ? QVariant::fromValue(*m_info) : QVariant();
}

QString DesktopUpdateOperations::desktopUpdateStatusLabel() const
{
    // The leading :: reaches the free function; without it the member of the same name is found
    // first and hides it.
    return ::desktopUpdateStatusLabel(m_status, [this](const QString& ar, const QString& en) { return tr(ar, en); });
}

QString DesktopUpdateOperations::desktopUpdateStatusColor() const
{
    return ::desktopUpdateStatusColor(m_status);
}

QString DesktopUpdateOperations::desktopUpdateSizeLabel() const
{
    return m_info ? desktopUpdateBytesLabel(m_info->sizeBytes) : QString();
}

QString DesktopUpdateOperations::availableVersionText() const
{
    // Version 1.4.0 with build 27 reads "1.4.0+27".
    return m_info ? m_info->version + QLatin1Char('+') + QString::number(m_info->build) : QString();
}

QStringList DesktopUpdateOperations::releaseNotes() const
{
    if (!m_info)
        return {};
    // Kurdish shares the Arabic notes; every other language gets the English ones.
    return m_workshop.isArabicLanguage() || m_workshop.isKurdishLanguage() ? m_info->notesAr : m_info->notesEn;
}

QString DesktopUpdateOperations::tileSummary() const
{
    // The order decides what is shown. Where installers cannot be started the package text wins
    // even if a release is known, and a known release wins over the status, so "Available:
    // 1.4.0+27" stays while its download runs.
    if (!installsUpdates())
        return packagedUpdatesText();
    if (m_info)
        return tr(QStringLiteral("متوفر"), QStringLiteral("Available")) + QStringLiteral(": ") + availableVersionText();
    return desktopUpdateStatusLabel();
}

// --- the check ----------------------------------------------------------------------------------

QCoro::Task<std::optional<DesktopUpdateInfo>> DesktopUpdateOperations::checkForDesktopUpdate(bool showFeedback)
{
    // A second call does not wait for the running check: it returns the release held at that
    // moment, or nothing, and shows no message. The flag is set before the first wait, so two
    // calls cannot both pass here.
    if (m_checking) {
        const std::optional<DesktopUpdateInfo> current = m_info;
        co_return current;
    }
    QPointer<DesktopUpdateOperations> self(this);
    setChecking(true);
    // A running download keeps its own state on screen; the check reports by its messages.
    if (!m_download.running())
        setStatus(kChecking);
    std::optional<DesktopUpdateInfo> result;
    QString failure;
    try {
        auto check = runCheck(showFeedback);
        result = co_await check;
    } catch (const std::exception& e) {
        failure = describe(e);
    }
    // Nothing below may run once the object has gone, not even the reset of the checking flag.
    if (!self)
        co_return std::nullopt;
    if (!failure.isEmpty()) {
        // m_info is left alone on failure, so a release found earlier can still be downloaded
        // although the status says failed.
        if (!m_download.running())
            setStatus(kFailed);
        if (showFeedback)
            m_workshop.showSnack(tr(QStringLiteral("التحديثات"), QStringLiteral("Updates")),
                                 tr(QStringLiteral("تعذر فحص التحديثات"), QStringLiteral("Could not check for updates"))
                                     + QStringLiteral(": ") + failure);
        else
            qDebug().noquote() << QStringLiteral("Desktop update check skipped: ") + failure;
    }
    // Reached after success and failure alike; if it were skipped, every later check would stop at
    // the guard at the top.
    setChecking(false);
    co_return result;
}

QCoro::Task<std::optional<DesktopUpdateInfo>> DesktopUpdateOperations::runCheck(bool showFeedback)
{
    QPointer<DesktopUpdateOperations> self(this);
    // Strict parsing leaves a malformed address invalid instead of repairing it into some other
    // one.
    const QUrl base(m_vendorSiteBase.trimmed(), QUrl::StrictMode);
    if (!isTrustedUpdateAddress(base))
        throw DesktopUpdateError("desktop_update_url_invalid");
    // The manifest path is appended as text, so a query or fragment has to go first: after "?x=1"
    // the path would become part of the query.
    QString address = base.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);

    BackendHttpRequest request;
    request.method = BackendHttpRequest::Method::Get;
    request.url = QUrl(address + kManifestPath, QUrl::StrictMode);
    request.timeoutMs = kCheckTimeoutMs;
    request.maxReplyBytes = kMaxManifestBytes;
    auto pending = sendBackendRequest(std::move(request));
    const BackendHttpReply reply = co_await pending;
    if (!self)
        co_return std::nullopt;
    // Tested before the body is parsed, so a missing page is reported as desktop_update_http_404
    // and not as a JSON error.
    if (!isSuccessStatus(reply.status))
        throw DesktopUpdateError("desktop_update_http_" + std::to_string(reply.status));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw std::runtime_error(parseError.errorString().toStdString());
    // A JSON array parses without an error too, so the top level needs its own test.
    if (!document.isObject())
        throw DesktopUpdateError("desktop_update_manifest_invalid");

    const std::optional<DesktopUpdateInfo> found = DesktopUpdateInfo::fromManifest(document.object().toVariantMap());
    const QString updates = tr(QStringLiteral("التحديثات"), QStringLiteral("Updates"));
    // An answer without a usable entry is not a failure: an offer from an earlier check is
    // withdrawn and the status becomes up to date.
    if (!found) {
        setInfo(std::nullopt);
        if (!m_download.running())
            setStatus(kUpToDate);
        if (showFeedback)
            m_workshop.showSnack(updates,
                                 tr(QStringLiteral("لا يوجد تحديث متوفر لهذه المنصة حالياً."),
                                    QStringLiteral("No update is available for this platform right now.")),
                                 false);
        co_return std::nullopt;
    }
    // The installer is fetched from this address and started: never over plain http abroad.
    if (!isTrustedUpdateAddress(QUrl(found->url, QUrl::StrictMode)))
        throw DesktopUpdateError("desktop_update_url_invalid");

    if (found->isNewerThan(installedBuildNumber(m_installedBuild), m_installedVersion)) {
        // Must come before the message below, because availableVersionText reads m_info.
        setInfo(found);
        if (!m_download.running())
            setStatus(kAvailable);
        // The first announcement sets m_notified, so later quiet checks stay silent about the
        // release, while a check with feedback announces it each time.
        if (showFeedback || !m_notified) {
            m_notified = true;
            m_workshop.showSnack(tr(QStringLiteral("تحديث متوفر"), QStringLiteral("Update available")),
                                 tr(QStringLiteral("يتوفر إصدار جديد لنسخة سطح المكتب: "),
                                    QStringLiteral("A new desktop version is available: "))
                                     + availableVersionText(),
                                 false);
        }
        co_return found;
    }
    // Withdraws what an earlier check offered, so a release that is no longer newer cannot be
    // downloaded from the stored info.
    setInfo(std::nullopt);
    if (!m_download.running())
        setStatus(kUpToDate);
    if (showFeedback)
        m_workshop.showSnack(updates,
                             tr(QStringLiteral("أنت على آخر إصدار حالياً."), QStringLiteral("You are on the latest version.")),
                             false);
    co_return std::nullopt;
}

// --- the download -------------------------------------------------------------------------------

QCoro::Task<void> DesktopUpdateOperations::downloadAndOpenDesktopUpdate(bool installInternally)
{
    if (m_download.running())
        co_return;
    // The manifest names a Windows installer: a build that cannot start it fetches nothing.
    if (!installsUpdates()) {
        m_workshop.showSnack(tr(QStringLiteral("التحديثات"), QStringLiteral("Updates")), packagedUpdatesText(), false);
        co_return;
    }
    QPointer<DesktopUpdateOperations> self(this);
    // A copy, so a check that replaces m_info during the download does not change what is being
    // fetched and verified.
    std::optional<DesktopUpdateInfo> info = m_info;
    if (!info) {
        auto check = checkForDesktopUpdate(true);
        info = co_await check;
        // The running flag is tested again because another call may have started a download during
        // the wait; two runs would write the same partial file.
        if (!self || !info || m_download.running())
            co_return;
    }
    // Set before the download's first wait, so a second click stops at the guard above and checks
    // leave the status alone until the flag is cleared at the end.
    setDownloading(true);
    setProgress(0.0, 0, 0);
    setStatus(kDownloading);
    QString failure;
    try {
        auto run = runDownload(*info, installInternally);
        co_await run;
    } catch (const std::exception& e) {
        failure = describe(e);
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        setStatus(kFailed);
        m_workshop.showSnack(tr(QStringLiteral("التحديثات"), QStringLiteral("Updates")),
                             tr(QStringLiteral("تعذر تحميل التحديث"), QStringLiteral("Could not download update"))
                                 + QStringLiteral(": ") + failure);
    }
    // Cleared on both outcomes. The progress numbers stay as this run left them until a new one
    // resets them.
    setDownloading(false);
}

QCoro::Task<QString> DesktopUpdateOperations::desktopUpdateDownloadTarget(DesktopUpdateInfo info)
{
    // Checked before any folder is made: a name from the manifest never chooses the path.
    const QString name = desktopUpdateInstallerName(info);
    // Downloads, application support and temporary are tried in turn, and the first folder that
    // accepts a test file is used. Blank and unwritable ones are passed over.
    for (const FolderLookup& lookup : {m_downloads, m_applicationSupport, m_temporary}) {
        const QString base = lookup ? lookup() : QString();
        if (base.trimmed().isEmpty())
            continue;
        const QString folder = QDir(base).filePath(kUpdateFolderName);
        QString error;
        if (!QDir().mkpath(folder)) {
            error = QStringLiteral("the folder cannot be created");
        } else {
            QFile test(QDir(folder).filePath(QStringLiteral(".write-test")));
            // A folder can exist and still refuse files, so two bytes are really written. The
            // flush pushes them out of the buffer, where a full disk can show itself.
            if (!test.open(QIODevice::WriteOnly | QIODevice::Truncate) || test.write("ok") != 2 || !test.flush())
                error = test.errorString();
            test.close();
            if (test.exists())
                test.remove();
        }
        if (error.isEmpty()) {
            const QString path = QDir(folder).filePath(name);
            // A path that leaves the folder ends the search with an error instead of moving on,
            // since the same name would be joined to the next base.
            if (!Paths::isInsideFolder(folder, path))
                throw DesktopUpdateError("desktop_update_file_name_invalid");
            co_return path;
        }
        qDebug().noquote() << QStringLiteral("Desktop update directory skipped: ") + folder + QStringLiteral(": ") + error;
    }
    throw DesktopUpdateError("desktop_update_no_writable_directory");
}

QCoro::Task<void> DesktopUpdateOperations::runDownload(DesktopUpdateInfo info, bool installInternally)
{
    QPointer<DesktopUpdateOperations> self(this);
    auto targetTask = desktopUpdateDownloadTarget(info);
    const QString target = co_await targetTask;
    // The download is written under its own name, so a file gets the installer's name only after
    // its digest has matched.
    const QString partial = target + QStringLiteral(".download");
    // A leftover from an interrupted run is removed and never resumed; each download starts at
    // byte zero.
    if (QFile::exists(partial) && !QFile::remove(partial))
        throw std::runtime_error("The partial download cannot be removed");
    const QUrl url(info.url, QUrl::StrictMode);
    // The address is tested here as well as in runCheck, because presentState can also fill
    // m_info, without any check having run.
    if (!isTrustedUpdateAddress(url))
        throw DesktopUpdateError("desktop_update_url_invalid");

    auto stream = streamInstaller(url, partial, info.sizeBytes);
    const qint64 count = co_await stream;
    if (!self)
        co_return;

    // The digest is read back from the file in pieces, the event loop served between them.
    QString digest;
    {
        // The enclosing block closes the file before the remove and rename below, which Windows
        // refuses for an open file.
        QFile file(partial);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        while (!file.atEnd()) {
            const QByteArray piece = file.read(qint64(1) << 20);
            // Nothing read before the end of the file means a read error; without this test the
            // loop would never finish.
            if (piece.isEmpty())
                throw std::runtime_error(file.errorString().toStdString());
            hash.addData(piece);
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await pause;
            if (!self)
                co_return;
        }
        digest = QString::fromLatin1(hash.result().toHex());
    }
    // An empty digest counts as a mismatch, so a release without one is not started. toHex gives
    // lower case, hence the lowering of the manifest's value.
    if (info.sha256.isEmpty() || digest != info.sha256.toLower()) {
        QFile::remove(partial);
        throw DesktopUpdateError("desktop_update_checksum_mismatch");
    }
    // QFile::rename does not overwrite, so an installer of the same name from an earlier run has
    // to go first.
    if (QFile::exists(target) && !QFile::remove(target))
        throw std::runtime_error("The earlier installer cannot be replaced");
    if (!QFile::rename(partial, target))
        throw std::runtime_error("The installer cannot be moved into place");

    // The total that streamInstaller settled on. When it is 0 the received bytes are shown and the
    // total stays unknown: 5,000 bytes give (1.0, 5000, 0).
    const qint64 expected = m_download.totalBytes();
    setProgress(1.0, expected > 0 ? expected : count, expected);
    setStatus(kDownloaded);

    // An exception from here makes the caller replace the downloaded status with failed. The
    // installer stays in its folder unless its digest no longer matches.
    auto start = startVerifiedInstaller(target, info.sha256, installInternally);
    co_await start;
    if (!self)
        co_return;
    if (installInternally) {
        m_workshop.showSnack(tr(QStringLiteral("بدأ التحديث"), QStringLiteral("Update started")),
                             tr(QStringLiteral("بدأ تثبيت التحديث في الخلفية. قد تظهر نافذة صلاحيات Windows وسيتم إغلاق التطبيق أثناء التحديث."),
                                QStringLiteral("The update is installing in the background. Windows may show a permissions "
                                               "prompt and the app will close during the update.")),
                             false);
    } else {
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                             tr(QStringLiteral("تم تحميل التحديث وفتح ملف التثبيت."),
                                QStringLiteral("The update was downloaded and the installer was opened.")),
                             false);
    }
}

// A size of 1 or more is itself the limit, capped at kMaxInstallerBytes; zero or a negative size
// means unknown and allows the full maximum.
qint64 DesktopUpdateOperations::installerByteLimit(qint64 sizeBytes)
{
    return sizeBytes >= 1 ? std::min(sizeBytes, kMaxInstallerBytes) : kMaxInstallerBytes;
}

qint64 DesktopUpdateOperations::downloadTimeLimitMs(qint64 sizeBytes)
{
    // A fixed base plus the time the byte limit takes at the slowest accepted rate. The division
    // comes first and drops part seconds: at a rate of 1,000 bytes a second, 2,500 bytes would add
    // 2,000 ms. An unknown size gets the longest time.
    return kDownloadBaseMs + installerByteLimit(sizeBytes) / kSlowestBytesPerSecond * 1000;
}

QCoro::Task<void> DesktopUpdateOperations::startVerifiedInstaller(QString path, QString sha256, bool silently)
{
    QPointer<DesktopUpdateOperations> self(this);
    // setInstallerLauncher can change the pointer while the download runs, so the earlier test
    // does not cover this moment.
    if (!m_launcher)
        throw InstallerLauncher::Refused("failed");
    // Decided inside the block but acted on after it, because the held file cannot be deleted on
    // Windows until the hold has ended.
    bool matches = false;
    {
        // The file checked is the file started: it stays open (on Windows, closed to writers,
        // renames and deletes) from the first byte read until the installer has started.
        HeldInstaller installer(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray piece(qsizetype(1) << 20, Qt::Uninitialized);
        // A result of 0 or below ends the loop, so a read that stops early gives the digest of
        // only part of the file, which fails the comparison.
        for (qint64 got = installer.read(piece.data(), piece.size()); got > 0;
             got = installer.read(piece.data(), piece.size())) {
            hash.addData(QByteArrayView(piece.constData(), qsizetype(got)));
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await pause;
            if (!self)
                co_return;
        }
        matches = !sha256.isEmpty() && QString::fromLatin1(hash.result().toHex()) == sha256.toLower();
        if (matches) {
            if (silently)
                m_launcher->runSilently(installer, silentLogPath());
            else
                m_launcher->open(installer);
        }
    }
    if (!matches) {
        // Changed since it was verified: nobody should start it by hand either.
        QFile::remove(path);
        throw DesktopUpdateError("desktop_update_checksum_mismatch");
    }
}

// One download's state, shared by the reply's handlers and the awaiting coroutine.
struct DesktopUpdateOperations::Stream
{
    // The reply outlives the operations when they go mid-download (its bytes keep coming
    // until it ends): the progress is shown only while they are there.
    QPointer<DesktopUpdateOperations> owner;
    // Owned by streamInstaller, which declares its reply before the stream, so the reply outlives
    // this pointer.
    QNetworkReply* reply = nullptr;
    QFile file;
    std::unique_ptr<Timer> headTimer;
    std::unique_ptr<Timer> stallTimer;
    std::unique_ptr<Timer> wholeTimer;
    qint64 sizeBytes = 0;
    qint64 limit = 0;  // the most bytes taken
    // The server's length, or else the manifest's size; below 1 means unknown.
    qint64 expected = 0;
    qint64 count = 0;
    // Bytes of an error answer's body, read only to let the reply end. Past 64 KiB, or 65,536
    // bytes, the reply is cut off.
    qint64 discarded = 0;
    static constexpr qint64 kMaxDiscardedBytes = 64 * 1024;
    int badStatus = 0;
    bool headTimedOut = false;
    bool stalled = false;
    bool tooLarge = false;
    bool tooSlow = false;
    bool redirectRefused = false;
    bool failed = false;
    QString writeError;

    // Only the first call aborts. The handlers and timers note their reason before calling, and
    // the timers note one only while nothing has failed yet, so the reason reported at the end is
    // the first.
    void fail()
    {
        if (failed)
            return;
        failed = true;
        abortLater(reply);
    }

    void headArrived()
    {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Skips a head without a status and one already dealt with. An open file marks an accepted
        // head; a second pass would set the shown progress back to zero.
        if (!status.isValid() || failed || file.isOpen())
            return;
        // The head of a redirect: the installer's own comes after it, or the redirect is
        // refused and the reply ends.
        if (status.toInt() >= 300 && status.toInt() <= 399 && reply->hasRawHeader("Location"))
            return;
        headTimer->stop();
        if (!isSuccessStatus(status.toInt())) {
            // The reply fails by itself once its short body is in; a long or stalled one is cut.
            badStatus = status.toInt();
            // Set directly and not through fail(), which would abort at once. take() then counts
            // and drops the body, and the stall timer, which is not restarted for such a body,
            // bounds the whole wait.
            failed = true;
            stallTimer->start(kStallTimeoutMs);
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an oversized installer by its announced length, before a byte is written; take()
        // covers an answer that announces none.
        if (length.isValid() && length.toLongLong() > limit) {
            tooLarge = true;
            fail();
            return;
        }
        // The server's length wins over the manifest's size: with 5,000 announced and 6,000 in the
        // manifest the bar runs to 5,000. A missing or zero length falls back to the manifest.
        expected = length.isValid() && length.toLongLong() >= 1 ? length.toLongLong() : sizeBytes;
        if (owner)
            owner->setProgress(0.0, 0, expected >= 1 ? expected : 0);
        // Opened only after a success status, so an error answer's body never lands in the partial
        // file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            writeError = file.errorString();
            fail();
            return;
        }
        stallTimer->start(kStallTimeoutMs);
    }

    void take()
    {
        if (badStatus != 0) {
            discarded += reply->readAll().size();
            if (discarded > kMaxDiscardedBytes)
                abortLater(reply);
            return;
        }
        // Bytes that arrive before the head is accepted stay in the reply and are picked up by a
        // later call.
        if (failed || !file.isOpen())
            return;
        bool any = false;
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(qint64(256) << 10);
            if (chunk.isEmpty())
                break;
            // Nothing past the limit reaches the disk.
            if (chunk.size() > limit - count) {
                // With a limit of 5,000 and 4,900 bytes written, a chunk of 200 ends the download
                // here and none of it is written.
                tooLarge = true;
                fail();
                return;
            }
            if (file.write(chunk) != chunk.size()) {
                writeError = file.errorString();
                fail();
                return;
            }
            count += chunk.size();
            any = true;
        }
        if (!any)
            return;
        // 3,000 of 12,000 bytes show as 0.25. With no known total the fraction stays at 0.0 and
        // only the count moves.
        if (owner)
            owner->setProgress(expected >= 1 ? double(count) / double(expected) : 0.0, count, expected >= 1 ? expected : 0);
        // Restarted whenever bytes were taken, so it measures silence. A download that trickles on
        // without pause is ended by the whole timer instead.
        stallTimer->start(kStallTimeoutMs);
    }
};

QCoro::Task<qint64> DesktopUpdateOperations::streamInstaller(QUrl url, QString partialPath, qint64 sizeBytes)
{
    QNetworkRequest networkRequest(url);
    keepRedirectsOnHost(networkRequest);
    const std::unique_ptr<QNetworkReply, UpdateReplyDeleter> reply(backendNetwork().get(networkRequest));
    QNetworkReply* raw = reply.get();
    // Bounds what waits unread in memory: the body goes to the file as it arrives.
    raw->setReadBufferSize(qint64(1) << 20);

    const auto stream = std::make_shared<Stream>();
    stream->owner = this;
    stream->reply = raw;
    stream->sizeBytes = sizeBytes;
    stream->limit = installerByteLimit(sizeBytes);
    stream->file.setFileName(partialPath);
    // The callbacks hold a plain pointer because the stream owns the timers: a shared pointer
    // inside them would keep the stream alive in a circle.
    Stream* s = stream.get();
    stream->headTimer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [s] {
        s->headTimedOut = !s->failed;
        s->fail();
    });
    stream->stallTimer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [s] {
        // The bad status is already the reason to report, so a slow error body is only cut off and
        // not counted as a stall.
        if (s->badStatus != 0) {
            abortLater(s->reply);
            return;
        }
        s->stalled = !s->failed;
        s->fail();
    });
    stream->wholeTimer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [s] {
        s->tooSlow = !s->failed;
        s->fail();
    });
    // The head timer runs until a final head arrives, the stall timer starts at that point, and
    // the whole timer covers everything from the request to the end.
    stream->headTimer->start(kHeadTimeoutMs);
    const qint64 timeLimitMs = downloadTimeLimitMs(sizeBytes);
    stream->wholeTimer->start(timeLimitMs);

    // Destroying this object disconnects the lambdas that use the plain stream pointer. It is
    // declared after the stream, so it also goes first when the coroutine is left early.
    auto context = std::make_unique<QObject>();
    watchRedirects(raw, url, context.get(), &stream->redirectRefused);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, context.get(), [s] { s->headArrived(); });
    QObject::connect(raw, &QIODevice::readyRead, context.get(), [s] { s->take(); });

    if (!raw->isFinished())
        co_await raw;
    // Takes what is still unread after the last readyRead. It must come before the timers are
    // stopped, because take() can start the stall timer again.
    stream->take();
    stream->headTimer->stop();
    stream->stallTimer->stop();
    stream->wholeTimer->stop();
    context.reset();
    // Buffered bytes may fail to reach the disk only now, for example when it is full; an earlier
    // write error is kept in preference.
    if (stream->file.isOpen() && !stream->file.flush() && stream->writeError.isEmpty())
        stream->writeError = stream->file.errorString();
    // Remembered before the close, because the test for a missing answer further down needs it.
    const bool opened = stream->file.isOpen();
    stream->file.close();

    // The stream's own reasons are tested before the reply's error, since an abort from here
    // leaves the reply with only a general "canceled" error.
    if (stream->redirectRefused)
        throw std::runtime_error(kRedirectRefusedMessage);
    if (stream->badStatus != 0)
        throw DesktopUpdateError("desktop_update_download_" + std::to_string(stream->badStatus));
    if (stream->tooLarge) {
        // Other failures leave the partial file in place; the next run for the same installer name
        // removes it before it starts.
        QFile::remove(partialPath);
        throw DesktopUpdateError("desktop_update_too_large");
    }
    // Whole minutes, rounded down: a limit of 150,000 ms reads as 2 minutes.
    if (stream->tooSlow)
        throw std::runtime_error("The download did not finish within " + std::to_string(timeLimitMs / 60000) + " minutes");
    // The seconds in this message and the next are written out, so a change of kHeadTimeoutMs or
    // kStallTimeoutMs has to be repeated here.
    if (stream->headTimedOut)
        throw std::runtime_error("The download did not start within 20 seconds");
    if (stream->stalled)
        throw std::runtime_error("The download received nothing for 60 seconds");
    if (!stream->writeError.isEmpty())
        throw std::runtime_error(stream->writeError.toStdString());
    if (raw->error() != QNetworkReply::NoError)
        throw std::runtime_error(raw->errorString().toStdString());
    // The reply ended without an error, yet no head was ever accepted and so no file was opened.
    if (!opened)
        throw std::runtime_error("The download ended without an answer");
    const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
    const qint64 count = stream->count;
    // Without a length header a short body passes this test and is caught by the digest in
    // runDownload.
    if (length.isValid() && length.toLongLong() != count)
        throw std::runtime_error("The download was cut short");
    co_return count;
}

QString DesktopUpdateOperations::silentLogPath() const
{
    // The installer runs with raised rights and writes where this names: a name nobody can
    // guess ahead (and that does not exist yet), so nothing planted in the shared temporary
    // folder is written through.
    const QString folder = m_temporary ? m_temporary() : Paths::temporaryDirectory();
    QString path;
    do {
        // A random 32-bit number as eight hex digits, padded with zeros: 255 becomes "000000ff".
        // The loop draws again if the name is already taken.
        const QString run = QStringLiteral("%1").arg(SecureRandom::instance().next32(), 8, 16, QLatin1Char('0'));
        path = QDir(folder).filePath(QStringLiteral("KorvantaZodeUpdate-") + QString::number(Clock::instance().nowMs())
                                     + u'-' + run + QStringLiteral(".log"));
    } while (QFileInfo::exists(path));
    return path;
}

// Puts a given state in place without network or file work. It uses the same setters as a real
// run, so the same signals are raised; 50 of 200 bytes show as 0.25, and a total below 1 shows
// 0.0.
void DesktopUpdateOperations::presentState(const QString& status, std::optional<DesktopUpdateInfo> info,
                                           bool downloading, qint64 downloadedBytes, qint64 totalBytes)
{
    setInfo(std::move(info));
    setDownloading(downloading);
    setProgress(totalBytes >= 1 ? double(downloadedBytes) / double(totalBytes) : 0.0, downloadedBytes, totalBytes);
    setStatus(status);
}

// --- the section's buttons ----------------------------------------------------------------------

void DesktopUpdateOperations::checkWithFeedback()
{
    if (m_checking || m_download.running())
        return;
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle, and the coroutine reports its own failures.
    checkForDesktopUpdate(true);
}

void DesktopUpdateOperations::startInternalDesktopUpdate()
{
    if (m_checking || m_download.running())
        return;
    downloadAndOpenDesktopUpdate(true);
}

void DesktopUpdateOperations::downloadInstallerManually()
{
    // A running check does not hold this button back. With a release already known the download
    // starts, and the check then leaves the status to it.
    if (m_download.running())
        return;
    downloadAndOpenDesktopUpdate(false);
}

bool DesktopUpdateOperations::openDownloadPage(const QString& url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // A link from the manifest opens in the browser only as a web page.
    const bool opened = address.isValid() && (scheme == u"https" || scheme == u"http") && !address.host().isEmpty()
                        && m_urlOpener && m_urlOpener->openUrl(address);
    // A refused address, a missing opener and a browser that did not open all end in the same
    // message.
    if (!opened)
        m_workshop.showSnack(tr(QStringLiteral("التحديثات"), QStringLiteral("Updates")),
                             tr(QStringLiteral("تعذر فتح رابط التحميل"), QStringLiteral("Could not open download link")));
    return opened;
}
