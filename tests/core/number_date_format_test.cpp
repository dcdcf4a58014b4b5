#include "core/number_date_format.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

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
    EXPECT_EQ(formatDateTimeFromMillis(kJune30At2359, u"en_US"_s), u"2024/06/30"_s);
    EXPECT_EQ(formatDateTimeWithClockFromMillis(kJune30At2359, u"en_US"_s),
              u"2024/06/30 23:59"_s);
    EXPECT_EQ(formatDateTimeFromMillis(kJune30At2359, u"ar"_s), u"2024/06/30"_s);
    EXPECT_EQ(formatDateTimeWithClockFromMillis(kJune30At2359, u"ar_EG"_s),
              u"٢٠٢٤/٠٦/٣٠ ٢٣:٥٩"_s);
}

TEST(FormatDateTime, OutsideTheDateRangeIsAnError)
{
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

TEST(DaysInMonth, KnowsLeapFebruary)
{
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2100, 2), 28);
    EXPECT_EQ(daysInMonth(2024, 12), 31);
    EXPECT_EQ(daysInMonth(2024, 4), 30);
}

} // namespace
