#pragma once

#include "receivables/rules/installment_history_text.h"
#include "receivables/rules/installment_progress.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DebtMessaging;
class QJSEngine;
class QQmlEngine;
class ReceivablePrints;
class WorkshopController;

// The installment plans and what is done on them after their creation: a payment, the
// cancellation, the history report and the WhatsApp chat of a plan's customer. The plan
// states are derived from the loaded lists at the moment they are asked for; every write is
// judged again on the stored rows, and a committed write is the result (a failed reload
// after it is a notice of its own).
class InstallmentOperations : public QObject, public InstallmentHistoryText
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InstallmentOps)
    QML_SINGLETON
    Q_PROPERTY(double totalInstallmentMonthlyAmount READ totalInstallmentMonthlyAmount NOTIFY plansChanged)

public:
    explicit InstallmentOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~InstallmentOperations() override;

    static void setQmlInstance(InstallmentOperations* operations);
    static InstallmentOperations* qmlInstance();
    static InstallmentOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // What the module plugs in: the WhatsApp side shared with the debts (the chat link and,
    // from WhatsApp, the text of one plan's message) and the history print (printing). A chat
    // without WhatsApp's texts, or a print without printing, says the feature is not
    // available in this version and does nothing. Both outlive these operations.
    void setMessaging(DebtMessaging* messaging) { m_messaging = messaging; }
    void setPrints(ReceivablePrints* prints) { m_prints = prints; }
    const DebtMessaging& sharedMessaging() const { return messaging(); }
    ReceivablePrints* prints() const { return m_prints; }

    // --- plan states at this moment ------------------------------------------------------------
    std::vector<InstallmentPlanProgress> installmentPlanProgresses() const;
    InstallmentPlanProgress installmentProgressForPlan(const InstallmentPlanModel& plan) const;
    std::vector<InstallmentPaymentModel> installmentPaymentsForPlan(std::optional<qint64> planId) const;
    const InstallmentPlanModel* planById(qint64 id) const;
    // The monthly amounts of the active plans still owing more than 0.001 (not rounded).
    double totalInstallmentMonthlyAmount() const;

    // --- writes -----------------------------------------------------------------------------
    // One payment of `amount` (rounded to cents, never cut down to what remains). Refused with
    // its message and nothing written: no id, a cancelled plan, a plan paid off, an amount
    // that rounds to 0 or below, an amount above what remains by more than 0.001; the last
    // three judged on the loaded lists and again on the stored rows.
    bool addInstallmentPayment(const InstallmentPlanModel& plan, double amount);
    // Switches the plan off; its payments stay. False without a word for no id.
    bool cancelInstallmentPlan(const InstallmentPlanModel& plan);

    // --- texts, chat and print ----------------------------------------------------------------
    // The history's text, which the report prints reach through InstallmentHistoryText.
    QString buildInstallmentHistoryReportMessage(const InstallmentPlanModel& plan) const override;
    void contactCustomerWhatsApp(const InstallmentPlanProgress& progress) const;
    // Started, not awaited; the print reports its own outcome.
    void printInstallmentHistory(const InstallmentPlanModel& plan);

    // The short and the card's labels of a plan.
    QString planTitleLabel(const InstallmentPlanModel& plan) const;
    QString planSourceLabel(DebtSourceType type) const;
    QString installmentModeLabel(InstallmentCalculationMode mode) const;
    QString customerLabel(const InstallmentPlanModel& plan) const;

Q_SIGNALS:
    // The plans or their payments were reloaded, or the texts' language changed.
    void plansChanged();

private:
    QString tr(const QString& ar, const QString& en) const;
    void reloadAfterWrite();
    void showUnavailable() const;
    DebtMessaging& messaging() const;

    WorkshopController& m_workshop;
    DebtMessaging* m_messaging = nullptr;
    std::unique_ptr<DebtMessaging> m_ownMessaging;
    ReceivablePrints* m_prints = nullptr;
};
