/*
 * Converts raw battery readings into volts, degrees, labels and a severity. Units are inferred
 * from the size of a number, because the same quantity can arrive in different scales. For status
 * and health, a text from the power-supply files takes precedence over the battery service's
 * numeric code, which serves as the fallback. The functions are independent of one another, except
 * that the charging label relies on the speed class for its choice of text.
 */
#include "inspection/rules/battery_readings.h"

#include "inspection/rules/inspection_numbers.h"

#include <QtCore/QStringTokenizer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Present, not blank and not the word null: a text the phone really wrote.
std::optional<QString> writtenText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"null"_s, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

} // namespace

namespace BatteryReadings {

QHash<QString, QString> parseColonMap(QStringView text)
{
    QHash<QString, QString> values;
    for (QStringView raw : QStringTokenizer(text, u'\n')) {
        const QStringView line = raw.trimmed();
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            continue;
        // A repeated key keeps its last value. A line such as "state:" is stored with an empty
        // value rather than skipped.
        values.insert(line.left(colon).trimmed().toString(), line.mid(colon + 1).trimmed().toString());
    }
    return values;
}

std::optional<double> batteryVoltage(const QString& reading)
{
    const std::optional<double> value = parseDouble(reading);
    if (!value)
        return std::nullopt;
    // The larger limit must be tested first: 4123000 is also above 100 and would come out as 4123
    // V instead of 4.123 V. With this order "4123000" and "4123" both give 4.123, and "4.1" stays
    // as it is.
    if (*value > 100000)
        return *value / 1000000;
    if (*value > 100)
        return *value / 1000;
    return value;
}

std::optional<double> batteryTemperatureC(const QString& reading)
{
    const std::optional<double> value = parseDouble(reading);
    if (!value)
        return std::nullopt;
    // Sizes are compared without the sign so that frost is scaled like heat: "-105" gives -10.5,
    // while "312" and "31200" both give 31.2. As with voltage, the larger limit goes first.
    if (std::abs(*value) > 1000)
        return *value / 1000;
    if (std::abs(*value) > 100)
        return *value / 10;
    return value;
}

QString capacityLabel(const InspectionTranslate& tr, std::optional<double> chargeUah)
{
    // A charge of zero or less is treated as no reading.
    if (!chargeUah || *chargeUah <= 0)
        return InspectionItems::displayValue(QString(), tr);
    // Rounds to the nearest whole number, so 2450500 becomes "2451 mAh". A positive charge below
    // 500 shows as "0 mAh".
    return QString::number(qint64(std::round(*chargeUah / 1000))) + u" mAh"_s;
}

ChargingSpeed chargingSpeed(std::optional<double> currentUa, std::optional<qint64> status)
{
    // An absent status differs from both numbers, so it counts as not charging, whatever the
    // current says.
    if (status != 2 && status != 5)
        return ChargingSpeed::NotCharging;
    if (!currentUa)
        return ChargingSpeed::Unknown;
    // The sign is dropped because phones disagree on whether current into the battery is positive:
    // -1850000 is 1850 mA and therefore Fast.
    const double milliamperes = std::abs(*currentUa) / 1000;
    if (milliamperes >= 1800)
        return ChargingSpeed::Fast;
    if (milliamperes >= 700)
        return ChargingSpeed::Normal;
    return ChargingSpeed::Slow;
}

QString chargingSpeedLabel(const InspectionTranslate& tr, std::optional<double> currentUa,
                           std::optional<qint64> status)
{
    // Empty without a current, which does no harm: the three texts that show the number belong to
    // classes that chargingSpeed returns only when a current is present.
    const QString milliamperes = currentUa ? fixedDecimals(std::abs(*currentUa) / 1000, 0) : QString();
    switch (chargingSpeed(currentUa, status)) {
    case ChargingSpeed::NotCharging:
        return tr(u"غير متصل بالشحن"_s, u"Not charging"_s);
    case ChargingSpeed::Unknown:
        return InspectionItems::displayValue(QString(), tr);
    case ChargingSpeed::Fast:
        // Both translations must keep the %1, which is filled in after the language is chosen.
        return tr(u"سريع (%1 mA)"_s, u"Fast (%1 mA)"_s).arg(milliamperes);
    case ChargingSpeed::Normal:
        return tr(u"طبيعي (%1 mA)"_s, u"Normal (%1 mA)"_s).arg(milliamperes);
    case ChargingSpeed::Slow:
        return tr(u"بطيء (%1 mA)"_s, u"Slow (%1 mA)"_s).arg(milliamperes);
    }
    // The switch handles each class and has no default, so a compiler can warn when a class is
    // added without a label. This line satisfies the paths outside it.
    return QString();
}

QString batteryStatusLabel(const InspectionTranslate& tr, std::optional<qint64> status,
                           const QString& supplyStatus)
{
    // The phone's own wording is shown as written, without translation.
    if (const std::optional<QString> written = writtenText(supplyStatus))
        return *written;
    // These are Android's battery status codes; 2 and 5 are the two that chargingSpeed accepts as
    // charging. A missing status becomes 0 and ends at Unknown.
    switch (status.value_or(0)) {
    case 2:
        return tr(u"يشحن"_s, u"Charging"_s);
    case 3:
        return tr(u"يفرغ الشحن"_s, u"Discharging"_s);
    case 4:
        return tr(u"لا يشحن"_s, u"Not charging"_s);
    case 5:
        return tr(u"ممتلئة"_s, u"Full"_s);
    default:
        return tr(u"غير معروف"_s, u"Unknown"_s);
    }
}

QString batteryHealthLabel(const InspectionTranslate& tr, std::optional<qint64> health,
                           const QString& supplyHealth)
{
    if (const std::optional<QString> written = writtenText(supplyHealth))
        return *written;
    // Android's battery health codes. Code 1, like a missing one, falls to Unknown, which
    // batteryHealthSeverity grades as a warning.
    switch (health.value_or(0)) {
    case 2:
        return tr(u"سليم"_s, u"Good"_s);
    case 3:
        return tr(u"حرارة عالية"_s, u"Overheat"_s);
    case 4:
        return tr(u"تالف"_s, u"Dead"_s);
    case 5:
        return tr(u"فولتية زائدة"_s, u"Over voltage"_s);
    case 6:
        return tr(u"فشل غير محدد"_s, u"Unspecified failure"_s);
    case 7:
        return tr(u"بارد جداً"_s, u"Cold"_s);
    default:
        return tr(u"غير معروف"_s, u"Unknown"_s);
    }
}

InspectionSeverity batteryHealthSeverity(std::optional<qint64> health, const QString& supplyHealth)
{
    // Lowered for comparison, so "Good" and "GOOD" grade alike.
    const QString written = supplyHealth.trimmed().toLower();
    if (written == u"good")
        return InspectionSeverity::Ok;
    // Any other definite text is an issue, even if the service's code says 2. Blank, "unknown" and
    // "null" settle nothing and leave the decision to the code.
    if (!written.isEmpty() && written != u"unknown" && written != u"null")
        return InspectionSeverity::Issue;
    if (health == 2)
        return InspectionSeverity::Ok;
    // Not knowing the health is a warning, not an issue.
    if (!health || health == 1)
        return InspectionSeverity::Warning;
    return InspectionSeverity::Issue;
}

} // namespace BatteryReadings
