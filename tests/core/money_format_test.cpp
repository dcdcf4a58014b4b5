/*
 * Checks how amounts of money are written, rounded to cents and read back from typed text. Tables
 * pair each input with one exact answer, while the tests over many amounts compare two independent
 * routes to the same result: a kept MoneyFormat against formatMoneyByConfig, and roundMoney
 * against the decimal digits printed by the C library. The generators start from fixed seeds, so a
 * failing amount comes back when the same build runs again. One test measures character positions
 * with QTextLayout, so the program needs a QGuiApplication before it runs.
 */
#include "core/money_format.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <ostream>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both characters are invisible in an editor, so the expected strings splice them in by name; an
// ordinary space in place of the no-break one fails the comparison.
const QString kRlm = u"\u200F"_s;
const QString kNbsp = u"\u00A0"_s;

// Rows are filled in order: the base's name first, then these fields. Three strings stand side by
// side, so swapping country and locale still compiles and only shows as a wrong result.
struct MoneyCase : NamedCase
{
    QString currency;
    QString country;
    QString locale;
    double amount;
    QString expected;
};

class FormatMoneyByConfig : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(FormatMoneyByConfig, WritesTheAmountInTheCurrency)
{
    const MoneyCase& c = GetParam();
    EXPECT_EQ(formatMoneyByConfig(c.currency, c.country, c.locale, c.amount), c.expected);
}

// The same 1234.6 dinars shows what each argument decides. Country IQ gives whole figures followed
// by the Arabic abbreviation, locale ar_EG changes the digits, and country US puts the code in
// front. A known locale upper-cases "eur", whereas the fallback for an unknown one leaves "usd" as
// given. The amount -0.001 rounds to zero cents and must lose its minus.
INSTANTIATE_TEST_SUITE_P(Countries, FormatMoneyByConfig, ::testing::Values(
    MoneyCase{"IraqiDinarArabicWholeFigures", u"IQD"_s, u"IQ"_s, u"ar"_s, 1234.6, u"1,235 د.ع"_s},
    MoneyCase{"IraqiDinarEnglishWholeFigures", u"IQD"_s, u"IQ"_s, u"en"_s, 1234.6,
              u"1,235 د.ع"_s},
    MoneyCase{"IraqiDinarInEgyptianDigits", u"IQD"_s, u"iq"_s, u"ar_EG"_s, 1234.6,
              u"١٬٢٣٥ د.ع"_s},
    MoneyCase{"DinarOutsideArabCountryUsesCode", u"IQD"_s, u"US"_s, u"en_US"_s, 1234.6,
              u"IQD1,235"_s},
    MoneyCase{"SaudiRiyalArabic", u"SAR"_s, u"SA"_s, u"ar"_s, 1234.5,
              kRlm + u"1,234.50"_s + kNbsp + u"ر.س"_s},
    MoneyCase{"KuwaitiDinarThreeDecimals", u"KWD"_s, u"KW"_s, u"en"_s, 1234.5,
              u"د.ك1,234.500"_s},
    MoneyCase{"EuroInGermanyEnglish", u"EUR"_s, u"DE"_s, u"en"_s, 1234.5, u"EUR1,234.50"_s},
    MoneyCase{"LowerCaseCurrency", u"eur"_s, u"DE"_s, u"en"_s, 5, u"EUR5.00"_s},
    MoneyCase{"EmptyCurrencyIsDollar", QString(), u"US"_s, u"en_US"_s, 5, u"USD5.00"_s},
    MoneyCase{"ShekelInPalestineHasNoAbbreviation", u"ILS"_s, u"PS"_s, u"en"_s, 10,
              u"ILS10.00"_s},
    MoneyCase{"NegativeEnglish", u"USD"_s, u"US"_s, u"en_US"_s, -12.5, u"-USD12.50"_s},
    MoneyCase{"BritishGrouping", u"GBP"_s, u"GB"_s, u"en_GB"_s, 1234567.891, u"GBP1,234,567.89"_s},
    MoneyCase{"IndianGrouping", u"INR"_s, u"IN"_s, u"en_IN"_s, 1234567, u"INR12,34,567.00"_s},
    MoneyCase{"NegativeZeroHasNoSign", u"USD"_s, u"US"_s, u"en"_s, -0.001, u"USD0.00"_s},
    MoneyCase{"UnknownLocaleFallsBack", u"SAR"_s, u"SA"_s, u"zz_ZZ"_s, 1234.5,
              u"1,234.50 ر.س"_s},
    MoneyCase{"UnknownLocaleWithoutSymbolKeepsGivenText", u"usd"_s, u"US"_s, u"zz"_s, 2,
              u"2.00 usd"_s}),
    CaseName());

TEST(FormatMoney, UsesTheNumberLocaleOfTheSettings)
{
    RegionalSettings iraq;
    iraq.appLanguage = u"ckb"_s;
    iraq.countryCode = u"IQ"_s;
    iraq.currencyCode = u"IQD"_s;
    iraq.currencyLocale = u"ar_IQ"_s;
    EXPECT_EQ(formatMoney(iraq, 250000), u"250,000 د.ع"_s);

    RegionalSettings egypt;
    egypt.appLanguage = u"ar"_s;
    egypt.countryCode = u"EG"_s;
    egypt.currencyCode = u"EGP"_s;
    egypt.currencyLocale = u"ar_EG"_s;
    EXPECT_EQ(formatMoney(egypt, 12.5), kRlm + u"١٢٫٥٠"_s + kNbsp + u"ج.م"_s);
    // Only the preference changes here; the currency locale is still ar_EG. The digits turn Latin,
    // the symbol moves to the front, and the right-to-left mark and no-break space go.
    egypt.numberDateFormatPreference = u"en"_s;
    EXPECT_EQ(formatMoney(egypt, 12.5), u"ج.م12.50"_s);
}

// A money format decided once for its currency, country and locale writes every amount as
// formatMoneyByConfig does for them: whole dinars with the sign after, currency patterns of
// either direction, Arabic-Indic digits, and the fallbacks of unknown locales.
TEST(MoneyFormat, WritesEveryAmountAsFormatMoneyByConfig)
{
    struct Config
    {
        QString currency;
        QString country;
        QString locale;
    };
    // The padded " iqd " row and the row of three empty strings check that both routes clean up or
    // default their arguments alike; a new special case in either one deserves a row here.
    const std::vector<Config> configs = {
        {u"IQD"_s, u"IQ"_s, u"ar"_s},        {u"IQD"_s, u"IQ"_s, u"en_US"_s},
        {u"IQD"_s, u"IQ"_s, u"ar_EG"_s},     {u" iqd "_s, u" iq "_s, u" en "_s},
        {u"IQD"_s, u"IQ"_s, u"zz_ZZ"_s},     {u"IQD"_s, u"US"_s, u"en_US"_s},
        {u"IQD"_s, u"IQ"_s, u"ckb"_s},       {u"USD"_s, u"US"_s, u"en_US"_s},
        {u"USD"_s, u"US"_s, u"ar"_s},        {u"EGP"_s, u"EG"_s, u"ar_EG"_s},
        {u"EGP"_s, u"EG"_s, u"en"_s},        {u"SAR"_s, u"SA"_s, u"zz_ZZ"_s},
        {u"usd"_s, u"US"_s, u"zz"_s},        {QString(), QString(), QString()},
        {u"KWD"_s, u"KW"_s, u"ar"_s},        {u"JPY"_s, u"JP"_s, u"en"_s},
        {u"INR"_s, u"IN"_s, u"en_IN"_s},     {u"EUR"_s, u"FR"_s, u"fr"_s},
        {u"CHF"_s, u"CH"_s, u"de_CH"_s},     {u"GBP"_s, u"GB"_s, u"en_GB"_s},
    };
    // Values where two routes could part: negatives that round to zero, halves at whole and cent
    // precision, 1e17 where doubles no longer hold every integer, and the non-finite ones. NaN can
    // stay in the list because the texts are compared, not the numbers.
    std::vector<double> amounts = {0.0, -0.0, 0.4, -0.4, 0.5, -0.5, 0.001, -0.001, 0.005, 0.125,
                                   1.005, 2.5, -2.5, 1234.6, -52591.0, 250000.0, 99999999.99,
                                   999999999999.99, -999999999999.99, 1e17,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
    // The standard fixes this engine's sequence but not the distribution's, so another standard
    // library may draw other amounts from the same seed.
    std::mt19937_64 random(92);
    std::uniform_real_distribution<double> spread(-1e8, 1e8);
    for (int i = 0; i < 40; ++i) {
        const double amount = spread(random);
        // Each draw is used three ways: with its full fraction, as a whole number, and cut to
        // cents.
        amounts.push_back(amount);
        amounts.push_back(std::round(amount));
        amounts.push_back(std::round(amount * 100) / 100);
    }
    for (const Config& c : configs) {
        // One object writes the whole list, so anything it carried over from one amount would
        // spoil the next.
        const MoneyFormat kept(c.currency, c.country, c.locale);
        for (const double amount : amounts)
            EXPECT_EQ(kept.format(amount), formatMoneyByConfig(c.currency, c.country, c.locale, amount))
                << c.currency.toStdString() << "/" << c.country.toStdString() << "/" << c.locale.toStdString()
                << " " << std::setprecision(17) << amount;
    }
}

TEST(FormatMoney, WithoutSettingsIsDollarsInEnglish)
{
    EXPECT_EQ(formatMoneyWithoutSettings(5), u"USD5.00"_s);
    EXPECT_EQ(formatMoneyWithoutSettings(1234.5), u"USD1,234.50"_s);
}

TEST(FormatCurrencyWithVisualSymbolOnLeft, WritesFiguresThenSymbol)
{
    EXPECT_EQ(formatCurrencyWithVisualSymbolOnLeft(2, u"en"_s, u"$"_s, 1234.5), u"1,234.50 $"_s);
    // A negative count of decimals acts as none, so 9.6 becomes 10, and a blank locale still
    // yields plain figures.
    EXPECT_EQ(formatCurrencyWithVisualSymbolOnLeft(-3, u" "_s, u"X"_s, 9.6), u"10 X"_s);
}

// Where each character lands when the text is laid out as a label lays it out, in a line of
// its own direction and in a left-to-right one.
TEST(FormatCurrencyWithVisualSymbolOnLeft, KeepsTheMinusWithTheFiguresInEitherDirection)
{
    const QString text = formatMoneyByConfig(u"IQD"_s, u"IQ"_s, u"en_US"_s, -52591);
    const qsizetype minus = text.indexOf(u'-');
    const qsizetype figure = text.indexOf(u'5');
    const qsizetype symbol = text.indexOf(u"د.ع"_s);
    ASSERT_GE(minus, 0);
    ASSERT_GE(symbol, 0);
    // Digits and the minus have no strong direction of their own, so the answer comes from the
    // first letter or mark that has one.
    EXPECT_TRUE(text.isRightToLeft());  // laid out as an amount above zero is
    // Gives the horizontal place of a cursor set before the character at that index. Each call
    // builds its own layout, and the line has to be created between beginLayout and endLayout.
    const auto x = [&text](Qt::LayoutDirection direction, qsizetype at) {
        QTextLayout layout(text, QFont(QStringLiteral("Noto Sans")));
        QTextOption option;
        option.setTextDirection(direction);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return layout.lineAt(0).cursorToX(int(at));
    };
    for (const Qt::LayoutDirection d : {Qt::RightToLeft, Qt::LeftToRight}) {
        // The minus stands just left of the first figure, whichever way the line runs.
        EXPECT_LT(x(d, minus), x(d, figure) + 0.5) << int(d);
        // The cursor moves right when it passes the minus, which holds only if the minus runs left
        // to right with the figures.
        EXPECT_GT(x(d, minus + 1), x(d, minus)) << int(d);
    }
    // Right to left, the symbol comes first from the left, as beside an amount above zero.
    EXPECT_LT(x(Qt::RightToLeft, symbol), x(Qt::RightToLeft, minus));
}

struct RoundCase : NamedCase
{
    double amount;
    double expected;
};

class RoundMoney : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundMoney, RoundsTheStoredValueToCents)
{
    // The comparison is exact, so the result must be the very double that the two-decimal literal
    // stands for.
    EXPECT_EQ(roundMoney(GetParam().amount), GetParam().expected);
}

// 0.125 is exact in binary, a true tie, and goes to 0.13. 2.675 is stored slightly below the tie
// and goes to 2.67, as 1.005 goes to 1.0, while 0.005 is stored slightly above it. Adding a small
// epsilon before rounding would break the 2.675 and 1.005 rows.
INSTANTIATE_TEST_SUITE_P(Halves, RoundMoney, ::testing::Values(
    RoundCase{"ExactTieGoesAwayFromZero", 0.125, 0.13},
    RoundCase{"NegativeExactTie", -0.125, -0.13},
    RoundCase{"StoredBelowTieGoesDown", 2.675, 2.67},
    RoundCase{"OnePointZeroZeroFive", 1.005, 1.0},
    RoundCase{"NegativeHalfCent", -0.005, -0.01},
    RoundCase{"CarryIntoUnits", 9.999, 10.0},
    RoundCase{"AlreadyRound", 1234.5, 1234.5},
    RoundCase{"Zero", 0.0, 0.0},
    RoundCase{"LargeAmount", 123456789.125, 123456789.13}),
    CaseName());

// The rule spelled out on the exact decimal expansion of the stored value: the third decimal
// digit and everything after it decide.
double roundedByDigits(double amount)
{
    // Room for the longest finite double: 309 digits, the point, 60 decimals and the terminator
    // make 371.
    char exact[400];
    // Sixty decimals keep the third one a true digit. With only three, 2.675 would print as
    // "2.675" and look like a tie, though its stored value begins 2.67499.
    std::snprintf(exact, sizeof exact, "%.60f", std::abs(amount));
    const char* point = std::strchr(exact, '.');
    // Cuts the text after two decimals without rounding: 2.67499... gives "2.67".
    const double whole = std::strtod(std::string(static_cast<const char*>(exact), point + 3).c_str(), nullptr);
    // Counting in whole cents keeps binary error out of the step up: 0.125 gives 12, its third
    // decimal is 5, so 13 / 100.0 is 0.13.
    const double value = point[3] >= '5' ? (std::llround(whole * 100) + 1) / 100.0 : std::llround(whole * 100) / 100.0;
    return amount < 0 ? -value : value;
}

TEST(RoundMoney, AgreesWithTheExactDigitsNearEveryTie)
{
    // Amounts a cent apart and the halves between them, up to a hundred million, stored as
    // doubles the way sums and products of prices come out.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const double cents = double(random() % 10'000'000'000ULL);
        // The same half cent is reached by different arithmetic, because each route may land on a
        // neighbouring double on the other side of the tie.
        const double amounts[] = {(cents + 0.5) / 100.0, cents / 100.0, (cents + 0.5) / 100.0 * 3 / 3,
                                  cents * 0.01 + 0.005, -(cents + 0.5) / 100.0, cents / 300.0};
        for (double a : amounts)
            ASSERT_EQ(roundMoney(a), roundedByDigits(a)) << a;
    }
}

struct ParseCase : NamedCase
{
    QString text;
    // Empty means the text is refused, which differs from a text that reads as zero.
    std::optional<double> expected;
};

class ParseMoneyText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMoneyText, ReadsMixedDigitForms)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(tryParseMoneyText(c.text), c.expected);
    // This variant cannot report a refusal: "abc" gives 0.0, just as a real zero does.
    EXPECT_EQ(parseMoneyText(c.text), c.expected.value_or(0.0));
}

// Grouping marks and spaces are dropped, but a text of nothing else is refused. So are "inf" and
// "nan", which Qt's own number reading accepts.
INSTANTIATE_TEST_SUITE_P(Texts, ParseMoneyText, ::testing::Values(
    ParseCase{"ArabicIndicWithSeparators", u"١٬٢٣٤٫٥"_s, 1234.5},
    ParseCase{"PersianDigits", u"۱۲۳"_s, 123.0},
    ParseCase{"MixedDigitForms", u"1٢3٫۴"_s, 123.4},
    ParseCase{"CommaGrouping", u"1,234.50"_s, 1234.5},
    ParseCase{"SpaceGrouping", u"12 500"_s, 12500.0},
    ParseCase{"SurroundingTabs", u"\t7\t"_s, 7.0},
    ParseCase{"Negative", u"-15"_s, -15.0},
    ParseCase{"PlusSign", u"+15"_s, 15.0},
    ParseCase{"Exponent", u"1e3"_s, 1000.0},
    ParseCase{"LeadingPoint", u".5"_s, 0.5},
    ParseCase{"LettersOnly", u"abc"_s, std::nullopt},
    ParseCase{"Empty", QString(), std::nullopt},
    ParseCase{"OnlySeparators", u" ,٬ "_s, std::nullopt},
    ParseCase{"TwoPoints", u"1.2.3"_s, std::nullopt},
    ParseCase{"CurrencyAfter", u"12 د.ع"_s, std::nullopt},
    ParseCase{"Infinity", u"inf"_s, std::nullopt},
    ParseCase{"NotANumber", u"nan"_s, std::nullopt}),
    CaseName());

} // namespace

// Away from an exact tie the rounding equals the correctly rounded two-decimal text, over
// amounts of every size the figures meet, thirds and sevenths that sit near a tie included.
TEST(RoundMoneyAwayFromTies, MatchesTheCorrectlyRoundedText)
{
    // Must not be zero: the shifts and exclusive-ors below would then return zero for ever.
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 200000; ++i) {
        // Powers from 10^-2 to 10^9, so small and large amounts come up equally often.
        const double magnitude = std::pow(10.0, double(next() % 12) - 2.0);
        double amount = double(next() % 1000000) / 1000000.0 * magnitude;
        if (i % 3 == 0)
            amount = double(next() % 100000) / 3.0;
        if (i % 5 == 0)
            amount = -amount;
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.60f", std::abs(amount) * 100.0);
        const char* point = std::strchr(exact, '.');
        // On an exact tie printf normally rounds to the even digit, so 0.125 prints as "0.12"
        // where roundMoney gives 0.13; such amounts cannot be compared this way.
        if (point && std::strncmp(point + 1, "5000000000", 10) == 0)
            continue;  // the product lies on a tie: the table above holds those
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", amount);
        ASSERT_EQ(roundMoney(amount), std::strtod(text, nullptr)) << std::setprecision(17) << amount;
    }
}
