/*
 * Checks how the settings load cleans up what it finds: rows are put in the table, the controller
 * starts, and the text written back is compared. Values are trimmed, clamped, snapped to known
 * choices or replaced by a default, and some rows are derived from others, such as the currency
 * from the country. The parameterised test covers one resulting row per case. The tests after it
 * look at what a single row cannot show: values taken from the device, a logo whose file comes and
 * goes, and a second load that must change nothing.
 */
#include "support/workshop_fixture.h"
#include "support/named_case.h"

#include "core/settings_values.h"

#include <gtest/gtest.h>

namespace {

// The name comes first in each case because the base class is the first element when an aggregate
// is initialised.
struct StoredSettingCase : NamedCase
{
    std::vector<std::pair<QString, QString>> stored;  // rows in the table before the load
    // May differ from the rows put in, when one setting is derived from another: a stored dial
    // code "+964" is checked through the country row, which becomes "IQ".
    QString key;                                      // the row looked at after the load
    QString expected;                                 // its text after the write-back
};

class SettingsLoad : public WorkshopFixture, public ::testing::WithParamInterface<StoredSettingCase> {};

// Looks at the table and not at the fields, so it also covers settings whose shown value differs
// from their row, such as a logo path with no file behind it.
TEST_P(SettingsLoad, WritesBackTheNormalisedValue)
{
    // The rows must be in the table before startUp(), which makes the load under test.
    for (const auto& [key, value] : GetParam().stored)
        putSetting(key, value);
    startUp();
    const auto settings = storedSettings();
    // An absent row would read as an empty text and pass the cases that expect one, such as the
    // unknown rating status, so its presence is checked first.
    ASSERT_TRUE(settings.contains(GetParam().key));
    EXPECT_EQ(settings.value(GetParam().key).toStdString(), GetParam().expected.toStdString());
}

// The end of the written order once "debts" and "cashier" have been taken out, with the closing
// bracket. In the case that uses it, "debts, cashier,nothing,debts" loses the space, the unknown
// name and the repeat; then the actions not named follow in this order. A new default action has
// to be added here too.
const QString kDefaultOrderTail = QStringLiteral(
    "\"storehouse\",\"spareParts\",\"assemblies\",\"productLocations\",\"installments\",\"expenses\","
    "\"whatsapp\",\"raffles\",\"discounts\",\"trackingPage\",\"tivrano\",\"aiWorkflow\",\"warranties\","
    "\"onlineStore\",\"toolsStore\",\"compatibility\"]");

// 600 KB of an opened list, never closed.
const QString kUnclosedLists(600 * 1024, QLatin1Char('['));

// Days are clamped to 1 through 365: 0 gives 1, 999 gives 365, and "soon" gives the default, 7.
// Paper widths go to the nearest of 58, 80 and 148: 100 is 20 from 80 and 48 from 148, so it
// becomes 80; 115 is 35 from 80 and 33 from 148, so it becomes 148; 69 is 11 from both 58 and 80,
// and the smaller wins. A flag that is on by default is off only for "0", so "no" leaves it on;
// one that is off by default is on only for "1", so "true" leaves it off.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsLoad, ::testing::Values(
    StoredSettingCase{"DocumentColourFallsBackToTheOldSharedRow", {{"appPrimaryColorValue", "#123456"}},
                      "documentReceiptPrimaryColorValue", "ff123456"},
    StoredSettingCase{"SharedColourRowIsRewrittenWithTheBrand", {{"appPrimaryColorValue", "#123456"}},
                      "appPrimaryColorValue", "ff10b981"},
    StoredSettingCase{"ColourAlphaIsForcedOpaque", {{"trackingPagePrimaryColorValue", "0x8012AB34"}},
                      "trackingPagePrimaryColorValue", "ff12ab34"},
    StoredSettingCase{"UnreadableColourGivesTheDefault", {{"onlineStoreAccentColorValue", "zz"}},
                      "onlineStoreAccentColorValue", "fff59e0b"},
    StoredSettingCase{"QuickActionsFromCommaText", {{"dashboardQuickActionOrderV1", "debts, cashier,nothing,debts"}},
                      "dashboardQuickActionOrderV1", "[\"debts\",\"cashier\"," + kDefaultOrderTail},
    StoredSettingCase{"FollowUpDaysBelowRange", {{"whatsappDeviceFollowUpDelayDays", "0"}}, "whatsappDeviceFollowUpDelayDays", "1"},
    StoredSettingCase{"FollowUpDaysAboveRange", {{"whatsappDeviceFollowUpDelayDays", "999"}}, "whatsappDeviceFollowUpDelayDays", "365"},
    StoredSettingCase{"FollowUpDaysNotANumber", {{"whatsappDeviceFollowUpDelayDays", "soon"}}, "whatsappDeviceFollowUpDelayDays", "7"},
    StoredSettingCase{"PaperWidthSnapsDown", {{"printerPaperWidthMm", "100"}}, "printerPaperWidthMm", "80"},
    StoredSettingCase{"PaperWidthSnapsToNearest", {{"printerPaperWidthMm", "115"}}, "printerPaperWidthMm", "148"},
    StoredSettingCase{"PaperWidthTieKeepsTheSmaller", {{"printerPaperWidthMm", "69"}}, "printerPaperWidthMm", "58"},
    StoredSettingCase{"SecondPrinterTakesTheMainWidth", {{"printerPaperWidthMm", "80"}}, "secondaryPrinterPaperWidthMm", "80"},
    StoredSettingCase{"ManualCurrencyWithoutCodeIsOff", {{"manualCurrencyEnabled", "1"}, {"manualCurrencyCode", " "}},
                      "manualCurrencyEnabled", "0"},
    StoredSettingCase{"ThemeInCapitals", {{"themePreference", " Dark "}}, "themePreference", "dark"},
    StoredSettingCase{"UnknownThemeFollowsTheSystem", {{"themePreference", "sepia"}}, "themePreference", "system"},
    StoredSettingCase{"LanguageWithRegion", {{"appLanguage", " AR_iq "}}, "appLanguage", "ar"},
    StoredSettingCase{"KurdishLanguageCode", {{"appLanguage", "ku-IQ"}}, "appLanguage", "ckb"},
    StoredSettingCase{"UnknownLanguageIsEnglish", {{"appLanguage", "fr"}}, "appLanguage", "en"},
    StoredSettingCase{"FlagOnByDefaultIsOffOnlyForZero", {{"autoCloudSync", "no"}}, "autoCloudSync", "1"},
    StoredSettingCase{"FlagOffByDefaultIsOnOnlyForOne", {{"togetherAiEnabled", "true"}}, "togetherAiEnabled", "0"},
    StoredSettingCase{"ScannerModeAlias", {{"desktopBarcodeScannerMode", "BT"}}, "desktopBarcodeScannerMode", "bluetooth_hid"},
    StoredSettingCase{"RatingStatusUnknown", {{"appRatingPromptStatus", "maybe"}}, "appRatingPromptStatus", ""},
    StoredSettingCase{"PrinterRoleSingular", {{"secondaryPrinterRole", " Receipt"}}, "secondaryPrinterRole", "receipts"},
    StoredSettingCase{"ReceiptNoteLineEnds", {{"printReceiptNote", "a\r\nb"}}, "printReceiptNote", "a\nb"},
    StoredSettingCase{"StoreSlugNormalised", {{"workshopStoreSlug", "  Al Noor__Shop!! "}}, "workshopStoreSlug", "al-noor-shop"},
    StoredSettingCase{"SentTicketsSortedAndTrimmed", {{"whatsappDeviceFollowUpSentTicketsJsonV1", "[\" 2\",\"1\",\"\",\"2\"]"}},
                      "whatsappDeviceFollowUpSentTicketsJsonV1", "[\"1\",\"2\"]"},
    StoredSettingCase{"InstallIdRowIsEmptied", {{"installId", "KVD_LEAKED"}}, "installId", ""},
    StoredSettingCase{"FeatureJsonWithoutItsCodecIsKeptAsStored", {{"onlineStoreProductsJson", "[{\"id\":\"p1\"}]"}},
                      "onlineStoreProductsJson", "[{\"id\":\"p1\"}]"},
    StoredSettingCase{"CountryFromDialCodeWhenNoneIsStored", {{"defaultDialCode", "+964"}}, "countryCode", "IQ"},
    StoredSettingCase{"CurrencyFollowsTheCountry", {{"countryCode", " iq "}}, "currencyCode", "IQD"},
    StoredSettingCase{"DialCodeFollowsTheCountry", {{"countryCode", "DO"}}, "defaultDialCode", "1809"},
    StoredSettingCase{"StoredLocaleIsKept", {{"countryCode", "IQ"}, {"currencyLocale", "en-GB"}}, "currencyLocale", "en_GB"},
    StoredSettingCase{"UnknownCountryIsTheUnitedStates", {{"countryCode", "XX"}}, "countryCode", "US"},
    StoredSettingCase{"ManualCurrencyWins", {{"countryCode", "IQ"}, {"manualCurrencyEnabled", "1"}, {"manualCurrencyCode", "usd"}},
                      "currencyCode", "USD"},
    StoredSettingCase{"UnknownManualCurrencyIsSwitchedOff", {{"manualCurrencyEnabled", "1"}, {"manualCurrencyCode", "ZWL"}},
                      "manualCurrencyCode", ""},
    StoredSettingCase{"WhatsappCountryFollowsTheWorkshop", {{"countryCode", "IQ"}}, "whatsappCountryCode", "IQ"},
    StoredSettingCase{"UnknownWhatsappCountryIsTheUnitedStates", {{"countryCode", "IQ"}, {"whatsappCountryCode", "xx"}},
                      "whatsappCountryCode", "US"},
    StoredSettingCase{"LogoWhoseFileIsMissingKeepsItsRow", {{"workshopLogoPath", " /media/usb/logo.png "}},
                      "workshopLogoPath", "/media/usb/logo.png"},
    // JSON kept in a setting past the limits every reader keeps (a store written before a restore
    // checked them): the setting's default, written back in its place.
    StoredSettingCase{"QuickActionsPastTheJsonLimits", {{"dashboardQuickActionOrderV1", kUnclosedLists}},
                      "dashboardQuickActionOrderV1",
                      SettingsValues::encodeDashboardQuickActionOrder(SettingsValues::defaultDashboardQuickActionOrder())},
    StoredSettingCase{"SentTicketsPastTheJsonLimits", {{"whatsappDeviceFollowUpSentTicketsJsonV1", kUnclosedLists}},
                      "whatsappDeviceFollowUpSentTicketsJsonV1", "[]"},
    StoredSettingCase{"FeatureJsonWithoutItsCodecPastTheJsonLimits", {{"whatsappMessageTemplatesJsonV1", kUnclosedLists}},
                      "whatsappMessageTemplatesJsonV1", ""},
    StoredSettingCase{"CatalogueWithoutItsCodecPastTheJsonLimits", {{"onlineStoreProductsJson", kUnclosedLists}},
                      "onlineStoreProductsJson", ""}),
    CaseName());

// With no country row and no dial code to derive one from, the region part of the device locale
// decides.
TEST_F(WorkshopFixture, BlankCountryTakesTheDeviceRegion)
{
    // Set before the start, since the load reads it then.
    device.locale = QStringLiteral("ar_IQ");
    startUp();
    EXPECT_EQ(workshop().settings().regional().countryCode(), QStringLiteral("IQ"));
    // The dial code is kept without a plus sign, although a stored "+964" is understood as well.
    EXPECT_EQ(workshop().settings().regional().defaultDialCode(), QStringLiteral("964"));
    EXPECT_EQ(workshop().settings().regional().currencyCode(), QStringLiteral("IQD"));
    // The locale for amounts comes out as the language alone, not as the device's "ar_IQ".
    EXPECT_EQ(workshop().settings().regional().currencyLocale(), QStringLiteral("ar"));
}

// A missing file, as on a drive that is not plugged in, hides the logo but must not cost the
// workshop its setting.
TEST_F(WorkshopFixture, LogoWhoseFileIsMissingIsNotShownButReturnsWhenTheFileDoes)
{
    const QString logo = QStringLiteral("/media/usb/logo.png");
    putSetting(QStringLiteral("workshopLogoPath"), logo);
    startUp();
    // Only the shown path is empty. Were this empty value written back over the row, the load
    // below would have no path left to find.
    EXPECT_TRUE(workshop().settings().identity().workshopLogoPath().isEmpty());

    // Makes the file exist for the controller. The row is not touched, so the path shown after the
    // next load can come only from what the first load left stored.
    existingFiles.insert(logo);
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_EQ(workshop().settings().identity().workshopLogoPath(), logo);
}

// Loading must settle after one pass: a load that kept changing its own output would alter the
// store at every start.
TEST_F(WorkshopFixture, SecondLoadWithoutChangesWritesTheSameTexts)
{
    // Becomes "80" at the first load, and 80 is a width that snaps to itself.
    putSetting(QStringLiteral("printerPaperWidthMm"), QStringLiteral("100"));
    // The harder row: the first load copies this colour to the document colour as ff123456, then
    // rewrites the shared row with the brand colour ff10b981. The second load must keep the
    // document row it finds; falling back to the shared row again would turn the documents to the
    // brand colour.
    putSetting(QStringLiteral("appPrimaryColorValue"), QStringLiteral("#123456"));
    startUp();
    const auto first = storedSettings();
    QCoro::waitFor(workshop().loadSettings());
    // Compares the whole table, so a change in a row the test never named fails it too.
    EXPECT_EQ(storedSettings(), first);
}

} // namespace
