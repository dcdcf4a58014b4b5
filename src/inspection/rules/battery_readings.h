#pragma once

#include "inspection/rules/inspection_report.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

// Readers of the battery service's report and of the power-supply files, and the texts and
// grades the battery section shows for them.
namespace BatteryReadings {

// "key: value" lines, both sides trimmed, split at the first colon; lines without one or
// starting with it are skipped. Keys keep their case ("Charge counter").
QHash<QString, QString> parseColonMap(QStringView text);

// Volts from volts, millivolts (above 100) or microvolts (above 100,000).
std::optional<double> batteryVoltage(const QString& reading);

// Degrees Celsius from degrees, tenths (above 100) or millidegrees (above 1,000).
std::optional<double> batteryTemperatureC(const QString& reading);

// Microampere-hours as a whole number of milliampere-hours ("2451 mAh"), or "Unavailable".
QString capacityLabel(const InspectionTranslate& tr, std::optional<double> chargeUah);

enum class ChargingSpeed { NotCharging, Unknown, Slow, Normal, Fast };

// The speed class of a current in microamperes while charging (status 2) or full (status 5):
// fast from 1,800 mA, normal from 700 mA, slow below.
ChargingSpeed chargingSpeed(std::optional<double> currentUa, std::optional<qint64> status);
QString chargingSpeedLabel(const InspectionTranslate& tr, std::optional<double> currentUa,
                           std::optional<qint64> status);

// The power-supply text as the phone wrote it when it gives one, else the service's code.
QString batteryStatusLabel(const InspectionTranslate& tr, std::optional<qint64> status,
                           const QString& supplyStatus);
QString batteryHealthLabel(const InspectionTranslate& tr, std::optional<qint64> health,
                           const QString& supplyHealth);
InspectionSeverity batteryHealthSeverity(std::optional<qint64> health, const QString& supplyHealth);

} // namespace BatteryReadings
