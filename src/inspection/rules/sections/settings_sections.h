#pragma once

#include "inspection/rules/inspection_sections.h"
#include "inspection/rules/package_readings.h"

#include <QtCore/QStringList>

// Positions 7 to 9 of the report: how the phone is set up rather than what it has. Its radios
// and SIM (FEATURES, SETTINGS, WIFI, properties), its security (SETTINGS, ROOT, LOCKSETTINGS,
// properties) and the apps that can watch or steer it (SETTINGS, DEVICE_POLICY,
// APP_OPS_OVERLAY, CONNECTIVITY, PACKAGES_3P, PACKAGE_TIMES).
namespace SettingsSections {

InspectionSection networkSection(const InspectionInput& input);
InspectionSection securitySection(const InspectionInput& input);
InspectionSection suspiciousAppsSection(const InspectionInput& input);

// "Supported and enabled", "Supported but disabled" or "Supported". The status line "Wifi is
// enabled" / "Wifi is disabled" (or "Wi-Fi is …") decides; without one, any "enabled" in the
// report, then any "disabled".
QString wifiStateLabel(const InspectionTranslate& tr, QStringView wifiBlock);

// "None", or the first six names one a line and "+ " with the count of the rest; a warning
// when there is any.
InspectionItem packageRiskItem(const InspectionTranslate& tr, const QString& icon, const QStringList& packages,
                               const QString& label);
InspectionItem packageRiskItem(const InspectionTranslate& tr, const QString& icon, const PackageSample& packages,
                               const QString& label);

} // namespace SettingsSections
