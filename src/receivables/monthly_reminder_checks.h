#pragma once

#include "core/subscription.h"

#include <QCoro/QCoroTask>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class DebtReminders;
class HourlyCheck;
class WorkshopController;

// The end-of-month batches of both reminder engines (`DebtReminderOps.monthly`): each switch's
// hourly check sends one automatic batch on the last day of a month, once per month.
class MonthlyReminderChecks : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    MonthlyReminderChecks(WorkshopController& workshop, DebtReminders& reminders);
    ~MonthlyReminderChecks() override;

    // Stores the option first; a refused write shows the error, keeps the old value and starts
    // nothing. Then (re)starts or stops the hourly check and says so.
    Q_INVOKABLE bool updateDebtMonthlyRemindersEnabled(bool enabled);
    Q_INVOKABLE bool updateInstallmentMonthlyRemindersEnabled(bool enabled);

    // One hourly check of each engine.
    QCoro::Task<void> maybeRunMonthlyDebtReminder();
    QCoro::Task<void> maybeRunMonthlyInstallmentReminder();
    // The hourly timers of both checks: start-up starts them (with one check each at once)
    // when their switches are on, and the controller's shut-down stops them.
    void installMonthlyChecks();
    // Each cancels its hourly timer and, when its switch is on, starts it again and runs one
    // check at once.
    void refreshDebtMonthlyReminderLifecycle();
    void refreshInstallmentMonthlyReminderLifecycle();
    bool isDebtMonthlyCheckRunning() const;
    bool isInstallmentMonthlyCheckRunning() const;

    static QString monthKey(const QDateTime& at);
    static bool isLastDayOfMonth(const QDateTime& at);

private:
    WorkshopController& m_workshop;
    DebtReminders& m_reminders;
    std::unique_ptr<HourlyCheck> m_debtMonthlyCheck;
    std::unique_ptr<HourlyCheck> m_installmentMonthlyCheck;
    // Its places in the controller's hooks; they leave with these checks.
    std::vector<Subscription> m_subscriptions;
};
