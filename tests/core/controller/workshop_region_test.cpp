/*
 * Checks that a regional change reaches the settings in memory and the stored rows together, and
 * that a refused or failed one leaves the old values standing. Every test begins from a workshop
 * started on a Saudi device locale, with the clock already moved past start-up. The data version
 * serves as the sign of a real change: it takes the clock's time when a value changes and stays
 * put when the same language is chosen again.
 */
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

namespace {

class WorkshopRegion : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        device.locale = QStringLiteral("ar_SA");
        startUp();
        // Created after startUp(), so messages shown during start-up are not in the counts.
        shown = std::make_unique<QSignalSpy>(workshop().feedback(), &WorkshopFeedback::snackRequested);
        trackingPush = workshop().hooks().trackingProfileChanged.subscribe(QStringLiteral("syncAllDevicesToTrackingNow"),
                                                                           [this] { ++trackingPushes; });
        // One minute past start-up, so a version equal to clock.nowMs() must have been stamped by
        // the test's own change.
        clock.advance(60'000);
    }
    QString setting(const char* key) { return storedSettings().value(QLatin1String(key)); }
    // Gives an empty string when nothing was shown, since last() may not be called on an empty
    // spy.
    QString lastMessage() const { return shown->isEmpty() ? QString() : shown->last().at(1).toString(); }

    std::unique_ptr<QSignalSpy> shown;
    int trackingPushes = 0;
    // Declared after the counter, so it is destroyed first and its callback does not outlive what
    // it increments.
    Subscription trackingPush;
};

TEST_F(WorkshopRegion, ChoosingIraqSetsAndStoresEveryRegionalValue)
{
    ASSERT_TRUE(workshop().regional()->updateCountrySelection(QStringLiteral("IQ")));
    EXPECT_EQ(workshop().settings().regional().countryCode(), QStringLiteral("IQ"));
    EXPECT_EQ(workshop().settings().regional().defaultDialCode(), QStringLiteral("964"));
    EXPECT_EQ(workshop().settings().regional().currencyCode(), QStringLiteral("IQD"));
    EXPECT_EQ(workshop().settings().regional().currencyLocale(), QStringLiteral("ar"));
    EXPECT_EQ(workshop().settings().whatsapp().whatsappCountryCode(), QStringLiteral("IQ"));
    EXPECT_EQ(setting("countryCode"), QStringLiteral("IQ"));
    EXPECT_EQ(setting("currencyCode"), QStringLiteral("IQD"));
    EXPECT_EQ(setting("whatsappCountryCode"), QStringLiteral("IQ"));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    EXPECT_EQ(trackingPushes, 1);
    // A successful country change is silent, unlike the manual currency changes, which confirm
    // themselves with a message.
    EXPECT_EQ(shown->count(), 0);
}

TEST_F(WorkshopRegion, ManualCurrencySurvivesACountryChangeUntilSwitchedOff)
{
    ASSERT_TRUE(workshop().regional()->updateManualCurrencyCode(QStringLiteral("usd")));
    // The code is stored in upper case, however it was typed.
    EXPECT_EQ(setting("manualCurrencyCode"), QStringLiteral("USD"));
    EXPECT_EQ(lastMessage(), QStringLiteral("تم تحديث العملة يدويًا"));

    ASSERT_TRUE(workshop().regional()->updateCountrySelection(QStringLiteral("IQ")));
    // Iraq would bring IQD, but the manual code outranks the country's currency while it is on.
    EXPECT_EQ(workshop().settings().regional().currencyCode(), QStringLiteral("USD"));

    ASSERT_TRUE(workshop().regional()->updateManualCurrencyEnabled(false));
    EXPECT_EQ(workshop().settings().regional().currencyCode(), QStringLiteral("IQD"));
    // The flag is stored as "0" rather than left at its old value, so the choice holds at the next
    // start-up.
    EXPECT_EQ(setting("manualCurrencyEnabled"), QStringLiteral("0"));
    EXPECT_EQ(lastMessage(), QStringLiteral("تم الرجوع لعملة الدولة"));
}

TEST_F(WorkshopRegion, UnknownCurrencyIsRefusedAndNothingIsStored)
{
    // A snapshot of all stored settings: a stray write to any of them, the data version included,
    // fails the comparison.
    const auto before = storedSettings();
    EXPECT_FALSE(workshop().regional()->updateManualCurrencyCode(QStringLiteral("XYZ")));
    EXPECT_EQ(storedSettings(), before);
    EXPECT_FALSE(workshop().settings().regional().manualCurrencyEnabled());
    ASSERT_EQ(shown->count(), 1);
    // Argument 0 is the title, here the Arabic for "Error"; argument 2 marks the message as an
    // error.
    EXPECT_EQ(shown->last().at(0).toString(), QStringLiteral("خطأ"));
    EXPECT_EQ(lastMessage(), QStringLiteral("رمز العملة غير صالح"));
    EXPECT_TRUE(shown->last().at(2).toBool());
}

TEST_F(WorkshopRegion, LanguageChangeRecomputesTheLocaleAndOnlyAChangeBumpsTheVersion)
{
    ASSERT_TRUE(workshop().regional()->updateCountrySelection(QStringLiteral("GB")));
    // Taken after the country change, which stamps the version itself; only later stamps should
    // count.
    const qint64 version = workshop().settings().cloud().localDataVersionMs();
    clock.advance(1000);
    // Arabic is already the language, so the call succeeds without stamping, even though the clock
    // has moved on.
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(QStringLiteral("ar")));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), version);

    QSignalSpy locale(&workshop(), &WorkshopController::numberDateLocaleChanged);
    ASSERT_TRUE(workshop().regional()->updateAppLanguage(QStringLiteral("EN")));
    EXPECT_EQ(workshop().settings().regional().appLanguage(), QStringLiteral("en"));
    EXPECT_EQ(workshop().settings().regional().currencyLocale(), QStringLiteral("en_GB"));
    EXPECT_EQ(setting("currencyLocale"), QStringLiteral("en_GB"));
    // No number preference was set here, so the language of numbers and dates follows the app from
    // Arabic to English.
    EXPECT_EQ(resolvedNumberDateLanguage(workshop().regional()->settings()), QStringLiteral("en"));
    EXPECT_GE(locale.count(), 1);
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
}

TEST_F(WorkshopRegion, NumberDatePreferenceIsNormalised)
{
    ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(QStringLiteral(" EN ")));
    EXPECT_EQ(setting("numberDateFormatPreference"), QStringLiteral("en"));
    EXPECT_EQ(resolvedNumberDateLanguage(workshop().regional()->settings()), QStringLiteral("en"));
    // Currently the app language is untouched: only numbers and dates turned English.
    EXPECT_EQ(currentLocale(workshop().settings().regional().appLanguage()), QStringLiteral("ar"));
    EXPECT_EQ(workshop().settings().cloud().localDataVersionMs(), clock.nowMs());
    // An unknown preference is not refused as an unknown currency is: the call succeeds and the
    // value falls back to "auto".
    ASSERT_TRUE(workshop().regional()->updateNumberDateFormatPreference(QStringLiteral("klingon")));
    EXPECT_EQ(workshop().settings().regional().numberDateFormatPreference(), QStringLiteral("auto"));
}

TEST_F(WorkshopRegion, FailedWriteLeavesEveryRegionalValueAsItWas)
{
    // Held by value, so later changes to the live settings cannot reach it.
    const RegionalSettings before = workshop().regional()->settings();
    // Makes the writes below fail in the database, after their input has already passed as valid.
    AppDatabase::instance().database().exec(QStringLiteral("DROP TABLE settings"));
    EXPECT_FALSE(workshop().regional()->updateCountrySelection(QStringLiteral("IQ")));
    EXPECT_FALSE(workshop().regional()->updateAppLanguage(QStringLiteral("en")));
    EXPECT_TRUE(workshop().regional()->settings() == before);
    EXPECT_EQ(trackingPushes, 0);
    // One message for each of the two failed calls.
    EXPECT_EQ(shown->count(), 2);
}

} // namespace
