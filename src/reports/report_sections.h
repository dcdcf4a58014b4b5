#pragma once

#include "reports/rules/reports_data.h"

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <functional>

// The display records of the reports page, built from the figures in the current language.
// Every record is a map the page's elements draw as they are: texts already worded, amounts
// already formatted, colours already chosen by the tone rules.
struct ReportTexts
{
    std::function<QString(const QString& ar, const QString& en)> tr;
    std::function<QString(double)> money;
    std::function<QString(qint64)> dateTime;      // "yyyy/MM/dd HH:mm" in the number-and-date locale
    std::function<QString(qint64)> monthLabel;    // "yyyy/MM" in the same locale
    std::function<QString(double)> compact;       // compactNumber in the same locale
    std::function<QString(const QDate&)> dayName; // shortDayName, in the interface's script
    std::function<QString(ExpenseRecurrenceUnit, qint64)> recurrence;
    std::function<QString(InventoryDamageResolution)> resolution;
    std::function<QString(qint64 status)> statusLabel;
};

// Rows of panels; a row of two or more panels stands side by side on a wide page. Each panel
// is {title, subtitle, accent, blocks} or a ranking card {kind: "rank", ...}; each block one
// of grid, lines, progress, note, chart, months, gap.
QVariantList reportSection(ReportsTab tab, const ReportsData& data, const ReportTexts& texts);

// The tab cards in order: {label, subtitle, icon, badge (its text, empty for none)}; the
// selected card is the page state's selectedTab.
QVariantList reportTabCards(const ReportsData& data, const ReportTexts& texts);

// The header card: title, chip, month profit, its note and the five mini facts.
QVariantMap reportHeaderCard(const ReportsData& data, const ReportTexts& texts, const QString& updatedAt);

// The trimmed value, or the fallback when it is blank.
QString reportSafeText(const QString& value, const QString& fallback);
