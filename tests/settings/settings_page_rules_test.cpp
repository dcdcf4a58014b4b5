/*
 * Checks the rules behind the settings page without loading any QML. The first tests call free
 * functions for the grid, the sheet box, hex colours and currency codes, and compare plain return
 * values. The SettingsTiles tests go through a store instead: they change it with workshop(), then
 * read back what SettingsOperations makes of it as summaries, tile kinds, labels and swatches.
 * Summaries are compared as exact text, so the language is fixed to English before each of those
 * tests and changed just where the switch itself is tested.
 */
#include "platform/url_opener.h"
#include "settings/settings_page_state.h"
#include "settings_fixture.h"
#include "shell/app_ui/colour_and_sheet_rules.h"
#include "support/named_case.h"

#include <QtCore/QDir>

namespace {

// --- the grid and the sheet box -------------------------------------------------------------

struct WidthCase : NamedCase
{
    // The page width given to settingsPageLayout; the item width and the number per row are
    // expected to follow from it alone.
    qreal width;
    bool twoColumn;
    qreal itemWidth;
    int perRow;
};
class SettingsGrid : public ::testing::TestWithParam<WidthCase> {};

// All three results come from one call, so a changed breakpoint shows up together with the item
// width and count it should have moved.
TEST_P(SettingsGrid, FollowsTheAvailableWidth)
{
    const SettingsPageLayout layout = settingsPageLayout(GetParam().width);
    EXPECT_EQ(layout.twoColumn, GetParam().twoColumn);
    EXPECT_DOUBLE_EQ(layout.itemWidth, GetParam().itemWidth);
    EXPECT_EQ(layout.itemsPerRow, GetParam().perRow);
}

// The widths sit on both sides of each breakpoint. The numbers fit 36 taken off for the sides and
// 12 between items: 979 - 36 = 943 in one column, (980 - 36 - 12) / 2 = 466 in two, and (1288 - 36
// - 12) / 2 = 620. At 1919 two items stay at 620 though there is room for more, and at 1920 a
// third fits exactly: 3 * 620 + 2 * 12 + 36 = 1920.
INSTANTIATE_TEST_SUITE_P(Widths, SettingsGrid, ::testing::Values(
    WidthCase{{"OneColumnJustBelow"}, 979, false, 943, 1},
    WidthCase{{"TwoColumnsFrom980"}, 980, true, 466, 2},
    WidthCase{{"WidestItemsFrom1288"}, 1288, true, 620, 2},
    WidthCase{{"StillTwoBelow1920"}, 1919, true, 620, 2},
    WidthCase{{"ThreeFrom1920"}, 1920, true, 620, 3}),
    CaseName());

struct SheetCase : NamedCase
{
    // The window's size goes in and the sheet's size comes out; both are compared as whole QSizeF
    // values.
    QSizeF window;
    QSizeF box;
};
class SheetBox : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetBox, KeepsItsMarginsAndCaps)
{
    EXPECT_EQ(sectionSheetSize(GetParam().window), GetParam().box);
}

// The small window loses 64 across and 56 down: 900 - 64 = 836 and 700 - 56 = 644. The large one
// would leave 2496 by 1384 by the same sum, so there the caps of 1080 and 860 decide.
INSTANTIATE_TEST_SUITE_P(Windows, SheetBox, ::testing::Values(
    SheetCase{{"Small"}, QSizeF(900, 700), QSizeF(836, 644)},
    SheetCase{{"Large"}, QSizeF(2560, 1440), QSizeF(1080, 860)}),
    CaseName());

// --- hex colours ----------------------------------------------------------------------------

struct HexCase : NamedCase
{
    const char* text;
    // Holds no value where the text must be refused, which keeps a refusal apart from black or any
    // other real colour.
    std::optional<quint32> value;
};
class HexParsing : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexParsing, ReadsSixOrEightDigitsAsAnOpaqueColour)
{
    EXPECT_EQ(parseHexColorValue(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// Accepted texts all give the same opaque value, so prefix, letter case, outer spaces and a given
// alpha of 80 leave no trace. "+1E90F" is six characters long and would pass a check of length
// alone; it is refused because the sign is not a hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, HexParsing, ::testing::Values(
    HexCase{{"HashLowerCase"}, "#1e90ff", 0xFF1E90FFu},
    HexCase{{"UpperPrefix"}, "0X1E90FF", 0xFF1E90FFu},
    HexCase{{"EightDigitsDropTheAlpha"}, "801E90FF", 0xFF1E90FFu},
    HexCase{{"HashThenPrefix"}, "#0x1E90FF", 0xFF1E90FFu},
    HexCase{{"SurroundingSpaces"}, "  #1E90FF ", 0xFF1E90FFu},
    HexCase{{"FiveDigits"}, "1E90F", std::nullopt},
    HexCase{{"SevenDigits"}, "1E90FFA", std::nullopt},
    HexCase{{"NotHex"}, "#1E90FG", std::nullopt},
    HexCase{{"SignedNumber"}, "+1E90F", std::nullopt},
    HexCase{{"Empty"}, "", std::nullopt}),
    CaseName());

// The second value has zero alpha and a zero red byte: the text must still be padded to six
// digits, giving #000A0B rather than #A0B.
TEST(HexText, ShowsTheColourBytesInCapitalsWithoutAlpha)
{
    EXPECT_EQ(hexColorText(0xFF1E90FFu), QStringLiteral("#1E90FF"));
    EXPECT_EQ(hexColorText(0x00000A0Bu), QStringLiteral("#000A0B"));
}

// The code is looked up trimmed and without regard to case, and the result carries the table's own
// spelling, IQD. Blank text finds nothing, just as an unknown code does.
TEST(CurrencyByCode, FindsKnownCodesInAnyCaseOnly)
{
    const auto dinar = currencyByCode(QStringLiteral(" iqd "));
    ASSERT_TRUE(dinar.has_value());
    EXPECT_EQ(dinar->code, QStringLiteral("IQD"));
    EXPECT_FALSE(currencyByCode(QStringLiteral("XYZ")).has_value());
    EXPECT_FALSE(currencyByCode(QStringLiteral("  ")).has_value());
}

// --- tile summaries -------------------------------------------------------------------------

class SettingsTiles : public SettingsFixture
{
protected:
    // The base SetUp must run first, because it builds the store that the language is then saved
    // to.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    }
    QString summary(const char* key) const { return settings->tileSummary(QString::fromLatin1(key)); }
};

// A phone made of spaces counts as missing, so the summary names the gap instead of ending in
// blank text after the bullet.
TEST_F(SettingsTiles, WorkshopSummaryNamesAMissingPhone)
{
    workshop().saveWorkshopIdentity(QStringLiteral("Fix It"), QStringLiteral("   "), QString(), QString(), false);
    EXPECT_EQ(summary("workshop"), QStringLiteral("Fix It • No phone set"));
    workshop().saveWorkshopIdentity(QStringLiteral("Fix It"), QStringLiteral("0770 123"), QString(), QString(), false);
    EXPECT_EQ(summary("workshop"), QStringLiteral("Fix It • 0770 123"));
}

// Choosing a currency code by hand is enough to mark it as manual; the test does not turn the
// manual switch on separately. The country's name stays as it was.
TEST_F(SettingsTiles, CountrySummaryMarksAManualCurrency)
{
    workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
    EXPECT_EQ(summary("countryCurrency"), QStringLiteral("Iraq • IQD"));
    workshop().regional()->updateManualCurrencyCode(QStringLiteral("USD"));
    EXPECT_EQ(summary("countryCurrency"), QStringLiteral("Iraq • USD (Manual)"));
}

TEST_F(SettingsTiles, LanguageSummaryFollowsTheLanguage)
{
    workshop().appearance()->updateThemePreference(QStringLiteral("dark"));
    EXPECT_EQ(summary("languageTheme"), QStringLiteral("English • Dark • Follow app language"));
    // The spy starts after the theme change, so what it counts comes from the language switch. At
    // least one signal is asked for, since one switch may touch more than one setting a tile
    // shows.
    QSignalSpy tiles(settings.get(), &SettingsOperations::tilesChanged);
    workshop().regional()->updateAppLanguage(QStringLiteral("ar"));
    EXPECT_GE(tiles.count(), 1);
    EXPECT_TRUE(summary("languageTheme").startsWith(QStringLiteral("العربية • داكن")));
}

// The setting holds a time in milliseconds and zero stands for no acceptance. One is the smallest
// positive time, so the two cases meet right at the border.
TEST_F(SettingsTiles, PrivacySummaryReadsTheAcceptance)
{
    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, qint64(0));
    EXPECT_EQ(summary("privacyPolicy"), QStringLiteral("Not accepted"));
    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, qint64(1));
    EXPECT_EQ(summary("privacyPolicy"), QStringLiteral("Accepted"));
}

// A registered section gives its tile its sheet and its summary; until then a tap says the
// feature is not in this version.
TEST_F(SettingsTiles, RegisteredSectionsGiveTheirSummaryAndOthersAreUnavailable)
{
    EXPECT_EQ(settings->tileKind(QStringLiteral("barcodeScanner")), SettingsTileKind::Unavailable);
    EXPECT_EQ(summary("backupSync"), QStringLiteral("Not connected to sync"));

    // A plain QObject stands in for a section's operations. Its objectName serves as the summary
    // property because it is readable by name and has a change signal, which the tile needs in
    // order to follow it.
    QObject source;
    source.setObjectName(QStringLiteral("USB: Not selected • Size: 58mm"));
    settings->setSectionLookup([&source](const QString& key) -> std::optional<SettingsSectionLink> {
        if (key == u"printSettings")
            return SettingsSectionLink{QStringLiteral("qrc:/Print.qml"), &source, "objectName"};
        return std::nullopt;
    });
    EXPECT_EQ(settings->tileKind(QStringLiteral("printSettings")), SettingsTileKind::Section);
    EXPECT_EQ(summary("printSettings"), QStringLiteral("USB: Not selected • Size: 58mm"));

    // This list is a copy taken before the summary changes; the kinds read from it below depend on
    // the lookup, not on the text. Index 5 is the tile whose key the lookup answers, so the order
    // of the table matters here.
    const QVariantList tiles = settings->tiles();
    ASSERT_EQ(tiles.size(), 11);
    QSignalSpy changed(settings.get(), &SettingsOperations::tilesChanged);
    source.setObjectName(QStringLiteral("USB: Office • Size: 80mm"));
    EXPECT_EQ(changed.count(), 1) << "the tile follows its section's summary";
    EXPECT_EQ(tiles.at(5).toMap().value(QStringLiteral("kind")).toString(), QStringLiteral("section"));
    EXPECT_EQ(tiles.at(4).toMap().value(QStringLiteral("kind")).toString(), QStringLiteral("unavailable"));
}

// The build number is joined with a plus sign. A blank one drops the sign as well, so the row does
// not end in a bare "+".
TEST_F(SettingsTiles, VersionRowShowsTheBuildNumberWhenThereIsOne)
{
    EXPECT_EQ(SettingsOperations::appVersionText(QStringLiteral("1.4.0"), QStringLiteral("57")), QStringLiteral("1.4.0+57"));
    EXPECT_EQ(SettingsOperations::appVersionText(QStringLiteral("1.4.0"), QStringLiteral("  ")), QStringLiteral("1.4.0"));
}

TEST_F(SettingsTiles, OfficialPageOpensOnlyHttpAddresses)
{
    // The opener records addresses instead of starting a browser, and its answer field sets
    // whether opening is reported to have worked.
    RecordingUrlOpener opener;
    settings->setUrlOpener(&opener);
    // One address has another scheme and the next has none at all. Both must be refused before the
    // opener is reached, which the empty list below confirms.
    EXPECT_FALSE(settings->openOfficialPage(QStringLiteral("ftp://example.com/page")));
    EXPECT_FALSE(settings->openOfficialPage(QStringLiteral("facebook.com/korvanta")));
    EXPECT_EQ(lastSnackMessage(), QStringLiteral("Official page URL is invalid"));
    EXPECT_TRUE(opener.opened.isEmpty());

    EXPECT_TRUE(settings->openOfficialFacebookPage());
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().scheme(), QStringLiteral("https"));

    // With the opener now reporting failure, the message differs from the one for a bad address.
    // That also shows that plain http passes the address check.
    opener.answer = false;
    EXPECT_FALSE(settings->openOfficialPage(QStringLiteral("http://example.com")));
    EXPECT_EQ(lastSnackMessage(), QStringLiteral("Could not open official page"));
}

TEST_F(SettingsTiles, TrackingColourNamesAndSwatches)
{
    // The values go in as double, the type QML has for numbers this large: 0xFF2563EB does not fit
    // a signed 32-bit int. A colour without a name of its own gets the green label.
    EXPECT_EQ(settings->trackingPageColorLabel(double(0xFF2563EB)), QStringLiteral("Professional blue"));
    EXPECT_EQ(settings->trackingPageColorLabel(double(0xFF123456)), QStringLiteral("Korvanta green"));
    workshop().appearance()->updateTrackingPagePrimaryColorValue(0xFF7C3AED);
    const QVariantList swatches = settings->trackingColorSwatches();
    ASSERT_EQ(swatches.size(), 7);
    // Counting the selected swatches catches a second mark, which looking at index 4 alone would
    // miss.
    int selected = 0;
    for (const QVariant& s : swatches)
        selected += s.toMap().value(QStringLiteral("selected")).toBool() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(swatches.at(4).toMap().value(QStringLiteral("selected")).toBool());
}

TEST_F(SettingsTiles, CurrencyCardAndPreviewFollowTheCurrency)
{
    workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
    // Turning manual currency on without choosing a code keeps the country's own currency, so the
    // card still shows IQD.
    workshop().regional()->updateManualCurrencyEnabled(true);
    EXPECT_EQ(settings->region()->currencyCardTitle(), QStringLiteral("IQD"));
    EXPECT_TRUE(settings->region()->currencyCardSubtitle().startsWith(QStringLiteral("Iraqi Dinar • ")));
    EXPECT_EQ(settings->region()->countryLine(), QStringLiteral("+964 • IQD"));
    EXPECT_TRUE(settings->region()->currencyPreview().startsWith(QStringLiteral("Currency preview: ")));
    // The expected ending is made by the same formatter the app uses, so this checks that the
    // preview uses it and does not fix the format itself.
    EXPECT_TRUE(settings->region()->currencyPreview().endsWith(workshop().regional()->formatMoney(1234.56)));
}

} // namespace
