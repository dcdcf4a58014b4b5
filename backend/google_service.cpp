/*
 * Plays the server side of an OAuth sign-in: an authorization request yields a code, a token
 * request trades the code for tokens, and a user information request turns a live access token
 * into an account. Maps in memory join the steps: authorize() stores a code with the client,
 * redirect, challenge and e-mail it was granted for, token() checks the exchange against that
 * entry, and issueTokens() stores what userinfo() and later refreshes look up. The control call
 * changes settings that later requests read.
 */
#include "google_service.h"

#include <QtHttpServer/QHttpServerRequest>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

using nlohmann::ordered_json;

namespace {

// dump() throws on invalid UTF-8 by default. The replace handler writes a replacement character
// instead, so text that came in with a request cannot make a reply fail.
QByteArray googleDumped(const ordered_json& value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

StandinServer::Reply oauthError(int status, const std::string& error, const std::string& description = {})
{
    StandinServer::Reply reply;
    reply.status = status;
    ordered_json body{{"error", error}};
    if (!description.empty())
        body["error_description"] = description;
    reply.body = googleDumped(body);
    return reply;
}

// The html goes out as it is, so a caller has to pass request values through escaped() first.
StandinServer::Reply page(int status, const QString& html)
{
    StandinServer::Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = html.toUtf8();
    return reply;
}

// Double quotes are replaced as well, which the consent page relies on, as it puts these values
// inside quoted attributes.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Form bodies encode a blank as "+", which QUrlQuery leaves alone.
QUrlQuery formOf(const QByteArray& body)
{
    // A plus sign that is meant literally arrives as %2B and is not touched here: a+b%2Bc ends up
    // as "a b+c" once value() has decoded it.
    QByteArray text = body;
    text.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(text));
}

// A missing key and a blank value both give an empty string, so callers test for empty alone. When
// a key is repeated, the first one counts.
std::string value(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).trimmed().toStdString();
}

// A loopback redirect as native applications use: plain http to 127.0.0.1 (or [::1]) on an
// explicit port.
bool isLoopbackRedirect(const std::string& redirect)
{
    // port() gives -1 when the address names none, so a redirect without a port fails and one with
    // :8123 passes. The host is compared as text, so the name localhost is refused, and QUrl
    // reports an IPv6 host without its brackets.
    const QUrl url(QString::fromStdString(redirect));
    return url.isValid() && url.scheme() == u"http" && (url.host() == u"127.0.0.1" || url.host() == u"::1")
           && url.port() > 0;
}

// The PKCE transform: 32 digest bytes make 44 base64 characters, the last one padding, so 43
// remain. That is the length authorize() demands of a challenge.
std::string s256(const std::string& verifier)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// No value leaves the request to the caller. A path under /oauth2/ is settled here, so an unknown
// one, or a known one with the wrong method, gets the 404.
std::optional<StandinServer::Reply> StandinGoogle::handle(const QHttpServerRequest& request)
{
    const QString path = request.url().path();
    if (!path.startsWith(u"/oauth2/"))
        return std::nullopt;
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    if (path == u"/oauth2/auth" && get)
        return authorize(request);
    if (path == u"/oauth2/token" && post)
        return token(request);
    if (path == u"/oauth2/v3/userinfo" && get)
        return userinfo(request);
    return oauthError(404, "not_found");
}

StandinServer::Reply StandinGoogle::authorize(const QHttpServerRequest& request)
{
    const QUrlQuery query(request.url());
    const std::string clientId = value(query, "client_id");
    const std::string redirect = value(query, "redirect_uri");
    const std::string state = value(query, "state");
    // These two checks come first because their errors are shown as a page: until the redirect is
    // accepted there is no address to send an answer to. Later refusals travel back to the
    // redirect.
    if (clientId.empty())
        return page(400, QStringLiteral("<html><body><h1>Error 400: invalid_request</h1><p>Missing client_id.</p></body></html>"));
    if (!isLoopbackRedirect(redirect))
        return page(400, QStringLiteral("<html><body><h1>Error 400: redirect_uri_mismatch</h1></body></html>"));
    // The state goes back with codes and errors alike, so that the client can match the answer to
    // its request.
    const auto back = [&](QUrlQuery answer) {
        if (!state.empty())
            answer.addQueryItem(QStringLiteral("state"), QString::fromStdString(state));
        QUrl target(QString::fromStdString(redirect));
        target.setQuery(answer);
        StandinServer::Reply reply;
        reply.status = 302;
        reply.contentType = "text/html; charset=utf-8";
        reply.location = target.toEncoded();
        return reply;
    };
    const auto refuse = [&](const char* error) {
        QUrlQuery answer;
        answer.addQueryItem(QStringLiteral("error"), QString::fromLatin1(error));
        return back(answer);
    };
    if (value(query, "response_type") != "code")
        return refuse("unsupported_response_type");
    // A plain challenge, or one whose length no S256 result can have, is refused before a code is
    // made rather than at the exchange.
    if (value(query, "code_challenge_method") != "S256" || value(query, "code_challenge").size() != 43)
        return refuse("invalid_request");

    std::string decision = value(query, "decision");
    std::string email = value(query, "email");
    // In control mode the settings replace what the request says. With the default "allow", the
    // first request gets its code without the page.
    if (m_control) {
        decision = m_authorizeMode;
        email = m_email;
    }
    if (decision.empty()) {
        // The consent page: every parameter goes back with the answer.
        QString hidden;
        // A form sent by GET drops the query of its action address, so the parameters travel as
        // hidden inputs. The form supplies decision and email itself; an old copy would stand
        // before them and win in value().
        for (const auto& [key, item] : query.queryItems(QUrl::FullyDecoded)) {
            if (key == u"decision" || key == u"email")
                continue;
            // Both places are filled in one pass. Chained arg() calls would also replace a %2 that
            // came in with the key.
            hidden += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(escaped(key), escaped(item));
        }
        return page(200, QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head>"
                                        "<body><h1>Sign in to the stand-in Google</h1>"
                                        "<form method=\"get\" action=\"/oauth2/auth\">%1"
                                        "<p><label>E-mail <input name=\"email\" type=\"email\" value=\"%2\"></label></p>"
                                        "<button name=\"decision\" value=\"allow\">Allow</button> "
                                        "<button name=\"decision\" value=\"deny\">Deny</button></form></body></html>")
                             .arg(hidden, escaped(QString::fromStdString(m_email))));
    }
    // Any word other than "allow" counts as a denial.
    if (decision != "allow")
        return refuse("access_denied");
    if (email.empty())
        email = m_email;

    // The counter keeps codes apart even if the random numbers repeat. It starts again after a
    // reset, and from then on the random part tells new codes from old ones.
    const std::string code = "code-" + std::to_string(++m_counter) + "-"
                             + std::to_string(QRandomGenerator::system()->generate64());
    m_codes[code] = Code{clientId, redirect, value(query, "code_challenge"), email};
    QUrlQuery answer;
    answer.addQueryItem(QStringLiteral("code"), QString::fromStdString(code));
    answer.addQueryItem(QStringLiteral("scope"), QStringLiteral("email openid profile"));
    return back(answer);
}

StandinServer::Reply StandinGoogle::token(const QHttpServerRequest& request)
{
    const QUrlQuery form = formOf(request.body());
    const std::string grant = value(form, "grant_type");
    // Checked ahead of the grant, so a request without client details does not spend its code.
    if (value(form, "client_id").empty() || value(form, "client_secret").empty())
        return oauthError(401, "invalid_client");
    if (grant == "authorization_code") {
        const auto found = m_codes.find(value(form, "code"));
        if (found == m_codes.end())
            return oauthError(400, "invalid_grant", "Malformed auth code.");
        // A copy is needed because the erase ends the life of the entry that the checks below
        // still read.
        const Code code = found->second;
        m_codes.erase(found);  // a code is spent by its first exchange, right or wrong
        if (code.clientId != value(form, "client_id"))
            return oauthError(400, "invalid_grant", "Wrong client.");
        if (code.redirectUri != value(form, "redirect_uri"))
            return oauthError(400, "redirect_uri_mismatch");
        // The authorization request brought the hash, and the exchange brings the text behind it.
        // Hashing that text again has to give the stored challenge.
        if (s256(value(form, "code_verifier")) != code.challenge)
            return oauthError(400, "invalid_grant", "Invalid code verifier.");
        return issueTokens(code.email, true);
    }
    if (grant == "refresh_token") {
        const auto found = m_refreshTokens.find(value(form, "refresh_token"));
        if (found == m_refreshTokens.end())
            return oauthError(400, "invalid_grant", "Token has been expired or revoked.");
        // The refresh token is not replaced: it keeps working until control() or reset() clears
        // it.
        return issueTokens(found->second, false);
    }
    return oauthError(400, "unsupported_grant_type");
}

// Codes and tokens draw on one counter, so a first sign-in gives code 1, access token 2 and
// refresh token 3.
StandinServer::Reply StandinGoogle::issueTokens(const std::string& email, bool withRefreshToken)
{
    const std::string access = "ya29.standin-" + std::to_string(++m_counter) + "-"
                               + std::to_string(QRandomGenerator::system()->generate64());
    // The expiry is fixed at issue: 3600 seconds become now plus 3,600,000 ms. A changed expiresIn
    // touches later tokens alone, and 0 gives a token that is already expired.
    m_accessTokens[access] = Access{email, nowMs() + m_expiresInSeconds * 1000};
    ordered_json body{{"access_token", access}, {"expires_in", m_expiresInSeconds},
                      {"scope", "openid https://www.googleapis.com/auth/userinfo.email https://www.googleapis.com/auth/userinfo.profile"},
                      {"token_type", "Bearer"}};
    if (withRefreshToken) {
        const std::string refresh = "1//standin-" + std::to_string(++m_counter) + "-"
                                    + std::to_string(QRandomGenerator::system()->generate64());
        m_refreshTokens[refresh] = email;
        body["refresh_token"] = refresh;
    }
    StandinServer::Reply reply;
    reply.body = googleDumped(body);
    return reply;
}

StandinServer::Reply StandinGoogle::userinfo(const QHttpServerRequest& request)
{
    const QByteArray authorization = request.value("authorization").trimmed();
    // The prefix is seven characters long and case-sensitive. A header without it gives an empty
    // token, which the lookup turns down.
    const std::string token = authorization.startsWith("Bearer ") ? authorization.mid(7).trimmed().toStdString() : std::string();
    const std::optional<std::string> email = emailOfAccessToken(token);
    if (!email)
        return oauthError(401, "invalid_token", "Invalid Credentials");
    // The token is checked before the mode, so a bad token gets its 401 in "error" mode too.
    if (m_userinfoMode == "error")
        return oauthError(500, "backend_error");
    // The id is derived from the e-mail, so an account keeps its number across sign-ins in one run
    // without a table. The remainder holds it to nine digits.
    ordered_json body{{"sub", std::to_string(std::hash<std::string>{}(*email) % 1000000000ULL)}};
    if (m_userinfoMode != "no_email") {
        body["email"] = *email;
        body["email_verified"] = true;
    }
    StandinServer::Reply reply;
    reply.body = googleDumped(body);
    if (m_userinfoMode == "slow")
        reply.delayMs = 15000;
    return reply;
}

std::optional<std::string> StandinGoogle::emailOfAccessToken(const std::string& token) const
{
    const auto found = m_accessTokens.find(token);
    // The end test has to stand before the expiry is read. A token is dead from the very
    // millisecond it expires; its entry stays in the map and is merely passed over.
    if (token.empty() || found == m_accessTokens.end() || found->second.expiresAtMs <= nowMs())
        return std::nullopt;
    return found->second.email;
}

// An absent member leaves its setting alone. get() throws on a member of the wrong type, and
// settings applied before it stay changed. Revoking tokens does not touch codes still waiting for
// their exchange.
StandinServer::Reply StandinGoogle::control(const ordered_json& body)
{
    if (body.contains("authorize"))
        m_authorizeMode = body.at("authorize").get<std::string>();
    if (body.contains("email"))
        m_email = body.at("email").get<std::string>();
    if (body.contains("expiresIn"))
        m_expiresInSeconds = body.at("expiresIn").get<qint64>();
    if (body.contains("userinfo"))
        m_userinfoMode = body.at("userinfo").get<std::string>();
    if (body.value("revokeRefreshTokens", false))
        m_refreshTokens.clear();
    if (body.value("revokeAccessTokens", false))
        m_accessTokens.clear();
    return StandinServer::ok();
}

// Assigning a fresh object restores the defaults and empties the maps in one step, so a new member
// with a default needs no line here.
void StandinGoogle::reset()
{
    *this = StandinGoogle(m_control);
}
