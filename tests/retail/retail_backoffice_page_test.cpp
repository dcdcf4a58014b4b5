/*
 * Opens the retail back office page in a page stack and works it with real clicks and keys, once
 * per look in kLooks. SetUp writes two products and one supplier purchase, reloads the lists and
 * loads the host page; open() then asks the operations object for the page, as the shell would.
 * The depth of the stack is the main witness: 1 is the host alone, 2 is the page on top, so a test
 * can tell whether Esc closed a sheet or the page under it. The input helpers settle the loader
 * after sending, because the checks that follow read bindings, focus and visibility.
 */
#include "retail_fixture.h"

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

// A page stack with the shell's opener, so the page is opened the way the shell opens it.
QByteArray host()
{
    return openerHost("Korvanta.Retail", "RetailBackofficeOpener");
}

class BackofficePage : public RetailFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        RetailFixture::SetUp();
        showInLook(workshop(), GetParam());
        cable = addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 3, 10.0, 4.0);
        addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 20.0, 12.0);
        // Written by SQL, which leaves the stock of 3 alone. It makes "Gulf" a known supplier for
        // the purchase form and the suppliers page.
        db().execute(QStringLiteral("INSERT INTO retail_supplier_purchases (productId, productName, supplierName, supplierPhone, "
                                    "invoiceNo, quantity, unitCost, note, purchasedAt, createdAt) "
                                    "VALUES (?, 'Cable', 'Gulf', '0750', '', 4, 4, '', 100, 100)"),
                     {cable});
        // The rows above went straight to the database, so the loaded lists have to be refreshed
        // before the page reads them. Messages shown so far are then dropped.
        workshop().loadData();
        snacks->clear();
        root = loader->loadText(host(), {}, 1300, 900);
        loader->settle();
    }
    void TearDown() override
    {
        // The page is destroyed before the fixture takes down the workshop it is bound to.
        loader.reset();
        RetailFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(loader->window(), Qt::Key(k), modifiers);
        loader->settle();
    }
    void typeLetter(char letter)
    {
        QTest::keyClick(loader->window(), letter);
        loader->settle();
    }
    void click(QQuickItem* item)
    {
        // An ASSERT in a helper leaves the helper alone: on a null item the test is marked failed,
        // but the caller carries on with its next line.
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader->settle();
    }
    void open()
    {
        ops().openRetailBackofficePage();
        loader->settle();
    }
    // Reads the stack anew at each call; the host page must be loaded, as a missing stack is not
    // checked here.
    int depth() { return find("stack")->property("depth").toInt(); }

    qint64 cable = 0;
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;
};

TEST_P(BackofficePage, OpensOnProductsWithItsActionsAndEscCloses)
{
    // When the page text fails to load, the loader's warnings are printed with the failure and
    // name the cause.
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    open();
    ASSERT_EQ(depth(), 2);
    ASSERT_TRUE(find("retailPosPage"));
    EXPECT_TRUE(find("suppliersButton")->isVisible());
    EXPECT_TRUE(find("addProductHeaderButton")->isVisible());
    QQuickItem* cards = find("productsView");
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->property("count").toInt(), 2);

    click(find("segment1"));
    EXPECT_FALSE(find("suppliersButton")->isVisible()) << "the sales log has no header actions";
    // No sale has been made in this test, so the log shows its empty state.
    EXPECT_TRUE(find("salesLogEmpty")->isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1);

    // A new opening starts on the products tab again.
    open();
    EXPECT_TRUE(find("suppliersButton")->isVisible());
    // Tab reaches the header actions from the back button.
    EXPECT_TRUE(find("backButton")->hasActiveFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(find("suppliersButton")->hasActiveFocus());
}

TEST_P(BackofficePage, ASaleRowOpensItsDetailsAndTheReturnSheetWorksByKeyboard)
{
    // Two cables at 10 make 20, and 5 is paid, which leaves the debt of 15 checked below.
    ASSERT_TRUE(ops().sales().createRetailSale(QStringLiteral("Huda"), QStringLiteral("07701234567"), QString(), {{cable, 2}}, 0, 5));
    open();
    click(find("segment1"));
    QQuickItem* row = find("saleRow");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(find("salesLogView")->property("count").toInt(), 1);
    click(row);
    QQuickItem* receipt = find("detailsReceipt");
    ASSERT_TRUE(receipt && receipt->isVisible());
    QQuickItem* remaining = find("summary_remainingValue");
    ASSERT_TRUE(remaining);
    EXPECT_EQ(remaining->property("text").toString(), workshop().regional()->formatMoney(15));

    click(find("returnButton"));
    // The tiles are numbered from 0; this sale has a single line, so its tile is the first.
    QQuickItem* tile = find("returnTile0");
    ASSERT_TRUE(tile && tile->isVisible());
    EXPECT_TRUE(tile->hasActiveFocus()) << "the first tile takes the keys";
    key(Qt::Key_Plus);
    key(Qt::Key_Plus);
    key(Qt::Key_Plus);  // held to the 2 units sold
    EXPECT_EQ(find("tileQuantity")->property("text").toString(), QStringLiteral("2"));
    // Down from 2 units to 1, so the refund is 1 x 10. The sale still owes 15, more than the
    // refund, and the whole 10 is taken off the debt.
    key(Qt::Key_Minus);
    EXPECT_EQ(find("refundTileValue")->property("text").toString(), workshop().regional()->formatMoney(10));
    EXPECT_EQ(find("debtTileValue")->property("text").toString(), workshop().regional()->formatMoney(10));
    QQuickItem* confirm = find("confirmReturnButton");
    // Focus is set directly so that Return reaches the confirm button and not the tile that held
    // the keys.
    confirm->forceActiveFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(count("retail_sale_returns"), 1);
    // The closed sheet may have destroyed its tile or merely hidden it; both count as closed.
    EXPECT_FALSE(find("returnTile0") && find("returnTile0")->isVisible()) << "the sheet closed after the return";
    // The details followed the return without being opened again.
    QQuickItem* returned = find("summary_returnedValue");
    ASSERT_TRUE(returned && returned->isVisible());
    EXPECT_EQ(returned->property("text").toString(), workshop().regional()->formatMoney(10));
    // 15 owed before, less the 10 returned against the debt, leaves 5.
    EXPECT_EQ(find("summary_remainingValue")->property("text").toString(), workshop().regional()->formatMoney(5));
    EXPECT_TRUE(find("returnTag")->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(find("detailsReceipt") && find("detailsReceipt")->isVisible());
    EXPECT_EQ(depth(), 2) << "Esc closed the sheet, not the page";
}

TEST_P(BackofficePage, DeletingAskedAndConfirmedRemovesTheProduct)
{
    ASSERT_TRUE(root);
    open();
    // The cards share their object names, so a plain find() may hit one that is not shown. With
    // none visible this gives null, which click() reports as a failure.
    const auto firstVisible = [this](const char* name) -> QQuickItem* {
        for (QQuickItem* item : loader->findAll(QLatin1String(name)))
            if (item->isVisible())
                return item;
        return nullptr;
    };
    click(firstVisible("deleteAction"));
    QQuickItem* question = find("deleteQuestion");
    ASSERT_TRUE(question);
    ASSERT_TRUE(question->isVisible());
    // The quotation mark shows that the question quotes the product's name; the wording itself
    // differs by language.
    EXPECT_TRUE(question->property("text").toString().contains(QStringLiteral("\"")));
    key(Qt::Key_Escape);
    EXPECT_FALSE(question->isVisible());
    EXPECT_EQ(depth(), 2) << "Esc closed the dialog, not the page";
    EXPECT_EQ(count("retail_products"), 2) << "closing the dialog deletes nothing";
    // Asked again from the start, because Esc dropped the first question.
    click(firstVisible("deleteAction"));
    click(find("confirmDeleteButton"));
    EXPECT_EQ(count("retail_products"), 1);
    EXPECT_EQ(find("productsView")->property("count").toInt(), 1);
}

// The filters above the products and the figures above the sales log are built by the lists
// themselves, in contexts of their own; they read and write the page's own state all the same.
TEST_P(BackofficePage, TheListHeadersReadAndWriteThePageState)
{
    ASSERT_TRUE(ops().sales().createRetailSale(QStringLiteral("Huda"), QStringLiteral("07701234567"), QString(), {{cable, 2}}, 0, 5));
    open();
    QQuickItem* page = find("retailPosPage");
    ASSERT_TRUE(page);
    // Both state objects are looked up by object name inside the page, so the test can write to
    // them without going through the controls.
    QObject* state = page->findChild<QObject*>(QStringLiteral("pageState"));
    QObject* log = page->findChild<QObject*>(QStringLiteral("salesLogState"));
    ASSERT_TRUE(state && log);

    QQuickItem* search = find("productSearchInput");
    ASSERT_TRUE(search);
    // Checks one direction, from state to field; the click on the switch below checks the other,
    // from control to state.
    state->setProperty("searchQuery", QStringLiteral("Charger"));
    loader->settle();
    EXPECT_EQ(search->property("text").toString(), QStringLiteral("Charger"));
    EXPECT_EQ(find("productsView")->property("count").toInt(), 1);
    click(find("lowStockOnlySwitch"));
    EXPECT_TRUE(state->property("lowStockOnly").toBool());

    click(find("segment1"));
    QQuickItem* month = find("monthSalesChip");
    ASSERT_TRUE(month);
    QObject* value = month->findChild<QObject*>(QStringLiteral("statValue"));
    ASSERT_TRUE(value);
    // Checked first, because two empty texts would also compare equal on the next line.
    EXPECT_FALSE(log->property("monthSalesText").toString().isEmpty());
    EXPECT_EQ(value->property("text").toString(), log->property("monthSalesText").toString());
}

TEST_P(BackofficePage, PurchaseFormAndSuppliersPageShowTheirContent)
{
    ASSERT_TRUE(root);
    open();
    // Without a break the loop ends on the last visible button; either product would do, as the
    // form is not saved here.
    QQuickItem* purchase = nullptr;
    for (QQuickItem* item : loader->findAll(QStringLiteral("purchaseAction")))
        if (item->isVisible())
            purchase = item;
    click(purchase);
    ASSERT_TRUE(find("retailPurchaseFormPage"));
    click(find("savedSupplierButton"));
    QQuickItem* row = find("savedSupplierRow");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isVisible());
    // The first Esc closes the list of saved suppliers, the second the form, which brings the
    // stack back to the back office page at depth 2.
    key(Qt::Key_Escape);
    EXPECT_FALSE(row->isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 2);

    click(find("suppliersButton"));
    ASSERT_TRUE(find("retailSuppliersPage"));
    QQuickItem* name = find("supplierName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Gulf"));
    click(find("deleteSupplierButton"));
    click(find("confirmDeleteSupplierButton"));
    // Deleting a supplier keeps the purchase row and blanks the name on it.
    EXPECT_EQ(db().queryCount(QStringLiteral("SELECT COUNT(*) FROM retail_supplier_purchases WHERE supplierName = ''")), 1);
}

// The search sits in the list's own header: typing narrows the cards under it letter by
// letter, and the field keeps the keys all the way through.
TEST_P(BackofficePage, TypingInTheSearchKeepsTheFieldFocused)
{
    open();
    QQuickItem* page = find("retailPosPage");
    ASSERT_TRUE(page);
    QObject* state = page->findChild<QObject*>(QStringLiteral("pageState"));
    ASSERT_TRUE(state);
    click(find("productSearchInput"));
    ASSERT_TRUE(find("productSearchInput")->hasActiveFocus());

    // A letter at a time, the list redrawn between them as it is for a person typing.
    for (const char letter : {'C', 'h', 'a'})
        typeLetter(letter);
    // Looked up again after the typing, in case the list rebuilt its header and with it the field.
    QQuickItem* search = find("productSearchInput");
    ASSERT_TRUE(search);
    EXPECT_EQ(state->property("searchQuery").toString(), QStringLiteral("Cha"));
    EXPECT_EQ(search->property("text").toString(), QStringLiteral("Cha"));
    EXPECT_TRUE(search->hasActiveFocus()) << "the field lost the keys while typing";
    // "Cha" matches Charger but not Cable.
    EXPECT_EQ(find("productsView")->property("count").toInt(), 1);

    // Two steps back from "Cha" leave "C", which matches both products again.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(state->property("searchQuery").toString(), QStringLiteral("C"));
    EXPECT_TRUE(find("productSearchInput")->hasActiveFocus());
    EXPECT_EQ(find("productsView")->property("count").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Looks, BackofficePage, ::testing::ValuesIn(kLooks), LookName{});

} // namespace
