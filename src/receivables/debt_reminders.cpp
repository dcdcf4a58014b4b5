/*
 * Sends payment reminders over WhatsApp in batches, one kind for debts and one for installment
 * plans, and supplies the counts, status lines and progress texts shown around them. Each kind
 * fills an Engine with its own flags, texts, target list and send step, and runBatch drives either
 * one: check, snapshot the targets, claim, connect, send with a random pause between messages, sum
 * up. The batches are coroutines, so other code runs during each wait; the two sending flags keep
 * them from overlapping. Target counts are cached until targetsChanged drops them.
 */
#include "receivables/debt_reminders.h"

#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "receivables/debt_messaging.h"
#include "receivables/debt_operations.h"
#include "receivables/monthly_reminder_checks.h"

#include <QCoro/QCoroSignal>

#include <QtCore/QDebug>
#include <QtCore/QPointer>

#include <memory>
#include <random>

namespace {

// Fires once after a second of the controller's timers (a manual clock in tests).
class SecondTick : public QObject
{
    Q_OBJECT
public:
    explicit SecondTick(TimerFactory& timers)
        : m_timer(timers.create(TimerFactory::Kind::SingleShot, [this] { Q_EMIT fired(); }))
    {
        // The second starts running at construction, and the signal comes only once, so whoever
        // creates a tick must begin waiting on it straight away.
        m_timer->start(1000);
    }
Q_SIGNALS:
    void fired();

private:
    // Owned here because the callback captures this: timer and tick end together.
    std::unique_ptr<Timer> m_timer;
};

// One text in both languages. The pointers refer to string literals, which live as long as the
// program, so nothing here owns or frees them.
struct Texts
{
    const char16_t* ar;
    const char16_t* en;
};

} // namespace

// What differs between the two engines.
struct DebtReminders::Engine
{
    std::function<bool()> isSending;
    // Goes through the property setter, so QML hears of the change.
    std::function<void(bool)> setSending;
    // Read before each message and each second of a pause, which is how a cancel reaches a running
    // batch.
    std::function<bool()> cancelRequested;
    std::function<void(bool)> setCancelRequested;
    std::function<void(const QString&)> setProgress;
    std::function<bool()> monthlyEnabled;
    std::function<QString()> lastMonthKey;
    std::function<bool(const QString&)> saveLastMonthKey;
    // The targets taken once for the batch, as a count and a send of target i.
    std::function<std::shared_ptr<void>()> takeTargets;
    // The target list travels as a shared_ptr<void> because the two engines hold different vector
    // types. countOf, labelOf and send must cast it back to exactly the type that takeTargets of
    // the same engine made.
    std::function<int(const std::shared_ptr<void>&)> countOf;
    std::function<QString(const std::shared_ptr<void>&, int)> labelOf;
    std::function<QCoro::Task<void>(const std::shared_ptr<void>&, int, bool)> send;
    // True for the debt engine, false for the installment one. It tells runBatch which of the two
    // running flags is its own and which belongs to the other batch.
    bool debtFirst = true;
    Texts noTargets, notLinked, starting, summaryTitle;
    const char* logPrefix;
};

// Wires every input of the targets to targetsChanged, and that one signal to the caches and the
// status lines, so a new input needs only one more connection here.
DebtReminders::DebtReminders(WorkshopController& workshop, DebtOperations& debts, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_debts(debts)
{
    m_monthly = new MonthlyReminderChecks(workshop, *this);
    // Asked anew for each pause. Both bounds can come up: with bounds of 5 and 9, the distribution
    // gives 0 to 4 and the result is 5 to 9 seconds.
    m_nextDelaySeconds = [] {
        std::mt19937 generator{std::random_device{}()};
        return kMinDelaySeconds + std::uniform_int_distribution<int>(0, kMaxDelaySeconds - kMinDelaySeconds)(generator);
    };
    connect(&m_debts, &DebtOperations::debtsChanged, this, &DebtReminders::targetsChanged);
    // Installment targets are worked out from the plans and their payments together, so a change
    // in either list can alter them.
    for (RecordListModel* list : {m_workshop.lists().money().installmentPlansModel(), m_workshop.lists().money().installmentPaymentsModel()})
        connect(list, &RecordListModel::contentChanged, this, &DebtReminders::targetsChanged);
    // The targets are built with a dial code, so a change of these country settings is treated as
    // a change of the targets themselves.
    connect(&m_workshop.settings().whatsapp(), &WhatsappSettingsGroup::whatsappCountryCodeChanged, this,
            &DebtReminders::targetsChanged);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::countryCodeChanged, this,
            &DebtReminders::targetsChanged);
    // Must be connected before the statusChanged forward below: Qt calls slots in connection
    // order, so the old counts are gone by the time a status line is read again. The other way
    // round, the line would show the previous number.
    connect(this, &DebtReminders::targetsChanged, this, [this] {
        m_debtTargets.reset();
        m_installmentTargets.reset();
    });
    connect(this, &DebtReminders::targetsChanged, this, &DebtReminders::statusChanged);
    // A language change alters only the wording of the status lines, so the cached counts are
    // kept.
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &DebtReminders::statusChanged);
}

DebtReminders::~DebtReminders() = default;

// An unchanged value returns early and emits nothing, so bindings are not evaluated again for no
// reason. The three setters below follow the same rule.
void DebtReminders::setIsSendingDebtReminders(bool sending)
{
    if (m_isSendingDebtReminders == sending)
        return;
    m_isSendingDebtReminders = sending;
    Q_EMIT isSendingDebtRemindersChanged();
}

void DebtReminders::setDebtReminderProgressText(const QString& text)
{
    if (m_debtReminderProgressText == text)
        return;
    m_debtReminderProgressText = text;
    Q_EMIT debtReminderProgressTextChanged();
}

void DebtReminders::setIsSendingInstallmentReminders(bool sending)
{
    if (m_isSendingInstallmentReminders == sending)
        return;
    m_isSendingInstallmentReminders = sending;
    Q_EMIT isSendingInstallmentRemindersChanged();
}

void DebtReminders::setInstallmentReminderProgressText(const QString& text)
{
    if (m_installmentReminderProgressText == text)
        return;
    m_installmentReminderProgressText = text;
    Q_EMIT installmentReminderProgressTextChanged();
}

void DebtReminders::setQmlInstance(DebtReminders* reminders)
{
    QmlSingletonSlot<DebtReminders>::install(reminders);
}

DebtReminders* DebtReminders::qmlInstance()
{
    return QmlSingletonSlot<DebtReminders>::installed();
}

// The factory the QML engine calls for a singleton type. Neither argument is needed, since the
// instance comes from the slot.
DebtReminders* DebtReminders::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<DebtReminders>::forEngine("DebtReminderOps");
}

QString DebtReminders::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

QDateTime DebtReminders::now() const
{
    return Clock::instance().nowLocal();
}

// Reads debtEntries(), so asking for the targets, or for their count, builds a debts list that was
// still waiting for its first read.
std::vector<DebtReminderTarget> DebtReminders::debtReminderTargets() const
{
    // The leading :: is required: without it the name finds this member, which takes no arguments,
    // instead of the free function.
    return ::debtReminderTargets(m_debts.debtEntries(), m_debts.messaging().dialCode());
}

// Progress is judged against the current local time, so the same plans can give other targets on a
// later day.
std::vector<InstallmentReminderTarget> DebtReminders::installmentReminderTargets() const
{
    return ::installmentReminderTargets(
        installmentPlanProgresses(m_workshop.lists().money().installmentPlans(), m_workshop.lists().money().installmentPayments(), now()),
        m_debts.messaging().dialCode());
}

// Counts on the first read after a reset and answers from the cache after that. An empty optional
// means not counted yet, which keeps a real count of 0 from being worked out again on each read.
int DebtReminders::debtReminderTargetsCount() const
{
    if (!m_debtTargets)
        m_debtTargets = int(debtReminderTargets().size());
    return *m_debtTargets;
}

int DebtReminders::installmentReminderTargetsCount() const
{
    if (!m_installmentTargets)
        m_installmentTargets = int(installmentReminderTargets().size());
    return *m_installmentTargets;
}

bool DebtReminders::isWhatsappConnected() const
{
    return m_debts.messaging().isLinked();
}

// The status is trimmed and lowercased first, so " Open " still matches "open". Empty or
// unrecognised states fall through to "Not checked".
QString DebtReminders::connectionLabel() const
{
    const QString state = m_debts.messaging().connectionStatus().trimmed().toLower();
    if (state == u"open")
        return tr(QStringLiteral("متصل"), QStringLiteral("Connected"));
    if (state == u"connecting")
        return tr(QStringLiteral("جاري الاتصال"), QStringLiteral("Connecting"));
    if (state == u"reconnecting")
        return tr(QStringLiteral("يعيد الاتصال"), QStringLiteral("Reconnecting"));
    if (state == u"logged_out")
        return tr(QStringLiteral("غير مربوط"), QStringLiteral("Logged out"));
    if (state == u"error")
        return tr(QStringLiteral("خطأ اتصال"), QStringLiteral("Connection error"));
    return tr(QStringLiteral("غير مفحوص"), QStringLiteral("Not checked"));
}

// With an open connection and 4 targets this reads "Connected • 4 customers to remind".
QString DebtReminders::debtStatusLine() const
{
    return connectionLabel() + QStringLiteral(" • ") + QString::number(debtReminderTargetsCount()) + QStringLiteral(" ")
           + tr(QStringLiteral("عميل للتذكير"), QStringLiteral("customers to remind"));
}

QString DebtReminders::installmentStatusLine() const
{
    return connectionLabel() + QStringLiteral(" • ") + QString::number(installmentReminderTargetsCount()) + QStringLiteral(" ")
           + tr(QStringLiteral("عميل للتذكير"), QStringLiteral("customers to remind"));
}

// --- batches -------------------------------------------------------------------------------

QCoro::Task<bool> DebtReminders::runBatch(const Engine& engine, bool isAutomatic)
{
    const QString notice = tr(QStringLiteral("تنبيه"), QStringLiteral("Notice"));
    const QString debtBusy = tr(QStringLiteral("تذكير الديون قيد الإرسال حالياً."), QStringLiteral("Debt reminders are already being sent."));
    const QString installmentBusy = tr(QStringLiteral("تذكير الأقساط قيد الإرسال حالياً."),
                                       QStringLiteral("Installment reminders are already being sent."));
    const bool debtRunning = isSendingDebtReminders();
    const bool installmentRunning = isSendingInstallmentReminders();
    // The engine's own batch is checked first, then the other one below. Either way the notice
    // names the batch that is running.
    if (engine.debtFirst ? debtRunning : installmentRunning) {
        m_workshop.showSnack(notice, engine.debtFirst ? debtBusy : installmentBusy);
        co_return false;
    }
    if (engine.debtFirst ? installmentRunning : debtRunning) {
        m_workshop.showSnack(notice, engine.debtFirst ? installmentBusy : debtBusy);
        co_return false;
    }
    // A snapshot: reloads during the waits do not touch it, so n and the index i stay valid for
    // the whole batch.
    const std::shared_ptr<void> targets = engine.takeTargets();
    const int n = engine.countOf(targets);
    if (n == 0) {
        m_workshop.showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                             tr(QString::fromUtf16(engine.noTargets.ar), QString::fromUtf16(engine.noTargets.en)), false);
        co_return false;
    }
    // The flag is not raised yet at this point, so leaving here has nothing to undo.
    if (m_workshop.status().installId().trimmed().isEmpty()) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             tr(QStringLiteral("معرّف التثبيت غير جاهز"), QStringLiteral("Install ID is not ready")));
        co_return false;
    }
    // The batch is claimed before the first wait: a manual start and the hourly check that
    // both passed the checks above cannot both go on to send.
    engine.setSending(true);
    // The object can be destroyed while the coroutine is suspended. After each wait this pointer
    // is tested before members or the engine's functions, which capture this, are used again.
    QPointer<DebtReminders> self(this);
    int sent = 0;
    int failed = 0;
    bool stopped = false;
    try {
        // The status is refreshed only when it does not already say linked, then judged a second
        // time below.
        if (!isWhatsappConnected())
            co_await m_debts.messaging().refreshConnectionStatus();
        if (!self)
            co_return false;
        if (!isWhatsappConnected()) {
            // Lowered by hand because this return skips the cleanup at the end. Left raised, it
            // would make both kinds of batch refuse to start.
            engine.setSending(false);
            m_workshop.showSnack(tr(QStringLiteral("واتساب"), QStringLiteral("WhatsApp")),
                                 tr(QString::fromUtf16(engine.notLinked.ar), QString::fromUtf16(engine.notLinked.en)), true,
                                 tr(QStringLiteral("ربط واتساب"), QStringLiteral("Link WhatsApp")),
                                 m_debts.messaging().openWhatsappCenterAction());
            co_return false;
        }
        engine.setCancelRequested(false);
        engine.setProgress(tr(QString::fromUtf16(engine.starting.ar), QString::fromUtf16(engine.starting.en)));
        for (int i = 0; i < n && !engine.cancelRequested(); ++i) {
            const QString label = engine.labelOf(targets, i);
            // For the first of 3 targets this gives "Sending 1 of 3: " and the label. The label
            // goes in last, so a percent sign and digit inside a customer's name are not taken for
            // a placeholder by a later arg().
            engine.setProgress(tr(QStringLiteral("إرسال %1 من %2: %3"), QStringLiteral("Sending %1 of %2: %3"))
                                   .arg(i + 1)
                                   .arg(n)
                                   .arg(label));
            // The inner try keeps one failed message from ending the batch: it is counted and
            // logged, and the loop goes on to the next target.
            try {
                co_await engine.send(targets, i, isAutomatic);
                ++sent;
            } catch (const std::exception& e) {
                // The WhatsApp client keeps the error as the service's last one.
                ++failed;
                qWarning().noquote() << engine.logPrefix << e.what();
            }
            if (!self)
                co_return false;
            // The pause falls between messages only. With 3 targets there are 2 pauses, and none
            // after the last message or once a cancel is requested.
            if (i + 1 < n && !engine.cancelRequested())
                co_await waitDelay(engine, sent, n);
            if (!self)
                co_return false;
        }
        // Kept in a local because the flag is cleared below, before the result is worked out.
        stopped = engine.cancelRequested();
        const QString summary = stopped
                                    ? tr(QStringLiteral("تم إيقاف الإرسال. المرسل: %1، الفاشل: %2."),
                                         QStringLiteral("Sending stopped. Sent: %1, failed: %2."))
                                    : tr(QStringLiteral("اكتمل الإرسال. المرسل: %1، الفاشل: %2."),
                                         QStringLiteral("Sending complete. Sent: %1, failed: %2."));
        engine.setProgress(summary.arg(sent).arg(failed));
        // An automatic batch that finishes with no failure stays quiet: 12 sent and 0 failed shows
        // nothing, while 11 sent and 1 failed shows the summary. A manual batch shows it in both
        // cases.
        if (!isAutomatic || stopped || failed > 0)
            m_workshop.showSnack(tr(QString::fromUtf16(engine.summaryTitle.ar), QString::fromUtf16(engine.summaryTitle.en)),
                                 summary.arg(sent).arg(failed), failed > 0);
    } catch (const std::exception& e) {
        qWarning().noquote() << engine.logPrefix << e.what();
    }
    if (self) {
        engine.setSending(false);
        engine.setCancelRequested(false);
    }
    // A batch that sent nothing leaves the month open for the next hourly check.
    co_return sent > 0 && !stopped;
}

QCoro::Task<void> DebtReminders::waitOneSecond()
{
    // On the heap: the signal resumes this coroutine while the tick is still emitting it.
    auto* tick = new SecondTick(m_workshop.timers());
    co_await qCoro(tick, &SecondTick::fired);
    tick->deleteLater();
}

// Counts down one second at a time instead of waiting once, so the text can show the time left and
// a cancel is noticed within about a second. A delay of 3 shows 3, 2, 1 and then returns.
QCoro::Task<void> DebtReminders::waitDelay(const Engine& engine, int sent, int total)
{
    QPointer<DebtReminders> self(this);
    // With no delay function set, the shortest delay is used.
    const int seconds = m_nextDelaySeconds ? m_nextDelaySeconds() : kMinDelaySeconds;
    for (int s = seconds; s >= 1 && !engine.cancelRequested(); --s) {
        engine.setProgress(tr(QStringLiteral("تم إرسال %1 من %2. التالية بعد %3 ثانية."),
                              QStringLiteral("Sent %1 of %2. Next in %3 seconds."))
                               .arg(sent)
                               .arg(total)
                               .arg(s));
        co_await waitOneSecond();
        // Returning is enough here: runBatch tests its own pointer right after this wait.
        if (!self)
            co_return;
    }
}

// Fills the engine for debts and awaits the batch. The engine lives in this coroutine's frame,
// which also keeps the send closure and its captured this alive while a send is suspended.
QCoro::Task<bool> DebtReminders::sendDebtRemindersToAll(bool isAutomatic)
{
    Engine e;
    e.isSending = [this] { return isSendingDebtReminders(); };
    e.setSending = [this](bool on) { setIsSendingDebtReminders(on); };
    e.cancelRequested = [this] { return m_debtReminderCancelRequested; };
    e.setCancelRequested = [this](bool on) { m_debtReminderCancelRequested = on; };
    e.setProgress = [this](const QString& text) { setDebtReminderProgressText(text); };
    // The cast drops the static type only; the shared pointer still destroys the vector properly
    // when the last copy goes.
    e.takeTargets = [this] { return std::static_pointer_cast<void>(std::make_shared<std::vector<DebtReminderTarget>>(debtReminderTargets())); };
    e.countOf = [](const std::shared_ptr<void>& t) { return int(static_cast<std::vector<DebtReminderTarget>*>(t.get())->size()); };
    e.labelOf = [](const std::shared_ptr<void>& t, int i) {
        const DebtReminderTarget& target = (*static_cast<std::vector<DebtReminderTarget>*>(t.get()))[size_t(i)];
        // A customer with a blank name is shown by phone number in the progress text.
        return target.customerName.trimmed().isEmpty() ? target.customerPhone : target.customerName.trimmed();
    };
    e.send = [this](const std::shared_ptr<void>& t, int i, bool automatic) -> QCoro::Task<void> {
        const DebtReminderTarget target = (*static_cast<std::vector<DebtReminderTarget>*>(t.get()))[size_t(i)];
        // Read once per message, so the id, the manual event key and the update time all carry the
        // same moment.
        const qint64 nowMs = Clock::instance().nowMs();
        DebtMessaging& messaging = m_debts.messaging();
        DebtMessaging::Notification n;
        n.ticketId = QStringLiteral("debt_") + target.customerPhone + QStringLiteral("_") + QString::number(nowMs);
        n.customerPhone = target.customerPhone;
        // The automatic key depends only on the month, so it is the same for every automatic debt
        // reminder of that month. A manual key carries the milliseconds and differs from one
        // moment to the next.
        n.eventKey = automatic ? QStringLiteral("debt_monthly_") + MonthlyReminderChecks::monthKey(now())
                               : QStringLiteral("debt_manual_") + QString::number(nowMs);
        n.customerName = target.customerName;
        n.amountLabel = m_workshop.regional()->formatMoney(target.totalAmount());
        n.remainingAmountLabel = m_workshop.regional()->formatMoney(target.remainingAmount());
        n.updateTimestampMs = nowMs;
        n.message = messaging.buildDebtReminderTargetWhatsAppMessage(target);
        co_await messaging.sendStatusNotification(n);
    };
    e.debtFirst = true;
    e.noTargets = {u"لا توجد ديون بأرقام واتساب صالحة للتذكير.", u"No debts with valid WhatsApp numbers to remind."};
    e.notLinked = {u"اربط واتساب أولاً قبل إرسال تذكير الديون.", u"Link WhatsApp before sending debt reminders."};
    e.starting = {u"بدء إرسال تذكيرات الديون...", u"Starting debt reminders..."};
    e.summaryTitle = {u"تذكير الديون", u"Debt reminders"};
    e.logPrefix = "Debt reminder send error:";
    co_return co_await runBatch(e, isAutomatic);
}

// The installment counterpart, with flags, progress text and key prefixes of its own, so its ids
// and event keys do not coincide with those of debts.
QCoro::Task<bool> DebtReminders::sendInstallmentRemindersToAll(bool isAutomatic)
{
    Engine e;
    e.isSending = [this] { return isSendingInstallmentReminders(); };
    e.setSending = [this](bool on) { setIsSendingInstallmentReminders(on); };
    e.cancelRequested = [this] { return m_installmentReminderCancelRequested; };
    e.setCancelRequested = [this](bool on) { m_installmentReminderCancelRequested = on; };
    e.setProgress = [this](const QString& text) { setInstallmentReminderProgressText(text); };
    e.takeTargets = [this] {
        return std::static_pointer_cast<void>(std::make_shared<std::vector<InstallmentReminderTarget>>(installmentReminderTargets()));
    };
    e.countOf = [](const std::shared_ptr<void>& t) {
        return int(static_cast<std::vector<InstallmentReminderTarget>*>(t.get())->size());
    };
    e.labelOf = [](const std::shared_ptr<void>& t, int i) {
        const InstallmentReminderTarget& target = (*static_cast<std::vector<InstallmentReminderTarget>*>(t.get()))[size_t(i)];
        return target.customerName.trimmed().isEmpty() ? target.customerPhone : target.customerName.trimmed();
    };
    e.send = [this](const std::shared_ptr<void>& t, int i, bool automatic) -> QCoro::Task<void> {
        const InstallmentReminderTarget target = (*static_cast<std::vector<InstallmentReminderTarget>*>(t.get()))[size_t(i)];
        const qint64 nowMs = Clock::instance().nowMs();
        DebtMessaging& messaging = m_debts.messaging();
        DebtMessaging::Notification n;
        n.ticketId = QStringLiteral("installment_") + target.customerPhone + QStringLiteral("_") + QString::number(nowMs);
        n.customerPhone = target.customerPhone;
        n.eventKey = automatic ? QStringLiteral("installment_monthly_") + MonthlyReminderChecks::monthKey(now())
                               : QStringLiteral("installment_manual_") + QString::number(nowMs);
        n.customerName = target.customerName;
        // The amount here is what is due now, not the plan's total as the debt reminder's total
        // would suggest; the remaining amount goes in its own field.
        n.amountLabel = m_workshop.regional()->formatMoney(target.dueNowAmount());
        n.remainingAmountLabel = m_workshop.regional()->formatMoney(target.remainingAmount());
        n.updateTimestampMs = nowMs;
        n.message = messaging.buildInstallmentReminderTargetWhatsAppMessage(target);
        co_await messaging.sendStatusNotification(n);
    };
    e.debtFirst = false;
    e.noTargets = {u"لا توجد أقساط مستحقة بأرقام واتساب صالحة للتذكير.", u"No due installments with valid WhatsApp numbers to remind."};
    e.notLinked = {u"اربط واتساب أولاً قبل إرسال تذكير الأقساط.", u"Link WhatsApp before sending installment reminders."};
    e.starting = {u"بدء إرسال تذكيرات الأقساط...", u"Starting installment reminders..."};
    e.summaryTitle = {u"تذكير الأقساط", u"Installment reminders"};
    e.logPrefix = "Installment reminder send error:";
    co_return co_await runBatch(e, isAutomatic);
}

// The task is dropped on purpose of the call being a plain one: a QCoro task starts at once and
// runs on without being awaited. The refusals that need no wait are therefore shown before this
// returns.
void DebtReminders::startDebtReminders()
{
    sendDebtRemindersToAll(false);
}

void DebtReminders::startInstallmentReminders()
{
    sendInstallmentRemindersToAll(false);
}

// Only raises a flag; the batch ends at its next check, and a message already being sent is left
// to finish. With no batch running, nothing is changed.
void DebtReminders::cancelDebtReminderBatch()
{
    if (!isSendingDebtReminders())
        return;
    m_debtReminderCancelRequested = true;
    // Once messages are going out, this text stays until the summary, because the loops test the
    // flag before they write progress again.
    setDebtReminderProgressText(
        tr(QStringLiteral("سيتم إيقاف الإرسال بعد الرسالة الحالية."), QStringLiteral("Sending will stop after the current message.")));
}

// Stops the installment batch alone, through its own flag.
void DebtReminders::cancelInstallmentReminderBatch()
{
    if (!isSendingInstallmentReminders())
        return;
    m_installmentReminderCancelRequested = true;
    setInstallmentReminderProgressText(
        tr(QStringLiteral("سيتم إيقاف الإرسال بعد الرسالة الحالية."), QStringLiteral("Sending will stop after the current message.")));
}

#include "debt_reminders.moc"
