#include "inspection/inspection_sections.h"

#include "section_input.h"
#include "support/named_case.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using enum InspectionSeverity;

QString recordedOutput(const char* file)
{
    QFile recording(QStringLiteral(KORVANTA_INSPECTION_DATA "/") + QString::fromUtf8(file));
    EXPECT_TRUE(recording.open(QIODevice::ReadOnly)) << file;
    return QString::fromUtf8(recording.readAll());
}

DeviceInspectionReport reportOf(const char* file, const QString& language)
{
    const InspectionTranslate tr = [language](const QString& ar, const QString& en) {
        return translate(language, ar, en);
    };
    const AdbDeviceInfo device{u"7a3c91d2"_s, u"device"_s, u"Redmi_Note_8"_s, u"ginkgo"_s};
    return InspectionSections::reportFromOutput(recordedOutput(file), device, tr, 1'765'000'000'000);
}

const InspectionSection* sectionAt(const DeviceInspectionReport& report, InspectionSectionPosition position)
{
    for (const InspectionSection& section : report.sections) {
        if (section.position == position)
            return &section;
    }
    return nullptr;
}

struct Finding
{
    InspectionSectionPosition position;
    const char* label;
    const char* value;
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

TEST(RecordedPhones, RedmiNote8ReadsAsRootedUnlockedAndWatched)
{
    const DeviceInspectionReport report = reportOf("redmi_note8_rooted.txt", u"en"_s);
    ASSERT_EQ(report.sections.size(), size_t(kInspectionSectionCount));
    for (int position = 1; position <= kInspectionSectionCount; ++position)
        EXPECT_EQ(int(report.sections[size_t(position - 1)].position), position);
    for (const Finding& finding : kRedmiNote8) {
        const InspectionSection* section = sectionAt(report, finding.position);
        ASSERT_NE(section, nullptr);
        const InspectionItem& item = itemOf(*section, QString::fromUtf8(finding.label));
        EXPECT_EQ(item.value, QString::fromUtf8(finding.value)) << finding.label;
        EXPECT_EQ(item.severity, finding.grade) << finding.label;
    }
    const InspectionSection& security = *sectionAt(report, InspectionSectionPosition::Security);
    EXPECT_EQ(itemOf(security, u"Root"_s).note, u"su binary"_s);
    const InspectionSection& apps = *sectionAt(report, InspectionSectionPosition::SuspiciousApps);
    EXPECT_EQ(itemOf(apps, u"Recently installed apps"_s).note,
              u"com.fastvpn.free • 2024/05/28\ncom.wifi.monitor.pro • 2024/05/28\ncom.cleaner.booster • 2024/05/27\n"
              "com.topjohnwu.magisk • 2024/05/20\ncom.lock.applocker • 2024/03/02"_s);
}

TEST(RecordedPhones, ArabicReportGivesTheArabicReasonsForAHiddenImei)
{
    const DeviceInspectionReport report = reportOf("redmi_note8_rooted.txt", u"ar"_s);
    const InspectionSection& imei = *sectionAt(report, InspectionSectionPosition::Imei);
    EXPECT_EQ(imei.title, u"فحص IMEI"_s);
    EXPECT_EQ(imei.items[0].label, u"نتيجة الفحص"_s);
    EXPECT_EQ(imei.items[0].value, u"غير قابل للتحقق"_s);
    EXPECT_EQ(imei.items[0].note, u"لم يسمح النظام بقراءة IMEI عبر ADB.\n"
                                  "هذا شائع في إصدارات Android الحديثة ولا يعني أن الرقم مزيف."_s);
    EXPECT_EQ(imei.items[1].label, u"IMEI"_s);
    const InspectionSection& battery = *sectionAt(report, InspectionSectionPosition::Battery);
    EXPECT_EQ(battery.items[1].label, u"Battery Health"_s);
    EXPECT_EQ(battery.items.back().value, u"بطيء (452 mA)"_s);
    EXPECT_EQ(battery.items.back().severity, Warning);
    const InspectionSection& network = *sectionAt(report, InspectionSectionPosition::Network);
    EXPECT_EQ(network.items[0].label, u"Wi\u2011Fi"_s);
    EXPECT_EQ(network.items[0].value, u"مدعوم لكنه متوقف"_s);
}

} // namespace
