#pragma once

#include "cloud/vendor_client/cloud_session.h"

#include <QtCore/QString>

// A cloud session that is always there with the token a test gives it, for tests whose point
// is the requests a feature sends under it and the replies it reads, not the sign-in. Nothing
// is forgotten and no sign-in starts; a test may sign in as someone else between requests.
class FixedCloudSession final : public CloudSession
{
public:
    explicit FixedCloudSession(QString token, QString email = QString())
        : m_token(std::move(token)), m_email(std::move(email))
    {
    }

    QCoro::Task<bool> ensureCloudSession(bool) override { co_return true; }
    QString cloudSessionToken() const override { return m_token; }
    QString cloudAccountEmail() const override { return m_email; }
    QCoro::Task<void> forgetCloudSession() override { co_return; }
    void requestSignInToGoogleDrive() override {}
    bool isCloudSignedIn() const override { return true; }
    bool isCloudBusy() const override { return false; }
    void followCloudState(QObject*, std::function<void()>) override {}

    void setToken(QString token) { m_token = std::move(token); }
    void setEmail(QString email) { m_email = std::move(email); }

private:
    QString m_token;
    QString m_email;
};
