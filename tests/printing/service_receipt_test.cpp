/*
 * Builds receipts from a ticket and the workshop's saved settings and compares them with literal
 * lines. The fixture saves English and empties the optional settings, so a test sees just the
 * lines it switches on itself. Most checks start from one plain ticket, change a few fields, build
 * the plain text and split it into lines. Amounts and dates are expected through the workshop's
 * own regional formatter, not as literals. The last test leaves the plain text and looks at the
 * structured lines of the thermal image and ESC/POS forms.
 */
#include "printing_fixture.h"

#include "printing/receipt_pdf_helpers.h"
#include "printing/service_receipt.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A ticket with every optional line switched off, in a workshop without phone or address.
class ServiceReceiptFixture : public PrintingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the settings below are written through workshop().
        // The language must be English, since the labels expected in most tests are English
        // literals.
        PrintingFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Ruzo Mobile"));
        workshop().saveSetting(Setting::workshopPhone, QString());
        workshop().saveSetting(Setting::workshopAddress, QString());
        workshop().saveSetting(Setting::printReceiptNote, QString());
    }
    // Returns a fresh ticket by value, so a test can change it without touching another. Lock,
    // attachments, part, technician, warranty and note are left for each test to set.
    static DeviceModel plainTicket()
    {
        DeviceModel t = records::device(QStringLiteral("48213067"), QStringLiteral("Sara Ahmed"), QStringLiteral("07701234567"),
                                        QStringLiteral("Galaxy A54"), QStringLiteral("Broken screen"));
        // Price and deposit are chosen to give different amounts on each line: 50000 agreed less
        // 10000 paid leaves 40000 remaining.
        t.estimatedCost = 50000;
        t.paid = 10000;
        // The time is built in local time. The full receipt test formats the same milliseconds for
        // its expected date, so the result does not hang on the time zone of the machine.
        t.createdAt = QDateTime(QDate(2026, 3, 12), QTime(9, 15)).toMSecsSinceEpoch();
        // The state 1 prints as "Working" and 0 as "Not Working". Another number such as 5 prints
        // "Unspecified", while an unset state prints "Not specified".
        t.intakePowerState = 1;
        return t;
    }
    // Splitting at newlines lets a test ask for a whole line. A search in the joined text would
    // also accept the expected words inside a longer line.
    QStringList lines(const DeviceModel& ticket) { return buildReceiptMessage(workshop(), ticket).split('\n'); }
    // Uses the formatter of the same workshop that builds the receipt, so currency and digit
    // settings cannot make the expected text differ.
    QString money(double amount) { return workshop().regional()->formatMoney(amount); }
};

// One row of the table: a change to the plain ticket and what the receipt must then show or leave
// out. The workshop is handed over too, for a case that depends on a setting.
struct LineCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::function<void(DeviceModel&, WorkshopController&)> prepare;
    // Lines that must appear exactly, and label prefixes that must not start any line.
    std::vector<QString> present;
    std::vector<QString> absent;
};

class ReceiptLines : public ServiceReceiptFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReceiptLines, PrintsEachLineUnderItsCondition)
{
    DeviceModel ticket = plainTicket();
    GetParam().prepare(ticket, workshop());
    const QStringList out = lines(ticket);
    // A present line must match from end to end, so stray blanks around a trimmed value fail here.
    // The whole receipt is printed on failure, to show what came instead.
    for (const QString& line : GetParam().present)
        EXPECT_TRUE(out.contains(line)) << qPrintable(line) << "\n" << qPrintable(out.join('\n'));
    // An absent entry is only the start of a line. "Lock data" therefore catches the label with
    // whatever value follows, an empty one included.
    for (const QString& prefix : GetParam().absent)
        for (const QString& line : out)
            EXPECT_FALSE(line.startsWith(prefix)) << qPrintable(line);
}

INSTANTIATE_TEST_SUITE_P(
    Tickets, ReceiptLines,
    ::testing::Values(
        LineCase{"LockOnWithCode",
                 [](DeviceModel& t, WorkshopController&) {
                     // The flag switches both lock lines on. Type 2 is worded "Passcode", and the
                     // code "  1234 " loses its outer blanks.
                     t.hasDeviceLock = true;
                     t.deviceLockType = 2;
                     t.deviceLockCode = QStringLiteral("  1234 ");
                 },
                 {QStringLiteral("Device lock: Passcode"), QStringLiteral("Lock data: 1234")},
                 {}},
        LineCase{"LockOnWithoutCodeOrType",
                 [](DeviceModel& t, WorkshopController&) {
                     // With the flag set but no type given, the lock line stays and says
                     // "Unspecified". A code of blanks counts as no code, so its line goes.
                     t.hasDeviceLock = true;
                     t.deviceLockCode = QStringLiteral("   ");
                 },
                 {QStringLiteral("Device lock: Unspecified")},
                 {QStringLiteral("Lock data")}},
        LineCase{"CodeWithoutLock",
                 [](DeviceModel& t, WorkshopController&) {
                     // Type and code are both filled here but the flag is not set, and the flag
                     // decides: neither lock line may appear.
                     t.deviceLockType = 1;
                     t.deviceLockCode = QStringLiteral("1234");
                 },
                 {},
                 {QStringLiteral("Device lock"), QStringLiteral("Lock data")}},
        LineCase{"AttachmentsWithTheFlagOff",
                 [](DeviceModel& t, WorkshopController&) { t.attachments = {QStringLiteral("Charger")}; },
                 {},
                 {QStringLiteral("Attachments")}},
        LineCase{"AttachmentsFlagOnWithAnEmptyList",
                 [](DeviceModel& t, WorkshopController&) { t.hasAttachments = true; },
                 {},
                 {QStringLiteral("Attachments")}},
        LineCase{"AttachmentsInStoredOrder",
                 [](DeviceModel& t, WorkshopController&) {
                     // "SIM tray" comes before "Charger" on purpose: a sorted list would turn them
                     // round and fail. Attachments need both the flag and a list with entries, as
                     // the two cases above show.
                     t.hasAttachments = true;
                     t.attachments = {QStringLiteral("SIM tray"), QStringLiteral("Charger")};
                 },
                 {QStringLiteral("Attachments: SIM tray • Charger")},
                 {}},
        LineCase{"PartOfBlanks", [](DeviceModel& t, WorkshopController&) { t.partName = QStringLiteral("   "); }, {},
                 {QStringLiteral("Part")}},
        LineCase{"PartTrimmed", [](DeviceModel& t, WorkshopController&) { t.partName = QStringLiteral("  OLED  "); },
                 {QStringLiteral("Part: OLED")}, {}},
        LineCase{"IntakeStateMissing", [](DeviceModel& t, WorkshopController&) { t.intakePowerState.reset(); },
                 {QStringLiteral("Intake condition: Not specified")}, {}},
        LineCase{"IntakeStateFive", [](DeviceModel& t, WorkshopController&) { t.intakePowerState = 5; },
                 {QStringLiteral("Intake condition: Unspecified")}, {}},
        LineCase{"IntakeStateNotWorking", [](DeviceModel& t, WorkshopController&) { t.intakePowerState = 0; },
                 {QStringLiteral("Intake condition: Not Working")}, {}},
        LineCase{"TechnicianOfBlanksAndNoSlot",
                 [](DeviceModel& t, WorkshopController&) { t.technicianName = QStringLiteral("  "); }, {},
                 {QStringLiteral("Technician"), QStringLiteral("Tech slot"), QStringLiteral("Warranty until")}},
        LineCase{"NoteTrimmed", [](DeviceModel& t, WorkshopController&) { t.note = QStringLiteral("  Call first "); },
                 {QStringLiteral("Note: Call first")}, {}},
        LineCase{"EmptyWorkshopPhone", [](DeviceModel&, WorkshopController&) {}, {},
                 {QStringLiteral("Workshop phone")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills the optional fields and compares the whole text at once, so a line that is missing, added
// or moved fails even when its words are right.
TEST_F(ServiceReceiptFixture, PrintsEveryLineInOrderWithTheExactFooter)
{
    workshop().saveSetting(Setting::workshopAddress, QStringLiteral("  Erbil, 100m St.  "));
    // The receipt note is trimmed before printing, unlike the address saved above it, which keeps
    // its outer blanks in this form.
    workshop().saveSetting(Setting::printReceiptNote, QStringLiteral("  Keep this receipt  "));
    DeviceModel t = plainTicket();
    t.partName = QStringLiteral("Screen");
    t.technicianName = QStringLiteral("Karwan");
    t.technicianScheduledAt = QDateTime(QDate(2026, 3, 13), QTime(16, 0)).toMSecsSinceEpoch();
    t.warrantyUntilAt = QDateTime(QDate(2026, 6, 12), QTime(0, 0)).toMSecsSinceEpoch();
    t.hasDeviceLock = true;
    // Type 1 is worded "Pattern", and its code is printed as free text, here "L-shape".
    t.deviceLockType = 1;
    t.deviceLockCode = QStringLiteral("L-shape");
    t.hasAttachments = true;
    t.attachments = {QStringLiteral("Case")};
    t.note = QStringLiteral("Fragile");
    const WorkshopController& w = workshop();
    const QStringList expected = {
        QStringLiteral("Ruzo Mobile"),
        QStringLiteral("  Erbil, 100m St.  "),  // the plain text keeps the stored address
        QStringLiteral("----------------"),
        QStringLiteral("Service Receipt"),
        QStringLiteral("Ticket ID: 48213067"),
        QStringLiteral("Date: ") + w.regional()->formatDateTimeFromMillis(t.createdAt),
        QStringLiteral("Customer: Sara Ahmed"),
        QStringLiteral("Phone: ") + w.regional()->normalizePhoneNumber(t.customerPhone),
        QStringLiteral("Device: Galaxy A54"),
        QStringLiteral("Issue: Broken screen"),
        QStringLiteral("Part: Screen"),
        QStringLiteral("Intake condition: Working"),
        QStringLiteral("Technician: Karwan"),
        QStringLiteral("Tech slot: ") + w.regional()->formatDateTimeFromMillis(*t.technicianScheduledAt),
        QStringLiteral("Warranty until: ") + w.regional()->formatDateTimeFromMillis(*t.warrantyUntilAt),
        QStringLiteral("Device lock: Pattern"),
        QStringLiteral("Lock data: L-shape"),
        QStringLiteral("Attachments: Case"),
        QStringLiteral("Agreed: ") + money(50000),
        QStringLiteral("Deposit: ") + money(10000),
        QStringLiteral("Extra payments: ") + money(0),
        QStringLiteral("Total paid: ") + money(10000),
        QStringLiteral("Remaining: ") + money(40000),
        QStringLiteral("Note: Fragile"),
        QStringLiteral("Scan the QR to track your device"),
        QStringLiteral("Keep this receipt"),
        receiptPrintedAtLine(w),
        QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez"),
    };
    EXPECT_EQ(buildReceiptMessage(w, t), expected.join('\n'));
}

// Covers two rules: an address of blanks is treated as no address, and changing the language
// changes the labels but not the closing line.
TEST_F(ServiceReceiptFixture, AddressOfBlanksLeavesNoLineAndTheFooterStaysInArabic)
{
    workshop().saveSetting(Setting::workshopAddress, QStringLiteral("    "));
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    const QStringList out = lines(plainTicket());
    // Stops the test before out[1] is read from a list that is too short.
    ASSERT_GE(out.size(), 3);
    // With neither address nor phone, the separator follows straight after the workshop name, so
    // it is the second line.
    EXPECT_EQ(out[1], QStringLiteral("----------------"));
    EXPECT_TRUE(out.contains(QStringLiteral("الزبون: Sara Ahmed")));
    EXPECT_EQ(out.last(), QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez"));
}

TEST_F(ServiceReceiptFixture, DepositAbovePriceLeavesZeroRemaining)
{
    // The deposit exceeds the price by 5000. The remaining amount is held at zero and is not
    // printed as -5000.
    DeviceModel t = plainTicket();
    t.estimatedCost = 10000;
    t.paid = 15000;
    EXPECT_TRUE(lines(t).contains(QStringLiteral("Remaining: ") + money(0)));
}

TEST_F(ServiceReceiptFixture, TestPrintTicketWithoutIdCountsOnlyTheDeposit)
{
    // The sample ticket of the test print; a stored payment of another ticket must not count.
    DeviceModel saved = plainTicket();
    // The saved ticket gets its payment of 2500 through the database itself. loadData() follows
    // both inserts, so that the workshop reads them before a receipt is built.
    const qint64 id = AppDatabase::instance().tickets().insertDevice(saved);
    AppDatabase::instance().tickets().insertDevicePaymentsBatch({DevicePaymentModel{std::nullopt, id, 2500, 0, {}, {}}}, 0);
    workshop().loadData();
    DeviceModel sample = records::device(QStringLiteral("00000001"), QStringLiteral("عميل تجريبي"), QStringLiteral("07xxxxxxxxx"),
                                         QStringLiteral("Samsung S24"), QStringLiteral("اختبار طباعة"));
    sample.estimatedCost = 20000;
    sample.paid = 5000;
    sample.note = QStringLiteral("هذا وصل تجريبي");
    const QStringList out = lines(sample);
    // The sample was never inserted, so no payment is matched to it: extra 0, total 5000 from the
    // deposit, and 20000 - 5000 = 15000 remaining.
    EXPECT_TRUE(out.contains(QStringLiteral("Extra payments: ") + money(0)));
    EXPECT_TRUE(out.contains(QStringLiteral("Total paid: ") + money(5000)));
    EXPECT_TRUE(out.contains(QStringLiteral("Remaining: ") + money(15000)));

    // Giving the ticket its database id links it to the payment. The total becomes 10000 + 2500 =
    // 12500, which leaves 50000 - 12500 = 37500.
    saved.id = id;
    const QStringList withPayment = lines(saved);
    EXPECT_TRUE(withPayment.contains(QStringLiteral("Extra payments: ") + money(2500)));
    EXPECT_TRUE(withPayment.contains(QStringLiteral("Total paid: ") + money(12500)));
    EXPECT_TRUE(withPayment.contains(QStringLiteral("Remaining: ") + money(37500)));
}

TEST_F(ServiceReceiptFixture, ThermalAndEscPosFormsKeepTheirOwnLabelsAndConditions)
{
    DeviceModel t = plainTicket();
    t.ticketId = QStringLiteral("  ");
    // The values are gathered once and handed to both forms, so the differences below come from
    // the form and not from the ticket or settings.
    const ServiceReceiptValues values = serviceReceiptValues(workshop(), t);
    // Returns an iterator to the first entry for that line, or end() when the form leaves it out.
    // An absent line is thus tested by comparing with end().
    const auto find = [](const std::vector<ReceiptLineText>& lines, ReceiptLine line) {
        return std::find_if(lines.begin(), lines.end(), [line](const ReceiptLineText& l) { return l.line == line; });
    };
    const auto image = serviceReceiptLines(workshop(), values, ReceiptForm::ThermalImage);
    // The saved phone is empty. The thermal image keeps the line and fills it with a fixed text,
    // while the ESC/POS text drops it further down.
    ASSERT_NE(find(image, ReceiptLine::WorkshopPhone), image.end());
    EXPECT_EQ(find(image, ReceiptLine::WorkshopPhone)->value, QStringLiteral("Mobile Repair Management"));
    // The same customer line is labelled "Name" in this form and "Customer" in the plain text.
    EXPECT_EQ(find(image, ReceiptLine::CustomerName)->label, QStringLiteral("Name"));
    // The ticket id is only blanks, yet the image form still has its QR line. The ESC/POS form
    // leaves the line out in the same situation.
    EXPECT_NE(find(image, ReceiptLine::TrackingQr), image.end());
    EXPECT_EQ(find(image, ReceiptLine::TicketNote), image.end());
    const auto escPos = serviceReceiptLines(workshop(), values, ReceiptForm::EscPosText);
    EXPECT_EQ(find(escPos, ReceiptLine::WorkshopPhone), escPos.end());
    EXPECT_EQ(find(escPos, ReceiptLine::TrackingQr), escPos.end());  // no link to encode
    EXPECT_EQ(find(escPos, ReceiptLine::WorkshopAddress), escPos.end());
}

} // namespace
