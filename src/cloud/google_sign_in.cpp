/*
 * Signs a person in with Google from the desktop and keeps that session going between runs. A
 * request for an identity first tries the credentials in the key store, then, if allowed, the
 * consent page in the browser, whose redirect comes back to a one-answer HTTP listener on the
 * loopback address. The code it carries is exchanged at the token endpoint, and the resulting
 * credentials go to a client that refreshes its access token when due and reports each refresh, so
 * that the key store follows it. The coroutines suspend across network and key-store calls, so
 * state read before an await may have changed after it.
 */
#include "cloud/google_sign_in.h"

#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "platform/key_store.h"
#include "platform/secure_random.h"
#include "platform/timer.h"
#include "platform/url_opener.h"

#include <QCoro/QCoroSignal>
#include <nlohmann/json.hpp>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtNetworkAuth/QAbstractOAuthReplyHandler>
#include <QtNetworkAuth/QOAuth2AuthorizationCodeFlow>

#include <memory>
#include <vector>

using nlohmann::ordered_json;

// Outside the anonymous namespace: the sign-in coroutine's frame holds one.
// The flow builds the consent address (client, redirect, scope, state, and our PKCE members
// through its parameter hook); the answer and the code exchange are ours, since 6.4's flow
// reports neither a wrong state nor a refused exchange.
class GoogleConsentFlow final : public QOAuth2AuthorizationCodeFlow
{
public:
    using QOAuth2AuthorizationCodeFlow::QOAuth2AuthorizationCodeFlow;
    using QOAuth2AuthorizationCodeFlow::buildAuthenticateUrl;
};

// The loopback redirect's listener. The first GET of the redirect's own path ("/") is the
// answer: it is reported through callbackReceived and its connection is held until the
// sign-in knows how it went (answer()). A request for any other path (the browser's
// /favicon.ico) gets a 404 and changes nothing. 6.4's QOAuthHttpServerReplyHandler takes
// any path for the answer and always replies 200 before the answer is checked.
class GoogleConsentListener final : public QAbstractOAuthReplyHandler
{
public:
    // Checked only while the blank line that ends the head is still missing, so a peer that never
    // finishes its head cannot make the buffer grow without limit.
    static constexpr qsizetype kMaxHeadBytes = 16 * 1024;

    // Port 0 lets the system pick a free port, which callback() then reads back. A failed listen()
    // is not reported here; the caller has to ask isListening().
    GoogleConsentListener()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        // 127.0.0.1 rather than "localhost", which may resolve to ::1 while the listener is on
        // IPv4 (RFC 8252, 8.3).
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    }
    ~GoogleConsentListener() override { close(); }

    bool isListening() const { return m_server.isListening(); }
    // The port is known only while the server listens (it reads 0 once closed), so the address
    // must be taken before stopListening(). The closing slash matches the path that read() accepts
    // as the answer.
    QString callback() const override
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())).toString(QUrl::EncodeDelimiters);
    }
    // Required by the base class. The token request is posted by the sign-in itself and not by the
    // flow, so no network reply has to be handled here.
    void networkReplyFinished(QNetworkReply*) override {}

    // Whether the answer came as a GET.
    bool answeredWithGet() const { return m_answerMethod == "GET"; }

    // Replies to the held answer and lets its connection go.
    void answer(int status, const QByteArray& html)
    {
        // Null when no answer came, when it was already replied to, or when the browser hung up
        // and its socket deleted itself; there is nobody to write to then.
        if (!m_answer)
            return;
        // Only 200 has a phrase of its own; each other status is sent with the 500 phrase, so a
        // new status needs its phrase added here.
        const QByteArray reason = status == 200 ? "OK" : "Internal Server Error";
        // Content-Length must count encoded bytes, not characters, which is why the page arrives
        // here already encoded as UTF-8.
        m_answer->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                        + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(html.size())
                        + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + html);
        // Marking the socket as finished before the release struct calls close() is what lets the
        // page reach the browser: close() aborts each open socket without that mark.
        finish(m_answer);
        m_answer.clear();
    }
    // No further connection is taken; the held answer stays until answer().
    void stopListening() { m_server.close(); }
    // Drops every connection not answered yet.
    void close()
    {
        m_server.close();
        // abort() throws away bytes not sent yet, so sockets in m_finished are left to flush and
        // disconnect by themselves. Sockets that already deleted themselves read as null.
        for (const QPointer<QTcpSocket>& socket : m_sockets) {
            if (socket && !m_finished.contains(socket.data()))
                socket->abort();
        }
    }

private:
    // An answered connection is let go once its bytes are out, whatever becomes of this
    // listener meanwhile.
    void finish(QTcpSocket* socket)
    {
        m_finished.insert(socket);
        // Waits for pending bytes before it disconnects; the disconnected signal, connected in
        // accept(), then deletes the socket.
        socket->disconnectFromHost();
    }

    void accept()
    {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied each time.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Not the server's child: it lives until it has disconnected.
            socket->setParent(nullptr);
            m_sockets.emplace_back(socket);
            // A request head may arrive in pieces, so each connection keeps its own buffer, shared
            // with the handler and freed along with it.
            auto buffer = std::make_shared<QByteArray>();
            // The listener is the context here, so reading stops when it goes. The deletion below
            // has the socket as its context and still works after that.
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { read(socket, *buffer); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Gathers the head until its blank line, then decides once: a 404, or the answer that the
    // sign-in awaits. The body, if there is one, is not looked at.
    void read(QTcpSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer.size() > kMaxHeadBytes)
                socket->abort();
            return;
        }
        // The head is complete, so bytes that arrive later must not run the decision below a
        // second time.
        QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        // "GET /?state=a&code=b HTTP/1.1" splits into the method, the target and the version.
        // value() gives an empty string for a missing part, so a malformed line ends in the 404
        // below instead of reading out of range.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray method = requestLine.value(0);
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        // Once an answer is taken, even a request for "/" gets a 404, so a reloaded tab cannot
        // replace the answer being checked.
        if (m_answered || target.path() != u"/") {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            finish(socket);
            return;
        }
        // The method is only remembered here, so a POST to "/" takes the one answer too. The
        // sign-in refuses it through answeredWithGet() and can then still reply with its failure
        // page.
        m_answered = true;
        m_answer = socket;
        m_answerMethod = method;
        // Values are percent-decoded, so "%2F" in a code arrives as "/". The exchange encodes the
        // form again. When a key is repeated, its last value wins.
        QVariantMap values;
        for (const auto& [key, value] : QUrlQuery(target).queryItems(QUrl::FullyDecoded))
            values.insert(key, value);
        // Queued: the awaiting sign-in may end (and let this listener go) as it resumes.
        QMetaObject::invokeMethod(this, [this, values] { Q_EMIT callbackReceived(values); }, Qt::QueuedConnection);
    }

    QTcpServer m_server;
    // Guarded pointers, because the sockets belong to nobody and delete themselves when they
    // disconnect.
    std::vector<QPointer<QTcpSocket>> m_sockets;
    // Sockets already replied to, kept for comparison only; these pointers may outlive their
    // sockets and must not be dereferenced.
    QSet<QTcpSocket*> m_finished;
    // The connection of the answer, open from read() until answer() replies to it.
    QPointer<QTcpSocket> m_answer;
    QByteArray m_answerMethod;
    // Stays true after answer() has cleared m_answer, so one listener serves exactly one sign-in.
    bool m_answered = false;
};

// Outside the anonymous namespace too. Let go when the sign-in ends, however it ends: later, so that nothing of it is deleted while
// one of its own handlers runs.
struct GoogleConsentListenerRelease
{
    GoogleConsentListener* listener;
    ~GoogleConsentListenerRelease()
    {
        // Closing at once drops the unanswered connections, while deletion waits for the event
        // loop, since this may run inside a signal that the listener itself is emitting.
        listener->close();
        listener->deleteLater();
    }
};

namespace {

const QString kScopes = QStringLiteral("email openid profile");

// The title and the language are escaped here, but the body goes in as HTML, so a caller must
// escape any plain text it puts there. The arguments are replaced in one pass, so a "%1" inside a
// text stays as it is.
QByteArray browserPage(const QString& title, const QString& body, const QString& language, bool rightToLeft)
{
    return (QStringLiteral("<!doctype html><html lang=\"%1\" dir=\"%2\"><head><meta charset=\"utf-8\"><title>%3</title>"
                           "</head><body>%4</body></html>")
                .arg(language.toHtmlEscaped(), rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"),
                     title.toHtmlEscaped(), body))
        .toUtf8();
}

// Keeps the low eight bits of each 32-bit draw, so one draw is spent per byte.
QByteArray randomBytes(int count)
{
    QByteArray bytes;
    bytes.reserve(count);
    SecureRandom& random = SecureRandom::instance();
    for (int i = 0; i < count; ++i)
        bytes.append(char(random.next32() & 0xff));
    return bytes;
}

// 128 characters of the 66 unreserved ones (RFC 7636, 4.1).
QString codeVerifier()
{
    // 26 + 26 + 10 + 4 = 66 characters, the bound given to uniform() below. The two must change
    // together: index 66 is the string's closing zero.
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    QString verifier;
    verifier.reserve(128);
    SecureRandom& random = SecureRandom::instance();
    for (int i = 0; i < 128; ++i)
        verifier.append(QLatin1Char(kAlphabet[random.uniform(66)]));
    return verifier;
}

// The URL-safe alphabet without padding: 24 random bytes become 32 characters, and a 32-byte
// SHA-256 hash becomes 43.
QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The time is converted to UTC first, so the appended Z is true and fromJson reads the same
// instant back whatever the local time zone.
QString isoUtc(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// The token endpoint's answer as credentials; throws its `error` for a refusal.
DesktopDriveCredentials credentialsFromTokenReply(const BackendHttpReply& reply, const DesktopDriveCredentials* previous)
{
    // Parsing does not throw here: broken text gives a value that is no object and falls into the
    // refusal below, with its HTTP status kept.
    const ordered_json body = ordered_json::parse(reply.body.toStdString(), nullptr, false);
    // A success status without an access token is a refusal too. A 503 with an HTML body throws
    // "google_token_request_failed_503"; a 400 with {"error":"invalid_grant"} throws
    // "invalid_grant", which looksUnauthorized recognises.
    if (reply.status >= 400 || !body.is_object() || !body.contains("access_token")) {
        std::string error = "google_token_request_failed_" + std::to_string(reply.status);
        if (body.is_object() && body.contains("error") && body["error"].is_string())
            error = body["error"].get<std::string>();
        throw BackendStateError(error);
    }
    // A refresh reply may leave out the refresh token, the ID token or the scopes, so a refresh
    // starts from the previous credentials and replaces only what the reply brings.
    DesktopDriveCredentials credentials = previous ? *previous : DesktopDriveCredentials();
    credentials.accessTokenType = QStringLiteral("Bearer");
    credentials.accessToken = QString::fromStdString(body.value("access_token", std::string()));
    // The lifetime is in seconds and counts from now, as the reply is read; an hour is assumed
    // when the reply names none.
    const qint64 expiresIn = body.contains("expires_in") && body["expires_in"].is_number() ? body["expires_in"].get<qint64>() : 3600;
    credentials.expiry = QDateTime::currentDateTimeUtc().addSecs(expiresIn);
    if (body.contains("refresh_token") && body["refresh_token"].is_string())
        credentials.refreshToken = QString::fromStdString(body["refresh_token"].get<std::string>());
    if (body.contains("id_token") && body["id_token"].is_string())
        credentials.idToken = QString::fromStdString(body["id_token"].get<std::string>());
    // The scopes come as one string separated by spaces: "email openid" becomes a list of two.
    if (body.contains("scope") && body["scope"].is_string())
        credentials.scopes = QString::fromStdString(body["scope"].get<std::string>()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return credentials;
}

// The parameters are taken by value so that the coroutine's frame owns them while it waits for the
// reply.
QCoro::Task<BackendHttpReply> postForm(QString url, QUrlQuery form, int timeoutMs)
{
    BackendHttpRequest request;
    request.url = QUrl(url);
    request.contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
    request.body = form.query(QUrl::FullyEncoded).toUtf8();
    request.timeoutMs = timeoutMs;
    request.maxReplyBytes = 256 * 1024;
    co_return co_await sendBackendRequest(std::move(request));
}

// Failures arrive as text, so they are told apart by text. "invalid_grant" covers a refused
// refresh token, and "401" matches anywhere, as in "google_token_request_failed_401". A new error
// code that contains one of these would end the session.
bool looksUnauthorized(const QString& text)
{
    const QString lower = text.toLower();
    return lower.contains(u"invalid_grant") || lower.contains(u"invalid credentials") || lower.contains(u"unauthorized")
           || lower.contains(u"401");
}

} // namespace

// --- credentials -----------------------------------------------------------------------------

std::string DesktopDriveCredentials::toJson() const
{
    // An empty refresh token is left out, while a missing ID token is written as null; fromJson
    // accepts both forms. A field added here has to be read there too.
    ordered_json value{{"accessToken",
                        {{"type", accessTokenType.toStdString()},
                         {"data", accessToken.toStdString()},
                         {"expiry", isoUtc(expiry).toStdString()}}}};
    if (!refreshToken.isEmpty())
        value["refreshToken"] = refreshToken.toStdString();
    value["idToken"] = idToken ? ordered_json(idToken->toStdString()) : ordered_json(nullptr);
    ordered_json list = ordered_json::array();
    for (const QString& scope : scopes)
        list.push_back(scope.toStdString());
    value["scopes"] = std::move(list);
    return value.dump();
}

// Has two ways to fail. Empty text, a value that is no object and a missing refresh token give
// nullopt, which the restore takes as no session. Broken JSON or a missing access-token field
// throws, which makes the restore sign out and clear the store.
std::optional<DesktopDriveCredentials> DesktopDriveCredentials::fromJson(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const ordered_json value = ordered_json::parse(text.toStdString());  // throws for broken text
    if (!value.is_object())
        return std::nullopt;
    DesktopDriveCredentials credentials;
    const ordered_json& access = value.at("accessToken");
    credentials.accessTokenType = QString::fromStdString(access.at("type").get<std::string>());
    credentials.accessToken = QString::fromStdString(access.at("data").get<std::string>());
    // A time that cannot be read gives an invalid expiry, which get() treats as expired, so the
    // token is refreshed before its first use.
    credentials.expiry = QDateTime::fromString(QString::fromStdString(access.at("expiry").get<std::string>()), Qt::ISODateWithMs);
    if (value.contains("refreshToken") && !value["refreshToken"].is_null())
        credentials.refreshToken = QString::fromStdString(value["refreshToken"].get<std::string>());
    if (value.contains("idToken") && !value["idToken"].is_null())
        credentials.idToken = QString::fromStdString(value["idToken"].get<std::string>());
    if (value.contains("scopes"))
        for (const ordered_json& scope : value["scopes"])
            credentials.scopes.append(QString::fromStdString(scope.get<std::string>()));
    // Without a refresh token the session could not outlast its access token, so it counts as not
    // stored.
    if (credentials.refreshToken.trimmed().isEmpty())
        return std::nullopt;
    return credentials;
}

// --- the client ------------------------------------------------------------------------------

DesktopDriveClient::DesktopDriveClient(DesktopDriveCredentials credentials, BuildSettings settings)
    : m_credentials(std::move(credentials)), m_settings(std::move(settings))
{
    // get() writes "Bearer" into its header without looking at the type, so credentials of another
    // type are refused here.
    if (m_credentials.accessTokenType != u"Bearer")
        throw BackendStateError("google_credentials_not_bearer");
    // refresh() has nothing to send without this token, so such a client is never built.
    if (m_credentials.refreshToken.trimmed().isEmpty())
        throw BackendStateError("google_credentials_without_refresh_token");
}

// Called after each successful refresh, not when it is set; whoever binds the client has to store
// the first credentials itself.
void DesktopDriveClient::setCredentialListener(std::function<void(const DesktopDriveCredentials&)> listener)
{
    m_listener = std::move(listener);
}

QCoro::Task<void> DesktopDriveClient::refresh(int timeoutMs)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("client_id"), m_settings.googleClientId.trimmed());
    form.addQueryItem(QStringLiteral("client_secret"), m_settings.googleClientSecret.trimmed());
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), m_credentials.refreshToken);
    const BackendHttpReply reply = co_await postForm(m_settings.googleTokenUrl, form, timeoutMs);
    // A refusal throws before the assignment, so the old credentials stay and the listener is not
    // called.
    m_credentials = credentialsFromTokenReply(reply, &m_credentials);
    if (m_listener)
        m_listener(m_credentials);
}

// Refreshes first when the token is due, and a failed refresh reaches the caller in place of a
// reply. The HTTP status is passed on unjudged, so the caller must handle a 401 itself.
QCoro::Task<DesktopDriveClient::Reply> DesktopDriveClient::get(QString url, int timeoutMs)
{
    if (m_closed)
        throw BackendStateError("google_client_closed");
    // A minute's margin, so a token does not expire on its way.
    if (!m_credentials.expiry.isValid() || m_credentials.expiry <= QDateTime::currentDateTimeUtc().addSecs(60))
        co_await refresh(timeoutMs);
    BackendHttpRequest request;
    request.method = BackendHttpRequest::Method::Get;
    request.url = QUrl(url);
    // Built after the refresh above, so it carries the new token.
    request.authorization = "Bearer " + m_credentials.accessToken.toUtf8();
    request.timeoutMs = timeoutMs;
    request.maxReplyBytes = 64 * 1024;
    const BackendHttpReply reply = co_await sendBackendRequest(std::move(request));
    co_return Reply{reply.status, reply.body};
}

// --- the sign-in -----------------------------------------------------------------------------

DesktopGoogleSignIn::DesktopGoogleSignIn(KeyStore& keyStore, UrlOpener* urlOpener,
                                         std::function<BuildSettings()> buildSettings,
                                         std::function<void()> markSignedOut)
    : m_keyStore(keyStore), m_urlOpener(urlOpener), m_buildSettings(std::move(buildSettings)),
      m_markSignedOut(std::move(markSignedOut))
{
}

// Callbacks and coroutines that may outlive this object hold m_alive weakly and ask whether it has
// expired. A shared copy kept elsewhere would defeat those checks.
DesktopGoogleSignIn::~DesktopGoogleSignIn()
{
    *m_alive = false;
}

QString DesktopGoogleSignIn::resolveDesktopGoogleClientId() const
{
    return m_buildSettings().googleClientId.trimmed();
}

QString DesktopGoogleSignIn::resolveDesktopGoogleClientSecret() const
{
    return m_buildSettings().googleClientSecret.trimmed();
}

// Called before the listener and the browser are opened, so a build without its client settings
// fails with a code that names the missing one.
void DesktopGoogleSignIn::ensureDesktopGoogleOauthConfigured() const
{
    if (resolveDesktopGoogleClientId().isEmpty())
        throw BackendStateError("desktop_google_client_id_missing");
    if (resolveDesktopGoogleClientSecret().isEmpty())
        throw BackendStateError("desktop_google_client_secret_missing");
}

// Without `interactive` this never opens the browser and may return nullopt. With it, a stored
// session that cannot be restored is cleared and followed by the consent page in the same call.
QCoro::Task<std::optional<GoogleCloudIdentity>> DesktopGoogleSignIn::getGoogleCloudIdentity(bool interactive)
{
    if (!m_client)
        co_await restoreDesktopDriveSessionSilently();
    if (!m_client && interactive)
        co_return co_await signInDesktopGoogleInteractive();
    co_return co_await getFreshDesktopGoogleIdentity(interactive);
}

// Asks the user-info address, which shows whether the token is still accepted and yields the
// e-mail address. A refusal ends the session; other failures, such as a lost network, are thrown
// on and keep it for a later try.
QCoro::Task<std::optional<GoogleCloudIdentity>> DesktopGoogleSignIn::getFreshDesktopGoogleIdentity(bool interactive)
{
    if (!m_client)
        co_return std::nullopt;
    bool refused = false;
    try {
        const QString url = m_buildSettings().googleUserInfoUrl;
        const DesktopDriveClient::Reply reply = co_await m_client->get(url, kUserInfoTimeoutMs);
        if (reply.status >= 200 && reply.status < 300) {
            const ordered_json body = ordered_json::parse(reply.body.toStdString(), nullptr, false);
            QString email;
            if (body.is_object() && body.contains("email") && body["email"].is_string())
                email = QString::fromStdString(body["email"].get<std::string>()).trimmed();
            // Read after the request, because get() may have refreshed the token, and the client
            // may have been dropped while the reply was awaited.
            const QString access = m_client ? m_client->credentials().accessToken.trimmed() : QString();
            if (access.isEmpty())
                co_return std::nullopt;
            co_return GoogleCloudIdentity{QString(), access, email};
        }
        // The other statuses throw into the catch just below, which passes them on:
        // "google_userinfo_failed_500" holds none of the marks of a refusal.
        if (reply.status == 401 || reply.status == 403)
            refused = true;
        else
            throw BackendStateError("google_userinfo_failed_" + std::to_string(reply.status));
    } catch (const std::exception& e) {
        // A refresh refused inside get() lands here as well, for example as "invalid_grant", and
        // is treated like a 401.
        if (!looksUnauthorized(QString::fromUtf8(e.what())))
            throw;
        refused = true;
    }
    Q_ASSERT(refused);
    // Done after the handler and not in it, because C++ does not allow co_await inside a catch
    // block.
    co_await desktopDriveSignOut();
    if (interactive)
        co_return co_await signInDesktopGoogleInteractive();
    co_return std::nullopt;
}

// Opens the consent page, waits for its redirect, checks the answer, exchanges the code and binds
// the new client. Each failure is thrown. Once an answer has come, the browser's tab is told the
// outcome too.
QCoro::Task<GoogleCloudIdentity> DesktopGoogleSignIn::signInDesktopGoogleInteractive()
{
    ensureDesktopGoogleOauthConfigured();
    const BuildSettings settings = m_buildSettings();

    GoogleConsentFlow flow;
    flow.setClientIdentifier(settings.googleClientId.trimmed());
    flow.setClientIdentifierSharedKey(settings.googleClientSecret.trimmed());
    flow.setAuthorizationUrl(QUrl(settings.googleAuthorizeUrl));
    flow.setAccessTokenUrl(QUrl(settings.googleTokenUrl));
    flow.setScope(kScopes);
    // Not the flow's: it outlives the flow by a turn of the event loop (GoogleConsentListenerRelease).
    auto* listener = new GoogleConsentListener();
    // Declared after the flow, so it runs first when the frame ends, on a return and on a throw
    // alike.
    const GoogleConsentListenerRelease release{listener};
    if (!listener->isListening())
        throw BackendNetworkError("The sign-in listener could not start");
    flow.setReplyHandler(listener);
    // The answer is ours to check (see GoogleConsentFlow).
    QObject::disconnect(listener, nullptr, &flow, nullptr);

    // Only the hash of the verifier goes through the browser. The verifier itself is sent with the
    // code exchange, which ties that exchange to this consent request.
    const QString verifier = codeVerifier();
    const QString challenge = base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
    // Sent with the consent address and compared with the answer, so a redirect that belongs to
    // another request is not taken for this one.
    const QString state = base64Url(randomBytes(24));
    flow.setState(state);
    flow.setModifyParametersFunction([challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* parameters) {
        // The hook may be called for other stages as well; the challenge belongs only in the
        // consent address.
        if (stage != QAbstractOAuth::Stage::RequestingAuthorization)
            return;
        parameters->insert(QStringLiteral("code_challenge"), challenge);
        parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    });
    // Kept for the exchange, which must name the same redirect address as the consent request. It
    // could not be built later, as the port is lost once listening stops.
    const QString redirect = listener->callback();
    const QUrl consent = flow.buildAuthenticateUrl();

    if (!consent.isValid() || consent.scheme().isEmpty())
        throw std::runtime_error("Invalid consent URL");
    // A missing opener counts as a failed one: without a browser no answer could come, and the
    // wait would last until the deadline.
    if (!m_urlOpener || !m_urlOpener->openUrl(consent))
        throw std::runtime_error("Could not open browser for sign-in");

    // The first request that reaches the listener is the answer, or the time runs out.
    bool timedOut = false;
    // The deadline emits the same signal with no values, so the single await below covers both
    // endings and `timedOut` tells them apart.
    const std::unique_ptr<Timer> deadline = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [&timedOut, listener] {
        timedOut = true;
        Q_EMIT listener->callbackReceived(QVariantMap());
    });
    deadline->start(kListenerTimeoutMs);
    const QVariantMap answer = co_await qCoro(listener, &QAbstractOAuthReplyHandler::callbackReceived);
    deadline->stop();
    // Closes the port but keeps the answer's connection open for the result page.
    listener->stopListening();
    if (timedOut)
        throw BackendTimeoutError("google_sign_in_timed_out");

    // Lets the steps after the exchange tell whether this object went away while the reply was
    // awaited.
    const std::weak_ptr<bool> alive = m_alive;
    // Copied into the frame, so the handler below does not have to reach through this object for
    // it.
    const std::function<BrowserPageText()> failureText = m_failurePageText;
    DesktopDriveCredentials credentials;
    try {
        // The checks stand inside the try so that a refused answer also gets the failure page.
        if (!listener->answeredWithGet())
            throw std::runtime_error("Error occurred while obtaining access credentials: invalid_request");
        // Compared before the error and the code are looked at, so neither is used from an answer
        // with another state.
        if (answer.value(QStringLiteral("state")).toString() != state)
            throw std::runtime_error("Error occurred while obtaining access credentials: state_mismatch");
        if (answer.contains(QStringLiteral("error")))
            throw std::runtime_error("Error occurred while obtaining access credentials: "
                                     + answer.value(QStringLiteral("error")).toString().toStdString());
        const QString code = answer.value(QStringLiteral("code")).toString();
        if (code.trimmed().isEmpty())
            throw std::runtime_error("Error occurred while obtaining access credentials: code_missing");

        QUrlQuery form;
        form.addQueryItem(QStringLiteral("client_id"), settings.googleClientId.trimmed());
        form.addQueryItem(QStringLiteral("client_secret"), settings.googleClientSecret.trimmed());
        form.addQueryItem(QStringLiteral("code"), code);
        form.addQueryItem(QStringLiteral("code_verifier"), verifier);
        form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
        form.addQueryItem(QStringLiteral("redirect_uri"), redirect);
        const BackendHttpReply reply = co_await postForm(settings.googleTokenUrl, form, kTokenTimeoutMs);
        // The exchange may finish after this object is gone. Throwing here keeps the code below
        // from binding a client to it.
        if (alive.expired())
            throw std::runtime_error("google_sign_in_closed");
        credentials = credentialsFromTokenReply(reply, nullptr);
    } catch (...) {
        // The browser's tab says it too, in the person's language.
        const BrowserPageText page = failureText && !alive.expired()
                                         ? failureText()
                                         : BrowserPageText{QStringLiteral("Sign-in failed, you can close this window"),
                                                                   QStringLiteral("en"), false};
        // The text is escaped for the body because browserPage escapes only its title and
        // language.
        listener->answer(500, browserPage(page.text, QStringLiteral("<p>") + page.text.toHtmlEscaped() + QStringLiteral("</p>"),
                                          page.language, page.rightToLeft));
        throw;
    }
    listener->answer(200, browserPage(QStringLiteral("Authorization successful."),
                                      QStringLiteral("<h1>Authorization successful.</h1><p>Application has successfully "
                                                     "obtained access credentials</p><p>This window can be closed now.</p>"),
                                      QStringLiteral("en"), false));
    // Copied before the credentials are moved into the client on the next line.
    const QString access = credentials.accessToken;
    bindDesktopDriveClient(std::make_unique<DesktopDriveClient>(std::move(credentials), settings));
    // No user-info request is made here, so the e-mail address is left empty;
    // getFreshDesktopGoogleIdentity fills it in on a later call.
    co_return GoogleCloudIdentity{QString(), access, QString()};
}

// Takes over the client and replaces the one before. The old listener is cancelled first, so a
// late refresh of the old client cannot overwrite the new credentials in the store.
void DesktopGoogleSignIn::bindDesktopDriveClient(std::unique_ptr<DesktopDriveClient> client)
{
    if (m_client)
        m_client->cancelCredentialListener();
    const std::weak_ptr<bool> alive = m_alive;
    client->setCredentialListener([this, alive](const DesktopDriveCredentials& credentials) {
        if (!alive.expired())
            storeDesktopDriveCredentials(credentials);  // written as they come; not awaited
    });
    if (m_client)
        m_client->close();
    m_client = std::move(client);
    // The listener reports refreshes only, so the first credentials are stored here. The task is
    // not awaited: it starts at once and handles its own failure.
    storeDesktopDriveCredentials(m_client->credentials());
}

// Takes a copy, since its callers do not wait and their credentials may change or go before the
// write ends.
QCoro::Task<void> DesktopGoogleSignIn::storeDesktopDriveCredentials(DesktopDriveCredentials credentials)
{
    // Counted before the await, so a read already under way sees that a write overtook it and does
    // not report the store as empty.
    ++m_credentialWrites;
    m_credentialsAbsent = false;
    try {
        co_await m_keyStore.write(kCredentialsKey, QString::fromStdString(credentials.toJson()));
    } catch (...) {
        // A refused write leaves the sign-in for this run only.
    }
}

QCoro::Task<std::optional<DesktopDriveCredentials>> DesktopGoogleSignIn::readDesktopDriveCredentials()
{
    const std::weak_ptr<bool> alive = m_alive;
    // Only a read that no write overtook and that did not fail says the store holds none.
    const quint64 writesBefore = m_credentialWrites;
    // Withdrawn before the await, so nobody relies on an older finding while the new read runs.
    m_credentialsAbsent = false;
    QString stored;
    bool answered = true;
    try {
        stored = (co_await m_keyStore.read(kCredentialsKey)).value_or(QString()).trimmed();
    } catch (...) {
        // A failed read gives nullopt like an empty store, but `answered` keeps it from being
        // recorded as one.
        stored.clear();
        answered = false;
    }
    // The flag is a member, so it is written only while this object lives. It turns true only if
    // the read succeeded, found nothing and met no write.
    if (!alive.expired())
        m_credentialsAbsent = answered && stored.isEmpty() && m_credentialWrites == writesBefore;
    // Outside the try above: broken text throws to the restore, which then clears it.
    co_return DesktopDriveCredentials::fromJson(stored);
}

// Writes an empty string, which readDesktopDriveCredentials takes as no sign-in. A failed write is
// ignored so that the rest of the sign-out still runs.
QCoro::Task<void> DesktopGoogleSignIn::clearDesktopDriveCredentials()
{
    ++m_credentialWrites;
    m_credentialsAbsent = false;
    try {
        co_await m_keyStore.write(kCredentialsKey, QString());
    } catch (...) {
    }
}

// An empty store just leaves m_client null. Text that cannot be read, or credentials the client
// refuses, end in a sign-out, so the next start does not fail on them again.
QCoro::Task<void> DesktopGoogleSignIn::restoreDesktopDriveSessionSilently()
{
    bool failed = false;
    try {
        std::optional<DesktopDriveCredentials> credentials = co_await readDesktopDriveCredentials();
        if (!credentials)
            co_return;
        bindDesktopDriveClient(std::make_unique<DesktopDriveClient>(std::move(*credentials), m_buildSettings()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Google session restore failed; the stored sign-in is cleared:" << e.what();
        failed = true;
    }
    // The flag carries the failure out of the handler, where co_await is not allowed.
    if (failed)
        co_await desktopDriveSignOut();
}

// The order matters: the listener goes first, so that no refresh stores credentials after the
// clearing, and the callback comes last, once the clearing write has ended.
QCoro::Task<void> DesktopGoogleSignIn::desktopDriveSignOut()
{
    cancelDesktopDriveCredentialSubscription();
    closeDesktopDriveClient();
    co_await clearDesktopDriveCredentials();
    if (m_markSignedOut)
        m_markSignedOut();
}

void DesktopGoogleSignIn::cancelDesktopDriveCredentialSubscription()
{
    if (m_client)
        m_client->cancelCredentialListener();
}

// Closed before it is released, so the client refuses new requests from then on. With no client
// this does nothing, so signing out twice is harmless.
void DesktopGoogleSignIn::closeDesktopDriveClient()
{
    if (m_client)
        m_client->close();
    m_client.reset();
}

// Keeps the error's own text and only trims it, so codes such as "google_sign_in_timed_out" come
// through unchanged for the caller to compare or show.
QString formatPreciseError(const std::exception& error)
{
    return QString::fromUtf8(error.what()).trimmed();
}
