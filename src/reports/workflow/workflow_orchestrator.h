#pragma once

#include "reports/workflow/workflow_analysis.h"

#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The outcome of one analysis on its worker: the result, or the failure's text for the log.
struct WorkflowRun
{
    std::optional<WorkflowOrchestratorResult> result;
    QString failure;
};

// Runs the workflow analysis for the controller and publishes it in the controller's fields
// (workflowOrchestratorResult, workflowOrchestratorError, isWorkflowOrchestratorRunning).
// The lists are copied once on the interface thread when a run starts; the analysis itself is
// a pure computation on that copy in the thread pool, so the interface never waits for it.
// A press during a run is dropped; a debounce that fires during a run (the lists were
// reloaded) starts one more run after it, so the result always follows the last reload.
class WorkflowOrchestrator : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WorkflowOps)
    QML_SINGLETON
    // The Settings pane's line under the section's title: on or off, in the language in use.
    Q_PROPERTY(QString settingsSummary READ settingsSummary NOTIFY settingsSummaryChanged)

public:
    using Builder = std::function<WorkflowOrchestratorResult(const WorkflowInput&)>;

    explicit WorkflowOrchestrator(WorkshopController& workshop, QObject* parent = nullptr);
    ~WorkflowOrchestrator() override;

    static void setQmlInstance(WorkflowOrchestrator* orchestrator);
    static WorkflowOrchestrator* qmlInstance();
    static WorkflowOrchestrator* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Installs the run into the controller's debounce hook.
    void install();
    // The analysis a run performs (tests put a failing or counting one in place).
    void setBuilder(Builder builder) { m_builder = std::move(builder); }

    // From the "Analyze now" buttons (with feedback) and the debounce (without).
    Q_INVOKABLE void runWorkflowOrchestrator(bool showFeedback);
    // Stores the switch first; a refused write shows "Error", keeps the old value and
    // schedules or clears nothing. Switching on schedules a run 80 ms later; switching off
    // forgets the result and the error. False when the write failed.
    Q_INVOKABLE bool updateTogetherAiEnabled(bool enabled);

    QString settingsSummary() const;

    // The copy a run takes (for the benchmark and the tests).
    WorkflowInput takeInput() const;

    static constexpr int kSwitchOnDelayMs = 80;

Q_SIGNALS:
    // A run ended, published or not.
    void runFinished();
    void settingsSummaryChanged();

private:
    void start(bool showFeedback);
    void onFinished();
    QString tr(const QString& ar, const QString& en) const;

    WorkshopController& m_workshop;
    Builder m_builder;
    QFutureWatcher<WorkflowRun> m_watcher;
    bool m_showFeedback = false;
    bool m_rerunPending = false;
};

// The typed result the controller carries, or none.
std::optional<WorkflowOrchestratorResult> workflowResultOf(const QVariant& value);
