/*
 * Runs whole scans of two recorded phones through AdbInspectionService against a fake adb and
 * compares the reports with tables of expected findings. A test picks a phone and a language; the
 * fixture loads the fake with that phone's device list and shell output before the service starts.
 * The English tests check a table first and then some item notes, which the tables do not hold.
 * The Arabic test reads items by index, since most labels it meets change with the language.
 */
#include "inspection/adb_inspection_service.h"
#include "inspection/rules/inspection_sections.h"

#include "inspection_test_paths.h"
#include "section_input.h"
#include "support/fake_adb_scenario.h"
#include "support/required_part.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Names of this file's own: the test units are compiled in batches.
namespace {
namespace recorded_phones_test {

using enum InspectionSeverity;

// The whole road of a scan: the fake adb lists the phone and prints its recorded output, and the
// service's `inspect` sends the script, cuts the output into blocks and builds the report in
// `language`.
class RecordedPhones : public ::testing::Test
{
protected:
    // The fake is a member, so it has been constructed by the time SetUp runs and can be asked
    // whether it is ready. The message names the program that was to be copied, which points to a
    // missing build product rather than to a fault in the rules.
    void SetUp() override
    {
        if (!fake.isReady())
            KORVANTA_REAL_PART_MISSING("the fake adb could not be copied from "
                                       << InspectionTestPaths::fakeAdbProgram().toStdString());
    }

    // Everything the fake will answer has to be set before the service runs. The recording is
    // passed on as raw bytes, so its line endings and any odd characters reach the service's own
    // decoding.
    DeviceInspectionReport inspect(const char* file, const QByteArray& devices, const QString& language)
    {
        fake.setDevices(devices);
        fake.setShell(InspectionTestPaths::recorded(file));
        AdbInspectionService service(std::make_shared<QtChildProcessRunner>(), fake.environment());
        // The language is captured by value, so the translator holds its own copy for as long as
        // the service keeps calling it.
        const InspectionTranslate tr = [language](const QString& ar, const QString& en) {
            return translate(language, ar, en);
        };
        // waitFor runs the event loop until the scan's task has finished. Returning the task
        // itself would not do, because the service is a local object and would be gone before the
        // child process answered.
        return QCoro::waitFor(service.inspect(tr, QString()));
    }

    // The list ends its lines in a carriage return and line feed and closes with an empty line, so
    // the parser has to cope with both on the way to the one ready phone.
    DeviceInspectionReport redmiNote8(const QString& language)
    {
        return inspect("redmi_note8_rooted.txt",
                       "List of devices attached\r\n7a3c91d2       device usb:1-1 product:ginkgo model:Redmi_Note_8 "
                       "transport_id:2\r\n\r\n",
                       language);
    }

    // The serial and model given here must fit the phone in the recording, since a report can draw
    // on both the device list and the shell output.
    DeviceInspectionReport galaxyA54(const QString& language)
    {
        return inspect("galaxy_a54.txt",
                       "List of devices attached\r\nR58W30KX1AB    device usb:1-1 product:a54xnsxx model:SM_A546B "
                       "transport_id:3\r\n\r\n",
                       language);
    }

    // GoogleTest makes a new fixture object for each test, so one test's device list and shell
    // output do not carry over into the next.
    FakeAdbScenario fake{InspectionTestPaths::fakeAdbProgram()};
};

// The pointer leads into the report's own list, so it is valid only while that report lives and
// stays unchanged. Keep the report in a variable and do not pass a temporary. A position that is
// not in the report gives nullptr.
const InspectionSection* sectionAt(const DeviceInspectionReport& report, InspectionSectionPosition position)
{
    for (const InspectionSection& section : report.sections) {
        if (section.position == position)
            return &section;
    }
    return nullptr;
}

// One expected item of a report: where it stands, what it is called, what it shows and how it is
// graded.
struct Finding
{
    InspectionSectionPosition position;
    // The English label, used to look the item up. The tables therefore fit reports made in
    // English and not the Arabic one.
    const char* label;
    // UTF-8 text compared whole, so for a list the order of its lines counts too. The Redmi's
    // unknown-source apps show the form of a long list: six packages, then "+ 1" for the one left
    // over.
    const char* value;
    // Stated for each row because the wording does not settle it. "Not confirmed" is Ok for Find
    // My Device, while "Unavailable" is a Warning for the SIM state, and the Redmi's CPU usage of
    // 83% is still Ok.
    InspectionSeverity grade;
};

// A Redmi Note 8 brought in for a check: rooted with Magisk, its bootloader open, a monitoring
// app with accessibility and admin rights, a VPN, Wi-Fi off, a worn battery charging slowly.
const Finding kRedmiNote8[] = {
    {InspectionSectionPosition::Imei, "Check result", "Cannot verify", Warning},
    {InspectionSectionPosition::Imei, "IMEI", "Unavailable", Warning},
    {InspectionSectionPosition::Imei, "TAC", "Unavailable", Warning},
    {InspectionSectionPosition::Imei, "Number format", "Unavailable", Warning},
    {InspectionSectionPosition::Battery, "Battery level", "67%", Ok},
    {InspectionSectionPosition::Battery, "Battery Health", "Good", Ok},
    {InspectionSectionPosition::Battery, "Current capacity", "2710 mAh", Ok},
    {InspectionSectionPosition::Battery, "Design capacity", "4000 mAh • 83%", Warning},
    {InspectionSectionPosition::Battery, "Charge cycles", "1034", Warning},
    {InspectionSectionPosition::Battery, "Temperature", "43.5°C", Warning},
    {InspectionSectionPosition::Battery, "Voltage", "4.21V", Ok},
    {InspectionSectionPosition::Battery, "Charging state", "Charging", Ok},
    {InspectionSectionPosition::Battery, "Charging speed", "Slow (452 mA)", Warning},
    {InspectionSectionPosition::Storage, "Total size", "49.6 GB", Ok},
    {InspectionSectionPosition::Storage, "Used", "45.3 GB", Warning},
    {InspectionSectionPosition::Storage, "Free", "4.3 GB", Warning},
    {InspectionSectionPosition::Storage, "Usage percent", "92%", Warning},
    {InspectionSectionPosition::Memory, "Total", "3.6 GB", Ok},
    {InspectionSectionPosition::Memory, "Used", "3.4 GB", Warning},
    {InspectionSectionPosition::Memory, "Available", "260 MB", Warning},
    {InspectionSectionPosition::Cpu, "Processor name", "trinket", Ok},
    {InspectionSectionPosition::Cpu, "Core count", "8", Ok},
    {InspectionSectionPosition::Cpu, "Current CPU usage", "83%", Ok},
    {InspectionSectionPosition::Cpu, "RAM consumption", "93%", Ok},
    {InspectionSectionPosition::Cpu, "Device temperature", "46.2°C", Warning},
    {InspectionSectionPosition::Network, "Wi\u2011Fi", "Supported but disabled", Ok},
    {InspectionSectionPosition::Network, "Bluetooth", "Supported", Ok},
    {InspectionSectionPosition::Network, "GPS", "Supported but location is off", Warning},
    {InspectionSectionPosition::Network, "NFC", "Not found", Warning},
    {InspectionSectionPosition::Network, "SIM state", "READY,ABSENT", Ok},
    {InspectionSectionPosition::Network, "Network type", "LTE,Unknown", Ok},
    {InspectionSectionPosition::Security, "Root", "Detected", Issue},
    {InspectionSectionPosition::Security, "Bootloader", "Unlocked", Issue},
    {InspectionSectionPosition::Security, "USB Debugging", "Enabled", Warning},
    {InspectionSectionPosition::Security, "Developer Options", "Enabled", Warning},
    {InspectionSectionPosition::Security, "Screen Lock", "Disabled", Issue},
    {InspectionSectionPosition::Security, "Find My Device", "Not confirmed", Ok},
    {InspectionSectionPosition::SuspiciousApps, "Accessibility Service", "com.wifi.monitor.pro", Warning},
    {InspectionSectionPosition::SuspiciousApps, "Device Admin",
     "com.wifi.monitor.pro\nmdm.receivers.MdmDeviceAdminReceiver\nreceiver.AdminReceiver", Warning},
    {InspectionSectionPosition::SuspiciousApps, "Overlay", "com.facebook.orca\ncom.lock.applocker", Warning},
    {InspectionSectionPosition::SuspiciousApps, "VPN", "com.fastvpn.free", Warning},
    {InspectionSectionPosition::SuspiciousApps, "Recently installed apps",
     "com.fastvpn.free\ncom.wifi.monitor.pro\ncom.cleaner.booster\ncom.topjohnwu.magisk\ncom.lock.applocker", Ok},
    {InspectionSectionPosition::SuspiciousApps, "Unknown-source apps",
     "com.wifi.monitor.pro\ncom.fastvpn.free\ncom.lock.applocker\norg.telegram.messenger\ncom.cleaner.booster\n"
     "com.snaptube.premium\n+ 1",
     Warning},
};

// A Galaxy A54 as a customer brings it: sound, charging slowly on a computer's USB port, its
// SIM properties not given, and IMEIs whose check digits do not add up (the phone service's two
// and a third, different one in the last subscriber reply).
const Finding kGalaxyA54[] = {
    {InspectionSectionPosition::Imei, "Check result", "Suspicious or fake", Issue},
    {InspectionSectionPosition::Imei, "IMEI", "350123451234560\n350123451234578\n350123451234780", Issue},
    {InspectionSectionPosition::Imei, "TAC", "35012345", Issue},
    {InspectionSectionPosition::Imei, "Number format",
     "350123451234560 invalid\n350123451234578 invalid\n350123451234780 invalid", Issue},
    {InspectionSectionPosition::Battery, "Battery level", "78%", Ok},
    {InspectionSectionPosition::Battery, "Battery Health", "Good", Ok},
    {InspectionSectionPosition::Battery, "Current capacity", "3871 mAh", Ok},
    {InspectionSectionPosition::Battery, "Design capacity", "4855 mAh • 95%", Ok},
    {InspectionSectionPosition::Battery, "Charge cycles", "214", Ok},
    {InspectionSectionPosition::Battery, "Temperature", "31.2°C", Ok},
    {InspectionSectionPosition::Battery, "Voltage", "4.11V", Ok},
    {InspectionSectionPosition::Battery, "Charging state", "Charging", Ok},
    {InspectionSectionPosition::Battery, "Charging speed", "Slow (412 mA)", Warning},
    {InspectionSectionPosition::Storage, "Total size", "108 GB", Ok},
    {InspectionSectionPosition::Storage, "Used", "58.6 GB", Ok},
    {InspectionSectionPosition::Storage, "Free", "49.7 GB", Ok},
    {InspectionSectionPosition::Storage, "Usage percent", "55%", Ok},
    {InspectionSectionPosition::Memory, "Total", "7.3 GB", Ok},
    {InspectionSectionPosition::Memory, "Used", "4.3 GB", Ok},
    {InspectionSectionPosition::Memory, "Available", "3.0 GB", Ok},
    {InspectionSectionPosition::Cpu, "Processor name", "s5e8835", Ok},
    {InspectionSectionPosition::Cpu, "Core count", "2", Ok},
    {InspectionSectionPosition::Cpu, "Current CPU usage", "29%", Ok},
    {InspectionSectionPosition::Cpu, "RAM consumption", "59%", Ok},
    {InspectionSectionPosition::Cpu, "Device temperature", "33.4°C", Ok},
    {InspectionSectionPosition::Network, "Wi\u2011Fi", "Supported and enabled", Ok},
    {InspectionSectionPosition::Network, "Bluetooth", "Supported and enabled", Ok},
    {InspectionSectionPosition::Network, "GPS", "Supported", Ok},
    {InspectionSectionPosition::Network, "NFC", "Supported", Ok},
    {InspectionSectionPosition::Network, "SIM state", "Unavailable", Warning},
    {InspectionSectionPosition::Network, "Network type", "Unavailable", Warning},
    {InspectionSectionPosition::Security, "Root", "Not detected", Ok},
    {InspectionSectionPosition::Security, "Bootloader", "Not confirmed", Ok},
    {InspectionSectionPosition::Security, "USB Debugging", "Enabled", Warning},
    {InspectionSectionPosition::Security, "Developer Options", "Enabled", Warning},
    {InspectionSectionPosition::Security, "Screen Lock", "Enabled or not confirmed", Ok},
    {InspectionSectionPosition::Security, "Find My Device", "Not confirmed", Ok},
    {InspectionSectionPosition::SuspiciousApps, "Accessibility Service", "None", Ok},
    {InspectionSectionPosition::SuspiciousApps, "Device Admin", "None", Ok},
    {InspectionSectionPosition::SuspiciousApps, "Overlay", "com.whatsapp", Warning},
    {InspectionSectionPosition::SuspiciousApps, "VPN", "None", Ok},
    {InspectionSectionPosition::SuspiciousApps, "Recently installed apps",
     "com.example.cleaner\ncom.zhiliaoapp.musically\ncom.instagram.android\ncom.whatsapp", Ok},
    {InspectionSectionPosition::SuspiciousApps, "Unknown-source apps", "com.example.cleaner", Warning},
};

// The tables hold no rows for the device information, sensor and hardware sections; for those this
// checks presence and place alone. The function returns void because the ASSERT macros need that,
// and a failed one leaves this function but not the test that called it.
void expectFindings(const DeviceInspectionReport& report, std::span<const Finding> findings)
{
    // The size is settled first because the loop below indexes the list by position. Going on with
    // a shorter report would read past its end.
    ASSERT_EQ(report.sections.size(), size_t(kInspectionSectionCount));
    for (int position = 1; position <= kInspectionSectionCount; ++position)
        EXPECT_EQ(int(report.sections[size_t(position - 1)].position), position);
    for (const Finding& finding : findings) {
        const InspectionSection* section = sectionAt(report, finding.position);
        // An ASSERT and not an EXPECT, as the next line dereferences the pointer.
        ASSERT_NE(section, nullptr);
        // The labels hold characters beyond ASCII, such as the non-breaking hyphen in Wi‑Fi, so
        // they must be decoded as UTF-8 to match.
        const InspectionItem& item = itemOf(*section, QString::fromUtf8(finding.label));
        // The label is added to the message because the rows share this one line; without it a
        // failure would not say which item was wrong.
        EXPECT_EQ(item.value, QString::fromUtf8(finding.value)) << finding.label;
        EXPECT_EQ(item.severity, finding.grade) << finding.label;
    }
}

TEST_F(RecordedPhones, RedmiNote8ReadsAsRootedUnlockedAndWatched)
{
    const DeviceInspectionReport report = redmiNote8(u"en"_s);
    expectFindings(report, kRedmiNote8);
    // The reference points into the local report, which outlives it. expectFindings has already
    // looked this section up through the table's rows.
    const InspectionSection& security = *sectionAt(report, InspectionSectionPosition::Security);
    // The table says that root was detected; the note says by which sign, here the su binary.
    EXPECT_EQ(itemOf(security, u"Root"_s).note, u"su binary"_s);
    const InspectionSection& apps = *sectionAt(report, InspectionSectionPosition::SuspiciousApps);
    // The note repeats the five packages of the value with their dates, newest first, from
    // 2024/05/28 down to 2024/03/02. The value carries no dates, so the note is where the order
    // can be checked against them.
    EXPECT_EQ(itemOf(apps, u"Recently installed apps"_s).note,
              u"com.fastvpn.free • 2024/05/28\ncom.wifi.monitor.pro • 2024/05/28\ncom.cleaner.booster • 2024/05/27\n"
              "com.topjohnwu.magisk • 2024/05/20\ncom.lock.applocker • 2024/03/02"_s);
}

// The Luhn sum of 350123451234560 is 43: the doubled digits give 25 and the others 18. A valid
// number ends on a multiple of 10, so this one fails; the other two sum to 53 and 49. All three
// begin with 35012345, which is why the TAC row shows a single value.
TEST_F(RecordedPhones, GalaxyA54ReadsAsSoundWithImeisThatFailTheirCheckDigit)
{
    const DeviceInspectionReport report = galaxyA54(u"en"_s);
    expectFindings(report, kGalaxyA54);
    const InspectionSection& imei = *sectionAt(report, InspectionSectionPosition::Imei);
    // This note names where the numbers came from, while the reasons for the verdict stand in the
    // note of the first item.
    EXPECT_EQ(itemOf(imei, u"IMEI"_s).note, u"ADB phone service"_s);
    // The faults are shown; the doubt about a third IMEI is not.
    EXPECT_EQ(imei.items[0].note, u"IMEI 350123451234560 failed the Luhn check.\nIMEI 350123451234578 failed the Luhn "
                                  "check.\nIMEI 350123451234780 failed the Luhn check."_s);
}

// Uses the Redmi because its IMEI could not be read, which leads to the explanation and not to a
// list of numbers. Items are taken by index, so a change of order in these sections has to be
// followed here.
TEST_F(RecordedPhones, ArabicReportGivesTheArabicReasonsForAHiddenImei)
{
    const DeviceInspectionReport report = redmiNote8(u"ar"_s);
    const InspectionSection& imei = *sectionAt(report, InspectionSectionPosition::Imei);
    EXPECT_EQ(imei.title, u"فحص IMEI"_s);
    EXPECT_EQ(imei.items[0].label, u"نتيجة الفحص"_s);
    EXPECT_EQ(imei.items[0].value, u"غير قابل للتحقق"_s);
    // The note has two sentences on lines of their own: that the system did not allow the IMEI to
    // be read through adb, and that this is common on recent Android and does not mean the number
    // is fake.
    EXPECT_EQ(imei.items[0].note, u"لم يسمح النظام بقراءة IMEI عبر ADB.\n"
                                  "هذا شائع في إصدارات Android الحديثة ولا يعني أن الرقم مزيف."_s);
    // Not every label is translated. IMEI reads the same in both languages, and so does Battery
    // Health below.
    EXPECT_EQ(imei.items[1].label, u"IMEI"_s);
    const InspectionSection& battery = *sectionAt(report, InspectionSectionPosition::Battery);
    EXPECT_EQ(battery.items[1].label, u"Battery Health"_s);
    // The word for slow is translated, but the figure and its unit stay as in the English report,
    // 452 mA.
    EXPECT_EQ(battery.items.back().value, u"بطيء (452 mA)"_s);
    // The grade equals the English table's row for charging speed, so changing the language leaves
    // the judgement alone.
    EXPECT_EQ(battery.items.back().severity, Warning);
    const InspectionSection& network = *sectionAt(report, InspectionSectionPosition::Network);
    // The hyphen is U+2011, which does not break across lines; an ordinary hyphen typed here would
    // not compare equal.
    EXPECT_EQ(network.items[0].label, u"Wi\u2011Fi"_s);
    EXPECT_EQ(network.items[0].value, u"مدعوم لكنه متوقف"_s);
}

} // namespace recorded_phones_test
} // namespace
