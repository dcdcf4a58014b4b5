#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QRgb>

#include <functional>
#include <vector>

// The graded report of one phone inspection: eleven sections in a fixed order, each a list of
// items with a finding and a grade. Everything here is plain data and pure functions, so the
// section builders can be tested from recorded phone output alone.
//
// Where the sections come from: inspection_sections.cpp holds the one table of builders, one
// per position below. Each builder is a function `InspectionSection (const InspectionInput&)`
// declared in a header of its own under sections/ (device information, sensors and hardware in
// sections/device_sections.h; the IMEI, battery, storage, memory, CPU, network, security and
// suspicious-apps builders of positions 2 to 9 go in their own files the same way, e.g.
// sections/battery_section.h/.cpp). A position without a builder yet is left out of the
// report, so a report always holds the sections built so far, in order.

enum class InspectionSeverity { Ok = 0, Warning = 1, Issue = 2 };

// The report's sections in the order they are shown; the value is the position, from 1.
enum class InspectionSectionPosition {
    DeviceInfo = 1,
    Imei = 2,
    Battery = 3,
    Storage = 4,
    Memory = 5,
    Cpu = 6,
    Network = 7,
    Security = 8,
    SuspiciousApps = 9,
    Sensors = 10,
    Hardware = 11,
};
inline constexpr int kInspectionSectionCount = 11;

struct InspectionItem
{
    QString label;
    QString value;  // ready for display
    InspectionSeverity severity = InspectionSeverity::Ok;
    QString icon;   // an icon name of the inspection's icon set
    QString note;   // empty when there is none
};

struct InspectionSection
{
    InspectionSectionPosition position = InspectionSectionPosition::DeviceInfo;
    // The phone's output was cut before every block this section reads had arrived: its one
    // item says "No data" rather than grading what never came.
    bool noData = false;
    QString title;
    QString icon;
    QRgb color = 0xFF2563EB;  // the section's accent
    std::vector<InspectionItem> items;

    int okCount() const { return count(InspectionSeverity::Ok); }
    int warningCount() const { return count(InspectionSeverity::Warning); }
    int issueCount() const { return count(InspectionSeverity::Issue); }
    int count(InspectionSeverity severity) const;
};

struct DeviceInspectionReport
{
    std::vector<InspectionSection> sections;  // in position order
    // The phone's output passed the cap on what is kept of it and was cut there.
    bool outputCut = false;
};

// Picks the Arabic or English text of a pair for the language the report is made in (Sorani
// comes from the Arabic through the controller's dictionary).
using InspectionTranslate = std::function<QString(const QString& ar, const QString& en)>;

// The shared item builders every section uses.
namespace InspectionItems {

// The trimmed text; "غير متاح"/"Unavailable" when it is blank or reads "null" in any case.
QString displayValue(const QString& text, const InspectionTranslate& tr);

// The value trimmed, "-" when blank; ok when there is a value, warning when not.
InspectionItem infoItem(const QString& label, const QString& value, const QString& icon);

// Present: "موجود"/"Available", ok. Absent: "غير موجود"/"Not found", an issue when the thing is
// essential, else a warning.
InspectionItem sensorItem(const InspectionTranslate& tr, const QString& icon, bool present, const QString& label,
                          bool essential = false);

// Present: the value ("مدعوم"/"Supported" when blank), a warning when `warningWhen`, else ok.
// Absent: "غير موجود"/"Not found", a warning when `absenceIsWarning`, else an issue.
InspectionItem featureItem(const InspectionTranslate& tr, const QString& value, const QString& icon,
                           bool absenceIsWarning, bool present, const QString& label, bool warningWhen = false);

// Whether the lower-case FEATURES block contains the lower-case name anywhere (so a name also
// matches the longer names that begin with it).
bool hasFeature(QStringView featuresBlock, QStringView feature);

// Whether the FEATURES block lists `feature` as a line of its own ("feature:" and the exact
// name), unlike hasFeature's prefix match.
bool listsFeatureExactly(QStringView featuresBlock, QStringView feature);

} // namespace InspectionItems
