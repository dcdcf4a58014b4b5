#pragma once

#include "inspection/rules/inspection_report.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// What the inspection page shows of the service's answers: messages, layout steps and the
// reading direction of values.
namespace InspectionViewRules {

// The page's message for a failure text ("Bad state: adb_timeout" and the like). The tried adb
// candidates after a not-found message keep their exact text; `isolate` wraps each in an
// LRI…PDI pair so a path reads left to right inside a right-to-left notice.
QString friendlyError(const QString& errorText, const InspectionTranslate& tr, bool isolate);

QString severityLabel(InspectionSeverity severity, const InspectionTranslate& tr);
// Green, amber, red.
QRgb severityColor(InspectionSeverity severity);
// "device" green, "unauthorized" amber, anything else red.
QRgb deviceStateColor(const QString& state);

// The header card puts its two blocks side by side from this inner width.
inline constexpr qreal kHeaderSideBySideWidth = 900;
bool headerSideBySide(qreal innerWidth);
// 1 column below 820 px, 2 below 1,320 px, else 3.
int dashboardColumns(qreal width);
qreal dashboardCardWidth(qreal width);
inline constexpr qreal kDashboardGap = 12;

// A value to lay out left to right: no Arabic letter, and some Latin letter, digit or one of
// "_./:-".
bool looksLtr(const QString& text);

// Every run of 15 digits, left to right, without overlap.
QStringList imeiRuns(const QString& value);
// Whether an item shows the copy button: the label "IMEI" and a 15-digit run in the value.
bool canCopyImei(const QString& label, const QString& value);

// Wraps `text` in a left-to-right isolate (U+2066 … U+2069) for display in Arabic text.
QString isolateLtr(const QString& text);
// The value as shown: in a right-to-left value, each 15-digit run isolated so an IMEI keeps its
// digit order beside Arabic words. Stored and copied values keep their exact form.
QString displayedValue(const QString& value, bool rightToLeft);

} // namespace InspectionViewRules
