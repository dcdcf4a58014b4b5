#include "app/reports_actions.h"

#include "core/workshop_controller.h"
#include "reports/reports_figures.h"
#include "shell/shell_entries.h"

void registerReportsActions(WorkshopController& workshop)
{
    ReportsFigures& figures = ReportsFigures::of(workshop);
    workshop.hooks().todayProfit = [&figures] { return figures.profits().todayProfit; };
    workshop.hooks().monthProfit = [&figures] { return figures.profits().monthProfit; };
    ShellActionPages::set(QStringLiteral("reportsSection"), QStringLiteral("qrc:/Korvanta/Reports/ReportsPage.qml"));
}
