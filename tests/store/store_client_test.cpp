// Publishing and the orders against the stand-in backend: what one upsert carries and what its
// echo says, the refusals by status, the 8- and 10-second limits, the one publish on the wire
// with later triggers merged, nothing published before the reservation, and the orders read
// back in every form the service may give.
#include "store_fixture.h"

#include "core/workshop_controller.h"
#include "support/named_case.h"
#include "store/rules/store_orders.h"
#include "store/rules/store_payload.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>
#include <QtCore/QUrlQuery>
#include <QtTest/QSignalSpy>

namespace {

class StorePublishing : public StoreFixture
{
};

TEST_F(StorePublishing, ReserveSendsTheWholeStoreLocksTheSlugAndTheEchoIsComplete)
{
    signIn();
    putCatalog(jpegDataUri(512, 512));
    snacks->clear();
    ASSERT_TRUE(reserve(QStringLiteral("  Fix Hub Store "), QStringLiteral("Fix_Hub  Store!")));
    EXPECT_TRUE(workshop().settings().onlineStore().onlineStoreSlugLocked());
    EXPECT_EQ(workshop().settings().onlineStore().workshopStoreSlug(), QStringLiteral("fix-hub-store"));
    EXPECT_EQ(workshop().settings().onlineStore().onlineStoreName(), QStringLiteral("Fix Hub Store"));
    EXPECT_EQ(storedSettings().value(QStringLiteral("onlineStoreSlugLocked")), QStringLiteral("1"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Store URL reserved"));

    const std::vector<Json> sent = upserts();
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"service", "action", "sessionToken", "installId", "storeSlug", "shopName",
                                              "shopPhone", "shopAddress", "shopSlogan", "shopLogoDataUri", "primaryColor",
                                              "accentColor", "catalog"}));
    EXPECT_EQ(sent[0]["storeSlug"], "fix-hub-store");
    EXPECT_EQ(sent[0]["catalog"]["currencyCode"], "IQD");
    EXPECT_EQ(sent[0]["catalog"]["products"].size(), 2u);
    EXPECT_FALSE(sent[0].contains("token"));
    // The client sends no backend token in any header either.
    for (const StandinBackend::LoggedRequest& request : standin->requests(QStringLiteral("store_profile")))
        EXPECT_TRUE(request.header("authorization").isEmpty());

    // The public page shows what was published, escaped.
    const StandinBackend::RawReply page = standin->exchange("GET", QStringLiteral("/s/fix-hub-store"), QByteArray(), std::nullopt);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("Fix Hub Store"));
    EXPECT_EQ(standin->exchange("GET", QStringLiteral("/s/nobody"), QByteArray(), std::nullopt).status, 404);
}

TEST_F(StorePublishing, AnEchoWithoutTheCategoryImageIsANoticeNotASuccess)
{
    signIn();
    // The service keeps category images only at 512 by 512.
    putCatalog(jpegDataUri(300, 200));
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")) == false);
    EXPECT_FALSE(workshop().settings().onlineStore().onlineStoreSlugLocked());
    EXPECT_EQ(lastSnackTitle(), QStringLiteral("Notice"));
    EXPECT_TRUE(lastSnack().endsWith(QStringLiteral("then publish again: Screens"))) << lastSnack().toStdString();
}

TEST_F(StorePublishing, ATakenSlugLocksNothingAndKeepsWhatWasTyped)
{
    signIn();
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    // Another installation of another workshop asks for the same address.
    workshop().saveSetting(Setting::onlineStoreSlugLocked, false);
    workshop().status().setInstallId(QStringLiteral("KV-OTHER-SHOP"));
    snacks->clear();
    EXPECT_FALSE(reserve(QStringLiteral("Other Shop"), QStringLiteral("fix-hub")));
    EXPECT_FALSE(workshop().settings().onlineStore().onlineStoreSlugLocked());
    EXPECT_EQ(workshop().settings().onlineStore().onlineStoreName(), QStringLiteral("Other Shop"));
    EXPECT_EQ(storedSettings().value(QStringLiteral("workshopStoreSlug")), QStringLiteral("fix-hub"));
    EXPECT_EQ(lastSnack(), QStringLiteral("This store slug is already taken. Update it and try again."));
}

TEST_F(StorePublishing, AnExpiredSessionSaysSoAndKeepsTheSession)
{
    signIn();
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    ops->setDriveSession(true, QStringLiteral("owner@workshop.example"), {QStringLiteral("sess_revoked"), {}, {}});
    snacks->clear();
    EXPECT_FALSE(waitForReply(store->publishWorkshopStoreProfile()));
    EXPECT_EQ(lastSnackTitle(), QStringLiteral("Sign-in required"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Google session expired. Sign in again from Backup & Sync."));
    EXPECT_EQ(ops->cloudSessionToken(), QStringLiteral("sess_revoked"));
}

// Composed without the cloud feature there is no session: the publish and the orders say a
// sign-in is needed and nothing is sent.
TEST_F(StorePublishing, WithoutTheCloudNothingIsSentAndASignInIsAskedFor)
{
    signIn();
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    const std::size_t sentBefore = upserts().size();
    store->setCloudSession(nullptr);
    snacks->clear();
    EXPECT_FALSE(waitForReply(store->publishWorkshopStoreProfile()));
    EXPECT_EQ(lastSnackTitle(), QStringLiteral("Sign-in required"));
    snacks->clear();
    EXPECT_FALSE(waitForReply(store->orders().refreshOnlineStoreOrders(true)));
    EXPECT_EQ(lastSnackTitle(), QStringLiteral("Sign-in required"));
    EXPECT_EQ(upserts().size(), sentBefore);
}

TEST_F(StorePublishing, AnotherAccountsStoreIsRefused)
{
    signIn();
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    signInAs("someone.else@example.com");
    snacks->clear();
    EXPECT_FALSE(waitForReply(store->publishWorkshopStoreProfile()));
    EXPECT_EQ(lastSnack(), QStringLiteral("This store is linked to another Google account."));
    // Nor may that account read the store's orders.
    EXPECT_FALSE(waitForReply(store->orders().refreshOnlineStoreOrders(true)));
    EXPECT_EQ(lastSnack(), QStringLiteral("This Google account cannot view these orders."));
    EXPECT_FALSE(store->orders().isLoadingOnlineStoreOrders());
}

TEST_F(StorePublishing, AHeldReplyGivesUpAfterEightSeconds)
{
    signIn();
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    ASSERT_TRUE(standin->script({{"service", "store_profile"}, {"action", "upsert"}, {"status", 200}, {"body", Json::object()},
                                 {"delayMs", 60000}}));
    snacks->clear();
    QSignalSpy finished(store.get(), &OnlineStoreOperations::publishFinished);
    QCoro::Task<bool> publish = store->publishWorkshopStoreProfile();
    // Wait until the request is at the stand-in: its deadline is the one timer running.
    // Each look at the stand-in's log runs the event loop until the stand-in answers.
    while (standin->requests(QStringLiteral("store_profile")).size() < 2) {
    }
    timers.advance(7999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(finished.isEmpty());
    timers.advance(1);
    EXPECT_FALSE(waitForReply(std::move(publish)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not sync the store URL right now."));
    EXPECT_FALSE(store->isPublishing());
}

TEST_F(StorePublishing, TriggersWhileOneIsOnTheWireMergeIntoOneMoreWithTheNewestState)
{
    signIn();
    putCatalog(jpegDataUri(512, 512));
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    QSignalSpy finished(store.get(), &OnlineStoreOperations::publishFinished);
    store->startBackgroundPublish();
    ASSERT_TRUE(store->isPublishing());
    // A sale and a price change land while the first publish is on the wire.
    workshop().saveSetting(Setting::onlineStoreName, QStringLiteral("Second name"));
    store->startBackgroundPublish();
    workshop().saveSetting(Setting::onlineStoreName, QStringLiteral("Newest name"));
    store->startBackgroundPublish();
    while (finished.size() < 2)
        ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(store->isPublishing());
    const std::vector<Json> sent = upserts();
    ASSERT_EQ(sent.size(), 3u);  // the reservation, the first trigger, one merged for the other two
    EXPECT_EQ(sent[1]["shopName"], "Fix Hub");
    EXPECT_EQ(sent[2]["shopName"], "Newest name");
    // A publish the user asks for meanwhile waits for the wire and sends its own.
    store->startBackgroundPublish();
    EXPECT_TRUE(waitForReply(store->publishWorkshopStoreProfile()));
    EXPECT_EQ(upserts().size(), 5u);
}

TEST_F(StorePublishing, APublishSendsTheSynchronousWritersBytesWithTheLogo)
{
    signIn();
    putCatalog(jpegDataUri(512, 512));
    const QString logo = path(QStringLiteral("documents/workshop_logo/logo.png"));
    store->setDocumentsDirectory(path(QStringLiteral("documents")));
    QDir().mkpath(QFileInfo(logo).absolutePath());
    QImage image(600, 300, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(logo));
    existingFiles.insert(logo);
    workshop().saveSetting(Setting::workshopLogoPath, logo);
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    // The worker's request, byte for byte the one written on this thread from the same state.
    ASSERT_TRUE(waitForReply(store->publishWorkshopStoreProfile()));
    const QList<StandinBackend::LoggedRequest> sent = standin->requests(QStringLiteral("store_profile"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().body, storeProfileRequestBytes(store->buildStoreProfilePayload()));
    EXPECT_TRUE(sent.last().json()["shopLogoDataUri"].get<std::string>().starts_with("data:image/png;base64,"));
    EXPECT_EQ(sent.last().json()["catalog"]["products"].size(), 2u);
}

// A logo path outside this installation's logo folder (a restore brought it from elsewhere) is
// neither read for the profile nor offered to the page: the store goes without a logo.
TEST_F(StorePublishing, ALogoOutsideTheLogoFolderIsNeitherPublishedNorShown)
{
    store->setDocumentsDirectory(path(QStringLiteral("documents")));
    const QString outside = path(QStringLiteral("documents/logo.png"));
    QDir().mkpath(QFileInfo(outside).absolutePath());
    QDir().mkpath(path(QStringLiteral("documents/workshop_logo")));
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(outside));
    existingFiles.insert(outside);
    for (const QString& logo : {QStringLiteral("//host/share/logo.png"), QStringLiteral("/etc/passwd"), outside,
                                path(QStringLiteral("documents/workshop_logo/../logo.png"))}) {
        SCOPED_TRACE(logo.toStdString());
        workshop().saveSetting(Setting::workshopLogoPath, logo);
        EXPECT_TRUE(store->managedLogoPath().isEmpty());
        EXPECT_EQ(store->buildStoreProfilePayload()["shopLogoDataUri"], "");
    }
}

TEST_F(StorePublishing, OperationsClosedWhileTheWorkerBuildsDropItsResult)
{
    signIn();
    putCatalog(jpegDataUri(512, 512));
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    // Every worker of the pool is held until the operations are gone, so the build is still
    // waiting for one when they close however fast this computer would build it (a build done
    // before the publish looked at it would put the request on the wire at once).
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int workers = pool.maxThreadCount();
    QSemaphore held;
    QSemaphore release;
    for (int i = 0; i < workers; ++i) {
        pool.start([&held, &release] {
            held.release();
            release.acquire();
        });
    }
    held.acquire(workers);
    // Let go on every way out, or a failed check below would leave the pool stuck.
    auto letGo = qScopeGuard([&release, workers] { release.release(workers); });
    store->startBackgroundPublish();
    ASSERT_TRUE(store->isPublishing());
    store.reset();
    // The worker ends and its result reaches this thread after the operations are gone.
    letGo.dismiss();
    release.release(workers);
    pool.waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(upserts().size(), 1u);  // the reservation alone
    // The application goes on: new operations publish as before.
    store = std::make_unique<OnlineStoreOperations>(workshop(), &opener);
    store->setCloudSession(ops.get());
    EXPECT_TRUE(waitForReply(store->publishWorkshopStoreProfile()));
    EXPECT_EQ(upserts().size(), 2u);
}

TEST_F(StorePublishing, NothingIsPublishedInTheBackgroundBeforeTheReservation)
{
    signIn();
    putCatalog(jpegDataUri(512, 512));
    workshop().saveWorkshopIdentity(QStringLiteral("Fix Hub"), QStringLiteral("0770 123 4567"), QStringLiteral("Baghdad"),
                                    QStringLiteral("fix-hub"), false);
    const Subscription publishing =
        workshop().hooks().storeProfileChanged.subscribe(QStringLiteral("store"), [this] { store->startBackgroundPublish(); });
    workshop().hooks().storeProfileChanged.notify();
    EXPECT_TRUE(store->saveOnlineStoreSettings(false, QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    EXPECT_FALSE(store->isPublishing());
    EXPECT_TRUE(upserts().empty());
    EXPECT_EQ(storedSettings().value(QStringLiteral("workshopStoreSlug")), QStringLiteral("fix-hub"));
}

TEST_F(StorePublishing, WithoutASessionNothingIsSentAndTheSignInIsAskedFor)
{
    snacks->clear();
    // A background or user publish never opens a sign-in: it asks for one instead.
    EXPECT_FALSE(waitForReply(store->publishWorkshopStoreProfile()));
    EXPECT_EQ(lastSnack(), QStringLiteral("Sign in with Google from Backup & Sync to publish the store."));
    EXPECT_TRUE(opener.opened.isEmpty());
    // The orders' Refresh may open one; left unanswered, it ends with the sign-in message.
    QCoro::Task<bool> refresh = store->orders().refreshOnlineStoreOrders(true);
    EXPECT_EQ(opener.opened.size(), 1);
    timers.advance(DesktopGoogleSignIn::kListenerTimeoutMs);
    // The sign-in's own failure is caught here: logged, the flag cleared, the generic message.
    EXPECT_FALSE(waitForReply(std::move(refresh)));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not refresh store orders right now."));
    EXPECT_FALSE(store->orders().isLoadingOnlineStoreOrders());
    EXPECT_TRUE(upserts().empty());
}

// A background publish with no session sends nothing and says nothing; once the cloud knows
// there is none it stops asking the key store, until a sign-in or credentials stored through
// the Google sign-in give one again.
struct NoSessionCase : NamedCase
{
    bool keepGoogle;  // the new run finds the Google sign-in stored, without a session
    enum Then { Nothing, SignIn, StoreCredentials } then;
    bool sent;  // the trigger after `then` goes out
};

class BackgroundPublishWithoutSession : public StoreFixture, public ::testing::WithParamInterface<NoSessionCase>
{
protected:
    // The application started again: the cloud session's keys are gone, the Google
    // credentials too unless kept.
    void newRun(bool keepGoogle)
    {
        store->setCloudSession(nullptr);
        ops.reset();
        for (const QString& key : keyStore.entries().keys())
            if (key.startsWith(u"sec_cloud_") || (!keepGoogle && key == DesktopGoogleSignIn::kCredentialsKey))
                QCoro::waitFor(keyStore.write(key, QString()));
        ops = std::make_unique<CloudOperations>(workshop(), &opener, [this] { return settings; });
        store->setCloudSession(ops.get());
    }
    // One background publish to its end; true when it reached the backend.
    bool publishOnce()
    {
        const std::size_t before = upserts().size();
        QSignalSpy finished(store.get(), &OnlineStoreOperations::publishFinished);
        store->startBackgroundPublish();
        while (finished.isEmpty())
            if (!finished.wait(20000))
                return false;
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(store->isPublishing());
        return upserts().size() > before && finished.first().at(0).toBool();
    }
};

TEST_P(BackgroundPublishWithoutSession, SendsOnlyOnceASessionCanCome)
{
    const NoSessionCase& c = GetParam();
    signIn();
    putCatalog(jpegDataUri(512, 512));
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    const QString credentials = keyStore.entries().value(DesktopGoogleSignIn::kCredentialsKey);
    ASSERT_FALSE(credentials.isEmpty());
    newRun(c.keepGoogle);
    snacks->clear();

    EXPECT_EQ(publishOnce(), c.keepGoogle);
    EXPECT_EQ(ops->knowsNoSession(), !c.keepGoogle);
    if (!c.keepGoogle) {
        // Known now: the next trigger ends the same way without the key store.
        EXPECT_FALSE(publishOnce());
        EXPECT_TRUE(ops->knowsNoSession());
        EXPECT_TRUE(snacks->isEmpty());
    }
    if (c.then == NoSessionCase::SignIn)
        signIn();
    if (c.then == NoSessionCase::StoreCredentials) {
        const std::optional<DesktopDriveCredentials> kept = DesktopDriveCredentials::fromJson(credentials);
        ASSERT_TRUE(kept);
        finish(ops->googleSignIn().storeDesktopDriveCredentials(*kept));
    }
    EXPECT_EQ(ops->knowsNoSession(), !c.sent);
    EXPECT_EQ(publishOnce(), c.sent);
    EXPECT_FALSE(ops->knowsNoSession() && c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BackgroundPublishWithoutSession,
    ::testing::Values(NoSessionCase{"NoSignInAtAll", false, NoSessionCase::Nothing, false},
                      NoSessionCase{"GoogleSignInKept", true, NoSessionCase::Nothing, true},
                      NoSessionCase{"SignedInAfterwards", false, NoSessionCase::SignIn, true},
                      NoSessionCase{"CredentialsStoredAfterwards", false, NoSessionCase::StoreCredentials, true}),
    CaseName());

TEST_F(StorePublishing, CopyAndOpenPublishFirstThenUseThePublicAddress)
{
    signIn();
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    opener.opened.clear();
    EXPECT_TRUE(waitForReply(store->address().openPublicPage(true)));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toString(), standin->origin() + QStringLiteral("/s/fix-hub?setup=1&source=app"));
    opener.answer = false;
    EXPECT_FALSE(waitForReply(store->address().openPublicPage()));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not open online store"));
    EXPECT_EQ(upserts().size(), 3u);
}

// --- orders -----------------------------------------------------------------------------------

class StoreOrders : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        signIn();
        putCatalog(jpegDataUri(512, 512));
        ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
        snacks->clear();
    }
    QString orderIdAt(int row) const
    {
        return store->orders().onlineStoreOrders().at(row).value<OnlineStoreOrderModel>().orderId;
    }
};

TEST_F(StoreOrders, OrdersPlacedOnThePublicPageReadBackNewestFirstWithPublishedPrices)
{
    const auto first = placeOrder(QStringLiteral("fix-hub"),
                                  {{"customerName", "Ali"}, {"customerPhone", "0770"}, {"items", {{{"productId", "prd-screen000001"}, {"quantity", 2}}}}});
    ASSERT_EQ(first.status, 201) << first.body.toStdString();
    const auto second = placeOrder(QStringLiteral("fix-hub"),
                                   {{"customerName", "Sara"}, {"customerPhone", "0750"}, {"items", {{{"productId", "prd-charger00001"}, {"quantity", 1}}}}});
    ASSERT_EQ(second.status, 201);
    EXPECT_EQ(placeOrder(QStringLiteral("fix-hub"), {{"customerName", "X"}, {"customerPhone", "1"}, {"items", {{{"productId", "nope"}, {"quantity", 1}}}}}).status, 400);

    QSignalSpy loading(&store->orders(), &OnlineStoreOrders::isLoadingOnlineStoreOrdersChanged);
    EXPECT_TRUE(waitForReply(store->orders().refreshOnlineStoreOrders(true)));
    EXPECT_EQ(loading.size(), 2);
    EXPECT_FALSE(store->orders().isLoadingOnlineStoreOrders());
    ASSERT_EQ(store->orders().orderCount(), 2);
    const auto newest = store->orders().onlineStoreOrders().at(0).value<OnlineStoreOrderModel>();
    EXPECT_EQ(newest.customerName, QStringLiteral("Sara"));
    EXPECT_DOUBLE_EQ(newest.totalAmount, 15);
    EXPECT_EQ(store->orders().onlineStoreOrders().at(1).value<OnlineStoreOrderModel>().totalAmount, 160);
    EXPECT_EQ(lastSnack(), QStringLiteral("Store orders refreshed"));

    const QList<StandinBackend::LoggedRequest> reads = standin->requests(QStringLiteral("store_order"));
    ASSERT_EQ(reads.size(), 1);
    const QUrlQuery query(reads.first().query);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("slug")), QStringLiteral("fix-hub"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("sessionToken"), QUrl::FullyDecoded), ops->cloudSessionToken());
}

TEST_F(StoreOrders, SnakeCaseOrdersReadTheSame)
{
    ASSERT_TRUE(standin->script({{"service", "store_order"}, {"action", ""}, {"status", 200},
                                 {"body", {{"ok", true}, {"items", {{{"order_id", "o-9"}, {"customer_name", "Omar"},
                                                                     {"total_amount", "42.5"}, {"created_at_ms", 1765000000000}}}}}}}));
    EXPECT_TRUE(waitForReply(store->orders().refreshOnlineStoreOrders(false)));
    ASSERT_EQ(store->orders().orderCount(), 1);
    const auto order = store->orders().onlineStoreOrders().at(0).value<OnlineStoreOrderModel>();
    EXPECT_EQ(order.orderId, QStringLiteral("o-9"));
    EXPECT_EQ(order.customerName, QStringLiteral("Omar"));
    EXPECT_DOUBLE_EQ(order.totalAmount, 42.5);
    EXPECT_TRUE(snacks->isEmpty());
}

struct RefusedReadCase : NamedCase
{
    int status;
    const char* body;
    const char* message;
};

class StoreOrderRefusals : public StoreOrders, public ::testing::WithParamInterface<RefusedReadCase>
{
};

TEST_P(StoreOrderRefusals, KeepTheOrdersShownAndSayWhy)
{
    placeOrder(QStringLiteral("fix-hub"), {{"customerName", "Ali"}, {"customerPhone", "0770"}, {"items", {{{"productId", "prd-screen000001"}, {"quantity", 1}}}}});
    ASSERT_TRUE(waitForReply(store->orders().refreshOnlineStoreOrders(false)));
    ASSERT_EQ(store->orders().orderCount(), 1);
    ASSERT_TRUE(standin->script({{"service", "store_order"}, {"action", ""}, {"status", GetParam().status},
                                 {"text", GetParam().body}, {"contentType", "application/json"}}));
    EXPECT_FALSE(waitForReply(store->orders().refreshOnlineStoreOrders(true)));
    EXPECT_EQ(store->orders().orderCount(), 1);
    EXPECT_FALSE(store->orders().isLoadingOnlineStoreOrders());
    EXPECT_EQ(lastSnack(), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Orders, StoreOrderRefusals,
                         ::testing::Values(RefusedReadCase{{"Forbidden"}, 403, R"({"ok":false,"error":"forbidden"})",
                                                           "This Google account cannot view these orders."},
                                           RefusedReadCase{{"Unauthorized"}, 401, R"({"ok":false})",
                                                           "This Google account cannot view these orders."},
                                           RefusedReadCase{{"ServerError"}, 500, "oops", "Could not refresh store orders right now."},
                                           RefusedReadCase{{"NotJson"}, 200, "<html>", "Could not refresh store orders right now."},
                                           RefusedReadCase{{"NoItemsList"}, 200, R"({"ok":true})",
                                                           "Could not refresh store orders right now."}),
                         CaseName());

TEST_F(StoreOrders, ASecondRefreshWhileOneIsOnTheWireIsIgnoredAndTheLimitIsTenSeconds)
{
    ASSERT_TRUE(standin->script({{"service", "store_order"}, {"action", ""}, {"status", 200},
                                 {"body", {{"ok", true}, {"items", Json::array()}}}, {"delayMs", 60000}}));
    QCoro::Task<bool> first = store->orders().refreshOnlineStoreOrders(true);
    ASSERT_TRUE(store->orders().isLoadingOnlineStoreOrders());
    snacks->clear();
    EXPECT_FALSE(waitForReply(store->orders().refreshOnlineStoreOrders(true)));
    EXPECT_TRUE(snacks->isEmpty());
    while (standin->requests(QStringLiteral("store_order")).isEmpty()) {
    }
    timers.advance(9999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(store->orders().isLoadingOnlineStoreOrders());
    timers.advance(1);
    EXPECT_FALSE(waitForReply(std::move(first)));
    EXPECT_FALSE(store->orders().isLoadingOnlineStoreOrders());
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not refresh store orders right now."));
}

} // namespace
