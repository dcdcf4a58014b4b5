#pragma once

#include "inspection/rules/inspection_sections.h"

// Position 3 of the report: the battery, from the battery service's report (BATTERY) and the
// power-supply files (BATTERY_SYSFS). The service's values come first where both have one.
namespace BatterySection {

InspectionSection batterySection(const InspectionInput& input);

} // namespace BatterySection
