#pragma once

#include "standin_server.h"

#include <nlohmann/json.hpp>

#include <QtCore/QString>

#include <map>
#include <optional>
#include <string>

class QHttpServerRequest;

// A Google-like sign-in of its own on the stand-in: the consent address, the token exchange
// (authorization code with PKCE S256, refresh) and the user information, under /oauth2/. It
// keeps its codes and tokens in memory only; a restart or a reset forgets every sign-in.
class StandinGoogle
{
public:
    // With `control`, the consent is given at once (a 302 back to the redirect); otherwise a
    // small page asks for the account's e-mail with Allow and Deny.
    explicit StandinGoogle(bool control) : m_control(control) {}

    // The answer to a request under /oauth2/, or none for any other path.
    std::optional<StandinServer::Reply> handle(const QHttpServerRequest& request);
    // The test route /__control/google: `authorize` ("allow" or "deny"), `email` (the account
    // an automatic consent names), `expiresIn` (seconds an access token lives), `userinfo`
    // ("ok", "no_email", "error", "slow"), `revokeRefreshTokens`, `revokeAccessTokens`.
    StandinServer::Reply control(const nlohmann::ordered_json& body);
    void reset();

    // The account of a live access token, or none.
    std::optional<std::string> emailOfAccessToken(const std::string& token) const;

private:
    struct Code
    {
        std::string clientId;
        std::string redirectUri;
        std::string challenge;
        std::string email;
    };
    struct Access
    {
        std::string email;
        qint64 expiresAtMs = 0;
    };
    StandinServer::Reply authorize(const QHttpServerRequest& request);
    StandinServer::Reply token(const QHttpServerRequest& request);
    StandinServer::Reply userinfo(const QHttpServerRequest& request);
    StandinServer::Reply issueTokens(const std::string& email, bool withRefreshToken);

    bool m_control = false;
    std::string m_authorizeMode = "allow";
    std::string m_email = "owner@workshop.example";
    qint64 m_expiresInSeconds = 3600;
    std::string m_userinfoMode = "ok";
    std::map<std::string, Code> m_codes;
    std::map<std::string, std::string> m_refreshTokens;  // token -> e-mail
    std::map<std::string, Access> m_accessTokens;
    quint64 m_counter = 0;
};
