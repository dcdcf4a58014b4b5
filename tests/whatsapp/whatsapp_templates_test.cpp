/*
 * Checks the message templates from the built-in texts to the stored row, in three layers.
 * Rendering is compared with full expected messages per language and with small cases for filling
 * and tidying. The functions that decode a stored row and look for unknown placeholders are called
 * directly with text. The remaining tests save and restore through the operations object and then
 * read the text in force, the raw row and the snack message, so a change must agree in all of
 * them. Fixtures that work on a workshop install the template codec in SetUp, before any test body
 * runs.
 */
#include "whatsapp/whatsapp_fixture.h"

#include "support/log_capture.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

// The name sits in the base, so each entry starts with its own inner braces, followed by the
// members in the order declared here. Moving a member means reordering every entry of kGolden.
struct GoldenCase : NamedCase
{
    const char* language;
    const char* id;
    TemplateValues values;
    // UTF-8 text, since it holds Arabic and emoji; it has to be read with fromUtf8, while language
    // and id are plain ASCII.
    const char* expected;
};

namespace {

// Short values such as T and B make it easy to see where each one lands. The supportLine is empty
// on purpose: the expected messages show one empty line before the closing thanks, not a gap of
// several.
const TemplateValues kDevice = {
    {"workshop", "Fix Hub"},  {"customerName", "Sara"},       {"statusTitle", "T"},
    {"statusBody", "B"},      {"ticketId", "10000001"},       {"deviceName", "iPhone 12"},
    {"statusLabel", "Ready"}, {"updateTime", "14/03/2026 10:30"}, {"supportLine", ""},
};
// The one set with a filled supportLine, so its expected messages show where that line stands:
// right under the closing sentence.
const TemplateValues kFollowUp = {{"workshop", "Fix Hub"}, {"customerName", "Sara"}, {"deviceName", "iPhone 12"},
                                  {"ticketId", "10000001"}, {"deliveredAt", "07/03/2026"}, {"supportLine", "📞 07701112222"}};
// The empty referenceLine must not widen the gap between INTRO and AMOUNT, which stays at one
// empty line.
const TemplateValues kDebt = {{"workshop", "Fix Hub"}, {"customerName", "Sara"}, {"debtIntro", "INTRO"},
                              {"referenceLine", ""},   {"amountLine", "AMOUNT"}, {"supportLine", ""}};
// Three optional lines are empty among filled ones, besides the supportLine. The expected text
// still has just one empty line between PLAN and DUE and between REM and PAY, which depends on the
// tidying after the values are filled in.
const TemplateValues kInstallment = {{"workshop", "Fix Hub"}, {"customerName", "Sara"}, {"installmentIntro", "INTRO"},
                                     {"planLine", "PLAN"},    {"referenceLine", ""},    {"dueLine", "DUE"},
                                     {"remainingLine", "REM"}, {"monthlyLine", ""},     {"paidLine", ""},
                                     {"paymentsLine", "PAY"}, {"nextDueLine", "NEXT"},  {"supportLine", ""}};
// The percent sign must come through unchanged: "10%" is a value here and not a place marker of
// QString::arg.
const TemplateValues kCoupon = {{"workshop", "Fix Hub"}, {"customerName", "Sara"}, {"couponTarget", "repair"},
                                {"couponCode", "KRV-ABC234"}, {"discountValue", "10%"}, {"minimumLine", ""},
                                {"expiresAt", "31/03/2026"}, {"supportLine", ""}};
// Without a prize line, the sentence about the draw and the one about contacting the center are
// one empty line apart.
const TemplateValues kRaffle = {{"workshop", "Fix Hub"}, {"customerName", "Sara"}, {"raffleTitle", "Spring draw"},
                                {"prizeLine", ""}, {"supportLine", ""}};

// Each value set is used once in English and once in Arabic, so a difference between the two
// messages can come only from the built-in text. The values themselves are not translated:
// "repair" and "Ready" stand unchanged in the Arabic messages. The comparison is exact, so an edit
// to a built-in text, even to a line break, must be made here too.
const GoldenCase kGolden[] = {
    {{"DeviceEnglish"}, "en", "device_status_ready", kDevice,
     "🛠️ *Update from Fix Hub*\n\nHello Sara 👋\n\nT\nB\nTicket: 10000001\nDevice: iPhone 12\nStatus: Ready\n"
     "Update time: 14/03/2026 10:30\n\nThank you for trusting us 🌟\n*Fix Hub*"},
    {{"DeviceArabic"}, "ar", "device_received", kDevice,
     "🛠️ *تحديث من Fix Hub*\n\nمرحباً Sara 👋\n\nT\nB\nرقم الوصل: 10000001\nالجهاز: iPhone 12\nالحالة: Ready\n"
     "وقت التحديث: 14/03/2026 10:30\n\nشكراً لثقتك بنا 🌟\n*Fix Hub*"},
    {{"FollowUpEnglish"}, "en", "device_follow_up", kFollowUp,
     "🌟 *Follow-up from Fix Hub*\n\nHello Sara 👋\nWe are checking in about your device: iPhone 12\nTicket: 10000001\n"
     "Delivered on: 07/03/2026\n\nIs the device working well after pickup? If you need any help, we are here.\n"
     "📞 07701112222\n\n*Fix Hub*"},
    {{"FollowUpArabic"}, "ar", "device_follow_up", kFollowUp,
     "🌟 *اطمئنان من Fix Hub*\n\nمرحباً Sara 👋\nنحب نطمئن عليك بخصوص جهازك: iPhone 12\nرقم الوصل: 10000001\n"
     "تاريخ التسليم: 07/03/2026\n\nهل الجهاز يعمل بشكل جيد بعد الاستلام؟ إذا احتجت أي مساعدة نحن بالخدمة.\n"
     "📞 07701112222\n\n*Fix Hub*"},
    {{"DebtEnglish"}, "en", "debt_reminder", kDebt,
     "💳 *Reminder from Fix Hub*\n\nHello Sara 👋\nINTRO\n\nAMOUNT\n\nFor details or payment, contact us.\n"
     "Thank you for your cooperation 🌟\n\n*Fix Hub*"},
    {{"DebtArabic"}, "ar", "debt_reminder", kDebt,
     "💳 *تذكير من Fix Hub*\n\nمرحباً Sara 👋\nINTRO\n\nAMOUNT\n\nللتفاصيل أو التسديد تواصل معنا.\nشكراً لتعاونك 🌟\n\n*Fix Hub*"},
    {{"InstallmentEnglish"}, "en", "installment_reminder", kInstallment,
     "💳 *Installment reminder from Fix Hub*\n\nHello Sara 👋\nINTRO\nPLAN\n\nDUE\nREM\n\nPAY\nNEXT\n\n"
     "For details or payment, contact us.\nThank you for your cooperation 🌟\n\n*Fix Hub*"},
    {{"InstallmentArabic"}, "ar", "installment_reminder", kInstallment,
     "💳 *تذكير قسط من Fix Hub*\n\nمرحباً Sara 👋\nINTRO\nPLAN\n\nDUE\nREM\n\nPAY\nNEXT\n\n"
     "للتفاصيل أو التسديد تواصل معنا.\nشكراً لتعاونك 🌟\n\n*Fix Hub*"},
    {{"CouponEnglish"}, "en", "discount_coupon", kCoupon,
     "🎟️ *Discount from Fix Hub*\n\nHello Sara 👋\nA discount coupon was issued for your repair.\nCoupon code: *KRV-ABC234*\n"
     "Discount value: 10%\n\nValid until 31/03/2026\nPlease show the code on your next visit.\n\n*Fix Hub*"},
    {{"CouponArabic"}, "ar", "discount_coupon", kCoupon,
     "🎟️ *خصم من Fix Hub*\n\nمرحباً Sara 👋\nتم إصدار كوبون خصم لك لاستخدامه في repair.\nكود الخصم: *KRV-ABC234*\n"
     "قيمة الخصم: 10%\n\nالصلاحية لغاية 31/03/2026\nيرجى إبراز الكود عند الزيارة القادمة.\n\n*Fix Hub*"},
    {{"RaffleEnglish"}, "en", "raffle_winner", kRaffle,
     "🎁 *Congratulations from Fix Hub*\n\nHello Sara 👋\nYou were selected as a winner in Spring draw.\n\n"
     "Please contact the center to receive the prize or for details.\n\nThank you for trusting us 🌟\n*Fix Hub*"},
    {{"RaffleArabic"}, "ar", "raffle_winner", kRaffle,
     "🎁 *تهانينا من Fix Hub*\n\nمرحباً Sara 👋\nتم اختيارك ضمن الفائزين في Spring draw.\n\n"
     "راجع المركز لاستلام الجائزة أو لمعرفة التفاصيل.\n\nشكراً لثقتك بنا 🌟\n*Fix Hub*"},
};

} // namespace

// The operations fixture is already a gtest class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second ::testing::Test base.
class TemplateGolden : public OperationsFixture<WhatsappOperations>, public ::testing::WithParamInterface<GoldenCase>
{
protected:
    void SetUp() override
    {
        // This override replaces the base one, so the base has to be called by hand, and first,
        // because the next step already uses the workshop.
        OperationsFixture::SetUp();
        workshop().settingCodecs().install(Setting::whatsappMessageTemplates, decodeWhatsappMessageTemplates,
                                           encodeWhatsappMessageTemplates);
    }
};

TEST_P(TemplateGolden, RendersTheBuiltInTextOfTheLanguageOfTheMoment)
{
    // The language is saved before rendering because the built-in text is picked at the time of
    // the call. No template is saved in this test, so nothing but the built-in text can be in
    // force.
    workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
    EXPECT_EQ(renderWhatsappMessageTemplate(workshop(), QString::fromLatin1(GetParam().id), GetParam().values),
              QString::fromUtf8(GetParam().expected));
}

// CaseName supplies the test names; gtest wants them unique within the suite and made of letters
// and digits, so a new entry needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Templates, TemplateGolden, ::testing::ValuesIn(kGolden), CaseName());

// --- rendering ---------------------------------------------------------------------------------

struct RenderCase : NamedCase
{
    const char* text;
    TemplateValues values;
    const char* expected;
};

// No workshop is needed here: renderTemplateText works on the text and the values alone.
class TemplateRendering : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P(TemplateRendering, FillsAndTidiesTheText)
{
    EXPECT_EQ(renderTemplateText(QString::fromUtf8(GetParam().text), GetParam().values), QString::fromUtf8(GetParam().expected));
}

// In the first case the line ends become plain \n, blanks at line ends and around the whole text
// go, and the four empty lines before "end" shrink to one. A blank value empties its line but does
// not remove it: "one\n{a}\ntwo" keeps one empty line, and only a second empty line beside it is
// dropped. In "{{a}}" the outer braces are plain text around the placeholder {a}, which gives
// "{A}".
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRendering,
    ::testing::Values(
        RenderCase{{"LineBreaksBlanksAndEmptyLinesAreTidied"}, "  Hi {a}  \r\nline two   \r\n\r\n\r\n\r\n\r\nend  ", {{"a", "A"}},
                   "Hi A\nline two\n\nend"},
        RenderCase{{"UnknownPlaceholderStaysLiteral"}, "Hi {name} {other}", {{"name", "Sara"}}, "Hi Sara {other}"},
        RenderCase{{"ValuesAreTrimmed"}, "[{a}]", {{"a", "  x  "}}, "[x]"},
        RenderCase{{"BlankValueLeavesOneEmptyLine"}, "one\n{a}\ntwo", {{"a", "   "}}, "one\n\ntwo"},
        RenderCase{{"EmptyLineBesideAnEmptyLineDisappears"}, "one\n\n{a}\ntwo", {{"a", ""}}, "one\n\ntwo"},
        RenderCase{{"LeadingBlanksOfALineStay"}, "one\n   two", {}, "one\n   two"},
        // A customer named like a placeholder keeps the name: values are never read again.
        RenderCase{{"InsertedValueIsNotScannedAgain"}, "Hello {customerName}, code {couponCode}",
                   {{"customerName", "{couponCode}"}, {"couponCode", "KRV-ABC234"}}, "Hello {couponCode}, code KRV-ABC234"},
        RenderCase{{"ValueHoldingAnEarlierPlaceholderStaysAsGiven"}, "{b}", {{"a", "A"}, {"b", "{a}"}}, "{a}"},
        RenderCase{{"BraceBeforeAPlaceholder"}, "{{a}}", {{"a", "A"}}, "{A}"},
        RenderCase{{"UnclosedBrace"}, "{a} {a", {{"a", "A"}}, "A {a"}),
    CaseName());

// --- the text in force and the stored form ----------------------------------------------------

class TemplateTexts : public OperationsFixture<WhatsappOperations>
{
protected:
    // The codec turns the stored JSON text into the map of templates and back; stored() below
    // shows what its encoding side wrote.
    void SetUp() override
    {
        OperationsFixture::SetUp();
        workshop().settingCodecs().install(Setting::whatsappMessageTemplates, decodeWhatsappMessageTemplates,
                                           encodeWhatsappMessageTemplates);
    }
    // Reads the row straight from the store, not through the settings, so a test can compare the
    // encoded text itself. With no saved templates that text is "{}".
    QString stored() { return store().getSettings().value(QStringLiteral("whatsappMessageTemplatesJsonV1")); }
};

TEST_F(TemplateTexts, TheGeneralDeviceTextServesDeviceIdsButNotTheFollowUp)
{
    // With nothing saved, a device id has the same built-in text as the general device_status.
    const QString general = defaultWhatsappMessageTemplate(workshop(), QStringLiteral("device_status"));
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("device_status_ready")), general);
    ASSERT_TRUE(ops().saveWhatsappMessageTemplate(QStringLiteral("device_status"), QStringLiteral("General {ticketId}")));
    ASSERT_TRUE(ops().saveWhatsappMessageTemplate(QStringLiteral("device_follow_up"), QStringLiteral("Own follow-up")));
    // No text was saved for device_status_ready, so it takes the general one. The follow-up id
    // also begins with "device_", but its own text is in force.
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("device_status_ready")), QStringLiteral("General {ticketId}"));
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("device_follow_up")), QStringLiteral("Own follow-up"));
    // An unknown id gives an empty text and no built-in one, so a caller can tell the two apart.
    EXPECT_TRUE(whatsappMessageTemplate(workshop(), QStringLiteral("no_such_id")).isEmpty());
}

TEST_F(TemplateTexts, DecodingKeepsOnlyKnownIdsWithText)
{
    // Of the three entries one is left: unknown_id is not in the catalogue, the text of
    // device_status_ready is only blanks, and "  debt_reminder " is known once the blanks around
    // the key are trimmed. The result carries the trimmed key.
    const QVariantMap decoded = decodeWhatsappMessageTemplates(
        QStringLiteral(R"({"unknown_id":"x","device_status_ready":"   ","  debt_reminder ":"Pay {amountLine}"})"));
    EXPECT_EQ(decoded, (QVariantMap{{QStringLiteral("debt_reminder"), QStringLiteral("Pay {amountLine}")}}));
    // Valid JSON that is not an object, and text that is not JSON at all, both decode to no
    // templates.
    EXPECT_TRUE(decodeWhatsappMessageTemplates(QStringLiteral("[1,2]")).isEmpty());
    EXPECT_TRUE(decodeWhatsappMessageTemplates(QStringLiteral("not json")).isEmpty());
}

// A stored text past the JSON limits (600 KB of lists opened and never closed, in a store written
// before a restore checked them) is read as no templates at the settings load, with a log line:
// the built-in texts are in force and the row holds the empty form again.
TEST_F(TemplateTexts, StoredTemplatesPastTheJsonLimitsGiveTheBuiltInTextsAtTheLoad)
{
    const QString unclosed(600 * 1024, QLatin1Char('['));
    EXPECT_TRUE(decodeWhatsappMessageTemplates(unclosed).isEmpty());
    // Written directly to the store, past the operations and the encoder, so that the oversized
    // text is really in the row when the settings are loaded.
    store().saveSetting(QStringLiteral("whatsappMessageTemplatesJsonV1"), unclosed);
    // The capture has to exist before the load, or the line logged during it would be missed.
    LogCapture log;
    // Loading is a coroutine; waitFor runs the event loop until it ends, so the checks below see
    // the loaded settings.
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_TRUE(log.contains(QStringLiteral("whatsappMessageTemplatesJsonV1"))) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(workshop().settings().whatsapp().whatsappMessageTemplates().isEmpty());
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("device_follow_up")),
              defaultWhatsappMessageTemplate(workshop(), QStringLiteral("device_follow_up")));
    // The load itself replaced the row, as nothing in this test saves a template.
    EXPECT_EQ(stored(), QStringLiteral("{}"));
}

TEST_F(TemplateTexts, SavingStoresTheRowThenBumpsTheDataVersion)
{
    const qint64 before = workshop().settings().cloud().localDataVersionMs();
    // The clock moves on before the save, so a version taken from it is greater than the one noted
    // above; EXPECT_GT would not accept an equal one.
    clock.advance(5000);
    const QString builtIn = defaultWhatsappMessageTemplate(workshop(), QStringLiteral("raffle_winner"));
    // The built-in text saved unchanged is an edited text all the same.
    ASSERT_TRUE(ops().saveWhatsappMessageTemplate(QStringLiteral(" raffle_winner "), builtIn));
    EXPECT_EQ(lastSnack(), QStringLiteral("WhatsApp message template saved."));
    EXPECT_NE(stored().indexOf(QStringLiteral("raffle_winner")), -1);
    EXPECT_GT(workshop().settings().cloud().localDataVersionMs(), before);

    // The text was saved under an id with blanks around it. Restoring by the plain id empties the
    // row, so both forms name the same entry.
    EXPECT_TRUE(ops().restoreDefaultWhatsappMessageTemplate(QStringLiteral("raffle_winner")));
    EXPECT_EQ(lastSnack(), QStringLiteral("Default template restored."));
    EXPECT_EQ(stored(), QStringLiteral("{}"));
}

TEST_F(TemplateTexts, BlankTextsAndUnknownIdsAreRefused)
{
    // A good text is saved first, so that the last check can show that none of the refused calls
    // touched it.
    ASSERT_TRUE(ops().saveWhatsappMessageTemplate(QStringLiteral("debt_reminder"), QStringLiteral("Mine")));
    // Cleared so that the next message can come only from the refused save.
    snacks->clear();
    EXPECT_FALSE(ops().saveWhatsappMessageTemplate(QStringLiteral("debt_reminder"), QStringLiteral(" \r\n  ")));
    EXPECT_EQ(lastSnack(), QStringLiteral("An empty template cannot be saved."));
    // Cleared again, because an unknown id is refused without a message: the count must stay at 0
    // after both calls.
    snacks->clear();
    EXPECT_FALSE(ops().saveWhatsappMessageTemplate(QStringLiteral("no_such_id"), QStringLiteral("x")));
    EXPECT_FALSE(ops().restoreDefaultWhatsappMessageTemplate(QStringLiteral("no_such_id")));
    EXPECT_EQ(snacks->count(), 0);
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("debt_reminder")), QStringLiteral("Mine"));
}

// The expected names in unknown keep their braces and stand in the order in which they first
// appear in the text.
struct PlaceholderCase : NamedCase
{
    const char* id;
    const char* text;
    QStringList unknown;
};

class TemplatePlaceholders : public ::testing::TestWithParam<PlaceholderCase>
{
};

// A placeholder is known when a sender of that template fills it; any other name between
// braces would reach the customer as written.
TEST_P(TemplatePlaceholders, NamesWhatNoSenderFills)
{
    EXPECT_EQ(unknownWhatsappTemplatePlaceholders(QString::fromLatin1(GetParam().id), QString::fromUtf8(GetParam().text)),
              GetParam().unknown);
}

// In "{b} {a} {b} {amountLine}" the last name belongs to debt_reminder and is passed over, and the
// second {b} is not listed again, which leaves {b} and {a}. Each template has its own set:
// {remainingLine} is a variable of the installment reminder but unknown in a debt reminder. "{
// workshop }" is reported because the filling needs the exact name, whereas "{}", "{1}" and "{  }"
// hold no name and pass as plain text.
INSTANTIATE_TEST_SUITE_P(
    Texts, TemplatePlaceholders,
    ::testing::Values(PlaceholderCase{{"AllKnown"}, "device_status_ready", "{workshop}: {statusLabel} {ticketId}", {}},
                      PlaceholderCase{{"OneUnknown"}, "device_status_ready", "Code {pickupCode} for {ticketId}", {"{pickupCode}"}},
                      PlaceholderCase{{"EachOnceInOrder"}, "debt_reminder", "{b} {a} {b} {amountLine}", {"{b}", "{a}"}},
                      PlaceholderCase{{"AnotherTemplatesVariable"}, "debt_reminder", "{remainingLine}", {"{remainingLine}"}},
                      PlaceholderCase{{"BlanksInsideAreNotFilled"}, "raffle_winner", "{ workshop }", {"{ workshop }"}},
                      PlaceholderCase{{"GeneralDeviceTextTakesTheDeviceSet"}, "device_status", "{updateTime} {x}", {"{x}"}},
                      PlaceholderCase{{"BracesWithoutANameAreText"}, "raffle_winner", "{} {1} {  } :-{", {}}),
    CaseName());

// Saving a text with a placeholder nobody fills is refused with the unknown one and the known
// ones named; the text in force stays.
TEST_F(TemplateTexts, AnUnknownPlaceholderIsRefusedNamingTheKnownOnes)
{
    ASSERT_TRUE(ops().saveWhatsappMessageTemplate(QStringLiteral("raffle_winner"), QStringLiteral("Mine {raffleTitle}")));
    EXPECT_FALSE(ops().saveWhatsappMessageTemplate(QStringLiteral("raffle_winner"),
                                                   QStringLiteral("Hello {customerName}, code {pickupCode}")));
    // These are the Unicode marks that open a left-to-right isolate and close it. They keep the
    // braces and names in order when the message around them runs from right to left.
    const QChar lri(0x2066);
    const QChar pdi(0x2069);
    // The unknown name and the list of known ones each get their own pair of marks. The list is in
    // a fixed order, so reordering the variables of raffle_winner changes this message.
    EXPECT_EQ(lastSnack(), QStringLiteral("The app does not fill %1 in this template, so the customer would get it as "
                                          "written. Known placeholders: %2")
                               .arg(lri + QStringLiteral("{pickupCode}") + pdi,
                                    lri + QStringLiteral("{workshop}, {customerName}, {raffleTitle}, {prizeLine}, {supportLine}") + pdi));
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("raffle_winner")), QStringLiteral("Mine {raffleTitle}"));
    // The raw row is checked as well, so a refused text cannot have replaced the saved one in the
    // store while the settings still show the old.
    EXPECT_TRUE(stored().contains(QStringLiteral("Mine {raffleTitle}")));
}

TEST_F(TemplateTexts, CatalogueAndVariableDescriptions)
{
    const auto& catalogue = whatsappMessageTemplateCatalogue();
    // An ASSERT, since front() and back() below are undefined on an empty catalogue. A new
    // template changes this number and also a group count in the panel tests.
    ASSERT_EQ(catalogue.size(), 11u);
    EXPECT_EQ(catalogue.front().id, QStringLiteral("device_received"));
    EXPECT_EQ(catalogue.back().id, QStringLiteral("raffle_winner"));
    // The id goes into each failure message, as the loop would otherwise not tell which template
    // broke.
    for (const WhatsappMessageTemplateDefinition& entry : catalogue) {
        EXPECT_TRUE(isKnownWhatsappMessageTemplateId(entry.id)) << entry.id.toStdString();
        EXPECT_FALSE(defaultWhatsappMessageTemplate(workshop(), entry.id).isEmpty()) << entry.id.toStdString();
        // Every variable the editor lists is one its built-in text uses.
        for (const QString& variable : entry.variables)
            EXPECT_TRUE(defaultWhatsappMessageTemplate(workshop(), entry.id).contains(QLatin1Char('{') + variable + QLatin1Char('}')))
                << entry.id.toStdString() << " " << variable.toStdString();
    }
    // Blanks around a variable name are trimmed before the lookup. A name without a description of
    // its own gets a general sentence, so the editor has something to show for it.
    EXPECT_EQ(ops().whatsappTemplateVariableDescription(QStringLiteral(" couponCode ")),
              QStringLiteral("The discount code sent by the app."));
    EXPECT_EQ(ops().whatsappTemplateVariableDescription(QStringLiteral("mystery")),
              QStringLiteral("A value filled automatically by the app when the message is sent."));
}

TEST_F(TemplateTexts, SupportLineNeedsTheWorkshopPhone)
{
    // A new workshop has no phone, and then the whole line is empty, label included. That empty
    // value is what lets a message close up without a support line.
    EXPECT_EQ(whatsappSupportLine(workshop()), QString());
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112222"));
    EXPECT_TRUE(whatsappSupportLine(workshop()).startsWith(QStringLiteral("📞 Questions: ")));
}
