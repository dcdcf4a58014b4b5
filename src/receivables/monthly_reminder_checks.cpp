/*
 * Sends the debt and installment reminder batches on the last day of a month and remembers the
 * month, so that a batch is not repeated. installMonthlyChecks creates the hourly checks and ties
 * them to the workshop's start-up and closing hooks, and the refresh methods start or stop them
 * from the saved switches. Each check reads the clock, passes its guards, awaits the batch and
 * then stores the month key. The two engines run the same steps with separate switches, keys and
 * timers.
 */
#include "receivables/monthly_reminder_checks.h"

#include "core/hourly_check.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "receivables/debt_reminders.h"

#include <QtCore/QPointer>

// The reminders object becomes the QObject parent and so deletes these checks with itself. The
// workshop is held by reference and must outlive them.
MonthlyReminderChecks::MonthlyReminderChecks(WorkshopController& workshop, DebtReminders& reminders)
    : QObject(&reminders), m_workshop(workshop), m_reminders(reminders)
{
}

// Defined here because HourlyCheck is only forward declared in the header, and unique_ptr needs
// the complete type to delete it.
MonthlyReminderChecks::~MonthlyReminderChecks() = default;

// Gives year and month with the month padded to two digits, so March 2025 becomes "2025-03". The
// stored key is compared as text, so changing this format would make a month already handled look
// new.
QString MonthlyReminderChecks::monthKey(const QDateTime& at)
{
    return QStringLiteral("%1-%2").arg(at.date().year()).arg(at.date().month(), 2, 10, QLatin1Char('0'));
}

// Leap years are covered by daysInMonth: 28 February is the last day in 2025 but not in 2024.
bool MonthlyReminderChecks::isLastDayOfMonth(const QDateTime& at)
{
    return at.date().day() == at.date().daysInMonth();
}

bool MonthlyReminderChecks::updateDebtMonthlyRemindersEnabled(bool enabled)
{
    if (!m_workshop.saveSetting(Setting::debtMonthlyRemindersEnabled, enabled))
        return false;
    // Has to follow the save, because the refresh reads the switch back from the settings and not
    // from the argument.
    refreshDebtMonthlyReminderLifecycle();
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         enabled ? m_workshop.tr(QStringLiteral("تم تفعيل تذكير ديون نهاية الشهر."), QStringLiteral("End-of-month debt reminders enabled."))
                                 : m_workshop.tr(QStringLiteral("تم إيقاف تذكير ديون نهاية الشهر."), QStringLiteral("End-of-month debt reminders disabled.")),
                         false);
    return true;
}

bool MonthlyReminderChecks::updateInstallmentMonthlyRemindersEnabled(bool enabled)
{
    if (!m_workshop.saveSetting(Setting::installmentMonthlyRemindersEnabled, enabled))
        return false;
    refreshInstallmentMonthlyReminderLifecycle();
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         enabled ? m_workshop.tr(QStringLiteral("تم تفعيل تذكير أقساط نهاية الشهر."),
                                      QStringLiteral("End-of-month installment reminders enabled."))
                                 : m_workshop.tr(QStringLiteral("تم إيقاف تذكير أقساط نهاية الشهر."),
                                      QStringLiteral("End-of-month installment reminders disabled.")),
                         false);
    return true;
}

// Ends without doing anything unless the switch is on, no batch is running, today is the last day
// and this month's key is not stored yet. With no targets the month is still marked as done, so a
// debt added later that day waits for the next month's batch.
QCoro::Task<void> MonthlyReminderChecks::maybeRunMonthlyDebtReminder()
{
    WorkshopController& w = m_workshop;
    const QDateTime at = Clock::instance().nowLocal();
    if (!w.settings().reminders().debtMonthlyRemindersEnabled() || m_reminders.isSendingDebtReminders() || !isLastDayOfMonth(at)
        || monthKey(at) == w.settings().reminders().debtReminderLastMonthKey())
        co_return;
    // The object can be destroyed while the batch is awaited, so self is tested before any member
    // is used again.
    QPointer<MonthlyReminderChecks> self(this);
    if (!m_reminders.debtReminderTargets().empty()) {
        const bool done = co_await m_reminders.sendDebtRemindersToAll(true);
        // A batch that did not finish leaves the key unsaved, and the next hourly check on the
        // same day tries again.
        if (!self || !done)
            co_return;
    }
    // Uses the time read before the wait: a batch that starts on 31 January and ends after
    // midnight is still stored as January.
    w.saveSetting(Setting::debtReminderLastMonthKey, monthKey(at), SettingSave(SettingSave::KeepDataVersion));
}

// Follows the same steps as the debt check, with its own switch, sending flag and month key, so
// one engine's batch does not mark the other's month.
QCoro::Task<void> MonthlyReminderChecks::maybeRunMonthlyInstallmentReminder()
{
    WorkshopController& w = m_workshop;
    const QDateTime at = Clock::instance().nowLocal();
    if (!w.settings().reminders().installmentMonthlyRemindersEnabled() || m_reminders.isSendingInstallmentReminders() || !isLastDayOfMonth(at)
        || monthKey(at) == w.settings().reminders().installmentReminderLastMonthKey())
        co_return;
    QPointer<MonthlyReminderChecks> self(this);
    if (!m_reminders.installmentReminderTargets().empty()) {
        const bool done = co_await m_reminders.sendInstallmentRemindersToAll(true);
        if (!self || !done)
            co_return;
    }
    w.saveSetting(Setting::installmentReminderLastMonthKey, monthKey(at), SettingSave(SettingSave::KeepDataVersion));
}

void MonthlyReminderChecks::installMonthlyChecks()
{
    TimerFactory& timers = m_workshop.timers();
    m_debtMonthlyCheck = std::make_unique<HourlyCheck>(timers, QStringLiteral("Monthly debt reminder check"),
                                                       [this] { maybeRunMonthlyDebtReminder(); });
    m_installmentMonthlyCheck = std::make_unique<HourlyCheck>(timers, QStringLiteral("Monthly installment reminder check"),
                                                              [this] { maybeRunMonthlyInstallmentReminder(); });
    WorkshopHooks& hooks = m_workshop.hooks();
    // Dropping the old subscriptions first keeps a second call from running each hook twice.
    m_subscriptions.clear();
    m_subscriptions.push_back(hooks.startupFinished.subscribe(QStringLiteral("refreshDebtMonthlyReminderLifecycle"),
                                                                  [this] { refreshDebtMonthlyReminderLifecycle(); }));
    m_subscriptions.push_back(
        hooks.startupFinished.subscribe(QStringLiteral("refreshInstallmentMonthlyReminderLifecycle"),
                                        [this] { refreshInstallmentMonthlyReminderLifecycle(); }));
    m_subscriptions.push_back(hooks.closing.subscribe(QStringLiteral("closeMonthlyReminderChecks"), [this] {
        m_debtMonthlyCheck->close();
        m_installmentMonthlyCheck->close();
    }));
}

// Before installMonthlyChecks there is no check to refresh, so a switch changed that early is only
// saved and takes effect at start-up.
void MonthlyReminderChecks::refreshDebtMonthlyReminderLifecycle()
{
    if (m_debtMonthlyCheck)
        m_debtMonthlyCheck->refresh(m_workshop.settings().reminders().debtMonthlyRemindersEnabled());
}

void MonthlyReminderChecks::refreshInstallmentMonthlyReminderLifecycle()
{
    if (m_installmentMonthlyCheck)
        m_installmentMonthlyCheck->refresh(m_workshop.settings().reminders().installmentMonthlyRemindersEnabled());
}

bool MonthlyReminderChecks::isDebtMonthlyCheckRunning() const
{
    return m_debtMonthlyCheck && m_debtMonthlyCheck->isActive();
}

bool MonthlyReminderChecks::isInstallmentMonthlyCheckRunning() const
{
    return m_installmentMonthlyCheck && m_installmentMonthlyCheck->isActive();
}
