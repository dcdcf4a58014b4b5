/*
 * Loads the ticket details page in a real window over a real store and drives it in three ways:
 * through its state object, by keys, and by mouse clicks on its buttons. Tickets are saved first
 * and loaded into the controller, then the page opens on the row id. Each step is followed by
 * settle(), so that bindings and dialogs have caught up before the next check. The results are
 * read from the page, from its state object or from the store's tables, and each test ends by
 * expecting no QML warnings.
 */
#include "tickets/device_details_state.h"
#include "tickets/ticket_fixture.h"
#include "tickets/rules/ticket_rules.h"

#include "support/looks.h"
#include "support/named_case.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <ostream>

namespace {

const QUrl kPage(QStringLiteral("qrc:/Korvanta/Tickets/DeviceDetailsPage.qml"));

} // namespace

// A ticket with everything the page can show: payments (one by a collection receipt), a
// returned and a lost part, a warranty, a pattern lock, a technician slot and two photos, one
// of them unreadable.
class DetailsPageFixture : public TicketFixture
{
protected:
    // Returns the row id the page is opened with. The amounts leave a balance of 130: 250
    // estimated, less 50 paid at intake, less the payments of 40 and 30 added below.
    qint64 storeFullTicket()
    {
        const QString photo = path(QStringLiteral("documents/device_images/front.png"));
        // QImage::save does not create folders, so the folder has to exist first.
        QDir().mkpath(QFileInfo(photo).absolutePath());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(photo);
        DeviceModel d = ticket(QStringLiteral("10000042"));
        d.estimatedCost = 250;
        d.paid = 50;
        d.partCost = 80;
        d.partName = QStringLiteral("Screen + Battery");
        d.intakePowerState = 1;
        d.hasDeviceLock = true;
        d.deviceLockType = 1;
        d.deviceLockCode = QStringLiteral("1-2-3-6-9");
        d.hasAttachments = true;
        d.attachments = {QStringLiteral("charger"), QStringLiteral("case")};
        d.warrantyUntilAt = clock.nowMs() + 30 * kMsPerDay;
        d.warrantyNote = QStringLiteral("Screen only");
        d.technicianName = QStringLiteral("Omar");
        d.technicianPhone = QStringLiteral("07501112222");
        d.technicianScheduledAt = clock.nowMs() + 3'600'000;
        d.technicianDurationMin = 90;
        d.note = QStringLiteral("Customer waits for a call");
        d.imagePaths = {photo, writeFile(QStringLiteral("documents/device_images/broken.jpg"))};
        EXPECT_TRUE(operations->saveDevice(d));
        // The row id is read back by ticket number, because the model saved above does not carry
        // it.
        const qint64 id = *operations->getDeviceByTicketId(d.ticketId)->id;
        // Written straight to the table, which allows a row with a receipt number beside one
        // without. The second is a millisecond later, so that the order by time is definite.
        db().database().execute(QStringLiteral("INSERT INTO device_payments (deviceId, amount, createdAt, receiptNo, "
                                               "distributionMethod) VALUES (?, 40, ?, '', ''), (?, 30, ?, 'R-12', 'equal')"),
                                {id, clock.nowMs(), id, clock.nowMs() + 1});
        // One damage row for each resolution, of 20 each, so the page has both a returned and a
        // lost part to show.
        for (const char* resolution : {"return_to_supplier", "workshop_loss"}) {
            db().database().execute(
                QStringLiteral("INSERT INTO inventory_damages (itemId, deviceId, deviceTicketId, itemName, supplierName, "
                               "supplierPhone, quantity, unitCost, totalCost, resolution, note, damagedAt, createdAt) "
                               "VALUES (1, ?, '10000042', 'Screen', '', '', 1, 20, 20, ?, '', ?, ?)"),
                {id, QString::fromLatin1(resolution), clock.nowMs(), clock.nowMs()});
        }
        // The SQL above went past the controller, so it loads the store again before a page is
        // opened on it.
        workshop().loadData();
        return id;
    }
};

class DeviceDetailsPageView : public DetailsPageFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // The controls style has to be chosen before any QML using Qt Quick Controls is loaded.
        useBasicStyle();
        DetailsPageFixture::SetUp();
        // The look is applied to the controller, so the base fixture must be set up first.
        showInLook(workshop(), GetParam());
    }
};

TEST_P(DeviceDetailsPageView, EveryBlockAndDialogLoadsWithoutWarnings)
{
    const qint64 id = storeFullTicket();
    QmlLoader loader;
    // A QML number is a double, which holds whole row ids exactly up to 2^53.
    QObject* page = loader.load(kPage, {{QStringLiteral("rowId"), double(id)}});
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    loader.settle();
    auto* state = page->findChild<DeviceDetailsState*>(QStringLiteral("pageState"));
    ASSERT_TRUE(state);
    // An item that was never created and one that is hidden both count as not shown, since a block
    // may be loaded on demand.
    auto shown = [&](const char* name) {
        QQuickItem* item = loader.find(QString::fromLatin1(name));
        return item && item->isVisible();
    };
    for (const char* block : {"badgeRow", "moneyBox", "profitBox", "photoRow", "statusPills", "contactBox",
                              "callTechnicianButton"})
        EXPECT_TRUE(shown(block)) << block;
    EXPECT_FALSE(shown("noPayments"));

    // Right to left, the back button stands at the right end of the bar.
    QQuickItem* back = loader.find(QStringLiteral("backButton"));
    QQuickItem* edit = loader.find(QStringLiteral("editPill"));
    // Of the languages in the table below, English alone runs left to right; "ar" and "ckb" expect
    // the mirrored bar.
    const bool rtl = QLatin1String(GetParam().language) != QLatin1String("en");
    EXPECT_EQ(back->mapToScene({0, 0}).x() > edit->mapToScene({0, 0}).x(), rtl);

    // The ticket still owes 130, so choosing status 3 asks how to settle instead of changing the
    // status at once.
    state->chooseStatus(3);
    loader.settle();
    EXPECT_TRUE(shown("cashOption"));
    // The answer swaps one dialog for the next: the cash option goes and the installment preview
    // takes its place.
    state->answerSettlement(DeviceDetailsState::InstallRemaining);
    loader.settle();
    EXPECT_FALSE(shown("cashOption"));
    EXPECT_TRUE(shown("installmentPreview"));
    // Both modes are shown, and then the term is left blank, so that the preview's bindings also
    // run without a usable number.
    state->installment()->setInstallmentMode(1);
    loader.settle();
    state->installment()->setInstallmentMode(2);
    state->installment()->setTermText(QString());
    loader.settle();
    state->cancelDialog();
    loader.settle();
    EXPECT_FALSE(shown("installmentPreview"));

    state->openPaymentDialog();
    loader.settle();
    EXPECT_TRUE(shown("paymentAmount"));
    // Confirming a blank amount exercises the refusal; cancelDialog() then closes the dialog, so
    // the delete request starts from a page with none open.
    state->setPaymentAmountText(QString());
    state->confirmPayment();
    loader.settle();
    state->cancelDialog();

    // The request only opens the confirmation. After the cancel the ticket must still be in the
    // table.
    state->requestDelete();
    loader.settle();
    EXPECT_TRUE(shown("confirmDeleteButton"));
    state->cancelDialog();
    loader.settle();
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, DeviceDetailsPageView,
                         ::testing::Values(Look{"ar", "light"}, Look{"ar", "dark"}, Look{"en", "light"},
                                           Look{"en", "dark"}, Look{"ckb", "light"}, Look{"ckb", "dark"}),
                         [](const auto& info) {
                             // Gives names such as "ar_light"; GoogleTest accepts only letters,
                             // digits and underscores in them.
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

class DeviceDetailsPageKeys : public DetailsPageFixture
{
};

TEST_F(DeviceDetailsPageKeys, EscapeInADialogCancelsItAndThePaymentIsTypedAndConfirmedByKeys)
{
    useBasicStyle();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    const qint64 id = storeFullTicket();
    QmlLoader loader;
    QObject* page = loader.load(kPage, {{QStringLiteral("rowId"), double(id)}});
    ASSERT_TRUE(page);
    // Key presses need an active window for the focused item to receive them.
    loader.window()->requestActivate();
    auto* state = page->findChild<DeviceDetailsState*>(QStringLiteral("pageState"));

    state->chooseStatus(3);
    loader.settle();
    QTest::keyClick(loader.window(), Qt::Key_Escape);
    loader.settle();
    EXPECT_TRUE(state->pendingDialog().isEmpty());
    // Read from the store and not from the page, to show that Escape left the saved status alone.
    EXPECT_EQ(operations->getDeviceById(id)->status, 0);

    state->openPaymentDialog();
    loader.settle();
    QQuickItem* amount = loader.find(QStringLiteral("paymentAmountInput"));
    ASSERT_TRUE(amount);
    EXPECT_TRUE(amount->hasActiveFocus());
    // Selects whatever the amount field already holds, so that the typed 25 replaces it and is not
    // added to it.
    QTest::keyClick(loader.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(loader.window(), Qt::Key_2);
    QTest::keyClick(loader.window(), Qt::Key_5);
    QTest::keyClick(loader.window(), Qt::Key_Return);
    loader.settle();
    EXPECT_TRUE(state->pendingDialog().isEmpty());
    // The balance of 130 less the 25 just typed gives 105, compared in the formatted form the page
    // shows.
    EXPECT_EQ(state->ticket()->dueText(), workshop().regional()->formatMoney(250 - 50 - 70 - 25));
    loader.expectNoWarnings();
}

// A payment over the balance is refused with "Amount is greater than remaining" and the keyboard
// stays in the amount, its figure selected, whether Enter or the confirm button was pressed: the
// next figure typed replaces it and is confirmed.
TEST_F(DeviceDetailsPageKeys, ARefusedAmountKeepsTheFocusInTheAmount)
{
    useBasicStyle();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    const qint64 id = storeFullTicket();
    QmlLoader loader;
    QObject* page = loader.load(kPage, {{QStringLiteral("rowId"), double(id)}}, 1366, 900);
    ASSERT_TRUE(page);
    loader.window()->requestActivate();
    auto* state = page->findChild<DeviceDetailsState*>(QStringLiteral("pageState"));
    ASSERT_TRUE(state);
    // Selects all before typing, so the figures replace the field's content in each round of the
    // loop below.
    const auto typeAmount = [&](const char* figures) {
        QTest::keyClick(loader.window(), Qt::Key_A, Qt::ControlModifier);
        for (const char* c = figures; *c; ++c)
            QTest::keyClick(loader.window(), *c);
        loader.settle();
    };

    state->openPaymentDialog();
    loader.settle();
    QQuickItem* amount = loader.find(QStringLiteral("paymentAmountInput"));
    ASSERT_TRUE(amount && amount->hasActiveFocus());
    // Both rounds use the same open dialog, so the button is tried on the state that the refusal
    // by Enter left behind.
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "confirm button" : "Enter");
        // 999 is above the balance of 130, so neither way of confirming may record it.
        typeAmount("999");
        if (byButton) {
            QQuickItem* confirm = loader.find(QStringLiteral("paymentConfirm"));
            ASSERT_TRUE(confirm);
            // The click is given in window coordinates, so the button's centre is mapped from the
            // item to the scene.
            QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier,
                              confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
        } else {
            QTest::keyClick(loader.window(), Qt::Key_Return);
        }
        loader.settle();
        EXPECT_EQ(state->pendingDialog(), QStringLiteral("payment"));
        EXPECT_EQ(state->paymentError(), QStringLiteral("Amount is greater than remaining"));
        EXPECT_TRUE(amount->hasActiveFocus()) << "the focus left the amount";
        // Equal texts mean the whole figure is selected, not just a part of it.
        EXPECT_EQ(amount->property("selectedText").toString(), amount->property("text").toString());
    }
    // No Ctrl+A this time: 25 replaces 999 only because the refusal left it selected. Without the
    // selection the field would hold both figures and be refused again.
    for (const char* c = "25"; *c; ++c)
        QTest::keyClick(loader.window(), *c);
    QTest::keyClick(loader.window(), Qt::Key_Return);
    loader.settle();
    EXPECT_TRUE(state->pendingDialog().isEmpty());
    EXPECT_EQ(state->ticket()->dueText(), workshop().regional()->formatMoney(250 - 50 - 70 - 25));
    loader.expectNoWarnings();
}

// The ticket's dialogs answered with their own buttons, pressed with the mouse as a person does;
// what the store holds afterwards is what counts.
struct DialogAnswerCase : NamedCase
{
    std::vector<const char*> presses;  // objectNames, in order
    // Tickets and plans are totals in the store, while payments count only the rows added by the
    // presses. The status is compared only when a ticket is left.
    qint64 ticketsAfter;
    qint64 paymentsAfter;
    int statusAfter;
    qint64 plansAfter;
};

class DeviceDetailsDialogAnswers : public DetailsPageFixture, public ::testing::WithParamInterface<DialogAnswerCase>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        DetailsPageFixture::SetUp();
    }
    void press(QmlLoader& loader, const char* name)
    {
        // Settling first lets a dialog opened by the previous press finish appearing, so that its
        // button is found, visible and in its final place.
        loader.settle();
        QQuickItem* item = loader.find(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader.settle();
    }
};

TEST_P(DeviceDetailsDialogAnswers, StoreHoldsWhatTheButtonsAnswered)
{
    // This ticket owes 200 and has no photos, parts or lock, because these cases need just a
    // balance to settle.
    DeviceModel d = ticket(QStringLiteral("10000077"));
    d.estimatedCost = 250;
    d.paid = 50;
    ASSERT_TRUE(operations->saveDevice(d));
    const qint64 id = *operations->getDeviceByTicketId(d.ticketId)->id;
    workshop().loadData();
    // Taken after saving, so that any row made for the 50 paid at intake is not counted as an
    // answer.
    const qint64 paymentsBefore = count(QStringLiteral("device_payments"));

    QmlLoader loader;
    // The window is tall so that the pills and dialog buttons lie inside it, where a mouse click
    // can reach them.
    QObject* page = loader.load(kPage, {{QStringLiteral("rowId"), double(id)}}, 1366, 1400);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    for (const char* name : GetParam().presses)
        press(loader, name);
    auto* state = page->findChild<DeviceDetailsState*>(QStringLiteral("pageState"));
    ASSERT_TRUE(state);
    // Each sequence must end with its dialog answered; one left open would mean that the last
    // button did nothing.
    EXPECT_TRUE(state->pendingDialog().isEmpty()) << "a dialog is still waiting";

    EXPECT_EQ(count(QStringLiteral("devices")), GetParam().ticketsAfter);
    EXPECT_EQ(count(QStringLiteral("device_payments")) - paymentsBefore, GetParam().paymentsAfter);
    EXPECT_EQ(count(QStringLiteral("installment_plans")), GetParam().plansAfter);
    // A deleted ticket has no row left, and the lookup's result could not be dereferenced.
    if (GetParam().ticketsAfter > 0) {
        EXPECT_EQ(operations->getDeviceById(id)->status, GetParam().statusAfter);
    }
    loader.expectNoWarnings();
}

// The figures after the presses are tickets, added payments, status and plans. Cash on delivery
// gives 1, 1, 3, 0: the ticket stays, one payment is added and the status becomes 3. Installments
// give 1, 0, 3, 1, a plan in place of a payment. Cancelling at any dialog leaves status 0 and adds
// nothing, even after the installment option was chosen.
INSTANTIATE_TEST_SUITE_P(Buttons, DeviceDetailsDialogAnswers, ::testing::Values(
    DialogAnswerCase{"DeleteConfirmedDeletesTheTicket", {"deletePill", "confirmDeleteButton"}, 0, 0, 0, 0},
    DialogAnswerCase{"DeleteCancelledKeepsIt", {"deletePill", "cancelDeleteButton"}, 1, 0, 0, 0},
    DialogAnswerCase{"DeleteCancelledThenConfirmed", {"deletePill", "cancelDeleteButton", "deletePill",
                                                      "confirmDeleteButton"}, 0, 0, 0, 0},
    DialogAnswerCase{"PaymentConfirmedRecordsTheBalance", {"payButton", "paymentConfirm"}, 1, 1, 0, 0},
    DialogAnswerCase{"PaymentCancelledRecordsNothing", {"payButton", "paymentCancel"}, 1, 0, 0, 0},
    DialogAnswerCase{"DeliveryWithCashPaysThenDelivers", {"statusPill3", "cashOption", "paymentConfirm"}, 1, 1, 3, 0},
    DialogAnswerCase{"DeliveryKeepingTheDebtDelivers", {"statusPill3", "debtOption"}, 1, 0, 3, 0},
    DialogAnswerCase{"DeliveryInInstallmentsMakesAPlan", {"statusPill3", "installOption", "installmentCreate"}, 1, 0, 3, 1},
    DialogAnswerCase{"DeliveryInstallmentsCancelled", {"statusPill3", "installOption", "installmentCancel"}, 1, 0, 0, 0},
    DialogAnswerCase{"DeliveryCancelledChangesNothing", {"statusPill3", "settlementCancel"}, 1, 0, 0, 0}),
    CaseName());
