/*
 * Drives the cashier page and the product form with real key presses and mouse clicks, then checks
 * focus, visibility, the page's state objects and the stored rows. Each of the two fixtures
 * applies its look before loading its page and drops the loader before the base fixture is torn
 * down. The cashier tests read their results from the cashierState object inside the page. The
 * product form tests use a window too low for the form, so scrolling decides what a click can
 * reach.
 */
#include "retail_fixture.h"

#include "retail/retail_module.h"
#include "retail/engine/scan_feedback.h"
#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

namespace {

// The page is loaded from QML text that wraps it in a stack, not directly from its own address.
QByteArray host()
{
    return stackHost("qrc:/Korvanta/Retail/RetailCashierQuickPage.qml");
}

class CashierPage : public RetailFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        RetailFixture::SetUp();
        feedback.setSource(QUrl());
        // The fallback only counts, which lets a test check how many signals a scan gave.
        feedback.setFallback([this] { ++beeps; });
        app = std::make_unique<AppContext>(workshop());
        RetailModule::connect(*app, ops(), feedback);
        showInLook(workshop(), GetParam());
        // The tests type the codes 111 and 222 as scans. Both products are in stock, with three
        // and five units.
        addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 3, 10.0, 4.0);
        addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 20.0, 12.0);
        workshop().loadData();
        snacks->clear();
        root = loader->loadText(host(), {}, 1300, 900);
        loader->settle();
    }
    // The page must go before the context it was loaded against, and both before the base
    // fixture's own teardown.
    void TearDown() override
    {
        loader.reset();
        app.reset();
        RetailFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    void key(int k) { loader->pressKey(k); }
    void typeText(const QString& text) { loader->typeKeys(text); }
    // A failed assertion here returns from this helper only; the calling test carries on and fails
    // at its later checks.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        loader->clickCentre(*item);
    }
    // The page is dereferenced without a check, so call this only after the test has asserted
    // root.
    QObject* cashier() { return find("retailCashierPage")->findChild<QObject*>(QStringLiteral("cashierState")); }
    QObject* section(const char* name) { return cashier()->property(name).value<QObject*>(); }
    // Counts units, not lines: one scanned product gives 1, and pressing plus on that same line
    // gives 2.
    int cartItems() { return section("figures")->property("cartItemsCount").toInt(); }

    ScanFeedback feedback;
    std::unique_ptr<AppContext> app;
    int beeps = 0;
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;
};

TEST_P(CashierPage, ScanWithReturnAddsALineAndKeepsTheFocus)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* barcode = find("barcodeFieldInput");
    ASSERT_TRUE(barcode);
    EXPECT_TRUE(barcode->hasActiveFocus()) << "autofocus puts the scanner field first";
    typeText(QStringLiteral("111"));
    key(Qt::Key_Return);
    EXPECT_EQ(cartItems(), 1);
    // Tab 1 is the cart, so a scan also brings the new line into view.
    EXPECT_EQ(cashier()->property("tab").toInt(), 1);
    EXPECT_EQ(beeps, 1);
    // The field must be emptied after each scan, or the next code would be appended to this one.
    EXPECT_TRUE(barcode->property("text").toString().isEmpty());
    EXPECT_TRUE(barcode->hasActiveFocus());

    // A click on a button never takes the focus: the next scan lands in the field.
    click(find("plusButton"));
    EXPECT_EQ(cartItems(), 2);
    EXPECT_TRUE(barcode->hasActiveFocus());
    key(Qt::Key_Minus);
    EXPECT_EQ(cartItems(), 1) << "− in the empty scanner field acts on the current line";
    typeText(QStringLiteral("222"));
    key(Qt::Key_Return);
    EXPECT_EQ(cartItems(), 2);
    EXPECT_TRUE(barcode->hasActiveFocus());
}

TEST_P(CashierPage, ReturnInTheSheetMovesOnAndConfirmsNothing)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // No click is needed first, because the scanner field has the focus once the page has loaded.
    typeText(QStringLiteral("222"));
    key(Qt::Key_Return);
    key(Qt::Key_F9);
    QQuickItem* name = find("customerNameFieldInput");
    ASSERT_TRUE(name);
    ASSERT_TRUE(name->isVisible()) << "F9 opens the checkout";
    EXPECT_TRUE(name->hasActiveFocus());
    typeText(QStringLiteral("111"));  // a scan typed into the sheet
    key(Qt::Key_Return);
    // A scanner ends its code with Return, so Return in this sheet must not store a sale.
    EXPECT_EQ(count("retail_sales"), 0);
    EXPECT_FALSE(name->hasActiveFocus()) << "Enter moved on";
    EXPECT_EQ(section("checkout")->property("customerName").toString(), QStringLiteral("111"));

    key(Qt::Key_Escape);
    EXPECT_FALSE(name->isVisible());
    EXPECT_EQ(section("checkout")->property("customerName").toString(), QStringLiteral("111")) << "fields kept";
    key(Qt::Key_F9);
    // The first F9 opens the sheet again and the second confirms it, which takes the stored sales
    // from 0 to 1.
    key(Qt::Key_F9);
    EXPECT_EQ(count("retail_sales"), 1);
    QQuickItem* done = find("saleDoneText");
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isVisible());
    EXPECT_TRUE(find("saleDoneCloseButton")->hasActiveFocus());
    EXPECT_EQ(cartItems(), 0);
}

// The scanner field is written left to right in every language. Its icon, the room kept for
// it, the placeholder and the caret all follow the field's own direction: in a right-to-left
// page nothing of the text runs under the icon and the caret waits where typing starts.
TEST_P(CashierPage, TheScannerFieldKeepsItsIconClearOfItsTextAndCaret)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* input = find("barcodeFieldInput");
    QQuickItem* icon = find("barcodeFieldIcon");
    ASSERT_TRUE(input);
    ASSERT_TRUE(icon);
    // The icon, the placeholder and the caret are all brought into the input's own coordinates, so
    // their edges can be compared directly.
    const QRectF iconBox = icon->mapRectToItem(input, QRectF(0, 0, icon->width(), icon->height()));
    // The placeholder is the style's text item showing the hint.
    const QString hint = input->property("placeholderText").toString();
    ASSERT_FALSE(hint.isEmpty());
    // The placeholder is recognised by its type and its text, among the input's direct children
    // only.
    QQuickItem* placeholder = nullptr;
    for (QQuickItem* child : input->childItems())
        if (child->inherits("QQuickText") && child->property("text").toString() == hint)
            placeholder = child;
    ASSERT_TRUE(placeholder);
    // The text item can be wider than the text it draws, so the drawn part is worked out from the
    // alignment. With an item 200 wide and text 80 wide, the text starts at 120 when right
    // aligned, at 60 when centred and at 0 otherwise.
    const double inkWidth = placeholder->property("contentWidth").toDouble();
    const int align = placeholder->property("effectiveHorizontalAlignment").toInt();
    const double inkLeft = align == Qt::AlignRight    ? placeholder->width() - inkWidth
                         : align == Qt::AlignHCenter ? (placeholder->width() - inkWidth) / 2
                                                     : 0;
    const QRectF ink = placeholder->mapRectToItem(input, QRectF(inkLeft, 0, inkWidth, placeholder->height()));
    // Either side of the icon will do, as long as the two ranges do not overlap.
    EXPECT_TRUE(ink.right() <= iconBox.left() || ink.left() >= iconBox.right())
        << "the placeholder " << ink.left() << ".." << ink.right() << " runs under the icon " << iconBox.left() << ".."
        << iconBox.right();
    // The empty field's caret stands where the placeholder's text starts, not across the field.
    const QRectF caret = input->property("cursorRectangle").toRectF();
    // Two ranges overlap when each starts before the other ends. A caret at 30..31 and an icon at
    // 8..24 pass, since 30 is not less than 24.
    EXPECT_FALSE(caret.left() < iconBox.right() && caret.right() > iconBox.left()) << "the caret is on the icon";
    // Six pixels leave room for small differences in padding, yet still catch a caret at the
    // opposite edge.
    EXPECT_NEAR(caret.left(), ink.left(), 6.0) << "the caret sits across the field from the placeholder";
    // Typed text starts on that side too.
    typeText(QStringLiteral("987"));
    // This is the caret after the three digits, compared with its place in the empty field.
    const QRectF first = input->property("cursorRectangle").toRectF();
    EXPECT_GT(first.left(), caret.left()) << "a code typed left to right moves the caret rightwards";
    EXPECT_TRUE(first.left() >= iconBox.right() || first.right() <= iconBox.left());
}

// A product saved with no unit is left out of the cashier; typing its name says why.
TEST_P(CashierPage, SearchingAProductWithNoStockSaysItIsOutOfStock)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // The product is added with zero units after the page has loaded, so the data must be loaded
    // again and the page settled before the search can know of it.
    addProduct(QStringLiteral("Glass protector"), QStringLiteral("333"), 0, 5.0);
    workshop().loadData();
    loader->settle();
    click(find("searchField"));
    typeText(QStringLiteral("glass"));
    QQuickItem* hint = find("outOfStockHint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->property("text").toString().contains(QStringLiteral("Glass protector")));
    // The count is for the current search: Cable and Charger are in stock but do not match
    // "glass".
    EXPECT_EQ(cashier()->property("availableCount").toInt(), 0);
    EXPECT_FALSE(find("productList")->isVisible());
    // Backspace leaves "glas" and the typing makes it "glaszzz", which matches no product, so the
    // hint must go.
    key(Qt::Key_Backspace);
    typeText(QStringLiteral("zzz"));
    EXPECT_FALSE(hint->isVisible()) << "a text that matches nothing is not called out of stock";
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, CashierPage, ::testing::ValuesIn(kLooks), LookName{});

} // namespace

namespace {

// The product form in a window lower than the form, so that Save sits below what the first
// fields leave on screen.
class ProductFormPage : public RetailFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        RetailFixture::SetUp();
        showInLook(workshop(), GetParam());
        // With productId 0 the form starts a new product, so a successful save adds a row. The
        // height of 300 is what keeps the first fields and Save from showing together.
        page = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/Retail/RetailProductFormPage.qml")),
                            {{QStringLiteral("productId"), 0.0}}, 1300, 300);
        // Qt Quick gives active focus only in an active window, and the tests check
        // hasActiveFocus().
        loader->window()->requestActivate();
        loader->settle();
    }
    void TearDown() override
    {
        loader.reset();
        RetailFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    // Sends a real mouse click at the item's centre in the scene, so the item must be on screen.
    // Scroll it into view first, or the click will not reach it.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader->settle();
    }
    // The focus is set directly, so this works for a field that is scrolled out of view. It does
    // not clear the field: a caller that needs it empty must empty it first.
    void typeInto(const char* field, const QString& text)
    {
        QQuickItem* input = find(field);
        ASSERT_TRUE(input);
        input->forceActiveFocus();
        typeText(text);
    }
    void typeText(const QString& text)
    {
        // Each character goes through Latin-1, so this can type only text within that set.
        for (const QChar c : text)
            QTest::keyClick(loader->window(), c.toLatin1());
        loader->settle();
    }
    // The whole item lies within the scroll view's visible part.
    static bool inViewport(QQuickItem* item, QQuickItem* view)
    {
        // Only the vertical position counts. In a view 300 high, an item 40 high at 280 ends at
        // 320 and is not in the viewport.
        const QRectF r = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        return r.top() >= 0 && r.bottom() <= view->height();
    }
    void scrollToBottom(QQuickItem* flick)
    {
        // The furthest offset is the content height less the view height: 900 in a view of 300
        // gives 600. Content shorter than the view would give a negative offset, so it is held at
        // 0.
        flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
        loader->settle();
    }

    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* page = nullptr;
};

// "5a.7" in the quantity says so under the field while it is typed; Save pressed at the
// bottom of the form brings the field back into view with the focus in it, and the message
// goes once the field holds a count.
TEST_P(ProductFormPage, RefusedSaveShowsTheFirstFieldInErrorAndFocusesIt)
{
    ASSERT_TRUE(page) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    typeInto("nameFieldInput", QStringLiteral("Case"));
    QQuickItem* quantity = find("quantityFieldInput");
    ASSERT_TRUE(quantity);
    // Emptied first so that the field holds exactly "5a.7" and not that text added to a starting
    // value.
    quantity->setProperty("text", QString());
    typeInto("quantityFieldInput", QStringLiteral("5a.7"));
    QQuickItem* note = find("quantityFieldError");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible()) << "said while typed";
    typeInto("costFieldInput", QStringLiteral("2"));
    typeInto("sellFieldInput", QStringLiteral("1e20"));
    QQuickItem* limit = find("sellFieldLimitNote");
    ASSERT_TRUE(limit);
    EXPECT_TRUE(limit->isVisible()) << "the bound is said while typed";

    QQuickItem* scroll = find("formScroll");
    ASSERT_TRUE(scroll);
    scrollToBottom(scroll);
    QQuickItem* save = find("saveButton");
    // These two checks make the later ones mean something: if the quantity were already visible,
    // finding it in view after Save would not prove that the form scrolled.
    ASSERT_TRUE(inViewport(save, scroll));
    ASSERT_FALSE(inViewport(quantity, scroll)) << "the window must be too low to show both";
    click(save);
    EXPECT_EQ(count("retail_products"), 0);
    EXPECT_TRUE(quantity->hasActiveFocus());
    EXPECT_TRUE(inViewport(quantity, scroll));
    // Every refused field shows its error, though the focus goes only to the first one.
    EXPECT_TRUE(find("sellFieldError")->isVisible());

    // Fixed from the keyboard where the focus landed: the note goes, the price's stays.
    QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
    // Control+A selected the old text, so the typing replaces "5a.7" with 57.
    typeText(QStringLiteral("57"));
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(find("sellFieldError")->isVisible());
    scrollToBottom(scroll);
    // The quantity is now valid, so the second refusal must lead to the selling price, still at
    // 1e20.
    click(save);
    QQuickItem* sell = find("sellFieldInput");
    EXPECT_TRUE(sell->hasActiveFocus());
    EXPECT_TRUE(inViewport(sell, scroll));
    QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
    typeText(QStringLiteral("9"));
    EXPECT_FALSE(find("sellFieldError")->isVisible());
    scrollToBottom(scroll);
    click(find("saveButton"));
    ASSERT_EQ(count("retail_products"), 1);
    // The refused saves stored nothing, so the first product is the only one, and it holds the
    // corrected quantity.
    EXPECT_EQ(workshop().lists().retail().retailProducts().front().quantity, 57);
    loader->expectNoWarnings();
}

// A quantity or a threshold past the stock limit is said under its field as typed and the save
// is refused: nothing is stored as 9,999,999 that nobody typed. The limit itself is written.
TEST_P(ProductFormPage, ACountPastTheStockLimitIsRefusedWithTheLimitsMessage)
{
    ASSERT_TRUE(page) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // The expected message is picked through the workshop's own language choice, so one comparison
    // serves both looks.
    const QString limit = workshop().tr(QStringLiteral("الكمية تتجاوز الحد الأعلى للمخزون 9,999,999"),
                                        QStringLiteral("Quantity exceeds the stock limit of 9,999,999"));
    typeInto("nameFieldInput", QStringLiteral("Case"));
    typeInto("costFieldInput", QStringLiteral("2"));
    typeInto("sellFieldInput", QStringLiteral("3"));
    // Each field is tried one above the limit, then left at the limit. In the second round the
    // quantity is therefore valid and only the threshold can cause the refusal.
    for (const char* field : {"quantityFieldInput", "minQuantityFieldInput"}) {
        SCOPED_TRACE(field);
        QQuickItem* input = find(field);
        ASSERT_TRUE(input);
        input->setProperty("text", QString());
        typeInto(field, QStringLiteral("10000000"));
        // The error item's name comes from the field's: "quantityFieldInput" becomes
        // "quantityFieldError".
        const QByteArray note = QByteArray(field).replace("Input", "Error");
        ASSERT_TRUE(find(note.constData()));
        EXPECT_EQ(find(note.constData())->property("text").toString(), limit);
        // Emitting the signal directly works even when the button is scrolled out of the low
        // window, where a mouse click would miss it.
        QMetaObject::invokeMethod(find("saveButton"), "clicked");
        loader->settle();
        EXPECT_EQ(count("retail_products"), 0);
        input->setProperty("text", QString());
        typeInto(field, QStringLiteral("9999999"));
        EXPECT_TRUE(find(note.constData())->property("text").toString().isEmpty());
    }
    // Both fields now hold 9,999,999, so this save must go through with neither value changed.
    QMetaObject::invokeMethod(find("saveButton"), "clicked");
    loader->settle();
    ASSERT_EQ(count("retail_products"), 1);
    EXPECT_EQ(workshop().lists().retail().retailProducts().front().quantity, 9'999'999);
    EXPECT_EQ(workshop().lists().retail().retailProducts().front().minQuantity, 9'999'999);
    loader->expectNoWarnings();
}

// The drop-down's list opens in the window's overlay, outside the page: its items still read
// from the right in Arabic, as the page does.
TEST_P(ProductFormPage, DropDownItemsFollowTheReadingDirection)
{
    const qint64 id = addProduct(QStringLiteral("Case"), QStringLiteral("C-1"), 3, 5.0, 2.0);
    // The category is written straight to the table, so the data must be loaded again before the
    // form can offer it.
    db().execute(QStringLiteral("UPDATE retail_products SET category = 'Cases' WHERE id = ?"), {id});
    workshop().loadData();
    // Replaces the page from SetUp, which was loaded before the category existed, with one in a
    // taller window.
    page = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/Retail/RetailProductFormPage.qml")),
                        {{QStringLiteral("productId"), 0.0}}, 1300, 700);
    loader->settle();
    QQuickItem* box = find("savedCategoryBox");
    ASSERT_TRUE(box && box->isVisible());
    QObject* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    loader->settle();
    QQuickItem* list = find("comboList");
    ASSERT_TRUE(list && list->isVisible());
    const bool rightToLeft = QByteArray(GetParam().language) != "en";
    int items = 0;
    for (QQuickItem* item : list->property("contentItem").value<QQuickItem*>()->childItems()) {
        // The list's content item can hold children other than its rows, so only the delegates are
        // checked.
        if (!item->inherits("QQuickItemDelegate"))
            continue;
        ++items;
        EXPECT_EQ(item->property("mirrored").toBool(), rightToLeft);
    }
    // Without this check an empty list would pass, as the loop would have compared nothing.
    EXPECT_GE(items, 1);
    loader->expectNoWarnings();
}

// One right-to-left and one left-to-right language are enough to give both outcomes of the
// mirroring check, and each runs in a different theme.
INSTANTIATE_TEST_SUITE_P(Looks, ProductFormPage, ::testing::Values(Look{"ar", "light"}, Look{"en", "dark"}), LookName{});

} // namespace
