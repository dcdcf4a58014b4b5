/*
 * Checks the country and currency pickers at two levels. The filter tests call the free functions
 * directly, with no workshop: rows are built for a language, narrowed by a typed query and sorted.
 * The sheet tests drive the picker state objects on a workshop fixture, setting a selected code
 * and a query first and then reading the rows as variant maps. A country with several dial codes
 * has one row for each, so tests that count, compare or mark rows have to allow for repeated codes
 * and names.
 */
#include "shell/app_ui/region_pickers.h"
#include "support/named_case.h"
#include "support/workshop_fixture.h"

#include <QtCore/QSet>

namespace {

// Repeated codes are kept, one for each row, so the result suits contains() but not a count of
// countries.
QStringList codesOf(const std::vector<CountryPickerRow>& rows)
{
    QStringList codes;
    for (const CountryPickerRow& row : rows)
        codes << row.country->code;
    return codes;
}

struct CountryQuery : NamedCase
{
    // The two lists below are not a full expected result: a code named in neither may match or not
    // without failing the case.
    const char* query;
    QStringList mustHold;
    QStringList mustLack;
};
class CountryFilter : public ::testing::TestWithParam<CountryQuery>
{
protected:
    static const std::vector<CountryPickerRow>& englishRows()
    {
        // Built on the first call and kept for the later ones, which is why a reference can be
        // returned.
        static const auto rows = countryPickerRows(QStringLiteral("en"));
        return rows;
    }
};

TEST_P(CountryFilter, FindsByNameCodeDialCodeAndCurrency)
{
    const QStringList codes = codesOf(filterCountries(englishRows(), QString::fromUtf8(GetParam().query)));
    for (const QString& code : GetParam().mustHold)
        EXPECT_TRUE(codes.contains(code)) << code.toStdString();
    for (const QString& code : GetParam().mustLack)
        EXPECT_FALSE(codes.contains(code)) << code.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Queries, CountryFilter, ::testing::Values(
    CountryQuery{{"DialDigits"}, "964", {"IQ"}, {"US", "DE"}},
    CountryQuery{{"DialWithPlus"}, "+964", {"IQ"}, {"US"}},
    CountryQuery{{"NorthAmericanPlan"}, "+1", {"US", "CA", "DO", "PR", "JM"}, {"IQ", "GB"}},
    CountryQuery{{"CurrencyCodeLower"}, "iqd", {"IQ"}, {"US"}},
    CountryQuery{{"CurrencyCodeUpper"}, "IQD", {"IQ"}, {"US"}},
    CountryQuery{{"CurrencyName"}, "euro", {"DE", "FR", "IT"}, {"US", "IQ"}}),
    CaseName());

// TEST_F on a parameterised fixture has no parameter, so GetParam() must not be called in this
// test or the next.
TEST_F(CountryFilter, SpacesOnlyListEveryRowSortedByName)
{
    const auto rows = filterCountries(englishRows(), QStringLiteral("   "));
    ASSERT_EQ(rows.size(), countryTable().size());
    // Neighbours may be equal because rows of one country share a name, as the three Dominican
    // ones do; a strict comparison would fail there.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].localizedName, rows[i].localizedName);
}

TEST_F(CountryFilter, ArabicNamesMatchAndOrderTheList)
{
    const auto arabic = countryPickerRows(QStringLiteral("ar"));
    const auto found = filterCountries(arabic, QStringLiteral("العراق"));
    // Stops the test before front() would read an empty vector.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().country->code, QStringLiteral("IQ"));
    // English names and codes still match under the Arabic interface.
    EXPECT_TRUE(codesOf(filterCountries(arabic, QStringLiteral("Iraq"))).contains(QStringLiteral("IQ")));
    const auto all = filterCountries(arabic, QString());
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].localizedName, all[i].localizedName);
}

class CountrySheet : public WorkshopFixture {};

TEST_F(CountrySheet, EveryRowOfTheCurrentCodeIsMarked)
{
    workshop();
    CountryPickerState picker;
    picker.setSelectedCode(QStringLiteral("DO"));
    picker.setQuery(QStringLiteral("dominican"));
    const QVariantList rows = picker.rows();
    ASSERT_EQ(rows.size(), 3);
    QSet<QString> dials;
    for (const QVariant& row : rows) {
        EXPECT_TRUE(row.toMap().value(QStringLiteral("current")).toBool());
        dials.insert(row.toMap().value(QStringLiteral("dialCode")).toString());
    }
    // Compared as sets, so the order of the three rows is left open.
    EXPECT_EQ(dials, (QSet<QString>{QStringLiteral("+1809"), QStringLiteral("+1829"), QStringLiteral("+1849")}));

    // With no code selected, the same query must give rows with no mark at all.
    picker.setSelectedCode(QString());
    for (const QVariant& row : picker.rows())
        EXPECT_FALSE(row.toMap().value(QStringLiteral("current")).toBool());
}

// Only the country code is stored, not the row picked. Choosing the +1829 or +1849 row therefore
// saves DO, and looking DO up again gives its first entry, +1809.
TEST_F(CountrySheet, PickingALaterDominicanRowKeepsTheFirstDialCode)
{
    workshop().regional()->updateCountrySelection(QStringLiteral("DO"));
    EXPECT_EQ(workshop().settings().regional().countryCode(), QStringLiteral("DO"));
    EXPECT_EQ(storedSettings().value(QStringLiteral("countryCode")), QStringLiteral("DO"));
    EXPECT_EQ(countryFromCode(workshop().settings().regional().countryCode()).callingCode, QStringLiteral("+1809"));
}

TEST_F(CountrySheet, RowsFollowTheInterfaceLanguage)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    CountryPickerState picker;
    picker.setQuery(QStringLiteral("IQ"));
    // Asks the picker for fresh rows on each call, so one picker can be read before and after the
    // language change. A missing row gives an empty string, which fails the comparison.
    auto nameOfIraq = [&picker] {
        for (const QVariant& row : picker.rows())
            if (row.toMap().value(QStringLiteral("code")) == QStringLiteral("IQ"))
                return row.toMap().value(QStringLiteral("name")).toString();
        return QString();
    };
    EXPECT_EQ(nameOfIraq(), QStringLiteral("Iraq"));
    workshop().regional()->updateAppLanguage(QStringLiteral("ar"));
    EXPECT_EQ(nameOfIraq(), QStringLiteral("العراق"));
}

TEST(CurrencyFilter, FindsByCodeNameOrSymbolSortedByCode)
{
    const auto dinar = filterCurrencies(QStringLiteral("iqd"));
    ASSERT_EQ(dinar.size(), 1u);
    EXPECT_EQ(dinar.front().code, QStringLiteral("IQD"));
    EXPECT_EQ(filterCurrencies(QStringLiteral("IQD")).size(), 1u);

    const auto dollars = filterCurrencies(QStringLiteral("dollar"));
    ASSERT_GT(dollars.size(), 3u);
    // Strictly rising, unlike the country names: no two rows may share a currency code.
    for (size_t i = 1; i < dollars.size(); ++i)
        EXPECT_LT(dollars[i - 1].code, dollars[i].code);
    EXPECT_EQ(filterCurrencies(QStringLiteral("  ")).size(), currencyTable().size());
}

TEST_F(CountrySheet, CurrencySheetMarksTheTrimmedUpperCasedCode)
{
    workshop();
    CurrencyPickerState picker;
    // Blanks and lower case are deliberate: the mark must still land on IQD, and on one row only
    // among the dinars found.
    picker.setSelectedCode(QStringLiteral(" iqd "));
    picker.setQuery(QStringLiteral("dinar"));
    int marked = 0;
    for (const QVariant& row : picker.rows()) {
        if (row.toMap().value(QStringLiteral("current")).toBool()) {
            ++marked;
            EXPECT_EQ(row.toMap().value(QStringLiteral("code")).toString(), QStringLiteral("IQD"));
        }
    }
    EXPECT_EQ(marked, 1);
}

} // namespace
