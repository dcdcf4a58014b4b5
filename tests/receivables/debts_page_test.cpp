/*
 * Drives the debts page in a real window with clicks and key presses, and checks what it shows and
 * what reaches the database. The fixture first builds the store and the workshop, then publishes a
 * DebtReminders object for QML, then sets the language and theme. A test that needs data writes
 * it, has the workshop load it again, and only then shows the page. The tests run once in light
 * English and once in dark Arabic.
 */
#include "data/app_database.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "support/operations_fixture.h"
#include "data/external_debt_store.h"
#include "receivables_pages.h"
#include "support/page_host.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <ostream>

namespace {

const QByteArray kHost = stackHost("qrc:/Korvanta/Receivables/DebtsPage.qml");

class DebtPages : public ReceivablesPages<OperationsFixture<DebtOperations>>
{
protected:
    // The base set-up comes before workshop() and ops() are used to build the reminders, and the
    // QML instance is set before any test loads the page. Clearing snacks last leaves no message
    // from the set-up for the test to find.
    void SetUp() override
    {
        useBasicStyle();
        OperationsFixture<DebtOperations>::SetUp();
        reminders = std::make_unique<DebtReminders>(workshop(), ops());
        DebtReminders::setQmlInstance(reminders.get());
        showInLook(workshop(), GetParam());
        snacks->clear();
    }
    // Goes backwards through the set-up: the page is dropped while the reminders still exist, the
    // QML pointer is withdrawn before its object is freed, and the base goes last because the
    // reminders were built on it.
    void TearDown() override
    {
        loader.reset();
        DebtReminders::setQmlInstance(nullptr);
        reminders.reset();
        OperationsFixture<DebtOperations>::TearDown();
    }


    bool load(int width = 1366)
    {
        return show(kHost, width, 900);
    }
    // Stores a ticket with status 3 and nothing paid, so all of owed is open. The insert goes
    // straight to the store, hence the reload, without which the workshop would not have read it.
    void addTicket(const QString& phone, double owed)
    {
        DeviceModel d;
        d.ticketId = QStringLiteral("55");
        d.customerName = QStringLiteral("Omar");
        d.customerPhone = phone;
        d.deviceModel = QStringLiteral("Galaxy");
        d.status = 3;
        d.estimatedCost = owed;
        d.createdAt = 1000;
        d.updatedAt = 1000;
        store().tickets().insertDevice(d);
        workshop().loadData();
    }

    std::unique_ptr<DebtReminders> reminders;
};


TEST_P(DebtPages, EmptyStatesForAllAndForATab)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* empty = find(QStringLiteral("debtsEmpty"));
    ASSERT_TRUE(empty && empty->isVisible());
    EXPECT_EQ(empty->property("message").toString(), text("لا توجد ديون حالياً", "No debts at the moment"));
    EXPECT_EQ(empty->property("icon").toString(), QStringLiteral("check-circle"));
    click(find(QStringLiteral("debtTab2")));
    // Looked up again after the click instead of reusing the earlier pointer. The message now has
    // to name the chosen tab.
    EXPECT_EQ(find(QStringLiteral("debtsEmpty"))->property("message").toString(),
              text("لا توجد ديون ضمن تبويب قطع غيار", "No debts in Spare parts tab"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(find(QStringLiteral("debtTab%1Count").arg(i))->property("text").toString(), QStringLiteral("0"));
    EXPECT_TRUE(loader->warnings().isEmpty()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_P(DebtPages, ToolbarStacksBelow560)
{
    ASSERT_TRUE(load(600)) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* toolbar = find(QStringLiteral("debtToolbar"));
    ASSERT_TRUE(toolbar);
    // The toolbar is 40 narrower than the window, so 600 lands exactly on the limit, which must
    // not stack yet, and 599 gives 559, which must.
    EXPECT_DOUBLE_EQ(toolbar->width(), 560.0);
    EXPECT_FALSE(toolbar->property("stacked").toBool());
    qobject_cast<QQuickItem*>(root)->setWidth(599);
    settle();
    EXPECT_TRUE(toolbar->property("stacked").toBool());
    bool stacked = false;
    // Asks the rule directly just under the limit, a width the window steps above do not try.
    // stacked starts false, so a call that fails to run fails the test too.
    QMetaObject::invokeMethod(pageState(), "isToolbarStacked", Q_RETURN_ARG(bool, stacked), Q_ARG(double, 559.9));
    EXPECT_TRUE(stacked);
}

// The payment dialog answered with its own buttons: Save writes the amount offered (the whole
// balance), Cancel writes nothing.
TEST_P(DebtPages, PaymentDialogWritesWhatItsButtonsAnswer)
{
    ExternalDebtModel debt;
    debt.creditorName = QStringLiteral("Omar");
    debt.creditorPhone = QStringLiteral("07701234567");
    debt.title = QStringLiteral("Loan");
    debt.totalAmount = 120;
    debt.isActive = true;
    debt.createdAt = 1000;
    debt.updatedAt = 1000;
    ExternalDebtStore::insertExternalDebt(store(), debt);
    workshop().loadData();
    ASSERT_TRUE(load());
    auto payButton = [&] {
        QQuickItem* card = find(QStringLiteral("debtCard0"));
        return card ? card->findChild<QQuickItem*>(QStringLiteral("paymentButton")) : nullptr;
    };
    // Reads the table, not the page, so it shows what was really written. COALESCE turns the NULL
    // that SUM gives for no rows into 0.
    const auto paid = [&] {
        return db().queryCount(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM external_debt_payments"));
    };
    click(payButton());
    click(find(QStringLiteral("paymentCancelButton")));
    EXPECT_EQ(paid(), 0);
    // More than remains: refused, and the keyboard stays in the amount with its figure selected,
    // so the next figure typed replaces it.
    click(payButton());
    {
        QQuickItem* amount = find(QStringLiteral("paymentAmountFieldInput"));
        ASSERT_TRUE(amount && amount->hasActiveFocus());
        // Selects the figure already offered, so that the typed 9999 replaces it and does not run
        // on after it.
        QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
        for (const char c : {'9', '9', '9', '9'})
            QTest::keyClick(loader->window(), c);
        click(find(QStringLiteral("paymentSaveButton")));
        EXPECT_TRUE(find(QStringLiteral("paymentSaveButton"))->isVisible()) << "the dialog stays";
        EXPECT_TRUE(amount->hasActiveFocus()) << "the focus left the amount";
        EXPECT_EQ(amount->property("selectedText").toString(), QStringLiteral("9999"));
        click(find(QStringLiteral("paymentCancelButton")));
    }
    click(payButton());
    click(find(QStringLiteral("paymentSaveButton")));
    // Exactly 120 shows two things: the refused 9999 wrote nothing, and the reopened dialog
    // offered the balance afresh and not the figure typed before.
    EXPECT_EQ(paid(), 120);
    EXPECT_TRUE(loader->warnings().isEmpty()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_P(DebtPages, WhatsAppIsOffForABlankPhone)
{
    // Three spaces, not an empty text: the button has to treat them as no phone, while the card
    // and the tab's count still include the debt.
    addTicket(QStringLiteral("   "), 90);
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* card = find(QStringLiteral("debtCard0"));
    ASSERT_TRUE(card);
    QQuickItem* whatsapp = card->findChild<QQuickItem*>(QStringLiteral("whatsAppButton"));
    ASSERT_TRUE(whatsapp);
    EXPECT_FALSE(whatsapp->isEnabled());
    EXPECT_EQ(card->findChild<QQuickItem*>(QStringLiteral("partyName"))->property("text").toString(), QStringLiteral("Omar"));
    EXPECT_EQ(find(QStringLiteral("debtTab1Count"))->property("text").toString(), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Looks, DebtPages,
                         ::testing::Values(Look{"en", "light"}, Look{"ar", "dark"}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

} // namespace
