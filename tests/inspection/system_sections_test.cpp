/*
 * Builds small made-up command outputs, passes them through the readers for storage, memory,
 * processor time and temperature, and checks the report sections made from them. SectionInput
 * collects named blocks such as DF or MEMINFO plus device properties, and its input() goes to
 * SystemSections. Some tests call a reader directly to pin down parsing, while others look at the
 * item's text and severity after the section is built. The graded cases sit right at the limits,
 * so a moved limit or a changed comparison shows up as a failing named case.
 */
#include "inspection/rules/sections/system_sections.h"
#include "inspection/rules/system_readings.h"

#include "section_input.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Names of this file's own: the test units are compiled in batches.
namespace {
namespace system_sections_test {

using enum InspectionSeverity;

// A df line of a file system of 100,000,000 kB with the given use.
QString dfWithPercent(const QString& percent)
{
    // The percent is turned into kilobytes of the fixed total, so 85 gives 85000000 used and
    // 15000000 free. The percent column repeats the text as given, which lets a case carry a
    // decimal such as 84.9.
    return u"Filesystem      1K-blocks     Used Available Use% Mounted on\n"
           "/dev/block/dm-5 100000000 %1 %2 %3 /data\n"_s
        .arg(QString::number(qint64(percent.toDouble() * 1000000)),
             QString::number(100000000 - qint64(percent.toDouble() * 1000000)), percent + u'%');
}

// Three listings take away one preferred mount at a time, so each rule is seen deciding by itself.
TEST(StorageReading, PrefersTheDataMountThenAPathUnderItThenTheLargest)
{
    // The shared storage line comes first and is the larger one, so /data can win here neither by
    // position nor by size.
    const QString both = u"Filesystem 1K-blocks Used Available Use% Mounted on\n"
                         "/dev/fuse 230000000 120000000 110000000 53% /storage/emulated\n"
                         "/dev/block/dm-5 110000000 60000000 50000000 55% /data\n"_s;
    ASSERT_TRUE(parseStorage(both));
    EXPECT_EQ(parseStorage(both)->mountPoint, u"/data"_s);
    EXPECT_EQ(parseStorage(both)->totalKb, 110000000);

    // There is no header line here, and the listing is still read. The path under /data wins
    // although the other mount is more than twice as large.
    const QString underData = u"/dev/fuse 230000000 120000000 110000000 53% /storage/emulated\n"
                              "/dev/fuse 90000000 1000 89999000 1% /data/media\n"_s;
    EXPECT_EQ(parseStorage(underData)->mountPoint, u"/data/media"_s);

    // With no data mount left, size decides. The largest line stands in the middle, so taking the
    // first or the last line would fail.
    const QString neither = u"tmpfs 4000 0 4000 0% /dev\n"
                            "/dev/block/sda 64000000 32000000 32000000 50% /mnt/sdcard\n"
                            "/dev/root 3000000 2900000 100000 97% /\n"_s;
    EXPECT_EQ(parseStorage(neither)->mountPoint, u"/mnt/sdcard"_s);
}

// A line that can't be used is passed over and the search goes on, even when its mount is /data.
TEST(StorageReading, SkipsLinesThatAreNotKilobytesAndWorksOutAMissingPercent)
{
    // The rejected lines fail in different ways: sizes with a unit letter, a total of zero, and
    // too few columns. The last line has a dash for its percent, so the use is worked out as 50000
    // of 200000, which is 25.
    const QString df = u"Filesystem Size Used Avail Use% Mounted on\n"
                       "/dev/block/dm-5 12G 6G 6G 50% /data\n"
                       "/dev/block/dm-6 0 0 0 0% /data\n"
                       "short line here\n"
                       "/dev/block/dm-7 200000 50000 150000 - /data\n"_s;
    const std::optional<StorageSnapshot> snapshot = parseStorage(df);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->totalKb, 200000);
    EXPECT_DOUBLE_EQ(snapshot->usedPercent, 25.0);
    // A header with no file system under it gives no reading at all, not a reading full of zeros.
    EXPECT_FALSE(parseStorage(u"Filesystem 1K-blocks Used Available Use% Mounted on\n"_s));
}

// The name sits in the base class, which is why the cases below put it in braces of its own.
struct UseCase : NamedCase
{
    // Kept as text because it is pasted into the fake output. The temperature cases reuse this
    // field for a raw sensor value.
    QString percent;
    InspectionSeverity grade;
};

class StorageUse : public ::testing::TestWithParam<UseCase> {};

// The total says nothing about how full the disk is, so it stays Ok while the other three items
// share one grade.
TEST_P(StorageUse, IsAWarningFrom85AndAnIssueFrom95)
{
    SectionInput phone;
    phone.block(u"DF"_s, dfWithPercent(GetParam().percent));
    const InspectionSection section = SystemSections::storageSection(phone.input());
    // Stops the test if the count is wrong, before the items are read by index.
    ASSERT_EQ(section.items.size(), 4u);
    EXPECT_EQ(section.items[0].severity, Ok);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(section.items[i].severity, GetParam().grade) << i;
}

// 84.9 and 94.9 would reach the next grade if the percent were rounded before it is compared. 85
// and 95 show that the limits themselves belong to the higher grade.
INSTANTIATE_TEST_SUITE_P(Storage, StorageUse,
                         ::testing::Values(UseCase{{"Below85"}, u"84.9"_s, Ok},
                                           UseCase{{"At85"}, u"85"_s, Warning},
                                           UseCase{{"Below95"}, u"94.9"_s, Warning},
                                           UseCase{{"At95"}, u"95"_s, Issue}),
                         CaseName());

TEST(StorageSection, ShowsSizesOfTheDataPartition)
{
    SectionInput phone;
    // The sizes are whole multiples of 1048576 kB: 110, 50 and 60 of them. The expected texts
    // therefore hold only for binary gigabytes, with one decimal on 50.0 and none on 110. The used
    // share works out at about 45.5 percent, so the 46% expected below is the listing's own
    // column.
    phone.block(u"DF"_s, u"Filesystem 1K-blocks Used Available Use% Mounted on\n"
                         "/dev/block/dm-5 115343360 52428800 62914560 46% /data\n"_s);
    const InspectionSection section = SystemSections::storageSection(phone.input());
    EXPECT_EQ(section.title, u"Storage"_s);
    EXPECT_EQ(section.color, 0xFF7C3AEDu);
    EXPECT_EQ(itemOf(section, u"Total size"_s).value, u"110 GB"_s);
    EXPECT_EQ(itemOf(section, u"Used"_s).value, u"50.0 GB"_s);
    EXPECT_EQ(itemOf(section, u"Free"_s).value, u"60.0 GB"_s);
    EXPECT_EQ(itemOf(section, u"Usage percent"_s).value, u"46%"_s);
}

// Without a reading the total is a Warning too, unlike the graded cases above, where it stays Ok.
TEST(StorageSection, WithoutAListingEveryItemIsUnavailable)
{
    SectionInput phone;
    for (const InspectionItem& item : SystemSections::storageSection(phone.input()).items) {
        EXPECT_EQ(item.value, u"Unavailable"_s) << item.label.toStdString();
        EXPECT_EQ(item.severity, Warning) << item.label.toStdString();
    }
    // The language is chosen when the input is made. The text for a missing value must follow it.
    SectionInput arabic(u"ar"_s);
    EXPECT_EQ(SystemSections::storageSection(arabic.input()).items[0].value, u"غير متاح"_s);
}

// MemFree is fixed and differs from the available figure on purpose. With a total of 1000000 kB,
// reading 123456 as the available memory would give about 88 percent in use for each case, and the
// Warning and Issue cases would fail.
QString meminfo(qint64 total, qint64 available)
{
    return u"MemTotal:       %1 kB\nMemFree:          123456 kB\nMemAvailable:   %2 kB\n"
           "Buffers:           1024 kB\nActive(anon):     2048 kB\n"_s
        .arg(total)
        .arg(available);
}

class MemoryUse : public ::testing::TestWithParam<UseCase> {};

TEST_P(MemoryUse, IsAWarningFrom90AndAnIssueFrom96)
{
    // 1,000,000 kB in all; the percent in use as given.
    const qint64 used = qint64(GetParam().percent.toDouble() * 10000);
    // For 90 percent the block says 1000000 kB in total and 100000 kB available. Used memory has
    // no line of its own, so the section has to get it by subtraction.
    SectionInput phone;
    phone.block(u"MEMINFO"_s, meminfo(1000000, 1000000 - used));
    const InspectionSection section = SystemSections::memorySection(phone.input());
    // As with storage, the total is not graded, while used and available carry the same grade
    // because they describe one share.
    EXPECT_EQ(itemOf(section, u"Total"_s).severity, Ok);
    EXPECT_EQ(itemOf(section, u"Used"_s).severity, GetParam().grade);
    EXPECT_EQ(itemOf(section, u"Available"_s).severity, GetParam().grade);
}

// Memory has higher limits than storage, 90 and 96, and here too the limit itself counts as
// reached.
INSTANTIATE_TEST_SUITE_P(Memory, MemoryUse,
                         ::testing::Values(UseCase{{"Below90"}, u"89.9"_s, Ok},
                                           UseCase{{"At90"}, u"90"_s, Warning},
                                           UseCase{{"Below96"}, u"95.9"_s, Warning},
                                           UseCase{{"At96"}, u"96"_s, Issue}),
                         CaseName());

// Checks two gaps: no MemAvailable line, where MemFree stands in for it, and no MemTotal line,
// where whatever depends on the total is lost.
TEST(MemorySection, FallsBackToFreeMemoryAndShowsUnavailableWithoutATotal)
{
    SectionInput phone;
    // 2000000 kB free is 1.9 GB, and the remaining 6000000 kB is 5.7 GB. Both come from the
    // kilobyte figures, not from the rounded 7.6.
    phone.block(u"MEMINFO"_s, u"MemTotal: 8000000 kB\nMemFree: 2000000 kB\n"_s);
    const InspectionSection section = SystemSections::memorySection(phone.input());
    EXPECT_EQ(section.title, u"RAM memory"_s);
    EXPECT_EQ(itemOf(section, u"Total"_s).value, u"7.6 GB"_s);
    EXPECT_EQ(itemOf(section, u"Used"_s).value, u"5.7 GB"_s);
    EXPECT_EQ(itemOf(section, u"Available"_s).value, u"1.9 GB"_s);

    SectionInput noTotal;
    // MemFree is present as well, so the 2.9 GB expected below shows that MemAvailable is
    // preferred. MemFree would give 1.9 GB.
    noTotal.block(u"MEMINFO"_s, u"MemFree: 2000000 kB\nMemAvailable: 3000000 kB\n"_s);
    const InspectionSection partial = SystemSections::memorySection(noTotal.input());
    EXPECT_EQ(itemOf(partial, u"Total"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(partial, u"Total"_s).severity, Warning);
    EXPECT_EQ(itemOf(partial, u"Used"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(partial, u"Available"_s).value, u"2.9 GB"_s);
    // The percent must be absent, not zero, since a zero would read as a phone with no memory in
    // use.
    EXPECT_EQ(ramUsagePercent(noTotal.input().block(u"MEMINFO")), std::nullopt);
}

// The input mixes leading spaces, a name with brackets, a line without a colon and a repeated
// name. The Huge Pages line has both a space in its name and no kB, so this test does not tell
// which of the two gets it dropped.
TEST(MeminfoReading, TakesNamedKilobyteLinesAndTheLastOfARepeat)
{
    const QHash<QString, qint64> values =
        parseMeminfo(u"  MemTotal:   100 kB\nActive(anon):  7 kB\nNoColon 5\nHuge Pages: 3\nMemTotal: 200 kB\n"_s);
    EXPECT_EQ(values.value(u"MemTotal"_s), 200);
    EXPECT_EQ(values.value(u"Active(anon)"_s), 7);
    EXPECT_FALSE(values.contains(u"Huge Pages"_s));
    EXPECT_EQ(values.size(), 2);
}

// A processor-time line with the given busy share of 1,000 ticks, iowait counted as idle.
QString statLine(qint64 user, qint64 idle, qint64 iowait)
{
    // The order follows the kernel's cpu line: user, nice, system, idle, iowait and the rest. Only
    // three of them are set, so user time is the whole busy part.
    return u"cpu  %1 0 0 %2 %3 0 0 0 0 0"_s.arg(user).arg(idle).arg(iowait);
}

struct UsageCase : NamedCase
{
    qint64 busyTicks;  // of 10,000
    QString shown;
    InspectionSeverity grade;
};

class CpuUsage : public ::testing::TestWithParam<UsageCase> {};

// Usage comes from the difference between two samples. The second adds 10000 ticks in all: the
// busy ones to user, 100 to iowait and the rest to idle. With 8500 busy ticks that is 85 percent.
// If iowait were counted as busy it would be 86, and the shown text would not match.
TEST_P(CpuUsage, IsAWarningAbove85AndAnIssueAbove95)
{
    SectionInput phone;
    phone.block(u"CPUSTAT1"_s, statLine(1000, 5000, 100));
    phone.block(u"CPUSTAT2"_s, statLine(1000 + GetParam().busyTicks, 5000 + (10000 - GetParam().busyTicks) - 100, 200));
    const InspectionItem& usage = itemOf(SystemSections::cpuSection(phone.input()), u"Current CPU usage"_s);
    EXPECT_EQ(usage.value, GetParam().shown);
    EXPECT_EQ(usage.severity, GetParam().grade);
}

// Here the limit itself still has the lower grade, unlike storage and memory. The grade uses the
// exact share and the text a rounded one, so 85% appears once as Ok, from 8500, and once as
// Warning, from 8540.
INSTANTIATE_TEST_SUITE_P(Cpu, CpuUsage,
                         ::testing::Values(UsageCase{{"At85"}, 8500, u"85%"_s, Ok},
                                           UsageCase{{"At85Point4"}, 8540, u"85%"_s, Warning},
                                           UsageCase{{"At95"}, 9500, u"95%"_s, Warning},
                                           UsageCase{{"At95Point1"}, 9510, u"95%"_s, Issue}),
                         CaseName());

// Equal samples leave a difference of zero to divide by, so there is no usage. The same goes for a
// line with too few counters, for a single core's cpu0 line and for an empty second sample. In the
// backward case the total grows by 100 while idle grows by 200, which would be minus 100 percent,
// so the result is held at 0.
TEST(CpuUsageReading, NeedsTwoSamplesThatMoved)
{
    const QString line = statLine(100, 200, 10);
    EXPECT_EQ(cpuUsage(line, line), std::nullopt);
    EXPECT_EQ(cpuUsage(u"cpu 1 2 3"_s, u"cpu 2 3 4"_s), std::nullopt);
    EXPECT_EQ(cpuUsage(u"cpu0 1 2 3 4 5"_s, u"cpu0 2 3 4 5 6"_s), std::nullopt);
    EXPECT_EQ(cpuUsage(line, QString()), std::nullopt);
    // Counters that went backwards (a restarted sample) clamp to the range.
    EXPECT_EQ(cpuUsage(u"cpu 100 0 0 0 0"_s, u"cpu 0 0 0 200 0"_s), 0.0);

    // In the section an unknown usage is shown as Unavailable but stays Ok, while an unknown
    // temperature is a Warning.
    SectionInput phone;
    phone.block(u"CPUSTAT1"_s, line).block(u"CPUSTAT2"_s, line);
    const InspectionItem& usage = itemOf(SystemSections::cpuSection(phone.input()), u"Current CPU usage"_s);
    EXPECT_EQ(usage.value, u"Unavailable"_s);
    EXPECT_EQ(usage.severity, Ok);
}

struct ThermalCase : NamedCase
{
    QString block;
    std::optional<double> celsius;
};

class ThermalReading : public ::testing::TestWithParam<ThermalCase> {};

TEST_P(ThermalReading, ScalesAndKeepsOnlyProcessorSkinAndBatteryZones)
{
    // The optionals are compared exactly, with no tolerance, so new cases should expect values a
    // double holds exactly, as 45.5 and 41.5 are.
    EXPECT_EQ(maxThermalC(GetParam().block), GetParam().celsius);
}

// The unit is guessed from the size of the number: up to 180 is degrees, up to 1000 is tenths, and
// above that thousandths. So 480 is 48.0, 1000 is 100.0 and 1001 is about 1.0, which is dropped as
// too cold. The range check comes after the scaling, which is why 200000 falls out as 200 degrees.
// Names are filtered before the hottest is picked, so the gpu line at 90 degrees loses to the
// processor at 45.5.
const ThermalCase kThermal[] = {
    {{"Millidegrees"}, u"battery=32000\n"_s, 32.0},
    {{"TenthsAbove180"}, u"cpu-1-usr=480\n"_s, 48.0},
    {{"WholeDegreesUpTo180"}, u"skin-therm=180\n"_s, std::nullopt},
    {{"ExactlyAThousandIsTenths"}, u"xo-therm=1000\n"_s, 100.0},
    {{"JustAboveAThousandIsMillidegrees"}, u"xo-therm=1001\n"_s, std::nullopt},
    {{"NoKeyword"}, u"gpu=70000\n"_s, std::nullopt},
    {{"ScaledTooHot"}, u"cpu0=200000\n"_s, std::nullopt},
    {{"TooCold"}, u"cpu=3\n"_s, std::nullopt},
    {{"Decimal"}, u"soc_thermal=41.5\n"_s, 41.5},
    {{"Negative"}, u"battery=-5000\n"_s, std::nullopt},
    {{"HottestWins"}, u"battery=31000\ncpu-0-0-usr=45500\ngpu=90000\nskin=38000\n"_s, 45.5},
    {{"ServiceLinesCarryNoName"},
     u"Current temperatures from HAL:\n\tTemperature{mValue=36.2, mType=2, mName=battery, mStatus=0}\n"_s,
     std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Thermal, ThermalReading, ::testing::ValuesIn(kThermal), CaseName());

class DeviceTemperature : public ::testing::TestWithParam<UseCase> {};

TEST_P(DeviceTemperature, IsAWarningFrom42AndAnIssueFrom48)
{
    SectionInput phone;
    // The case's percent field holds a raw sensor value here, so scaling and grading are tested
    // together.
    phone.block(u"THERMAL"_s, u"cpu-0=%1\n"_s.arg(GetParam().percent));
    const InspectionItem& temperature = itemOf(SystemSections::cpuSection(phone.input()), u"Device temperature"_s);
    EXPECT_EQ(temperature.severity, GetParam().grade);
}

INSTANTIATE_TEST_SUITE_P(Cpu, DeviceTemperature,
                         ::testing::Values(UseCase{{"Below42"}, u"41.9"_s, Ok},
                                           UseCase{{"At42"}, u"42000"_s, Warning},
                                           UseCase{{"Below48"}, u"47999"_s, Warning},
                                           UseCase{{"At48"}, u"480"_s, Issue},
                                           UseCase{{"Missing"}, u"none"_s, Warning}),
                         CaseName());

// Looks up the key without regard to case, and gives an empty text for a missing one. Cores are
// counted from processor lines first. The cpu cores line serves when there are none, and a count
// of 0 there is taken as unknown.
TEST(CpuSection, NamesTheChipFromPropertiesThenTheProcessorFile)
{
    const QString cpuinfo = u"processor\t: 0\nBogoMIPS\t: 38.40\nprocessor\t: 1\n processor : 2\n"
                            "Hardware\t: Qualcomm Technologies, Inc SM8250\n"_s;
    EXPECT_EQ(cpuInfoValue(cpuinfo, u"hardware"_s), u"Qualcomm Technologies, Inc SM8250"_s);
    EXPECT_EQ(cpuInfoValue(cpuinfo, u"Serial"_s), QString());
    EXPECT_EQ(cpuCoreCount(cpuinfo), 2);  // the indented line is not a processor line
    EXPECT_EQ(cpuCoreCount(u"model name : x\ncpu cores : 8\n"_s), 8);
    EXPECT_EQ(cpuCoreCount(u"model name : x\ncpu cores : 0\n"_s), std::nullopt);

    // The model property holds the word null, which must count as missing. The platform property
    // then wins over the Hardware line of the processor file. The memory figures leave 6000000 of
    // 8000000 kB in use, hence 75%.
    SectionInput phone;
    phone.block(u"CPUINFO"_s, cpuinfo)
        .block(u"THERMAL"_s, u"cpu-0=38000\n"_s)
        .block(u"MEMINFO"_s, meminfo(8000000, 2000000))
        .property(u"ro.soc.model"_s, u"null"_s)
        .property(u"ro.board.platform"_s, u"kona"_s);
    const InspectionSection section = SystemSections::cpuSection(phone.input());
    EXPECT_EQ(section.title, u"CPU and performance"_s);
    ASSERT_EQ(section.items.size(), 5u);
    EXPECT_EQ(itemOf(section, u"Processor name"_s).value, u"kona"_s);
    EXPECT_EQ(itemOf(section, u"Core count"_s).value, u"2"_s);
    EXPECT_EQ(itemOf(section, u"RAM consumption"_s).value, u"75%"_s);
    EXPECT_EQ(itemOf(section, u"Device temperature"_s).value, u"38.0°C"_s);

    // With no blocks at all, a missing name shows a dash and the other items Unavailable. Name and
    // core count are Warnings, but memory use stays Ok.
    SectionInput bare;
    const InspectionSection empty = SystemSections::cpuSection(bare.input());
    EXPECT_EQ(itemOf(empty, u"Processor name"_s).value, u"-"_s);
    EXPECT_EQ(itemOf(empty, u"Processor name"_s).severity, Warning);
    EXPECT_EQ(itemOf(empty, u"Core count"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(empty, u"Core count"_s).severity, Warning);
    EXPECT_EQ(itemOf(empty, u"RAM consumption"_s).value, u"Unavailable"_s);
    EXPECT_EQ(itemOf(empty, u"RAM consumption"_s).severity, Ok);
}

} // namespace system_sections_test
} // namespace
