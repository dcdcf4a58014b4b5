/*
 * Runs the workflow analysis away from the interface thread and publishes its outcome as
 * properties. A table reload or switching on starts the debounce timer; when it fires, a run
 * copies the lists, hands the copy to the thread pool, and the watcher brings the outcome back to
 * onFinished. m_running admits one run at a time, and m_rerunPending remembers a reload that came
 * in meanwhile. The togetherAiEnabled switch is read when scheduling, starting and publishing,
 * because it can change between these steps.
 */
#include "reports/workflow/workflow_orchestrator.h"

#include "core/money_format.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDebug>
#include <QtCore/QFuture>

WorkflowOrchestrator::WorkflowOrchestrator(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_builder(buildLocalWorkflowOrchestratorResult)
{
    // The watcher reports to this object in its own thread, so onFinished can set properties
    // without a lock. Connected before the first setFuture, it also reports a future that is
    // already finished.
    connect(&m_watcher, &QFutureWatcher<WorkflowRun>::finished, this, &WorkflowOrchestrator::onFinished);
    // The summary is worked out on each read from the switch and the language, so a change of
    // either has to notify.
    connect(&workshop.settings().cloud(), &CloudSettingsGroup::togetherAiEnabledChanged, this,
            &WorkflowOrchestrator::settingsSummaryChanged);
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &WorkflowOrchestrator::settingsSummaryChanged);
}

QString WorkflowOrchestrator::settingsSummary() const
{
    return m_workshop.settings().cloud().togetherAiEnabled()
               ? m_workshop.tr(QStringLiteral("مدعوم بالذكاء"), QStringLiteral("AI Powered"))
               : m_workshop.tr(QStringLiteral("مدير سير العمل الذكي معطّل حالياً"),
                               QStringLiteral("AI workflow orchestrator is currently disabled"));
}

WorkflowOrchestrator::~WorkflowOrchestrator()
{
    // The worker owns its copy of the lists; it only has to end before its watcher goes.
    m_watcher.disconnect(this);
    // With the watcher already disconnected, the end of this wait can no longer call onFinished on
    // an object that is being destroyed.
    m_watcher.waitForFinished();
}

void WorkflowOrchestrator::setIsWorkflowOrchestratorRunning(bool running)
{
    if (m_running == running)
        return;
    // Stored before the signal, so a slot that reads the property gets the new value; an equal
    // value returned above without a signal.
    m_running = running;
    Q_EMIT isWorkflowOrchestratorRunningChanged();
}

void WorkflowOrchestrator::setWorkflowOrchestratorError(const QString& error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT workflowOrchestratorErrorChanged();
}

void WorkflowOrchestrator::setWorkflowOrchestratorGeneratedAtMs(qint64 atMs)
{
    if (m_generatedAtMs == atMs)
        return;
    m_generatedAtMs = atMs;
    Q_EMIT workflowOrchestratorGeneratedAtMsChanged();
}

void WorkflowOrchestrator::setWorkflowOrchestratorResult(const QVariant& result)
{
    // Results carry no comparison: every publication notifies.
    m_result = result;
    Q_EMIT workflowOrchestratorResultChanged();
}

void WorkflowOrchestrator::setQmlInstance(WorkflowOrchestrator* orchestrator)
{
    QmlSingletonSlot<WorkflowOrchestrator>::install(orchestrator);
}

WorkflowOrchestrator* WorkflowOrchestrator::qmlInstance()
{
    return QmlSingletonSlot<WorkflowOrchestrator>::installed();
}

WorkflowOrchestrator* WorkflowOrchestrator::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<WorkflowOrchestrator>::forEngine("WorkflowOps");
}

void WorkflowOrchestrator::install()
{
    WorkshopHooks& hooks = m_workshop.hooks();
    // Dropping the earlier subscriptions first keeps a second install from scheduling twice for
    // one reload.
    m_hookSubscriptions.clear();
    m_hookSubscriptions.push_back(hooks.dataLoaded.subscribe(QStringLiteral("scheduleWorkflowOrchestrator"),
                                                             [this] { scheduleWorkflowOrchestrator(); }));
    m_hookSubscriptions.push_back(hooks.closing.subscribe(QStringLiteral("closeWorkflowOrchestrator"), [this] {
        // Set before the timer goes: from here on scheduleWorkflowOrchestrator returns at its
        // first check and cannot create the timer again.
        m_closed = true;
        m_debounce.reset();
    }));
}

void WorkflowOrchestrator::scheduleWorkflowOrchestrator(int delayMs)
{
    if (m_closed || !m_workshop.settings().cloud().togetherAiEnabled())
        return;
    // The timer is created on first use and then kept, so later calls only start it again.
    if (!m_debounce)
        m_debounce = m_workshop.timers().create(TimerFactory::Kind::SingleShot, [this] { onDebounceFired(); });
    // Starting again moves the end of the wait: with the default 420 ms, reloads at 0, 200 and 400
    // ms lead to one run at about 820 ms.
    m_debounce->start(delayMs);
}

bool WorkflowOrchestrator::isWorkflowOrchestratorScheduled() const
{
    // Before the first schedule and after closing there is no timer, which counts as not
    // scheduled.
    return m_debounce && m_debounce->isActive();
}

void WorkflowOrchestrator::onDebounceFired()
{
    try {
        // The lists were reloaded while a run works on an older copy: run once more after it.
        if (m_running) {
            // However often the timer fires during one run, this flag yields a single further run,
            // started by onFinished.
            m_rerunPending = m_workshop.settings().cloud().togetherAiEnabled();
            return;
        }
        runWorkflowOrchestrator(false);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Workflow analysis error:" << e.what();
    }
}

QString WorkflowOrchestrator::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

WorkflowInput WorkflowOrchestrator::takeInput() const
{
    const WorkshopController& w = m_workshop;
    WorkflowInput input = workflowInputFrom(Clock::instance().nowMs(), w.lists().tickets().devices(), w.lists().stock().inventoryItems(), w.lists().retail().retailProducts(),
                                            w.lists().retail().retailSales(), w.lists().retail().retailSaleReturns(), w.lists().retail().retailSaleItems());
    input.unassignedText = tr(QStringLiteral("غير مسند"), QStringLiteral("Unassigned"));
    input.nextAvailableText = tr(QStringLiteral("أقرب فني متاح"), QStringLiteral("Next available technician"));
    // Captures the settings and not this, so formatting an amount on the worker does not go
    // through the orchestrator.
    input.formatMoney = [settings = w.regional()->settings()](double amount) { return formatMoney(settings, amount); };
    return input;
}

void WorkflowOrchestrator::runWorkflowOrchestrator(bool showFeedback)
{
    try {
        // A press during a run returns without a message, even when feedback was asked for.
        if (m_running)
            return;
        if (!m_workshop.settings().cloud().togetherAiEnabled()) {
            if (showFeedback)
                m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                     tr(QStringLiteral("فعّل مدير سير العمل الذكي أولاً."),
                                        QStringLiteral("Enable AI workflow orchestrator first.")));
            return;
        }
        start(showFeedback);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Workflow analysis error:" << e.what();
    }
}

void WorkflowOrchestrator::start(bool showFeedback)
{
    // Raised before the copy is taken, so the views show a run from its start. Both paths below
    // give the watcher a future, and its end lets onFinished lower the flag.
    setIsWorkflowOrchestratorRunning(true);
    setWorkflowOrchestratorError(QString());
    m_showFeedback = showFeedback;
    // The lists are copied just below, so reloads up to this point are already covered.
    m_rerunPending = false;
    std::optional<WorkflowInput> input;
    try {
        input = takeInput();
    } catch (const std::exception& e) {
        WorkflowRun failed;
        failed.failure = QString::fromUtf8(e.what());
        // A failed copy travels as a finished future, so onFinished reports it in the same way as
        // a failed analysis.
        m_watcher.setFuture(QtFuture::makeReadyFuture(std::move(failed)));
        return;
    }
    // The worker gets its own builder and input: neither setBuilder nor a reload of the lists
    // changes a run already under way.
    m_watcher.setFuture(QtConcurrent::run([builder = m_builder, copy = std::move(*input)]() {
        // Exceptions end on the worker and become text. An empty result is what tells onFinished
        // that the run failed.
        WorkflowRun run;
        try {
            run.result = builder(copy);
        } catch (const std::exception& e) {
            run.failure = QString::fromUtf8(e.what());
        } catch (...) {
            run.failure = QStringLiteral("unknown error");
        }
        return run;
    }));
}

void WorkflowOrchestrator::onFinished()
{
    try {
        WorkflowRun run = m_watcher.result();
        const bool feedback = m_showFeedback;
        // Switched off while it ran: the result belongs to nobody.
        if (!m_workshop.settings().cloud().togetherAiEnabled()) {
            setIsWorkflowOrchestratorRunning(false);
            m_rerunPending = false;
            Q_EMIT runFinished();
            return;
        }
        if (run.result) {
            // The time is published before the result, so a listener to the result change already
            // reads the matching time. It also has to be read before the result is moved away.
            setWorkflowOrchestratorGeneratedAtMs(run.result->generatedAtMs);
            setWorkflowOrchestratorResult(QVariant::fromValue(std::move(*run.result)));
            if (feedback)
                m_workshop.showSnack(tr(QStringLiteral("تم التحليل"), QStringLiteral("Analysis complete")),
                                     tr(QStringLiteral("تم تحديث الجدولة بالتحليل الذكي."),
                                        QStringLiteral("Workflow updated with smart analysis.")),
                                     false);
        } else {
            qWarning().noquote() << "Workflow analysis error:" << run.failure;
            setWorkflowOrchestratorError(tr(QStringLiteral("تعذر تحليل سير العمل حالياً."),
                                                       QStringLiteral("Workflow analysis is currently unavailable.")));
            if (feedback)
                m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                     tr(QStringLiteral("تعذر تحليل سير العمل"), QStringLiteral("Workflow analysis failed")));
        }
        setIsWorkflowOrchestratorRunning(false);
        // Taken out and cleared before runFinished, because a listener may start a run right
        // there. The call below then meets m_running and returns, and that newer run has already
        // copied the reloaded lists.
        const bool again = m_rerunPending;
        m_rerunPending = false;
        Q_EMIT runFinished();
        if (again)
            runWorkflowOrchestrator(false);
    } catch (const std::exception& e) {
        // Lowered here too, since a flag left up would make every later run return at once.
        setIsWorkflowOrchestratorRunning(false);
        qWarning().noquote() << "Workflow analysis error:" << e.what();
    }
}

bool WorkflowOrchestrator::updateTogetherAiEnabled(bool enabled)
{
    try {
        const bool changed = enabled != m_workshop.settings().cloud().togetherAiEnabled();
        // An unchanged value is still saved, but without the texts that announce switching on or
        // off.
        const SettingSave how = !changed ? SettingSave(SettingSave::BumpWhenChanged)
                                : enabled ? SettingSave(SettingSave::BumpWhenChanged,
                                                        QStringLiteral("تم تفعيل مدير سير العمل الذكي"),
                                                        QStringLiteral("AI workflow orchestrator enabled"))
                                          : SettingSave(SettingSave::BumpWhenChanged,
                                                        QStringLiteral("تم إيقاف مدير سير العمل الذكي"),
                                                        QStringLiteral("AI workflow orchestrator disabled"));
        // The row first: a refused write leaves the switch, the result and the timer as they were.
        if (!m_workshop.saveSetting(Setting::togetherAiEnabled, enabled, how))
            return false;
        if (!changed)
            return true;
        if (enabled) {
            // The schedule checks the stored switch itself, so it has to come after the write.
            scheduleWorkflowOrchestrator(kSwitchOnDelayMs);
        } else {
            // A waiting timer or a working analysis is not stopped here. While the switch stays
            // off, the timer's run returns at its check and onFinished discards the result.
            setWorkflowOrchestratorResult(QVariant());
            setWorkflowOrchestratorGeneratedAtMs(0);
            setWorkflowOrchestratorError(QString());
        }
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Workflow switch error:" << e.what();
        return false;
    }
}

std::optional<WorkflowOrchestratorResult> workflowResultOf(const QVariant& value)
{
    // The empty QVariant published on switching off gives none, and so does a value of another
    // type, which value() would otherwise turn into a default-constructed result.
    if (!value.isValid() || !value.canConvert<WorkflowOrchestratorResult>())
        return std::nullopt;
    return value.value<WorkflowOrchestratorResult>();
}
