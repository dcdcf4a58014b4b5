#pragma once

#include "cloud/vendor_client/cloud_session.h"

#include <QtCore/QString>

// A cloud session that is always there with one token, for tests whose point is the requests
// a feature sends under it and the replies it reads, not the sign-in. Nothing is forgotten and
// no sign-in starts.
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

private:
    QString m_token;
    QString m_email;
};
