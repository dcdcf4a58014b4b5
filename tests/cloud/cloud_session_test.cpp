// The cloud session and the Google desktop sign-in end to end against the stand-in: the
// consent opened through the URL opener and answered like a browser, the code exchange with
// PKCE, refresh, refusals, the key store and an older installation's fallback rows, sign-out
// and account deletion.
#include "cloud_fixture.h"

#include "data/app_database.h"
#include "support/named_case.h"
#include "cloud/cloud_sorani.h"
#include "support/sorani_parts.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {

const char* const kSessionRows[] = {"cloudSessionTokenLocalV1", "cloudSessionEmailLocalV1", "cloudAuthProviderLocalV1",
                                    "appleCloudUserIdentifierLocalV1", "cloudWorkshopIdLocalV1", "cloudServerRevisionLocalV1"};

// A key store whose reads of one key give something else than was written.
class TwistedKeyStore final : public KeyStore
{
public:
    explicit TwistedKeyStore(QString twisted) : m_twisted(std::move(twisted)) {}
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!m_entries.contains(key))
            co_return std::nullopt;
        co_return key == m_twisted ? QStringLiteral("something else") : m_entries.value(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        m_entries.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override
    {
        m_entries.remove(key);
        co_return true;
    }
    QHash<QString, QString> m_entries;

private:
    QString m_twisted;
};

class CloudSignIn : public CloudFixture
{
protected:
    // The page's texts in Sorani, as its module adds them to the composed application.
    SoraniParts sorani{cloudSoraniEntries()};

    QHash<QString, QString> sessionRows()
    {
        QHash<QString, QString> rows;
        const QHash<QString, QString> all = storedSettings();
        for (const char* key : kSessionRows)
            if (all.contains(QString::fromLatin1(key)))
                rows.insert(QString::fromLatin1(key), all.value(QString::fromLatin1(key)));
        return rows;
    }
    bool anyRowHolds(const QString& secret)
    {
        const QHash<QString, QString> all = storedSettings();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (!secret.isEmpty() && it.value().contains(secret))
                return true;
        return false;
    }
    QList<StandinBackend::LoggedRequest> syncRequests() { return standin->requests(QStringLiteral("sync")); }
};

TEST_F(CloudSignIn, ConsentCodeAndBootstrapOpenASessionKeptOnlyInTheKeyStore)
{
    QCoro::Task<void> task = ops->signInToGoogleDrive();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(ops->isCloudBusy());
    const QUrlQuery consent(opener.opened.first());
    EXPECT_EQ(consent.queryItemValue(QStringLiteral("client_id")), QString::fromLatin1(kClientId));
    EXPECT_EQ(consent.queryItemValue(QStringLiteral("response_type")), u"code");
    EXPECT_EQ(consent.queryItemValue(QStringLiteral("code_challenge_method")), u"S256");
    EXPECT_EQ(consent.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    EXPECT_EQ(consent.queryItemValue(QStringLiteral("state")).size(), 32);  // 24 bytes, base64url
    EXPECT_EQ(consent.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded), u"email openid profile");
    const QUrl redirect(consent.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    EXPECT_EQ(redirect.host(), u"127.0.0.1");
    EXPECT_GT(redirect.port(), 0);

    const HttpAnswer browser = answerConsent();
    EXPECT_EQ(browser.status, 200);
    EXPECT_TRUE(browser.body.contains("Authorization successful.")) << browser.body.toStdString();
    QCoro::waitFor(std::move(task));

    EXPECT_TRUE(ops->isCloudSignedIn());
    EXPECT_FALSE(ops->isCloudBusy());
    EXPECT_EQ(ops->cloudAccountEmail(), u"owner@workshop.example");  // the backend names the account
    EXPECT_GT(ops->session().workshopId, 0);
    const QString token = ops->cloudSessionToken();
    ASSERT_FALSE(token.isEmpty());
    // As the features that name the session read it.
    const CloudSession& provided = *ops;
    EXPECT_EQ(provided.cloudSessionToken(), token);
    EXPECT_EQ(provided.cloudAccountEmail(), u"owner@workshop.example");
    EXPECT_EQ(lastSnack(), u"Signed in to cloud sync");
    // The bootstrap stored "ready"; the closing pass then found nothing to move either way.
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"no_changes");
    const auto closing = syncRequests();
    ASSERT_GE(closing.size(), 2);
    EXPECT_EQ(closing.at(0).json().value("action", std::string()), "bootstrap");
    EXPECT_EQ(closing.at(1).json().value("action", std::string()), "pull");

    EXPECT_EQ(keyStore.entries().value(QStringLiteral("sec_cloud_session_token_v1")), token);
    EXPECT_EQ(keyStore.entries().value(QStringLiteral("sec_cloud_session_email_v1")), u"owner@workshop.example");
    EXPECT_EQ(keyStore.entries().value(QStringLiteral("sec_cloud_auth_provider_v1")), u"google");
    EXPECT_EQ(keyStore.entries().value(QStringLiteral("sec_cloud_workshop_id_v1")), QString::number(ops->session().workshopId));
    const auto credentials = DesktopDriveCredentials::fromJson(keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey));
    ASSERT_TRUE(credentials.has_value());
    EXPECT_FALSE(credentials->refreshToken.isEmpty());
    EXPECT_FALSE(anyRowHolds(token));
    EXPECT_FALSE(anyRowHolds(credentials->refreshToken));

    const QList<StandinBackend::LoggedRequest> sync = syncRequests();
    ASSERT_EQ(sync.size(), 2);  // the bootstrap, then the closing pass's pull
    const ordered_json body = sync.first().json();
    std::vector<std::string> members;
    for (const auto& [key, value] : body.items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"service", "action", "provider", "idToken", "accessToken", "installId",
                                                 "platform", "deviceName", "appVersion"}));
    EXPECT_EQ(body["installId"], "KV-TEST-INSTALL");
    EXPECT_EQ(body["deviceName"], "WORKSHOP-PC");
}

struct RefusedConsentCase : NamedCase
{
    std::function<void(CloudFixture&)> before;
    std::function<void(QUrl&)> editConsent;
    std::function<void(QUrl&)> editRedirect;
    const char* detail;
};

class RefusedConsent : public CloudSignIn, public ::testing::WithParamInterface<RefusedConsentCase>
{
};

TEST_P(RefusedConsent, EndsTheSignInSignedOutAndNotBusy)
{
    if (GetParam().before)
        GetParam().before(*this);
    QCoro::Task<void> task = ops->signInToGoogleDrive();
    const HttpAnswer browser = answerConsent(GetParam().editConsent, GetParam().editRedirect);
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(browser.status, 500);
    EXPECT_TRUE(browser.body.contains("Sign-in failed, you can close this window")) << browser.body.toStdString();
    EXPECT_FALSE(browser.body.contains("Authorization successful"));
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_FALSE(ops->isCloudBusy());
    EXPECT_TRUE(ops->cloudSessionToken().isEmpty());
    EXPECT_TRUE(lastSnack().startsWith(u"Could not sign in to Google: ")) << lastSnack().toStdString();
    EXPECT_TRUE(lastSnack().contains(QString::fromLatin1(GetParam().detail))) << lastSnack().toStdString();
    EXPECT_FALSE(ops->googleSignIn().hasClient());
    EXPECT_TRUE(syncRequests().isEmpty());
}

void replaceQueryItem(QUrl& url, const QString& key, const std::optional<QString>& value)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(key);
    if (value)
        query.addQueryItem(key, *value);
    url.setQuery(query);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedConsent,
    ::testing::Values(
        RefusedConsentCase{{"WrongState"}, {}, {}, [](QUrl& u) { replaceQueryItem(u, QStringLiteral("state"), QStringLiteral("forged")); }, "state_mismatch"},
        RefusedConsentCase{{"Denied"}, [](CloudFixture& f) { f.google({{"authorize", "deny"}}); }, {}, {}, "access_denied"},
        RefusedConsentCase{{"NoCode"}, {}, {}, [](QUrl& u) { replaceQueryItem(u, QStringLiteral("code"), std::nullopt); }, "code_missing"},
        RefusedConsentCase{{"WrongVerifier"},
                           {},
                           [](QUrl& u) { replaceQueryItem(u, QStringLiteral("code_challenge"), QString(43, QLatin1Char('A'))); },
                           {},
                           "invalid_grant"}),
    CaseName());

struct RefusedPageCase : NamedCase
{
    const char* language;
    const char* text;
    const char* direction;
};
class RefusedConsentPage : public CloudSignIn, public ::testing::WithParamInterface<RefusedPageCase>
{
};

TEST_P(RefusedConsentPage, SpeaksTheInterfacesLanguage)
{
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    google({{"authorize", "deny"}});
    QCoro::Task<void> task = ops->signInToGoogleDrive();
    const HttpAnswer browser = answerConsent();
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(browser.status, 500);
    EXPECT_TRUE(QString::fromUtf8(browser.body).contains(QString::fromUtf8(GetParam().text))) << browser.body.toStdString();
    EXPECT_TRUE(browser.body.contains(QByteArray("dir=\"") + GetParam().direction + '"')) << browser.body.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, RefusedConsentPage,
    ::testing::Values(RefusedPageCase{{"Arabic"}, "ar", "فشل تسجيل الدخول، يمكنك إغلاق هذه النافذة", "rtl"},
                      RefusedPageCase{{"Sorani"}, "ckb", "چوونەژوورەوە سەرنەکەوت، دەتوانیت ئەم پەنجەرەیە دابخەیت", "rtl"},
                      RefusedPageCase{{"English"}, "en", "Sign-in failed, you can close this window", "ltr"}),
    CaseName());

TEST_F(CloudSignIn, ABrowsersOtherRequestsDoNotEndTheSignIn)
{
    QCoro::Task<void> task = ops->signInToGoogleDrive();
    ASSERT_EQ(opener.opened.size(), 1);
    const QUrl redirect(QUrlQuery(opener.opened.first()).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QUrl icon = redirect;
    icon.setPath(QStringLiteral("/favicon.ico"));
    EXPECT_EQ(browserGet(icon).status, 404);
    QUrl elsewhere = redirect;
    elsewhere.setPath(QStringLiteral("/callback"));
    elsewhere.setQuery(QStringLiteral("state=forged&code=stolen"));
    EXPECT_EQ(browserGet(elsewhere).status, 404);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ops->isCloudBusy()) << "still waiting for the answer itself";

    const HttpAnswer browser = answerConsent();
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(browser.status, 200);
    EXPECT_TRUE(ops->isCloudSignedIn());
}

TEST_F(CloudSignIn, ABrowserThatNeverAnswersEndsTheSignInAfterFiveMinutes)
{
    QCoro::Task<void> task = ops->signInToGoogleDrive();
    ASSERT_EQ(opener.opened.size(), 1);
    timers.advance(DesktopGoogleSignIn::kListenerTimeoutMs - 1);
    EXPECT_TRUE(ops->isCloudBusy());
    timers.advance(1);
    QCoro::waitFor(std::move(task));
    EXPECT_FALSE(ops->isCloudBusy());
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_TRUE(lastSnack().contains(u"google_sign_in_timed_out")) << lastSnack().toStdString();
}

TEST_F(CloudSignIn, ABrowserThatCannotOpenIsSaid)
{
    opener.answer = false;
    QCoro::waitFor(ops->signInToGoogleDrive());
    EXPECT_EQ(lastSnack(), u"Could not sign in to Google: Could not open browser for sign-in");
    EXPECT_FALSE(ops->isCloudBusy());
}

TEST_F(CloudSignIn, MissingGoogleSettingsNameTheTwoBuildSettingsOnly)
{
    settings.googleClientSecret.clear();
    QCoro::waitFor(ops->signInToGoogleDrive());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(lastSnack().contains(u"GOOGLE_DRIVE_DESKTOP_CLIENT_ID and GOOGLE_DRIVE_DESKTOP_CLIENT_SECRET"));
    EXPECT_TRUE(lastSnack().contains(u"desktop_google_client_secret_missing"));
    EXPECT_FALSE(lastSnack().contains(u".sh"));
}

TEST_F(CloudSignIn, ASecondPressWhileBusyDoesNothing)
{
    QCoro::Task<void> first = ops->signInToGoogleDrive();
    QCoro::waitFor(ops->signInToGoogleDrive());
    EXPECT_EQ(opener.opened.size(), 1);
    answerConsent();
    QCoro::waitFor(std::move(first));
    EXPECT_TRUE(ops->isCloudSignedIn());
}

TEST_F(CloudSignIn, AnExpiredAccessTokenIsRefreshedAndTheNewCredentialsStored)
{
    // Within the client's minute of margin: it refreshes before its next request.
    google({{"expiresIn", 30}});
    signIn();
    ASSERT_TRUE(ops->isCloudSignedIn());
    const QString first = ops->googleSignIn().client()->credentials().accessToken;
    google({{"expiresIn", 3600}});
    ASSERT_TRUE(waitForReply(ops->bootstrapCloudSessionWithGoogle(false)));
    const auto stored = DesktopDriveCredentials::fromJson(keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->accessToken, first);
    EXPECT_EQ(stored->accessToken, ops->googleSignIn().client()->credentials().accessToken);
}

TEST_F(CloudSignIn, ARevokedRefreshTokenSignsOutOfGoogleWithoutABrowser)
{
    google({{"expiresIn", 30}});
    signIn();
    google({{"revokeRefreshTokens", true}});
    EXPECT_FALSE(waitForReply(ops->bootstrapCloudSessionWithGoogle(false)));
    EXPECT_FALSE(ops->googleSignIn().hasClient());
    EXPECT_TRUE(keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey).isEmpty());
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(CloudSignIn, AUserInformationRefusalSignsOutOfGoogle)
{
    signIn();
    google({{"revokeAccessTokens", true}});
    EXPECT_FALSE(waitForReply(ops->bootstrapCloudSessionWithGoogle(false)));
    EXPECT_FALSE(ops->googleSignIn().hasClient());
    EXPECT_FALSE(ops->isCloudSignedIn());
}

TEST_F(CloudSignIn, AUserInformationFailureReachesTheCaller)
{
    signIn();
    google({{"userinfo", "error"}});
    try {
        waitForReply(ops->bootstrapCloudSessionWithGoogle(false));
        ADD_FAILURE() << "the bootstrap went through";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "google_userinfo_failed_500");
    }
    EXPECT_TRUE(ops->googleSignIn().hasClient());
}

TEST_F(CloudSignIn, SilentRestoreTurnsAStoredGoogleSignInIntoASession)
{
    signIn();
    const QString credentials = keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey);
    // A new run: the session keys are gone, the Google sign-in is stored.
    for (const char* key : {"sec_cloud_session_token_v1", "sec_cloud_session_email_v1"})
        QCoro::waitFor(keyStore.write(QString::fromLatin1(key), QString()));
    ops.reset();
    ops = std::make_unique<CloudOperations>(workshop(), &opener, [this] { return settings; });
    finish(ops->restoreDriveSessionSilently());
    EXPECT_TRUE(ops->isCloudSignedIn());
    EXPECT_EQ(ops->cloudAccountEmail(), u"owner@workshop.example");
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_FALSE(credentials.isEmpty());
}

TEST_F(CloudSignIn, BrokenStoredCredentialsAreBlankedAtTheSilentRestore)
{
    QCoro::waitFor(keyStore.write(DesktopGoogleSignIn::kCredentialsKey, QStringLiteral("{not json")));
    finish(ops->restoreDriveSessionSilently());
    EXPECT_TRUE(keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey).isEmpty());
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(CloudSignIn, CredentialsWithoutARefreshTokenAreIgnoredAndKept)
{
    const QString stored = QStringLiteral(R"({"accessToken":{"type":"Bearer","data":"x","expiry":"2030-01-01T00:00:00.000Z"},"scopes":[]})");
    QCoro::waitFor(keyStore.write(DesktopGoogleSignIn::kCredentialsKey, stored));
    finish(ops->restoreDriveSessionSilently());
    EXPECT_FALSE(ops->googleSignIn().hasClient());
    EXPECT_EQ(keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey), stored);
    EXPECT_TRUE(syncRequests().isEmpty());
}

TEST_F(CloudSignIn, AnUnavailableKeyStoreKeepsTheSessionInMemoryOnly)
{
    keyStore.setAvailable(false);
    signIn();
    EXPECT_TRUE(ops->isCloudSignedIn());
    EXPECT_FALSE(ops->cloudSessionToken().isEmpty());
    EXPECT_FALSE(anyRowHolds(ops->cloudSessionToken()));
    for (const QString& value : sessionRows())
        EXPECT_TRUE(value.isEmpty());
}

TEST_F(CloudSignIn, AnOlderInstallationsFallbackRowsAreUsedThenCleared)
{
    putSetting(QStringLiteral("cloudSessionTokenLocalV1"), QStringLiteral(" old-session "));
    putSetting(QStringLiteral("cloudSessionEmailLocalV1"), QStringLiteral("old@workshop.example"));
    putSetting(QStringLiteral("cloudWorkshopIdLocalV1"), QStringLiteral("77"));
    putSetting(QStringLiteral("cloudServerRevisionLocalV1"), QStringLiteral("12"));
    finish(ops->restoreDriveSessionSilently());
    EXPECT_TRUE(ops->isCloudSignedIn());
    EXPECT_EQ(ops->cloudSessionToken(), u"old-session");
    EXPECT_EQ(ops->cloudAccountEmail(), u"old@workshop.example");
    EXPECT_EQ(ops->session().workshopId, 77);
    EXPECT_TRUE(ops->session().usesLocalFallback);
    ops->saveCloudServerRevision(13);
    EXPECT_EQ(storedSettings().value(QStringLiteral("cloudServerRevisionLocalV1")), u"13");

    waitForReply(ops->ensureCloudSession(false));
    QCoro::waitFor(ops->storeCloudSession(QStringLiteral("new@workshop.example"), QStringLiteral("new-session"), 78));
    for (const QString& value : sessionRows())
        EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(keyStore.entries().value(QStringLiteral("sec_cloud_session_token_v1")), u"new-session");
    EXPECT_FALSE(ops->session().usesLocalFallback);
}

TEST_F(CloudSignIn, ASecureWriteThatReadsBackOtherwiseKeepsTheSessionInMemory)
{
    TwistedKeyStore twisted(QStringLiteral("sec_cloud_session_email_v1"));
    WorkshopEnvironment environment;
    environment.keyStore = &twisted;
    environment.timers = &timers;
    environment.device = &device;
    WorkshopController other(environment);
    other.plain().trackingApiUrl = standin->baseAddress();
    CloudOperations cloud(other, &opener, [this] { return settings; });
    QCoro::waitFor(cloud.storeCloudSession(QStringLiteral("a@b.example"), QStringLiteral("tok-1"), 5));
    EXPECT_EQ(cloud.cloudSessionToken(), u"tok-1");
    EXPECT_EQ(twisted.m_entries.value(QStringLiteral("sec_cloud_session_token_v1")), u"tok-1");
    // The writes stop at the one that did not verify.
    EXPECT_FALSE(twisted.m_entries.contains(QStringLiteral("sec_cloud_auth_provider_v1")));
    for (const QString& value : sessionRows())
        EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(anyRowHolds(QStringLiteral("tok-1")));
}

TEST_F(CloudSignIn, SignOutRevokesTheSessionOnTheBackendAndForgetsEverything)
{
    signIn();
    const QString token = ops->cloudSessionToken();
    QCoro::waitFor(ops->signOutFromGoogleDrive());
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_TRUE(ops->cloudSessionToken().isEmpty());
    EXPECT_TRUE(static_cast<const CloudSession&>(*ops).cloudSessionToken().isEmpty());
    EXPECT_EQ(lastSnack(), u"Signed out from sync");
    EXPECT_EQ(workshop().settings().cloud().lastCloudSyncStatus(), u"signed_out");
    EXPECT_TRUE(keyStore.entries().value(QStringLiteral("sec_cloud_session_token_v1")).isEmpty());
    EXPECT_TRUE(keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey).isEmpty());
    // The old session is refused from now on.
    const auto reply = standin->send(QStringLiteral("service=sync"), "application/json; charset=utf-8",
                                     QByteArray::fromStdString(ordered_json{{"service", "sync"}, {"action", "pull"},
                                                                            {"sessionToken", token.toStdString()}}.dump()));
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.json()["error"], "session_invalid");
}

TEST_F(CloudSignIn, DeletingTheAccountSignsOutAndKeepsTheLocalData)
{
    signIn();
    EXPECT_TRUE(waitForReply(ops->deleteCloudSyncAccount()));
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_TRUE(ops->cloudSessionToken().isEmpty());
    EXPECT_EQ(lastSnackTitle(), u"Account deleted");
    const QList<StandinBackend::LoggedRequest> sync = syncRequests();
    ASSERT_FALSE(sync.isEmpty());
    EXPECT_EQ(sync.last().json()["confirmation"], "delete");
}

TEST_F(CloudSignIn, DeletingWithASessionTheBackendNoLongerKnowsAsksForANewSignIn)
{
    signIn();
    const QString token = ops->cloudSessionToken();
    standin->send(QStringLiteral("service=sync"), "application/json; charset=utf-8",
                  QByteArray::fromStdString(ordered_json{{"service", "sync"}, {"action", "logout"},
                                                         {"sessionToken", token.toStdString()}}.dump()));
    EXPECT_FALSE(waitForReply(ops->deleteCloudSyncAccount()));
    EXPECT_FALSE(ops->isCloudSignedIn());
    EXPECT_TRUE(ops->cloudSessionToken().isEmpty());
    EXPECT_EQ(lastSnackTitle(), u"Session expired");
    EXPECT_FALSE(ops->isCloudBusy());
}

TEST_F(CloudSignIn, AnUnconfirmedDeletionLeavesTheSessionSignedIn)
{
    signIn();
    standin->script({{"service", "sync"}, {"action", "delete_account"}, {"body", {{"ok", true}, {"deleted", false}}}});
    EXPECT_FALSE(waitForReply(ops->deleteCloudSyncAccount()));
    EXPECT_TRUE(ops->isCloudSignedIn());
    EXPECT_EQ(lastSnackTitle(), u"Could not delete account");
}

struct StatusLabelCase : NamedCase
{
    const char* code;
    bool signedIn;
    const char* label;
};

class StatusLabel : public CloudSignIn, public ::testing::WithParamInterface<StatusLabelCase>
{
};

TEST_P(StatusLabel, FollowsTheCodeAndTheSignedInState)
{
    ops->setDriveSession(GetParam().signedIn, QString());
    EXPECT_EQ(ops->lines().statusLabel(QString::fromLatin1(GetParam().code)), QString::fromUtf8(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(Codes, StatusLabel,
                         ::testing::Values(StatusLabelCase{{"DownloadedSignedIn"}, " downloaded ", true, "Downloaded latest change from cloud"},
                                           StatusLabelCase{{"DownloadedSignedOut"}, "downloaded", false, ""},
                                           StatusLabelCase{{"ProtectedSignedIn"}, "protected_local_data", true, "Sync was prevented from deleting local data"},
                                           StatusLabelCase{{"ProtectedSignedOut"}, "protected_local_data", false, ""},
                                           StatusLabelCase{{"FailedSignedOut"}, "failed", false, "Last sync failed. It will retry automatically"},
                                           StatusLabelCase{{"SignedOut"}, "signed_out", false, "Signed out from sync"},
                                           StatusLabelCase{{"Unknown"}, "whatever", true, ""}),
                         CaseName());

TEST_F(CloudSignIn, SwitchingAutoSyncOffWhileATimerIsPendingCancelsIt)
{
    ops->setDriveSession(true, QStringLiteral("a@b.example"), {QStringLiteral("tok"), qint64(1), qint64(0)});
    EXPECT_TRUE(ops->sync().isAutoCloudSyncScheduled());
    EXPECT_TRUE(ops->updateAutoCloudSync(false));
    EXPECT_FALSE(ops->sync().isAutoCloudSyncScheduled());
    EXPECT_EQ(storedSettings().value(QStringLiteral("autoCloudSync")), u"0");
    EXPECT_EQ(lastSnack(), u"Auto sync has been disabled");
}

} // namespace
