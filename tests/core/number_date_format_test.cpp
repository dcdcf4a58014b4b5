/*
 * Checks the number and date helpers: which locale and language they settle on, how millisecond
 * times and month steps come out, and that a NumberPatternFormat kept for one locale writes what
 * formatNumberPattern writes. The locale and month checks are tables of named rows, each run
 * through one short test body. The pattern test crosses the amounts of patternAmounts with the
 * names of numberLocales and takes formatNumberPattern as the reference, so it proves that the two
 * agree and not that a figure is right.
 */
#include "core/number_date_format.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <unicode/numfmt.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct LocaleCase : NamedCase
{
    QString currencyLocale;
    QString language;
    QString expected;
};

class LocaleWithNumberDateLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleWithNumberDateLanguage, KeepsRegionOnlyWhereThereIsData)
{
    const LocaleCase& c = GetParam();
    EXPECT_EQ(localeWithNumberDateLanguage(c.currencyLocale, c.language), c.expected);
}

// The result takes the asked language and keeps the region only where the pair has data: en_EG
// asked in ar gives ar_EG, but ar_IQ asked in ar gives plain ar. Input is tidied first, so " ar-eg
// " is trimmed, its dash becomes an underscore and its region gets capitals. An empty locale
// counts as en_US.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleWithNumberDateLanguage, ::testing::Values(
    LocaleCase{"IraqiArabicInEnglishIsEnglish", u"ar_IQ"_s, u"en"_s, u"en"_s},
    LocaleCase{"IraqiArabicInArabicIsArabic", u"ar_IQ"_s, u"ar"_s, u"ar"_s},
    LocaleCase{"BritishKeepsRegion", u"en_GB"_s, u"en"_s, u"en_GB"_s},
    LocaleCase{"AmericanInArabicIsArabic", u"en_US"_s, u"ar"_s, u"ar"_s},
    LocaleCase{"EmptyIsAmerican", QString(), u"en"_s, u"en_US"_s},
    LocaleCase{"EgyptKeepsRegion", u"en_EG"_s, u"ar"_s, u"ar_EG"_s},
    LocaleCase{"DashAndLowerCaseRegion", u" ar-eg "_s, u"ar"_s, u"ar_EG"_s},
    LocaleCase{"BareLanguage", u"ar"_s, u"en"_s, u"en"_s}),
    CaseName());

TEST(ResolvedNumberDateLanguage, FollowsTheInterfaceOnlyUnderAuto)
{
    EXPECT_EQ(resolvedNumberDateLanguage(u"auto"_s, u"ckb"_s), u"ar"_s);
    EXPECT_EQ(resolvedNumberDateLanguage(u"auto"_s, u"en"_s), u"en"_s);
    EXPECT_EQ(resolvedNumberDateLanguage(u" AR "_s, u"en"_s), u"ar"_s);
    // fr is not taken as a choice, so the interface language decides, in line with weird becoming
    // auto below.
    EXPECT_EQ(resolvedNumberDateLanguage(u"fr"_s, u"en"_s), u"en"_s);
    EXPECT_EQ(resolvedNumberDateLanguage(u"en"_s, u"ar"_s), u"en"_s);
    // The layout stays English while the figures use Arabic data.
    EXPECT_EQ(currentLocale(u"en"_s), u"en"_s);
    EXPECT_EQ(currentLocale(u"ckb"_s), u"ar"_s);
    EXPECT_EQ(normalizeNumberDateFormatPreference(u"weird"_s), u"auto"_s);
}

// Local time here is UTC (ctest sets TZ).
constexpr qint64 kJune30At2359 = 1719791940000LL;  // 2024-06-30 23:59 UTC

TEST(FormatDateTime, DateOnlyAndWithClock)
{
    // One minute before midnight is a strict instant: one hour east of UTC the same millisecond
    // already falls on 2024/07/01.
    EXPECT_EQ(formatDateTimeFromMillis(kJune30At2359, u"en_US"_s), u"2024/06/30"_s);
    EXPECT_EQ(formatDateTimeWithClockFromMillis(kJune30At2359, u"en_US"_s),
              u"2024/06/30 23:59"_s);
    // Plain ar keeps European digits, while ar_EG below switches to Arabic-Indic ones.
    EXPECT_EQ(formatDateTimeFromMillis(kJune30At2359, u"ar"_s), u"2024/06/30"_s);
    EXPECT_EQ(formatDateTimeWithClockFromMillis(kJune30At2359, u"ar_EG"_s),
              u"٢٠٢٤/٠٦/٣٠ ٢٣:٥٩"_s);
}

TEST(FormatDateTime, OutsideTheDateRangeIsAnError)
{
    // The limit is 100,000,000 days of 86,400,000 ms on either side of 1970, or
    // 8,640,000,000,000,000 ms. One past it throws; exactly on it, tried here on the negative
    // side, is accepted.
    EXPECT_THROW(formatDateTimeFromMillis(8'640'000'000'000'001LL), std::out_of_range);
    EXPECT_NO_THROW(formatDateTimeFromMillis(-8'640'000'000'000'000LL));
}

struct MonthCase : NamedCase
{
    QDateTime start;
    int months;
    QDateTime expected;
};

class AddMonths : public ::testing::TestWithParam<MonthCase> {};

TEST_P(AddMonths, ClampsTheDayAndKeepsTheTime)
{
    EXPECT_EQ(addMonths(GetParam().start, GetParam().months), GetParam().expected);
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, 0, ms), Qt::LocalTime);
}

INSTANTIATE_TEST_SUITE_P(Calendar, AddMonths, ::testing::Values(
    MonthCase{"EndOfJanuaryInLeapYear", at(2024, 1, 31), 1, at(2024, 2, 29)},
    MonthCase{"EndOfJanuaryInCommonYear", at(2023, 1, 31), 1, at(2023, 2, 28)},
    MonthCase{"EndOfMarch", at(2024, 3, 31), 1, at(2024, 4, 30)},
    MonthCase{"TwelveMonths", at(2024, 1, 31), 12, at(2025, 1, 31)},
    MonthCase{"AcrossTheYear", at(2024, 11, 15), 3, at(2025, 2, 15)},
    MonthCase{"ZeroKeepsTime", at(2024, 1, 31, 14, 25, 123), 0, at(2024, 1, 31, 14, 25, 123)}),
    CaseName());

// The amounts a kept pattern must write as the formatter writes them: zeros of either sign,
// ties at every size and the doubles on either side of them, the largest whole doubles, and a
// spread of ordinary amounts with and without cents.
std::vector<double> patternAmounts()
{
    // 0.49999999999999994 is the double just below 0.5: adding 0.5 and rounding down would give 1
    // instead of 0. 4503599627370495.5 is the largest double that still carries a half.
    std::vector<double> amounts = {0.0, -0.0, 0.4, -0.4, 0.5, -0.5, 0.49999999999999994, 1.0, -1.0,
                                   1.5, 2.5, -2.5, 3.5, 12.345, 999.5, 999.4999999999999, 1000.0,
                                   -1000.0, 1234.5, -1234.5, 123456.785, 1234567.891, 2.4999999999999996,
                                   2.5000000000000004, 999999.5, 99999999.5, 1e12, -52591.0,
                                   999999999999.99, -999999999999.99, 4503599627370495.5,
                                   9007199254740991.0, 9007199254740992.0, 1e17, -1e17, 1e300, 1e-300,
                                   0.001, -0.001, 0.005, 0.015, 1.005};
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> spread(-1e9, 1e9);
    for (int i = 0; i < 25; ++i) {
        const double amount = spread(random);
        amounts.push_back(amount);
        amounts.push_back(std::round(amount));
        amounts.push_back(std::round(amount * 100) / 100);
        // The half is added away from zero, so the amount is a tie for either sign: -7.3 becomes
        // -7.5, not -6.5.
        amounts.push_back(std::trunc(amount) + (amount < 0 ? -0.5 : 0.5));
    }
    return amounts;
}

// Every locale the number formatter has data for, and the names the settings resolve to.
QStringList numberLocales()
{
    QStringList names = {u"ar"_s, u"ar_EG"_s, u"ar_DZ"_s, u"en"_s, u"en_US"_s, u"en_IN"_s, u"ckb"_s,
                         u"ckb_IQ"_s, u"zz_ZZ"_s, QString()};
    int32_t count = 0;
    const icu::Locale* locales = icu::NumberFormat::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
        names << QString::fromLatin1(locales[i].getName());
    return names;
}

// A pattern kept for its locale writes every amount as formatNumberPattern does, whole figures
// (written without the formatter) included, in every locale's digits, separators and minus.
TEST(NumberPatternFormat, WritesEveryAmountAsTheFormatterDoes)
{
    struct Pattern
    {
        QString text;
        std::optional<int> digits;
    };
    const std::vector<Pattern> patterns = {{u"#,##0"_s, std::nullopt}, {u"#,##0"_s, 0},
                                           {u"#,##0.00"_s, std::nullopt}, {u"#,##0.00"_s, 0},
                                           {u"#,##0"_s, 2},  {u"#,##0.##"_s, std::nullopt},
                                           {u"0"_s, std::nullopt}};
    const std::vector<double> amounts = patternAmounts();
    const QStringList locales = numberLocales();
    int compared = 0;
    for (const QString& locale : locales) {
        for (const Pattern& pattern : patterns) {
            const NumberPatternFormat kept(locale, pattern.text, pattern.digits);
            // Both ways must also agree on what they cannot write. Where neither can, the
            // comparisons below still run and expect no value from each.
            EXPECT_EQ(kept.isUsable(), formatNumberPattern(locale, pattern.text, 1.0, pattern.digits).has_value())
                << locale.toStdString();
            for (const double amount : amounts) {
                const std::optional<QString> expected = formatNumberPattern(locale, pattern.text, amount, pattern.digits);
                // The assertion ends the test at the first mismatch instead of repeating it for
                // each amount; 17 digits are enough to identify the exact double that failed.
                ASSERT_EQ(kept.format(amount), expected)
                    << locale.toStdString() << " " << pattern.text.toStdString() << " digits "
                    << pattern.digits.value_or(-1) << " " << std::setprecision(17) << amount;
                ++compared;
            }
            for (const double notFinite : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
                EXPECT_FALSE(kept.format(notFinite).has_value());
        }
    }
    // The 42 fixed and 100 random amounts times 7 patterns make 994 comparisons per locale, so
    // passing 50000 takes at least 51 locales. The ten names written by hand cannot reach that, so
    // ICU data with hardly any locales fails here.
    EXPECT_GT(compared, 50000);
}

TEST(DaysInMonth, KnowsLeapFebruary)
{
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    // 2100 divides by 100 but not by 400, so it is a common year although it divides by 4.
    EXPECT_EQ(daysInMonth(2100, 2), 28);
    EXPECT_EQ(daysInMonth(2024, 12), 31);
    EXPECT_EQ(daysInMonth(2024, 4), 30);
}

} // namespace
