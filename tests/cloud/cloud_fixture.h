#pragma once

#include "cloud/vendor_client/build_settings.h"
#include "cloud/cloud_backup.h"
#include "cloud/cloud_operations.h"
#include "core/setting_tags.h"
#include "platform/url_opener.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"

#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QSignalSpy>

#include <memory>

// CloudOperations over a real store in a temporary folder, in English, against the stand-in
// backend and its Google, with a recording URL opener in place of the browser.
class CloudFixture : public WorkshopFixture
{
protected:
    static constexpr const char* kClientId = "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com";

    void SetUp() override
    {
        WorkshopFixture::SetUp();
        KORVANTA_RESET_STANDIN(standin);
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().plain().trackingApiUrl = standin->baseAddress();
        workshop().status().setInstallId(QStringLiteral("KV-TEST-INSTALL"));
        settings.googleClientId = QString::fromLatin1(kClientId);
        settings.googleClientSecret = QStringLiteral("GOCSPX-abcdefghijklmnopqrstuvwxyz12");
        settings.googleAuthorizeUrl = standin->origin() + QStringLiteral("/oauth2/auth");
        settings.googleTokenUrl = standin->origin() + QStringLiteral("/oauth2/token");
        settings.googleUserInfoUrl = standin->origin() + QStringLiteral("/oauth2/v3/userinfo");
        ops = std::make_unique<CloudOperations>(workshop(), &opener, [this] { return settings; });
        ops->backup().setDocumentsDirectory(path(QStringLiteral("documents")));
        snacks = std::make_unique<QSignalSpy>(workshop().feedback(), &WorkshopFeedback::snackRequested);
    }
    void TearDown() override
    {
        snacks.reset();
        ops.reset();
        WorkshopFixture::TearDown();
    }

    struct HttpAnswer
    {
        int status = 0;
        QUrl location;
        QByteArray body;
    };
    // One GET as a browser sends it, without following a redirect.
    static HttpAnswer browserGet(const QUrl& url)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = network.get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(20000);
        HttpAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.location = QUrl::fromEncoded(reply->rawHeader("Location"));
        answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

public:
    // What the stand-in's Google does next (its test route).
    void google(const nlohmann::ordered_json& options)
    {
        const auto reply = standin->exchange("POST", QStringLiteral("/__control/google"), "application/json",
                                             QByteArray::fromStdString(options.dump()));
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    }

protected:
    // Waits for a task without a value; what it throws is thrown here.
    static void finish(QCoro::Task<void> task)
    {
        waitForReply([](QCoro::Task<void> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        }(std::move(task)));
    }

    // The consent the sign-in opened, changed by `edit`, answered as the browser would: the
    // stand-in's 302 followed to the loopback listener.
    HttpAnswer answerConsent(const std::function<void(QUrl&)>& editConsent = {},
                             const std::function<void(QUrl&)>& editRedirect = {})
    {
        if (opener.opened.isEmpty()) {
            ADD_FAILURE() << "no consent address was opened";
            return {};
        }
        QUrl consent = opener.opened.last();
        if (editConsent)
            editConsent(consent);
        const HttpAnswer google = browserGet(consent);
        if (google.status != 302) {
            ADD_FAILURE() << "the consent answered " << google.status << " " << google.body.toStdString();
            return google;
        }
        QUrl redirect = google.location;
        if (editRedirect)
            editRedirect(redirect);
        return browserGet(redirect);
    }

    // Signs in end to end with the stand-in's automatic consent.
    void signIn()
    {
        QCoro::Task<void> task = ops->signInToGoogleDrive();
        answerConsent();
        QCoro::waitFor(std::move(task));
    }

    QString lastSnack() const { return snacks->isEmpty() ? QString() : snacks->last().at(1).toString(); }
    QString lastSnackTitle() const { return snacks->isEmpty() ? QString() : snacks->last().at(0).toString(); }

    StandinBackend* standin = nullptr;
    RecordingUrlOpener opener;
    BuildSettings settings;
    std::unique_ptr<CloudOperations> ops;
    std::unique_ptr<QSignalSpy> snacks;
};
