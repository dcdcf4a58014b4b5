/*
 * Turns two text blocks of the phone's answers, the battery service's report and the power-supply
 * files, into one graded section of the report. Both blocks become key-value maps, each reading is
 * taken from one map or from the first that has it, and the readings are then graded and written
 * out as rows. Readings stay optional until the last step, so a missing one still gets its row,
 * with the text for an empty value. No state outlives the call.
 */
#include "inspection/rules/sections/battery_section.h"

#include "inspection/rules/battery_readings.h"
#include "inspection/rules/inspection_numbers.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace BatterySection {

using namespace BatteryReadings;
using InspectionOutput::firstNonEmpty;

InspectionSection batterySection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const QHash<QString, QString> service = parseColonMap(input.block(u"BATTERY"));
    const QHash<QString, QString> supply = InspectionOutput::parseEqualsMap(input.block(u"BATTERY_SYSFS"));
    auto serviceValue = [&service](const char16_t* key) { return service.value(QString::fromUtf16(key)); };
    auto supplyValue = [&supply](const char16_t* key) { return supply.value(QString::fromUtf16(key)); };

    const std::optional<double> level = parseDouble(firstNonEmpty({serviceValue(u"level"), supplyValue(u"capacity")}));
    // Health and status are kept as a pair, the service's number and the supply file's text,
    // because the label helpers take both forms. The charging speed is judged from the service's
    // status alone.
    const std::optional<qint64> health = parseInt(serviceValue(u"health"));
    const QString supplyHealth = supplyValue(u"health");
    const std::optional<qint64> status = parseInt(serviceValue(u"status"));
    const QString supplyStatus = supplyValue(u"status");
    const std::optional<double> counter =
        parseDouble(firstNonEmpty({serviceValue(u"Charge counter"), supplyValue(u"charge_counter")}));
    const std::optional<double> full = parseDouble(supplyValue(u"charge_full"));
    const std::optional<double> design = parseDouble(supplyValue(u"charge_full_design"));
    const std::optional<qint64> cycles = parseInt(supplyValue(u"cycle_count"));
    const std::optional<double> temperature =
        batteryTemperatureC(firstNonEmpty({serviceValue(u"temperature"), supplyValue(u"temp")}));
    const std::optional<double> voltage = batteryVoltage(
        firstNonEmpty({serviceValue(u"voltage"), supplyValue(u"voltage_now"), supplyValue(u"voltage_avg")}));
    const std::optional<double> current =
        parseDouble(firstNonEmpty({supplyValue(u"current_now"), supplyValue(u"current_avg")}));

    // Measured from charge_full and not from the charge counter, which falls as the battery
    // drains. A full charge of 4,000,000 against a design of 5,000,000 gives 80. Zero or negative
    // readings leave it empty, which also keeps the division from meeting a zero.
    std::optional<double> capacityPercent;
    if (full && design && *full > 0 && *design > 0)
        capacityPercent = *full * 100 / *design;

    using enum InspectionSeverity;
    // The empty case must come first, since the later ones dereference the value. The limits are
    // exclusive: 79.9 is an Issue, 80 a Warning, 88 is Ok.
    const InspectionSeverity capacityGrade = !capacityPercent  ? Warning
                                             : *capacityPercent < 80 ? Issue
                                             : *capacityPercent < 88 ? Warning
                                                                     : Ok;
    // Here the limits are inclusive: 42 is already a Warning and 48 an Issue. A missing
    // temperature is a Warning.
    const InspectionSeverity temperatureGrade = !temperature         ? Warning
                                                : *temperature >= 48 ? Issue
                                                : *temperature >= 42 ? Warning
                                                                     : Ok;
    // A missing level or voltage stays Ok, while a missing cycle count is a Warning. The grade
    // uses the unrounded level, so 14.6 is shown as 15% and still warns.
    const InspectionSeverity levelGrade = level && *level < 15 ? Warning : Ok;
    const InspectionSeverity cycleGrade = !cycles || *cycles > 900 ? Warning : Ok;
    const InspectionSeverity voltageGrade = voltage && (*voltage < 3.45 || *voltage > 4.5) ? Warning : Ok;
    // Graded from the speed class, not from its words: the Sorani text of "Slow" is not "Slow".
    const InspectionSeverity speedGrade = chargingSpeed(current, status) == ChargingSpeed::Slow ? Warning : Ok;

    const QString unavailable = InspectionItems::displayValue(QString(), tr);
    // Three outcomes: no design value gives the unavailable text, a design value alone gives the
    // capacity, and both readings add the percentage after a bullet. The capacity grade goes on
    // this row, so a design value without a percentage carries a Warning.
    QString designValue = unavailable;
    if (design) {
        designValue = capacityLabel(tr, design);
        if (capacityPercent)
            designValue += u" \u2022 "_s + fixedDecimals(*capacityPercent, 0) + u'%';
    }

    InspectionSection section;
    section.position = InspectionSectionPosition::Battery;
    section.title = tr(u"البطارية"_s, u"Battery"_s);
    section.icon = u"battery-full"_s;
    section.color = 0xFF16A34A;
    // Each row is filled by position: label, value, severity, icon, note. The vector keeps this
    // order.
    section.items = {
        {tr(u"نسبة البطارية"_s, u"Battery level"_s),
         level ? QString::number(qint64(std::round(*level))) + u'%' : unavailable, levelGrade,
         u"battery-medium"_s, QString()},
        {u"Battery Health"_s, batteryHealthLabel(tr, health, supplyHealth),
         batteryHealthSeverity(health, supplyHealth), u"heart"_s, QString()},
        {tr(u"السعة الحالية"_s, u"Current capacity"_s), capacityLabel(tr, counter ? counter : full),
         !counter && !full ? Warning : Ok, u"battery-full"_s, QString()},
        {tr(u"السعة التصميمية"_s, u"Design capacity"_s), designValue, capacityGrade, u"layers"_s, QString()},
        {tr(u"عدد دورات الشحن"_s, u"Charge cycles"_s), cycles ? QString::number(*cycles) : unavailable,
         cycleGrade, u"refresh"_s, QString()},
        {tr(u"درجة الحرارة"_s, u"Temperature"_s),
         temperature ? fixedDecimals(*temperature, 1) + u"°C"_s : unavailable, temperatureGrade,
         u"thermometer"_s, QString()},
        {tr(u"الفولتية"_s, u"Voltage"_s), voltage ? fixedDecimals(*voltage, 2) + u'V' : unavailable,
         voltageGrade, u"zap"_s, QString()},
        {tr(u"حالة الشحن"_s, u"Charging state"_s), batteryStatusLabel(tr, status, supplyStatus), Ok,
         u"battery-charging"_s, QString()},
        {tr(u"سرعة الشحن"_s, u"Charging speed"_s), chargingSpeedLabel(tr, current, status), speedGrade,
         u"gauge"_s, QString()},
    };
    return section;
}

} // namespace BatterySection
