/*
 * Checks number reading and size formatting with tables of named cases, where a row becomes a test
 * of its own. The reading tests run one text through both parseDouble and parseInt, so a row also
 * fixes where the two disagree. The remaining tests fix rounding and the choice of unit and
 * decimals.
 */
#include "inspection/rules/inspection_numbers.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// Names of this file's own: the test units are compiled in batches.
namespace {
namespace inspection_numbers_test {

struct NumberCase : NamedCase
{
    QString text;
    std::optional<double> asDouble;
    std::optional<qint64> asInt;
};

class PhoneNumbers : public ::testing::TestWithParam<NumberCase> {};

// parseInt rounds instead of truncating: 14.5 gives 15 and -2.5 gives -3, while 85.4 gives 85. For
// 9.3e18 the double stands but the integer is nullopt, because the value lies above 2^63 - 1;
// -2^63 itself still fits.
TEST_P(PhoneNumbers, ReadAsTheReportWroteThem)
{
    EXPECT_EQ(parseDouble(GetParam().text), GetParam().asDouble);
    EXPECT_EQ(parseInt(GetParam().text), GetParam().asInt);
}

const NumberCase kNumbers[] = {
    {{"Plain"}, u"85"_s, 85.0, 85},
    {{"Blanks"}, u"  4123 \n"_s, 4123.0, 4123},
    {{"GroupMarks"}, u"3,600,000"_s, 3600000.0, 3600000},
    {{"Negative"}, u"-1500000"_s, -1500000.0, -1500000},
    {{"HalfRoundsAway"}, u"14.5"_s, 14.5, 15},
    {{"NegativeHalfRoundsAway"}, u"-2.5"_s, -2.5, -3},
    {{"BelowHalf"}, u"85.4"_s, 85.4, 85},
    {{"Exponent"}, u"1e3"_s, 1000.0, 1000},
    {{"Empty"}, u""_s, std::nullopt, std::nullopt},
    {{"Null"}, u"NULL"_s, std::nullopt, std::nullopt},
    {{"Word"}, u"Good"_s, std::nullopt, std::nullopt},
    {{"UnitAttached"}, u"12G"_s, std::nullopt, std::nullopt},
    {{"Infinity"}, u"inf"_s, std::nullopt, std::nullopt},
    {{"NotANumber"}, u"nan"_s, std::nullopt, std::nullopt},
    {{"PastTheDoubleRange"}, u"1e400"_s, std::nullopt, std::nullopt},
    // A reading the kernel never gives, which converted to an integer would be undefined.
    {{"PastTheIntegerRange"}, u"9.3e18"_s, 9.3e18, std::nullopt},
    {{"PastTheIntegerRangeBelow"}, u"-9.3e18"_s, -9.3e18, std::nullopt},
    {{"TwoToTheSixtyThree"}, u"9223372036854775808"_s, 9223372036854775808.0, std::nullopt},
    {{"LowestInteger"}, u"-9223372036854775808"_s, -9223372036854775808.0,
     std::numeric_limits<qint64>::min()},
};
INSTANTIATE_TEST_SUITE_P(Numbers, PhoneNumbers, ::testing::ValuesIn(kNumbers), CaseName());

struct SizeCase : NamedCase
{
    double kilobytes;
    QString shown;
};

class KilobyteSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(KilobyteSizes, ShowGigabytesFromOneAndWholeFromAHundred)
{
    EXPECT_EQ(formatKb(GetParam().kilobytes), GetParam().shown);
}

// One GB is 1048576 KB. 1048575 KB is 1023.999 MB, which is past 100 and so shows whole as 1024
// MB. 104797600 KB is 99.94 GB and keeps one decimal. Zero stays in MB.
const SizeCase kSizes[] = {
    {{"OneGigabyte"}, 1048576, u"1.0 GB"_s},
    {{"JustBelowOneGigabyte"}, 1048575, u"1024 MB"_s},
    {{"HundredGigabytes"}, 104857600, u"100 GB"_s},
    {{"JustBelowHundredGigabytes"}, 104857600 - 60000, u"99.9 GB"_s},
    {{"TwelveAndAHalfGigabytes"}, 13107200, u"12.5 GB"_s},
    {{"FiftyMegabytes"}, 51200, u"50.0 MB"_s},
    {{"HundredMegabytes"}, 102400, u"100 MB"_s},
    {{"Nothing"}, 0, u"0.0 MB"_s},
};
INSTANTIATE_TEST_SUITE_P(Sizes, KilobyteSizes, ::testing::ValuesIn(kSizes), CaseName());

TEST(FixedDecimals, TiesRoundAwayFromZero)
{
    EXPECT_EQ(fixedDecimals(85.5, 0), u"86"_s);
    // 0.5 and 4.125 are exact in binary, so both are true ties; rounding halves to even would give
    // 0 and 4.12.
    EXPECT_EQ(fixedDecimals(0.5, 0), u"1"_s);
    EXPECT_EQ(fixedDecimals(4.125, 2), u"4.13"_s);
    EXPECT_EQ(fixedDecimals(32, 1), u"32.0"_s);
}

} // namespace inspection_numbers_test
} // namespace
