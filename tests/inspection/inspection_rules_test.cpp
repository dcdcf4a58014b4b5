/*
 * Feeds canned texts to the inspection rules and compares what comes back, following a scan from
 * finding adb to the words on the page. The device list, the marked output and the property dump
 * are parsed first. The section tests then pass an output through fromOutput, which splits it into
 * blocks and reads the properties, before they call a section builder. Values and grades are
 * compared in item order, so adding or moving an item in a section changes the expected lists
 * here. The clock and the translator are arguments, which keeps results independent of the day and
 * language of the machine.
 */
#include "inspection/rules/adb_devices.h"
#include "inspection/rules/inspection_output.h"
#include "inspection/rules/inspection_sections.h"
#include "inspection/rules/inspection_view_rules.h"
#include "inspection/rules/sections/device_sections.h"
#include "inspection_test_paths.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

// A translator receives the Arabic text first and the English second. These two just pick one
// side, so a test can expect literal wording.
const InspectionTranslate kEnglish = [](const QString&, const QString& en) { return en; };
const InspectionTranslate kArabic = [](const QString& ar, const QString&) { return ar; };

EnvironmentLookup env(QHash<QString, QString> values)
{
    // The map is captured by value, so the lookup stays valid after env returns. A name that is
    // not in the map gives an empty string, which is how an unset variable looks to the rules.
    return [values](const QString& name) { return values.value(name); };
}

QString sep(const char* a, const char* b, const char* c)
{
    // Expected paths go through toNativeSeparators too, so they hold backslashes on Windows and
    // slashes elsewhere, and the comparison works on both.
    return QDir::toNativeSeparators(QString::fromLatin1(a) + u'/' + QString::fromLatin1(b) + u'/' + QString::fromLatin1(c));
}

// ---- adb candidates ---------------------------------------------------------------------

struct CandidatesCase : NamedCase
{
    QHash<QString, QString> environment;
    QStringList expected;
};

class AdbCandidates : public ::testing::TestWithParam<CandidatesCase> {};

// An SDK folder adds two candidates, adb.exe before adb, and the bare names for a PATH search come
// last. The order matters because the whole list is compared. A folder named by two variables adds
// its pair once.
TEST_P(AdbCandidates, ComeInProbeOrderTrimmedAndOnce)
{
    EXPECT_EQ(AdbDevices::candidates(env(GetParam().environment)), GetParam().expected);
}

// The variables are taken in the order ANDROID_HOME, ANDROID_SDK_ROOT, LOCALAPPDATA, and the last
// gets Android/Sdk inserted before platform-tools. With /a, /b and /c set, that makes six paths
// and then the two bare names. A value of blanks counts as unset.
INSTANTIATE_TEST_SUITE_P(Environments, AdbCandidates, ::testing::Values(
    CandidatesCase{{"NoSdkVariables"}, {}, {"adb.exe", "adb"}},
    CandidatesCase{{"OneFolderInTwoVariables"},
                   {{"ANDROID_HOME", "/opt/sdk"}, {"ANDROID_SDK_ROOT", "/opt/sdk"}},
                   {sep("/opt/sdk", "platform-tools", "adb.exe"), sep("/opt/sdk", "platform-tools", "adb"), "adb.exe", "adb"}},
    CandidatesCase{{"BlankValueAddsNothing"},
                   {{"ANDROID_HOME", "   "}, {"ANDROID_SDK_ROOT", "/b"}},
                   {sep("/b", "platform-tools", "adb.exe"), sep("/b", "platform-tools", "adb"), "adb.exe", "adb"}},
    CandidatesCase{{"SurroundingBlanksTrimmed"},
                   {{"ANDROID_HOME", "  /opt/sdk \t"}},
                   {sep("/opt/sdk", "platform-tools", "adb.exe"), sep("/opt/sdk", "platform-tools", "adb"), "adb.exe", "adb"}},
    CandidatesCase{{"AllThreeFolders"},
                   {{"ANDROID_HOME", "/a"}, {"ANDROID_SDK_ROOT", "/b"}, {"LOCALAPPDATA", "/c"}},
                   {sep("/a", "platform-tools", "adb.exe"), sep("/a", "platform-tools", "adb"),
                    sep("/b", "platform-tools", "adb.exe"), sep("/b", "platform-tools", "adb"),
                    QDir::toNativeSeparators("/c/Android/Sdk/platform-tools/adb.exe"),
                    QDir::toNativeSeparators("/c/Android/Sdk/platform-tools/adb"), "adb.exe", "adb"}}),
    CaseName());

// ---- the device list ----------------------------------------------------------------------

struct DevicesCase : NamedCase
{
    QString text;
    std::vector<AdbDeviceInfo> expected;
};

class DeviceListParser : public ::testing::TestWithParam<DevicesCase> {};

// The first two words of a line become serial and state, split at blanks or a tab; the key:value
// words after them supply model and product. The header line has more than two words and still
// yields no device.
TEST_P(DeviceListParser, ReadsEveryLineOfTwoWordsOrMore)
{
    EXPECT_EQ(AdbDevices::parseDevices(GetParam().text), GetParam().expected);
}

// An attribute needs a name before its colon, so ":model" is passed over, while "model:" stores an
// empty model. Of two model words the later wins: "model:A model:B" reads as B. The serial is kept
// exactly as adb wrote it, shell characters included.
INSTANTIATE_TEST_SUITE_P(Lists, DeviceListParser, ::testing::Values(
    DevicesCase{{"HeaderOnly"}, "List of devices attached\r\n\r\n", {}},
    DevicesCase{{"PhoneWithAttributesAndCrlf"},
                "List of devices attached\r\nR58W30KX1AB    device usb:1-1 product:a54xnsxx model:SM_A546B device:a54x transport_id:3\r\n",
                {{"R58W30KX1AB", "device", "SM_A546B", "a54xnsxx"}}},
    DevicesCase{{"UnauthorizedWithOtherAttributes"}, "0123456789ABCDEF\tunauthorized usb:1-2 transport_id:7\n",
                {{"0123456789ABCDEF", "unauthorized", "", ""}}},
    DevicesCase{{"ColonFirstIsNoAttributeAndEmptyModel"}, "S1 device :model model: product:p1\n", {{"S1", "device", "", "p1"}}},
    DevicesCase{{"LaterKeyOverwrites"}, "S2 device model:A model:B\n", {{"S2", "device", "B", ""}}},
    DevicesCase{{"OneWordLineSkipped"}, "lonely\nemulator-5554 offline\n", {{"emulator-5554", "offline", "", ""}}},
    DevicesCase{{"ShellCharactersStayInTheSerial"}, "R58;touch>x device model:X\n", {{"R58;touch>x", "device", "X", ""}}}),
    CaseName());

TEST(AdbDeviceTitle, JoinsModelProductWhenDifferentAndSerial)
{
    EXPECT_EQ((AdbDeviceInfo{"S", "device", " M ", "P"}).title(), QStringLiteral("M \u2022 P \u2022 S"));
    // Model and product are compared after trimming, so "M" and "M " count as the same and the
    // product is left out.
    EXPECT_EQ((AdbDeviceInfo{"S", "device", "M", "M "}).title(), QStringLiteral("M \u2022 S"));
    EXPECT_EQ((AdbDeviceInfo{"S", "device", "", ""}).title(), QStringLiteral("S"));
}

// The list order is part of the test. G1 is ready and its serial does not look like an emulator's,
// yet its model sdk_phone puts it behind P2. P3 is just as good as P2 but stands later, so it is
// chosen on request alone.
TEST(AdbDeviceChoice, PrefersAReadyPhoneOverEmulatorsAndHonoursAReadyRequest)
{
    const std::vector<AdbDeviceInfo> devices{{"emulator-5554", "device", "sdk_gphone64", "sdk_gphone64_x86_64"},
                                             {"P1", "unauthorized", "", ""},
                                             {"G1", "device", "sdk_phone", ""},
                                             {"P2", "device", "SM-A546B", "a54x"},
                                             {"P3", "device", "Pixel 7", "panther"}};
    EXPECT_EQ(AdbDevices::selectDevice(devices, {})->serial, QStringLiteral("P2"));
    // The requested serial is trimmed before it is compared.
    EXPECT_EQ(AdbDevices::selectDevice(devices, QStringLiteral(" P3 "))->serial, QStringLiteral("P3"));
    // A request for a phone that is not ready falls back to the preferred one.
    EXPECT_EQ(AdbDevices::selectDevice(devices, QStringLiteral("P1"))->serial, QStringLiteral("P2"));
    // With nothing but emulators ready, the first in list order is taken, not the lowest serial:
    // 5556 comes before 5554 here.
    const std::vector<AdbDeviceInfo> emulators{{"emulator-5556", "device", "", ""}, {"emulator-5554", "device", "", ""}};
    EXPECT_EQ(AdbDevices::selectDevice(emulators, {})->serial, QStringLiteral("emulator-5556"));
    // No ready device gives an empty result, even when the request names a listed phone. The
    // result must therefore be tested before its serial is read.
    EXPECT_FALSE(AdbDevices::selectDevice({{"P1", "unauthorized", "", ""}}, QStringLiteral("P1")));
}

// ---- the marked output ------------------------------------------------------------------

struct SplitCase : NamedCase
{
    QString output;
    QStringList names;
    QStringList texts;
};

class MarkedOutputSplitter : public ::testing::TestWithParam<SplitCase> {};

// Names come back in order of first appearance. Texts are gathered through those names, so a text
// filed under the wrong block fails as well as a wrong cut.
TEST_P(MarkedOutputSplitter, CutsTheOutputIntoNamedBlocks)
{
    const InspectionBlocks blocks = InspectionOutput::splitMarkedOutput(GetParam().output);
    EXPECT_EQ(blocks.names(), GetParam().names);
    QStringList texts;
    for (const QString& name : blocks.names())
        texts.append(blocks.text(name));
    EXPECT_EQ(texts, GetParam().texts);
}

// Each line is stored with its trailing blanks removed and a line feed added. Text that ends in a
// line feed has one more, empty line after it, so "[a]: [1]\n" is stored as "[a]: [1]\n\n", while
// "Enforcing" without one becomes "Enforcing\n". A marker has to be alone on its line apart from
// blanks, and its name in upper case; otherwise the line is ordinary text of the current block.
INSTANTIATE_TEST_SUITE_P(Outputs, MarkedOutputSplitter, ::testing::Values(
    SplitCase{{"TextBeforeTheFirstMarkerIsDropped"}, "WARNING: linker\n__KRV_GETPROP__\n[a]: [1]\n", {"GETPROP"}, {"[a]: [1]\n\n"}},
    SplitCase{{"PaddedMarkerWithCarriageReturn"}, "  __KRV_DF__ \r\nline one  \r\nline two\r\n", {"DF"}, {"line one\nline two\n\n"}},
    SplitCase{{"MarkerInsideOtherTextIsALine"}, "__KRV_ROOT__\necho __KRV_DF__ done\n", {"ROOT"}, {"echo __KRV_DF__ done\n\n"}},
    SplitCase{{"RepeatedMarkerContinuesItsBlock"}, "__KRV_A__\n1\n__KRV_B__\n2\n__KRV_A__\n3", {"A", "B"}, {"1\n3\n", "2\n"}},
    SplitCase{{"UnknownNameTakesTheLinesAfterIt"}, "__KRV_SENSORS__\ngyro\n__KRV_PHONE_LINE__\nlight\n",
              {"SENSORS", "PHONE_LINE"}, {"gyro\n", "light\n\n"}},
    SplitCase{{"EmptyBlockIsKept"}, "__KRV_WIFI__\n__KRV_ROOT__\nEnforcing", {"WIFI", "ROOT"}, {"", "Enforcing\n"}},
    SplitCase{{"LowerCaseIsNoMarker"}, "__KRV_A__\n__KRV_b__\n", {"A"}, {"__KRV_b__\n\n"}},
    SplitCase{{"TrailingSpaceGoesInsideLongRuns"}, "__KRV_A__\none\ntwo \t\nthree\n\t__KRV_B__\r\nfour\r\n  \nfive  ",
              {"A", "B"}, {"one\ntwo\nthree\n", "four\n\nfive\n"}},
    SplitCase{{"MarkerAsTheLastLineWithoutLineFeed"}, "__KRV_A__\n1\n__KRV_B__", {"A", "B"}, {"1\n", ""}}),
    CaseName());

// An empty block and a missing one both read as empty text. Code that must tell a command without
// output from one that never ran has to ask contains.
TEST(MarkedOutput, MissingBlockReadsAsEmptyText)
{
    const InspectionBlocks blocks = InspectionOutput::splitMarkedOutput(u"__KRV_WIFI__\n");
    EXPECT_TRUE(blocks.contains(u"WIFI"));
    EXPECT_FALSE(blocks.contains(u"DISPLAY"));
    EXPECT_EQ(blocks.text(u"DISPLAY"), QString());
}

// The script is sent to a phone's shell, where a carriage return would become part of the command
// before it. The marker names must match blockNames in order as well as in content.
TEST(MarkedOutput, ScriptIsLineFeedOnlyWithAMarkerPerBlock)
{
    const QString& script = InspectionOutput::script();
    EXPECT_FALSE(script.contains(u'\r'));
    EXPECT_TRUE(script.endsWith(QStringLiteral("getenforce 2>/dev/null\n")));
    EXPECT_TRUE(script.startsWith(QStringLiteral("echo __KRV_GETPROP__\ngetprop 2>/dev/null\n")));
    QStringList markers;
    for (const QString& line : script.split(u'\n')) {
        // "echo __KRV_" is 11 characters long and the closing underscores are 2 more, hence 11 and
        // 13. For "echo __KRV_GETPROP__", 20 characters long, mid(11, 7) leaves GETPROP.
        if (line.startsWith(QLatin1String("echo __KRV_")))
            markers.append(line.mid(11, line.size() - 13));
    }
    EXPECT_EQ(markers, InspectionOutput::blockNames());
}

// A property must start and end on one line, so the two lines of ro.c are both skipped. The blank
// before the colon rules out ro.d, and a line with an empty name is dropped. Of the two ro.e lines
// the later one wins.
TEST(Getprop, KeepsTheValueUpToTheLastBracketAndSkipsOtherLines)
{
    const InspectionProperties p = InspectionOutput::parseGetprop(
        u"[ro.a]: [x]: [y]\n  [ro.b]: []  \n[ro.c]: [first\nsecond line]\n[]: [no name]\n[ro.d] : [spaced]\n"
        "[ro.e]: [1]\n[ro.e]: [2]\nnoise");
    EXPECT_EQ(p.value(QStringLiteral("ro.a")), QStringLiteral("x]: [y"));
    // An empty value is still an entry: ro.b is present and reads as empty, unlike ro.c, which is
    // absent.
    EXPECT_TRUE(p.contains(QStringLiteral("ro.b")));
    EXPECT_EQ(p.value(QStringLiteral("ro.b")), QString());
    EXPECT_FALSE(p.contains(QStringLiteral("ro.c")));
    EXPECT_FALSE(p.contains(QStringLiteral("ro.d")));
    EXPECT_EQ(p.value(QStringLiteral("ro.e")), QStringLiteral("2"));
    // The three are ro.a, ro.b and ro.e. The count catches a rejected line that was stored under
    // some unexpected name.
    EXPECT_EQ(p.size(), 3);
}

// Names and values are trimmed, and a later line replaces an earlier one of the same name, so x
// ends as 2. The four entries are global.adb_enabled, a, empty and x; "=orphan" has no name and
// "plain line" no equals sign.
TEST(EqualsMap, SplitsAtTheFirstEqualsAndSkipsLinesWithoutAName)
{
    const QHash<QString, QString> m = InspectionOutput::parseEqualsMap(
        u"=orphan\n global.adb_enabled = 1 \na=b=c\nempty=\nplain line\nx=1\nx=2");
    EXPECT_EQ(m.value(QStringLiteral("global.adb_enabled")), QStringLiteral("1"));
    EXPECT_EQ(m.value(QStringLiteral("a")), QStringLiteral("b=c"));
    EXPECT_TRUE(m.contains(QStringLiteral("empty")));
    EXPECT_EQ(m.value(QStringLiteral("x")), QStringLiteral("2"));
    EXPECT_EQ(m.size(), 4);
}

// Properties may hold the literal word null, so it is skipped like a blank in whatever case it is
// written. The text that is found comes back trimmed, and an empty string means that no candidate
// was usable.
TEST(FirstNonEmpty, SkipsBlankAndNullInAnyCase)
{
    EXPECT_EQ(InspectionOutput::firstNonEmpty({QString(), QStringLiteral("  "), QStringLiteral("NuLL"), QStringLiteral(" v ")}),
              QStringLiteral("v"));
    EXPECT_EQ(InspectionOutput::firstNonEmpty({QStringLiteral("null")}), QString());
}

// ---- device sections ----------------------------------------------------------------------

qint64 localMs(int y, int m, int d, int h = 12)
{
    // A QDateTime made without a zone is in local time, the same calendar the patch age is counted
    // in. Noon as the default keeps clear of midnight, which some zones skip when their clocks
    // change.
    return QDateTime(QDate(y, m, d), QTime(h, 0)).toMSecsSinceEpoch();
}

struct PatchCase : NamedCase
{
    // An empty text makes the test use 2024-06-01, the day the ages are counted from. The blank
    // case therefore passes spaces instead of an empty string.
    QString patch;
    // Days from the patch day to now; a negative number puts the patch in the future.
    int daysOld;
    InspectionSeverity expected;
};

class SecurityPatchGrade : public ::testing::TestWithParam<PatchCase> {};

// The clock stands at 23:59:59 of the last day, so an age rounded up from elapsed time would turn
// 365 days into 366 and give Warning instead of Ok.
TEST_P(SecurityPatchGrade, CountsWholeLocalDaysUpToNow)
{
    const QDate patchDay(2024, 6, 1);
    const qint64 now = QDateTime(patchDay.addDays(GetParam().daysOld), QTime(23, 59, 59)).toMSecsSinceEpoch();
    const QString patch = GetParam().patch.isEmpty() ? patchDay.toString(Qt::ISODate) : GetParam().patch;
    EXPECT_EQ(DeviceSections::securityPatchSeverity(patch, now), GetParam().expected);
}

// The steps lie just after one and two years: 365 days is Ok, 366 to 730 is Warning and 731 is
// Issue. A date in the future counts as Ok, and a text that is not a date as Warning, because its
// age is unknown.
INSTANTIATE_TEST_SUITE_P(Ages, SecurityPatchGrade, ::testing::Values(
    PatchCase{{"Days365"}, "", 365, InspectionSeverity::Ok},
    PatchCase{{"Days366"}, "", 366, InspectionSeverity::Warning},
    PatchCase{{"Days730"}, "", 730, InspectionSeverity::Warning},
    PatchCase{{"Days731"}, "", 731, InspectionSeverity::Issue},
    PatchCase{{"FutureDate"}, "", -40, InspectionSeverity::Ok},
    PatchCase{{"Unreadable"}, "June 2024", 10, InspectionSeverity::Warning},
    PatchCase{{"Blank"}, "   ", 10, InspectionSeverity::Warning}),
    CaseName());

// Holds together what a section builder reads from one output. The device keeps its default
// serial, SERIAL-1, so a test can tell whether a serial came from adb's list or from the
// properties.
struct Built
{
    InspectionBlocks blocks;
    InspectionProperties properties;
    AdbDeviceInfo device{"SERIAL-1", "device", "", ""};
};

Built fromOutput(QStringView output)
{
    Built b;
    b.blocks = InspectionOutput::splitMarkedOutput(output);
    // This has to follow the split, as the properties are read out of the GETPROP block. An output
    // without that block gives empty text and so no properties.
    b.properties = InspectionOutput::parseGetprop(b.blocks.text(u"GETPROP"));
    return b;
}

// Values and grades are drawn out as plain lists, so one comparison covers a section's length, its
// order and its contents.
QStringList values(const InspectionSection& s)
{
    QStringList list;
    for (const InspectionItem& item : s.items)
        list.append(item.value);
    return list;
}

std::vector<InspectionSeverity> grades(const InspectionSection& s)
{
    std::vector<InspectionSeverity> list;
    for (const InspectionItem& item : s.items)
        list.push_back(item.severity);
    return list;
}

// Short names for the grade tables below; Warn is Warning.
constexpr auto Ok = InspectionSeverity::Ok;
constexpr auto Warn = InspectionSeverity::Warning;
constexpr auto Issue = InspectionSeverity::Issue;

// The output has a FEATURES marker and nothing else. Missing texts show as a dash, the security
// patch as Unavailable, and these are graded Warning rather than Issue. The serial alone is Ok,
// taken from the device adb listed.
TEST(DeviceInfoSection, WithoutPropertiesOnlyTheSerialComesFromTheDevice)
{
    const Built b = fromOutput(u"__KRV_FEATURES__\n");
    const InspectionSection s = DeviceSections::deviceInfoSection({b.blocks, b.properties, b.device, kEnglish, localMs(2026, 3, 14)});
    EXPECT_EQ(values(s), (QStringList{"-", "-", "-", "-", "Unavailable", "-", "-", "SERIAL-1"}));
    EXPECT_EQ(grades(s), (std::vector{Warn, Warn, Warn, Warn, Warn, Warn, Warn, Ok}));
}

TEST(DeviceInfoSection, ReadsTheFallbackPropertiesAndTheAndroidVersion)
{
    // The manufacturer property holds the word null, so the vendor property supplies "samsung". No
    // model property is given, hence the dash. The serial property is present and wins over the
    // device's SERIAL-1.
    const Built b = fromOutput(u"__KRV_GETPROP__\n[ro.product.manufacturer]: [null]\n[ro.product.vendor.manufacturer]: [samsung]\n"
                               "[ro.product.name]: [a54xnsxx]\n[ro.build.version.sdk]: [34]\n[ro.build.id]: [UP1A]\n"
                               "[ro.build.version.security_patch]: [2025-12-01]\n[ro.product.cpu.abi]: [arm64-v8a]\n"
                               "[ro.serialno]: [R58]\n");
    const InspectionSection s = DeviceSections::deviceInfoSection({b.blocks, b.properties, b.device, kEnglish, localMs(2026, 3, 14)});
    EXPECT_EQ(values(s), (QStringList{"samsung", "-", "a54xnsxx", "SDK 34", "2025-12-01", "UP1A", "arm64-v8a", "R58"}));
    // From 2025-12-01 to 2026-03-14 is 103 days, well inside the 365 that count as Ok.
    EXPECT_EQ(s.items[4].severity, Ok);
    EXPECT_EQ(s.title, QStringLiteral("Device information"));
    InspectionProperties both{{"ro.build.version.release", " 14 "}, {"ro.build.version.sdk", "34"}};
    // With both properties the release comes first, trimmed, and the SDK follows in brackets. With
    // one of them the label uses that one: "SDK 34" in the section above, "14" once the SDK is
    // removed below.
    EXPECT_EQ(DeviceSections::androidVersionLabel(both), QStringLiteral("14 (SDK 34)"));
    both.remove(QStringLiteral("ro.build.version.sdk"));
    EXPECT_EQ(DeviceSections::androidVersionLabel(both), QStringLiteral("14"));
}

// The output has no FEATURES block, so the words gyro and light in the sensor report must be
// enough to mark those two sensors Available.
TEST(SensorsSection, KeywordsOfTheSensorReportCountWithoutFeatures)
{
    const Built b = fromOutput(u"__KRV_SENSORS__\nBMI260 gyro | ver: 1\nstk3a5x light | ver: 1\n");
    const InspectionSection s = DeviceSections::sensorsSection({b.blocks, b.properties, b.device, kEnglish, 0});
    EXPECT_EQ(values(s), (QStringList{"Not found", "Available", "Not found", "Not found", "Available", "Not found", "Not found"}));
    // A missing sensor is not graded the same everywhere: the first and fourth are Issue, the
    // other three missing ones Warning. The counts below, 2 issues, 3 warnings and 2 sound, add up
    // to the seven items.
    EXPECT_EQ(grades(s), (std::vector{Issue, Ok, Warn, Issue, Ok, Warn, Warn}));
    EXPECT_EQ(s.issueCount(), 2);
    EXPECT_EQ(s.warningCount(), 3);
    EXPECT_EQ(s.okCount(), 2);
}

struct CameraCase : NamedCase
{
    QString features;
    QString camera;
    QString expected;
    InspectionSeverity severity;
};

class CameraItem : public ::testing::TestWithParam<CameraCase> {};

// The front feature's name begins with the rear one's, so a plain text search for
// android.hardware.camera would find a rear camera on a phone that has a front one alone. The
// FrontOnly and RearOnly rows guard against that.
TEST_P(CameraItem, SaysRearAndFrontOnlyWithTheRearCameraListed)
{
    // The line feed before the CAMERA marker keeps the marker on a line of its own; joined to the
    // last feature it would be read as plain text.
    const QString output = QStringLiteral("__KRV_FEATURES__\n") + GetParam().features + QStringLiteral("\n__KRV_CAMERA__\n") + GetParam().camera;
    const Built b = fromOutput(output);
    const InspectionSection s = DeviceSections::hardwareSection({b.blocks, b.properties, b.device, kEnglish, 0});
    // The label is checked first, so a shift in the item order shows up as such and not as a wrong
    // camera value.
    EXPECT_EQ(s.items[5].label, QStringLiteral("Cameras"));
    EXPECT_EQ(s.items[5].value, GetParam().expected);
    EXPECT_EQ(s.items[5].severity, GetParam().severity);
}

// A camera reported by the camera service is enough for Available, even without a feature line.
// Neither source naming one is an Issue.
INSTANTIATE_TEST_SUITE_P(Features, CameraItem, ::testing::Values(
    CameraCase{{"FrontOnly"}, "feature:android.hardware.camera.front", "", "Available", Ok},
    CameraCase{{"RearAndFront"}, "feature:android.hardware.camera\nfeature:android.hardware.camera.front", "", "Rear and front", Ok},
    CameraCase{{"RearOnly"}, "feature:android.hardware.camera\nfeature:android.hardware.camera.any", "", "Available", Ok},
    CameraCase{{"CameraServiceOnly"}, "", "Number of camera devices: 1", "Available", Ok},
    CameraCase{{"None"}, "feature:android.hardware.wifi", "", "Not found", Issue}),
    CaseName());

TEST(HardwareSection, EssentialPartsMissingAreIssuesAndTheScreenReadsItsLines)
{
    const Built b = fromOutput(u"__KRV_FEATURES__\nfeature:android.hardware.camera\n__KRV_DISPLAY__\n"
                               "Physical size: 1080x2340\nOverride size: 720x1560\nPhysical density: 450\nnoise\n");
    const InspectionSection s = DeviceSections::hardwareSection({b.blocks, b.properties, b.device, kEnglish, 0});
    // The first word of each screen line is dropped and the rest joined with bullets, so "Physical
    // size: 1080x2340" leaves "size: 1080x2340". The physical size and the override both appear,
    // and the noise line does not.
    EXPECT_EQ(s.items[0].value, QStringLiteral("size: 1080x2340 \u2022 size: 720x1560 \u2022 density: 450"));
    EXPECT_EQ(s.items[0].severity, Ok);
    // The camera feature makes the sixth item Ok. Of the parts not found, three are graded Issue
    // and two Warning.
    EXPECT_EQ(grades(s), (std::vector{Ok, Issue, Issue, Issue, Warn, Ok, Warn}));
    const Built empty = fromOutput(u"__KRV_DISPLAY__\n");
    const InspectionSection a = DeviceSections::hardwareSection({empty.blocks, empty.properties, empty.device, kArabic, 0});
    // A screen block without usable lines gives the translated word for unavailable and a Warning,
    // not an Issue: nothing was read, which does not prove the screen faulty.
    EXPECT_EQ(a.items[0].value, QStringLiteral("غير متاح"));
    EXPECT_EQ(a.items[0].severity, Warn);
}

TEST(InspectionReport, HoldsTheBuiltSectionsInPositionOrder)
{
    const QByteArray recorded = InspectionTestPaths::recorded("galaxy_a54.txt");
    // A recording that cannot be opened comes back empty, so the test stops here instead of
    // comparing a report made from nothing.
    ASSERT_FALSE(recorded.isEmpty());
    // The fixed day is 183 days after the phone's patch of 2024-06-01, which keeps that item Ok
    // whenever the test is run.
    const DeviceInspectionReport report = InspectionSections::reportFromOutput(
        QString::fromUtf8(recorded), {"R58W30KX1AB", "device", "SM_A546B", "a54xnsxx"}, kEnglish, localMs(2024, 12, 1));
    std::vector<InspectionSectionPosition> positions;
    for (const InspectionSection& s : report.sections)
        positions.push_back(s.position);
    std::vector<InspectionSectionPosition> expected;
    // Positions count from 1. The expected list is drawn from the builders that exist, so a
    // position without a builder is expected to be absent from the report, with no gap left for
    // it.
    for (int i = 1; i <= kInspectionSectionCount; ++i) {
        if (InspectionSections::builderAt(InspectionSectionPosition(i)))
            expected.push_back(InspectionSectionPosition(i));
    }
    EXPECT_EQ(positions, expected);
    ASSERT_GE(report.sections.size(), 3u);
    // The recorded phone is sound throughout these three sections.
    EXPECT_EQ(values(report.sections.front()),
              (QStringList{"samsung", "SM-A546B", "a54x", "14 (SDK 34)", "2024-06-01", "UP1A.231005.007.A546BXXS8CXF1",
                           "arm64-v8a,armeabi-v7a,armeabi", "R58W30KX1AB"}));
    for (const InspectionSection& s : report.sections) {
        if (s.position == InspectionSectionPosition::DeviceInfo || s.position == InspectionSectionPosition::Sensors
            || s.position == InspectionSectionPosition::Hardware) {
            // okCount equal to the number of items means that no item is a Warning or an Issue.
            // The title in the message tells which of the three sections failed.
            EXPECT_EQ(s.okCount(), int(s.items.size())) << s.title.toStdString();
        }
    }
    EXPECT_EQ(report.sections.back().items[5].value, QStringLiteral("Rear and front"));
}

// ---- what the page shows ------------------------------------------------------------------

struct ErrorCase : NamedCase
{
    QString text;
    QString expected;
};

class FriendlyError : public ::testing::TestWithParam<ErrorCase> {};

// The codes are found inside the text, behind the "Bad state: " prefix. When adb was not found,
// the lines after the code name the candidates tried and are kept under the message. A text
// without a known code is shown as it is, less the prefix.
TEST_P(FriendlyError, TheFirstMatchingCodeDecides)
{
    EXPECT_EQ(InspectionViewRules::friendlyError(GetParam().text, kEnglish, false), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, FriendlyError, ::testing::Values(
    ErrorCase{{"NotFoundWithCandidates"}, "Bad state: adb_not_found\nadb.exe: not found on PATH\nadb: exit 1",
              "ADB was not found. Install Android Platform Tools or add adb to PATH.\nadb.exe: not found on PATH\nadb: exit 1"},
    ErrorCase{{"NotFoundAlone"}, "Bad state: adb_not_found", "ADB was not found. Install Android Platform Tools or add adb to PATH."},
    ErrorCase{{"NoAuthorizedDevice"}, "Bad state: adb_no_authorized_device",
              "No authorized Android device. Connect it, enable USB Debugging, then accept the RSA prompt on the phone."},
    ErrorCase{{"Unauthorized"}, "Bad state: error: device unauthorized.",
              "The device is connected but unauthorized. Accept the authorization prompt on the phone."},
    ErrorCase{{"Timeout"}, "Bad state: adb_timeout", "ADB timed out. Reconnect the cable and try again."},
    ErrorCase{{"OtherTextLessItsPrefix"}, "Bad state: error: no devices/emulators found", "error: no devices/emulators found"}),
    CaseName());

TEST(FriendlyError, IsolatesEachCandidateInRightToLeftText)
{
    const QString message = InspectionViewRules::friendlyError(QStringLiteral("Bad state: adb_not_found\n/a/adb: x"), kArabic, true);
    // U+2066 and U+2069 open and close a left-to-right isolate. Without them a path inside Arabic
    // text can be displayed with its slashes and colon out of place.
    EXPECT_TRUE(message.endsWith(QStringLiteral("\n\u2066/a/adb: x\u2069")));
}

struct WidthCase : NamedCase
{
    qreal width;
    int columns;
};

class DashboardColumns : public ::testing::TestWithParam<WidthCase> {};

// Both steps include their own width: 819 still gives one column and 820 two, 1319 two and 1320
// three.
TEST_P(DashboardColumns, StepAt820And1320)
{
    EXPECT_EQ(InspectionViewRules::dashboardColumns(GetParam().width), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(Widths, DashboardColumns, ::testing::Values(
    WidthCase{{"W819"}, 819, 1}, WidthCase{{"W820"}, 820, 2}, WidthCase{{"W1319"}, 1319, 2}, WidthCase{{"W1320"}, 1320, 3}),
    CaseName());

TEST(InspectionLayout, CardWidthAndHeaderStep)
{
    // Three cards of 432 fill 1296 of 1320, leaving 24 for two gaps of 12. At 820 two cards of 404
    // leave 12 for the one gap.
    EXPECT_DOUBLE_EQ(InspectionViewRules::dashboardCardWidth(1320), 432.0);
    EXPECT_DOUBLE_EQ(InspectionViewRules::dashboardCardWidth(820), 404.0);
    EXPECT_FALSE(InspectionViewRules::headerSideBySide(899));
    EXPECT_TRUE(InspectionViewRules::headerSideBySide(900));
}

// Latin letters alone do not decide: one value begins with IMEI and still counts as not
// left-to-right because Arabic follows. Blanks or a bullet give no direction, so they are false as
// well.
TEST(ValueDirection, LatinSerialsAndPathsReadLeftToRightArabicNever)
{
    EXPECT_TRUE(InspectionViewRules::looksLtr(QStringLiteral("R58W30KX1AB")));
    EXPECT_TRUE(InspectionViewRules::looksLtr(QStringLiteral("/sdk/platform-tools/adb")));
    EXPECT_TRUE(InspectionViewRules::looksLtr(QStringLiteral("14 (SDK 34)")));
    EXPECT_FALSE(InspectionViewRules::looksLtr(QStringLiteral("موجود")));
    EXPECT_FALSE(InspectionViewRules::looksLtr(QStringLiteral("IMEI 1: 350123451234560 مطابق")));
    EXPECT_FALSE(InspectionViewRules::looksLtr(QStringLiteral("  ")));
    EXPECT_FALSE(InspectionViewRules::looksLtr(QStringLiteral("•")));
}

TEST(ImeiCopy, TakesEveryFifteenDigitRunOnlyUnderTheImeiLabel)
{
    // The second number has 19 digits. Its first 15 form a run, and the 1234 left over is too
    // short for another.
    const QString value = QStringLiteral("SIM 1: 350123451234560\nSIM 2: 3501234512345781234");
    EXPECT_EQ(InspectionViewRules::imeiRuns(value), (QStringList{"350123451234560", "350123451234578"}));
    EXPECT_TRUE(InspectionViewRules::canCopyImei(QStringLiteral("IMEI"), value));
    EXPECT_FALSE(InspectionViewRules::canCopyImei(QStringLiteral("Serial number"), value));
    // This number has 14 digits, one short of a run, so there is nothing to copy even under the
    // IMEI label.
    EXPECT_FALSE(InspectionViewRules::canCopyImei(QStringLiteral("IMEI"), QStringLiteral("35012345123456")));
    // The isolate goes around the digits and not the whole value, so the Arabic word keeps its own
    // direction.
    EXPECT_EQ(InspectionViewRules::displayedValue(QStringLiteral("مطابق 350123451234560"), true),
              QStringLiteral("مطابق \u2066350123451234560\u2069"));
}

} // namespace
