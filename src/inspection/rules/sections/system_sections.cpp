/*
 * Builds the storage, memory and processor sections from the phone's system text. Each builder
 * parses its blocks into values that may be absent, grades them against fixed limits, and writes
 * rows in which an absent value becomes the unavailable text. The builders keep no shared state
 * and can run in any order. Memory use is worked out twice: memorySection computes and grades its
 * own percentage, while cpuSection takes one from ramUsagePercent and only displays it.
 */
#include "inspection/rules/sections/system_sections.h"

#include "inspection/rules/inspection_numbers.h"
#include "inspection/rules/system_readings.h"

using namespace Qt::Literals::StringLiterals;

namespace SystemSections {

using enum InspectionSeverity;

InspectionSection storageSection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const std::optional<StorageSnapshot> snapshot = parseStorage(input.block(u"DF"));
    // The missing snapshot must be tested first, since the other branches dereference it. The
    // limits are inclusive: 95 is already an Issue and 85 a Warning.
    const InspectionSeverity use = !snapshot                      ? Warning
                                   : snapshot->usedPercent >= 95 ? Issue
                                   : snapshot->usedPercent >= 85 ? Warning
                                                                 : Ok;
    const QString unavailable = InspectionItems::displayValue(QString(), tr);
    // Takes a pointer to a member so that the three size rows share one check for a missing
    // snapshot. It captures by reference and is only valid inside this function.
    auto size = [&](qint64 StorageSnapshot::*field) {
        return snapshot ? formatKb(double((*snapshot).*field)) : unavailable;
    };

    InspectionSection section;
    section.position = InspectionSectionPosition::Storage;
    section.title = tr(u"التخزين"_s, u"Storage"_s);
    section.icon = u"archive"_s;
    section.color = 0xFF7C3AED;
    // The total is graded only by whether it could be read. The other three rows share one grade,
    // so a nearly full phone marks all of them.
    section.items = {
        {tr(u"الحجم الكلي"_s, u"Total size"_s), size(&StorageSnapshot::totalKb), snapshot ? Ok : Warning,
         u"archive"_s, QString()},
        {tr(u"المستخدم"_s, u"Used"_s), size(&StorageSnapshot::usedKb), use, u"inbox-full"_s, QString()},
        {tr(u"المتبقي"_s, u"Free"_s), size(&StorageSnapshot::availableKb), use, u"inbox"_s, QString()},
        {tr(u"نسبة الاستخدام"_s, u"Usage percent"_s),
         snapshot ? fixedDecimals(snapshot->usedPercent, 0) + u'%' : unavailable, use, u"pie-chart"_s,
         QString()},
    };
    return section;
}

InspectionSection memorySection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const QHash<QString, qint64> memory = parseMeminfo(input.block(u"MEMINFO"));
    std::optional<qint64> total;
    std::optional<qint64> available;
    if (const auto it = memory.constFind(u"MemTotal"_s); it != memory.cend())
        total = *it;
    // MemAvailable is preferred because it counts memory the kernel can reclaim, such as caches.
    // MemFree leaves that out, so with the fallback the used share comes out higher.
    if (const auto it = memory.constFind(u"MemAvailable"_s); it != memory.cend())
        available = *it;
    else if (const auto free = memory.constFind(u"MemFree"_s); free != memory.cend())
        available = *free;
    std::optional<qint64> used;
    // Needs both figures; one alone leaves the used size unknown. The lower bound of 0 keeps an
    // available figure above the total from giving a negative size.
    if (total && available)
        used = std::max<qint64>(*total - *available, 0);
    std::optional<double> percent;
    // A known used size implies a known total, so reading *total is valid here, and the comparison
    // prevents a division by zero. With a total of 8000000 and 600000 available, 7400000 are used,
    // which is 92.5 percent and a Warning.
    if (used && *total >= 1)
        percent = double(*used) * 100.0 / double(*total);
    const InspectionSeverity grade = !percent         ? Warning
                                     : *percent >= 96 ? Issue
                                     : *percent >= 90 ? Warning
                                                      : Ok;
    const QString unavailable = InspectionItems::displayValue(QString(), tr);
    auto size = [&unavailable](std::optional<qint64> kb) { return kb ? formatKb(double(*kb)) : unavailable; };

    InspectionSection section;
    section.position = InspectionSectionPosition::Memory;
    section.title = tr(u"الذاكرة RAM"_s, u"RAM memory"_s);
    section.icon = u"layers"_s;
    section.color = 0xFF0891B2;
    // Used and Available share the grade of the percentage. If that could not be computed, both
    // are warnings even when one of the sizes is shown.
    section.items = {
        {tr(u"الكلية"_s, u"Total"_s), size(total), total ? Ok : Warning, u"copy"_s, QString()},
        {tr(u"المستخدمة"_s, u"Used"_s), size(used), grade, u"bar-chart"_s, QString()},
        {tr(u"المتاحة"_s, u"Available"_s), size(available), grade, u"check-circle"_s, QString()},
    };
    return section;
}

InspectionSection cpuSection(const InspectionInput& input)
{
    const InspectionTranslate& tr = input.tr;
    const QString cpuinfo = input.block(u"CPUINFO");
    const InspectionProperties& properties = input.properties;
    // The candidates are in order of preference: the three properties come before the CPUINFO
    // entries, which only matter when all the properties are empty.
    const QString name = InspectionOutput::firstNonEmpty(
        {properties.value(u"ro.soc.model"_s), properties.value(u"ro.hardware.chipname"_s),
         properties.value(u"ro.board.platform"_s), cpuInfoValue(cpuinfo, u"Hardware"_s),
         cpuInfoValue(cpuinfo, u"Processor"_s), cpuInfoValue(cpuinfo, u"model name"_s)});
    const std::optional<qint64> cores = cpuCoreCount(cpuinfo);
    const std::optional<double> usage = cpuUsage(input.block(u"CPUSTAT1"), input.block(u"CPUSTAT2"));
    const std::optional<double> temperature = maxThermalC(input.block(u"THERMAL"));
    const std::optional<double> ram = ramUsagePercent(input.block(u"MEMINFO"));

    // Strictly above, unlike the other grades: a busy 85 % is still normal.
    const InspectionSeverity usageGrade = !usage         ? Ok
                                          : *usage > 95 ? Issue
                                          : *usage > 85 ? Warning
                                                        : Ok;
    // The limits are inclusive: 41.9 is Ok, 42 a Warning and 48 an Issue. A missing temperature is
    // a Warning, whereas a missing usage figure above is Ok.
    const InspectionSeverity temperatureGrade = !temperature         ? Warning
                                                : *temperature >= 48 ? Issue
                                                : *temperature >= 42 ? Warning
                                                                     : Ok;
    const QString unavailable = InspectionItems::displayValue(QString(), tr);

    InspectionSection section;
    section.position = InspectionSectionPosition::Cpu;
    section.title = tr(u"المعالج والأداء"_s, u"CPU and performance"_s);
    section.icon = u"gauge"_s;
    section.color = 0xFFEA580C;
    // The usage grade comes from the exact figure and the text has no decimals, so 85.3 is a
    // Warning although the row reads "85%". The RAM row is Ok whatever its value, as memorySection
    // does the grading for memory.
    section.items = {
        InspectionItems::infoItem(tr(u"اسم المعالج"_s, u"Processor name"_s), name, u"settings"_s),
        {tr(u"عدد الأنوية"_s, u"Core count"_s), cores ? QString::number(*cores) : unavailable,
         cores ? Ok : Warning, u"grid-dots"_s, QString()},
        {tr(u"استخدام CPU الحالي"_s, u"Current CPU usage"_s),
         usage ? fixedDecimals(*usage, 0) + u'%' : unavailable, usageGrade, u"bar-chart"_s, QString()},
        {tr(u"استهلاك الرام"_s, u"RAM consumption"_s), ram ? fixedDecimals(*ram, 0) + u'%' : unavailable, Ok,
         u"layers"_s, QString()},
        {tr(u"حرارة الجهاز"_s, u"Device temperature"_s),
         temperature ? fixedDecimals(*temperature, 1) + u"°C"_s : unavailable, temperatureGrade,
         u"thermometer-sun"_s, QString()},
    };
    return section;
}

} // namespace SystemSections
