// The reports' pictures: the reports page per tab, the report prints' sheets and confirmations,
// the workflow analysis and the technicians' performance.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "reports/printed_reports.h"
#include "reports/technicians/technicians_performance_state.h"
#include "reports/workflow/workflow_orchestrator.h"
#include "reports/workflow/workflow_view_state.h"

#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

namespace {

// Makes a step that asks for the statistics print and, for a period of 0 or more, also picks that
// row. With -1 it stops while the period sheet is still open, which is the StatsPeriodSheet
// picture; 2 and 4 go on to the confirmation and the range picker.
std::function<void(QObject&)> statsPrintStep(int period)
{
    return [period](QObject& root) {
        if (!shotServices().printedReports)
            return;
        // The request has to come first, since the lookup below is for the sheet of this request.
        // If no object has that name, the step ends without choosing.
        shotServices().printedReports->requestStatisticsPrint();
        if (period < 0)
            return;
        // As a press on the sheet's row: the sheet closes, then the step goes on.
        if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("statsPeriodSheet")))
            QMetaObject::invokeMethod(sheet, "choose", Q_ARG(QVariant, period));
    };
}
// One step for both whole-list prints: true asks for the devices, false for the customers. The
// flag is captured by value because the step runs after this function has returned.
std::function<void(QObject&)> wholeListConfirm(bool devices)
{
    return [devices](QObject&) {
        if (!shotServices().printedReports)
            return;
        if (devices)
            shotServices().printedReports->requestAllDevicesPrint();
        else
            shotServices().printedReports->requestAllCustomersPrint();
    };
}
// The workflow analysis: its card with no result, with the result of the sample workshop and
// after a failed run; its details sheet; its settings section; the technicians pane.
void workflowOff(WorkshopController& w)
{
    // The sample data is set up before the service is looked at, so the picture still has its
    // workshop when there is no workflow service.
    answered(w);
    if (shotServices().workflow)
        shotServices().workflow->updateTogetherAiEnabled(false);
}
// Fills the card without a remote run: the input is taken from the service, the result is built
// locally from it, and both are handed back through the service's setters.
void workflowResult(WorkshopController& w)
{
    answered(w);
    if (!shotServices().workflow)
        return;
    WorkflowOrchestrator& workflow = *shotServices().workflow;
    workflow.updateTogetherAiEnabled(true);
    // Clears an error such as the one workflowFailed sets, so that the card shows the result
    // alone.
    workflow.setWorkflowOrchestratorError(QString());
    const WorkflowOrchestratorResult result = buildLocalWorkflowOrchestratorResult(workflow.takeInput());
    // The time is taken from the result itself, so the two set here belong to the same run.
    workflow.setWorkflowOrchestratorGeneratedAtMs(result.generatedAtMs);
    workflow.setWorkflowOrchestratorResult(QVariant::fromValue(result));
}
void workflowFailed(WorkshopController& w)
{
    // The result is put in place first and the error set over it. The other order would lose the
    // error, because workflowResult clears it.
    workflowResult(w);
    if (shotServices().workflow)
        shotServices().workflow->setWorkflowOrchestratorError(
            w.tr(QStringLiteral("تعذر تحليل سير العمل حالياً."), QStringLiteral("Workflow analysis is currently unavailable.")));
}
// The view state has to accept first: openSheet is called only once both objects are found, and
// the sheet is opened only if it returns true.
void openWorkflowSheet(QObject& root)
{
    auto* view = root.findChild<WorkflowViewState*>();
    QObject* sheet = root.findChild<QObject*>(QStringLiteral("workflowDetailsSheet"));
    if (view && sheet && view->openSheet())
        QMetaObject::invokeMethod(sheet, "open");
}
void openTechnicianSheet(QObject& root)
{
    auto* performance = root.findChild<TechniciansPerformanceState*>();
    QObject* sheet = root.findChild<QObject*>(QStringLiteral("technicianDetailsSheet"));
    // Index 0 is enough for the picture. When openDetails refuses it, for instance with no
    // technician to show, the sheet stays closed.
    if (performance && sheet && performance->openDetails(0))
        QMetaObject::invokeMethod(sheet, "open");
}
// QML source rather than a page address, used by the entries whose page is null. The width is
// capped: a parent 1366 wide gives a card of 760, one 560 wide gives 560.
const char* const kWorkflowCardView = "WorkflowOrchestratorCard { width: Math.min(parent.width, 760) }";
const char* const kAiWorkflowSectionView = "AiWorkflowSettingsSection { width: Math.min(parent.width, 760) }";
// Reads page.width and page.host, so it resolves only inside a scope where `page` is defined.
const char* const kTechniciansPaneView = "DesktopTechniciansPane { anchors.fill: parent; windowWidth: page.width; host: page.host }";
const char* const kReportsPage = "qrc:/Korvanta/Reports/ReportsPage.qml";
// Selects a report tab on the shown reports page, as a click on its card does.
std::function<void(QObject&)> reportsTab(int tab)
{
    // The state is found by object name and called by method name, so renaming either in the page
    // turns this step into one that selects nothing. The argument is passed as int to match
    // selectTab's parameter.
    return [tab](QObject& root) {
        if (QObject* state = root.findChild<QObject*>(QStringLiteral("reportsState")))
            QMetaObject::invokeMethod(state, "selectTab", Q_ARG(int, tab));
    };
}

} // namespace

// An entry names either a page or, with a null page, a QML snippet to show. The function before
// the widths prepares the workshop; the optional last one acts on the shown root, to open a sheet
// or choose a tab. Tabs 0 to 5 each have a picture, and ReportsNarrow shows tab 0 again at 560. A
// new report tab needs its own entry here.
std::vector<ShotPage> reportsShots()
{
    return {
    {"StatsPeriodSheet", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(3); }, {1366}, 500, true, nullptr, 0,
     statsPrintStep(-1)},
    {"StatsRangePicker", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(3); }, {1366}, 500, true, nullptr, 0,
     statsPrintStep(4)},
    {"StatsPrintConfirm", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(3); }, {1366}, 500, true, nullptr, 0,
     statsPrintStep(2)},
    {"AllDevicesPrintConfirm", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(1); }, {1366}, 500, true, nullptr, 0,
     wholeListConfirm(true)},
    {"AllCustomersPrintConfirm", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(2); }, {1366}, 500, true, nullptr, 0,
     wholeListConfirm(false)},
    // The reports section over the sample workshop, one picture per report tab.
    {"ReportsOverview", kReportsPage, answered, {1000, 1366}, 400, true, nullptr, 1900, reportsTab(0)},
    {"ReportsFinance", kReportsPage, answered, {1000, 1366}, 400, true, nullptr, 1400, reportsTab(1)},
    {"ReportsDebts", kReportsPage, answered, {1366}, 400, true, nullptr, 1200, reportsTab(2)},
    {"ReportsRepairs", kReportsPage, answered, {1366}, 400, true, nullptr, 1700, reportsTab(3)},
    {"ReportsInventory", kReportsPage, answered, {1366}, 400, true, nullptr, 1700, reportsTab(4)},
    {"ReportsExpenses", kReportsPage, answered, {1366}, 400, true, nullptr, 1700, reportsTab(5)},
    {"ReportsNarrow", kReportsPage, answered, {560}, 400, true, nullptr, 1200, reportsTab(0)},
    {"WorkflowCardEmpty", nullptr, workflowOff, {1366}, 200, true, kWorkflowCardView, 700},
    {"WorkflowCard", nullptr, workflowResult, {1366}, 200, true, kWorkflowCardView, 800},
    {"WorkflowCardError", nullptr, workflowFailed, {1366}, 200, true, kWorkflowCardView, 860},
    {"WorkflowDetailsSheet", nullptr, workflowResult, {1366}, 300, true, kWorkflowCardView, 900, openWorkflowSheet},
    {"AiWorkflowSection", nullptr, workflowResult, {1366}, 200, true, kAiWorkflowSectionView, 700},
    {"AiWorkflowSectionOff", nullptr, workflowOff, {1366}, 200, true, kAiWorkflowSectionView, 700},
    {"TechniciansPane", nullptr, withTechnicians, {1000, 1366}, 300, true, kTechniciansPaneView, 1100},
    {"TechniciansPaneEmpty", nullptr, answered, {1366}, 300, false, kTechniciansPaneView, 700},
    {"TechnicianDetailsSheet", nullptr, withTechnicians, {1366}, 300, true, kTechniciansPaneView, 900, openTechnicianSheet},
    {"HomeCanvasWorkflow", nullptr, workflowResult, {1366}, 300, true, kHomeView, 1700},
    };
}
