/*
 * Checks how IMEI numbers are found in adb output and judged, from the single digit rule up to the
 * finished report section. The tests follow the path of the data: imeiLuhnValid judges one number,
 * extractImeis finds numbers in plain text and parcel dumps, checkImeis joins the phone service
 * reply with the properties and gives a verdict with reasons, and imeiSection turns that into
 * labelled items. The recorded dual-SIM reply and the refused call cut out of it feed several of
 * these stages, so a change to that text affects tests throughout.
 */
#include "inspection/rules/imei_check.h"
#include "inspection/rules/sections/imei_section.h"

#include "section_input.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Names of this file's own: the test units are compiled in batches.
namespace {
namespace imei_checks_test {

using enum InspectionSeverity;

// `service call iphonesubinfo` of a dual-SIM phone: the first IMEI, a refused call (its
// message holds the shell's user id 2000) and the second IMEI. Each parcel word is a
// little-endian number of two UTF-16 code units; the column on the right shows the order.
const QString kDualSimReplies = uR"(Result: Parcel(
  0x00000000: 00000000 0000000f 00350033 00310033 '........3.5.3.1.'
  0x00000010: 00300036 00300031 00330034 00370033 '6.0.1.0.4.3.3.7.'
  0x00000020: 00360035 00000038                   '5.6.8...        ')
Result: Parcel(
  0x00000000: ffffffff 0000007f 00650052 00750071 '........R.e.q.u.'
  0x00000010: 00720069 00730065 00520020 00410045 'i.r.e.s. .R.E.A.'
  0x00000020: 005f0044 00520050 00560049 004c0049 'D._.P.R.I.V.I.L.'
  0x00000030: 00470045 00440045 0050005f 004f0048 'E.G.E.D._.P.H.O.'
  0x00000040: 0045004e 0053005f 00410054 00450054 'N.E._.S.T.A.T.E.'
  0x00000050: 0020003a 0065004e 00740069 00650068 ':. .N.e.i.t.h.e.'
  0x00000060: 00200072 00730075 00720065 00320020 'r. .u.s.e.r. .2.'
  0x00000070: 00300030 00200030 006f006e 00200072 '0.0.0. .n.o.r. .'
  0x00000080: 00750063 00720072 006e0065 00200074 'c.u.r.r.e.n.t. .'
  0x00000090: 00720070 0063006f 00730065 00200073 'p.r.o.c.e.s.s. .'
  0x000000a0: 00610068 00200073 006e0061 00720064 'h.a.s. .a.n.d.r.'
  0x000000b0: 0069006f 002e0064 00650070 006d0072 'o.i.d...p.e.r.m.'
  0x000000c0: 00730069 00690073 006e006f 0052002e 'i.s.s.i.o.n...R.'
  0x000000d0: 00410045 005f0044 00520050 00560049 'E.A.D._.P.R.I.V.'
  0x000000e0: 004c0049 00470045 00440045 0050005f 'I.L.E.G.E.D._.P.'
  0x000000f0: 004f0048 0045004e 0053005f 00410054 'H.O.N.E._.S.T.A.'
  0x00000100: 00450054 0000002e                   'T.E.....        ')
Result: Parcel(
  0x00000000: 00000000 0000000f 00350033 00310033 '........3.5.3.1.'
  0x00000010: 00300036 00300031 00330034 00370033 '6.0.1.0.4.3.3.7.'
  0x00000020: 00370035 00000036                   '5.7.6...        ')
)"_s;

// The refused call alone: what a recent Android answers every subscriber call with.
QString refusedReply()
{
    // Searching from position 10 passes over the first "Result" at the very start and lands on the
    // second one, the refused call.
    const qsizetype start = kDualSimReplies.indexOf(u"Result", 10);
    // Cuts up to the third "Result". This relies on the refused call standing between the two IMEI
    // replies; reordering the recording would return another reply.
    return kDualSimReplies.mid(start, kDualSimReplies.indexOf(u"Result", start + 1) - start);
}

// The inner braces in the case lists fill the NamedCase base, which supplies the name of the test.
struct LuhnCase : NamedCase
{
    QString text;
    bool valid;
};

class ImeiLuhn : public ::testing::TestWithParam<LuhnCase> {};

TEST_P(ImeiLuhn, AcceptsFifteenDigitsWithTheirCheckDigit)
{
    EXPECT_EQ(ImeiChecks::imeiLuhnValid(GetParam().text), GetParam().valid);
}

// In 490154203237518 every second digit is doubled, and a result above nine has its digits added:
// 9 becomes 18 and then 9, 7 becomes 14 and then 5. The sum is 60, a multiple of ten, so the
// number passes; with 9 as its last digit it is 61 and fails. Swapping the last two digits of
// 353160104337568 moves its sum from 50 to 52. Fifteen zeros add up to 0 and pass, so test numbers
// need a check of their own. Arabic-Indic digits are refused although Unicode counts them as
// digits.
INSTANTIATE_TEST_SUITE_P(
    Imei, ImeiLuhn,
    ::testing::Values(LuhnCase{{"Valid"}, u"490154203237518"_s, true},
                      LuhnCase{{"WrongCheckDigit"}, u"490154203237519"_s, false},
                      LuhnCase{{"DoubledAboveNine"}, u"353160104337568"_s, true},
                      LuhnCase{{"SwappedPair"}, u"353160104337586"_s, false},
                      LuhnCase{{"Fourteen"}, u"49015420323751"_s, false},
                      LuhnCase{{"Sixteen"}, u"4901542032375180"_s, false},
                      LuhnCase{{"Letter"}, u"49015420323751A"_s, false},
                      LuhnCase{{"ArabicIndicDigits"}, u"٤٩٠١٥٤٢٠٣٢٣٧٥١٨"_s, false},
                      LuhnCase{{"AllZeros"}, u"000000000000000"_s, true},
                      LuhnCase{{"AllOnes"}, u"111111111111111"_s, false}),
    CaseName());

// The expected numbers are in the order in which they are found, without repeats.
struct ExtractCase : NamedCase
{
    QString text;
    QStringList imeis;
};

class ImeiExtraction : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ImeiExtraction, FindsFifteenDigitRunsAndParcelWords)
{
    EXPECT_EQ(ImeiChecks::extractImeis(GetParam().text), GetParam().imeis);
}

// A run counts only when it is exactly fifteen digits long, so a sixteen-digit serial yields
// neither its first nor its last fifteen. In a parcel word the low half is read first: 00330035
// gives 0035, the digit 5, then 0033, the digit 3. The eight words of LowHalfFirst give 53, 35,
// 97, 32, 10, 42, 89 and 7, and the zero half at the end is a blank that closes the run. In the
// refused reply the longest number is the user id 2000, far too short to be taken for an IMEI.
INSTANTIATE_TEST_SUITE_P(
    Imei, ImeiExtraction,
    ::testing::Values(
        ExtractCase{{"PhoneService"}, u"Device IMEI:490154203237518\n"_s, {u"490154203237518"_s}},
        ExtractCase{{"FourteenDigits"}, u"imei 49015420323751\n"_s, {}},
        ExtractCase{{"SixteenDigitSerial"}, u"serial 4901542032375180\n"_s, {}},
        ExtractCase{{"InsideALongerRun"}, u"49015420323751812345\n"_s, {}},
        ExtractCase{{"RepeatsOnce"}, u"490154203237518 and 490154203237518"_s, {u"490154203237518"_s}},
        ExtractCase{{"OrderOfFinding"}, u"353160104337576\n490154203237518\n"_s,
                    {u"353160104337576"_s, u"490154203237518"_s}},
        // The last four hex digits hold the first character of the pair.
        ExtractCase{{"LowHalfFirst"}, u"00330035 00350033 00370039 00320033 00300031 00320034 00390038 00000037"_s,
                    {u"533597321042897"_s}},
        ExtractCase{{"NonDigitCodeIsABlank"}, u"00340000"_s, {}},
        ExtractCase{{"DualSimReplies"}, kDualSimReplies, {u"353160104337568"_s, u"353160104337576"_s}},
        ExtractCase{{"RefusedReply"}, refusedReply(), {}},
        ExtractCase{{"AddressIsNoWord"}, u"0x00350033: 0x00310033"_s, {}}),
    CaseName());

TEST(ImeiCheck, TwoValidImeisOfADualSimPhoneLookGenuine)
{
    InspectionProperties properties;
    // One property can hold the numbers of both SIMs, separated by a comma. They repeat those of
    // the phone service, so the result still has two numbers but names both sources.
    properties.insert(u"ril.gsm.imei"_s, u"353160104337568,353160104337576"_s);
    const ImeiCheckResult check = ImeiChecks::checkImeis(kDualSimReplies, properties);
    EXPECT_EQ(check.imeis, (QStringList{u"353160104337568"_s, u"353160104337576"_s}));
    EXPECT_EQ(check.severity, Ok);
    EXPECT_EQ(check.verdictEn, u"Looks genuine"_s);
    EXPECT_EQ(check.sources, u"ADB phone service • getprop ril.gsm.imei"_s);
    EXPECT_EQ(check.reasonsLabel(false),
              u"The number has a valid IMEI format and passed Luhn.\nNo obvious spoofing indicator was found from ADB data."_s);
}

TEST(ImeiCheck, ARefusedReplyCannotBeVerified)
{
    const ImeiCheckResult check = ImeiChecks::checkImeis(refusedReply(), {});
    EXPECT_TRUE(check.imeis.isEmpty());
    // A refusal proves nothing against the phone, so the grade is Warning and not Issue.
    EXPECT_EQ(check.severity, Warning);
    EXPECT_EQ(check.verdictEn, u"Cannot verify"_s);
    EXPECT_EQ(check.verdictAr, u"غير قابل للتحقق"_s);
    // A source is named only when it gave a number, and here none did.
    EXPECT_EQ(check.sources, QString());
    EXPECT_EQ(check.reasonsEn.size(), 2);
    EXPECT_EQ(check.reasonsAr.size(), 2);
}

// The numbers come from the phone service block and from one property, so a case can spread them
// over both.
struct VerdictCase : NamedCase
{
    QString block;
    QString property;  // persist.radio.imei
    InspectionSeverity severity;
    QString verdict;
    QStringList reasons;
};

class ImeiVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ImeiVerdict, GradesFormTestNumbersAndCount)
{
    InspectionProperties properties;
    properties.insert(u"persist.radio.imei"_s, GetParam().property);
    const ImeiCheckResult check = ImeiChecks::checkImeis(GetParam().block, properties);
    EXPECT_EQ(check.severity, GetParam().severity);
    EXPECT_EQ(check.verdictEn, GetParam().verdict);
    EXPECT_EQ(check.reasonsEn, GetParam().reasons);
    // The Arabic list has to keep pace with the English one, reason for reason, because a report
    // shows one or the other.
    EXPECT_EQ(check.reasonsAr.size(), check.reasonsEn.size());
}

// A failed Luhn check and a test number are separate faults, and fifteen ones have both: eight
// single digits and seven doubled ones add up to 22. The review case needs three numbers, two from
// the block and one from the property, since two are normal for a dual-SIM phone. The closing case
// also has three, but one of them fails Luhn, so only that fault is listed and the remark about
// the count is left out.
INSTANTIATE_TEST_SUITE_P(
    Imei, ImeiVerdict,
    ::testing::Values(
        VerdictCase{{"LuhnFailure"}, u"490154203237519"_s, {}, Issue, u"Suspicious or fake"_s,
                    {u"IMEI 490154203237519 failed the Luhn check."_s}},
        VerdictCase{{"ZerosPassLuhnButAreATestNumber"}, u"000000000000000"_s, {}, Issue, u"Suspicious or fake"_s,
                    {u"IMEI 000000000000000 looks like a test or repeated number."_s}},
        VerdictCase{{"KnownTestNumberPassesLuhn"}, u"004999010640000"_s, {}, Issue, u"Suspicious or fake"_s,
                    {u"IMEI 004999010640000 looks like a test or repeated number."_s}},
        VerdictCase{{"OnesGetBothReasonsLuhnFirst"}, u"111111111111111"_s, {}, Issue, u"Suspicious or fake"_s,
                    {u"IMEI 111111111111111 failed the Luhn check."_s,
                     u"IMEI 111111111111111 looks like a test or repeated number."_s}},
        VerdictCase{{"RepeatedDigit"}, u"777777777777777"_s, {}, Issue, u"Suspicious or fake"_s,
                    {u"IMEI 777777777777777 failed the Luhn check."_s,
                     u"IMEI 777777777777777 looks like a test or repeated number."_s}},
        VerdictCase{{"ThreeImeisNeedReview"}, u"490154203237518\n353160104337568"_s, u"353160104337576"_s, Warning,
                    u"Needs review"_s, {u"More than two IMEI values were found and should be reviewed."_s}},
        VerdictCase{{"AFaultHidesTheDoubt"}, u"490154203237518\n353160104337568"_s, u"490154203237519"_s, Issue,
                    u"Suspicious or fake"_s, {u"IMEI 490154203237519 failed the Luhn check."_s}}),
    CaseName());

TEST(ImeiSection, ShowsTheNumbersTheirTacAndFormat)
{
    SectionInput phone;
    // A bad number comes from the phone service and a good one from a property, to show how the
    // section treats a mixture.
    phone.block(u"IMEI"_s, u"490154203237519\n"_s).property(u"vendor.gsm.serial"_s, u"353160104337568"_s);
    const InspectionSection section = ImeiSection::imeiSection(phone.input());
    EXPECT_EQ(section.title, u"IMEI check"_s);
    EXPECT_EQ(section.color, 0xFF0EA5E9u);
    // An assertion, because the first item is reached by index right after it.
    ASSERT_EQ(section.items.size(), 4u);
    const InspectionItem& result = section.items[0];
    EXPECT_EQ(result.label, u"Check result"_s);
    EXPECT_EQ(result.value, u"Suspicious or fake"_s);
    // One failing number is enough to make the whole result an Issue, although the other one is
    // valid.
    EXPECT_EQ(result.severity, Issue);
    EXPECT_EQ(result.icon, u"shield-x"_s);
    EXPECT_EQ(result.note, u"IMEI 490154203237519 failed the Luhn check."_s);
    const InspectionItem& imei = itemOf(section, u"IMEI"_s);
    // The number from the property is listed before the one from the phone service, while the note
    // names the phone service first.
    EXPECT_EQ(imei.value, u"353160104337568\n490154203237519"_s);
    EXPECT_EQ(imei.note, u"ADB phone service • getprop vendor.gsm.serial"_s);
    EXPECT_EQ(imei.severity, Issue);
    // The first eight digits of 353160104337568. The other number's 49015420 does not appear.
    EXPECT_EQ(itemOf(section, u"TAC"_s).value, u"35316010"_s);
    const InspectionItem& format = itemOf(section, u"Number format"_s);
    EXPECT_EQ(format.value, u"353160104337568 valid\n490154203237519 invalid"_s);
    EXPECT_EQ(format.severity, Issue);
}

TEST(ImeiSection, APhoneThatHidesItsImeiIsAWarningWithTheReason)
{
    SectionInput phone;
    phone.block(u"IMEI"_s, refusedReply());
    const InspectionSection section = ImeiSection::imeiSection(phone.input());
    // With no number to judge, the warning covers the whole section, including the TAC and the
    // format, which depend on the number.
    for (const InspectionItem& item : section.items)
        EXPECT_EQ(item.severity, Warning) << item.label.toStdString();
    EXPECT_EQ(section.items[0].value, u"Cannot verify"_s);
    EXPECT_EQ(section.items[0].icon, u"shield-alert"_s);
    EXPECT_EQ(itemOf(section, u"IMEI"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(section, u"IMEI"_s).note, u"Android may block reading IMEI over ADB on some versions."_s);
    EXPECT_EQ(itemOf(section, u"TAC"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(section, u"Number format"_s).value, u"Unavailable"_s);
}

TEST(ImeiSection, ArabicAndSoraniReportsListTheArabicReasons)
{
    const QString arabicReasons = u"الرقم بصيغة IMEI صحيحة واجتاز فحص Luhn.\nلا توجد مؤشرات تزوير واضحة من بيانات ADB."_s;
    // Sorani reports take their reasons from the Arabic list, but the verdict itself goes through
    // translate(), so the two are compared in different ways.
    for (const QString& language : {u"ar"_s, u"ckb"_s}) {
        SectionInput phone(language);
        phone.block(u"IMEI"_s, kDualSimReplies);
        const InspectionSection section = ImeiSection::imeiSection(phone.input());
        EXPECT_EQ(section.items[0].note, arabicReasons) << language.toStdString();
        EXPECT_EQ(section.items[0].value, translate(language, u"حقيقي ظاهرياً"_s, u"Looks genuine"_s));
        // The comparison above would also hold if translate() fell back to English on both sides;
        // this line rules that out.
        EXPECT_NE(section.items[0].value, u"Looks genuine"_s);
        // IMEI and TAC keep their Latin labels in both languages.
        EXPECT_EQ(section.items[1].label, u"IMEI"_s);
        EXPECT_EQ(section.items[2].label, u"TAC"_s);
    }
    // A result without reasons gives a dash instead of an empty note.
    EXPECT_EQ(ImeiCheckResult{}.reasonsLabel(isArabicLanguage(u"ckb"_s)), u"-"_s);
}

} // namespace imei_checks_test
} // namespace
