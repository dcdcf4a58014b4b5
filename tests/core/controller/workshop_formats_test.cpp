/*
 * Drives regional changes through the workshop's regional() object and checks where each one
 * lands: the settings in memory, the stored rows, the snack messages and the tracking hook. The
 * fixture starts the workshop on an Arabic device locale and only then attaches its spy and
 * counter, so the tests count what follows start-up. The parameterised suite works the other way
 * round: it stores rows first and starts up afterwards, to see how a saved region is read and what
 * fills its gaps.
 */
#include "support/workshop_fixture.h"
#include "support/named_case.h"

#include "core/money_format.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

class WorkshopRegional : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        // Must be set before startUp(), which takes the app language from it: the first test
        // expects "ar" without storing a language.
        device.locale = u"ar_US"_s;
        startUp();
        shown = std::make_unique<QSignalSpy>(workshop().feedback(), &WorkshopFeedback::snackRequested);
        // The callback writes to this fixture, so the subscription is kept in a member declared
        // after the counter and is destroyed before it.
        trackingPush = workshop().hooks().trackingProfileChanged.subscribe(QStringLiteral("syncAllDevicesToTrackingNow"),
                                                                           [this] { ++trackingPushes; });
    }
    // Reads the stored row, not the settings in memory, so a test can tell a saved change from one
    // that was only applied.
    QString setting(const char* key) { return storedSettings().value(QLatin1String(key)); }
    // Argument 1 of the signal is the message text and argument 2 is true for errors. The empty
    // check is needed because last() requires a non-empty spy.
    QString lastMessage() { return shown->isEmpty() ? QString() : shown->last().at(1).toString(); }

    std::unique_ptr<QSignalSpy> shown;
    int trackingPushes = 0;
    Subscription trackingPush;
};

TEST_F(WorkshopRegional, ChoosingIraqSetsAndStoresEveryRegionalValue)
{
    ASSERT_EQ(workshop().settings().regional().appLanguage(), u"ar"_s);
    // Moves the clock off the start-up time, so the version check below can only pass if this
    // change stamped it.
    clock.advance(1000);
    // The leading space and lower case are deliberate: the code must be trimmed and upper-cased to
    // "IQ" before it is looked up and stored.
    ASSERT_TRUE(workshop().regional()->updateCountrySelection(u" iq"_s));
    EXPECT_EQ(workshop().settings().regional().countryCode(), u"IQ"_s);
    EXPECT_EQ(workshop().settings().regional().defaultDialCode(), u"964"_s);
    EXPECT_EQ(workshop().settings().regional().currencyCode(), u"IQD"_s);
    EXPECT_EQ(workshop().settings().regional().currencyLocale(), u"ar"_s);
    EXPECT_EQ(workshop().settings().whatsapp().whatsappCountryCode(), u"IQ"_s);
    EXPECT_EQ(setting("currencyCode"), u"IQD"_s);
    EXPECT_EQ(setting("defaultDialCode"), u"964"_s);
    EXPECT_EQ(setting("whatsappCountryCode"), u"IQ"_s);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    // Several values change, yet the hook fires once for the whole selection.
    EXPECT_EQ(trackingPushes, 1);
    EXPECT_TRUE(shown->isEmpty());
    // Dinars are shown without decimals, so 1234.6 rounds up to 1,235.
    EXPECT_EQ(workshop().regional()->formatMoney(1234.6), u"1,235 د.ع"_s);
    // The two phone calls are opposites: here 964 gives way to a leading 0, and below that 0 is
    // dropped again for +964. Spaces are removed in both.
    EXPECT_EQ(workshop().regional()->normalizePhoneNumber(u"+964 770 123 4567"_s), u"07701234567"_s);
    EXPECT_EQ(workshop().regional()->phoneForInternational(u"0770 123 4567"_s), u"+9647701234567"_s);
}

TEST_F(WorkshopRegional, ManualCurrencySurvivesACountryChangeUntilSwitchedOff)
{
    // Setting a code also switches the manual currency on; nothing else here does, and the flag is
    // expected to be stored as "1" below.
    ASSERT_TRUE(workshop().regional()->updateManualCurrencyCode(u"usd"_s));
    EXPECT_EQ(lastMessage(), u"تم تحديث العملة يدويًا"_s);
    ASSERT_TRUE(workshop().regional()->updateCountrySelection(u"IQ"_s));
    EXPECT_EQ(workshop().settings().regional().currencyCode(), u"USD"_s);
    EXPECT_EQ(setting("manualCurrencyEnabled"), u"1"_s);
    // Switching off falls back to the currency of the country chosen in the meantime, IQD, not to
    // the one in use before the manual code.
    ASSERT_TRUE(workshop().regional()->updateManualCurrencyEnabled(false));
    EXPECT_EQ(workshop().settings().regional().currencyCode(), u"IQD"_s);
    // QString treats null and empty as equal, so this also holds for a row kept with empty text.
    EXPECT_EQ(setting("manualCurrencyCode"), QString());
    EXPECT_EQ(lastMessage(), u"تم الرجوع لعملة الدولة"_s);
}

TEST_F(WorkshopRegional, UnknownManualCurrencyIsRefusedAndNothingIsStored)
{
    const QString before = setting("currencyCode");
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    // Without this step a wrongly stamped version would equal the old one and go unnoticed.
    clock.advance(1000);
    // ZWL has the three-letter shape of a currency code, so checking the shape alone would let it
    // through.
    EXPECT_FALSE(workshop().regional()->updateManualCurrencyCode(u"ZWL"_s));
    ASSERT_EQ(shown->count(), 1);
    EXPECT_EQ(shown->at(0).at(1).toString(), u"رمز العملة غير صالح"_s);
    EXPECT_TRUE(shown->at(0).at(2).toBool());
    EXPECT_EQ(setting("currencyCode"), before);
    EXPECT_FALSE(workshop().settings().regional().manualCurrencyEnabled());
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
}

TEST_F(WorkshopRegional, LanguageChangeRecomputesTheLocaleAndSameLanguageTouchesNothing)
{
    ASSERT_TRUE(workshop().regional()->updateCountrySelection(u"GB"_s));
    // The country alone does not decide the locale: with the app in Arabic, Britain still gives
    // plain "ar".
    EXPECT_EQ(workshop().settings().regional().currencyLocale(), u"ar"_s);
    clock.advance(1000);
    QSignalSpy formats(&workshop(), &WorkshopController::numberDateLocaleChanged);
    // Only the language part of "EN_gb" is kept. The GB in the expected en_GB comes from the
    // country chosen above.
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"EN_gb"_s));
    EXPECT_EQ(workshop().settings().regional().appLanguage(), u"en"_s);
    EXPECT_EQ(workshop().settings().regional().currencyLocale(), u"en_GB"_s);
    EXPECT_EQ(setting("currencyLocale"), u"en_GB"_s);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    EXPECT_GE(formats.count(), 1);
    EXPECT_EQ(workshop().regional()->formatMoney(5), u"GBP5.00"_s);

    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    clock.advance(1000);
    // Makes the stored row differ while the app language is already "en". The next call must write
    // "en" back, yet leave the data version alone because the language did not change.
    putSetting(u"appLanguage"_s, u"stale"_s);
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(u"en"_s));
    EXPECT_EQ(setting("appLanguage"), u"en"_s);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);
}

TEST_F(WorkshopRegional, NumberDateStyleFollowsItsOwnPreference)
{
    ASSERT_TRUE(workshop().regional()->updateCountrySelection(u"EG"_s));
    EXPECT_EQ(numberFormattingLocale(workshop().regional()->settings()), u"ar_EG"_s);
    ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(u" EN "_s));
    EXPECT_EQ(setting("numberDateFormatPreference"), u"en"_s);
    EXPECT_EQ(resolvedNumberDateLanguage(workshop().regional()->settings()), u"en"_s);
    // The app language stays Arabic: the preference moves numbers and dates only.
    EXPECT_EQ(currentLocale(workshop().settings().regional().appLanguage()), u"ar"_s);
    // This instant is 23:59 UTC on 30 June 2024, so formatting it in a zone ahead of UTC would
    // give 1 July.
    EXPECT_EQ(workshop().regional()->formatDateTimeFromMillis(1719791940000LL), u"2024/06/30"_s);
}

// Amounts once formatted are kept with the currency, country and number locale they were
// formatted in: after each regional change, one after another, every amount formatted before
// must read as the formatter gives it for the new settings, never as it read before.
TEST_F(WorkshopRegional, AmountsFormattedBeforeARegionalChangeFollowIt)
{
    // Awkward values on purpose: 0.0 and -0.0 compare equal but differ in sign, 0.125 is an exact
    // tie at two decimals, 1.005 has no exact binary form, and the last one gains a digit when
    // rounded to a whole number.
    const std::vector<double> amounts = {0.0, -0.0, 1234.6, -52591.0, 0.125, 1.005, 99999999.99};
    struct Change
    {
        const char* name;
        std::function<bool()> apply;
    };
    // The order matters: each change builds on the settings left by the one before and must alter
    // the text of at least one amount. Switching the manual currency off, for example, only shows
    // because dollars were set just before.
    const std::vector<Change> changes = {
        {"Iraq", [this] { return workshop().regional()->updateCountrySelection(u"IQ"_s); }},
        {"Egypt", [this] { return workshop().regional()->updateCountrySelection(u"EG"_s); }},
        {"the app in English", [this] { return workshop().regional()->updateAppLanguage(u"en"_s); }},
        {"numbers in Arabic", [this] { return workshop().regional()->updateNumberDateFormatPreference(u"ar"_s); }},
        {"a manual currency", [this] { return workshop().regional()->updateManualCurrencyCode(u"usd"_s); }},
        {"the manual currency off", [this] { return workshop().regional()->updateManualCurrencyEnabled(false); }},
        {"Britain", [this] { return workshop().regional()->updateCountrySelection(u"GB"_s); }},
        {"numbers in English", [this] { return workshop().regional()->updateNumberDateFormatPreference(u"en"_s); }},
    };
    // Empty at first, so the comparison for the first change passes whatever the amounts read.
    QStringList before;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ASSERT_TRUE(change.apply());
        QStringList now;
        for (double amount : amounts) {
            // The free function, given the current settings, is the reference that the workshop's
            // own formatMoney is held to.
            const QString fresh = formatMoney(workshop().regional()->settings(), amount);
            EXPECT_EQ(workshop().regional()->formatMoney(amount), fresh) << amount;
            EXPECT_EQ(workshop().regional()->formatMoney(amount), fresh) << amount;  // the kept text
            now << fresh;
        }
        EXPECT_NE(now, before);  // the change shows in the amounts
        before = now;
        // An amount never formatted before reads as the new settings give it too.
        const double unseen = 1000.5 + double(&change - changes.data());
        // The amount is 1000.5 plus the position of the change in the vector, from 1000.5 for Iraq
        // to 1007.5 for the last, so no round reuses one.
        EXPECT_EQ(workshop().regional()->formatMoney(unseen), formatMoney(workshop().regional()->settings(), unseen));
    }
}

TEST_F(WorkshopRegional, FailedWriteKeepsTheShownCountry)
{
    const QString before = workshop().settings().regional().countryCode();
    // With the table gone the write fails in the database itself. The country in memory must then
    // stay, which means it may not be changed ahead of a successful write.
    AppDatabase::instance().database().exec(u"DROP TABLE settings"_s);
    EXPECT_FALSE(workshop().regional()->updateCountrySelection(u"SA"_s));
    EXPECT_EQ(workshop().settings().regional().countryCode(), before);
    EXPECT_EQ(trackingPushes, 0);
    ASSERT_EQ(shown->count(), 1);
    EXPECT_TRUE(shown->at(0).at(2).toBool());
}

struct StoredRegionCase : NamedCase
{
    // Rows written before start-up; the three fields after it are the values expected once it has
    // run.
    QHash<QString, QString> stored;
    QString country;
    QString currency;
    QString locale;
};

// Has no SetUp of its own that starts the workshop: the test must store its rows before it calls
// startUp().
class RegionLoad : public WorkshopFixture, public ::testing::WithParamInterface<StoredRegionCase> {};

TEST_P(RegionLoad, ReadsTheCountryWithItsFallbacks)
{
    // Germany appears in none of the stored rows, so a result of DE can only come from the device.
    device.locale = u"ar_DE"_s;
    for (const auto& [key, value] : GetParam().stored.asKeyValueRange())
        putSetting(key, value);
    startUp();
    EXPECT_EQ(workshop().settings().regional().countryCode(), GetParam().country);
    EXPECT_EQ(workshop().settings().regional().currencyCode(), GetParam().currency);
    EXPECT_EQ(workshop().settings().regional().currencyLocale(), GetParam().locale);
    // Start-up also writes the resolved country back: " iq " is stored as "IQ", and a blank one as
    // whatever the fallback gave.
    EXPECT_EQ(storedSettings().value(u"countryCode"_s), GetParam().country);
}

// The country is taken from its own code, then the dial code (+964 gives IQ), then the device. An
// unknown code such as XX does not go on to the device's DE but becomes US. A stored currency
// locale wins over the derived one and is only respelled, en-GB to en_GB.
INSTANTIATE_TEST_SUITE_P(Settings, RegionLoad, ::testing::Values(
    StoredRegionCase{"CountryByCode", {{u"appLanguage"_s, u"ar"_s}, {u"countryCode"_s, u" iq "_s}},
                     u"IQ"_s, u"IQD"_s, u"ar"_s},
    StoredRegionCase{"BlankCountryTakesTheDialCode",
                     {{u"appLanguage"_s, u"ar"_s}, {u"defaultDialCode"_s, u"+964"_s}}, u"IQ"_s,
                     u"IQD"_s, u"ar"_s},
    StoredRegionCase{"BlankCountryAndDialTakesTheDevice", {{u"appLanguage"_s, u"en"_s}},
                     u"DE"_s, u"EUR"_s, u"en"_s},
    StoredRegionCase{"ForcedLocaleIsKept",
                     {{u"countryCode"_s, u"IQ"_s}, {u"currencyLocale"_s, u"en-GB"_s}}, u"IQ"_s,
                     u"IQD"_s, u"en_GB"_s},
    StoredRegionCase{"UnknownCountryIsTheUnitedStates", {{u"countryCode"_s, u"XX"_s}}, u"US"_s,
                     u"USD"_s, u"ar"_s},
    StoredRegionCase{"ManualCurrencyWins",
                     {{u"countryCode"_s, u"IQ"_s}, {u"manualCurrencyEnabled"_s, u"1"_s},
                      {u"manualCurrencyCode"_s, u"usd"_s}},
                     u"IQ"_s, u"USD"_s, u"ar"_s}),
    CaseName());

} // namespace
