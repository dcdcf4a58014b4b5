#include "inspection/inspection_sections.h"

#include "inspection/sections/battery_section.h"
#include "inspection/sections/device_sections.h"
#include "inspection/sections/imei_section.h"
#include "inspection/sections/settings_sections.h"
#include "inspection/sections/system_sections.h"

#include <array>

namespace InspectionSections {

namespace {

// One builder per position, in report order. The sections of positions 2 to 9 come from their
// own files under sections/; each replaces its nullptr here.
constexpr std::array<InspectionSectionBuilder, kInspectionSectionCount> kBuilders{
    &DeviceSections::deviceInfoSection,  // 1 device information
    &ImeiSection::imeiSection, // 2 IMEI
    &BatterySection::batterySection, // 3 battery
    &SystemSections::storageSection, // 4 storage
    &SystemSections::memorySection, // 5 memory
    &SystemSections::cpuSection, // 6 CPU and thermal
    &SettingsSections::networkSection, // 7 network
    &SettingsSections::securitySection, // 8 security
    &SettingsSections::suspiciousAppsSection, // 9 suspicious apps
    &DeviceSections::sensorsSection,     // 10 sensors
    &DeviceSections::hardwareSection,    // 11 hardware
};

} // namespace

InspectionSectionBuilder builderAt(InspectionSectionPosition position)
{
    const int index = int(position) - 1;
    return index >= 0 && index < kInspectionSectionCount ? kBuilders[std::size_t(index)] : nullptr;
}

DeviceInspectionReport buildReport(const InspectionInput& input)
{
    DeviceInspectionReport report;
    for (int i = 0; i < kInspectionSectionCount; ++i) {
        if (const InspectionSectionBuilder build = kBuilders[std::size_t(i)]) {
            InspectionSection section = build(input);
            section.position = InspectionSectionPosition(i + 1);
            report.sections.push_back(std::move(section));
        }
    }
    return report;
}

DeviceInspectionReport reportFromOutput(const QString& output, const AdbDeviceInfo& device,
                                        const InspectionTranslate& tr, qint64 nowMs)
{
    const InspectionBlocks blocks = InspectionOutput::splitMarkedOutput(output);
    const InspectionProperties properties = InspectionOutput::parseGetprop(blocks.text(u"GETPROP"));
    return buildReport(InspectionInput{blocks, properties, device, tr, nowMs});
}

} // namespace InspectionSections
