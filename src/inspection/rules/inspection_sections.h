#pragma once

#include "inspection/rules/adb_devices.h"
#include "inspection/rules/inspection_output.h"
#include "inspection/rules/inspection_report.h"

// What every section builder reads: the phone's blocks and properties, the device that was
// inspected, the language the report is made in and the time of the scan (epoch ms, from the
// platform clock, so a test can fix the date).
struct InspectionInput
{
    const InspectionBlocks& blocks;
    const InspectionProperties& properties;
    const AdbDeviceInfo& device;
    const InspectionTranslate& tr;
    qint64 nowMs = 0;
    // The output was cut short (past the cap on what is kept of it): a section whose blocks did
    // not all arrive whole shows "No data".
    bool outputCut = false;

    QString block(QStringView name) const { return blocks.text(name); }
};

using InspectionSectionBuilder = InspectionSection (*)(const InspectionInput&);

namespace InspectionSections {

// The builder of each position (1 to 11); null while that section is not built.
InspectionSectionBuilder builderAt(InspectionSectionPosition position);

// The blocks the section of a position reads ("GETPROP" standing for the properties).
const QStringList& blocksRead(InspectionSectionPosition position);

// Every section that has a builder, in position order.
DeviceInspectionReport buildReport(const InspectionInput& input);

// Splits the output, reads the properties and builds the report: the whole reading of one scan.
// `outputCut`: the output stopped at the cap on what is kept of it, so the report says so and
// the sections whose data did not all arrive show "No data".
DeviceInspectionReport reportFromOutput(const QString& output, const AdbDeviceInfo& device,
                                        const InspectionTranslate& tr, qint64 nowMs, bool outputCut = false);

} // namespace InspectionSections
