/*
 * Tests the form's state without a page: each test fills a DeviceFormState, submits it or calls
 * one of its parts, and reads the stored ticket, the notices or the files that result. The
 * DeviceForm fixture connects the form to the ticket operations of TicketFixture and runs the
 * submit coroutine to its end. A table of cases covers the submit, each case changing a valid form
 * in one respect. Further tests cover repeated presses, printing, edits, attachments, photos,
 * profit, dates and technicians. Opening an edit means saving a ticket first, reading it back and
 * passing it to loadDevice.
 */
#include "tickets/device_form_state.h"

#include "tickets/ticket_fixture.h"
#include "technicians/technician_directory.h"

#include "data/row_writes.h"
#include "data/schema.h"
#include "support/scripted_ticket_actions.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <functional>

namespace {

// A form filled as a customer at the counter would fill it: every required input valid.
void fillValid(DeviceFormState& form)
{
    // The values are shared with later expectations: the estimate of 100 is the base of the coupon
    // sums, and the phone is the one addCoupon() issues its coupon to.
    form.customer()->setCustomerName(QStringLiteral("Sara"));
    form.customer()->setCustomerPhone(QStringLiteral("07701234567"));
    form.intake()->setDeviceModel(QStringLiteral("iPhone 12"));
    form.intake()->setIssue(QStringLiteral("Screen"));
    form.pricing()->setEstimatedCost(QStringLiteral("100"));
    form.pricing()->setPaid(QStringLiteral("20"));
}

} // namespace

class DeviceForm : public TicketFixture
{
protected:
    void SetUp() override
    {
        TicketFixture::SetUp();
        // English is set before the form exists, since the tests compare notices by their exact
        // English text.
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        form = std::make_unique<DeviceFormState>();
        // The form gets a plain pointer to the operations and needs it before a ticket is loaded.
        // Loading nullopt starts a new ticket.
        form->setOperations(operations.get());
        form->loadDevice(std::nullopt);
    }
    void TearDown() override
    {
        // The form goes first because it points at operations owned by the fixture, and because
        // its destruction still does work: it deletes photo copies of an unsaved edit.
        form.reset();
        TicketFixture::TearDown();
    }

    // runSubmit is a coroutine. waitFor runs an event loop until it has finished, so a test can
    // use the outcome on its next statement.
    DeviceFormState::SubmitOutcome submit(bool print = false) { return QCoro::waitFor(form->runSubmit(print)); }

public:
    // These helpers are public because the arrange functions of SubmitCase are not members of the
    // fixture and reach it only through a reference.
    qint64 stockItem(const QString& name, qint64 quantity, double unitCost) { return addItem(name, quantity, unitCost); }
    // The stock list shows the latest change first.
    void later() { clock.advance(1000); }
    // Adds a coupon for the customer of fillValid(), valid for one day (86,400,000 ms) and for one
    // use. The value also makes the code, so 10 gives "SAVE10". A minAmount of 0 sets no lower
    // limit.
    qint64 addCoupon(const QString& type, double value, double minAmount)
    {
        DiscountCouponModel c;
        c.code = QStringLiteral("SAVE%1").arg(value);
        // The phone is normalized in the same way as the phone of a saved ticket, so that the
        // coupon and the customer can be matched.
        c.customerPhone = workshop().regional()->normalizePhoneNumber(QStringLiteral("07701234567"));
        c.target = QStringLiteral("maintenance");
        c.discountType = type;
        c.discountValue = value;
        c.minAmount = minAmount;
        c.startsAt = 0;
        c.expiresAt = clock.nowMs() + 86'400'000;
        c.usageLimit = 1;
        c.createdAt = clock.nowMs();
        c.updatedAt = clock.nowMs();
        // The row is written straight to the table without an id, so the database assigns one. The
        // reload below makes it known to the workshop.
        const qint64 id = insertRow(db().database(), Schema::table(u"discount_coupons"), withoutId(c.toMap()));
        workshop().loadData();
        return id;
    }

protected:
    QString lastMessage() const { return snacks.empty() ? QString() : snacks.back().message; }

    std::unique_ptr<DeviceFormState> form;
};

// --- the submit, case by case ---------------------------------------------------------------

struct SubmitCase
{
    // Also becomes the test's name, so it may hold only letters, digits and underscores and must
    // be unique in the table.
    const char* name;
    // Changes the form after fillValid() has run. The fixture is passed along for cases that need
    // stock or a coupon.
    std::function<void(DeviceFormState&, DeviceForm&)> arrange;
    // The notice the submit ends with; empty when it ends without one.
    const char* notice;
    bool saved;
    // Looks at the stored ticket. It may be null, and it is not called for a refused submit.
    std::function<void(const DeviceModel&)> check;
};

class DeviceFormSubmit : public DeviceForm, public ::testing::WithParamInterface<SubmitCase>
{
};

TEST_P(DeviceFormSubmit, EndsInItsNoticeOrTheSavedFields)
{
    const SubmitCase& c = GetParam();
    fillValid(*form);
    c.arrange(*form, *this);
    // Arranging may itself raise notices, so they are cleared to leave just those of the submit.
    snacks.clear();
    const auto outcome = submit();
    EXPECT_EQ(outcome == DeviceFormState::SubmitOutcome::Saved, c.saved);
    // This must stop the test on failure, since the check at the end reads the first ticket of the
    // list.
    ASSERT_EQ(workshop().lists().tickets().devices().size(), c.saved ? 1u : 0u);
    if (c.notice[0] != '\0') {
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.notice));
    } else if (!c.saved) {
        // A refusal without a notice is one made by the field check, which marks the inputs
        // instead. Saved cases with an empty notice are not checked for messages.
        EXPECT_TRUE(snacks.empty()) << lastMessage().toStdString();
    }
    if (!c.saved) {
        // A refused submit keeps every input.
        EXPECT_EQ(form->customer()->customerName(), QStringLiteral("Sara"));
        // The flag has to be cleared after a refusal, or the user could not press Save again on
        // the corrected form.
        EXPECT_FALSE(form->isSubmitting());
    }
    if (c.saved && c.check)
        c.check(workshop().lists().tickets().devices().front());
}

namespace {

// Milliseconds of a local time in 2026, with the month counted from 1. Left out, hour and minute
// give midnight: localMs(3, 1) is the start of 1 March.
qint64 localMs(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

// The type is set before the code, because choosing a type empties a code of the other shape.
void lockPattern(DeviceFormState& f, const QString& code)
{
    f.lock()->setDeviceLockEnabled(true);
    f.lock()->setSelectedLockType(1);
    f.lock()->setDeviceLockCode(code);
}

} // namespace

// Each case starts from the valid form with an estimate of 100 and a deposit of 20. Neighbouring
// cases often form a pair around a limit, such as three and four pattern points, or a deposit just
// above the discounted total and one well above it.
INSTANTIATE_TEST_SUITE_P(Submit, DeviceFormSubmit, ::testing::Values(
    SubmitCase{"EmptyDepositStopsAtTheFieldCheck",
               [](DeviceFormState& f, DeviceForm&) { f.pricing()->setPaid(QString()); }, "", false, nullptr},
    SubmitCase{"ZeroDepositIsAccepted",
               [](DeviceFormState& f, DeviceForm&) { f.pricing()->setPaid(QStringLiteral("0")); }, "", true,
               [](const DeviceModel& d) {
                   // Zero is a valid deposit, while the empty input of the case before is refused:
                   // the form tells "nothing paid" from "not filled in".
                   EXPECT_EQ(d.paid, 0.0);
                   EXPECT_EQ(d.ticketId.size(), 8);
                   // The phone was typed as plain digits; what is stored is its normalized form.
                   EXPECT_EQ(d.customerPhone, WorkshopController::qmlInstance()->regional()->normalizePhoneNumber(QStringLiteral("07701234567")));
               }},
    SubmitCase{"PatternOfThreePoints",
               [](DeviceFormState& f, DeviceForm&) { lockPattern(f, QStringLiteral("1-2-3")); },
               "Pattern must contain at least 4 points", false, nullptr},
    SubmitCase{"PatternOfFourPoints",
               [](DeviceFormState& f, DeviceForm&) { lockPattern(f, QStringLiteral("1-5-9-8")); }, "", true,
               [](const DeviceModel& d) {
                   EXPECT_TRUE(d.hasDeviceLock);
                   EXPECT_EQ(d.deviceLockType, 1);
                   EXPECT_EQ(d.deviceLockCode, QStringLiteral("1-5-9-8"));
               }},
    SubmitCase{"LockOnWithoutPattern",
               [](DeviceFormState& f, DeviceForm&) { lockPattern(f, QString()); },
               "Enter pattern/passcode data", false, nullptr},
    SubmitCase{"LockTypeOutsidePatternAndPasscode",
               [](DeviceFormState& f, DeviceForm&) {
                   f.lock()->setDeviceLockEnabled(true);
                   // 7 is neither the pattern (1) nor the passcode (2). The code is filled in, so
                   // the refusal can only be due to the type.
                   f.lock()->setSelectedLockType(7);
                   f.lock()->setDeviceLockCode(QStringLiteral("1234"));
               },
               "Please select device lock type", false, nullptr},
    SubmitCase{"EmptyPasscodeStopsAtTheFieldCheck",
               [](DeviceFormState& f, DeviceForm&) {
                   f.lock()->setDeviceLockEnabled(true);
                   // The code is left empty. For a passcode this is marked at the field without a
                   // notice, whereas an empty pattern ends in a notice.
                   f.lock()->setSelectedLockType(2);
               },
               "", false, nullptr},
    SubmitCase{"LockOffStoresNoLockWhateverTheCodeHolds",
               [](DeviceFormState& f, DeviceForm&) { f.lock()->setDeviceLockCode(QStringLiteral("1234")); }, "", true,
               [](const DeviceModel& d) {
                   // The switch decides: with it off, neither a type nor the typed code reaches
                   // the ticket.
                   EXPECT_FALSE(d.hasDeviceLock);
                   EXPECT_FALSE(d.deviceLockType);
                   EXPECT_TRUE(d.deviceLockCode.isEmpty());
               }},
    SubmitCase{"WarrantyDaysInArabicIndicDigits",
               [](DeviceFormState& f, DeviceForm&) {
                   f.dates()->setCreatedAtMs(localMs(3, 1, 15, 40));
                   f.warranty()->setWarrantyEnabled(true);
                   // These digits read 30, so the input must accept more than ASCII digits.
                   f.warranty()->setWarrantyDays(QStringLiteral("٣٠"));
               },
               "", true,
               [](const DeviceModel& d) {
                   // The received day counts as the first day: 30 days from 1 March end on 30
                   // March, not 31 March. The warranty lasts to the final millisecond of that day,
                   // whatever hour the device came in.
                   EXPECT_EQ(d.warrantyUntilAt, QDateTime(QDate(2026, 3, 30), QTime(23, 59, 59, 999)).toMSecsSinceEpoch());
               }},
    SubmitCase{"WarrantyDaysNotWhole",
               [](DeviceFormState& f, DeviceForm&) {
                   f.warranty()->setWarrantyEnabled(true);
                   // Warranty is counted in whole days, so a fraction is refused at the field
                   // rather than rounded.
                   f.warranty()->setWarrantyDays(QStringLiteral("2.5"));
               },
               "", false, nullptr},
    SubmitCase{"TechnicianSlotRunsToTheEndOfTheDeliveryDay",
               [](DeviceFormState& f, DeviceForm&) {
                   f.dates()->setCreatedAtMs(localMs(3, 1, 15, 40));
                   // Received on 1 March at 15:40 and due on 3 March at 9:00. Neither hour affects
                   // the slot, which covers whole days.
                   f.dates()->setExpectedDeliveryAt(localMs(3, 3, 9));
                   f.technician()->setTechnicianEnabled(true);
                   f.technician()->setTechnicianName(QStringLiteral(" Omar "));
               },
               "", true,
               [](const DeviceModel& d) {
                   EXPECT_EQ(d.technicianScheduledAt, localMs(3, 1));
                   // The slot starts at midnight on 1 March and ends in the last minute of 3
                   // March: 3 days of 1440 minutes are 4320, less one gives 4319.
                   EXPECT_EQ(d.technicianDurationMin, 4319);
                   EXPECT_EQ(d.technicianName, QStringLiteral("Omar"));
               }},
    SubmitCase{"DepositAboveTheEstimateWithoutCoupon",
               [](DeviceFormState& f, DeviceForm&) { f.pricing()->setPaid(QStringLiteral("500")); }, "", true,
               [](const DeviceModel& d) {
                   // Without a coupon the deposit is not held against the estimate: 500 on 100 is
                   // saved as entered. The limit applies once a discount has been taken.
                   EXPECT_EQ(d.estimatedCost, 100.0);
                   EXPECT_EQ(d.paid, 500.0);
               }},
    SubmitCase{"CouponLowersTheSavedEstimate",
               [](DeviceFormState& f, DeviceForm& t) {
                   t.addCoupon(QStringLiteral("percent"), 10, 0);
                   // The offer depends on the customer's phone and on the estimate, both set by
                   // fillValid(), and on the coupon just added, so it can be applied only now.
                   f.coupon()->applyDiscountCouponOffer();
                   // Ten percent off 100 leaves 90. The deposit is 0.0005 above that and is still
                   // accepted, so the comparison allows a small rounding difference.
                   f.pricing()->setPaid(QStringLiteral("90.0005"));
               },
               "", true, [](const DeviceModel& d) { EXPECT_EQ(d.estimatedCost, 90.0); }},
    SubmitCase{"DepositAboveTheTotalAfterCoupon",
               [](DeviceFormState& f, DeviceForm& t) {
                   t.addCoupon(QStringLiteral("percent"), 10, 0);
                   f.coupon()->applyDiscountCouponOffer();
                   // 95 is below the original estimate of 100 but above the 90 left after the
                   // discount, and it is the discounted total that counts.
                   f.pricing()->setPaid(QStringLiteral("95"));
               },
               "Deposit cannot exceed the total after discount.", false, nullptr},
    SubmitCase{"CouponBelowItsMinimumAfterTheEstimateChanged",
               [](DeviceFormState& f, DeviceForm& t) {
                   t.addCoupon(QStringLiteral("fixed"), 20, 200);
                   // At 250 the coupon meets its minimum of 200 and can be applied. Lowering the
                   // estimate to 150 afterwards leaves it applied, and the submit then refuses it.
                   f.pricing()->setEstimatedCost(QStringLiteral("250"));
                   f.coupon()->applyDiscountCouponOffer();
                   f.pricing()->setEstimatedCost(QStringLiteral("150"));
               },
               "The applied discount no longer matches this amount. Remove it or adjust the cost.", false, nullptr},
    SubmitCase{"InventoryModeWithStockAndNothingChosen",
               [](DeviceFormState& f, DeviceForm& t) {
                   // Stock exists, so choosing nothing is taken as an omission. The next case has
                   // no stock and thus nothing to choose, and it is saved without a part.
                   t.stockItem(QStringLiteral("Screen"), 2, 10);
                   f.parts()->setUsesInventoryPart(true);
               },
               "Choose at least one inventory item or switch to manual cost mode", false, nullptr},
    SubmitCase{"InventoryModeWithoutStockSavesNoPart",
               [](DeviceFormState& f, DeviceForm&) { f.parts()->setUsesInventoryPart(true); }, "", true,
               [](const DeviceModel& d) {
                   EXPECT_TRUE(d.partName.isEmpty());
                   EXPECT_FALSE(d.partCost);
               }},
    SubmitCase{"ChosenItemsGiveTheExactPartCostAndTakeStock",
               [](DeviceFormState& f, DeviceForm& t) {
                   const qint64 screen = t.stockItem(QStringLiteral(" Screen "), 1, 12.5);
                   // Moving the clock makes Battery the later change, so it stands before Screen
                   // in the stock list.
                   t.later();
                   const qint64 battery = t.stockItem(QStringLiteral("Battery"), 2, 3.25);
                   f.parts()->setUsesInventoryPart(true);
                   // Screen is passed first, yet the saved name below starts with Battery: the
                   // name follows the stock list and not the order of choosing.
                   f.parts()->applyInventoryPartSelections(std::vector<qint64>{screen, battery});
                   // 12.5 and 3.25 add up to 15.75. All three are exact in binary, so the saved
                   // cost can be compared without a tolerance.
                   EXPECT_EQ(f.parts()->partCost(), QStringLiteral("15.75"));
               },
               "", true,
               [](const DeviceModel& d) {
                   // The spaces around " Screen " are trimmed before the names are joined.
                   EXPECT_EQ(d.partName, QStringLiteral("Battery + Screen"));
                   EXPECT_EQ(d.partCost, 15.75);
                   EXPECT_TRUE(d.partFromInventory);
               }},
    SubmitCase{"OutOfStockItemIsRefusedByTheSave",
               [](DeviceFormState& f, DeviceForm& t) {
                   const qint64 screen = t.stockItem(QStringLiteral("Screen"), 0, 10);
                   f.parts()->setUsesInventoryPart(true);
                   // The form lets an item with quantity 0 be chosen. The refusal comes from the
                   // save, which names the item and stores no ticket.
                   f.parts()->applyInventoryPartSelections(std::vector<qint64>{screen});
               },
               "The item \"Screen\" is out of stock", false, nullptr},
    SubmitCase{"WordStillTypedBecomesTheLastAttachment",
               [](DeviceFormState& f, DeviceForm&) {
                   f.attachments()->setAttachmentsEnabled(true);
                   // The trailing space turns "case" into an attachment. "charger" has none and is
                   // still being typed when the form is submitted, yet it must not be lost.
                   f.attachments()->setAttachmentsInput(QStringLiteral("case "));
                   f.attachments()->setAttachmentsInput(QStringLiteral("charger"));
               },
               "", true,
               [](const DeviceModel& d) {
                   EXPECT_EQ(d.attachments, (QStringList{QStringLiteral("case"), QStringLiteral("charger")}));
                   EXPECT_TRUE(d.hasAttachments);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- one press, one ticket ------------------------------------------------------------------

TEST_F(DeviceForm, SecondPressDuringTheIdDrawStoresOneTicket)
{
    fillValid(*form);
    int draws = 0;
    operations->setRandomSource([&](qint64) {
        // The random source is called in the middle of the first submit, which makes it the place
        // to press Save again. The counter keeps a further draw from pressing once more.
        if (draws++ == 0)
            form->submit(false);  // the press that arrives while the id is drawn
        return qint64(42);
    });
    // The outer submit must finish normally and store a single row, although a second one was
    // started inside it.
    EXPECT_EQ(submit(), DeviceFormState::SubmitOutcome::Saved);
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    // A press after the save is ignored as well: once its ticket is stored, the form does not
    // store another.
    EXPECT_EQ(submit(), DeviceFormState::SubmitOutcome::Ignored);
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
}

// A printer that fails every print once the ticket is saved.
class FailingTicketPrints final : public TicketPrints
{
public:
    QCoro::Task<void> printReceiptAndConfiguredLabel(const DeviceModel&) override
    {
        throw std::runtime_error("printer on fire");
        // Not reached, but it makes the function a coroutine. The exception is then kept in the
        // task and comes out when the task is awaited, as with a real print that fails; without it
        // the call itself would throw.
        co_return;
    }
    QCoro::Task<void> printReceipt(const DeviceModel&) override { co_return; }
    QCoro::Task<void> printDeviceLabel(const DeviceModel&) override { co_return; }
    QCoro::Task<void> shareReceiptPdf(const DeviceModel&) override { co_return; }
};

TEST_F(DeviceForm, PrintThatFailsAfterTheSaveIsANoticeAndTheFormGoesOn)
{
    fillValid(*form);
    FailingTicketPrints prints;
    operations->setPrints(&prints);
    int closed = 0;
    QObject::connect(form.get(), &DeviceFormState::closeRequested, [&] { ++closed; });
    // The outcome tells about the save and not about the print: the ticket is stored, so the
    // failure is only a notice and the form still closes, once.
    EXPECT_EQ(submit(true), DeviceFormState::SubmitOutcome::Saved);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form->isPrinting());
    EXPECT_EQ(lastMessage(), QStringLiteral("The device was saved but could not be printed"));
    // If this press were accepted, a user who tries again after the print notice would store the
    // same device twice.
    EXPECT_EQ(submit(true), DeviceFormState::SubmitOutcome::Ignored);
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
}

TEST_F(DeviceForm, SaveAndPrintWithoutReceiptPrintingSavesAndSaysSo)
{
    fillValid(*form);
    // No printer was set on the operations, so the print step has nothing to call. The ticket is
    // stored all the same, and the notice tells why nothing was printed.
    EXPECT_EQ(submit(true), DeviceFormState::SubmitOutcome::Saved);
    EXPECT_EQ(count(QStringLiteral("devices")), 1);
    EXPECT_EQ(lastMessage(), QStringLiteral("This feature is not available in this version yet"));
}

TEST_F(DeviceForm, NewTicketOffersItsTrackingLinkWhenOneCanBeBuilt)
{
    ScriptedTicketActions features;
    // The scripted link ends in the ticket id it was given, so the check below can tell that the
    // offer was built from the id of the stored ticket.
    features.buildTrackingPublicUrl = [](const QString& id) {
        return QStringLiteral("https://track.example/track/?ticket=") + id;
    };
    operations->setActions(features.actions());
    fillValid(*form);
    QString offered;
    QObject::connect(form.get(), &DeviceFormState::trackingLinkOffered, [&](const QString& link, double) { offered = link; });
    EXPECT_EQ(submit(), DeviceFormState::SubmitOutcome::Saved);
    EXPECT_EQ(offered, QStringLiteral("https://track.example/track/?ticket=") + workshop().lists().tickets().devices().front().ticketId);
}

TEST_F(DeviceForm, AppliedCouponIsMarkedUsedOnceTheTicketIsSaved)
{
    const qint64 coupon = addCoupon(QStringLiteral("fixed"), 15, 0);
    fillValid(*form);
    // Applied after fillValid(), because the offer needs the phone and the estimate. The fixed 15
    // off 100 gives the 85 expected at the end.
    form->coupon()->applyDiscountCouponOffer();
    EXPECT_EQ(submit(), DeviceFormState::SubmitOutcome::Saved);
    // Read from the table itself, so the test proves that the use was written and not merely
    // counted in a loaded list.
    EXPECT_EQ(db().database().queryCount(QStringLiteral("SELECT usedCount FROM discount_coupons WHERE id = ?"), {coupon}), 1);
    EXPECT_EQ(workshop().lists().tickets().devices().front().estimatedCost, 85.0);
}

// --- opening an edit ------------------------------------------------------------------------

TEST_F(DeviceForm, EditOpensWithItsStoredValues)
{
    const qint64 battery = addItem(QStringLiteral("Battery"), 2, 3);
    const qint64 screen = addItem(QStringLiteral("Screen"), 2, 10);
    // Cable is in stock but not part of the ticket's name, so it must stay out of the selection.
    addItem(QStringLiteral("Cable"), 2, 1);
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.createdAt = localMs(3, 1, 15, 40);
    d.estimatedCost = 12.5;
    d.paid = 1234567.4;
    // A ticket stores its parts as one joined text. Opening it has to split the text at the plus
    // sign, trim the names and ignore case to find the stock items again.
    d.partName = QStringLiteral(" screen + BATTERY ");
    // The end date is turned back into days: from 1 March to 30 March, both counted, makes 30. It
    // is the reverse of the sum made on saving.
    d.warrantyUntilAt = QDateTime(QDate(2026, 3, 30), QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
    ASSERT_TRUE(operations->saveDevice(d));
    form->loadDevice(operations->getDeviceByTicketId(d.ticketId));
    EXPECT_TRUE(form->isEdit());
    EXPECT_EQ(form->pricing()->estimatedCost(), QStringLiteral("12.5"));
    // Inputs show grouped thousands and keep the decimal; rounding here would change the amount at
    // the next save.
    EXPECT_EQ(form->pricing()->paid(), QStringLiteral("1,234,567.4"));
    // The ticket has no part cost, and that must show as an empty input, not as 0.
    EXPECT_TRUE(form->parts()->partCost().isEmpty());
    EXPECT_EQ(form->warranty()->warrantyDays(), QStringLiteral("30"));
    EXPECT_EQ(form->intake()->intakePowerState(), 1);
    EXPECT_EQ(form->lock()->selectedLockType(), 1);
    EXPECT_EQ(form->parts()->selectedInventoryItemIds(), (std::vector<qint64>{battery, screen}));
}

// An untouched edit saves the amounts it opened with: the inputs keep the decimals.
TEST_F(DeviceForm, UntouchedEditSavesTheSameAmounts)
{
    DeviceModel d = ticket(QStringLiteral("10000001"));
    // The amounts have decimals, and this one also has a thousands separator once it is shown.
    // Each goes from number to text on opening and back to a number on saving, and must come out
    // unchanged.
    d.estimatedCost = 1234.75;
    d.paid = 12.5;
    d.partCost = 99.99;
    ASSERT_TRUE(operations->saveDevice(d));
    form->loadDevice(operations->getDeviceByTicketId(d.ticketId));
    EXPECT_EQ(submit(), DeviceFormState::SubmitOutcome::Saved);
    const DeviceModel saved = workshop().lists().tickets().devices().front();
    EXPECT_EQ(saved.estimatedCost, 1234.75);
    EXPECT_EQ(saved.paid, 12.5);
    EXPECT_EQ(saved.partCost, 99.99);
    // Saving an edit keeps the ticket id; a new id would turn the edit into another ticket.
    EXPECT_EQ(saved.ticketId, d.ticketId);
}

TEST_F(DeviceForm, SwitchingALockTypeEmptiesACodeOfTheOtherShape)
{
    form->lock()->setDeviceLockEnabled(true);
    form->lock()->setDeviceLockCode(QStringLiteral("1-2-3-4"));
    // "1-2-3-4" is a pattern code and has no meaning as a passcode, so it is dropped with the
    // switch. Otherwise it could be saved under the wrong type.
    form->lock()->setSelectedLockType(2);
    EXPECT_TRUE(form->lock()->deviceLockCode().isEmpty());
    form->lock()->setDeviceLockCode(QStringLiteral("7"));
    // Choosing the type that is already set is no switch, so the code the user typed stays.
    form->lock()->setSelectedLockType(2);
    EXPECT_EQ(form->lock()->deviceLockCode(), QStringLiteral("7"));
    form->lock()->setDeviceLockCode(QStringLiteral("1234"));
    form->lock()->setSelectedLockType(1);
    EXPECT_TRUE(form->lock()->deviceLockCode().isEmpty());
}

// --- attachments ----------------------------------------------------------------------------

struct TokenCase
{
    const char* name;
    const char* text;
    // The expected words in order; an empty list means that the text yields no attachment.
    QStringList words;
};

class AttachmentTokens : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(AttachmentTokens, SplitAtWhiteSpaceAndTrimPunctuation)
{
    // The function is static and needs no form. The texts are read as UTF-8 because one of them is
    // Arabic.
    EXPECT_EQ(DeviceFormAttachments::extractAttachmentTokens(QString::fromUtf8(GetParam().text)), GetParam().words);
}

// Trimming works at the ends of a word only: ",charger;" becomes "charger", while "usb-c" keeps
// its hyphen. A word made up of trim characters, such as "--", vanishes instead of leaving an
// empty attachment.
INSTANTIATE_TEST_SUITE_P(Attachments, AttachmentTokens, ::testing::Values(
    TokenCase{"Punctuation", ",charger;", {QStringLiteral("charger")}},
    TokenCase{"OnlyTrimCharacters", "--", {}},
    TokenCase{"InnerHyphenStays", " usb-c\tcase\n", {QStringLiteral("usb-c"), QStringLiteral("case")}},
    TokenCase{"ArabicComma", "،شاحن،", {QStringLiteral("شاحن")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceForm, AttachmentsIgnoreCaseRepeatsAndStopAtTwenty)
{
    form->attachments()->setAttachmentsEnabled(true);
    form->attachments()->setAttachmentsInput(QStringLiteral("charger "));
    // The repeat differs only in case, so the first spelling stays and no second entry is made.
    // The input is emptied even though nothing was added.
    form->attachments()->setAttachmentsInput(QStringLiteral("Charger "));
    EXPECT_EQ(form->attachments()->deviceAttachments(), QStringList{QStringLiteral("charger")});
    EXPECT_TRUE(form->attachments()->attachmentsInput().isEmpty());

    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("w%1").arg(i);
    // One attachment is already there, so 19 of these words fill the list up to 20 and the rest
    // are left out with a notice.
    form->attachments()->setAttachmentsInput(many.join(QLatin1Char(' ')));
    EXPECT_EQ(form->attachments()->deviceAttachments().size(), 20);
    EXPECT_EQ(lastMessage(), QStringLiteral("Maximum attachments is 20 items"));

    // Turning the switch off drops the list itself and does not merely hide it.
    form->attachments()->setAttachmentsEnabled(false);
    EXPECT_TRUE(form->attachments()->deviceAttachments().isEmpty());
}

// --- photos ---------------------------------------------------------------------------------

TEST_F(DeviceForm, PickedPhotosAreCopiedIntoThePhotoFolderAndOnlyCopiesGoOnRemoval)
{
    const QString picked = writeFile(QStringLiteral("camera/PHOTO.PNG"));
    const QString bare = writeFile(QStringLiteral("camera/scan"));
    // One photo is given as a file URL and the other as a plain path; both forms must be accepted.
    form->photos()->addPickedImages({QUrl::fromLocalFile(picked).toString(), bare});
    ASSERT_EQ(form->photos()->imagePaths().size(), 2);
    // The last number is the position in the picked batch, here 0. The extension is taken over in
    // lower case, so "PHOTO.PNG" ends in ".png"; the file without an extension gets ".jpg".
    const QRegularExpression name(QStringLiteral("^img_\\d+_\\d{1,4}_0\\.png$"));
    EXPECT_TRUE(name.match(QFileInfo(form->photos()->imagePaths().at(0)).fileName()).hasMatch()) << form->photos()->imagePaths().at(0).toStdString();
    EXPECT_TRUE(form->photos()->imagePaths().at(1).endsWith(QStringLiteral("_1.jpg")));
    EXPECT_EQ(QFileInfo(form->photos()->imagePaths().at(0)).absolutePath(), managedFolder());

    const QString copy = form->photos()->imagePaths().at(0);
    // A copy made by this form belongs to it and can be deleted at once. The file the user picked
    // is not the form's to delete.
    form->photos()->removeImageAt(0);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(picked));
    // An index past the end is ignored; the one remaining photo stays.
    form->photos()->removeImageAt(5);
    EXPECT_EQ(form->photos()->imagePaths().size(), 1);
}

TEST_F(DeviceForm, RemovingAStoredPhotoInAnAbandonedEditKeepsItsFile)
{
    const QString stored = writeFile(QStringLiteral("documents/device_images/img_stored.jpg"));
    DeviceModel d = ticket(QStringLiteral("10000001"));
    d.imagePaths = {stored};
    ASSERT_TRUE(operations->saveDevice(d));
    form->loadDevice(operations->getDeviceByTicketId(d.ticketId));
    form->photos()->addPickedImages({writeFile(QStringLiteral("camera/new.jpg"))});
    const QString added = form->photos()->imagePaths().last();
    // Index 0 is the stored photo. The saved ticket still refers to its file, and the edit may be
    // given up, so removing it from the form must not delete it.
    form->photos()->removeImageAt(0);
    EXPECT_TRUE(QFile::exists(stored));
    form.reset();  // the edit is left unsaved
    // Giving up the edit cleans up only what the edit brought in: the stored file stays and the
    // new copy goes.
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_FALSE(QFile::exists(added));
}

TEST_F(DeviceForm, PhotosStopAtTenWithTheLimitNotices)
{
    QStringList eight;
    for (int i = 0; i < 8; ++i)
        eight << writeFile(QStringLiteral("camera/p%1.jpg").arg(i));
    form->photos()->addPickedImages(eight);
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << writeFile(QStringLiteral("camera/q%1.jpg").arg(i));
    // Eight photos are there and the limit is ten, so two of these five are taken and three are
    // left out.
    form->photos()->addPickedImages(five);
    EXPECT_EQ(form->photos()->imagePaths().size(), 10);
    // Searched for among all messages, because the notice about the shortened batch need not be
    // the last one.
    EXPECT_TRUE(snackMessages().contains(QStringLiteral("Only the first 2 photo(s) were added due to max limit")));
    EXPECT_FALSE(form->photos()->canAddPhotos());
    EXPECT_EQ(lastMessage(), QStringLiteral("Maximum device photos is 10"));
}

// --- profit preview -------------------------------------------------------------------------

struct ProfitCase
{
    const char* name;
    const char* estimate;
    const char* partCost;
    bool visible;
    // Title and tone are compared only when the preview is visible, so the hidden cases leave them
    // empty.
    const char* title;
    const char* tone;
};

class ProfitPreview : public DeviceForm, public ::testing::WithParamInterface<ProfitCase>
{
};

TEST_P(ProfitPreview, ShowsTheExpectedProfitInItsTone)
{
    form->pricing()->setEstimatedCost(QString::fromLatin1(GetParam().estimate));
    form->parts()->setPartCost(QString::fromLatin1(GetParam().partCost));
    // The preview is worked out from the inputs of two parts of the form, the estimate in pricing
    // and the cost in parts, so both are set first.
    const QVariantMap preview = form->pricing()->profitPreview();
    EXPECT_EQ(preview.value(QStringLiteral("visible")).toBool(), GetParam().visible);
    if (GetParam().visible) {
        EXPECT_EQ(preview.value(QStringLiteral("title")).toString(), QString::fromLatin1(GetParam().title));
        EXPECT_EQ(preview.value(QStringLiteral("tone")).toString(), QString::fromLatin1(GetParam().tone));
    }
}

// 200 less 150 is a profit of 50, and 100 less 150 a loss of 50. Breaking even keeps the title of
// a profit but has a tone of its own. A part cost that is empty or 0 shows no preview, as there is
// nothing to compare with.
INSTANTIATE_TEST_SUITE_P(Profit, ProfitPreview, ::testing::Values(
    ProfitCase{"Profit", "200", "150", true, "Your expected profit", "profit"},
    ProfitCase{"Loss", "100", "150", true, "You are losing!", "loss"},
    ProfitCase{"BreakEven", "150", "150", true, "Your expected profit", "zero"},
    ProfitCase{"ZeroPartCost", "150", "0", false, "", ""},
    ProfitCase{"NoPartCost", "150", "", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- dates and pickers ------------------------------------------------------------------------

TEST_F(DeviceForm, APickedDaySetsItsFieldToLocalMidnight)
{
    form->dates()->setCreatedAtMs(localMs(3, 1, 15, 40));
    // With no expected date the picker opens on the received day.
    EXPECT_EQ(form->dates()->expectedPickerDay(), QStringLiteral("2026-03-01"));
    // Picking a day replaces the whole time: 15:40 on 1 March becomes 0:00 on 5 March.
    form->dates()->pickCreatedDay(2026, 3, 5);
    EXPECT_EQ(form->dates()->createdAtMs(), localMs(3, 5));
    // Picking the same day again must leave the value as it is.
    form->dates()->pickCreatedDay(2026, 3, 5);
    EXPECT_EQ(form->dates()->createdAtMs(), localMs(3, 5));
    EXPECT_EQ(form->dates()->createdDateText(), QStringLiteral("2026/03/05"));
    EXPECT_EQ(form->dates()->expectedDateText(), QStringLiteral("Not set"));

    form->dates()->pickExpectedDay(2026, 3, 9);
    EXPECT_EQ(form->dates()->expectedDeliveryAt(), std::optional<qint64>(localMs(3, 9)));
    // Once an expected date is set, the picker opens on it and no longer on the received day.
    EXPECT_EQ(form->dates()->expectedPickerDay(), QStringLiteral("2026-03-09"));
    form->dates()->pickExpectedDay(2026, 2, 30);  // no such day: nothing changes
    EXPECT_EQ(form->dates()->expectedDeliveryAt(), std::optional<qint64>(localMs(3, 9)));
    form->dates()->clearExpectedDelivery();
    EXPECT_FALSE(form->dates()->hasExpectedDelivery());
}

TEST_F(DeviceForm, APickedCustomerDropsTheAppliedCoupon)
{
    addCoupon(QStringLiteral("fixed"), 15, 0);
    fillValid(*form);
    form->coupon()->applyDiscountCouponOffer();
    // Confirms that the coupon was applied; otherwise the last check would pass without testing
    // anything.
    ASSERT_TRUE(form->coupon()->appliedCouponId());
    form->customer()->applyPickedCustomer(QStringLiteral("Omar"), QStringLiteral("0750 111"));
    EXPECT_EQ(form->customer()->customerName(), QStringLiteral("Omar"));
    // The phone is shown as it was passed, with its space; normalization is left to the save.
    EXPECT_EQ(form->customer()->customerPhone(), QStringLiteral("0750 111"));
    EXPECT_FALSE(form->coupon()->appliedCouponId());
}

TEST_F(DeviceForm, NoSavedCustomerOrTechnicianIsANoticeInsteadOfASheet)
{
    // These questions do more than answer: when there is nobody to pick they also raise the
    // notice, so a caller only has to leave the sheet closed.
    EXPECT_FALSE(form->customer()->canPickCustomer());
    EXPECT_EQ(lastMessage(), QStringLiteral("No saved customers yet"));
    EXPECT_FALSE(form->technician()->canPickSavedTechnician());
    EXPECT_EQ(lastMessage(), QStringLiteral("No saved technicians yet"));
}

class DeviceFormTechnicians : public DeviceForm
{
protected:
    void SetUp() override
    {
        DeviceForm::SetUp();
        // Installed once the workshop is set up and before a test stores a directory through
        // saveDirectory().
        installTechnicianDirectoryCodec(workshop().settingCodecs(),
                                        [this](const QString& phone) { return workshop().regional()->normalizePhoneNumber(phone); });
    }
    void saveDirectory(int count)
    {
        std::vector<TechnicianProfile> profiles;
        // Numbers are padded to two digits, "Tech 00" to "Tech 14", so order by text and order by
        // number agree. Unpadded, "Tech 2" would sort after "Tech 10".
        for (int i = 0; i < count; ++i)
            profiles.push_back({QStringLiteral("Tech %1").arg(i, 2, 10, QLatin1Char('0')), QString(), 0});
        ASSERT_TRUE(workshop().saveSetting(Setting::technicianDirectory, technicianProfilesToVariant(profiles)));
    }
};

TEST_F(DeviceFormTechnicians, ChipsShowTheFirstTwelveAndTheSheetOffersAll)
{
    // Fifteen is more than the chips can show, so the cut is visible in the chips while the full
    // list still holds all of them.
    saveDirectory(15);
    EXPECT_EQ(form->technician()->technicianProfiles().size(), 15);
    const QVariantList chips = form->technician()->technicianChips();
    ASSERT_EQ(chips.size(), DeviceFormTechnician::kMaxTechnicianChips);
    EXPECT_EQ(chips.front().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Tech 00"));
    EXPECT_TRUE(form->technician()->canPickSavedTechnician());
}

TEST_F(DeviceFormTechnicians, AChipIsChosenOnlyForTheExactName)
{
    saveDirectory(1);
    // Builds the chips anew on each call, so it reflects the name as it is at that moment.
    auto chosen = [this] { return form->technician()->technicianChips().front().toMap().value(QStringLiteral("chosen")).toBool(); };
    form->technician()->setTechnicianEnabled(true);
    // Differs from the saved name only in case, which is not enough to mark the chip.
    form->technician()->setTechnicianName(QStringLiteral("tech 00"));
    EXPECT_FALSE(chosen());
    form->technician()->setTechnicianPhone(QStringLiteral("0770"));
    // A chip trims the name it passes on. Its phone is blank, so the number typed before is kept
    // instead of being overwritten with nothing.
    form->technician()->applyTechnicianChip(QStringLiteral(" Tech 00 "), QStringLiteral(" "));
    EXPECT_TRUE(chosen());
    EXPECT_EQ(form->technician()->technicianName(), QStringLiteral("Tech 00"));
    EXPECT_EQ(form->technician()->technicianPhone(), QStringLiteral("0770"));
}

TEST_F(DeviceFormTechnicians, APickedTechnicianTurnsTheSwitchOnAndKeepsATypedPhoneForAnEmptyOne)
{
    form->technician()->setTechnicianPhone(QStringLiteral("0770"));
    // The switch was not turned on beforehand; picking a technician does that. Unlike a chip, this
    // path keeps the name with its trailing space, which the save trims later.
    form->technician()->applyPickedTechnician(QStringLiteral("Hadi "), QString());
    EXPECT_TRUE(form->technician()->technicianEnabled());
    EXPECT_EQ(form->technician()->technicianName(), QStringLiteral("Hadi "));
    EXPECT_EQ(form->technician()->technicianPhone(), QStringLiteral("0770"));
    // A phone that is not empty replaces the typed one and is trimmed.
    form->technician()->applyPickedTechnician(QStringLiteral("Omar"), QStringLiteral(" 0751 "));
    EXPECT_EQ(form->technician()->technicianPhone(), QStringLiteral("0751"));
}

TEST_F(DeviceFormTechnicians, ManageTechniciansWithoutItsPageSaysItIsNotThereYet)
{
    // With no page set for managing technicians, the call must end in a notice so that the button
    // does not seem dead.
    form->technician()->openTechniciansManager();
    EXPECT_EQ(lastMessage(), QStringLiteral("This feature is not available in this version yet"));
}
