/*
 * Builds the inspection report by running one builder per section over the same parsed phone
 * output. reportFromOutput splits the output and reads the properties, then buildReport walks the
 * builder table, swaps in a "No data" item where a cut output left a section short, caps long
 * texts and appends the section. Two tables share one index, position minus one: kBuilders says
 * how a section is made, blocksRead which blocks it depends on. They have to stay in step with the
 * position enum and with each other.
 */
#include "inspection/rules/inspection_sections.h"

#include "inspection/rules/sections/battery_section.h"
#include "inspection/rules/sections/device_sections.h"
#include "inspection/rules/sections/imei_section.h"
#include "inspection/rules/sections/settings_sections.h"
#include "inspection/rules/sections/system_sections.h"

#include <array>

using namespace Qt::StringLiterals;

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

// When a builder starts reading another block, its row here must gain that name. arrivedWhole
// checks only the listed blocks, so an unlisted one that was cut off would be graded as if it had
// arrived.
const QStringList& blocksRead(InspectionSectionPosition position)
{
    static const std::array<QStringList, kInspectionSectionCount> kBlocks{
        QStringList{u"GETPROP"_s},                                                             // 1
        QStringList{u"IMEI"_s, u"GETPROP"_s},                                                  // 2
        QStringList{u"BATTERY"_s, u"BATTERY_SYSFS"_s},                                         // 3
        QStringList{u"DF"_s},                                                                  // 4
        QStringList{u"MEMINFO"_s},                                                             // 5
        QStringList{u"CPUINFO"_s, u"CPUSTAT1"_s, u"CPUSTAT2"_s, u"THERMAL"_s, u"MEMINFO"_s, u"GETPROP"_s},  // 6
        QStringList{u"FEATURES"_s, u"SETTINGS"_s, u"WIFI"_s, u"GETPROP"_s},                    // 7
        QStringList{u"SETTINGS"_s, u"ROOT"_s, u"LOCKSETTINGS"_s, u"GETPROP"_s},                // 8
        QStringList{u"SETTINGS"_s, u"DEVICE_POLICY"_s, u"APP_OPS_OVERLAY"_s, u"CONNECTIVITY"_s,
                    u"PACKAGES_3P"_s, u"PACKAGE_TIMES"_s},                                     // 9
        QStringList{u"FEATURES"_s, u"SENSORS"_s},                                              // 10
        QStringList{u"FEATURES"_s, u"DISPLAY"_s, u"CAMERA"_s},                                 // 11
    };
    // Returned for a position outside 1 to 11, so the result is a valid reference in that case
    // too.
    static const QStringList none;
    const int index = int(position) - 1;
    return index >= 0 && index < kInspectionSectionCount ? kBlocks[std::size_t(index)] : none;
}

namespace {

// A card shows at most four lines of a finding and three of a note; what a phone prints can be
// megabytes on one line, which the view would still lay out whole.
constexpr qsizetype kShownTextCap = 2000;

// The cap applies to value and note, not to the label. A value of 5000 characters becomes 2000 and
// an ellipsis, 2001 in all.
void capShownTexts(InspectionSection& section)
{
    for (InspectionItem& item : section.items) {
        if (item.value.size() > kShownTextCap)
            item.value = item.value.left(kShownTextCap) + u'…';
        if (item.note.size() > kShownTextCap)
            item.note = item.note.left(kShownTextCap) + u'…';
    }
}

// Whether every block a section reads arrived whole: its marker came, and the output did not
// stop inside it.
bool arrivedWhole(const InspectionInput& input, InspectionSectionPosition position)
{
    for (const QString& name : blocksRead(position)) {
        // The block started last may lack its end, so it counts as incomplete even if the cut fell
        // exactly behind it. With a cut inside WIFI, network fails on WIFI and security on the
        // absent ROOT, while battery, whose blocks came earlier, keeps its findings.
        if (!input.blocks.contains(name) || input.blocks.currentName() == name)
            return false;
    }
    return true;
}

// Title, icon and colour stay as the builder set them; only the items are replaced, so nothing
// graded from partial data remains.
InspectionSection withoutData(InspectionSection section, const InspectionTranslate& tr)
{
    section.noData = true;
    section.items = {InspectionItem{tr(u"لا توجد بيانات"_s, u"No data"_s),
                                    tr(u"انقطعت مخرجات الهاتف قبل وصول بيانات هذا القسم."_s,
                                       u"The phone's output was cut before this section's data arrived."_s),
                                    InspectionSeverity::Warning, u"info"_s, QString()}};
    return section;
}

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
            const auto position = InspectionSectionPosition(i + 1);
            // The builder runs even on a cut output, because the section's heading comes from it.
            // The position is then set from the table index, whatever the builder put there.
            InspectionSection section = build(input);
            section.position = position;
            // Without outputCut a missing block does not lead to "No data"; the builder's own
            // result stands.
            if (input.outputCut && !arrivedWhole(input, position))
                section = withoutData(std::move(section), input.tr);
            capShownTexts(section);
            report.sections.push_back(std::move(section));
        }
    }
    report.outputCut = input.outputCut;
    return report;
}

DeviceInspectionReport reportFromOutput(const QString& output, const AdbDeviceInfo& device,
                                        const InspectionTranslate& tr, qint64 nowMs, bool outputCut)
{
    const InspectionBlocks blocks = InspectionOutput::splitMarkedOutput(output);
    const InspectionProperties properties = InspectionOutput::parseGetprop(blocks.text(u"GETPROP"));
    // InspectionInput holds references, here to locals of this function, so a builder must not
    // keep the input or its address beyond the call.
    return buildReport(InspectionInput{blocks, properties, device, tr, nowMs, outputCut});
}

} // namespace InspectionSections
