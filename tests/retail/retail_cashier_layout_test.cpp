/*
 * Loads the whole shell at several window sizes and languages and checks that the cashier's
 * controls lie inside the window. The fixture fills the workshop with settings and products first,
 * then loads the shell, switches it to the cashier and resizes it. The test then goes from the
 * products to the cart and on to the checkout, comparing boxes in scene coordinates, so each step
 * relies on the state left by the one before it.
 */
#include "retail_fixture.h"

#include "retail/retail_module.h"
#include "retail/engine/scan_feedback.h"
#include "support/named_case.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <string>

namespace {

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

std::string rectText(const QRectF& r)
{
    return QStringLiteral("(%1, %2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Half a pixel of slack on each side absorbs fractional layout positions: in a window 1366 wide, a
// right edge at 1366.4 passes and one at 1367 fails.
bool holds(const QRectF& outer, const QRectF& inner)
{
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

// The cashier as the shell shows it, in the windows it must fit: the app's first size, a
// small laptop under the command deck and a full-HD screen beside the sidebar.
struct WindowCase : NamedCase
{
    int width;
    int height;
    const char* language;
};

class CashierInShell : public RetailFixture, public ::testing::WithParamInterface<WindowCase>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        RetailFixture::SetUp();
        feedback.setSource(QUrl());
        app = std::make_unique<AppContext>(workshop());
        RetailModule::connect(*app, ops(), feedback);
        // These settings are written before the shell loads, so it starts with them already in
        // place.
        workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
        workshop().saveSetting(Setting::startupHintShownAtMs, 1);
        workshop().saveSetting(Setting::officialPagePromptShownAtMs, 1);
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        // Prices run from 10 to 120 with five units each, and the ids keep the order of creation;
        // the test sells the first six.
        for (int i = 1; i <= 12; ++i)
            ids << addProduct(QStringLiteral("Product %1").arg(i), QStringLiteral("SKU%1").arg(i), 5, 10.0 * i);
        workshop().loadData();
        // Shown first in another size and then resized, as a window is: the page must place
        // itself again for the size it ends in.
        shell = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/Shell/MainShell.qml")), {}, 800, 600);
        loader->settle();
        // The test relies on index 5 showing the cashier and asserts that the page is visible.
        workshop().status().setShellIndex(5);
        loader->settle();
        // After a failed load the cast gives null and the resize is skipped, leaving the test's
        // first assertion to report the loader's warnings. The window and the root item get the
        // same size, so window() describes both.
        if (auto* item = qobject_cast<QQuickItem*>(shell)) {
            loader->window()->resize(GetParam().width, GetParam().height);
            item->setSize(QSizeF(GetParam().width, GetParam().height));
            loader->settle();
        }
    }
    // The loaded items go first, then the context, then the base fixture. Left to the destructors,
    // the loader and the context would outlive the base fixture's TearDown.
    void TearDown() override
    {
        loader.reset();
        app.reset();
        RetailFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    QRectF window() const { return QRectF(0, 0, GetParam().width, GetParam().height); }

    ScanFeedback feedback;
    std::unique_ptr<AppContext> app;
    QList<qint64> ids;
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* shell = nullptr;
};

TEST_P(CashierInShell, TheListsCompleteSaleAndConfirmAreInTheWindow)
{
    ASSERT_TRUE(shell) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* page = find("retailCashierPage");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isVisible());
    QObject* cashier = page->findChild<QObject*>(QStringLiteral("cashierState"));
    ASSERT_TRUE(cashier);

    // The products tab: its first card is on screen, inside the list's own view.
    QQuickItem* products = find("productList");
    ASSERT_TRUE(products);
    QQuickItem* card = find("productCard");
    ASSERT_TRUE(card);
    EXPECT_TRUE(holds(window(), sceneRect(card))) << rectText(sceneRect(card));
    EXPECT_TRUE(holds(sceneRect(products), sceneRect(card))) << rectText(sceneRect(card)) << " in " << rectText(sceneRect(products));

    // The result starts as false, so a call that finds no matching method fails the expectation
    // too. The id is passed as a double because the invocation is matched by argument type.
    for (qint64 id : ids.mid(0, 6)) {
        bool added = false;
        QMetaObject::invokeMethod(cashier, "addProduct", Q_RETURN_ARG(bool, added), Q_ARG(double, double(id)));
        EXPECT_TRUE(added);
    }
    cashier->setProperty("tab", 1);
    loader->settle();
    QQuickItem* cart = find("cartList");
    ASSERT_TRUE(cart);
    ASSERT_TRUE(cart->isVisible());
    const QRectF cartBox = sceneRect(cart);
    // Only the top 60 pixels of the cart must fit: a box 300 high is shortened by 240, while one
    // 40 high is shortened by 0 and tested whole.
    EXPECT_TRUE(holds(window(), cartBox.adjusted(0, 0, 0, -(cartBox.height() - std::min(cartBox.height(), 60.0)))))
        << "the cart starts below the fold: " << rectText(cartBox);
    QQuickItem* line = find("cartLine");
    ASSERT_TRUE(line);
    EXPECT_TRUE(holds(window(), sceneRect(line))) << rectText(sceneRect(line));
    EXPECT_TRUE(holds(cartBox, sceneRect(line))) << rectText(sceneRect(line)) << " in " << rectText(cartBox);

    QQuickItem* complete = find("completeSaleButton");
    ASSERT_TRUE(complete);
    EXPECT_TRUE(holds(window(), sceneRect(complete))) << rectText(sceneRect(complete));

    QMetaObject::invokeMethod(page, "openCheckout");
    loader->settle();
    QQuickItem* confirm = find("confirmSaleButton");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->isVisible());
    EXPECT_TRUE(holds(window(), sceneRect(confirm))) << "Confirm is off screen: " << rectText(sceneRect(confirm));
    // Nothing of the fields scrolls over it.
    QQuickItem* fields = find("checkoutFields");
    ASSERT_TRUE(fields);
    // Scene y grows downwards, so the fields must end at or above the button's top edge.
    EXPECT_LE(sceneRect(fields).bottom(), sceneRect(confirm).top());
    loader->expectNoWarnings();
}

// The inner braces fill the NamedCase base; width, height and language follow in the order
// WindowCase declares them.
const WindowCase kWindows[] = {
    {{"FirstSizeEnglish"}, 1366, 820, "en"}, {{"FirstSizeArabic"}, 1366, 820, "ar"},
    {{"LaptopEnglish"}, 1024, 700, "en"},    {{"LaptopKurdish"}, 1024, 700, "ckb"},
    {{"FullHdArabic"}, 1920, 1080, "ar"},    {{"FullHdEnglish"}, 1920, 1080, "en"},
};
INSTANTIATE_TEST_SUITE_P(Windows, CashierInShell, ::testing::ValuesIn(kWindows), CaseName());

} // namespace
