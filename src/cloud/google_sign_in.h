#pragma once

#include "cloud/vendor_client/build_settings.h"

#include <QCoro/QCoroTask>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

class KeyStore;
class UrlOpener;

// What a Google sign-in yields for the cloud session's bootstrap.
struct GoogleCloudIdentity
{
    QString idToken;      // always empty on the desktop
    QString accessToken;  // the Google access token
    QString email;        // empty right after an interactive sign-in
    bool hasToken() const { return !idToken.trimmed().isEmpty() || !accessToken.trimmed().isEmpty(); }
};

// Google credentials as they are stored in the key store (one JSON object).
struct DesktopDriveCredentials
{
    QString accessTokenType = QStringLiteral("Bearer");
    QString accessToken;
    QDateTime expiry;  // UTC
    QString refreshToken;
    std::optional<QString> idToken;
    QStringList scopes;

    std::string toJson() const;
    // None for a blank text, a value that is not an object or credentials without a refresh
    // token; throws for a text that is not JSON or members of the wrong kinds.
    static std::optional<DesktopDriveCredentials> fromJson(const QString& text);
};

// The auto-refreshing Google client: adds the bearer token to its requests and, before a
// request whose access token has expired, obtains a new one with the refresh token and
// reports the new credentials to its listener.
class DesktopDriveClient
{
public:
    struct Reply
    {
        int status = 0;
        QString body;
    };
    // Throws for credentials whose type is not "Bearer" or that lack a refresh token.
    DesktopDriveClient(DesktopDriveCredentials credentials, BuildSettings settings);

    const DesktopDriveCredentials& credentials() const { return m_credentials; }
    // The subscription to credential updates: every refresh reports here.
    void setCredentialListener(std::function<void(const DesktopDriveCredentials&)> listener);
    void cancelCredentialListener() { m_listener = nullptr; }
    // A GET within `timeoutMs`; a failed refresh throws with the token endpoint's error text.
    QCoro::Task<Reply> get(QString url, int timeoutMs);
    QCoro::Task<void> refresh(int timeoutMs);
    void close() { m_closed = true; }

private:
    DesktopDriveCredentials m_credentials;
    BuildSettings m_settings;
    std::function<void(const DesktopDriveCredentials&)> m_listener;
    bool m_closed = false;
};

// The desktop Google sign-in: the consent in the system browser with a loopback redirect, the
// credentials kept in the key store and restored silently, and the user-information check
// that proves the access token fresh before each bootstrap.
class DesktopGoogleSignIn
{
public:
    static constexpr int kUserInfoTimeoutMs = 12000;
    static constexpr int kTokenTimeoutMs = 30000;
    // How long the loopback listener waits for the browser's answer.
    static constexpr qint64 kListenerTimeoutMs = 5 * 60 * 1000;
    static inline const QString kCredentialsKey = QStringLiteral("sec_drive_desktop_credentials_v1");

    // `markSignedOut` is the session's signed-out step (run by the sign-out).
    DesktopGoogleSignIn(KeyStore& keyStore, UrlOpener* urlOpener, std::function<BuildSettings()> buildSettings,
                        std::function<void()> markSignedOut);
    ~DesktopGoogleSignIn();

    // The words of the page the browser shows after a refused or failed sign-in, in the
    // interface's language, with that language's code and direction. English without one.
    struct BrowserPageText
    {
        QString text;
        QString language;
        bool rightToLeft = false;
    };
    void setFailurePageText(std::function<BrowserPageText()> text) { m_failurePageText = std::move(text); }

    QCoro::Task<std::optional<GoogleCloudIdentity>> getGoogleCloudIdentity(bool interactive);
    QCoro::Task<GoogleCloudIdentity> signInDesktopGoogleInteractive();
    QCoro::Task<std::optional<GoogleCloudIdentity>> getFreshDesktopGoogleIdentity(bool interactive);
    QCoro::Task<void> restoreDesktopDriveSessionSilently();
    QCoro::Task<void> desktopDriveSignOut();

    void bindDesktopDriveClient(std::unique_ptr<DesktopDriveClient> client);
    QCoro::Task<void> storeDesktopDriveCredentials(DesktopDriveCredentials credentials);
    QCoro::Task<std::optional<DesktopDriveCredentials>> readDesktopDriveCredentials();
    QCoro::Task<void> clearDesktopDriveCredentials();

    QString resolveDesktopGoogleClientId() const;
    QString resolveDesktopGoogleClientSecret() const;
    // Throws `desktop_google_client_id_missing` or `desktop_google_client_secret_missing`.
    void ensureDesktopGoogleOauthConfigured() const;

    // Shut-down: the credential subscription and the client.
    void cancelDesktopDriveCredentialSubscription();
    void closeDesktopDriveClient();
    bool hasClient() const { return bool(m_client); }
    // No client, and the key store's last answer held no credentials with no write since:
    // a silent restore would find nothing.
    bool knowsNoCredentials() const { return !m_client && m_credentialsAbsent; }
    const DesktopDriveClient* client() const { return m_client.get(); }

private:
    KeyStore& m_keyStore;
    UrlOpener* m_urlOpener;
    std::function<BuildSettings()> m_buildSettings;
    std::function<void()> m_markSignedOut;
    std::function<BrowserPageText()> m_failurePageText;
    std::unique_ptr<DesktopDriveClient> m_client;
    bool m_credentialsAbsent = false;
    quint64 m_credentialWrites = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The text of a failure as the sign-in command shows it.
QString formatPreciseError(const std::exception& error);
