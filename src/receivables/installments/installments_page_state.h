#pragma once

#include "core/page_state.h"
#include "receivables/installments/installment_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>


// Behind InstallmentsPage: the banner and the three tiles, one card per active plan in the
// progress order, and the card's actions (payment, cancellation, chat). Everything is
// computed again whenever the plans or payments are reloaded and when the language changes,
// at the time of that rebuild.
class InstallmentsPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InstallmentOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString totalRemainingText READ totalRemainingText NOTIFY figuresChanged)
    Q_PROPERTY(int activePlanCount READ activePlanCount NOTIFY figuresChanged)
    Q_PROPERTY(QString monthlyText READ monthlyText NOTIFY figuresChanged)
    Q_PROPERTY(QString dueNowText READ dueNowText NOTIFY figuresChanged)
    // planId, customerName, metaLine, termText, progress, isDue, monthlyText, dueNowText,
    // remainingText, nextDueLine, paymentsLine, canPay, canWhatsApp.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY figuresChanged)

public:
    explicit InstallmentsPageState(QObject* parent = nullptr);

    InstallmentOperations* operations() const { return m_operations; }
    void setOperations(InstallmentOperations* operations);
    QString totalRemainingText() const { return m_totalRemaining; }
    int activePlanCount() const { return m_activeCount; }
    QString monthlyText() const { return m_monthly; }
    QString dueNowText() const { return m_dueNow; }
    QVariantList cards() const { return m_cards; }

    // The payment dialog of a plan: the "Remaining" line, the suggested amount with two
    // decimals (what is due now, else the monthly amount, at most what remains), whether a
    // typed text is an amount the dialog takes (above 0, at most 0.001 over what remains),
    // and the payment itself.
    Q_INVOKABLE QString remainingLine(double planId) const;
    Q_INVOKABLE QString suggestedPaymentText(double planId) const;
    Q_INVOKABLE bool acceptsPayment(double planId, const QString& text) const;
    Q_INVOKABLE bool recordPayment(double planId, const QString& text);
    Q_INVOKABLE bool cancelPlan(double planId);
    Q_INVOKABLE void contactWhatsApp(double planId);

    // The plan state of a card as it was built, at the last rebuild.
    const InstallmentPlanProgress* progressFor(qint64 planId) const;

Q_SIGNALS:
    void operationsChanged();
    void figuresChanged();

private:
    void rebuild() override;
    using PageState::tr;

    QPointer<InstallmentOperations> m_operations;
    QMetaObject::Connection m_changes;
    std::vector<InstallmentPlanProgress> m_progresses;
    QString m_totalRemaining;
    int m_activeCount = 0;
    QString m_monthly;
    QString m_dueNow;
    QVariantList m_cards;
};

// Behind the history sheet of one plan: the figures and the payments, newest first, numbered
// from the oldest. The plan is looked up again at every reload by its id; the plan the sheet
// opened on stays when no plan of that id is left.
class InstallmentHistoryState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InstallmentOperations* operations READ operations WRITE setOperations NOTIFY changed REQUIRED)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString paidText READ paidText NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(bool isDue READ isDue NOTIFY changed)
    Q_PROPERTY(QString paidTermsText READ paidTermsText NOTIFY changed)
    Q_PROPERTY(QString paymentsCountText READ paymentsCountText NOTIFY changed)
    Q_PROPERTY(QString dueNowLine READ dueNowLine NOTIFY changed)
    Q_PROPERTY(QString monthlyLine READ monthlyLine NOTIFY changed)
    // title, subtitle, amountText.
    Q_PROPERTY(QVariantList payments READ payments NOTIFY changed)

public:
    explicit InstallmentHistoryState(QObject* parent = nullptr);

    InstallmentOperations* operations() const { return m_operations; }
    void setOperations(InstallmentOperations* operations);

    // Opens on the plan of that id among the loaded plans; false when there is none.
    Q_INVOKABLE bool openPlan(double planId);
    void openOn(const InstallmentPlanModel& plan);
    Q_INVOKABLE void printHistory();

    QString subtitle() const { return m_subtitle; }
    QString paidText() const { return m_paid; }
    QString remainingText() const { return m_remaining; }
    bool isDue() const { return m_isDue; }
    QString paidTermsText() const { return m_paidTerms; }
    QString paymentsCountText() const { return m_paymentsCount; }
    QString dueNowLine() const { return m_dueNowLine; }
    QString monthlyLine() const { return m_monthlyLine; }
    QVariantList payments() const { return m_payments; }

Q_SIGNALS:
    void changed();

private:
    void rebuild() override;
    using PageState::tr;

    QPointer<InstallmentOperations> m_operations;
    QMetaObject::Connection m_changes;
    std::optional<InstallmentPlanModel> m_plan;
    QString m_subtitle;
    QString m_paid;
    QString m_remaining;
    bool m_isDue = false;
    QString m_paidTerms;
    QString m_paymentsCount;
    QString m_dueNowLine;
    QString m_monthlyLine;
    QVariantList m_payments;
};
