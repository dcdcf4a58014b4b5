// The store admin page offscreen in every language and theme: the gate, a sign-in through the
// cloud's own command, the setup with its filtered address field and preview, one reservation
// however often Reserve is pressed, and the dashboard it leads to.
#include "store_fixture.h"

#include "store/online_store_admin_state.h"
#include "store/store_catalog_operations.h"
#include "support/looks.h"
#include "support/outside_markup_probe.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

class OnlineStoreAdminView : public StoreFixture, public ::testing::WithParamInterface<Look>
{
protected:
    // A fatal failure or skip in the base SetUp does not stop this one by itself. Without the
    // early return, the lines below would use ops and store although they may not have been
    // created.
    void SetUp() override
    {
        useBasicStyle();
        StoreFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        showInLook(workshop(), GetParam());
        CloudOperations::setQmlInstance(ops.get());
        OnlineStoreOperations::setQmlInstance(store.get());
        // The catalog operations take the store operations by reference, so they are created after
        // them.
        catalog = std::make_unique<OnlineStoreCatalogOperations>(workshop(), *store, &opener);
        OnlineStoreCatalogOperations::setQmlInstance(catalog.get());
    }
    // The order runs from user to used: the page goes first, then each registered pointer is
    // cleared before its object is destroyed. The catalog is reset before the base class releases
    // the store it refers to.
    void TearDown() override
    {
        loader.reset();
        OnlineStoreCatalogOperations::setQmlInstance(nullptr);
        catalog.reset();
        OnlineStoreOperations::setQmlInstance(nullptr);
        CloudOperations::setQmlInstance(nullptr);
        StoreFixture::TearDown();
    }
    // Anything the page should show when it opens, such as a session or a reservation, has to be
    // set up before this call. When embedded, it passes a host object, and otherwise the property
    // is left unset and the page stands alone.
    void load(bool embedded)
    {
        loader = std::make_unique<QmlLoader>();
        QVariantMap properties;
        if (embedded)
            properties.insert(QStringLiteral("host"), QVariant::fromValue<QObject*>(&paneHost));
        page = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/Store/OnlineStoreAdminPage.qml")), properties, 1180, 900);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(admin(), nullptr);
        loader->settle();
    }
    QQuickItem* find(const char* name) { return loader->find(QString::fromLatin1(name)); }
    // An absent item counts as not visible, so a negative check passes both for a hidden item and
    // for one that was not created. A mistyped name would pass it too.
    bool visible(const char* name) { return find(name) && find(name)->isVisible(); }
    // Gives an empty string for an absent item, so a comparison with real text fails and does not
    // crash.
    QString text(const char* name) { return find(name) ? find(name)->property("text").toString() : QString(); }
    // Found by object name under the page, so load() must have succeeded first.
    OnlineStoreAdminState* admin() { return page->findChild<OnlineStoreAdminState*>(QStringLiteral("adminState")); }
    // Sends a real click to the item's centre, so layout and enabled state count as they do for a
    // user. The item has to lie inside the window, since the point is taken in scene coordinates
    // and nothing scrolls to it.
    void click(const char* name)
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(loader->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void typeInto(const char* name, const QString& typed)
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        // The events go to the window, which passes them to the item with active focus, so the
        // field must take the focus before the first key.
        item->forceActiveFocus();
        // One key event a character, as a keyboard or a paste of single keys sends them.
        for (const QChar c : typed) {
            // The key code is unknown and the character travels as the event's text, which lets
            // letters of any script be sent without a key mapping.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(loader->window(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(loader->window(), &release);
        }
        loader->settle();
    }

    // Stands in for the pane that would hold the page. A plain QObject is enough here.
    QObject paneHost;
    std::unique_ptr<OnlineStoreCatalogOperations> catalog;
    std::unique_ptr<QmlLoader> loader;
    // Comes from the loader and is not deleted here. It must not be used once the loader has been
    // reset.
    QObject* page = nullptr;
};

TEST_P(OnlineStoreAdminView, GateSignInSetupReserveThenTheDesignTab)
{
    load(false);
    EXPECT_TRUE(visible("googleGate"));
    EXPECT_FALSE(visible("setupCard"));
    EXPECT_FALSE(visible("storeHeader"));
    EXPECT_TRUE(visible("titleBar"));
    // There is no address to open before a reservation. The same button is checked again after
    // one.
    EXPECT_FALSE(find("titleOpenStoreButton")->isEnabled());

    // The gate's button runs the cloud's own sign-in; the consent is answered as a browser would.
    click("signInButton");
    answerConsent();
    // The state is tested before each wait, because a signal that has already fired would not be
    // seen by a new spy. The loop goes on if a change arrives that still leaves the session signed
    // out.
    while (!ops->isCloudSignedIn())
        ASSERT_TRUE(QSignalSpy(ops.get(), &CloudOperations::isCloudSignedInChanged).wait(20000));
    loader->settle();
    EXPECT_FALSE(visible("googleGate"));
    ASSERT_TRUE(visible("setupCard"));
    EXPECT_TRUE(standin->requests(QStringLiteral("store_order")).isEmpty());  // signing in reads no orders

    // The address shown has no scheme, so the prefix is rebuilt from host and port.
    const QString prefix = QUrl(standin->origin()).host() + QLatin1Char(':') + QString::number(standin->port()) + QStringLiteral("/s/");
    EXPECT_EQ(text("slugPrefix"), prefix);
    // Only Latin letters, digits, blanks, "_" and "-" get in, typed or pasted.
    admin()->setSlugText(QString());
    loader->settle();
    typeInto("slugField", QStringLiteral("My_Shop! ٣"));
    // The "!" and the Arabic-Indic digit are dropped, while the underscore and the blank stay in
    // the field. The preview then lower-cases the text, turns the underscore into a hyphen and
    // drops the trailing blank, giving "my-shop".
    EXPECT_EQ(text("slugField"), QStringLiteral("My_Shop "));
    EXPECT_EQ(text("slugPreview"), prefix + QStringLiteral("my-shop"));
    admin()->setSlugText(QStringLiteral(" _ "));
    admin()->setStoreName(QStringLiteral("متجر"));
    loader->settle();
    // Neither the address text nor the Arabic store name leaves a Latin letter to build from, so
    // the preview falls back to "shop".
    EXPECT_EQ(text("slugPreview"), prefix + QStringLiteral("shop"));
    admin()->setSlugText(QStringLiteral("My Shop"));
    loader->settle();

    // The spy is created before the click so that a quick finish is not missed.
    QSignalSpy reserved(admin(), &OnlineStoreAdminState::reserveFinished);
    click("reserveButton");
    // The click is delivered synchronously, so busy must be set within the handler itself and not
    // when the reply arrives.
    EXPECT_TRUE(admin()->busy());
    EXPECT_FALSE(find("reserveButton")->isEnabled());
    admin()->reserve();  // a second press while the first runs
    ASSERT_TRUE(reserved.wait(20000));
    loader->settle();
    EXPECT_TRUE(reserved.first().first().toBool());
    // One request shows that the direct second call was ignored by the state object. The disabled
    // button alone could not have stopped it.
    EXPECT_EQ(upserts().size(), 1u);
    EXPECT_FALSE(admin()->busy());
    // The typed "My Shop" is replaced by the address that was reserved.
    EXPECT_EQ(admin()->slugText(), QStringLiteral("my-shop"));
    EXPECT_EQ(admin()->selectedTab(), OnlineStoreAdminState::Tab::Design);
    ASSERT_TRUE(visible("storeHeader"));
    EXPECT_TRUE(visible("tabControl"));
    EXPECT_TRUE(find("designTab"));
    EXPECT_TRUE(text("storeAddress").contains(standin->origin() + QStringLiteral("/s/my-shop")));
    EXPECT_TRUE(find("titleOpenStoreButton")->isEnabled());
    EXPECT_EQ(find("ordersMetricValue")->property("text").toString(), QStringLiteral("0"));

    // Choosing Orders with none loaded reads them once.
    click("ordersTabButton");
    loader->settle();
    EXPECT_EQ(admin()->selectedTab(), OnlineStoreAdminState::Tab::Orders);
    EXPECT_TRUE(find("ordersTab"));
    while (store->orders().isLoadingOnlineStoreOrders())
        ASSERT_TRUE(QSignalSpy(&store->orders(), &OnlineStoreOrders::isLoadingOnlineStoreOrdersChanged).wait(20000));
    // The check after sign-in found no order requests, so this single one comes from choosing the
    // tab.
    EXPECT_EQ(standin->requests(QStringLiteral("store_order")).size(), 1);
    loader->grabTo(path(QStringLiteral("dashboard.png")));
    loader->expectNoWarnings();
}

TEST_P(OnlineStoreAdminView, EmbeddedHasNoTitleBarAndPublishIgnoresASecondPress)
{
    signIn();
    // Reserving before the page loads makes it open on the store header and not on the setup card.
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    load(true);
    EXPECT_FALSE(visible("titleBar"));
    ASSERT_TRUE(visible("storeHeader"));
    EXPECT_EQ(find("scroller")->property("x").toReal(), 0.0);
    QSignalSpy published(admin(), &OnlineStoreAdminState::publishFinished);
    click("publishButton");
    EXPECT_TRUE(admin()->busy());
    // Called directly because it reaches the guard in publish() whatever the button allows.
    admin()->publish();
    ASSERT_TRUE(published.wait(20000));
    EXPECT_EQ(published.size(), 1);
    EXPECT_TRUE(published.first().first().toBool());
    // The reservation, the save's background publish and the user's own.
    EXPECT_EQ(upserts().size(), 3u);
    loader->settle();
    EXPECT_FALSE(admin()->busy());
    loader->expectNoWarnings();
}

// The "Published" figure counts what the backend kept: a store reserved in an earlier run,
// with products added since and nothing published in this one, says "—"; once a publish is
// kept, it counts the products sent.
TEST_P(OnlineStoreAdminView, ThePublishedFigureCountsOnlyWhatWasPublished)
{
    signIn();
    // Writing the address and its lock straight into the settings gives the state of a reserved
    // store without sending anything, which the empty list of upserts below confirms.
    workshop().saveSettings({workshop().settingChange(Setting::workshopStoreSlug, QStringLiteral("fix-hub")),
                             workshop().settingChange(Setting::onlineStoreSlugLocked, true)});
    putCatalog(jpegDataUri(512, 512));
    load(false);
    ASSERT_TRUE(visible("storeHeader"));
    EXPECT_EQ(text("publishedMetricValue"), QStringLiteral("—"));
    EXPECT_TRUE(upserts().empty());

    QSignalSpy published(admin(), &OnlineStoreAdminState::publishFinished);
    click("publishButton");
    ASSERT_TRUE(published.wait(20000));
    ASSERT_TRUE(published.first().first().toBool());
    loader->settle();
    ASSERT_FALSE(upserts().empty());
    EXPECT_EQ(text("publishedMetricValue"),
              QString::number(upserts().back()["catalog"]["products"].size()));
    // The literal is checked as well as the sent count, so the test would also fail if both the
    // figure and the request held the same wrong number. putCatalog saves two products.
    EXPECT_EQ(text("publishedMetricValue"), QStringLiteral("2"));
    loader->expectNoWarnings();
}

// Begins with one category, two products and no banners, so rows and empty notices can both be
// checked on the same page.
TEST_P(OnlineStoreAdminView, EveryTabShowsItsRowsAndDeletesOnlyAfterTheConfirmation)
{
    signIn();
    putCatalog(jpegDataUri(512, 512));
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub")));
    load(false);
    ASSERT_TRUE(visible("designTab"));
    EXPECT_TRUE(visible("bannersEmpty"));
    EXPECT_TRUE(find("addBannerButton")->isEnabled());
    EXPECT_FALSE(find("logoRemoveButton")->isEnabled());
    click("productsTabButton");
    loader->settle();
    ASSERT_TRUE(visible("productsTab"));
    EXPECT_TRUE(visible("productRow0"));
    EXPECT_FALSE(visible("productsStockEmpty"));
    click("categoriesTabButton");
    loader->settle();
    ASSERT_TRUE(visible("categoryRow0"));

    click("deleteCategory0");
    loader->settle();
    click("confirmCancelButton");
    loader->settle();
    // Cancelling must leave the saved settings untouched, not just the row on the screen.
    EXPECT_EQ(workshop().settings().onlineStore().onlineStoreCategories().size(), 1);
    click("deleteCategory0");
    loader->settle();
    click("confirmDeleteButton");
    loader->settle();
    EXPECT_TRUE(workshop().settings().onlineStore().onlineStoreCategories().isEmpty());
    EXPECT_TRUE(visible("categoriesEmpty"));
    // The expected text goes through the workshop's own translation, so the comparison holds in
    // Arabic and in English looks.
    EXPECT_EQ(lastSnack(), workshop().tr(QStringLiteral("تم حذف القسم من المتجر"), QStringLiteral("Store category removed")));

    click("ordersTabButton");
    loader->settle();
    ASSERT_TRUE(visible("ordersTab"));
    while (store->orders().isLoadingOnlineStoreOrders())
        ASSERT_TRUE(QSignalSpy(&store->orders(), &OnlineStoreOrders::isLoadingOnlineStoreOrdersChanged).wait(20000));
    loader->settle();
    // No order was placed in this test, so the empty notice is the right result once loading has
    // ended.
    EXPECT_TRUE(visible("ordersEmpty"));
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, OnlineStoreAdminView, ::testing::ValuesIn(kLooks), LookName());

// A separate suite name allows a separate instantiation: the test below runs in the two looks
// listed for it, and the tests of the base class are not repeated here.
class OnlineStoreOutsideText : public OnlineStoreAdminView {};

TEST_P(OnlineStoreOutsideText, CatalogAndOrderTextsThatLookLikeMarkupShowAsTheyRead)
{
    OutsideMarkupProbe probe;
    ASSERT_TRUE(probe.isListening());
    const QString value = probe.value();
    signIn();
    putCatalog(jpegDataUri(512, 512));
    ASSERT_TRUE(reserve(QStringLiteral("Fix Hub"), QStringLiteral("fix-hub"))) << lastSnack().toStdString();
    // A category name as a restore carries it, and an order as a customer types it.
    OnlineStoreCategoryModel category = workshop().settings().onlineStore().onlineStoreCategories().at(0).value<OnlineStoreCategoryModel>();
    // The rest of the category is kept and saved directly to the settings, so the text reaches the
    // page without passing through the store's editing commands.
    category.name = value;
    ASSERT_TRUE(workshop().saveSettings(
        {workshop().settingChange(Setting::onlineStoreCategories, onlineStoreVariants(std::vector{category}))}));
    const std::string typed = value.toStdString();
    // The order asks for one of the screens that putCatalog stocked with three, and it is placed
    // after the reservation so that the address exists. Status 201 confirms that it was created,
    // without which the orders tab would have nothing to show.
    ASSERT_EQ(placeOrder(QStringLiteral("fix-hub"), {{"customerName", typed},
                                                     {"customerPhone", "0770"},
                                                     {"customerAddress", typed},
                                                     {"customerNote", typed},
                                                     {"items", {{{"productId", "prd-screen000001"}, {"quantity", 1}}}}})
                  .status,
              201);
    load(false);
    click("categoriesTabButton");
    loader->settle();
    ASSERT_TRUE(visible("categoryRow0"));
    const OutsideMarkupProbe::Shown catalog = probe.shownIn(loader->window());
    // Requires the text to be found on the screen at least once. Otherwise the next check would
    // also pass on a page that did not show it at all.
    EXPECT_GE(catalog.plain, 1);
    EXPECT_TRUE(catalog.asMarkup.isEmpty()) << catalog.asMarkup.join(u'\n').toStdString();

    click("ordersTabButton");
    loader->settle();
    while (store->orders().isLoadingOnlineStoreOrders())
        ASSERT_TRUE(QSignalSpy(&store->orders(), &OnlineStoreOrders::isLoadingOnlineStoreOrdersChanged).wait(20000));
    loader->settle();
    const OutsideMarkupProbe::Shown orders = probe.shownIn(loader->window());
    EXPECT_GE(orders.plain, 2);  // the customer's name and note at least
    EXPECT_TRUE(orders.asMarkup.isEmpty()) << orders.asMarkup.join(u'\n').toStdString();
    // Asked after both tabs have been shown, so that it covers the catalog and the orders
    // together.
    const QStringList requests = probe.requestsBeyondControl(*loader);
    EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
    loader->expectNoWarnings();
}

// Two looks are enough to cover both languages and both themes once each.
INSTANTIATE_TEST_SUITE_P(Looks, OnlineStoreOutsideText, ::testing::Values(Look{"en", "light"}, Look{"ar", "dark"}), LookName());

} // namespace
