// A run of the application as `scripts/run --with-backend` starts it. CTest runs this program
// through scripts/with-standin, the script that run uses: the stand-in is started the same way
// (its own store, a new token, no test routes) and the program gets the same environment. Over
// the application's own composition, offscreen, a new user signs in through the stand-in's
// Google consent page (the test reads the page and presses Allow as the browser would), links
// WhatsApp by typing the pairing code on the phone's page, and reads the dollar quotes; each
// step is checked in the store and on the page that shows it.
#include "shell/full_shell_fixture.h"

#include "cloud/cloud_operations.h"
#include "core/setting_tags.h"
#include "rates/rates_operations.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "whatsapp/whatsapp_operations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// What the browser (or the phone) got back for one request.
struct Answer
{
    int status = 0;
    QUrl location;
    QByteArray body;
};

// One request as a browser sends it, without following a redirect; the event loop runs
// meanwhile, so the application answers its own loopback listener.
Answer browse(QNetworkAccessManager& network, const QUrl& url, const std::optional<QByteArray>& form = std::nullopt)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        reply = network.post(request, *form);
    } else {
        reply = network.get(request);
    }
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(30000);
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.location = url.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
    answer.body = reply->readAll();
    reply->deleteLater();
    return answer;
}

QString htmlText(QString text)
{
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The consent page's form as a person sends it: its hidden fields, the e-mail typed in and
// the Allow button.
std::optional<QUrl> allowOnConsentPage(const QUrl& page, const QByteArray& html, const QString& email)
{
    const QString text = QString::fromUtf8(html);
    static const QRegularExpression form(QStringLiteral("<form method=\"get\" action=\"([^\"]+)\">"));
    static const QRegularExpression hidden(QStringLiteral("<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\">"));
    const QRegularExpressionMatch action = form.match(text);
    if (!action.hasMatch() || !text.contains(QStringLiteral("name=\"decision\" value=\"allow\"")))
        return std::nullopt;
    QUrlQuery query;
    for (QRegularExpressionMatchIterator it = hidden.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch field = it.next();
        query.addQueryItem(htmlText(field.captured(1)), htmlText(field.captured(2)));
    }
    query.addQueryItem(QStringLiteral("email"), email);
    query.addQueryItem(QStringLiteral("decision"), QStringLiteral("allow"));
    QUrl target = page.resolved(QUrl(htmlText(action.captured(1))));
    target.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    return target;
}

QString textOf(QObject* object)
{
    return object ? object->property("text").toString() : QStringLiteral("<missing>");
}

class RunWithBackend : public WorkshopFixture
{
protected:
    static inline const QString kEmail = QStringLiteral("owner@first-run.example");

    void SetUp() override
    {
        WorkshopFixture::SetUp();
        origin = qEnvironmentVariable("KORVANTA_STANDIN_ORIGIN");
        if (origin.isEmpty())
            KORVANTA_REAL_PART_MISSING("no stand-in: run this program through scripts/with-standin, as CTest does");
        prepareShellFirstRun(workshop());
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        // Exactly the application's composition, reaching the network as it does; only the
        // browser is this test's own.
        composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("shared-receipts")),
                                                        [](AppPlatform& platform) { platform.readsBackendConfig = true; });
        snacks = std::make_unique<QSignalSpy>(workshop().feedback(), &WorkshopFeedback::snackRequested);
        startUp();
    }
    void TearDown() override
    {
        loader.reset();
        if (composition) {
            workshop().onClose();
            composition.reset();
        }
        snacks.reset();
        WorkshopFixture::TearDown();
    }

    template <class T>
    T& feature()
    {
        T* found = composition->composition.context().find<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    QString storedSetting(const char* key)
    {
        return AppDatabase::instance().getSettings().value(QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    QStringList snackMessages() const
    {
        QStringList messages;
        for (const QList<QVariant>& snack : *snacks)
            messages << snack.at(1).toString();
        return messages;
    }
    QObject* load(const QByteArray& qml)
    {
        loader.reset();
        loader = std::make_unique<QmlLoader>();
        loader->engine().addImportPath(QStringLiteral("qrc:/"));
        QObject* root = loader->loadText(qml, {}, 1366, 900);
        loader->settle();
        return root;
    }

    QString origin;
    QNetworkAccessManager network;
    std::unique_ptr<FullComposition> composition;
    std::unique_ptr<QSignalSpy> snacks;
    std::unique_ptr<QmlLoader> loader;
};

TEST_F(RunWithBackend, SignInLinkWhatsAppAndReadTheQuotes)
{
    // --- Google sign-in through the stand-in's consent page --------------------------------
    CloudOperations& cloud = feature<CloudOperations>();
    QCoro::Task<void> signIn = cloud.signInToGoogleDrive();
    // The sign-in reads the key store before it opens the browser; its events run meanwhile.
    for (int turn = 0; turn < 500 && composition->urlOpener.opened.isEmpty(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(composition->urlOpener.opened.size(), 1) << snackMessages().join(u'\n').toStdString();
    const QUrl consent = composition->urlOpener.opened.constFirst();
    EXPECT_EQ(consent.toString(QUrl::RemoveQuery), origin + QStringLiteral("/oauth2/auth"));

    const Answer page = browse(network, consent);
    ASSERT_EQ(page.status, 200) << page.body.toStdString();
    const std::optional<QUrl> allowed = allowOnConsentPage(consent, page.body, kEmail);
    ASSERT_TRUE(allowed) << "no consent form: " << page.body.toStdString();
    const Answer redirect = browse(network, *allowed);
    ASSERT_EQ(redirect.status, 302) << redirect.body.toStdString();
    EXPECT_EQ(redirect.location.host(), QStringLiteral("127.0.0.1"));
    const Answer back = browse(network, redirect.location);
    EXPECT_EQ(back.status, 200);
    EXPECT_TRUE(back.body.contains("Authorization successful.")) << back.body.toStdString();
    QCoro::waitFor(std::move(signIn));

    EXPECT_TRUE(cloud.isCloudSignedIn()) << snackMessages().join(u'\n').toStdString();
    EXPECT_EQ(cloud.cloudAccountEmail(), kEmail);
    EXPECT_TRUE(snackMessages().contains(QStringLiteral("Signed in to cloud sync"))) << snackMessages().join(u'\n').toStdString();
    const QHash<QString, QString>& keys = keyStore.entries();
    EXPECT_EQ(keys.value(QStringLiteral("sec_cloud_session_email_v1")), kEmail);
    EXPECT_FALSE(keys.value(QStringLiteral("sec_cloud_session_token_v1")).isEmpty());
    EXPECT_TRUE(keys.value(QStringLiteral("sec_drive_desktop_credentials_v1")).contains(QStringLiteral("refreshToken")));
    ASSERT_TRUE(load("import QtQuick\nimport Korvanta.Cloud\nBackupSyncSection { width: 900 }\n"));
    EXPECT_EQ(textOf(loader->find(QStringLiteral("accountLine"))), QStringLiteral("Account: ") + kEmail);

    // --- WhatsApp: a pairing code, typed on the phone's page --------------------------------
    workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
    WhatsappOperations& whatsapp = feature<WhatsappOperations>();
    ASSERT_TRUE(waitForReply(whatsapp.pairing()->requestCode(QStringLiteral("0770 123 4567"))))
        << snackMessages().join(u'\n').toStdString();
    const QString code = whatsapp.whatsappPairingCode();
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(storedSetting("whatsappConnectionStatus"), QStringLiteral("connecting"));
    const QUrl phonePage(origin + QStringLiteral("/whatsapp/link"));
    EXPECT_EQ(browse(network, phonePage).status, 200);
    const Answer linked = browse(network, phonePage, "code=" + QUrl::toPercentEncoding(code));
    EXPECT_EQ(linked.status, 200) << linked.body.toStdString();
    // The center page's poll: the next status after the phone linked.
    QCoro::waitFor(whatsapp.refreshWhatsappConnectionStatus(false));
    EXPECT_TRUE(whatsapp.link().isConnected());
    EXPECT_EQ(storedSetting("whatsappConnectionStatus"), QStringLiteral("open"));
    EXPECT_EQ(storedSetting("whatsappLinkedPhone"), QStringLiteral("9647701234567"));
    EXPECT_EQ(whatsapp.whatsappConnectionLabel(), QStringLiteral("Connected"));

    // --- The dollar quotes of the Iraqi markets, on their page -------------------------------
    RatesOperations& rates = feature<RatesOperations>();
    ASSERT_TRUE(rates.canShowTivranoSection());
    QSignalSpy quotes(&rates, &RatesOperations::tivranoQuotesChanged);
    QObject* quotesPage = load(stackHost("qrc:/Korvanta/Rates/TivranoBorsaPage.qml"));
    ASSERT_TRUE(quotesPage);
    if (rates.quotes().empty()) {
        EXPECT_TRUE(quotes.wait(20000));
    }
    loader->settle();
    EXPECT_TRUE(rates.tivranoQuotesError().isEmpty()) << rates.tivranoQuotesError().toStdString();
    const QList<QQuickItem*> cards = loader->findAll(QStringLiteral("quoteCard"));
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(textOf(cards.constFirst()->findChild<QObject*>(QStringLiteral("marketName"))), QStringLiteral("Baghdad"));
    QObject* sell = cards.constFirst()->findChild<QObject*>(QStringLiteral("sellBox"));
    ASSERT_TRUE(sell);
    EXPECT_EQ(textOf(sell->findChild<QObject*>(QStringLiteral("priceText"))).remove(QChar(0x200E)), QStringLiteral("1,480"));
}

} // namespace
