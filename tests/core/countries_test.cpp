/*
 * Pins the country and currency tables and the rules for changing country, currency and language.
 * The first tests look records up and check the order, the completeness and the fallbacks of the
 * tables. The later ones start from arabicWorkshopIn() and call change functions that return a
 * RegionalChange: the new settings, the ordered key and value pairs to store, flags for what else
 * is affected, and optional feedback. These tests store nothing themselves; a second step is made
 * by passing change.settings to the next call.
 */
#include "core/countries.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

// One expected row. An empty englishName means that the name is not checked.
struct CountryCase : NamedCase
{
    QString code;
    QString englishName;
    QString callingCode;
    QString currency;
};

class CountryTable : public ::testing::TestWithParam<CountryCase> {};

TEST_P(CountryTable, HoldsTheFixedRows)
{
    const CountryCase& c = GetParam();
    const CountryRecord& record = countryFromCode(c.code);
    // An unknown code falls back to the United States, so comparing the code first shows a missing
    // row as such and not just as a wrong calling code.
    EXPECT_EQ(record.code, c.code);
    if (!c.englishName.isEmpty()) {
        EXPECT_EQ(record.name, c.englishName);
    }
    EXPECT_EQ(record.callingCode, c.callingCode);
    EXPECT_EQ(record.currency.code, c.currency);
}

// Where a code has several records the lookup gives the first: DO has +1809, +1829 and +1849 and
// yields +1809. PR, SH and INT follow the same rule.
INSTANTIATE_TEST_SUITE_P(Rows, CountryTable, ::testing::Values(
    CountryCase{"Iraq", u"IQ"_s, u"Iraq"_s, u"+964"_s, u"IQD"_s},
    CountryCase{"UnitedStates", u"US"_s, u"United States"_s, u"+1"_s, u"USD"_s},
    CountryCase{"SaudiArabia", u"SA"_s, u"Saudi Arabia"_s, u"+966"_s, u"SAR"_s},
    CountryCase{"Egypt", u"EG"_s, u"Egypt"_s, u"+20"_s, u"EGP"_s},
    CountryCase{"Palestine", u"PS"_s, u"Palastinian Territories"_s, u"+970"_s, u"ILS"_s},
    CountryCase{"Germany", u"DE"_s, u"Germany"_s, u"+49"_s, u"EUR"_s},
    CountryCase{"Zimbabwe", u"ZW"_s, u"Zimbabwe"_s, u"+263"_s, u"ZWD"_s},
    CountryCase{"Venezuela", u"VE"_s, u"Venezuela"_s, u"+58"_s, u"VEF"_s},
    CountryCase{"Kiribati", u"KI"_s, QString(), u"+686"_s, u"USD"_s},
    CountryCase{"Kosovo", u"XK"_s, QString(), u"+383"_s, u"EUR"_s},
    CountryCase{"Canada", u"CA"_s, QString(), u"+1"_s, u"CAD"_s},
    CountryCase{"JamaicaByAreaCode", u"JM"_s, QString(), u"+1876"_s, u"JMD"_s},
    CountryCase{"DominicanFirstRecord", u"DO"_s, QString(), u"+1809"_s, u"DOP"_s},
    CountryCase{"PuertoRicoFirstRecord", u"PR"_s, QString(), u"+1787"_s, u"USD"_s},
    CountryCase{"SaintHelenaFirstRecord", u"SH"_s, QString(), u"+290"_s, u"SHP"_s},
    CountryCase{"SouthGeorgiaPinned", u"GS"_s, QString(), u"+500"_s, u"GBP"_s},
    CountryCase{"PitcairnPinned", u"PN"_s, QString(), u"+64"_s, u"NZD"_s},
    CountryCase{"SatelliteNumbers", u"GMS"_s, QString(), u"+881"_s, u"USD"_s},
    CountryCase{"InternationalNetworks", u"INT"_s, QString(), u"+882"_s, u"USD"_s},
    CountryCase{"SierraLeoneKeepsAcceptedCurrency", u"SL"_s, QString(), u"+232"_s, u"SLL"_s}),
    CaseName());

TEST(CountryTable, HoldsEachCodeOnceExceptTheMultiCodeRecords)
{
    // Groups the calling codes by country code, so a country with several records becomes one key
    // with a longer list, in table order.
    QHash<QString, QStringList> callingCodes;
    for (const CountryRecord& record : countryTable())
        callingCodes[record.code] << record.callingCode;
    // Every ISO 3166-1 code but the ten left out, with XK, GMS and INT.
    EXPECT_EQ(callingCodes.size(), 242);
    // The difference of 5 comes from the extra records: two for DO and one each for PR, SH and
    // INT, so 242 + 5 = 247.
    EXPECT_EQ(countryTable().size(), 247u);
    EXPECT_EQ(callingCodes.value(u"DO"_s), QStringList({u"+1809"_s, u"+1829"_s, u"+1849"_s}));
    EXPECT_EQ(callingCodes.value(u"PR"_s), QStringList({u"+1787"_s, u"+1939"_s}));
    EXPECT_EQ(callingCodes.value(u"SH"_s), QStringList({u"+290"_s, u"+247"_s}));
    EXPECT_EQ(callingCodes.value(u"INT"_s), QStringList({u"+882"_s, u"+883"_s}));
    for (const char* code : {"AQ", "BQ", "BV", "CI", "EH", "HM", "IM", "TF", "UM", "VA"})
        EXPECT_FALSE(callingCodes.contains(QString::fromLatin1(code))) << code;
    // Names the code at fault if a country outside these four ever gets a second record.
    for (const auto& [code, codes] : callingCodes.asKeyValueRange()) {
        if (codes.size() > 1) {
            EXPECT_TRUE(QSet<QString>({u"DO"_s, u"PR"_s, u"SH"_s, u"INT"_s}).contains(code))
                << code.toStdString();
        }
    }
}

TEST(CountryTable, StandsInOrderOfIdentifiersWithItsFixedExceptions)
{
    const auto& table = countryTable();
    EXPECT_EQ(table.back().code, u"AX"_s);
    // Position of the first record with the code, or the table's size when there is none. INT has
    // two records, so the check below places the first of them directly after IR.
    auto indexOf = [&](const QString& code) {
        return std::find_if(table.begin(), table.end(),
                            [&](const CountryRecord& r) { return r.code == code; })
               - table.begin();
    };
    EXPECT_EQ(indexOf(u"INT"_s), indexOf(u"IR"_s) + 1);
    EXPECT_EQ(indexOf(u"PS"_s), indexOf(u"PW"_s) + 1);
    // Starts as a null string, which sorts before any identifier, so the first record passes.
    QString previous;
    for (const CountryRecord& record : table) {
        // These stand outside the order, as checked above, and are skipped so that they do not
        // become the previous value for their neighbours.
        if (record.code == u"INT" || record.code == u"PS" || record.code == u"AX")
            continue;
        // Equal neighbours are allowed, because several records may belong to one country.
        EXPECT_LE(previous, record.identifier) << record.identifier.toStdString();
        previous = record.identifier;
    }
}

TEST(CountryFromCode, FallsBackToTheUnitedStates)
{
    // Blanks around the code and lower case are accepted.
    EXPECT_EQ(countryFromCode(u"  iq "_s).code, u"IQ"_s);
    // CI is a real country code that the table leaves out. It is treated like the unassigned XX
    // and the empty string: the caller gets the United States and no sign of a failure.
    EXPECT_EQ(countryFromCode(u"CI"_s).code, u"US"_s);
    EXPECT_EQ(countryFromCode(u"XX"_s).code, u"US"_s);
    EXPECT_EQ(countryFromCode(QString()).code, u"US"_s);
}

TEST(CountriesWithCallingCode, FindsSharedCodesInTableOrder)
{
    const auto one = countriesWithCallingCode(u"1"_s);
    // The whole calling code has to match: Jamaica's +1876 also begins with 1 but is not found.
    // The assertion also guards the two index reads below.
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0]->code, u"CA"_s);
    EXPECT_EQ(one[1]->code, u"US"_s);
    EXPECT_EQ(countriesWithCallingCode(u"44"_s).size(), 3u);
    EXPECT_EQ(countriesWithCallingCode(u"7"_s).size(), 2u);
    ASSERT_EQ(countriesWithCallingCode(u"964"_s).size(), 1u);
    EXPECT_TRUE(countriesWithCallingCode(u"999"_s).empty());
}

TEST(CountryTable, EveryCountryCurrencyIsAnAcceptedOne)
{
    for (const CountryRecord& record : countryTable()) {
        // A code that is not accepted comes back as an empty string and so differs from the
        // original.
        EXPECT_EQ(normalizeCurrencyCode(record.currency.code), record.currency.code)
            << record.code.toStdString() << " " << record.currency.code.toStdString();
    }
}

TEST(CurrencyTable, HoldsTheAcceptedCodesAscending)
{
    const auto currencies = availableCurrencies();
    ASSERT_EQ(currencies.size(), 156u);
    EXPECT_EQ(currencies.front().code, u"AED"_s);
    EXPECT_EQ(currencies.back().code, u"ZWD"_s);
    // Strictly ascending neighbours also rule out duplicates.
    for (size_t i = 1; i < currencies.size(); ++i)
        EXPECT_LT(currencies[i - 1].code, currencies[i].code);
    for (const CurrencyRecord& currency : currencies)
        EXPECT_FALSE(currency.name.isEmpty() || currency.symbol.isEmpty())
            << currency.code.toStdString();
}

TEST(NormalizeCurrencyCode, AcceptsOnlyTheTableCodes)
{
    EXPECT_EQ(normalizeCurrencyCode(u" usd "_s), u"USD"_s);
    EXPECT_EQ(normalizeCurrencyCode(u"ZWD"_s), u"ZWD"_s);
    // ZWL is refused although ZWD is accepted. Unlike countryFromCode(), a refusal gives an empty
    // string and no default, and a missing value is treated the same way.
    EXPECT_EQ(normalizeCurrencyCode(u"ZWL"_s), QString());
    EXPECT_EQ(normalizeCurrencyCode(u"XYZ"_s), QString());
    EXPECT_EQ(normalizeCurrencyCode(std::nullopt), QString());
}

TEST(CountryCodeForRegion, ReplacesRetiredCodes)
{
    EXPECT_EQ(countryCodeForRegion(u"BU"_s), u"MM"_s);
    // Case does not matter for retired codes either.
    EXPECT_EQ(countryCodeForRegion(u"zr"_s), u"CD"_s);
    EXPECT_EQ(countryCodeForRegion(u"DD"_s), u"DE"_s);
    EXPECT_EQ(countryCodeForRegion(u"IQ"_s), u"IQ"_s);
    EXPECT_EQ(countryCodeForRegion(QString()), u"US"_s);
    // A current region code that the table lacks ends at the United States too.
    EXPECT_EQ(countryCodeForRegion(u"AQ"_s), u"US"_s);
}

TEST(LocalizedCountryName, UsesTheDisplayLanguage)
{
    EXPECT_EQ(localizedCountryName(u"ar"_s, countryFromCode(u"IQ"_s)), u"العراق"_s);
    EXPECT_EQ(localizedCountryName(u"en"_s, countryFromCode(u"DE"_s)), u"Germany"_s);
    // For the satellite entry the Arabic request gives the record's own name, not an empty string.
    EXPECT_EQ(localizedCountryName(u"ar"_s, countryFromCode(u"GMS"_s)),
              countryFromCode(u"GMS"_s).name);
}

struct BestLocaleCase : NamedCase
{
    QString code;
    QString language;
    QString expected;
};

class BestLocaleForCountry : public ::testing::TestWithParam<BestLocaleCase> {};

TEST_P(BestLocaleForCountry, KeepsTheCountryWhereTheFormatterKnowsIt)
{
    const BestLocaleCase& c = GetParam();
    EXPECT_EQ(bestLocaleForCountryWithLanguage(c.code, c.language), c.expected);
}

// The country is kept only in some pairs: GB with en gives en_GB and EG with ar gives ar_EG, but
// IQ with ar gives plain ar and US with ar does too. Sorani is formatted with ar, not with ckb.
INSTANTIATE_TEST_SUITE_P(Countries, BestLocaleForCountry, ::testing::Values(
    BestLocaleCase{"BritainInEnglish", u"GB"_s, u"en"_s, u"en_GB"_s},
    BestLocaleCase{"EgyptInArabic", u"eg"_s, u"ar"_s, u"ar_EG"_s},
    BestLocaleCase{"IraqInArabic", u"IQ"_s, u"ar"_s, u"ar"_s},
    BestLocaleCase{"IraqInSorani", u"IQ"_s, u"ckb"_s, u"ar"_s},
    BestLocaleCase{"IraqInEnglish", u"IQ"_s, u"en"_s, u"en"_s},
    BestLocaleCase{"UnitedStatesInArabic", u"US"_s, u"ar"_s, u"ar"_s}),
    CaseName());

// A consistent starting state, so that any difference in a test comes from the change under test.
// The language is set first because the currency locale depends on both language and country, and
// the WhatsApp country is copied last because countryCode is filled in by applyCountryInMemory().
RegionalSettings arabicWorkshopIn(const QString& country)
{
    RegionalSettings s;
    s.appLanguage = u"ar"_s;
    applyCountryInMemory(s, countryFromCode(country));
    s.whatsappCountryCode = s.countryCode;
    return s;
}

using Writes = QList<QPair<QString, QString>>;

TEST(CountrySelection, AppliesAndStoresTheCountry)
{
    const RegionalChange change = changeCountrySelection(arabicWorkshopIn(u"US"_s), u"IQ"_s);
    EXPECT_EQ(change.settings.countryCode, u"IQ"_s);
    EXPECT_EQ(change.settings.defaultDialCode, u"964"_s);
    EXPECT_EQ(change.settings.currencyCode, u"IQD"_s);
    EXPECT_EQ(change.settings.currencyLocale, u"ar"_s);
    EXPECT_EQ(change.settings.whatsappCountryCode, u"IQ"_s);
    // The list is compared in order. The manual currency keys are written as well, as "0" and
    // empty, even though manual mode was off before.
    EXPECT_EQ(change.writes, (Writes{{u"countryCode"_s, u"IQ"_s},
                                     {u"currencyCode"_s, u"IQD"_s},
                                     {u"currencyLocale"_s, u"ar"_s},
                                     {u"defaultDialCode"_s, u"964"_s},
                                     {u"whatsappCountryCode"_s, u"IQ"_s},
                                     {u"manualCurrencyEnabled"_s, u"0"_s},
                                     {u"manualCurrencyCode"_s, QString()}}));
    EXPECT_TRUE(change.touchesData);
    EXPECT_TRUE(change.pushesTracking);
    EXPECT_FALSE(change.feedback);
}

TEST(CountrySelection, SameCountryDoesNotTouchData)
{
    const RegionalChange change = changeCountrySelection(arabicWorkshopIn(u"IQ"_s), u"iq"_s);
    EXPECT_FALSE(change.touchesData);
    // All seven values are written again although nothing differs; touchesData is what tells a
    // real change from a repeated choice.
    EXPECT_EQ(change.writes.size(), 7);
}

TEST(CountrySelection, DifferentWhatsappCountryTouchesData)
{
    RegionalSettings s = arabicWorkshopIn(u"IQ"_s);
    // Choosing a country also sets the WhatsApp country, so going from SA to IQ is a change
    // although countryCode stays the same.
    s.whatsappCountryCode = u"SA"_s;
    EXPECT_TRUE(changeCountrySelection(s, u"IQ"_s).touchesData);
}

TEST(CountrySelection, UnknownCodeBecomesTheUnitedStates)
{
    // The workshop moves from Iraq to the United States: an unknown code is not ignored but
    // applied as the fallback country.
    const RegionalChange change = changeCountrySelection(arabicWorkshopIn(u"IQ"_s), u"XX"_s);
    EXPECT_EQ(change.settings.countryCode, u"US"_s);
    EXPECT_EQ(change.settings.defaultDialCode, u"1"_s);
    EXPECT_EQ(change.settings.currencyCode, u"USD"_s);
}

TEST(CountrySelection, ManualCurrencySurvivesUntilSwitchedOff)
{
    RegionalSettings s = arabicWorkshopIn(u"US"_s);
    s.manualCurrencyEnabled = true;
    s.manualCurrencyCode = u"USD"_s;
    RegionalChange change = changeCountrySelection(s, u"IQ"_s);
    // The country's own currency would be IQD, but the manual choice wins while it is switched on.
    EXPECT_EQ(change.settings.currencyCode, u"USD"_s);
    EXPECT_TRUE(change.touchesData);
    // Continues from the result of the first change, so the country to return to is already IQ.
    change = changeManualCurrencyEnabled(change.settings, false);
    EXPECT_EQ(change.settings.currencyCode, u"IQD"_s);
    EXPECT_EQ(change.settings.manualCurrencyCode, QString());
    EXPECT_EQ(change.writes, (Writes{{u"manualCurrencyEnabled"_s, u"0"_s},
                                     {u"manualCurrencyCode"_s, QString()},
                                     {u"currencyCode"_s, u"IQD"_s}}));
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(change.feedback);
    EXPECT_EQ(change.feedback->messageEn, u"Switched back to country currency"_s);
    EXPECT_FALSE(change.feedback->isError);
}

TEST(CountrySelection, InvalidManualCodeInMemoryIsSwitchedOff)
{
    RegionalSettings s = arabicWorkshopIn(u"US"_s);
    s.manualCurrencyEnabled = true;
    // ZWL is not an accepted code, so it cannot survive a country change as USD does in the test
    // above: manual mode ends and the country's IQD applies.
    s.manualCurrencyCode = u"ZWL"_s;
    const RegionalChange change = changeCountrySelection(s, u"IQ"_s);
    EXPECT_FALSE(change.settings.manualCurrencyEnabled);
    EXPECT_EQ(change.settings.currencyCode, u"IQD"_s);
}

TEST(ManualCurrencyEnabled, TakesTheCurrentCurrencyWhenNoCodeIsSet)
{
    // With no manual code set, the currency in use is taken over. It stays IQD, yet the change
    // counts as touching data.
    const RegionalChange change = changeManualCurrencyEnabled(arabicWorkshopIn(u"IQ"_s), true);
    EXPECT_TRUE(change.settings.manualCurrencyEnabled);
    EXPECT_EQ(change.settings.manualCurrencyCode, u"IQD"_s);
    EXPECT_EQ(change.settings.currencyCode, u"IQD"_s);
    ASSERT_TRUE(change.feedback);
    EXPECT_EQ(change.feedback->messageEn, u"Manual currency enabled"_s);
    EXPECT_TRUE(change.touchesData);
}

TEST(ManualCurrencyEnabled, RepeatingTheStateShowsNothingButTouchesData)
{
    // Manual mode is already off here, so there is nothing to announce.
    const RegionalChange change = changeManualCurrencyEnabled(arabicWorkshopIn(u"IQ"_s), false);
    EXPECT_FALSE(change.feedback);
    EXPECT_TRUE(change.touchesData);
}

TEST(ManualCurrencyCode, StoresAKnownCode)
{
    // Choosing a code switches manual mode on by itself and stores the code in upper case, both as
    // the manual and as the effective currency.
    const RegionalChange change = changeManualCurrencyCode(arabicWorkshopIn(u"IQ"_s), u"usd"_s);
    EXPECT_EQ(change.settings.currencyCode, u"USD"_s);
    EXPECT_EQ(change.writes, (Writes{{u"manualCurrencyEnabled"_s, u"1"_s},
                                     {u"manualCurrencyCode"_s, u"USD"_s},
                                     {u"currencyCode"_s, u"USD"_s}}));
    ASSERT_TRUE(change.feedback);
    EXPECT_EQ(change.feedback->messageEn, u"Currency updated manually"_s);

    // Repeating the code gives no message but still touches data, unlike repeating a country.
    const RegionalChange again = changeManualCurrencyCode(change.settings, u"USD"_s);
    EXPECT_FALSE(again.feedback);
    EXPECT_TRUE(again.touchesData);
    EXPECT_EQ(changeManualCurrencyCode(arabicWorkshopIn(u"IQ"_s), u"ZWD"_s).settings.currencyCode,
              u"ZWD"_s);
}

TEST(ManualCurrencyCode, RefusesAnUnknownCodeAndChangesNothing)
{
    const RegionalSettings before = arabicWorkshopIn(u"IQ"_s);
    // A refusal is all or nothing: the settings compare equal as a whole, no writes are returned,
    // and only the error feedback tells the caller.
    for (const QString& code : {u"ZWL"_s, u"XYZ"_s, QString()}) {
        const RegionalChange change = changeManualCurrencyCode(before, code);
        EXPECT_EQ(change.settings, before);
        EXPECT_TRUE(change.writes.isEmpty());
        EXPECT_FALSE(change.touchesData);
        ASSERT_TRUE(change.feedback);
        EXPECT_TRUE(change.feedback->isError);
        EXPECT_EQ(change.feedback->messageEn, u"Invalid currency code"_s);
    }
}

TEST(AppLanguage, RecomputesTheCurrencyLocaleForTheNewLanguage)
{
    RegionalSettings s = arabicWorkshopIn(u"GB"_s);
    s.currencyLocale = u"fr_FR"_s;  // a locale forced earlier is replaced
    // The language is stored in lower case, and the locale is worked out anew from GB and en,
    // which gives en_GB.
    const RegionalChange change = changeAppLanguage(s, u"EN"_s);
    EXPECT_EQ(change.settings.appLanguage, u"en"_s);
    EXPECT_EQ(change.settings.currencyLocale, u"en_GB"_s);
    EXPECT_TRUE(change.touchesData);
    // The assertion also protects first(), which must not be called on an empty list.
    ASSERT_EQ(change.writes.size(), 7);
    EXPECT_EQ(change.writes.first(), (QPair<QString, QString>(u"appLanguage"_s, u"en"_s)));

    // The same language again behaves like the same country again: seven writes, but no touched
    // data.
    const RegionalChange same = changeAppLanguage(change.settings, u"en"_s);
    EXPECT_FALSE(same.touchesData);
    EXPECT_EQ(same.writes.size(), 7);
}

} // namespace
