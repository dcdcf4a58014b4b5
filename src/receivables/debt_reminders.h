#pragma once

#include "receivables/monthly_reminder_checks.h"
#include "receivables/rules/installment_progress.h"
#include "receivables/rules/reminder_targets.h"

#include <QCoro/QCoroTask>

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    Q_PROPERTY(bool isWhatsappConnected READ isWhatsappConnected NOTIFY statusChanged)
    Q_PROPERTY(QString debtStatusLine READ debtStatusLine NOTIFY statusChanged)
    Q_PROPERTY(QString installmentStatusLine READ installmentStatusLine NOTIFY statusChanged)
    // Whether a batch of each engine runs, and its progress line (kept after it ends).
    Q_PROPERTY(bool isSendingDebtReminders READ isSendingDebtReminders NOTIFY isSendingDebtRemindersChanged)
    Q_PROPERTY(QString debtReminderProgressText READ debtReminderProgressText NOTIFY debtReminderProgressTextChanged)
    Q_PROPERTY(bool isSendingInstallmentReminders READ isSendingInstallmentReminders
               NOTIFY isSendingInstallmentRemindersChanged)
    Q_PROPERTY(QString installmentReminderProgressText READ installmentReminderProgressText
               NOTIFY installmentReminderProgressTextChanged)
    Q_PROPERTY(MonthlyReminderChecks* monthly READ monthly CONSTANT)

public:
    static constexpr int kMinDelaySeconds = 25;
    static constexpr int kMaxDelaySeconds = 45;

    DebtReminders(WorkshopController& workshop, DebtOperations& debts, QObject* parent = nullptr);
    ~DebtReminders() override;

    static void setQmlInstance(DebtReminders* reminders);
    static DebtReminders* qmlInstance();
    static DebtReminders* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The draw of one pause's length in seconds (tests give a fixed one).
    void setDelayDraw(std::function<int()> draw) { m_nextDelaySeconds = std::move(draw); }

    std::vector<DebtReminderTarget> debtReminderTargets() const;
    std::vector<InstallmentReminderTarget> installmentReminderTargets() const;
    int debtReminderTargetsCount() const;
    int installmentReminderTargetsCount() const;
    QString connectionLabel() const;
    // Whether the WhatsApp link is up (down where WhatsApp is not composed).
    bool isWhatsappConnected() const;
    QString debtStatusLine() const;
    QString installmentStatusLine() const;

    bool isSendingDebtReminders() const { return m_isSendingDebtReminders; }
    QString debtReminderProgressText() const { return m_debtReminderProgressText; }
    bool isSendingInstallmentReminders() const { return m_isSendingInstallmentReminders; }
    QString installmentReminderProgressText() const { return m_installmentReminderProgressText; }
    // A stop asked for during a batch, honoured between two messages.
    bool debtReminderCancelRequested() const { return m_debtReminderCancelRequested; }
    bool installmentReminderCancelRequested() const { return m_installmentReminderCancelRequested; }
    // The batches set these (tests and the pictures show a batch that runs).
    void setIsSendingDebtReminders(bool sending);
    void setDebtReminderProgressText(const QString& text);
    void setIsSendingInstallmentReminders(bool sending);
    void setInstallmentReminderProgressText(const QString& text);

    // One batch; true only when at least one message was sent and no stop was asked for.
    QCoro::Task<bool> sendDebtRemindersToAll(bool isAutomatic = false);
    QCoro::Task<bool> sendInstallmentRemindersToAll(bool isAutomatic = false);
    // The sheets' "Start": a manual batch, not awaited.
    Q_INVOKABLE void startDebtReminders();
    Q_INVOKABLE void startInstallmentReminders();
    Q_INVOKABLE void cancelDebtReminderBatch();
    Q_INVOKABLE void cancelInstallmentReminderBatch();
    // The end-of-month batches' switches and hourly checks.
    MonthlyReminderChecks* monthly() const { return m_monthly; }

Q_SIGNALS:
    void targetsChanged();
    void statusChanged();
    void isSendingDebtRemindersChanged();
    void debtReminderProgressTextChanged();
    void isSendingInstallmentRemindersChanged();
    void installmentReminderProgressTextChanged();

private:
    struct Engine;
    QCoro::Task<bool> runBatch(const Engine& engine, bool isAutomatic);
    QCoro::Task<void> waitDelay(const Engine& engine, int sent, int total);
    QCoro::Task<void> waitOneSecond();
    QString tr(const QString& ar, const QString& en) const;
    QDateTime now() const;

    WorkshopController& m_workshop;
    DebtOperations& m_debts;
    // The counts the sheets show, taken again only after the lists or the country changed.
    mutable std::optional<int> m_debtTargets;
    mutable std::optional<int> m_installmentTargets;
    bool m_isSendingDebtReminders = false;
    QString m_debtReminderProgressText;
    bool m_isSendingInstallmentReminders = false;
    QString m_installmentReminderProgressText;
    bool m_debtReminderCancelRequested = false;
    bool m_installmentReminderCancelRequested = false;
    std::function<int()> m_nextDelaySeconds;
    MonthlyReminderChecks* m_monthly = nullptr;
};
