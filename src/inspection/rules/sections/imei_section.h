#pragma once

#include "inspection/rules/inspection_sections.h"

// Position 2 of the report: the IMEIs the phone reveals and whether they look genuine.
namespace ImeiSection {

InspectionSection imeiSection(const InspectionInput& input);

} // namespace ImeiSection
