#pragma once

#include "cloud/vendor_client/build_settings.h"
#include "cloud/vendor_client/cloud_session.h"
#include "cloud/backup_payload.h"
#include "cloud/cloud_backup.h"
#include "cloud/cloud_section_lines.h"
#include "cloud/cloud_sync_pass.h"
#include "cloud/google_sign_in.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QJSEngine;
class QQmlEngine;
class UrlOpener;
class WorkshopController;
struct CloudPayloadText;
struct CloudSnapshotPayload;

// The cloud session as this run holds it. The token never reaches a settings row, a backup,
// the log or QML.
struct CloudSessionState
{
    QString token;  // always trimmed
    QString email;
    QString authProvider = QStringLiteral("google");
    QString appleUserIdentifier;
    qint64 workshopId = 0;
    qint64 serverRevision = 0;
    qint64 pendingRevision = 0;  // announced by the realtime channel, not yet pulled
    bool usesLocalFallback = false;
};

// Whether a sync service error says the session is gone (required, or no longer valid).
bool isCloudSessionError(const std::exception& error);

// Cloud sync for the whole run: the backend session that a Google sign-in opens, the sign-in
// command, sign-out and account deletion and the automatic-sync switch. It owns the sync pass
// (CloudSyncPass) and the backup (CloudBackup), and the Backup & Sync section reads all three
// here. Other features reach the session through the CloudSession it provides.
class CloudOperations : public QObject, public CloudSession
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CloudOps)
    QML_SINGLETON
    Q_PROPERTY(bool isCloudBusy READ isCloudBusy NOTIFY isCloudBusyChanged)
    Q_PROPERTY(bool isCloudSignedIn READ isCloudSignedIn NOTIFY isCloudSignedInChanged)
    Q_PROPERTY(QString cloudAccountEmail READ cloudAccountEmail NOTIFY cloudAccountEmailChanged)
    // The section's lines, in the language in use.
    Q_PROPERTY(CloudSectionLines* lines READ linesObject CONSTANT)
    // The Settings pane's summary: the account (or "Not signed in currently") and the state.
    Q_PROPERTY(QString settingsSummary READ settingsSummary NOTIFY linesChanged)
    // The local backup file: its export, and the import of the newest one after a question.
    Q_PROPERTY(CloudBackup* backup READ backupObject CONSTANT)

public:
    static constexpr int kSyncTimeoutMs = 30000;

    CloudOperations(WorkshopController& workshop, UrlOpener* urlOpener,
                    std::function<BuildSettings()> buildSettings = &BuildSettings::current, QObject* parent = nullptr);
    ~CloudOperations() override;

    static void setQmlInstance(CloudOperations* operations);
    static CloudOperations* qmlInstance();
    static CloudOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // --- the session ------------------------------------------------------------------------
    const CloudSessionState& session() const { return m_session; }
    // The sync pass this session runs.
    CloudSyncPass& sync() { return *m_sync; }
    const CloudSyncPass& sync() const { return *m_sync; }
    // The highest revision the realtime channel announced and no pass has reached yet.
    void setPendingRevision(qint64 revision) { m_session.pendingRevision = std::max<qint64>(0, revision); }
    QString cloudSessionToken() const override { return m_session.token; }
    // True when a session token is there after trying memory, the key store and, when none
    // is stored, a Google bootstrap (a browser only with `interactive`).
    QCoro::Task<bool> ensureCloudSession(bool interactive) override;
    bool knowsNoSession() const override;
    // clearCloudSession(), then signed out.
    QCoro::Task<void> forgetCloudSession() override;
    void followCloudState(QObject* receiver, std::function<void()> changed) override;
    QCoro::Task<bool> bootstrapCloudSessionWithGoogle(bool interactive);
    struct SessionValues
    {
        std::optional<QString> sessionToken;
        std::optional<qint64> workshopId;
        std::optional<qint64> serverRevision;
    };
    void setDriveSession(bool signedIn, const QString& email = QString(), const SessionValues& values = {});
    QCoro::Task<void> storeCloudSession(QString email, QString token, qint64 workshopId);
    void saveCloudServerRevision(qint64 revision);
    QCoro::Task<void> clearCloudSession();
    // Start-up: the stored session, else a stored Google sign-in turned into one silently.
    QCoro::Task<void> restoreDriveSessionSilently();
    // One action of the sync service.
    QCoro::Task<nlohmann::ordered_json> postCloudSyncApi(nlohmann::ordered_json members, int timeoutMs = kSyncTimeoutMs);

    DesktopGoogleSignIn& googleSignIn() { return *m_google; }

    // --- the user's commands ------------------------------------------------------------------
    // Signs in with Google (a browser consent when nothing is stored) and opens a session; its
    // messages say how it went. Does nothing while another cloud command runs.
    QCoro::Task<void> signInToGoogleDrive();
    QCoro::Task<void> signOutFromGoogleDrive();
    QCoro::Task<bool> deleteCloudSyncAccount();
    Q_INVOKABLE void requestSignInToGoogleDrive() override;
    Q_INVOKABLE void requestSignOutFromGoogleDrive();
    Q_INVOKABLE void requestDeleteCloudSyncAccount();
    // One sync pass, not awaited (the section's button).
    Q_INVOKABLE void requestSyncCloudWithDrive();
    Q_INVOKABLE bool updateAutoCloudSync(bool enabled);

    // --- backup and restore --------------------------------------------------------------------
    CloudBackup& backup() { return *m_backup; }
    const CloudBackup& backup() const { return *m_backup; }
    CloudBackup* backupObject() const { return m_backup.get(); }

    bool isCloudBusy() const override { return m_isCloudBusy; }
    bool isCloudSignedIn() const override { return m_isCloudSignedIn; }
    QString cloudAccountEmail() const override { return m_session.email; }
    const CloudSectionLines& lines() const { return m_lines; }
    CloudSectionLines* linesObject() { return &m_lines; }
    QString settingsSummary() const;

Q_SIGNALS:
    void isCloudBusyChanged();
    void isCloudSignedInChanged();
    void cloudAccountEmailChanged();
    void linesChanged();

private:
    // The session's own steps: the bootstrap's reply, the stored copy (the key store, else the
    // settings fallback), and what the backend is told of this computer.
    QCoro::Task<bool> completeCloudBootstrap(nlohmann::ordered_json reply, QString fallbackEmail);
    void clearCloudSessionLocalFallback();
    QCoro::Task<void> loadCloudSessionFromStorage();
    bool loadCloudSessionLocalFallback();
    QString cloudDeviceName() const;
    QString cloudAppVersion() const;
    QCoro::Task<QString> secureRead(QString key);
    QCoro::Task<void> secureWrite(QString key, QString value);
    QCoro::Task<bool> secureWriteVerified(QString key, QString value);
    void setCloudBusy(bool busy);
    void setToken(const QString& token);
    void setEmail(const QString& email);
    QString tr(const QString& ar, const QString& en) const;
    // The pass runs under this session: its busy flag, its state and its sign-in.
    friend class CloudSyncPass;
    // The section's lines read the settings in the language in use.
    friend class CloudSectionLines;

    WorkshopController& m_workshop;
    std::function<BuildSettings()> m_buildSettings;
    std::unique_ptr<DesktopGoogleSignIn> m_google;
    CloudSessionState m_session;
    bool m_isCloudBusy = false;
    bool m_isCloudSignedIn = false;
    // Set when a look in the key store (and the older settings rows) answered every read and
    // found no session: a store publish asks for the session after every stock change, and
    // while nobody signs in there is nothing new to read until this session writes one.
    bool m_storedSessionAbsent = false;
    bool m_sessionReadFailed = false;
    quint64 m_sessionWrites = 0;
    CloudSectionLines m_lines{*this};
    std::unique_ptr<CloudBackup> m_backup;
    std::unique_ptr<CloudSyncPass> m_sync;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
