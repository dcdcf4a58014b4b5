#pragma once

#include "inspection/rules/inspection_sections.h"

// Positions 4 to 6 of the report: storage (DF), memory (MEMINFO) and the processor with the
// device's temperature (CPUINFO, CPUSTAT1, CPUSTAT2, THERMAL, MEMINFO and the chip properties).
namespace SystemSections {

InspectionSection storageSection(const InspectionInput& input);
InspectionSection memorySection(const InspectionInput& input);
InspectionSection cpuSection(const InspectionInput& input);

} // namespace SystemSections
