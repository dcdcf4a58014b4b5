/*
 * Drives the installments page with mouse and keyboard and checks both what it shows and what
 * reaches the store. A test seeds plans or products, loads the page, clicks, and runs the page's
 * open and close timers by hand with elapse. Dialog input goes through real key events or through
 * the InstallmentDialogState found in the loaded page. Each test runs once per Look, and most end
 * by requiring that QML gave no warnings.
 */
#include "installments_fixture.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/installments/installment_dialog_state.h"
#include "receivables_pages.h"
#include "support/page_host.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

namespace {

constexpr qint64 kDay = 86'400'000;
const QByteArray kHost = stackHost("qrc:/Korvanta/Receivables/Installments/InstallmentsPage.qml");

// Adds the debt and reminder objects to the page fixture. The page reaches both through their QML
// instances, so they must outlive the loaded page.
class InstallmentPages : public ReceivablesPages<InstallmentsFixture>
{
protected:
    // The order matters: the operations need the workshop from the base SetUp, the reminders hold
    // on to the debts, and both are registered before any page loads. Messages raised during setup
    // are cleared last, so a test starts with none.
    void SetUp() override
    {
        useBasicStyle();
        InstallmentsFixture::SetUp();
        debts = std::make_unique<DebtOperations>(workshop());
        DebtOperations::setQmlInstance(debts.get());
        reminders = std::make_unique<DebtReminders>(workshop(), *debts);
        DebtReminders::setQmlInstance(reminders.get());
        showInLook(workshop(), GetParam());
        snacks->clear();
    }
    // Takes things down in reverse. The loader goes first, so no live page is bound to an object
    // being destroyed, and each QML instance is unset before its object is freed.
    void TearDown() override
    {
        loader.reset();
        DebtReminders::setQmlInstance(nullptr);
        reminders.reset();
        DebtOperations::setQmlInstance(nullptr);
        debts.reset();
        InstallmentsFixture::TearDown();
    }

    // False when the page did not load, so callers assert on it and print the warnings.
    bool load()
    {
        return show(kHost, 1366, 900);
    }
    // Runs a page's timer to its end now, as its 16 ms elapsing would: a Qt Quick timer counts
    // on the wall clock, which a test never sleeps on.
    void elapse(const char* timerName)
    {
        QObject* timer = root->findChild<QObject*>(QLatin1String(timerName));
        ASSERT_TRUE(timer) << timerName;
        // Proves that the click before it started the timer. Without this check, firing the signal
        // by hand would hide a button that is not wired up. A failed assertion leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(timer->property("running").toBool()) << timerName << " was not started";
        // Stopped before the signal is raised, so the timer does not fire a second time on its
        // own.
        timer->setProperty("running", false);
        QMetaObject::invokeMethod(timer, "triggered");
        settle();
    }
    std::string warnings() const { return loader->warnings().join(QLatin1Char('\n')).toStdString(); }

    std::unique_ptr<DebtOperations> debts;
    std::unique_ptr<DebtReminders> reminders;
};


TEST_P(InstallmentPages, EmptyPageShowsZeroFigures)
{
    ASSERT_TRUE(load()) << warnings();
    QQuickItem* empty = find(QStringLiteral("plansEmpty"));
    ASSERT_TRUE(empty && empty->isVisible());
    EXPECT_EQ(empty->property("message").toString(), text("لا توجد خطط تقسيط حالياً", "No installment plans yet"));
    EXPECT_EQ(find(QStringLiteral("bannerCount"))->property("text").toString(), QStringLiteral("0"));
    EXPECT_EQ(find(QStringLiteral("bannerTotal"))->property("text").toString(), workshop().regional()->formatMoney(0));
    EXPECT_TRUE(find(QStringLiteral("titleBar"))->isVisible());
    EXPECT_TRUE(loader->warnings().isEmpty()) << warnings();
}

// Paying 200 of 200 leaves nothing owed. pay only adds a row and does not end the plan, so the
// card is still there, with its payment button off and the term at 2/2, while the banner counts no
// plan. The phone is two spaces, so the test covers a number that is blank without being empty.
TEST_P(InstallmentPages, APaidOffPlanCannotTakeAPaymentAndABlankPhoneHasNoChat)
{
    const InstallmentPlanModel plan = addPlan(200, 2, clock.nowMs() - kDay, 0, QStringLiteral("  "));
    pay(plan, 200, clock.nowMs());
    ASSERT_TRUE(load()) << warnings();
    QQuickItem* card = find(QStringLiteral("planCard0"));
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->findChild<QQuickItem*>(QStringLiteral("planPaymentButton"))->isEnabled());
    EXPECT_FALSE(card->findChild<QQuickItem*>(QStringLiteral("planWhatsAppButton"))->isEnabled());
    EXPECT_EQ(find(QStringLiteral("bannerCount"))->property("text").toString(), QStringLiteral("0"));
    EXPECT_EQ(card->findChild<QQuickItem*>(QStringLiteral("planTerm"))->property("text").toString(), QStringLiteral("2/2"));
    EXPECT_TRUE(loader->warnings().isEmpty()) << warnings();
}

TEST_P(InstallmentPages, SavePlanWaitsForAValidPlanAndADoubleClickMakesOnePlan)
{
    const qint64 cable = addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 5, 100);
    ASSERT_TRUE(load()) << warnings();
    click(find(QStringLiteral("createInstallmentButton")));
    elapse("openDialogTimer");
    // The dialog state may hang under the window's content item or under the page root, so both
    // are searched.
    auto* dialog = loader->window()->contentItem()->findChild<InstallmentDialogState*>(QStringLiteral("dialogState"));
    if (!dialog)
        dialog = root->findChild<InstallmentDialogState*>(QStringLiteral("dialogState"));
    ASSERT_TRUE(dialog);
    QQuickItem* save = find(QStringLiteral("savePlanButton"));
    ASSERT_TRUE(save && save->isVisible());
    // Nothing is chosen yet. The steps below add the product and then the name, checking Save
    // after each, so it is clear which one opens it.
    EXPECT_FALSE(save->isEnabled());
    dialog->selection()->setProductQuantities({{cable, 2}});
    settle();
    EXPECT_FALSE(save->isEnabled());  // no customer name yet
    dialog->customer()->setName(QStringLiteral("Sara"));
    settle();
    ASSERT_TRUE(save->isEnabled());
    const QPointF centre = save->mapToScene(QPointF(save->width() / 2, save->height() / 2));
    // Both clicks arrive before closeDialogTimer is run below, so the second one meets a dialog
    // that has not closed yet. A save that did not guard itself would store two plans here.
    QTest::mouseDClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    elapse("closeDialogTimer");
    EXPECT_EQ(count("installment_plans"), 1);
    ASSERT_EQ(workshop().lists().money().installmentPlans().size(), 1u);
    // The title comes from the product name and its chosen quantity, here 2.
    EXPECT_EQ(workshop().lists().money().installmentPlans().front().title, QStringLiteral("Cable x2"));
    EXPECT_TRUE(find(QStringLiteral("planCard0")));
    EXPECT_TRUE(loader->warnings().isEmpty()) << warnings();
}

// A term typed as "1.5" stays in the field with the note under it, and Save stays shut: it is
// no plan of 15 months.
TEST_P(InstallmentPages, TermThatIsNotAWholeNumberShowsTheNoteAndMakesNoPlan)
{
    const qint64 cable = addProduct(QStringLiteral("Cable"), QStringLiteral("C-1"), 5, 100);
    ASSERT_TRUE(load()) << warnings();
    click(find(QStringLiteral("createInstallmentButton")));
    elapse("openDialogTimer");
    auto* dialog = loader->window()->contentItem()->findChild<InstallmentDialogState*>(QStringLiteral("dialogState"));
    if (!dialog)
        dialog = root->findChild<InstallmentDialogState*>(QStringLiteral("dialogState"));
    ASSERT_TRUE(dialog);
    dialog->selection()->setProductQuantities({{cable, 1}});
    dialog->customer()->setName(QStringLiteral("Sara"));
    settle();
    QQuickItem* save = find(QStringLiteral("savePlanButton"));
    // Save must be open at this point, so that its closing later can only come from the term.
    ASSERT_TRUE(save && save->isEnabled());

    QQuickItem* term = find(QStringLiteral("termFieldInput"));
    ASSERT_TRUE(term);
    term->forceActiveFocus();
    // Select all and delete, so the typed text replaces the suggested term and is not added to it.
    QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(loader->window(), Qt::Key_Backspace);
    for (const char c : {'1', '.', '5'})
        QTest::keyClick(loader->window(), c);
    settle();
    EXPECT_EQ(term->property("text").toString(), QStringLiteral("1.5"));
    QQuickItem* note = find(QStringLiteral("termFieldError"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->property("text").toString(), workshop().tr(QStringLiteral("أدخل عدداً صحيحاً بالأرقام فقط"), QStringLiteral("Enter a whole number, digits only")));
    EXPECT_FALSE(save->isEnabled());
    // The mouse event is sent to the button's place even though it is disabled. No plan may come
    // of it, and no close timer is run because the dialog stays open.
    click(save);
    EXPECT_EQ(count("installment_plans"), 0);

    term->forceActiveFocus();
    QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(loader->window(), Qt::Key_Backspace);
    QTest::keyClick(loader->window(), '6');
    settle();
    // The same note item is checked again: correcting the term hides it and opens Save without
    // reopening the dialog.
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(save->isEnabled());
    click(save);
    elapse("closeDialogTimer");
    ASSERT_EQ(workshop().lists().money().installmentPlans().size(), 1u);
    EXPECT_EQ(workshop().lists().money().installmentPlans().front().months, 6);
    EXPECT_TRUE(loader->warnings().isEmpty()) << warnings();
}

// The plan card's dialogs answered with their own buttons: Save records the suggested
// payment, "Cancel plan" ends the plan and keeps its payments; their quiet buttons write nothing.
TEST_P(InstallmentPages, PlanDialogsWriteWhatTheirButtonsAnswer)
{
    // 300 over 3 months makes a monthly amount of 100, with the first payment a day overdue.
    addPlan(300, 3, clock.nowMs() - kDay);
    ASSERT_TRUE(load()) << warnings();
    // Looks the card up afresh on each call, because a write reloads the plans and may rebuild the
    // cards, leaving a kept pointer dangling. A missing card gives null, which click reports as a
    // failure.
    auto planButton = [&](const char* name) {
        QQuickItem* card = find(QStringLiteral("planCard0"));
        return card ? card->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    };

    click(planButton("planPaymentButton"));
    click(find(QStringLiteral("paymentCancelButton")));
    EXPECT_EQ(count("installment_payments"), 0);
    // More than remains: refused, and the keyboard stays in the amount with its figure selected,
    // so the next figure typed replaces it.
    click(planButton("planPaymentButton"));
    {
        QQuickItem* amount = find(QStringLiteral("paymentAmountFieldInput"));
        ASSERT_TRUE(amount && amount->hasActiveFocus());
        // The figure already in the field is selected first, so the keys make 9999 and not a
        // longer number. That is far above the 300 owed.
        QTest::keyClick(loader->window(), Qt::Key_A, Qt::ControlModifier);
        for (const char c : {'9', '9', '9', '9'})
            QTest::keyClick(loader->window(), c);
        click(find(QStringLiteral("paymentSaveButton")));
        EXPECT_TRUE(find(QStringLiteral("paymentSaveButton"))->isVisible()) << "the dialog stays";
        EXPECT_TRUE(amount->hasActiveFocus()) << "the focus left the amount";
        EXPECT_EQ(amount->property("selectedText").toString(), QStringLiteral("9999"));
        click(find(QStringLiteral("paymentCancelButton")));
    }
    click(planButton("planPaymentButton"));
    click(find(QStringLiteral("paymentSaveButton")));
    // Exactly one row also shows that neither the cancelled nor the refused payment was stored.
    EXPECT_EQ(count("installment_payments"), 1);

    click(planButton("planCancelButton"));
    click(find(QStringLiteral("cancelBackButton")));
    // Going back must leave the plan active; only the confirm button below may end it.
    EXPECT_EQ(count("installment_plans WHERE isActive = 1"), 1);
    click(planButton("planCancelButton"));
    click(find(QStringLiteral("cancelConfirmButton")));
    EXPECT_EQ(count("installment_plans WHERE isActive = 1"), 0);
    EXPECT_EQ(count("installment_payments"), 1);
    EXPECT_TRUE(loader->warnings().isEmpty()) << warnings();
}

TEST_P(InstallmentPages, StopChangesTheProgressTextAtOnce)
{
    ASSERT_TRUE(load()) << warnings();
    // The sending state is set by hand, so no message is sent and the test controls when sending
    // ends.
    reminders->setIsSendingInstallmentReminders(true);
    reminders->setInstallmentReminderProgressText(QStringLiteral("Sent 1 of 3. Next in 20 seconds."));
    click(find(QStringLiteral("reminderBell")));
    QQuickItem* stop = find(QStringLiteral("stopRemindersButton"));
    ASSERT_TRUE(stop && stop->isVisible());
    // The monthly switch is locked while reminders are going out.
    EXPECT_FALSE(find(QStringLiteral("monthlySwitch"))->isEnabled());
    click(stop);
    // Stop only asks for an end. The flag is set and the text changes at once, while the sending
    // state stays on until it is cleared below.
    EXPECT_TRUE(reminders->installmentReminderCancelRequested());
    EXPECT_EQ(find(QStringLiteral("reminderProgress"))->property("text").toString(),
              text("سيتم إيقاف الإرسال بعد الرسالة الحالية.", "Sending will stop after the current message."));
    reminders->setIsSendingInstallmentReminders(false);
    EXPECT_TRUE(loader->warnings().isEmpty()) << warnings();
}

// Two looks cover both languages and both themes without running all four pairs. The suffixes come
// out as en_light and ar_dark.
INSTANTIATE_TEST_SUITE_P(Looks, InstallmentPages,
                         ::testing::Values(Look{"en", "light"}, Look{"ar", "dark"}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

} // namespace
