/*
 * Drives the customer pages in a real window with key presses and clicks, once in Arabic with the
 * light theme and once in English with the dark one. The set-up stores Sara with two tickets owing
 * 10 each and Omar with none; load() then shows the list page inside a stack, and top() and
 * depth() tell which page is open. Keys go to the item that has the focus, so a test gives the
 * focus first and lets the window settle after typing. Outcomes are read both from visible items
 * and from the stored rows. A last test checks the grid's column widths without a window.
 */
#include "customers_fixture.h"

#include "receivables/customers_page_state.h"
#include "receivables_pages.h"
#include "support/outside_markup_probe.h"
#include "support/page_host.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <ostream>

namespace {

const QByteArray kHost = stackHost("qrc:/Korvanta/Receivables/CustomersPage.qml");

class CustomerPages : public ReceivablesPages<CustomersFixture>
{
protected:
    // The look and the rows need the workshop, so they come after the fixture's own set-up.
    // reload() then fills the lists that the pages read, and clearing the snackbars leaves a test
    // only its own messages.
    void SetUp() override
    {
        clickShownOnly = true;
        useBasicStyle();
        CustomersFixture::SetUp();
        showInLook(workshop(), GetParam());
        addCustomer(QStringLiteral("Sara"), phone);
        addCustomer(QStringLiteral("Omar"), QStringLiteral("07702222222"));
        addTicket(QStringLiteral("10000002"), phone, 10, 0, 2000);
        addTicket(QStringLiteral("10000001"), phone, 10, 0, 1000);
        reload();
        snacks->clear();
    }

    bool load(int width = 1366, int height = 900)
    {
        return show(kHost, width, height);
    }
    // Sends one key click per character. toLatin1() gives 0 for a character outside Latin-1, so
    // only Latin text can be typed this way, even when the page is shown in Arabic.
    void type(const QString& typed)
    {
        for (const QChar c : typed)
            QTest::keyClick(loader->window(), c.toLatin1());
        settle();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(loader->window(), k);
        settle();
    }
    // Opens Sara's page and her collection sheet.
    void openSheet()
    {
        // An ASSERT inside this helper leaves only the helper: the calling test goes on after a
        // failure, with the failure already recorded.
        ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
        find("customerSearchField")->forceActiveFocus();
        // The search narrows the grid to Sara's card, typed here in lower case, so Return on the
        // grid opens her page and not Omar's.
        type(QStringLiteral("sara"));
        find("customersGrid")->forceActiveFocus();
        key(Qt::Key_Return);
        ASSERT_EQ(top()->objectName(), QStringLiteral("customerDetailsPage"));
        click(find("collectButton"));
        ASSERT_EQ(top()->objectName(), QStringLiteral("customerCollectionSheet"));
    }

    const QString phone = QStringLiteral("07701111111");
};

// The amount is left at the 20 that two tickets owe, so the receipt has two payment rows. Its
// number 42 is the fixture's first scripted draw.
TEST_P(CustomerPages, CollectionByKeyboardCreatesTheReceiptAndAsksToPrint)
{
    openSheet();
    // The amount field starts on the total owed and has the focus: Enter submits it.
    key(Qt::Key_Return);
    ASSERT_EQ(top()->objectName(), QStringLiteral("customerDetailsPage"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments WHERE receiptNo = '00000042'"), 2);
    QQuickItem* question = find("questionConfirmButton");
    ASSERT_TRUE(question && question->isVisible());
    // "Later": the receipt stays and the page lists it.
    click(find("questionCancelButton"));
    EXPECT_TRUE(loader->find(QStringLiteral("receiptCard")));
    EXPECT_FALSE(find("collectButton")->isVisible()) << "nothing is due any more";
}

// The delete question answered with its own buttons: Cancel keeps the customer, Delete removes
// the row and closes the customer's page.
TEST_P(CustomerPages, DeleteQuestionWritesWhatItsButtonsAnswer)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    find("customerSearchField")->forceActiveFocus();
    type(QStringLiteral("omar"));
    find("customersGrid")->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_EQ(top()->objectName(), QStringLiteral("customerDetailsPage"));
    // Sara and Omar are both stored, so this is 2. Cancelling must leave it at 2 and confirming
    // must bring it to 1, with Omar's row the one that goes.
    const qint64 before = count("SELECT COUNT(*) FROM customers");
    click(find("deleteCustomerButton"));
    click(find("questionCancelButton"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), before);
    click(find("deleteCustomerButton"));
    click(find("questionConfirmButton"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), before - 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE name = 'Omar'"), 0);
    // A depth of 1 means that only the list page is left on the stack.
    EXPECT_EQ(depth(), 1);
    loader->expectNoWarnings();
}

// Sara owes 20 in all, so 25 is refused. A refusal must leave the sheet open with the typed amount
// in place, so that it can be corrected.
TEST_P(CustomerPages, SheetErrorsKeepTheSheetAndItsEntries)
{
    openSheet();
    QQuickItem* amount = find("amountFieldInput");
    ASSERT_TRUE(amount);
    amount->forceActiveFocus();
    // Selects the amount that the field starts with, so that typing replaces it; without this the
    // digits would be added to the ones already there.
    QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("25"));
    key(Qt::Key_Return);
    EXPECT_EQ(top()->objectName(), QStringLiteral("customerCollectionSheet"));
    QQuickItem* error = find("errorText");
    ASSERT_TRUE(error && error->isVisible());
    // The expected text follows the look's language, as the sheet shows its messages in the
    // language of the workshop.
    const bool ar = QByteArray(GetParam().language) == "ar";
    EXPECT_EQ(error->property("text").toString(),
              ar ? QStringLiteral("المبلغ أكبر من إجمالي المتبقي") : QStringLiteral("Amount is greater than total remaining"));
    EXPECT_EQ(amount->property("text").toString(), QStringLiteral("25"));
    // Manual with nothing typed.
    click(find("manualChoice"));
    EXPECT_FALSE(error->isVisible()) << "a change of method clears the complaint";
    amount->forceActiveFocus();
    QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("5"));
    // The amount of 5 is within the debt, but no ticket was given a share of it, so the complaint
    // returns and no row is written.
    click(find("createReceiptButton"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments"), 0);
    // Esc closes without a result.
    key(Qt::Key_Escape);
    EXPECT_EQ(top()->objectName(), QStringLiteral("customerDetailsPage"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM device_payments"), 0);
}

// An incomplete customer: Save takes the keyboard to the first empty field, in view, and
// each message goes once its field is filled.
TEST_P(CustomerPages, RefusedSaveFocusesTheFirstEmptyFieldAndClearsItsMessageWhenFilled)
{
    // The form is opened on its own in a window only 420 high, so that it has to scroll. In a tall
    // window the later check that the focused field is in view would prove nothing.
    root = loader->loadText(stackHost("qrc:/Korvanta/Receivables/CustomerFormPage.qml"), {}, 1000, 420);
    settle();
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // The test is about keyboard focus, so the window is asked to become the active one first.
    loader->window()->requestActivate();
    QQuickItem* save = find("saveButton");
    ASSERT_TRUE(save);
    // Save as a person reaches it: the form scrolled to its end.
    const auto pressSave = [&] {
        QQuickItem* scroll = find("formScroll");
        scroll->setProperty("contentY", std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height()));
        settle();
        click(save);
    };
    pressSave();
    QQuickItem* name = find("nameFieldInput");
    EXPECT_TRUE(name->hasActiveFocus());
    QQuickItem* nameError = find("nameFieldError");
    QQuickItem* phoneError = find("phoneFieldError");
    ASSERT_TRUE(nameError && phoneError);
    EXPECT_TRUE(nameError->isVisible());
    EXPECT_TRUE(phoneError->isVisible());
    // Typed without a click: the letters land in the name field only because the refused save
    // moved the focus there.
    type(QStringLiteral("Lana"));
    EXPECT_FALSE(nameError->isVisible()) << "filled: its message goes";
    EXPECT_TRUE(phoneError->isVisible());
    pressSave();
    EXPECT_TRUE(find("phoneFieldInput")->hasActiveFocus());
    // Maps a one by one square at the field's corner into window coordinates; it has to lie
    // between the top and the bottom edge for the field to count as in view.
    const QRectF at = find("phoneFieldInput")->mapRectToScene(QRectF(0, 0, 1, 1));
    EXPECT_GE(at.top(), 0);
    EXPECT_LE(at.bottom(), loader->window()->height());
    type(QStringLiteral("07703333333"));
    EXPECT_FALSE(phoneError->isVisible());
    loader->expectNoWarnings();
}

TEST_P(CustomerPages, ANameAndATicketThatLookLikeMarkupShowAsTheyRead)
{
    // Rows as a sync writes them: the names are whatever another computer of the workshop (or
    // a hostile copy of its data) holds.
    OutsideMarkupProbe probe;
    ASSERT_TRUE(probe.isListening());
    const QString marked = QStringLiteral("07703333333");
    addCustomer(probe.value(), marked);
    addTicket(QStringLiteral("10000003"), marked, 10, 0, 3000, 1, probe.value());
    reload();
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    const OutsideMarkupProbe::Shown list = probe.shownIn(loader->window());
    // At least one item must show the text as it reads. Without this the check for markup would
    // also pass on a page that does not show the name at all.
    EXPECT_GE(list.plain, 1);
    EXPECT_TRUE(list.asMarkup.isEmpty()) << list.asMarkup.join(u'\n').toStdString();
    find("customerSearchField")->forceActiveFocus();
    // Searched by phone, since the name holds markup characters. The other two numbers begin with
    // 0770111 and 0770222, so this matches the new customer alone.
    type(QStringLiteral("0770333"));
    find("customersGrid")->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_EQ(top()->objectName(), QStringLiteral("customerDetailsPage"));
    const OutsideMarkupProbe::Shown details = probe.shownIn(loader->window());
    EXPECT_GE(details.plain, 1);
    EXPECT_TRUE(details.asMarkup.isEmpty()) << details.asMarkup.join(u'\n').toStdString();

    // A message built from such a name, as the snackbar shows it.
    QmlLoader snackLoader;
    QObject* snackHost = snackLoader.loadText("import QtQuick\nimport Korvanta.AppUi\nItem { SnackBar { objectName: \"snack\" } }",
                                              {}, 800, 300);
    ASSERT_TRUE(snackHost);
    QQuickItem* snack = snackLoader.find(QStringLiteral("snack"));
    ASSERT_TRUE(snack);
    // A function declared in QML without types takes its arguments as QVariant, hence the
    // wrapping. The text is passed both alone and after "Saved ", which is why two plain texts are
    // expected below.
    QMetaObject::invokeMethod(snack, "show", Q_ARG(QVariant, probe.value()), Q_ARG(QVariant, QStringLiteral("Saved ") + probe.value()),
                              Q_ARG(QVariant, false), Q_ARG(QVariant, false), Q_ARG(QVariant, QString()));
    snackLoader.settle();
    const OutsideMarkupProbe::Shown snacked = probe.shownIn(snackLoader.window());
    EXPECT_EQ(snacked.plain, 2);
    EXPECT_TRUE(snacked.asMarkup.isEmpty()) << snacked.asMarkup.join(u'\n').toStdString();

    // Text taken for markup could also load something from outside, so the probe must have heard
    // no request apart from its own control.
    const QStringList requests = probe.requestsBeyondControl(*loader);
    EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
    loader->expectNoWarnings();
    snackLoader.expectNoWarnings();
}

// The runs are named after language and theme, as in ar_light and en_dark.
INSTANTIATE_TEST_SUITE_P(Looks, CustomerPages,
                         ::testing::Values(Look{"ar", "light"}, Look{"en", "dark"}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

struct WidthCase
{
    double width;
    int columns;
};

// The width of 1340 itself belongs to the three-column side, and 1339.9 does not. The shape of a
// cell changes at the same width, from 2.75 to 3.35, so a new limit has to be set for both.
TEST(CustomersGrid, BreaksToThreeColumnsAt1340)
{
    for (const WidthCase c : {WidthCase{1339.9, 2}, WidthCase{1340, 3}, WidthCase{1600, 3}, WidthCase{800, 2}})
        EXPECT_EQ(CustomersPageState::columnsForWidth(c.width), c.columns) << c.width;
    EXPECT_DOUBLE_EQ(CustomersPageState::cellAspectForWidth(1340), 3.35);
    EXPECT_DOUBLE_EQ(CustomersPageState::cellAspectForWidth(1339), 2.75);
}

} // namespace
