#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

class WorkshopController;

// The periods the statistics print offers, in the order of its sheet.
enum class StatsReportPeriod { Daily, Weekly, Monthly, Yearly, Custom };

struct StatsReportRange
{
    QDate first;
    QDate last;
};

// The period's label in the current language.
QString statsPeriodLabel(const WorkshopController& workshop, StatsReportPeriod period);
// The first and last day of a period ending today; the week starts on Monday. None for the
// custom period, which the person picks.
std::optional<StatsReportRange> statsPeriodRange(StatsReportPeriod period, const QDate& today);
// The days the custom picker offers (1 January eight years back to 31 December next year)
// and the range it opens on (the 29 days before today, and today).
StatsReportRange statsCustomSelectableDays(const QDate& today);
StatsReportRange statsCustomInitialRange(const QDate& today);
// The two days in order.
StatsReportRange orderedStatsRange(const QDate& a, const QDate& b);
// "Period: <label>\n<first> - <last>" for the confirmation.
QString statsConfirmationMessage(const WorkshopController& workshop, const QString& label, const StatsReportRange& range);

// The statistics of the days from `start` to `end` (both whole, in any order): tickets taken
// in and their money, the sales, damages and expenses, installments and external debts, and
// the net profit, in the report text form.
QString buildStatisticsRangeReportMessage(const WorkshopController& workshop, const QDate& start,
                                          const QString& periodLabel, const QDate& end);
