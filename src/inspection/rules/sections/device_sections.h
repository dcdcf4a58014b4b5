#pragma once

#include "inspection/rules/inspection_sections.h"

// Positions 1, 10 and 11 of the report: what the phone says it is, its sensors and its
// hardware, read from the properties and the FEATURES, SENSORS, DISPLAY and CAMERA blocks.
namespace DeviceSections {

InspectionSection deviceInfoSection(const InspectionInput& input);
InspectionSection sensorsSection(const InspectionInput& input);
InspectionSection hardwareSection(const InspectionInput& input);

// "14 (SDK 34)", "14", "SDK 34", or empty when the phone gives neither.
QString androidVersionLabel(const InspectionProperties& properties);

// A patch of at most 365 days is ok, 366 to 730 days a warning, older an issue; a text that is
// not a year-month-day date is a warning, a future date ok. Days are counted in local time.
InspectionSeverity securityPatchSeverity(const QString& patch, qint64 nowMs);

// The size and density lines of `wm size` / `wm density` without "Physical " and "Override ",
// joined by " • "; "Unavailable" when there are none.
QString displayHardwareLabel(const InspectionTranslate& tr, const QString& displayBlock);

} // namespace DeviceSections
