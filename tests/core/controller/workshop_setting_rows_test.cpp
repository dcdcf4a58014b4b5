/*
 * Checks how settings rows turn into typed fields at load and back into text afterwards. The
 * parameterised test puts one row in the table, starts the controller, compares field and row,
 * then loads again and expects the same result. Codecs for feature settings are installed before
 * the start, because the first load already needs them. The tests after the table look at the rows
 * as a set: keys are distinct, a fresh start stores the expected rows, and JSON nested too deeply
 * is replaced by the setting's empty or default value.
 */
#include "support/workshop_fixture.h"

#include "core/settings_values.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row per codec: a stored text in its canonical form goes into the field and comes back
// out of the write-back as the same text, at the first start and at every load after it.
struct CodecCase
{
    const char* name;
    const char* key;
    QString stored;
    // Returns a QVariant so that one test body can compare flags, numbers, texts and lists.
    std::function<QVariant(const WorkshopController&)> field;
    QVariant expected;
    // Differs from the stored text where the load changes it, as with the brand colour: ff000000
    // goes in and ff10b981 comes out.
    QString writtenBack;
    // Left empty by the cases that need no feature codec, which is why the test checks it before
    // the call.
    std::function<void(FeatureSettingCodecs&)> install = {};
};

class SettingRowRoundTrip : public WorkshopFixture, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(SettingRowRoundTrip, LoadsIntoItsFieldAndWritesTheSameTextBack)
{
    const CodecCase& c = GetParam();
    // Has to run before startUp(): a codec installed later would miss the first load, and its
    // field would not have the expected value.
    if (c.install)
        c.install(workshop().settingCodecs());
    device.locale = QStringLiteral("en_US");
    putSetting(QLatin1String(c.key), c.stored);
    startUp();
    ASSERT_TRUE(workshop().status().isBootstrapped());
    EXPECT_EQ(c.field(workshop()), c.expected);
    // Compared as std::string, which GoogleTest prints as readable text on a mismatch.
    EXPECT_EQ(storedSettings().value(QLatin1String(c.key)).toStdString(), c.writtenBack.toStdString());

    // This load reads what the first one wrote, so it fails for a codec that changes its own
    // output. A label size stored as "50x30" becomes "label_50x30" and must not gain a second
    // prefix here.
    QCoro::waitFor(workshop().loadSettings());
    EXPECT_EQ(c.field(workshop()), c.expected);
    EXPECT_EQ(storedSettings().value(QLatin1String(c.key)).toStdString(), c.writtenBack.toStdString());
}

// QVariant has no constructor for long, which is what a large literal can be. The qint64 parameter
// gives the expected value and the field the same type.
QVariant of(qint64 value) { return QVariant::fromValue(value); }

// Puts "debts" first so that the order differs from the default one; a load that ignored the row
// would then fail the case. The default order must contain "debts", since move() cannot take the
// -1 that indexOf() gives for a missing entry.
const QStringList kReorderedActions = [] {
    QStringList order = SettingsValues::defaultDashboardQuickActionOrder();
    order.move(order.indexOf(QStringLiteral("debts")), 0);
    return order;
}();

// A stand-in for the online store's codec: a list of names, stored as a JSON list.
void installCategoryCodec(FeatureSettingCodecs& hooks)
{
    // The first function reads the stored text and the second writes it. The two must undo each
    // other: "Cases|Chargers" becomes a list of two names and is joined to the same text again. A
    // name containing the separator would come back as two.
    hooks.install(Setting::onlineStoreCategories, [](const QString& text) {
        QVariantList list;
        // Skipping empty parts makes an empty text an empty list; split() would otherwise give one
        // empty name.
        for (const QString& name : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            list.append(name);
        return list;
    }, [](const QVariantList& list) {
        QStringList names;
        for (const QVariant& name : list)
            names.append(name.toString());
        return names.join(QLatin1Char('|'));
    });
}

// Some cases pin down more than a plain round trip. The country row "IQ" is observed through the
// currency it leads to, "IQD". The ticket counter is read from " 41 " as 41, while its row keeps
// the spaces because nothing writes it back; the other counter is stored as "12" and stays so. The
// technician list has no codec installed, so its field is empty but its JSON must survive both
// loads.
INSTANTIATE_TEST_SUITE_P(Codecs, SettingRowRoundTrip, ::testing::Values(
    CodecCase{"FlagOffByDefault", "homeProfitHidden", "1", [](auto& w) { return QVariant(w.settings().home().homeProfitHidden()); },
              QVariant(true), "1"},
    CodecCase{"FlagOnByDefault", "printPreviewBeforePrint", "0",
              [](auto& w) { return QVariant(w.settings().printing().printPreviewBeforePrint()); }, QVariant(false), "0"},
    CodecCase{"Integer", "appRatingPromptShownAtMs", "1700000000123",
              [](auto& w) { return of(w.settings().startup().appRatingPromptShownAtMs()); }, of(1700000000123), "1700000000123"},
    CodecCase{"ClampedInteger", "whatsappDeviceFollowUpDelayDays", "30",
              [](auto& w) { return QVariant(w.settings().whatsapp().whatsappDeviceFollowUpDelayDays()); }, QVariant(30), "30"},
    CodecCase{"SnappedInteger", "printerPaperWidthMm", "80", [](auto& w) { return QVariant(w.settings().printing().printerPaperWidthMm()); },
              QVariant(80), "80"},
    CodecCase{"SecondPrinterWidth", "secondaryPrinterPaperWidthMm", "148",
              [](auto& w) { return QVariant(w.settings().printing().secondaryPrinterPaperWidthMm()); }, QVariant(148), "148"},
    CodecCase{"Colour", "onlineStorePrimaryColorValue", "ff123456",
              [](auto& w) { return of(w.settings().appearance().onlineStorePrimaryColorValue()); }, of(0xFF123456LL), "ff123456"},
    CodecCase{"DocumentColour", "documentReceiptPrimaryColorValue", "ff223344",
              [](auto& w) { return of(w.settings().appearance().documentReceiptPrimaryColorValue()); }, of(0xFF223344LL), "ff223344"},
    CodecCase{"BrandColourIsNeverRead", "appPrimaryColorValue", "ff000000",
              [](auto& w) { return of(w.settings().appearance().appPrimaryColorValue()); }, of(0xFF10B981LL), "ff10b981"},
    CodecCase{"TextAsStored", "workshopPhone", " 0770 123 ", [](auto& w) { return QVariant(w.settings().identity().workshopPhone()); },
              QVariant(QStringLiteral(" 0770 123 ")), " 0770 123 "},
    CodecCase{"TextTrimmed", "onlineStoreName", "Fix Hub Store",
              [](auto& w) { return QVariant(w.settings().onlineStore().onlineStoreName()); }, QVariant(QStringLiteral("Fix Hub Store")),
              "Fix Hub Store"},
    CodecCase{"TextNormalised", "secondaryPrinterRole", "receipts",
              [](auto& w) { return QVariant(w.settings().printing().secondaryPrinterRole()); }, QVariant(QStringLiteral("receipts")), "receipts"},
    CodecCase{"StoreSlug", "workshopStoreSlug", "al-noor", [](auto& w) { return QVariant(w.settings().onlineStore().workshopStoreSlug()); },
              QVariant(QStringLiteral("al-noor")), "al-noor"},
    CodecCase{"Language", "appLanguage", "ckb", [](auto& w) { return QVariant(w.settings().regional().appLanguage()); },
              QVariant(QStringLiteral("ckb")), "ckb"},
    CodecCase{"Theme", "themePreference", "system", [](auto& w) { return QVariant(w.settings().appearance().themePreference()); },
              QVariant(QStringLiteral("system")), "system"},
    CodecCase{"WorkshopName", "workshopName", "Al Noor", [](auto& w) { return QVariant(w.settings().identity().workshopName()); },
              QVariant(QStringLiteral("Al Noor")), "Al Noor"},
    CodecCase{"LabelSizeThroughThePrintingCodec", "printerLabelSizeId", "50x30",
              [](auto& w) { return QVariant(w.settings().printing().printerLabelSizeId()); }, QVariant(QStringLiteral("label_50x30")),
              "label_50x30",
              [](FeatureSettingCodecs& h) {
                  // Installed by row key, with a reader and an empty writer; the text written back
                  // is then the reader's own result. A text that already has the prefix is
                  // returned unchanged, which keeps the second load stable.
                  h.install("printerLabelSizeId", {[](const QString& v) {
                      return QVariant(v.startsWith(QLatin1String("label_")) ? v : QStringLiteral("label_") + v);
                  }, {}});
              }},
    CodecCase{"WhatsappCountry", "whatsappCountryCode", "IQ", [](auto& w) { return QVariant(w.settings().whatsapp().whatsappCountryCode()); },
              QVariant(QStringLiteral("IQ")), "IQ"},
    CodecCase{"Region", "countryCode", "IQ", [](auto& w) { return QVariant(w.settings().regional().currencyCode()); },
              QVariant(QStringLiteral("IQD")), "IQ"},
    CodecCase{"QuickActionOrderJson", "dashboardQuickActionOrderV1",
              SettingsValues::encodeDashboardQuickActionOrder(kReorderedActions),
              [](auto& w) { return QVariant(w.settings().home().dashboardQuickActionOrder()); }, QVariant(kReorderedActions),
              SettingsValues::encodeDashboardQuickActionOrder(kReorderedActions)},
    CodecCase{"SentTicketsJson", "whatsappDeviceFollowUpSentTicketsJsonV1", "[\"10000001\",\"10000002\"]",
              [](auto& w) { return QVariant(w.settings().whatsapp().whatsappDeviceFollowUpSentTickets()); },
              QVariant(QStringList{QStringLiteral("10000001"), QStringLiteral("10000002")}),
              "[\"10000001\",\"10000002\"]"},
    CodecCase{"FeatureJsonThroughItsCodec", "onlineStoreCategoriesJson", "Cases|Chargers",
              [](auto& w) { return QVariant(w.settings().onlineStore().onlineStoreCategories()); },
              QVariant(QVariantList{QStringLiteral("Cases"), QStringLiteral("Chargers")}), "Cases|Chargers",
              installCategoryCodec},
    CodecCase{"FeatureJsonWithoutItsCodecIsKept", "technicianDirectoryJson", "[{\"name\":\"Ali\"}]",
              [](auto& w) { return QVariant(w.settings().support().technicianDirectory()); }, QVariant(QVariantList()),
              "[{\"name\":\"Ali\"}]"},
    CodecCase{"CounterReadButNotWrittenBack", "ticketSequence", " 41 ",
              [](auto& w) { return of(w.plain().ticketSequence); }, of(41), " 41 "},
    CodecCase{"Counter", "collectionReceiptSequence", "12",
              [](auto& w) { return of(w.plain().collectionReceiptSequence); }, of(12), "12"}),
    CaseName());

// Two settings with one key would share a row and overwrite each other. A repeated key shrinks the
// set but not the list, so the sizes differ, and the message prints the keys to find it.
TEST(SettingRows, EveryKeyIsDeclaredOnce)
{
    const QStringList keys = Setting::keys();
    const QSet<QString> distinct(keys.cbegin(), keys.cend());
    EXPECT_EQ(distinct.size(), keys.size()) << keys.join(QLatin1Char(',')).toStdString();
}

// Starts from a table in which the test has put no rows, so what is found afterwards was stored by
// the start itself.
TEST_F(WorkshopFixture, WriteBackStoresExactlyTheRowsTheLoadReads)
{
    startUp();
    const auto stored = storedSettings();
    QSet<QString> expected;
    for (const QString& key : Setting::keys(true))
        expected.insert(key);
    // Expected beside the declared keys, as the start stores this row as well.
    expected.insert(QStringLiteral("installId"));
    const QList<QString> storedKeys = stored.keys();
    // Comparing whole sets catches both a row that was not written and one that nobody declared.
    EXPECT_EQ(QSet<QString>(storedKeys.cbegin(), storedKeys.cend()), expected);
    // This counter is read by the load but not written back, so a store without its row must not
    // gain one.
    EXPECT_FALSE(stored.contains(QStringLiteral("ticketSequence")));
}

TEST_F(WorkshopFixture, OverDeepJsonSettingsStillStartWithTheirEmptyValue)
{
    // The brackets are balanced, so depth alone is the trouble: 100,000 levels in a text of
    // 200,000 characters. A parser that recursed without a limit could run out of stack here and
    // end the whole test program.
    const QString deep = QString(100'000, QLatin1Char('[')) + QString(100'000, QLatin1Char(']'));
    putSetting(QStringLiteral("dashboardQuickActionOrderV1"), deep);
    putSetting(QStringLiteral("whatsappDeviceFollowUpSentTicketsJsonV1"), deep);
    startUp();
    ASSERT_TRUE(workshop().status().isBootstrapped());
    // Being bootstrapped is not taken as enough: the launch count shows that the start went on
    // past the load.
    EXPECT_GE(workshop().settings().startup().appLaunchCount(), 1) << "the start-up completed";
    EXPECT_EQ(workshop().settings().home().dashboardQuickActionOrder(), SettingsValues::defaultDashboardQuickActionOrder());
    EXPECT_TRUE(workshop().settings().whatsapp().whatsappDeviceFollowUpSentTickets().isEmpty());
    const auto stored = storedSettings();
    // The write-back has replaced the deep text with the default's normal form, so the next start
    // no longer meets it.
    EXPECT_EQ(stored.value(QStringLiteral("dashboardQuickActionOrderV1")),
              SettingsValues::encodeDashboardQuickActionOrder(SettingsValues::defaultDashboardQuickActionOrder()));
    EXPECT_EQ(stored.value(QStringLiteral("whatsappDeviceFollowUpSentTicketsJsonV1")), QStringLiteral("[]"));
}

} // namespace
