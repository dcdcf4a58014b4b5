#pragma once

#include "inspection/rules/inspection_output.h"
#include "inspection/rules/inspection_report.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// Whether the IMEIs a phone reveals over adb look genuine: their form, the Luhn check digit
// and the known test numbers. Nothing is asked of an outside database.

struct ImeiCheckResult
{
    QStringList imeis;  // distinct 15-digit numbers, sorted
    InspectionSeverity severity = InspectionSeverity::Warning;
    QString verdictAr;
    QString verdictEn;
    QStringList reasonsAr;  // as many as reasonsEn
    QStringList reasonsEn;
    QString sources;  // where IMEIs were found, in order of first use, joined by " • "

    // The Arabic reasons when `arabicSide` (isArabicLanguage of the report's language: Arabic
    // and Sorani), else the English ones, one a line; "-" without any. They are not
    // translated further.
    QString reasonsLabel(bool arabicSide) const;
};

namespace ImeiChecks {

// Every distinct 15-digit number of a text, in order of first finding: decimal runs of 15
// digits (runs of 14 or 16 digits are something else), then the digits the subscriber service
// writes as 8-digit hexadecimal parcel words.
QStringList extractImeis(QStringView text);

// Exactly 15 decimal digits with a valid Luhn check digit.
bool imeiLuhnValid(QStringView text);

// A known test number, or one digit fifteen times.
bool isTestOrRepeatedImei(QStringView imei);

// The IMEI block first, then the properties ril.gsm.imei, persist.radio.imei and
// vendor.gsm.serial.
ImeiCheckResult checkImeis(const QString& imeiBlock, const InspectionProperties& properties);

} // namespace ImeiChecks
