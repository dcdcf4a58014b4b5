/*
 * Checks the rules that turn raw phone text into graded report items: networks, security,
 * suspicious apps, and the package parsing under them. The section tests fill a SectionInput with
 * named blocks and properties, pass `input()` to a SettingsSections builder, then look items up by
 * label and compare value, note and severity. The PackageReadings tests skip that step and give
 * text straight to one parser, so a failure there points at the parsing rather than at the
 * grading. Expected labels are the English ones because SectionInput defaults to "en". Each TEST_P
 * builds its own input, so the cases share no state and can run in any order.
 */
#include "inspection/rules/package_readings.h"
#include "inspection/rules/sections/settings_sections.h"

#include "section_input.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Names of this file's own: the test units are compiled in batches.
namespace {
namespace settings_sections_test {

using enum InspectionSeverity;

// Adjacent literals join into one, so the first `u` prefix and the last `_s` apply to the whole
// text. The longer names wifi.direct and bluetooth_le stand beside the plain ones, as they would
// in a real feature list.
const QString kAllRadios = u"feature:android.hardware.wifi\nfeature:android.hardware.wifi.direct\n"
                           "feature:android.hardware.bluetooth\nfeature:android.hardware.bluetooth_le\n"
                           "feature:android.hardware.location.gps\nfeature:android.hardware.nfc\n"_s;

// One row of the Wi-Fi table. NamedCase is the base class, so a row starts with its own braces for
// the name, followed by the fields in declaration order.
struct WifiCase : NamedCase
{
    // Raw text of the status report, handed to the label function as it stands and not through a
    // SectionInput block.
    QString block;
    QString label;
};

class WifiState : public ::testing::TestWithParam<WifiCase> {};

// The phone stays empty here and only lends its translator; the result depends on the block text
// alone.
TEST_P(WifiState, TheStatusLineDecidesBeforeAnyWord)
{
    SectionInput phone;
    EXPECT_EQ(SettingsSections::wifiStateLabel(phone.tr(), GetParam().block), GetParam().label);
}

// The order of the checks is what these rows pin down. A status line wins even when the opposite
// word follows: "Wifi is disabled" and later "when wifi is enabled" still gives the disabled
// label. Without a status line loose words count, and "enabled" beats "disabled" when both are
// there. With neither word the label stays at plain "Supported".
INSTANTIATE_TEST_SUITE_P(
    Network, WifiState,
    ::testing::Values(
        // `cmd wifi status` of a phone whose Wi-Fi is off: the word "enabled" is in it too.
        WifiCase{{"DisabledStatusWithEnabledElsewhere"},
                 u"Wifi is disabled\nWifi scanning is only available when wifi is enabled\n"_s,
                 u"Supported but disabled"_s},
        WifiCase{{"EnabledStatus"},
                 u"Wifi is enabled\nWifi is connected to \"Workshop\"\nWifiInfo: SSID: \"Workshop\"\n"_s,
                 u"Supported and enabled"_s},
        WifiCase{{"ServiceReportSpelling"}, u"Wi-Fi is disabled\nverbose logging is enabled\n"_s,
                 u"Supported but disabled"_s},
        WifiCase{{"NoStatusLineEnabledWins"}, u"mWifiEnabled disabled or enabled\n"_s, u"Supported and enabled"_s},
        WifiCase{{"NoStatusLineDisabled"}, u"mScanState disabled\n"_s, u"Supported but disabled"_s},
        WifiCase{{"NothingSaid"}, u"mode idle\n"_s, u"Supported"_s}),
    CaseName());

// The healthy phone: each radio is listed, switched on where a setting exists, and the SIM is
// ready, so no item may be graded above Ok.
TEST(NetworkSection, FeaturesSettingsAndSim)
{
    SectionInput phone;
    // Bluetooth has two settings here, global 1 and secure null. The text "null" counts as no
    // answer and must not cancel the 1.
    phone.block(u"FEATURES"_s, kAllRadios)
        .block(u"SETTINGS"_s, u"global.bluetooth_on=1\nsecure.bluetooth_on=null\nsecure.location_mode=3\n"_s)
        .block(u"WIFI"_s, u"Wifi is enabled\n"_s)
        .property(u"gsm.sim.state"_s, u"READY,ABSENT"_s)
        .property(u"gsm.network.type"_s, u"LTE,Unknown"_s);
    const InspectionSection section = SettingsSections::networkSection(phone.input());
    EXPECT_EQ(section.title, u"Networks"_s);
    EXPECT_EQ(section.color, 0xFF0F766Eu);
    // ASSERT and not EXPECT: it ends the test on a wrong count, so the `items[0]` reads below stay
    // in range.
    ASSERT_EQ(section.items.size(), 6u);
    // The label holds U+2011, the non-breaking hyphen. A lookup with an ordinary "-" would not
    // match it, so this item is read by position, which also fixes it as the first one.
    EXPECT_EQ(section.items[0].label, u"Wi\u2011Fi"_s);
    EXPECT_EQ(section.items[0].value, u"Supported and enabled"_s);
    EXPECT_EQ(itemOf(section, u"Bluetooth"_s).value, u"Supported and enabled"_s);
    EXPECT_EQ(itemOf(section, u"GPS"_s).value, u"Supported"_s);
    EXPECT_EQ(itemOf(section, u"NFC"_s).value, u"Supported"_s);
    // Values with one entry per SIM slot are shown unsplit. One READY is enough for Ok, although
    // the second slot says ABSENT; the next test has ABSENT alone and expects a Warning.
    EXPECT_EQ(itemOf(section, u"SIM state"_s).value, u"READY,ABSENT"_s);
    EXPECT_EQ(itemOf(section, u"Network type"_s).value, u"LTE,Unknown"_s);
    for (const InspectionItem& item : section.items)
        EXPECT_EQ(item.severity, Ok) << item.label.toStdString();
}

// The opposite phone: only GPS is listed, location is off and the one SIM slot is empty. The
// grades differ by radio: missing Wi-Fi or Bluetooth is an Issue, missing NFC only a Warning.
TEST(NetworkSection, MissingFeaturesLocationOffAndNoSim)
{
    SectionInput phone;
    phone.block(u"FEATURES"_s, u"feature:android.hardware.location.gps\n"_s)
        .block(u"SETTINGS"_s, u"global.bluetooth_on=1\nsecure.location_mode=0\n"_s)
        .property(u"gsm.sim.state"_s, u"ABSENT"_s);
    const InspectionSection section = SettingsSections::networkSection(phone.input());
    EXPECT_EQ(section.items[0].value, u"Not found"_s);
    EXPECT_EQ(section.items[0].severity, Issue);
    // Switched on but not listed: the feature decides.
    EXPECT_EQ(itemOf(section, u"Bluetooth"_s).value, u"Not found"_s);
    EXPECT_EQ(itemOf(section, u"Bluetooth"_s).severity, Issue);
    // Listed hardware with location_mode 0 is a Warning with its own wording, a middle step
    // between "Supported" and "Not found".
    EXPECT_EQ(itemOf(section, u"GPS"_s).value, u"Supported but location is off"_s);
    EXPECT_EQ(itemOf(section, u"GPS"_s).severity, Warning);
    EXPECT_EQ(itemOf(section, u"NFC"_s).value, u"Not found"_s);
    EXPECT_EQ(itemOf(section, u"NFC"_s).severity, Warning);
    EXPECT_EQ(itemOf(section, u"SIM state"_s).severity, Warning);
    EXPECT_EQ(itemOf(section, u"Network type"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(section, u"Network type"_s).severity, Warning);

    // A second phone without a FEATURES block and without a SIM state. The operator name then
    // fills the SIM value but does not lift the grade above Warning. Location is off here too, yet
    // GPS reads "Not found" and not "location is off", because the feature list is consulted
    // before the setting.
    SectionInput operatorOnly;
    operatorOnly.block(u"SETTINGS"_s, u"secure.location_mode=0\n"_s).property(u"gsm.operator.alpha"_s, u"Korek"_s);
    const InspectionSection other = SettingsSections::networkSection(operatorOnly.input());
    EXPECT_EQ(itemOf(other, u"SIM state"_s).value, u"Korek"_s);
    EXPECT_EQ(itemOf(other, u"SIM state"_s).severity, Warning);
    EXPECT_EQ(itemOf(other, u"GPS"_s).value, u"Not found"_s);
    EXPECT_EQ(itemOf(other, u"GPS"_s).severity, Issue);
}

// One row of the bootloader table: three boot properties as the phone reports them, then the value
// and severity expected from their combination.
struct BootCase : NamedCase
{
    // An empty `{}` in a row still inserts the property, with an empty value, so the rows also
    // show that an empty value counts neither as locked nor as unlocked.
    QString flashLocked;
    QString deviceState;
    QString bootState;
    QString shown;
    InspectionSeverity grade;
};

class Bootloader : public ::testing::TestWithParam<BootCase> {};

TEST_P(Bootloader, AnUnlockedSignOutweighsLockedOnes)
{
    SectionInput phone;
    phone.property(u"ro.boot.flash.locked"_s, GetParam().flashLocked)
        .property(u"ro.boot.vbmeta.device_state"_s, GetParam().deviceState)
        .property(u"ro.boot.verifiedbootstate"_s, GetParam().bootState);
    const InspectionItem& item = itemOf(SettingsSections::securitySection(phone.input()), u"Bootloader"_s);
    EXPECT_EQ(item.value, GetParam().shown);
    EXPECT_EQ(item.severity, GetParam().grade);
}

// One unlocked sign is enough, whatever the others say: flash.locked "1" with an orange boot is
// Unlocked, and so is flash.locked "0" with device_state "locked". Letter case is ignored, as
// "UNLOCKED" and "Red" show. Note that "unlocked" contains "locked", so a plain substring search
// for the latter would misread it. Yellow proves neither side and gives "Not confirmed", which is
// graded Ok just like having no sign.
INSTANTIATE_TEST_SUITE_P(
    Security, Bootloader,
    ::testing::Values(BootCase{{"LockedFlashOrangeBoot"}, u"1"_s, {}, u"orange"_s, u"Unlocked"_s, Issue},
                      BootCase{{"UnlockedDeviceState"}, {}, u"UNLOCKED"_s, u"green"_s, u"Unlocked"_s, Issue},
                      BootCase{{"OpenFlash"}, u"0"_s, u"locked"_s, {}, u"Unlocked"_s, Issue},
                      BootCase{{"RedBoot"}, {}, {}, u"Red"_s, u"Unlocked"_s, Issue},
                      BootCase{{"Green"}, {}, {}, u"green"_s, u"Locked"_s, Ok},
                      BootCase{{"LockedState"}, {}, u"locked"_s, {}, u"Locked"_s, Ok},
                      BootCase{{"YellowIsNotConfirmed"}, {}, {}, u"yellow"_s, u"Not confirmed"_s, Ok},
                      BootCase{{"Nothing"}, {}, {}, {}, u"Not confirmed"_s, Ok}),
    CaseName());

// One row of the root table: the text of the root probe, three build properties and the joined
// evidence expected from them.
struct RootCase : NamedCase
{
    QString block;
    QString tags;
    QString debuggable;
    QString secure;
    // Empty means that no sign was found. QString compares null and empty as equal, so `{}`
    // matches either.
    QString evidence;
};

class RootEvidence : public ::testing::TestWithParam<RootCase> {};

// Calls the reading directly with a bare property map; how the evidence becomes the "Root" item is
// checked in the SecuritySection tests.
TEST_P(RootEvidence, CollectsTheSignsInOrder)
{
    InspectionProperties properties;
    properties.insert(u"ro.build.tags"_s, GetParam().tags);
    properties.insert(u"ro.debuggable"_s, GetParam().debuggable);
    properties.insert(u"ro.secure"_s, GetParam().secure);
    EXPECT_EQ(PackageReadings::rootEvidence(GetParam().block, properties), GetParam().evidence);
}

// A path counts only when its last part is exactly "su": /sbin/su does, also as the source of a
// link in a long listing, while /system/bin/sush and /data/super do not. The SELinux words
// "Enforcing" and "Permissive" add nothing. In the tags, "test-keys" is found inside a comma list.
// The last row fixes the order and the " • " separator: su binary, test-keys, ro.debuggable=1,
// ro.secure=0. Empty properties, as in the SuLink row, leave no evidence.
INSTANTIATE_TEST_SUITE_P(
    Security, RootEvidence,
    ::testing::Values(
        RootCase{{"SelinuxLineOnly"}, u"Enforcing\n"_s, u"release-keys"_s, u"0"_s, u"1"_s, {}},
        RootCase{{"SuPath"}, u"/system/xbin/su\nEnforcing\n"_s, u"release-keys"_s, u"0"_s, u"1"_s, u"su binary"_s},
        RootCase{{"SuLink"}, u"lrwxrwxrwx 1 root root 13 2024-01-01 12:00 /sbin/su -> /sbin/magisk\n"_s, {}, {}, {},
                 u"su binary"_s},
        RootCase{{"APathWithoutTheWordSu"}, u"/system/bin/sush\n/data/super\nPermissive\n"_s, {}, {}, {}, {}},
        RootCase{{"DebuggableRelease"}, u"Enforcing\n"_s, u"release-keys"_s, u"1"_s, u"1"_s, u"ro.debuggable=1"_s},
        RootCase{{"Everything"}, u"/sbin/su\n"_s, u"dev-keys,test-keys"_s, u"1"_s, u"0"_s,
                 u"su binary • test-keys • ro.debuggable=1 • ro.secure=0"_s}),
    CaseName());

// A phone with each security item at its worst, apart from the bootloader, for which no property
// is given.
TEST(SecuritySection, SettingsAndLockScreen)
{
    SectionInput phone;
    // Two pairs of sources are set against each other. Developer options are null in global but 1
    // in secure, and the 1 must be found. For the lock screen the setting says 0 while
    // LOCKSETTINGS says TRUE, and the expected result is "Disabled": one source reporting it is
    // enough. The blanks and capitals around TRUE check that the text is trimmed and compared
    // without regard to case.
    phone.block(u"SETTINGS"_s, u"global.adb_enabled=1\nglobal.development_settings_enabled=null\n"
                               "secure.development_settings_enabled=1\nsecure.lockscreen.disabled=0\n"
                               "secure.find_my_device=0\n"_s)
        .block(u"LOCKSETTINGS"_s, u"  TRUE \n"_s)
        .block(u"ROOT"_s, u"/system/bin/su\n"_s);
    const InspectionSection section = SettingsSections::securitySection(phone.input());
    EXPECT_EQ(section.title, u"Security"_s);
    EXPECT_EQ(section.color, 0xFF334155u);
    // The report order is part of the contract, so the labels are compared by position. The count
    // is asserted first because the loop indexes the items up to `labels.size()`.
    const QStringList labels{u"Root"_s, u"Bootloader"_s, u"USB Debugging"_s, u"Developer Options"_s, u"Screen Lock"_s,
                             u"Find My Device"_s};
    ASSERT_EQ(section.items.size(), size_t(labels.size()));
    for (qsizetype i = 0; i < labels.size(); ++i)
        EXPECT_EQ(section.items[size_t(i)].label, labels[i]);
    EXPECT_EQ(itemOf(section, u"Root"_s).value, u"Detected"_s);
    // The note carries the string from `rootEvidence`, while the value only says whether it was
    // empty or not.
    EXPECT_EQ(itemOf(section, u"Root"_s).note, u"su binary"_s);
    EXPECT_EQ(itemOf(section, u"Root"_s).severity, Issue);
    EXPECT_EQ(itemOf(section, u"USB Debugging"_s).value, u"Enabled"_s);
    EXPECT_EQ(itemOf(section, u"USB Debugging"_s).severity, Warning);
    EXPECT_EQ(itemOf(section, u"Developer Options"_s).value, u"Enabled"_s);
    EXPECT_EQ(itemOf(section, u"Developer Options"_s).severity, Warning);
    EXPECT_EQ(itemOf(section, u"Screen Lock"_s).value, u"Disabled"_s);
    EXPECT_EQ(itemOf(section, u"Screen Lock"_s).severity, Issue);
    EXPECT_EQ(itemOf(section, u"Find My Device"_s).value, u"Disabled"_s);
    EXPECT_EQ(itemOf(section, u"Find My Device"_s).severity, Warning);
}

// With no data at all, no item may raise an alarm. The wording differs, though: the two developer
// switches fall back to "Disabled", while screen lock and Find My Device admit that they are not
// confirmed.
TEST(SecuritySection, WithoutSettingsNothingIsClaimed)
{
    SectionInput phone;
    const InspectionSection section = SettingsSections::securitySection(phone.input());
    EXPECT_EQ(itemOf(section, u"Root"_s).value, u"Not detected"_s);
    EXPECT_EQ(itemOf(section, u"Root"_s).note, QString());
    EXPECT_EQ(itemOf(section, u"USB Debugging"_s).value, u"Disabled"_s);
    EXPECT_EQ(itemOf(section, u"Developer Options"_s).value, u"Disabled"_s);
    EXPECT_EQ(itemOf(section, u"Screen Lock"_s).value, u"Enabled or not confirmed"_s);
    EXPECT_EQ(itemOf(section, u"Find My Device"_s).value, u"Not confirmed"_s);
    for (const InspectionItem& item : section.items)
        EXPECT_EQ(item.severity, Ok) << item.label.toStdString();

    // The other route to each answer: the lockscreen setting alone, without LOCKSETTINGS, is
    // enough for an Issue, and find_my_device is read from global here where the previous test had
    // it in secure.
    SectionInput locked;
    locked.block(u"SETTINGS"_s, u"secure.lockscreen.disabled=1\nglobal.find_my_device=1\n"_s);
    const InspectionSection other = SettingsSections::securitySection(locked.input());
    EXPECT_EQ(itemOf(other, u"Screen Lock"_s).severity, Issue);
    EXPECT_EQ(itemOf(other, u"Find My Device"_s).value, u"Enabled"_s);
    EXPECT_EQ(itemOf(other, u"Find My Device"_s).severity, Ok);
}

// Shows which words pass for a package name. The leading dot of ".mdm.receivers…" is dropped,
// "a.b..c.d" splits at the double dot into a.b and c.d, and "9abc.def" and "_x.y" are refused
// because of their first character. Digits may start a later part, so v1.2 is kept. The
// android.permission name is left out, and com.mdm.agent, which occurs more than once, appears
// once in the sorted result.
TEST(PackageNames, DottedWordsSortedWithoutPermissions)
{
    const QString policy = u"Device Owner: admin=ComponentInfo{com.mdm.agent/com.mdm.agent.AdminReceiver}\n"
                           "  Enabled Device Admins (User 0, provisioningState: 3):\n"
                           "    com.google.android.gms/.mdm.receivers.MdmDeviceAdminReceiver:\n"
                           "      policies: android.permission.BIND_DEVICE_ADMIN wipe-data\n"
                           "  v1.2 9abc.def _x.y a.b..c.d com.mdm.agent\n"_s;
    EXPECT_EQ(PackageReadings::extractPackages(policy),
              (QStringList{u"a.b"_s, u"c.d"_s, u"com.google.android.gms"_s, u"com.mdm.agent"_s,
                           u"com.mdm.agent.AdminReceiver"_s, u"mdm.receivers.MdmDeviceAdminReceiver"_s, u"v1.2"_s}));
    EXPECT_TRUE(PackageReadings::isLikelySystemPackage(u"com.google.android.gms"));
    // The bare word counts as a system name, in any letter case.
    EXPECT_TRUE(PackageReadings::isLikelySystemPackage(u"Android"));
    // Matching stops at whole name parts: "com.androidx" starts with the letters of "com.android"
    // but is a different name.
    EXPECT_FALSE(PackageReadings::isLikelySystemPackage(u"com.androidx.tool"));
    EXPECT_FALSE(PackageReadings::isLikelySystemPackage(u"com.samsung.health"));
}

// `samplePackages` must agree with the long way round, which is extracting, filtering and sorting
// everything and then cutting. The test computes both and compares the total and the head.
TEST(PackageNames, ASampleIsTheHeadOfTheWholeList)
{
    QString policy;
    // Makes 300 distinct names, each written twice, plus one system package repeated on every
    // line. The vendor number is i % 17, so the reading order differs from the sorted order: the
    // sorted head is com.vendor0 with app0, app102, app119, app136, app153, app17, not the names
    // from the first six lines. A sample that kept the first names it met would fail.
    for (int i = 0; i < 300; ++i)
        policy += u"  com.vendor%1.app%2/.Receiver com.google.android.gms/.Admin%2 com.vendor%1.app%2\n"_s.arg(i % 17).arg(i);
    const QStringList all = PackageReadings::withoutSystemPackages(PackageReadings::extractPackages(policy));
    const PackageSample sample = PackageReadings::samplePackages(policy, 6, true);
    EXPECT_EQ(sample.total, all.size());
    EXPECT_EQ(sample.first, all.mid(0, 6));
    // With the flag false the system packages stay in, and the repeated com.google.android.gms
    // adds exactly one to the total.
    EXPECT_EQ(PackageReadings::samplePackages(policy, 6, false).total, all.size() + 1);
}

// Entries are split at colons and cut at the slash. Of the five, the second com.spy.app is a
// duplicate, the talkback entry is a system package and " /x" has no package before the slash,
// which leaves two names in reading order. The word "null" in any case and a blank string mean
// that there are no services.
TEST(PackageNames, AccessibilityServicesOncePerPackage)
{
    EXPECT_EQ(PackageReadings::parseAccessibilityServices(
                  u"com.spy.app/.Watcher:com.spy.app/.Other:com.google.android.marvin.talkback/.TalkBackService: /x:com.tool/a"_s),
              (QStringList{u"com.spy.app"_s, u"com.tool"_s}));
    EXPECT_TRUE(PackageReadings::parseAccessibilityServices(u"Null"_s).isEmpty());
    EXPECT_TRUE(PackageReadings::parseAccessibilityServices(u"  "_s).isEmpty());
}

// One row of the installer table; `unknown` is true when the app should be reported as coming from
// outside the known stores.
struct InstallerCase : NamedCase
{
    QString installer;
    bool unknown;
};

class Installers : public ::testing::TestWithParam<InstallerCase> {};

TEST_P(Installers, OnlyStoresAndSystemInstallersAreKnown)
{
    EXPECT_EQ(PackageReadings::isUnknownInstaller(GetParam().installer), GetParam().unknown);
}

// Blanks and letter case around a store name do not matter. No installer, whether empty or the
// text "null", counts as unknown. com.android.chrome shows that a com.android name is not enough
// to be known: a browser hands over downloaded files, so it is reported like a file manager.
INSTANTIATE_TEST_SUITE_P(
    Apps, Installers,
    ::testing::Values(InstallerCase{{"PlayStore"}, u"com.android.vending"_s, false},
                      InstallerCase{{"PlayStoreInCapitals"}, u" COM.ANDROID.VENDING "_s, false},
                      InstallerCase{{"GalaxyStore"}, u"com.sec.android.app.samsungapps"_s, false},
                      InstallerCase{{"Null"}, u"null"_s, true},
                      InstallerCase{{"Empty"}, QString(), true},
                      InstallerCase{{"Browser"}, u"com.android.chrome"_s, true},
                      InstallerCase{{"FileManager"}, u"com.mi.android.globalFileexplorer"_s, true}),
    CaseName());

// Joins two texts by package name: the listing decides which packages exist and in what order, and
// the times only add to them. That is why com.unlisted.app, present in the times alone, does not
// appear, and why "package:" with an empty name is skipped, leaving three.
TEST(PackageList, InstallersAndTimesByName)
{
    const QString listing = u"package:com.whatsapp  installer=com.android.vending\n"
                            "package:com.spy.app installer=null\n"
                            "package:com.sideloaded.game\n"
                            "package:com.whatsapp installer=com.android.chrome\n"
                            "package:\n"_s;
    const QString times = u"com.whatsapp     firstInstallTime=2025-03-14 18:22:05\n"
                          "com.spy.app firstInstallTime=not a time\n"
                          "com.spy.app firstInstallTime=2025-13-40 10:00:00\n"
                          "com.sideloaded.game firstInstallTime=2025-06-01 09:00:00.5\n"
                          "com.unlisted.app firstInstallTime=2025-06-02 09:00:00\n"_s;
    const std::vector<PackageInstallInfo> packages = PackageReadings::parsePackages(listing, times);
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(packages[0].packageName, u"com.whatsapp"_s);
    EXPECT_EQ(packages[0].installer, u"com.android.chrome"_s);  // the last installer, the first place
    // The time is optional, so its presence is asserted before it is dereferenced. The expected
    // value is built in UTC because the text carries no zone.
    ASSERT_TRUE(packages[0].firstInstallTime);
    EXPECT_EQ(*packages[0].firstInstallTime, QDateTime(QDate(2025, 3, 14), QTime(18, 22, 5), Qt::UTC));
    // The text "null" is kept as it was read; judging it is left to `isUnknownInstaller`.
    EXPECT_EQ(packages[1].installer, u"null"_s);
    // Both time lines of this package fail: one is no time at all, the other names month 13. The
    // package stays in the list without a time.
    EXPECT_FALSE(packages[1].firstInstallTime);
    EXPECT_EQ(packages[2].installer, QString());
    ASSERT_TRUE(packages[2].firstInstallTime);
    // The fraction ".5" means half a second, so it becomes 500 milliseconds.
    EXPECT_EQ(*packages[2].firstInstallTime, QDateTime(QDate(2025, 6, 1), QTime(9, 0, 0, 500), Qt::UTC));
}

// Names count from 1, so the last one carries `count` itself: 3 gives app1, app2, app3.
QStringList numberedPackages(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << u"com.example.app%1"_s.arg(i);
    return names;
}

// Checks both sides of the limit of six: six names are shown in full with no extra line, seven
// give six names and "+ 1", nine give six names and "+ 3". An empty list reads "None" and is Ok, a
// filled one is a Warning.
TEST(SuspiciousApps, RiskListsShowSixNamesAndTheRestCounted)
{
    SectionInput phone;
    const InspectionItem none = SettingsSections::packageRiskItem(phone.tr(), u"hand"_s, QStringList{}, u"VPN"_s);
    EXPECT_EQ(none.value, u"None"_s);
    EXPECT_EQ(none.severity, Ok);
    const InspectionItem six = SettingsSections::packageRiskItem(phone.tr(), u"hand"_s, numberedPackages(6), u"VPN"_s);
    EXPECT_EQ(six.value, numberedPackages(6).join(u'\n'));
    const InspectionItem seven = SettingsSections::packageRiskItem(phone.tr(), u"hand"_s, numberedPackages(7), u"VPN"_s);
    EXPECT_EQ(seven.value, numberedPackages(6).join(u'\n') + u"\n+ 1"_s);
    EXPECT_EQ(seven.severity, Warning);
    const InspectionItem nine = SettingsSections::packageRiskItem(phone.tr(), u"hand"_s, numberedPackages(9), u"VPN"_s);
    EXPECT_TRUE(nine.value.endsWith(u"com.example.app6\n+ 3"_s));
}

// Runs the whole section at once, with a system package beside the real finding in the device
// admin and overlay blocks, to show that it is filtered out there.
TEST(SuspiciousApps, JudgesWatchersInstallsAndInstallers)
{
    QString listing;
    QString times;
    for (int day = 1; day <= 7; ++day) {
        // Days 1 and 2 come from the store, day 3 has no installer and days 4 to 7 come from a
        // browser, so exactly app3 to app7 must be reported as unknown.
        listing += u"package:com.example.app%1 installer=%2\n"_s.arg(day).arg(
            day <= 2 ? u"com.android.vending"_s : day == 3 ? u"null"_s : u"com.android.chrome"_s);
        // The month is (day * 3) % 7 + 1, for example day 4: 12 % 7 = 5, plus 1 = 6. As 3 and 7
        // share no factor, the seven months are all different and mix up the order of the names.
        // They stay below 10, so the literal 0 in front always makes a valid two-digit month.
        times += u"com.example.app%1 firstInstallTime=2025-0%2-10 12:00:00\n"_s.arg(day).arg((day * 3) % 7 + 1);
    }
    SectionInput phone;
    phone.block(u"SETTINGS"_s, u"secure.enabled_accessibility_services=com.spy.app/.Watcher\n"_s)
        .block(u"DEVICE_POLICY"_s, u"Admin: com.mdm.agent/.Receiver\ncom.google.android.gms/.Mdm\n"_s)
        .block(u"APP_OPS_OVERLAY"_s, u"com.facebook.orca\ncom.android.systemui\n"_s)
        .block(u"CONNECTIVITY"_s, u"NetworkAgentInfo{ ni{VPN CONNECTED} owner com.vpn.fast }\n"_s)
        .block(u"PACKAGES_3P"_s, listing)
        .block(u"PACKAGE_TIMES"_s, times);
    const InspectionSection section = SettingsSections::suspiciousAppsSection(phone.input());
    EXPECT_EQ(section.title, u"Suspicious apps"_s);
    EXPECT_EQ(section.color, 0xFFBE123Cu);
    ASSERT_EQ(section.items.size(), 6u);
    EXPECT_EQ(itemOf(section, u"Accessibility Service"_s).value, u"com.spy.app"_s);
    EXPECT_EQ(itemOf(section, u"Device Admin"_s).value, u"com.mdm.agent"_s);
    EXPECT_EQ(itemOf(section, u"Overlay"_s).value, u"com.facebook.orca"_s);
    EXPECT_EQ(itemOf(section, u"VPN"_s).value, u"com.vpn.fast"_s);

    // Months: app1 4, app2 7, app3 3, app4 6, app5 2, app6 5, app7 1 (2025-0m-10).
    const InspectionItem& recent = itemOf(section, u"Recently installed apps"_s);
    EXPECT_EQ(recent.severity, Ok);
    // Newest first and cut after five: July, June, May, April, March. app5 (February) and app7
    // (January) fall off the end.
    EXPECT_EQ(recent.value, u"com.example.app2\ncom.example.app4\ncom.example.app6\ncom.example.app1\ncom.example.app3"_s);
    // The note has one line for each shown app, with the date rewritten from dashes to slashes and
    // the time of day left out.
    EXPECT_EQ(recent.note.split(u'\n').first(), u"com.example.app2 • 2025/07/10"_s);
    EXPECT_EQ(recent.note.split(u'\n').size(), 5);

    const InspectionItem& unknown = itemOf(section, u"Unknown-source apps"_s);
    // This list keeps the order of the package listing, not the order of dates used above.
    EXPECT_EQ(unknown.value, u"com.example.app3\ncom.example.app4\ncom.example.app5\ncom.example.app6\ncom.example.app7"_s);
    EXPECT_EQ(unknown.severity, Warning);
}

// Blocks that hold text but nothing to report. The connectivity line contains a dotted name that
// would pass as a package, and it must not be listed because no VPN is mentioned beside it.
TEST(SuspiciousApps, NothingToJudge)
{
    SectionInput phone;
    phone.block(u"CONNECTIVITY"_s, u"NetworkAgentInfo{ com.example.wifi.thing }\n"_s)
        .block(u"PACKAGES_3P"_s, u"package:com.whatsapp installer=com.android.vending\n"_s)
        .block(u"PACKAGE_TIMES"_s, u"com.whatsapp firstInstallTime=yesterday\n"_s);
    const InspectionSection section = SettingsSections::suspiciousAppsSection(phone.input());
    EXPECT_EQ(itemOf(section, u"VPN"_s).value, u"None"_s);  // no VPN named: no list
    const InspectionItem& recent = itemOf(section, u"Recently installed apps"_s);
    // "yesterday" cannot be read as a time, so no app has a date to sort by. That is a Warning and
    // not Ok: missing data is kept apart from a list that is really empty.
    EXPECT_EQ(recent.value, u"Not enough data"_s);
    EXPECT_EQ(recent.severity, Warning);
    EXPECT_EQ(itemOf(section, u"Unknown-source apps"_s).value, u"None"_s);
    for (const char* label : {"Accessibility Service", "Device Admin", "Overlay"})
        EXPECT_EQ(itemOf(section, QString::fromUtf8(label)).severity, Ok) << label;
}

} // namespace settings_sections_test
} // namespace
