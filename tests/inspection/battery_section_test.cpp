/*
 * Checks how the battery section of a report is built from two texts: the battery service's report
 * and the key=value lines of the power supply files. batteryOf puts both into a SectionInput and
 * returns the finished section, whose items the tests look up by label or by position. Whole
 * sections show which source wins and what a missing reading looks like, a table of small inputs
 * pins the limits of each grade, and the last test calls the colon parser directly.
 */
#include "inspection/rules/battery_readings.h"
#include "inspection/rules/sections/battery_section.h"

#include "section_input.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Names of this file's own: the test units are compiled in batches.
namespace {
namespace battery_section_test {

using enum InspectionSeverity;

// `dumpsys battery` of a phone on a USB charger.
const QString kServiceReport = uR"(Current Battery Service state:
  AC powered: false
  USB powered: true
  Wireless powered: false
  Max charging current: 500000
  Max charging voltage: 5000000
  Charge counter: 2451000
  status: 2
  health: 2
  present: true
  level: 85
  scale: 100
  voltage: 4123
  temperature: 320
  technology: Li-ion
)"_s;

InspectionSection batteryOf(const QString& service, const QString& supply, const QString& language = u"en"_s)
{
    SectionInput phone(language);
    phone.block(u"BATTERY"_s, service).block(u"BATTERY_SYSFS"_s, supply);
    return BatterySection::batterySection(phone.input());
}

TEST(BatterySection, ReadsTheServiceReportAndThePowerSupplyFiles)
{
    // Level, temperature and voltage differ between the two sources (85 and 84, 320 and 350, 4123
    // and 3850000), so the values below show which one was used.
    const InspectionSection section =
        batteryOf(kServiceReport, u"capacity=84\ncharge_full=3600000\ncharge_full_design=4000000\ncycle_count=412\n"
                                  "temp=350\nvoltage_now=3850000\ncurrent_now=-1500000\nstatus=Charging\nhealth=Good\n"_s);
    EXPECT_EQ(section.title, u"Battery"_s);
    EXPECT_EQ(section.color, 0xFF16A34Au);
    const QStringList labels{u"Battery level"_s,   u"Battery Health"_s, u"Current capacity"_s,
                             u"Design capacity"_s, u"Charge cycles"_s,  u"Temperature"_s,
                             u"Voltage"_s,         u"Charging state"_s, u"Charging speed"_s};
    // The loop below indexes items by label position, so a shorter section has to stop the test
    // here.
    ASSERT_EQ(section.items.size(), size_t(labels.size()));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(section.items[size_t(i)].label, labels[i]);
        EXPECT_TRUE(section.items[size_t(i)].note.isEmpty());
    }
    // The service's values come first where both carry one.
    EXPECT_EQ(itemOf(section, u"Battery level"_s).value, u"85%"_s);
    EXPECT_EQ(itemOf(section, u"Battery Health"_s).value, u"Good"_s);
    // The charge counter divided by 1000: 2451000 gives 2451 mAh. It is preferred to charge_full,
    // which would have given 3600 mAh.
    EXPECT_EQ(itemOf(section, u"Current capacity"_s).value, u"2451 mAh"_s);
    // 4000000 / 1000 = 4000 mAh, and the percentage is charge_full over design: 3600000 / 4000000
    // = 90%.
    EXPECT_EQ(itemOf(section, u"Design capacity"_s).value, u"4000 mAh • 90%"_s);
    EXPECT_EQ(itemOf(section, u"Design capacity"_s).severity, Ok);
    EXPECT_EQ(itemOf(section, u"Charge cycles"_s).value, u"412"_s);
    EXPECT_EQ(itemOf(section, u"Temperature"_s).value, u"32.0°C"_s);
    EXPECT_EQ(itemOf(section, u"Voltage"_s).value, u"4.12V"_s);
    EXPECT_EQ(itemOf(section, u"Charging state"_s).value, u"Charging"_s);
    // The sign of the current is dropped: -1500000 becomes 1500 mA, which is under the 1800 mA
    // that the table below still calls Fast.
    EXPECT_EQ(itemOf(section, u"Charging speed"_s).value, u"Normal (1500 mA)"_s);
    for (const InspectionItem& item : section.items)
        EXPECT_EQ(item.severity, Ok) << item.label.toStdString();
}

TEST(BatterySection, APhoneWithoutPowerSupplyFilesIsGradedFromTheServiceAlone)
{
    const InspectionSection section = batteryOf(kServiceReport, QString());
    EXPECT_EQ(itemOf(section, u"Design capacity"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(section, u"Design capacity"_s).severity, Warning);
    EXPECT_EQ(itemOf(section, u"Charge cycles"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(section, u"Charge cycles"_s).severity, Warning);
    // The status says charging but no current is known, so the speed is Unavailable and not "Not
    // charging". Unlike a missing design capacity or cycle count, this does not lower the grade.
    EXPECT_EQ(itemOf(section, u"Charging speed"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(section, u"Charging speed"_s).severity, Ok);
    EXPECT_EQ(itemOf(section, u"Charging state"_s).value, u"Charging"_s);

    const InspectionSection nothing = batteryOf(QString(), QString());
    EXPECT_EQ(itemOf(nothing, u"Battery level"_s).value, u"Unavailable"_s);
    // What a missing reading costs depends on the item: level and voltage stay Ok, while capacity
    // and temperature become a Warning. The words differ too: health says Unknown, and without a
    // status the speed is "Not charging".
    EXPECT_EQ(itemOf(nothing, u"Battery level"_s).severity, Ok);
    EXPECT_EQ(itemOf(nothing, u"Current capacity"_s).severity, Warning);
    EXPECT_EQ(itemOf(nothing, u"Voltage"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(nothing, u"Voltage"_s).severity, Ok);
    EXPECT_EQ(itemOf(nothing, u"Temperature"_s).severity, Warning);
    EXPECT_EQ(itemOf(nothing, u"Battery Health"_s).value, u"Unknown"_s);
    EXPECT_EQ(itemOf(nothing, u"Charging speed"_s).value, u"Not charging"_s);
}

struct GradeCase : NamedCase
{
    // For health and status the supply file comes before the service's code, the reverse of level,
    // temperature and voltage: "status: 3" with status=Charging shows Charging. A health of null
    // in the file is ignored and the code decides. With health=Unknown the word is shown as
    // written, but the grade follows the code, so code 3 makes it an Issue.
    QString service;
    QString supply;
    const char* label;
    QString value;
    InspectionSeverity grade;
};

class BatteryGrades : public ::testing::TestWithParam<GradeCase> {};

// The unit of a reading is taken from its size, and the rows sit on both sides of each switch. A
// temperature of 100 is degrees, 1000 is tenths (100.0°C) and 1001 is thousandths (1.0°C). A
// voltage of 100 is volts, 100000 is millivolts (100.00V) and 100001 is microvolts (0.10V).
TEST_P(BatteryGrades, FollowTheBoundaries)
{
    const InspectionItem& item = itemOf(batteryOf(GetParam().service, GetParam().supply), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(item.value, GetParam().value);
    EXPECT_EQ(item.severity, GetParam().grade);
}

// Level and capacity are graded before rounding, so the text and the grade can seem to disagree:
// 14.6 shows 15% yet warns because it is below 15, and 3516000 / 4000000 = 87.9% shows 88% yet
// warns because it is below 88. Capacity is still a Warning at 80% and an Issue at 75%.
const GradeCase kGrades[] = {
    {{"Level85"}, u"level: 85"_s, {}, "Battery level", u"85%"_s, Ok},
    {{"Level15"}, u"level: 15"_s, {}, "Battery level", u"15%"_s, Ok},
    {{"Level14"}, u"level: 14"_s, {}, "Battery level", u"14%"_s, Warning},
    {{"Level14Point6ShowsFifteen"}, u"level: 14.6"_s, {}, "Battery level", u"15%"_s, Warning},
    {{"LevelFromCapacityFile"}, {}, u"capacity=60"_s, "Battery level", u"60%"_s, Ok},
    {{"Capacity90"}, {}, u"charge_full=3600000\ncharge_full_design=4000000"_s, "Design capacity", u"4000 mAh • 90%"_s, Ok},
    {{"Capacity88"}, {}, u"charge_full=3520000\ncharge_full_design=4000000"_s, "Design capacity", u"4000 mAh • 88%"_s, Ok},
    {{"Capacity87Point9"}, {}, u"charge_full=3516000\ncharge_full_design=4000000"_s, "Design capacity", u"4000 mAh • 88%"_s, Warning},
    {{"Capacity85"}, {}, u"charge_full=3400000\ncharge_full_design=4000000"_s, "Design capacity", u"4000 mAh • 85%"_s, Warning},
    {{"Capacity80"}, {}, u"charge_full=3200000\ncharge_full_design=4000000"_s, "Design capacity", u"4000 mAh • 80%"_s, Warning},
    {{"Capacity75"}, {}, u"charge_full=3000000\ncharge_full_design=4000000"_s, "Design capacity", u"4000 mAh • 75%"_s, Issue},
    {{"DesignWithoutFull"}, {}, u"charge_full_design=4000000"_s, "Design capacity", u"4000 mAh"_s, Warning},
    {{"CurrentFromFullCharge"}, {}, u"charge_full=3600000"_s, "Current capacity", u"3600 mAh"_s, Ok},
    {{"Cycles900"}, {}, u"cycle_count=900"_s, "Charge cycles", u"900"_s, Ok},
    {{"Cycles901"}, {}, u"cycle_count=901"_s, "Charge cycles", u"901"_s, Warning},
    {{"ServiceTemperatureTenths"}, u"temperature: 320"_s, {}, "Temperature", u"32.0°C"_s, Ok},
    {{"SupplyTemperatureTenths"}, {}, u"temp=350"_s, "Temperature", u"35.0°C"_s, Ok},
    {{"SupplyTemperatureMillidegrees"}, {}, u"temp=35000"_s, "Temperature", u"35.0°C"_s, Ok},
    {{"TemperatureHundredIsDegrees"}, u"temperature: 100"_s, {}, "Temperature", u"100.0°C"_s, Issue},
    {{"TemperatureThousandIsTenths"}, u"temperature: 1000"_s, {}, "Temperature", u"100.0°C"_s, Issue},
    {{"TemperatureAboveThousandIsMillidegrees"}, u"temperature: 1001"_s, {}, "Temperature", u"1.0°C"_s, Ok},
    {{"Temperature41Point9"}, u"temperature: 419"_s, {}, "Temperature", u"41.9°C"_s, Ok},
    {{"Temperature42"}, u"temperature: 420"_s, {}, "Temperature", u"42.0°C"_s, Warning},
    {{"Temperature48"}, u"temperature: 480"_s, {}, "Temperature", u"48.0°C"_s, Issue},
    {{"VoltageHundredIsVolts"}, u"voltage: 100"_s, {}, "Voltage", u"100.00V"_s, Warning},
    {{"VoltageHundredThousandIsMillivolts"}, u"voltage: 100000"_s, {}, "Voltage", u"100.00V"_s, Warning},
    {{"VoltageAboveHundredThousandIsMicrovolts"}, u"voltage: 100001"_s, {}, "Voltage", u"0.10V"_s, Warning},
    {{"VoltageMillivolts"}, u"voltage: 4123"_s, {}, "Voltage", u"4.12V"_s, Ok},
    {{"VoltageMicrovolts"}, {}, u"voltage_now=3850000"_s, "Voltage", u"3.85V"_s, Ok},
    {{"VoltageAverageLast"}, {}, u"voltage_avg=3900000"_s, "Voltage", u"3.90V"_s, Ok},
    {{"Voltage3Point45"}, {}, u"voltage_now=3450000"_s, "Voltage", u"3.45V"_s, Ok},
    {{"Voltage3Point44"}, {}, u"voltage_now=3440000"_s, "Voltage", u"3.44V"_s, Warning},
    {{"Voltage4Point5"}, u"voltage: 4500"_s, {}, "Voltage", u"4.50V"_s, Ok},
    {{"Voltage4Point51"}, u"voltage: 4510"_s, {}, "Voltage", u"4.51V"_s, Warning},
    {{"HealthGood"}, u"health: 2"_s, {}, "Battery Health", u"Good"_s, Ok},
    {{"HealthUndetermined"}, u"health: 1"_s, {}, "Battery Health", u"Unknown"_s, Warning},
    {{"HealthOverheat"}, u"health: 3"_s, {}, "Battery Health", u"Overheat"_s, Issue},
    {{"HealthCold"}, u"health: 7"_s, {}, "Battery Health", u"Cold"_s, Issue},
    {{"SupplyHealthAsWritten"}, u"health: 3"_s, u"health=Good"_s, "Battery Health", u"Good"_s, Ok},
    {{"SupplyHealthCold"}, u"health: 2"_s, u"health=Cold"_s, "Battery Health", u"Cold"_s, Issue},
    {{"SupplyHealthUnknownFallsBackToTheCode"}, u"health: 3"_s, u"health=Unknown"_s, "Battery Health", u"Unknown"_s, Issue},
    {{"SupplyHealthNull"}, u"health: 2"_s, u"health=null"_s, "Battery Health", u"Good"_s, Ok},
    {{"StatusFromTheFileAsWritten"}, u"status: 3"_s, u"status=Charging"_s, "Charging state", u"Charging"_s, Ok},
    {{"StatusDischarging"}, u"status: 3"_s, {}, "Charging state", u"Discharging"_s, Ok},
    {{"StatusFull"}, u"status: 5"_s, {}, "Charging state", u"Full"_s, Ok},
    {{"StatusUnknown"}, u"status: 9"_s, {}, "Charging state", u"Unknown"_s, Ok},
    {{"DischargingWithCurrent"}, u"status: 3"_s, u"current_now=-1500000"_s, "Charging speed", u"Not charging"_s, Ok},
    {{"Fast"}, u"status: 2"_s, u"current_now=2000000"_s, "Charging speed", u"Fast (2000 mA)"_s, Ok},
    {{"Fast1800"}, u"status: 2"_s, u"current_now=1800000"_s, "Charging speed", u"Fast (1800 mA)"_s, Ok},
    {{"Normal700"}, u"status: 2"_s, u"current_now=700000"_s, "Charging speed", u"Normal (700 mA)"_s, Ok},
    {{"Slow"}, u"status: 2"_s, u"current_now=650000"_s, "Charging speed", u"Slow (650 mA)"_s, Warning},
    {{"SlowWhenFull"}, u"status: 5"_s, u"current_avg=-100000"_s, "Charging speed", u"Slow (100 mA)"_s, Warning},
    {{"FullWithoutCurrent"}, u"status: 5"_s, {}, "Charging speed", u"Unavailable"_s, Ok},
};
// In the speed rows the status decides first: with status 3 a current of 1500 mA still gives "Not
// charging". Status 5 counts as charging, so 100 mA is Slow and a Warning, and no current gives
// Unavailable.
INSTANTIATE_TEST_SUITE_P(Battery, BatteryGrades, ::testing::ValuesIn(kGrades), CaseName());

TEST(BatterySection, SlowChargingIsAWarningInEveryLanguage)
{
    for (const QString& language : {u"ar"_s, u"en"_s, u"ckb"_s}) {
        const InspectionSection section = batteryOf(u"status: 2"_s, u"current_now=650000"_s, language);
        // The speed is taken as the last item, since its label may change with the language; this
        // relies on the order checked in the first test.
        const InspectionItem& speed = section.items.back();
        EXPECT_EQ(speed.severity, Warning) << language.toStdString();
        EXPECT_TRUE(speed.value.contains(u"650 mA"_s)) << speed.value.toStdString();
        // The number is filled in after translation, so both templates have to keep their %1.
        EXPECT_EQ(speed.value, translate(language, u"بطيء (%1 mA)"_s, u"Slow (%1 mA)"_s).arg(650));
        // This label stays in English in all three languages.
        EXPECT_EQ(section.items[1].label, u"Battery Health"_s);
    }
}

TEST(BatteryReadings, ColonMapKeepsKeyCaseAndSkipsLinesWithoutAKey)
{
    // Spaces around key and value are trimmed, and the lines with an empty key or no colon leave
    // no entry, hence the size of 2. When a key comes twice the later line wins, so level is 85.
    const QHash<QString, QString> map = BatteryReadings::parseColonMap(u"  Charge counter: 2451000\n: 5\nnocolon\nlevel: 8: 9\nlevel:85\n"_s);
    EXPECT_EQ(map.value(u"Charge counter"_s), u"2451000"_s);
    EXPECT_FALSE(map.contains(u"charge counter"_s));
    EXPECT_EQ(map.value(u"level"_s), u"85"_s);
    EXPECT_EQ(map.size(), 2);
}

} // namespace battery_section_test
} // namespace
