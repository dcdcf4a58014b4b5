/*
 * Keeps the cloud session and carries out the user's sign-in, sign-out, account deletion and
 * automatic-sync switch. A session is looked for in memory, then in the key store, then in the
 * settings rows, and last by trading a Google access token for a new one at the backend;
 * setDriveSession then announces the result and adjusts the automatic sync. The work runs in
 * coroutines on shared members, so each takes a weak pointer to m_alive before it waits and gives
 * up once that has expired. The busy flag keeps the user's commands from overlapping.
 */
#include "cloud/cloud_operations.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/backend_post.h"
#include "cloud/vendor_client/cloud_snapshot.h"
#include "cloud/cloud_backup.h"
#include "core/fire_and_log.h"
#include "core/qml_singleton.h"
#include "core/setting_tags.h"
#include "core/settings_ahead_of_disk.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "data/store_flush.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/paths.h"
#include "platform/timer.h"

#include <nlohmann/json.hpp>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

#include <iterator>

using nlohmann::ordered_json;

// Outside the anonymous namespace: coroutine frames hold them.
// The secure keys of the session and their fallback rows, always in this order.
struct CloudSessionKey
{
    // The name in the key store. Changing it would leave a session stored under the old name
    // unread.
    const char* secure;
    // The row in the settings table, read when the key store yields no token. Apart from the
    // server revision, the code here writes only empty values to these rows.
    const char* fallback;
};
// The order is shared with SessionSlot and with the values array in storeCloudSession. A new key
// also needs the loops that count to 6 and the six placeholders of the fallback query changed.
constexpr CloudSessionKey kSessionKeys[] = {
    {"sec_cloud_session_token_v1", "cloudSessionTokenLocalV1"},
    {"sec_cloud_session_email_v1", "cloudSessionEmailLocalV1"},
    {"sec_cloud_auth_provider_v1", "cloudAuthProviderLocalV1"},
    {"sec_apple_cloud_user_identifier_v1", "appleCloudUserIdentifierLocalV1"},
    {"sec_cloud_workshop_id_v1", "cloudWorkshopIdLocalV1"},
    {"sec_cloud_server_revision_v1", "cloudServerRevisionLocalV1"},
};

namespace {

// Indexes into kSessionKeys and into the arrays of values read or written beside it, so the
// enumerators must keep the order of that table.
enum SessionSlot { kToken, kEmail, kProvider, kAppleId, kWorkshopId, kRevision };

// Anything that is not a whole number in the 64-bit range counts as 0: " 42 " gives 42, while "",
// "4x" and an overflowing number give 0.
qint64 parsedInteger(const QString& text)
{
    bool valid = false;
    const qint64 value = text.trimmed().toLongLong(&valid);
    return valid ? value : 0;
}

// Only "apple", in any case and with blanks around it, stays apple. Every other text, the empty
// one included, becomes google, so the session never holds a third value.
QString providerFrom(const QString& text)
{
    return text.trimmed().toLower() == u"apple" ? QStringLiteral("apple") : QStringLiteral("google");
}

// The one place the sync loop is called from here: the automatic-sync lifecycle after the
// signed-in state changed, and the stop of the realtime loop.
void refreshAutoSyncLifecycle(WorkshopController& workshop, CloudSyncPass& sync, bool signedIn)
{
    // An installed loop takes over the whole decision, signed in or not; the scheduling below
    // serves only when there is none.
    if (CloudSyncLoop* loop = sync.syncLoop()) {
        loop->refreshCloudAutoSyncLifecycle(signedIn);
        return;
    }
    // Without a loop a pass is scheduled only when signed in, with the switch on and the
    // application in the foreground. If one of these fails while signed in, a pass already
    // scheduled is left alone; only the signed-out state cancels it.
    if (signedIn && workshop.settings().cloud().autoCloudSync() && workshop.plain().isAppInForeground)
        sync.scheduleCloudSyncAfter(CloudSyncPass::kSyncAfterResumeMs);
    if (!signedIn)
        sync.cancelAutoCloudSync();
}

void stopCloudHeartbeat(CloudSyncLoop* loop)
{
    if (loop)
        loop->stopCloudHeartbeat();
}

} // namespace

// Builds the parts in the order they lean on each other and joins their change signals into
// linesChanged, so that a new language, number locale, sync status, sync time or backup path
// refreshes the section's texts.
CloudOperations::CloudOperations(WorkshopController& workshop, UrlOpener* urlOpener,
                                 std::function<BuildSettings()> buildSettings, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_buildSettings(std::move(buildSettings))
{
    // The callback ends in setDriveSession, which dereferences m_sync. It may therefore run only
    // after the constructor has built the sync pass further down.
    m_google = std::make_unique<DesktopGoogleSignIn>(workshop.secureStorage(), urlOpener, m_buildSettings,
                                                     [this] { setDriveSession(false); });
    // The texts are built when the function is called, not here, so the browser page follows the
    // language chosen at that moment.
    m_google->setFailurePageText([&workshop] {
        return DesktopGoogleSignIn::BrowserPageText{
            workshop.tr(QStringLiteral("فشل تسجيل الدخول، يمكنك إغلاق هذه النافذة"),
                        QStringLiteral("Sign-in failed, you can close this window")),
            workshop.settings().regional().appLanguage(), workshop.isArabicLanguage()};
    });
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &CloudOperations::linesChanged);
    connect(&workshop, &WorkshopController::numberDateLocaleChanged, this, &CloudOperations::linesChanged);
    connect(&workshop.settings().cloud(), &CloudSettingsGroup::lastCloudSyncStatusChanged, this,
            &CloudOperations::linesChanged);
    connect(&workshop.settings().cloud(), &CloudSettingsGroup::lastCloudSyncAtChanged, this,
            &CloudOperations::linesChanged);
    // The data changed or the application came back: the automatic pass is due.
    m_sync = std::make_unique<CloudSyncPass>(workshop, *this);

    m_backup = std::make_unique<CloudBackup>(workshop, *this);
    connect(m_backup.get(), &CloudBackup::lastBackupPathChanged, this, &CloudOperations::linesChanged);
    // One hop for all: whatever raises linesChanged, here or in the setters, also reaches the
    // lines object the section shows.
    connect(this, &CloudOperations::linesChanged, &m_lines, &CloudSectionLines::changed);
}

CloudOperations::~CloudOperations()
{
    *m_alive = false;
}

void CloudOperations::setQmlInstance(CloudOperations* operations)
{
    QmlSingletonSlot<CloudOperations>::install(operations);
}

CloudOperations* CloudOperations::qmlInstance()
{
    return QmlSingletonSlot<CloudOperations>::installed();
}

// The static signature is the one Qt looks for on a QML singleton. Both engine arguments stay
// unused because the instance comes from the slot that setQmlInstance fills.
CloudOperations* CloudOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<CloudOperations>::forEngine("CloudOps");
}

QString CloudOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}


// --- observable state ---------------------------------------------------------------------------

void CloudOperations::setCloudBusy(bool busy)
{
    // Signals only a real change. The user's commands test this flag before their first wait and
    // set it at once, so a second click returns without starting anything.
    if (m_isCloudBusy == busy)
        return;
    m_isCloudBusy = busy;
    Q_EMIT isCloudBusyChanged();
}

void CloudOperations::setToken(const QString& token)
{
    m_session.token = token.trimmed();
}

// Compares the trimmed text, so the same address with blanks around it raises no signal. A change
// also raises linesChanged, because settingsSummary shows the address.
void CloudOperations::setEmail(const QString& email)
{
    const QString trimmed = email.trimmed();
    if (m_session.email == trimmed)
        return;
    m_session.email = trimmed;
    Q_EMIT cloudAccountEmailChanged();
    Q_EMIT linesChanged();
}


// Joins the account and the sync status. Signed in without an email and with no status label it is
// just "Connected"; with a label, the label follows after " · ".
QString CloudOperations::settingsSummary() const
{
    const QString account = m_isCloudSignedIn
                                ? (m_session.email.isEmpty() ? tr(QStringLiteral("متصل"), QStringLiteral("Connected")) : m_session.email)
                                : tr(QStringLiteral("غير مسجل الدخول حالياً"), QStringLiteral("Not signed in currently"));
    const QString label = m_lines.syncStatusLabel();
    return label.isEmpty() ? account : account + QStringLiteral(" · ") + label;
}

// --- key store ---------------------------------------------------------------------------------

QCoro::Task<QString> CloudOperations::secureRead(QString key)
{
    // Taken before the wait: if the object is destroyed meanwhile, the catch block must not touch
    // its members.
    const std::weak_ptr<bool> alive = m_alive;
    try {
        const std::optional<QString> value = co_await m_workshop.secureStorage().read(key);
        // A missing value and a blank one both come back as an empty string.
        co_return value.value_or(QString()).trimmed();
    } catch (...) {
        // A failed read also returns an empty string. The flag lets loadCloudSessionFromStorage
        // tell it from a key that really holds nothing.
        if (!alive.expired())
            m_sessionReadFailed = true;
        co_return QString();
    }
}

// Best effort: a failed write is swallowed and the caller learns nothing of it. Use
// secureWriteVerified where the outcome matters.
QCoro::Task<void> CloudOperations::secureWrite(QString key, QString value)
{
    // Counted before the wait, so a load that is under way sees that a write overtook it. The
    // known absence is dropped too, as the store may now hold a session.
    ++m_sessionWrites;
    m_storedSessionAbsent = false;
    try {
        co_await m_workshop.secureStorage().write(key, value);
    } catch (...) {
    }
}

// Writes, reads back and compares the trimmed texts; a refused write, a different value and an
// exception all give false. An empty value passes even if the store then reports the key as
// missing, since both sides compare as empty. That matters for the Apple identifier, which a
// Google session stores empty.
QCoro::Task<bool> CloudOperations::secureWriteVerified(QString key, QString value)
{
    ++m_sessionWrites;
    m_storedSessionAbsent = false;
    try {
        if (!co_await m_workshop.secureStorage().write(key, value))
            co_return false;
        const std::optional<QString> back = co_await m_workshop.secureStorage().read(key);
        co_return back.value_or(QString()).trimmed() == value.trimmed();
    } catch (...) {
        co_return false;
    }
}

// --- the session --------------------------------------------------------------------------------

void CloudOperations::setDriveSession(bool signedIn, const QString& email, const SessionValues& values)
{
    // An unset value leaves the field as it is. Signing out with no values therefore keeps the
    // token in memory; clearing it is the work of clearCloudSession. Negative numbers are stored
    // as 0.
    if (values.sessionToken)
        setToken(*values.sessionToken);
    if (values.workshopId)
        m_session.workshopId = std::max<qint64>(0, *values.workshopId);
    if (values.serverRevision)
        m_session.serverRevision = std::max<qint64>(0, *values.serverRevision);
    // Compared before the flag is overwritten, and signalled only after the flag and the email are
    // both set, so listeners see the new state complete.
    const bool changed = m_isCloudSignedIn != signedIn;
    m_isCloudSignedIn = signedIn;
    setEmail(email);
    if (changed) {
        Q_EMIT isCloudSignedInChanged();
        Q_EMIT linesChanged();
    }
    // A "ready" status would claim a working sync without a session, so signing out blanks it.
    // Other statuses stay.
    if (!signedIn && m_workshop.settings().cloud().lastCloudSyncStatus() == u"ready") {
        // Bookkeeping: the disk is not waited for here (a realtime error or a restore's reload
        // signs out from the interface thread).
        try {
            storeSettingsAheadOfDisk(m_workshop, {m_workshop.settingChange(Setting::lastCloudSyncStatus, QString())});
        } catch (const std::exception& e) {
            showSettingsRefused(m_workshop, QString::fromUtf8(e.what()));
        }
    }
    // Runs on every call, not only on a change: a renewed session must also start the automatic
    // sync again, and a repeated sign-out must still cancel it.
    refreshAutoSyncLifecycle(m_workshop, *m_sync, signedIn);
}

// Puts a new Google session in memory first and then key by key into the key store. The session is
// usable even when storing fails, but is then gone after a restart unless an earlier complete one
// is found.
QCoro::Task<void> CloudOperations::storeCloudSession(QString email, QString token, qint64 workshopId)
{
    setToken(token);
    m_session.workshopId = std::max<qint64>(0, workshopId);
    // A new session begins at revision 0, whatever the previous one had reached.
    m_session.serverRevision = 0;
    setEmail(email);
    m_session.authProvider = QStringLiteral("google");
    m_session.appleUserIdentifier.clear();
    // Copied before the first wait, so all six keys get the values of this session even if the
    // members change while the writes are under way.
    const QString values[] = {m_session.token, m_session.email, m_session.authProvider, m_session.appleUserIdentifier,
                              QString::number(m_session.workshopId), QString::number(m_session.serverRevision)};
    const std::weak_ptr<bool> alive = m_alive;
    // Each key is verified before the next is written, token first. A failure at the second key,
    // say, leaves the new token stored and the four keys after it untouched.
    for (int i = 0; i < 6; ++i) {
        if (!co_await secureWriteVerified(QString::fromLatin1(kSessionKeys[i].secure), values[i]))
            break;  // the session lives in memory for this run; it is never put in a settings row
        if (alive.expired())
            co_return;
    }
    if (alive.expired())
        co_return;
    // Reached after a failed write too: the fallback rows belong to an earlier session and must
    // not be loaded in place of this one.
    m_session.usesLocalFallback = false;
    clearCloudSessionLocalFallback();
}

void CloudOperations::clearCloudSessionLocalFallback()
{
    // In one commit, and without waiting for the disk here (a restore's reload runs it): rows
    // that a power cut brings back are cleared again once the session is read from the key
    // store.
    std::vector<std::pair<QString, QString>> rows;
    // The rows are emptied, not deleted. loadCloudSessionLocalFallback treats an empty token row
    // as no session.
    for (const CloudSessionKey& key : kSessionKeys)
        rows.emplace_back(QString::fromLatin1(key.fallback), QString());
    try {
        // A failure can show in two ways: as text handed to the continuation once the write has
        // run, or as an exception thrown right here. Both are logged and neither stops the caller.
        StoreFlush::writeSettingRowsAheadOfDisk(m_workshop.db(), rows).then([](const QString& failure) {
            if (!failure.isEmpty())
                qWarning().noquote() << "Clearing the cloud session's fallback rows failed:" << failure;
        });
    } catch (const std::exception& e) {
        qWarning().noquote() << "Clearing the cloud session's fallback rows failed:" << e.what();
    }
}

// Returns true only when the rows hold a token, and then replaces the session in memory with them.
// Without one only usesLocalFallback changes, and the caller goes on with the key store's values.
bool CloudOperations::loadCloudSessionLocalFallback()
{
    QHash<QString, QString> rows;
    try {
        // The session's own rows alone: a store publish, which asks for the session after
        // every stock change while nobody is signed in, need not read every setting.
        std::vector<SqlValue> keys;
        for (const CloudSessionKey& key : kSessionKeys)
            keys.emplace_back(QString::fromLatin1(key.fallback));
        static const QString select = QStringLiteral("SELECT key, value FROM settings WHERE key IN (?, ?, ?, ?, ?, ?)");
        static_assert(std::size(kSessionKeys) == 6, "one placeholder per session row");
        for (const SqlRow& row : m_workshop.db().database().query(select, keys))
            rows.insert(row.value(0).toText(), row.value(1).toText());
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reading the cloud session's fallback rows failed:" << e.what();
        // The caller must not conclude from an unread table that no session is stored.
        m_sessionReadFailed = true;
    }
    const auto row = [&rows](SessionSlot slot) { return rows.value(QString::fromLatin1(kSessionKeys[slot].fallback)); };
    const QString token = row(kToken).trimmed();
    if (token.isEmpty()) {
        m_session.usesLocalFallback = false;
        return false;
    }
    setToken(token);
    setEmail(row(kEmail));
    m_session.authProvider = providerFrom(row(kProvider).isNull() ? QStringLiteral("google") : row(kProvider));
    m_session.appleUserIdentifier = row(kAppleId).trimmed();
    m_session.workshopId = std::max<qint64>(0, parsedInteger(row(kWorkshopId)));
    m_session.serverRevision = std::max<qint64>(0, parsedInteger(row(kRevision)));
    // From now on saveCloudServerRevision keeps the revision row up to date as well, since the
    // next start may read these rows again.
    m_session.usesLocalFallback = true;
    return true;
}

// Reads the token first, because it decides the source: with none in the key store the fallback
// rows are tried, and if they hold one the remaining keys are not read at all.
QCoro::Task<void> CloudOperations::loadCloudSessionFromStorage()
{
    const std::weak_ptr<bool> alive = m_alive;
    // Only a look that no write overtook, and whose every read was answered, says the store
    // holds no session.
    const quint64 writesBefore = m_sessionWrites;
    m_storedSessionAbsent = false;
    m_sessionReadFailed = false;
    const QString token = co_await secureRead(QString::fromLatin1(kSessionKeys[kToken].secure));
    if (alive.expired())
        co_return;
    if (token.isEmpty() && loadCloudSessionLocalFallback())
        co_return;
    m_session.usesLocalFallback = false;
    QString values[6];
    // Starts at 1 because the token, slot 0, has been read already.
    for (int i = 1; i < 6; ++i)
        values[i] = co_await secureRead(QString::fromLatin1(kSessionKeys[i].secure));
    if (alive.expired())
        co_return;
    setToken(token);
    setEmail(values[kEmail]);
    m_session.authProvider = providerFrom(values[kProvider]);
    m_session.appleUserIdentifier = values[kAppleId];
    m_session.workshopId = std::max<qint64>(0, parsedInteger(values[kWorkshopId]));
    m_session.serverRevision = std::max<qint64>(0, parsedInteger(values[kRevision]));
    // All three conditions are needed. If the count stood at 4 before the reads and a sign-in
    // raised it to 5 meanwhile, the empty token is out of date and the absence stays unproven, so
    // the next ensureCloudSession looks again.
    m_storedSessionAbsent = token.isEmpty() && !m_sessionReadFailed && m_sessionWrites == writesBefore;
    // A token in the key store makes the rows superfluous, so they are emptied again on each such
    // load.
    if (!token.isEmpty())
        clearCloudSessionLocalFallback();
}

// Records how far this device has followed the server: in memory at once, then in the key store,
// and in the settings row when the session came from there.
void CloudOperations::saveCloudServerRevision(qint64 revision)
{
    m_session.serverRevision = std::max<qint64>(0, revision);
    // The pending revision is done once the saved one reaches it: with 12 pending, saving 11 keeps
    // it and saving 12 resets it to 0.
    if (m_session.serverRevision >= m_session.pendingRevision)
        m_session.pendingRevision = 0;
    // Not awaited: the sync goes on without the key store, and secureWrite swallows a failure.
    secureWrite(QString::fromLatin1(kSessionKeys[kRevision].secure), QString::number(m_session.serverRevision));
    if (m_session.usesLocalFallback) {
        // The pass's bookkeeping, written before its state: the disk is not waited for here.
        // A power cut that takes it back takes the state written after it too, and the next
        // pass pulls from the older revision again.
        try {
            StoreFlush::writeSettingRowsAheadOfDisk(
                m_workshop.db(), {{QString::fromLatin1(kSessionKeys[kRevision].fallback), QString::number(m_session.serverRevision)}})
                .then([](const QString& failure) {
                    if (!failure.isEmpty())
                        qWarning().noquote() << "Saving the server revision failed:" << failure;
                });
        } catch (const std::exception& e) {
            qWarning().noquote() << "Saving the server revision failed:" << e.what();
        }
    }
}

// Empties the memory before the first wait, so whoever asks during the six writes finds no token.
// It does not touch the signed-in flag; callers see to that through setDriveSession.
QCoro::Task<void> CloudOperations::clearCloudSession()
{
    setToken(QString());
    setEmail(QString());
    m_session.workshopId = 0;
    m_session.serverRevision = 0;
    m_session.pendingRevision = 0;
    m_session.usesLocalFallback = false;
    m_session.authProvider = QStringLiteral("google");
    m_session.appleUserIdentifier.clear();
    const std::weak_ptr<bool> alive = m_alive;
    for (const CloudSessionKey& key : kSessionKeys) {
        // Keys are overwritten with an empty string, which secureRead reports just like a missing
        // one.
        co_await secureWrite(QString::fromLatin1(key.secure), QString());
        if (alive.expired())
            co_return;
    }
    clearCloudSessionLocalFallback();
}

// Looks for the backend's two codes anywhere in the message, so surrounding text does not matter.
// The match is case-sensitive.
bool isCloudSessionError(const std::exception& error)
{
    const std::string text = error.what();
    return text.find("session_required") != std::string::npos || text.find("session_invalid") != std::string::npos;
}

// Gives true when a token is at hand, trying the cheapest source first. Only the last step, the
// Google bootstrap, contacts the sync backend, and its exceptions pass through to the caller.
QCoro::Task<bool> CloudOperations::ensureCloudSession(bool interactive)
{
    if (!m_session.token.isEmpty())
        co_return true;
    const std::weak_ptr<bool> alive = m_alive;
    // Skipped while the store is known to be empty, so repeated calls without a session do not
    // read all keys each time. Any session write makes the look necessary again.
    if (!m_storedSessionAbsent) {
        co_await loadCloudSessionFromStorage();
        if (alive.expired())
            co_return false;
    }
    if (m_session.token.isEmpty())
        co_return co_await bootstrapCloudSessionWithGoogle(interactive);
    // A loaded session is only in memory until this call, which raises the signed-in flag and
    // starts the automatic sync.
    setDriveSession(true, m_session.email, {m_session.token, m_session.workshopId, m_session.serverRevision});
    co_return true;
}

bool CloudOperations::knowsNoSession() const
{
    // The path ensureCloudSession(false) takes then: the stored session is not read again,
    // and the Google sign-in has neither a client nor stored credentials to bootstrap with.
    return m_session.token.isEmpty() && m_storedSessionAbsent && m_google->knowsNoCredentials();
}

QCoro::Task<void> CloudOperations::forgetCloudSession()
{
    QPointer<CloudOperations> self(this);
    // The token goes first, since setDriveSession(false) alone would leave it in memory and
    // ensureCloudSession would accept it again.
    co_await clearCloudSession();
    if (self)
        setDriveSession(false);
}

// The receiver is the context of both connections, so Qt drops them when it is destroyed. The
// first connection needs its own copy of the function, because the second takes it by move.
void CloudOperations::followCloudState(QObject* receiver, std::function<void()> changed)
{
    QObject::connect(this, &CloudOperations::isCloudSignedInChanged, receiver, changed);
    QObject::connect(this, &CloudOperations::isCloudBusyChanged, receiver, std::move(changed));
}

// The start's way to a session without asking the user: the stored one, else the Google
// credentials restored and traded for a new one. A stored token is accepted here without asking
// the server.
QCoro::Task<void> CloudOperations::restoreDriveSessionSilently()
{
    const std::weak_ptr<bool> alive = m_alive;
    co_await loadCloudSessionFromStorage();
    if (alive.expired())
        co_return;
    if (!m_session.token.isEmpty()) {
        setDriveSession(true, m_session.email, {m_session.token, m_session.workshopId, m_session.serverRevision});
        co_return;
    }
    co_await m_google->restoreDesktopDriveSessionSilently();
    if (alive.expired())
        co_return;
    co_await bootstrapCloudSessionWithGoogle(false);
}

QString CloudOperations::cloudDeviceName() const
{
    const QString host = m_workshop.device().hostName().trimmed();
    return host.isEmpty() ? QStringLiteral("windows") : host;
}

QString CloudOperations::cloudAppVersion() const
{
    // The build number rides in the version after "+" where a release names one.
    return QCoreApplication::applicationVersion().trimmed();
}

// Every request to the sync service made here goes through this function; the address is derived
// from the configured base on each call, so a changed setting takes effect with the next request.
QCoro::Task<ordered_json> CloudOperations::postCloudSyncApi(ordered_json members, int timeoutMs)
{
    const QString base = m_workshop.plain().trackingApiUrl.trimmed();
    const QString address = serviceApiUrl(base, QStringLiteral("sync"));
    co_return co_await postBackendAction(kSyncClient, address, withService(kSyncClient, members), timeoutMs);
}

// Trades a Google access token for a cloud session. No identity, or one with a blank token, gives
// false without a request; a failing request throws instead.
QCoro::Task<bool> CloudOperations::bootstrapCloudSessionWithGoogle(bool interactive)
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::optional<GoogleCloudIdentity> identity = co_await m_google->getGoogleCloudIdentity(interactive);
    if (alive.expired() || !identity || identity->accessToken.trimmed().isEmpty())
        co_return false;
    ordered_json members = ordered_json::object();
    members["action"] = "bootstrap";
    members["provider"] = "google";
    members["idToken"] = "";
    members["accessToken"] = identity->accessToken.toStdString();
    members["installId"] = m_workshop.status().installId().trimmed().toStdString();
    // Sent only when a workshop is already known; the member is left out for 0, which stands for
    // none.
    if (m_session.workshopId > 0)
        members["workshopId"] = m_session.workshopId;
    members["platform"] = "windows";
    members["deviceName"] = cloudDeviceName().toStdString();
    members["appVersion"] = cloudAppVersion().toStdString();
    ordered_json reply = co_await postCloudSyncApi(std::move(members), kSyncTimeoutMs);
    if (alive.expired())
        co_return false;
    co_return co_await completeCloudBootstrap(std::move(reply), identity->email);
}

// Turns the backend's answer into the current session: checks it, stores it, announces it, then
// saves the sync state. Members of an unexpected type count as absent.
QCoro::Task<bool> CloudOperations::completeCloudBootstrap(ordered_json reply, QString fallbackEmail)
{
    const ordered_json user = reply.contains("user") && reply["user"].is_object() ? reply["user"] : ordered_json::object();
    const ordered_json workshop =
        reply.contains("workshop") && reply["workshop"].is_object() ? reply["workshop"] : ordered_json::object();
    const std::optional<CloudSnapshotPayload> snapshot =
        parseCloudSnapshot(reply.contains("latestSnapshot") ? reply["latestSnapshot"] : ordered_json());
    QString token;
    if (reply.contains("sessionToken") && reply["sessionToken"].is_string())
        token = QString::fromStdString(reply["sessionToken"].get<std::string>()).trimmed();
    // Thrown before anything is stored, so an answer without a token leaves the present session as
    // it was.
    if (token.isEmpty())
        throw BackendStateError("cloud_session_missing");
    QString email = fallbackEmail;
    // An email in the answer wins over the one from Google. A value that is no string is taken as
    // its JSON text, so the number 5 becomes "5"; null or a missing member keeps the fallback.
    if (user.contains("email") && !user["email"].is_null())
        email = user["email"].is_string() ? QString::fromStdString(user["email"].get<std::string>())
                                          : QString::fromStdString(user["email"].dump());
    email = email.trimmed();
    const qint64 workshopId = readSyncInt(workshop, "id");
    const std::weak_ptr<bool> alive = m_alive;
    co_await storeCloudSession(email, token, workshopId);
    if (alive.expired())
        co_return false;
    setDriveSession(true, email, {token, workshopId, qint64(0)});
    // With a snapshot on the server the sync time is that snapshot's data version, not the moment
    // of signing in; only without one is the clock used.
    const qint64 syncedAt = snapshot ? snapshot->localDataVersionMs : Clock::instance().nowMs();
    co_await m_sync->saveCloudSyncState(QStringLiteral("ready"), syncedAt);
    if (alive.expired())
        co_return false;
    co_return true;
}

// --- the user's commands ------------------------------------------------------------------------

QCoro::Task<void> CloudOperations::signInToGoogleDrive()
{
    if (m_isCloudBusy)
        co_return;
    setCloudBusy(true);
    const std::weak_ptr<bool> alive = m_alive;
    // The pass waits until the try block is over and the busy flag is down, so its failure is
    // logged on its own and not shown as a failed sign-in.
    bool passAfter = false;
    try {
        const bool signedIn = co_await bootstrapCloudSessionWithGoogle(true);
        if (alive.expired())
            co_return;
        if (!signedIn) {
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 tr(QStringLiteral("لم يكتمل تسجيل الدخول بحساب Google"), QStringLiteral("Google sign-in was not completed")),
                                 true);
        } else {
            m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                                 tr(QStringLiteral("تم تسجيل الدخول إلى المزامنة السحابية"), QStringLiteral("Signed in to cloud sync")),
                                 false);
            passAfter = true;
        }
    } catch (const std::exception& e) {
        if (alive.expired())
            co_return;
        const QString details = formatPreciseError(e);
        qDebug().noquote() << "Google cloud sign-in error =>" << details;
        // Lower-cased once, so the known messages about missing build settings match in any
        // spelling of case and get their own explanation.
        const QString lower = details.toLower();
        if (lower.contains(u"client_secret is missing") || lower.contains(u"desktop_google_client_secret_missing")
            || lower.contains(u"desktop_google_client_id_missing")) {
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("فشل تسجيل الدخول: نسخة سطح المكتب تفتقد إعدادات Google المطلوبة. ابنِ التطبيق مع GOOGLE_DRIVE_DESKTOP_CLIENT_ID و GOOGLE_DRIVE_DESKTOP_CLIENT_SECRET."),
                                    QStringLiteral("Sign-in failed: the desktop build is missing required Google settings. Build it "
                                                   "with GOOGLE_DRIVE_DESKTOP_CLIENT_ID and GOOGLE_DRIVE_DESKTOP_CLIENT_SECRET."))
                                     + QLatin1Char('\n') + details,
                                 true);
        } else {
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر تسجيل الدخول إلى Google"), QStringLiteral("Could not sign in to Google"))
                                     + QStringLiteral(": ") + details,
                                 true);
        }
    }
    setCloudBusy(false);
    if (passAfter) {
        try {
            auto pass = m_sync->runCloudSyncPass(false, false);
            co_await pass;
        } catch (const std::exception& e) {
            qDebug().noquote() << "Cloud sync after sign-in error:" << e.what();
        }
        if (alive.expired())
            co_return;
    }
    // Asks for the state, not for this attempt: a failed attempt over a session that still stands
    // also schedules a pass.
    if (m_isCloudSignedIn)
        m_sync->scheduleCloudSyncAfter(CloudSyncPass::kSyncAfterResumeMs);
}

QCoro::Task<void> CloudOperations::signOutFromGoogleDrive()
{
    if (m_isCloudBusy)
        co_return;
    setCloudBusy(true);
    const std::weak_ptr<bool> alive = m_alive;
    // The server is told first, while the token is still known. If that fails, it is only logged
    // and the sign-out on this device goes on, so the user can sign out without a connection.
    if (!m_session.token.isEmpty()) {
        try {
            ordered_json members = ordered_json::object();
            members["action"] = "logout";
            members["sessionToken"] = m_session.token.toStdString();
            co_await postCloudSyncApi(std::move(members), kSyncTimeoutMs);
        } catch (const std::exception& e) {
            qDebug().noquote() << "Cloud logout error:" << e.what();
        }
        if (alive.expired())
            co_return;
    }
    try {
        co_await m_google->desktopDriveSignOut();
        if (alive.expired())
            co_return;
        co_await clearCloudSession();
        if (alive.expired())
            co_return;
        m_sync->cancelAutoCloudSync();
        co_await m_sync->saveCloudSyncState(QStringLiteral("signed_out"), Clock::instance().nowMs());
        if (alive.expired())
            co_return;
        m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                             tr(QStringLiteral("تم تسجيل الخروج من المزامنة"), QStringLiteral("Signed out from sync")), false);
    } catch (const std::exception& e) {
        if (alive.expired())
            co_return;
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("تعذر تسجيل الخروج"), QStringLiteral("Could not sign out")) + QStringLiteral(": ")
                                 + QString::fromUtf8(e.what()),
                             true);
    }
    setCloudBusy(false);
}

// Deletes the account on the server and only then the session here; gives true only when the whole
// sequence went through. Local workshop data is not touched.
QCoro::Task<bool> CloudOperations::deleteCloudSyncAccount()
{
    if (m_isCloudBusy || !m_isCloudSignedIn)
        co_return false;
    setCloudBusy(true);
    const std::weak_ptr<bool> alive = m_alive;
    bool deleted = false;
    bool sessionLost = false;
    try {
        // Signed in but without a token is thrown as a session error, so it ends in the same
        // "Session expired" path as a refusal by the server.
        if (m_session.token.isEmpty())
            throw BackendStateError("session_required");
        ordered_json members = ordered_json::object();
        members["action"] = "delete_account";
        members["sessionToken"] = m_session.token.toStdString();
        members["confirmation"] = "delete";
        const ordered_json reply = co_await postCloudSyncApi(std::move(members), kSyncTimeoutMs);
        if (alive.expired())
            co_return false;
        // Only the boolean true counts as confirmation; a missing member, the text "true" or the
        // number 1 is an error, and nothing is cleared here.
        if (!(reply.contains("deleted") && reply["deleted"].is_boolean() && reply["deleted"].get<bool>()))
            throw BackendStateError("account_deletion_not_confirmed");
        m_sync->cancelAutoCloudSync();
        stopCloudHeartbeat(m_sync->syncLoop());
        co_await m_google->desktopDriveSignOut();
        if (alive.expired())
            co_return false;
        co_await clearCloudSession();
        if (alive.expired())
            co_return false;
        setDriveSession(false);
        co_await m_sync->saveCloudSyncState(QStringLiteral("signed_out"), Clock::instance().nowMs());
        if (alive.expired())
            co_return false;
        m_workshop.showSnack(tr(QStringLiteral("تم حذف الحساب"), QStringLiteral("Account deleted")),
                             tr(QStringLiteral("تم حذف حساب المزامنة وكل النسخ السحابية. تبقى بيانات الورشة المحلية على هذا الجهاز."),
                                QStringLiteral("Your sync account and all cloud copies were deleted. Local workshop data remains on this device.")),
                             false);
        deleted = true;
    } catch (const std::exception& e) {
        if (alive.expired())
            co_return false;
        // Only noted here, because C++ allows no co_await inside a catch block; the clearing that
        // has to wait follows below.
        sessionLost = isCloudSessionError(e);
        if (!sessionLost) {
            qWarning().noquote() << "Cloud account deletion error:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("تعذر حذف الحساب"), QStringLiteral("Could not delete account")),
                                 tr(QStringLiteral("لم يتم حذف الحساب. تحقق من اتصال الإنترنت ثم حاول مرة أخرى."),
                                    QStringLiteral("The account was not deleted. Check your internet connection and try again.")),
                                 true);
        }
    }
    if (sessionLost) {
        co_await clearCloudSession();
        if (alive.expired())
            co_return false;
        setDriveSession(false);
        m_workshop.showSnack(tr(QStringLiteral("انتهت الجلسة"), QStringLiteral("Session expired")),
                             tr(QStringLiteral("سجّل الدخول للمزامنة مرة أخرى، ثم أرسل طلب حذف الحساب."),
                                QStringLiteral("Sign in to sync again, then submit the account deletion request.")),
                             true);
    }
    setCloudBusy(false);
    co_return deleted;
}

void CloudOperations::requestSignInToGoogleDrive()
{
    // The section's buttons cannot await a coroutine, so the request functions start it and leave
    // its errors to the log.
    fireAndLog(signInToGoogleDrive(), QStringLiteral("Google cloud sign-in"));
}

void CloudOperations::requestSyncCloudWithDrive()
{
    m_sync->syncCloudWithDrive();
}

void CloudOperations::requestSignOutFromGoogleDrive()
{
    fireAndLog(signOutFromGoogleDrive(), QStringLiteral("Cloud sign-out"));
}

void CloudOperations::requestDeleteCloudSyncAccount()
{
    fireAndLog(deleteCloudSyncAccount(), QStringLiteral("Cloud account deletion"));
}

// Saves the switch before anything follows it, because the lifecycle reads the stored setting. A
// refused save returns false and changes nothing else.
bool CloudOperations::updateAutoCloudSync(bool enabled)
{
    if (!m_workshop.saveSetting(Setting::autoCloudSync, enabled, SettingSave(SettingSave::KeepDataVersion)))
        return false;
    // Switching off is passed on as if signed out, which cancels a scheduled pass where no loop is
    // installed, while the session itself stays.
    refreshAutoSyncLifecycle(m_workshop, *m_sync, enabled && m_isCloudSignedIn);
    if (!enabled)
        stopCloudHeartbeat(m_sync->syncLoop());
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         enabled ? tr(QStringLiteral("تم تفعيل المزامنة التلقائية"), QStringLiteral("Auto sync has been enabled"))
                                 : tr(QStringLiteral("تم إيقاف المزامنة التلقائية"), QStringLiteral("Auto sync has been disabled")),
                         false);
    return true;
}
