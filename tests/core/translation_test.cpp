/*
 * Checks how a text reaches the user in the right language: a language code is narrowed to ar, en
 * or ckb, and translate then picks the Arabic, English or Sorani text. Sorani comes from the text
 * given at the call, else from the dictionary or a pattern rule that carries captured values over,
 * else the Arabic itself is shown. The later tests check the tables behind that path: unique keys,
 * well-formed rules, and an order in which no shorter rule hides a longer one. Dictionary parts
 * are shared by the whole process, so the test that adds parts takes them out again before it
 * ends.
 */
#include "core/sorani_translations.h"
#include "core/translation.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

struct LanguageCase : NamedCase
{
    QString input;
    QString expected;
};

class NormalizeLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(NormalizeLanguage, GivesOneOfTheThreeLanguages)
{
    EXPECT_EQ(normalizeLanguage(GetParam().input), GetParam().expected);
}

// Spaces, letter case and region do not count: "  AR_iq " gives ar. Both ku and ckb give ckb, and
// whatever is neither Arabic nor Kurdish falls back to en. That includes the empty code and "_-",
// which has nothing before its separator.
INSTANTIATE_TEST_SUITE_P(Codes, NormalizeLanguage, ::testing::Values(
    LanguageCase{"Arabic", u"ar"_s, u"ar"_s},
    LanguageCase{"UpperCaseArabicWithRegionAndSpaces", u"  AR_iq "_s, u"ar"_s},
    LanguageCase{"ArabicWithDashRegion", u"ar-EG"_s, u"ar"_s},
    LanguageCase{"KurdishWithRegion", u"ku-IQ"_s, u"ckb"_s},
    LanguageCase{"UpperCaseSorani", u"CKB"_s, u"ckb"_s},
    LanguageCase{"SoraniLocaleName", u"ckb_IQ"_s, u"ckb"_s},
    LanguageCase{"English", u"en_US"_s, u"en"_s},
    LanguageCase{"French", u"fr"_s, u"en"_s},
    LanguageCase{"Empty", QString(), u"en"_s},
    LanguageCase{"OnlySeparators", u"_-"_s, u"en"_s}),
    CaseName());

struct TrCase : NamedCase
{
    QString language;
    QString ar;
    QString en;
    // None means the call passes no Sorani text at all, which differs from an empty one: for
    // "Devices" none gives the dictionary's word, while an empty text gives the Arabic.
    std::optional<QString> ckb;
    QString expected;
};

class Translate : public ::testing::TestWithParam<TrCase> {};

TEST_P(Translate, PicksTheTextOfTheLanguage)
{
    const TrCase& c = GetParam();
    // Two calls are needed because a missing Sorani text is a missing argument, not a special
    // value.
    const QString result = c.ckb ? translate(c.language, c.ar, c.en, *c.ckb)
                                 : translate(c.language, c.ar, c.en);
    // A null QString equals an empty one here, so EnglishEvenWhenEmpty passes with either; what it
    // rules out is a fall back to the Arabic text.
    EXPECT_EQ(result, c.expected);
    // The texts written in the code give the same, whichever language copies which text.
    const auto text = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
    // The pointers come from utf16(), which ends the text with a zero and stays valid only while
    // the QString lives unchanged. The strings belong to the test parameter, so they outlast the
    // call.
    const QString written = c.ckb ? translate(c.language, text(c.ar), text(c.en), text(*c.ckb))
                                  : translate(c.language, text(c.ar), text(c.en));
    EXPECT_EQ(written, c.expected);
}

// The captured values pass through untouched: "المرسل: 4، الفاشل: 1." puts 4 and 1 into the Sorani
// sentence, and the item name before the first bullet stays Arabic. The two line break cases guard
// the edges of a pattern: a dot does not match a line break by default, yet a plain $ also matches
// just before a final one, so "وفر 5\n" would be translated if the end were not held strictly.
INSTANTIATE_TEST_SUITE_P(Pairs, Translate, ::testing::Values(
    TrCase{"ArabicGivesArabic", u"ar"_s, u"أجهزة"_s, u"Devices"_s, std::nullopt, u"أجهزة"_s},
    TrCase{"ArabicLocaleNameGivesArabic", u"AR_iq"_s, u"أجهزة"_s, u"Devices"_s, u"ئامێر"_s, u"أجهزة"_s},
    TrCase{"EnglishLocaleNameGivesEnglish", u"en_GB"_s, u"أجهزة"_s, u"Devices"_s, std::nullopt, u"Devices"_s},
    TrCase{"SoraniLocaleNameFromDictionary", u"ku-IQ"_s, u"أجهزة"_s, u"Devices"_s, std::nullopt, u"ئامێرەکان"_s},
    TrCase{"UnknownLanguageCountsAsEnglish", u"fr"_s, u"أجهزة"_s, u"Devices"_s, std::nullopt,
           u"Devices"_s},
    TrCase{"EnglishEvenWhenSoraniGiven", u"en"_s, u"أجهزة"_s, u"Devices"_s, u"ئامێر"_s,
           u"Devices"_s},
    TrCase{"EnglishEvenWhenEmpty", u"en"_s, u"أجهزة"_s, QString(), std::nullopt, QString()},
    TrCase{"SoraniFromDictionary", u"ckb"_s, u"أجهزة"_s, u"Devices"_s, std::nullopt,
           u"ئامێرەکان"_s},
    TrCase{"SoraniGivenAtPlaceOfUseWins", u"ckb"_s, u"أجهزة"_s, u"Devices"_s, u"ئامێر"_s,
           u"ئامێر"_s},
    TrCase{"ExplicitEmptySoraniShowsArabicDespiteDictionary", u"ckb"_s, u"أجهزة"_s,
           u"Devices"_s, QString(u""_s), u"أجهزة"_s},
    TrCase{"SoraniFromOneGroupRule", u"ckb"_s, u"تم اختيار الطابعة: Epson TM-T20"_s,
           u"Printer selected"_s, std::nullopt, u"چاپکەر هەڵبژێردرا: Epson TM-T20"_s},
    TrCase{"LongerRuleCatchesSecondPrinter", u"ckb"_s,
           u"تم اختيار الطابعة الثانية: Zebra"_s, u"Second printer"_s, std::nullopt,
           u"چاپکەری دووەم هەڵبژێردرا: Zebra"_s},
    TrCase{"SoraniFromTwoGroupRule", u"ckb"_s, u"تم إيقاف الإرسال. المرسل: 4، الفاشل: 1."_s,
           u"Stopped"_s, std::nullopt, u"گواستنەوە وەستاوە. نێردراوە: 4، شکستی هێناوە: 1."_s},
    TrCase{"SoraniFromThreeGroupRule", u"ckb"_s,
           u"سيتم إرسال تذكير إلى 12 عميل عليهم أقساط مستحقة، رسالة واحدة كل 25-45 ثانية."_s,
           u"Reminders"_s, std::nullopt,
           u"بیرخستنەوەیەک دەنێردرێت بۆ کڕیاری 12 بە قیستی نەدراو، یەک نامە لە هەر 25-45 چرکەیەکدا."_s},
    TrCase{"ThreeGroupsAroundBullets", u"ckb"_s, u"شاشة • المتبقي: 2 • الحد الأدنى: 5"_s,
           u"Stock"_s, std::nullopt, u"شاشة • پاشماوە: 2 • کەمترین: 5"_s},
    TrCase{"EscapedPlusAndStar", u"ckb"_s, u"💳 *تذكير أقساط من مركز النور*"_s, u"x"_s,
           std::nullopt, u"💳 *بیرهێنانەوەی قیستەکان لە مركز النور*"_s},
    TrCase{"LineBreakOfTheFixedTextMatches", u"ckb"_s,
           u"تم حفظ البيع بنجاح.\nرقم الوصل: 1042"_s, u"Saved"_s, std::nullopt,
           u"فرۆشتنەکە بە سەرکەوتوویی پاشەکەوت کراوە.\nژمارەی پسوڵە: 1042"_s},
    TrCase{"ValueWithLineBreakIsNotCaptured", u"ckb"_s, u"تم اختيار الطابعة: A\nB"_s,
           u"Printer"_s, std::nullopt, u"تم اختيار الطابعة: A\nB"_s},
    TrCase{"TrailingLineBreakIsNotTheEnd", u"ckb"_s, u"وفر 5\n"_s, u"Save"_s, std::nullopt,
           u"وفر 5\n"_s},
    TrCase{"UncoveredTextShowsArabic", u"ckb"_s, u"نص لا ترجمة له"_s, u"Untranslated"_s,
           std::nullopt, u"نص لا ترجمة له"_s}),
    CaseName());

// isArabicLanguage answers true for ckb as well as ar, so code that must tell the two apart has to
// ask isKurdishLanguage.
TEST(LanguageTests, SoraniIsRightToLeftButNotArabicIsNotKurdish)
{
    EXPECT_TRUE(isArabicLanguage(u"ckb"_s));
    EXPECT_TRUE(isArabicLanguage(u"ar"_s));
    EXPECT_FALSE(isArabicLanguage(u"en"_s));
    EXPECT_FALSE(isKurdishLanguage(u"ar"_s));
    EXPECT_TRUE(isKurdishLanguage(u"ckb"_s));
}

// The first argument is the language the label is written in, the second the language it names:
// ("ar", "en") gives the Arabic word for English. Unknown codes such as fr and xx are named as
// English, and "AR" counts as ar.
TEST(AppLanguageLabel, NamesEachLanguageInTheCurrentOne)
{
    EXPECT_EQ(appLanguageLabel(u"en"_s, u"ckb"_s), u"Kurdish (Sorani)"_s);
    EXPECT_EQ(appLanguageLabel(u"ar"_s, u"en"_s), u"الإنجليزية"_s);
    EXPECT_EQ(appLanguageLabel(u"ckb"_s, u"ckb"_s), u"کوردی (سۆرانی)"_s);
    EXPECT_EQ(appLanguageLabel(u"ckb"_s, u"fr"_s), u"ئینگلیزی"_s);
    EXPECT_EQ(appLanguageLabel(u"en"_s, u"xx"_s), u"English"_s);
    EXPECT_EQ(appLanguageLabel(u"en"_s, u"AR"_s), u"Arabic"_s);
}

// A look-up by the Arabic text can give only one answer, so with a repeated key one of the two
// translations would be lost without notice. The checks do not stop the loop, so one run reports
// every bad entry.
TEST(SoraniDictionary, KeysAreUniqueAndNoValueIsEmpty)
{
    QSet<QString> keys;
    for (const SoraniEntry& entry : soraniTranslationEntries()) {
        const QString key = QString::fromUtf16(entry.arabic);
        EXPECT_FALSE(keys.contains(key)) << "repeated key: " << key.toStdString();
        keys.insert(key);
        // Trimmed first, so a value made only of spaces fails too.
        EXPECT_FALSE(QString::fromUtf16(entry.sorani).trimmed().isEmpty())
            << "empty value for: " << key.toStdString();
    }
}

// Parts come and go on both sides of a look-up: one added before any look-up since the last
// removal, one added once the texts are being looked up, and one taken out again.
TEST(SoraniDictionary, APartIsFoundWhetherAddedBeforeOrAfterALookUpAndNotOnceRemoved)
{
    // Static, so the texts of a part stay valid for as long as it is registered, even when a
    // failed ASSERT leaves the test before the part is removed.
    static constexpr SoraniEntry kEarly[] = {{u"نص مضاف قبل البحث", u"دەقی پێش گەڕان"}};
    static constexpr SoraniEntry kLate[] = {{u"نص مضاف بعد البحث", u"دەقی دوای گەڕان"}};
    static constexpr SoraniEntry kPassing[] = {{u"نص عابر", u"دەقی تێپەڕ"}};
    const QString core = QString::fromUtf16(soraniTranslationEntries().front().arabic);
    // Copies the text out at once, so no pointer from soraniLookup is held while parts are added
    // or removed, and keeps "not found" apart from an empty translation.
    const auto sorani = [](const char16_t* arabic) -> std::optional<QString> {
        const QString* found = soraniLookup(QString::fromUtf16(arabic));
        return found ? std::optional<QString>(*found) : std::nullopt;
    };

    // A removal leaves the texts to be gathered again at the next look-up.
    addSoraniDictionary(kPassing);
    ASSERT_EQ(sorani(kPassing[0].arabic), u"دەقی تێپەڕ"_s);
    removeSoraniDictionary(kPassing);
    addSoraniDictionary(kEarly);
    EXPECT_EQ(sorani(kEarly[0].arabic), u"دەقی پێش گەڕان"_s);
    addSoraniDictionary(kLate);
    EXPECT_EQ(sorani(kLate[0].arabic), u"دەقی دوای گەڕان"_s);
    // Gathering the texts again for the later parts must not bring the removed one back.
    EXPECT_EQ(sorani(kPassing[0].arabic), std::nullopt);

    // Taking one part out must leave the other added part and the core entries in place, hence the
    // look-ups of all three.
    removeSoraniDictionary(kEarly);
    EXPECT_EQ(sorani(kEarly[0].arabic), std::nullopt);
    EXPECT_EQ(sorani(kLate[0].arabic), u"دەقی دوای گەڕان"_s);
    EXPECT_NE(soraniLookup(core), nullptr);
    removeSoraniDictionary(kLate);
    EXPECT_EQ(sorani(kLate[0].arabic), std::nullopt);
    // Back to a single part, as other tests in the same process expect; a part left behind here
    // would reach their look-ups.
    EXPECT_EQ(soraniDictionaries().size(), 1u);
}

// The fixed text of a rule: the pattern without its anchors, groups and escapes.
QString fixedText(QString pattern)
{
    // Cuts the first and last character without looking at them, so the caller must have made sure
    // they are ^ and $.
    pattern = pattern.mid(1).chopped(1);
    pattern.remove(u"(.+?)"_s);
    // The look-ahead takes away only the backslash and keeps the character it escapes: "\+ "
    // becomes "+ ".
    pattern.remove(QRegularExpression(u"\\\\(?=[.*()+])"_s));
    return pattern;
}

// Its length in characters: an emoji counts once, though a QString holds it in two units.
qsizetype fixedLength(const QString& pattern)
{
    return fixedText(pattern).toUcs4().size();
}

// Each rule must be anchored, hold one to three lazy groups, and use each captured value exactly
// once and in order in its template. Fixed texts must not grow from one rule to the next, because
// a shorter rule standing first could catch a text meant for a longer one; equal lengths may
// follow each other.
TEST(SoraniRules, AreWellFormedAndLongestFirst)
{
    qsizetype previousLength = std::numeric_limits<qsizetype>::max();
    for (const SoraniDynamicTranslation& rule : soraniDynamicTranslations()) {
        const QString pattern = QString::fromUtf16(rule.pattern);
        const QString templ = QString::fromUtf16(rule.templ);
        SCOPED_TRACE(pattern.toStdString());
        // Has to stop the test on failure: fixedText below drops both ends blindly.
        ASSERT_TRUE(pattern.startsWith(u'^') && pattern.endsWith(u'$'));
        const QRegularExpression expression(pattern);
        ASSERT_TRUE(expression.isValid()) << expression.errorString().toStdString();
        const int groups = expression.captureCount();
        EXPECT_GE(groups, 1);
        EXPECT_LE(groups, 3);
        // captureCount counts capturing groups of every form, so a greedy (.+) would make the two
        // numbers differ.
        EXPECT_EQ(pattern.count(u"(.+?)"_s), groups) << "only lazy value groups";
        qsizetype lastAt = -1;
        for (int j = 0; j < groups; ++j) {
            const QString placeholder = u"@@%1@@"_s.arg(j);
            EXPECT_EQ(templ.count(placeholder), 1) << placeholder.toStdString();
            const qsizetype at = templ.indexOf(placeholder);
            EXPECT_GT(at, lastAt) << "placeholders in ascending order";
            lastAt = at;
        }
        // With two groups the template may hold @@0@@ and @@1@@; a @@2@@ would have no value to
        // take its place.
        EXPECT_FALSE(templ.contains(u"@@%1@@"_s.arg(groups)));
        // Worked lengths: the first printer rule has 19 fixed characters, the second 27 and the
        // card reminder 19, or 20 if its emoji counted as two. The 27 is skipped before it is
        // compared or stored, so the card reminder is measured against 19 and passes.
        const qsizetype length = fixedLength(pattern);
        // The one rule kept out of length order: the second printer rule follows the shorter
        // first one, whose texts it cannot match; the rules after it follow the first.
        if (pattern == u"^تم اختيار الطابعة الثانية: (.+?)$"_s)
            continue;
        EXPECT_LE(length, previousLength) << "a shorter rule would shadow this one";
        previousLength = length;
    }
}

// Rules whose order is fixed, each with its place in the complete rule list. Other rules
// stand between them here, but they keep this order, and those placed side by side stay
// side by side: the card reminder's fixed text is as long as the first printer rule's once
// its emoji counts as one character, so it follows both printer rules.
struct PlacedRule
{
    // Counted from 0. It is never compared with the index found in the list; it only tells which
    // entries are direct neighbours.
    int place;
    const char16_t* pattern;
    const char16_t* templ;
};

// Must stay in ascending order of place, since the test walks it once and expects each rule
// further on than the last. Only 100, 101 and 102 are neighbours.
const PlacedRule kPlacedRules[] = {
    {0, u"^سيتم إرسال تذكير إلى (.+?) عميل عليهم أقساط مستحقة، رسالة واحدة كل (.+?)-(.+?) ثانية\\.$",
     u"بیرخستنەوەیەک دەنێردرێت بۆ کڕیاری @@0@@ بە قیستی نەدراو، یەک نامە لە هەر @@1@@-@@2@@ چرکەیەکدا."},
    {28, u"^تم إيقاف الإرسال\\. المرسل: (.+?)، الفاشل: (.+?)\\.$",
     u"گواستنەوە وەستاوە. نێردراوە: @@0@@، شکستی هێناوە: @@1@@."},
    {51, u"^تم حفظ البيع بنجاح\\.\nرقم الوصل: (.+?)$",
     u"فرۆشتنەکە بە سەرکەوتوویی پاشەکەوت کراوە.\nژمارەی پسوڵە: @@0@@"},
    {61, u"^(.+?) • المتبقي: (.+?) • الحد الأدنى: (.+?)$", u"@@0@@ • پاشماوە: @@1@@ • کەمترین: @@2@@"},
    {100, u"^تم اختيار الطابعة: (.+?)$", u"چاپکەر هەڵبژێردرا: @@0@@"},
    {101, u"^تم اختيار الطابعة الثانية: (.+?)$", u"چاپکەری دووەم هەڵبژێردرا: @@0@@"},
    {102, u"^💳 \\*تذكير أقساط من (.+?)\\*$", u"💳 *بیرهێنانەوەی قیستەکان لە @@0@@*"},
    {123, u"^\\+ (.+?) منتجات أخرى$", u"+ @@0@@ بەرهەمەکانی تر"},
    {197, u"^خصم (.+?)%$", u"@@0@@% داشکاندن"},
    {201, u"^(.+?) يوم$", u"@@0@@ ڕۆژ"},
    {205, u"^وفر (.+?)$", u"پاشەکەوت بکە @@0@@"},
};

TEST(SoraniRules, PlacedRulesComeInTheirOrderAndNeighboursStayNeighbours)
{
    const auto rules = soraniDynamicTranslations();
    std::optional<PlacedRule> previous;
    qsizetype previousAt = -1;
    for (const PlacedRule& placed : kPlacedRules) {
        SCOPED_TRACE(QString::fromUtf16(placed.pattern).toStdString());
        const auto it = std::find_if(rules.begin(), rules.end(), [&](const SoraniDynamicTranslation& r) {
            // Wrapped in views to compare the characters; the bare pointers would compare
            // addresses.
            return QStringView(r.pattern) == QStringView(placed.pattern);
        });
        ASSERT_NE(it, rules.end());
        EXPECT_EQ(QStringView(it->templ), QStringView(placed.templ));
        const qsizetype at = it - rules.begin();
        // Place 101 follows 100, so its index must be exactly one more; 123 after 102 only has to
        // come later.
        if (previous && previous->place + 1 == placed.place) {
            EXPECT_EQ(at, previousAt + 1) << "follows the rule at place " << previous->place;
        } else {
            EXPECT_GT(at, previousAt) << "comes after the rule at place " << (previous ? previous->place : -1);
        }
        previous = placed;
        previousAt = at;
    }
}

TEST(SoraniRules, KeepTheFirstPrinterRuleBeforeTheSecond)
{
    const auto rules = soraniDynamicTranslations();
    auto at = [&](const char16_t* pattern) {
        return std::find_if(rules.begin(), rules.end(),
                            [&](const SoraniDynamicTranslation& r) { return QStringView(r.pattern) == QStringView(pattern); })
               - rules.begin();
    };
    // The order hides nothing: the first rule wants a colon right after "الطابعة", where the
    // second printer's text has another word. The two translations below confirm it.
    EXPECT_EQ(at(u"^تم اختيار الطابعة: (.+?)$") + 1, at(u"^تم اختيار الطابعة الثانية: (.+?)$"));
    EXPECT_EQ(soraniDynamicTranslation(u"تم اختيار الطابعة الثانية: HP"_s), u"چاپکەری دووەم هەڵبژێردرا: HP"_s);
    EXPECT_EQ(soraniDynamicTranslation(u"تم اختيار الطابعة: HP"_s), u"چاپکەر هەڵبژێردرا: HP"_s);
}

} // namespace
