/*
 * Checks the wording of installment and debt reminders and the link that opens a WhatsApp chat
 * with a text. Small helpers build plans and debts in which only the figures under test vary; the
 * message builders turn them into text, which is mostly split into lines so that one line can be
 * checked without fixing the rest. For installments, the number of plans with something due
 * decides between the single text and the grouped one. The link tests replace the URL opener with
 * a recording one and read the opened addresses and the last snack.
 */
#include "whatsapp/whatsapp_fixture.h"
#include "whatsapp/reminder_messages.h"

#include "platform/url_opener.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

// Everything a case does not vary is fixed here: 2 paid of 6 months gives "Paid installments:
// 2/6". A `dueNow` above zero is what makes the plan count as due.
InstallmentPlanProgress plan(const char* reference, const char* title, double dueNow, double remaining)
{
    InstallmentPlanProgress p;
    p.plan.referenceNo = QString::fromUtf8(reference);
    p.plan.title = QString::fromUtf8(title);
    p.plan.customerName = QStringLiteral("Sara");
    p.plan.monthlyAmount = 25;
    p.plan.months = 6;
    p.plan.sourceType = DebtSourceType::Device;
    p.dueNowAmount = dueNow;
    p.remainingAmount = remaining;
    p.paidMonths = 2;
    p.nextDueAtMs = 1'773'500'000'000;
    return p;
}

DebtEntry debt(const char* reference, double remaining, DebtSourceType type = DebtSourceType::Device)
{
    DebtEntry e;
    e.reference = QString::fromUtf8(reference);
    e.partyName = QStringLiteral("Sara");
    e.remainingAmount = remaining;
    e.sourceType = type;
    return e;
}

// Empty lines are kept as entries. `contains` on the list compares whole entries, so an expected
// line must match from end to end.
QStringList linesOf(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

} // namespace

class ReminderTexts : public WhatsappFixture
{
};

struct ReferenceCase : NamedCase
{
    std::vector<InstallmentPlanProgress> plans;
    // One full line that must occur in the message; the other lines are left open.
    const char* line;
};

class InstallmentReferences : public ReminderTexts, public ::testing::WithParamInterface<ReferenceCase>
{
};

TEST_P(InstallmentReferences, ListUpToFourThenCountTheRest)
{
    InstallmentReminderTarget target;
    target.customerName = QStringLiteral("Sara");
    target.progresses = GetParam().plans;
    const QStringList lines = linesOf(buildInstallmentReminderTargetWhatsAppMessage(workshop(), target));
    EXPECT_TRUE(lines.contains(QString::fromUtf8(GetParam().line))) << lines.join(QLatin1Char('|')).toStdString();
}

// With six due plans the first four are named and 6 - 4 = 2 are counted. A missing reference is
// replaced by the title, and " R2 " is trimmed. When no plan has either, the number of due plans
// stands there instead, here 2. A plan with 0 due is left out, so NothingDue gives "References:
// 0".
INSTANTIATE_TEST_SUITE_P(
    Lists, InstallmentReferences,
    ::testing::Values(
        ReferenceCase{{"SixDuePlans"},
                      {plan("A", "", 10, 50), plan("B", "", 10, 50), plan("C", "", 10, 50), plan("D", "", 10, 50),
                       plan("E", "", 10, 50), plan("F", "", 10, 50)},
                      "References: A, B, C, D + 2 more"},
        ReferenceCase{{"TitleStandsInForAMissingReference"}, {plan("", "Phone", 10, 50), plan(" R2 ", "x", 10, 50)},
                      "References: Phone, R2"},
        ReferenceCase{{"NeitherReferenceNorTitle"}, {plan("", "", 10, 50), plan(" ", " ", 10, 50)}, "References: 2"},
        ReferenceCase{{"NothingDue"}, {plan("A", "", 0, 50)}, "References: 0"},
        ReferenceCase{{"GroupedIntro"}, {plan("A", "", 10, 50), plan("B", "", 10, 50)},
                      "You have 2 installment plans with due payments."}),
    CaseName());

TEST_F(ReminderTexts, OneDuePlanAmongSeveralGetsTheSinglePlanText)
{
    InstallmentReminderTarget target;
    // Only B has an amount due, so the due count is 1 and the text must equal the single-plan
    // message for B, although the target holds three plans.
    target.progresses = {plan("A", "Old", 0, 50), plan("B", "Phone plan", 10, 50), plan("C", "", 0, 0)};
    const QString text = buildInstallmentReminderTargetWhatsAppMessage(workshop(), target);
    EXPECT_EQ(text, buildInstallmentWhatsAppMessage(workshop(), target.progresses[1]));
    const QStringList lines = linesOf(text);
    EXPECT_TRUE(lines.contains(QStringLiteral("Plan: Phone plan")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Reference: B")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Paid installments: 2/6")));
    // Counted apart from the paid months: the plan says 2 of 6 are paid while no payment is
    // recorded for it.
    EXPECT_TRUE(lines.contains(QStringLiteral("Recorded payments: 0")));
}

TEST_F(ReminderTexts, APlanWithNothingDueNowRemindsOfItsDetails)
{
    InstallmentPlanProgress p = plan("", "", 0, 50);
    // Zero stands for no further due date and is shown as "Completed". The empty title gets a
    // general name, and the empty reference drops its line altogether.
    p.nextDueAtMs = 0;
    const QStringList lines = linesOf(buildInstallmentWhatsAppMessage(workshop(), p));
    EXPECT_TRUE(lines.contains(QStringLiteral("This is a reminder for your installment plan details.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Plan: Installment plan")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Next due: Completed")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Reference:")));
}

TEST_F(ReminderTexts, AnExternalDebtAloneLeavesOneEmptyLineForTheReference)
{
    DebtReminderTarget target;
    target.customerName = QStringLiteral("Sara");
    target.entries = {debt("EXT-4", 30, DebtSourceType::External)};
    const QString text = buildDebtReminderTargetWhatsAppMessage(workshop(), target);
    // Checked on the whole text, not by lines, because the point is the gap: one empty line where
    // the reference would stand, not two.
    EXPECT_TRUE(text.contains(QStringLiteral("Regarding the external debt recorded under your name for the workshop.\n\n"
                                             "Remaining owed by you: ")))
        << text.toStdString();
}

TEST_F(ReminderTexts, GroupedDebtsSumEveryEntryButListOnlyOpenOnes)
{
    DebtReminderTarget target;
    target.customerName = QStringLiteral("  ");
    // The third debt is too small to count as open, so two transactions and two receipts are
    // named. The total still adds every entry: 10 + 5 + 0.0005 = 15.0005.
    target.entries = {debt("10000001", 10), debt("R-7", 5), debt("10000002", 0.0005)};
    const QString text = buildDebtReminderTargetWhatsAppMessage(workshop(), target);
    const QStringList lines = linesOf(text);
    EXPECT_TRUE(lines.contains(QStringLiteral("Hello Dear customer 👋")));
    EXPECT_TRUE(lines.contains(QStringLiteral("You have 2 transactions with remaining balances.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Receipts: 10000001, R-7")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total remaining: ") + workshop().regional()->formatMoney(15.0005)));
}

TEST_F(ReminderTexts, RemindersFollowTheLanguageOfTheMoment)
{
    // Changed after the fixture was set up, so the language must be read when the text is built.
    // The workshop's name stays as it was entered.
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    const QStringList lines = linesOf(buildDebtWhatsAppMessage(workshop(), debt("10000001", 10)));
    EXPECT_EQ(lines.front(), QStringLiteral("💳 *تذكير من Fix Hub*"));
    EXPECT_TRUE(lines.contains(QStringLiteral("المتبقي: ") + workshop().regional()->formatMoney(10)));
}

// --- the chat link -------------------------------------------------------------------------------

TEST_F(ReminderTexts, TheChatLinkCarriesTheNumberAndTheEncodedText)
{
    RecordingUrlOpener opener;
    // The address of a local is handed over, so the opener has to live through the calls below.
    ops().setUrlOpener(&opener);
    // The outer blanks are trimmed and the inner line break is kept. The second call has only
    // blanks for a text, which must leave out the text parameter and not send an empty one.
    ops().contactCustomerWhatsApp(QStringLiteral("0770 123 4567"), QStringLiteral("  Hello Sara,\nyour total: 50 & more  "));
    ops().contactCustomerWhatsApp(QStringLiteral("0770 123 4567"), QStringLiteral("   "));
    ops().contactCustomerWhatsApp(QStringLiteral("07701234567"), QStringLiteral("مرحباً"));
    ASSERT_EQ(opener.opened.size(), 3);
    // The leading 0 gives way to 964. The line break is encoded as %0A and the & as %26, since a
    // bare & would end the text parameter.
    EXPECT_EQ(opener.opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/9647701234567?text=Hello%20Sara%2C%0Ayour%20total%3A%2050%20%26%20more"));
    EXPECT_EQ(opener.opened[1].toString(QUrl::FullyEncoded), QStringLiteral("https://wa.me/9647701234567"));
    EXPECT_EQ(opener.opened[2].toString(QUrl::FullyEncoded),
              QStringLiteral("https://wa.me/9647701234567?text=%D9%85%D8%B1%D8%AD%D8%A8%D8%A7%D9%8B"));
    EXPECT_EQ(snacks->count(), 0);
}

TEST_F(ReminderTexts, ANumberWithoutDigitsOrARefusedOpenIsSaid)
{
    RecordingUrlOpener opener;
    ops().setUrlOpener(&opener);
    // Without digits the call stops before the opener, so nothing is recorded. The second half
    // gets as far as the opener, which answers false.
    ops().contactCustomerWhatsApp(QStringLiteral("none"), QStringLiteral("Hi"));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(lastSnack(), QStringLiteral("Invalid phone number"));
    opener.answer = false;
    ops().contactCustomerWhatsApp(QStringLiteral("07701234567"), QStringLiteral("Hi"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Could not open WhatsApp"));
}
