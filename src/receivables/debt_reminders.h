#pragma once

#include "receivables/debts/installment_progress.h"
#include "receivables/debts/reminder_targets.h"

#include <QCoro/QCoroTask>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DebtOperations;
class DebtMessaging;
class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The two reminder engines, debts and installments: one WhatsApp message per customer,
// paced 25 to 45 seconds apart with a countdown each second, stoppable between messages,
// started by hand from a reminder sheet or by the hourly check on the last day of a month
// (once per month, when the option is on). At most one batch of either engine runs at a time.
class DebtReminders : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DebtReminderOps)
    QML_SINGLETON
    Q_PROPERTY(int debtReminderTargetsCount READ debtReminderTargetsCount NOTIFY targetsChanged)
    Q_PROPERTY(int installmentReminderTargetsCount READ installmentReminderTargetsCount NOTIFY targetsChanged)
    // The link's state as a label, and the status line of the debt sheet.
    Q_PROPERTY(QString connectionLabel READ connectionLabel NOTIFY statusChanged)
    Q_PROPERTY(QString debtStatusLine READ debtStatusLine NOTIFY statusChanged)
    Q_PROPERTY(QString installmentStatusLine READ installmentStatusLine NOTIFY statusChanged)

public:
    static constexpr int kMinDelaySeconds = 25;
    static constexpr int kMaxDelaySeconds = 45;

    DebtReminders(WorkshopController& workshop, DebtOperations& debts, QObject* parent = nullptr);
    ~DebtReminders() override;

    static void setQmlInstance(DebtReminders* reminders);
    static DebtReminders* qmlInstance();
    static DebtReminders* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The length of one pause; tests may replace the draw.
    std::function<int()> nextDelaySeconds;

    std::vector<DebtReminderTarget> debtReminderTargets() const;
    std::vector<InstallmentReminderTarget> installmentReminderTargets() const;
    int debtReminderTargetsCount() const;
    int installmentReminderTargetsCount() const;
    QString connectionLabel() const;
    QString debtStatusLine() const;
    QString installmentStatusLine() const;

    // One batch; true only when at least one message was sent and no stop was asked for.
    QCoro::Task<bool> sendDebtRemindersToAll(bool isAutomatic = false);
    QCoro::Task<bool> sendInstallmentRemindersToAll(bool isAutomatic = false);
    // The sheets' "Start": a manual batch, not awaited.
    Q_INVOKABLE void startDebtReminders();
    Q_INVOKABLE void startInstallmentReminders();
    Q_INVOKABLE void cancelDebtReminderBatch();
    Q_INVOKABLE void cancelInstallmentReminderBatch();
    // Stores the option first; a refused write shows the error, keeps the old value and starts
    // nothing. Then (re)starts or stops the hourly check and says so.
    Q_INVOKABLE bool updateDebtMonthlyRemindersEnabled(bool enabled);
    Q_INVOKABLE bool updateInstallmentMonthlyRemindersEnabled(bool enabled);

    // One hourly check of each engine.
    QCoro::Task<void> maybeRunMonthlyDebtReminder();
    QCoro::Task<void> maybeRunMonthlyInstallmentReminder();
    // Installs both checks as the controller's hourly work.
    void installMonthlyChecks();

    static QString monthKey(const QDateTime& at);
    static bool isLastDayOfMonth(const QDateTime& at);

Q_SIGNALS:
    void targetsChanged();
    void statusChanged();

private:
    struct Engine;
    QCoro::Task<bool> runBatch(const Engine& engine, bool isAutomatic);
    QCoro::Task<void> waitDelay(const Engine& engine, int sent, int total);
    QCoro::Task<void> waitOneSecond();
    QCoro::Task<void> maybeRunMonthly(const Engine& engine);
    QString tr(const QString& ar, const QString& en) const;
    QDateTime now() const;

    WorkshopController& m_workshop;
    DebtOperations& m_debts;
    // The counts the sheets show, taken again only after the lists or the country changed.
    mutable std::optional<int> m_debtTargets;
    mutable std::optional<int> m_installmentTargets;
};
