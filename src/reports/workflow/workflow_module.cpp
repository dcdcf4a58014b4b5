/*
 * Plugs the workflow analysis into the application in two stages: prepare hands over the Sorani
 * dictionary, then connect creates the orchestrator on the workshop, publishes it, subscribes it
 * to the controller's hooks and registers the settings section and home card.
 */
#include "reports/workflow/workflow_module.h"

#include "reports/workflow/workflow_orchestrator.h"
#include "reports/workflow/workflow_sorani.h"

void WorkflowModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(workflowSoraniEntries());
}

void WorkflowModule::connect(AppContext& context)
{
    WorkflowOrchestrator& orchestrator = context.make<WorkflowOrchestrator>(context.workshop());
    context.publish(orchestrator);
    orchestrator.install();

    SettingsSection section;
    section.key = QStringLiteral("aiWorkflowSettings");
    section.titleAr = QStringLiteral("مدير سير العمل الذكي");
    section.titleEn = QStringLiteral("AI Workflow Orchestrator");
    section.icon = QStringLiteral("sparkles");
    section.themeAccent = true;
    section.summarySource = &orchestrator;
    // Names the orchestrator's Q_PROPERTY as text, so renaming that property needs the same change
    // here; the compiler does not notice a mismatch.
    section.summaryProperty = "settingsSummary";
    section.page = QStringLiteral("qrc:/Korvanta/Reports/Workflow/AiWorkflowSettingsSection.qml");
    section.order = 200;
    context.addSettingsSection(std::move(section));

    // The home canvas's card: the last analysis in brief.
    context.addShellSection(QStringLiteral("homeCard"), QStringLiteral("qrc:/Korvanta/Reports/Workflow/WorkflowOrchestratorCard.qml"));
}
