#pragma once

#include "core/subscription.h"
#include "reports/workflow/rules/workflow_analysis.h"

#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QJSEngine;
class Timer;
class QQmlEngine;
class WorkshopController;

// The outcome of one analysis on its worker: the result, or the failure's text for the log.
struct WorkflowRun
{
    std::optional<WorkflowOrchestratorResult> result;
    QString failure;
};

// Runs the workflow analysis over the controller's lists and publishes it in its own
// properties (workflowOrchestratorResult, workflowOrchestratorError,
// isWorkflowOrchestratorRunning). Every reload of the lists restarts a 420 ms debounce before
// the next run, while the analysis is switched on.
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
    Q_PROPERTY(bool isWorkflowOrchestratorRunning READ isWorkflowOrchestratorRunning
               NOTIFY isWorkflowOrchestratorRunningChanged)
    Q_PROPERTY(QString workflowOrchestratorError READ workflowOrchestratorError NOTIFY workflowOrchestratorErrorChanged)
    Q_PROPERTY(double workflowOrchestratorGeneratedAtMs READ workflowOrchestratorGeneratedAtMsValue
               NOTIFY workflowOrchestratorGeneratedAtMsChanged)
    Q_PROPERTY(QVariant workflowOrchestratorResult READ workflowOrchestratorResult NOTIFY workflowOrchestratorResultChanged)

public:
    using Builder = std::function<WorkflowOrchestratorResult(const WorkflowInput&)>;

    explicit WorkflowOrchestrator(WorkshopController& workshop, QObject* parent = nullptr);
    ~WorkflowOrchestrator() override;

    static void setQmlInstance(WorkflowOrchestrator* orchestrator);
    static WorkflowOrchestrator* qmlInstance();
    static WorkflowOrchestrator* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Joins the controller's moments: every table reload restarts the debounce, the
    // shut-down stops it for good.
    void install();
    // Restarts the debounce before the next run, when the analysis is switched on.
    void scheduleWorkflowOrchestrator(int delayMs = kWorkflowDebounceMs);
    bool isWorkflowOrchestratorScheduled() const;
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
    static constexpr int kWorkflowDebounceMs = 420;

    bool isWorkflowOrchestratorRunning() const { return m_running; }
    QString workflowOrchestratorError() const { return m_error; }
    qint64 workflowOrchestratorGeneratedAtMs() const { return m_generatedAtMs; }
    QVariant workflowOrchestratorResult() const { return m_result; }
    // The runs set these (the pictures show a result or an error of their own).
    void setIsWorkflowOrchestratorRunning(bool running);
    void setWorkflowOrchestratorError(const QString& error);
    void setWorkflowOrchestratorGeneratedAtMs(qint64 atMs);
    void setWorkflowOrchestratorResult(const QVariant& result);

Q_SIGNALS:
    // A run ended, published or not.
    void runFinished();
    void settingsSummaryChanged();
    void isWorkflowOrchestratorRunningChanged();
    void workflowOrchestratorErrorChanged();
    void workflowOrchestratorGeneratedAtMsChanged();
    void workflowOrchestratorResultChanged();

private:
    void start(bool showFeedback);
    void onFinished();
    QString tr(const QString& ar, const QString& en) const;
    double workflowOrchestratorGeneratedAtMsValue() const { return double(m_generatedAtMs); }
    void onDebounceFired();

    WorkshopController& m_workshop;
    Builder m_builder;
    QFutureWatcher<WorkflowRun> m_watcher;
    bool m_showFeedback = false;
    bool m_rerunPending = false;
    bool m_running = false;
    QString m_error;
    qint64 m_generatedAtMs = 0;
    QVariant m_result;
    std::unique_ptr<Timer> m_debounce;
    bool m_closed = false;
    // Its places in the controller's hooks; they leave with these operations.
    std::vector<Subscription> m_hookSubscriptions;
};

// The typed result the orchestrator carries, or none.
std::optional<WorkflowOrchestratorResult> workflowResultOf(const QVariant& value);
