#pragma once

#include "reports/workflow/rules/workflow_analysis.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/page_state.h"
#include "core/workshop_controller.h"
#include "reports/workflow/workflow_orchestrator.h"

// What the orchestrator card, its details sheet and the settings section show, in the current
// language: the orchestrator's result, running flag and error and the controller's switch turned into texts, chips
// and colours. The sheet keeps the result it was opened on (`openSheet`), so a run that ends
// while it is open does not change it.
class WorkflowViewState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged REQUIRED)
    // The installed WorkflowOps unless set.
    Q_PROPERTY(WorkflowOrchestrator* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    // Card and section.
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY viewChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY viewChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY viewChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY viewChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY viewChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY viewChanged)
    Q_PROPERTY(bool summaryAlarming READ summaryAlarming NOTIFY viewChanged)
    // {text, icon, color}
    Q_PROPERTY(QVariantList chips READ chips NOTIFY viewChanged)
    Q_PROPERTY(bool hasTopPriority READ hasTopPriority NOTIFY viewChanged)
    Q_PROPERTY(QString topTicketId READ topTicketId NOTIFY viewChanged)
    Q_PROPERTY(QString topLine READ topLine NOTIFY viewChanged)
    Q_PROPERTY(QString topRiskLabel READ topRiskLabel NOTIFY viewChanged)
    Q_PROPERTY(QColor topRiskColor READ topRiskColor NOTIFY viewChanged)
    Q_PROPERTY(QString lastAnalysisText READ lastAnalysisText NOTIFY viewChanged)
    // Sheet, on the result it was opened on.
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetLastAnalysis READ sheetLastAnalysis NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetSummary READ sheetSummary NOTIFY sheetChanged)
    Q_PROPERTY(bool sheetAlarming READ sheetAlarming NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetQueue READ sheetQueue NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetInventory READ sheetInventory NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetReassignments READ sheetReassignments NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetCashier READ sheetCashier NOTIFY sheetChanged)

public:
    explicit WorkflowViewState(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);
    WorkflowOrchestrator* operations() const { return m_operations; }
    void setOperations(WorkflowOrchestrator* operations);

    bool hasResult() const { return m_result.has_value(); }
    bool isRunning() const;
    bool isEnabled() const;
    QString errorText() const;
    QString badgeText() const;
    QString summaryText() const;
    bool summaryAlarming() const { return m_result && m_result->predictedDelayedCount > 0; }
    QVariantList chips() const;
    bool hasTopPriority() const { return m_result && !m_result->riskEntries.empty(); }
    QString topTicketId() const;
    QString topLine() const;
    QString topRiskLabel() const;
    QColor topRiskColor() const;
    QString lastAnalysisText() const;

    bool sheetOpen() const { return m_sheet.has_value(); }
    QString sheetLastAnalysis() const;
    QString sheetSummary() const;
    bool sheetAlarming() const { return m_sheet && m_sheet->predictedDelayedCount > 0; }
    QVariantList sheetQueue() const;
    QVariantList sheetInventory() const;
    QVariantList sheetReassignments() const;
    QVariantList sheetCashier() const;

    // Keeps the shown result for the sheet; false when there is none.
    Q_INVOKABLE bool openSheet();
    Q_INVOKABLE void closeSheet();

    // "High" from 80, "Medium" from 60, else "Low", and their colours.
    static QString riskLabel(double risk, const WorkshopController& workshop);
    static QColor riskColor(double risk);
    // "No due date", "In 3h", "Overdue by 5h".
    static QString dueLabel(const WorkflowRiskEntry& entry, const WorkshopController& workshop);
    // The urgency and priority pills: red when critical or from 85, green below 65, else deep green.
    static QColor urgencyColor(int value, bool critical);

Q_SIGNALS:
    void workshopChanged();
    void operationsChanged();
    void viewChanged();
    void sheetChanged();

private:
    void reload();
    using PageState::tr;
    void retranslate() override;
    // A pair the analysis stored, in the current language.
    QString trStored(const QString& ar, const QString& en) const;

    QPointer<WorkshopController> m_workshop;
    QPointer<WorkflowOrchestrator> m_operations;
    std::optional<WorkflowOrchestratorResult> m_result;
    std::optional<WorkflowOrchestratorResult> m_sheet;
};
