/*
 * Turns the loaded installment plans into texts and flags that QML can show, one state for the
 * list of plans and one for the history of a single plan. In both, setOperations binds the source,
 * its plansChanged signal calls rebuild, and rebuild fills the members before a signal tells the
 * bindings to read them. Card actions run the other way: a plan id comes in from QML, the progress
 * kept by the last rebuild is found by it, and a copy of the plan or its progress goes to the
 * operations, which do the actual work.
 */
#include "receivables/installments/installments_page_state.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "receivables/installments/installment_operations.h"

#include <QtCore/QVariantMap>

#include <algorithm>

InstallmentsPageState::InstallmentsPageState(QObject* parent) : PageState(parent) {}

// Drops the link to the former source before taking the new one, so a source that was left can no
// longer trigger a rebuild. Null is accepted and empties the cards. Setting the same pointer again
// changes nothing and emits nothing.
void InstallmentsPageState::setOperations(InstallmentOperations* operations)
{
    if (m_operations == operations)
        return;
    // On the first call the handle is still default constructed, and disconnecting such a handle
    // does nothing.
    disconnect(m_changes);
    m_operations = operations;
    speakFor(m_operations ? &m_operations->workshop() : nullptr);
    if (m_operations)
        m_changes = connect(m_operations, &InstallmentOperations::plansChanged, this, &InstallmentsPageState::rebuild);
    Q_EMIT operationsChanged();
    rebuild();
}

// Replaces m_progresses as a whole, so a pointer obtained from progressFor must not be used after
// this has run. The signal comes last, when the cards and totals belong to the same set of plans.
void InstallmentsPageState::rebuild()
{
    m_cards.clear();
    m_progresses.clear();
    if (!m_operations) {
        Q_EMIT figuresChanged();
        return;
    }
    InstallmentOperations& ops = *m_operations;
    const WorkshopController& w = ops.workshop();
    m_progresses = ops.installmentPlanProgresses();
    m_totalRemaining = w.regional()->formatMoney(totalInstallmentRemainingAmount(m_progresses));
    m_activeCount = activeInstallmentPlanCount(m_progresses);
    m_monthly = w.regional()->formatMoney(totalInstallmentMonthlyAmount(m_progresses));
    m_dueNow = w.regional()->formatMoney(totalInstallmentDueNow(m_progresses));

    // The payments counted per plan once.
    QHash<qint64, int> paymentCounts;
    // One pass over the payments fills the counts, so building a card needs a lookup instead of
    // another scan. A plan with no payments gets no entry and is read as 0 further down.
    for (const InstallmentPaymentModel& p : w.lists().money().installmentPayments())
        ++paymentCounts[p.planId];
    const QString dot = QStringLiteral(" • ");
    const QString colon = QStringLiteral(": ");
    for (const InstallmentPlanProgress& p : m_progresses) {
        const InstallmentPlanModel& plan = p.plan;
        const QString months = QStringLiteral("/") + QString::number(plan.months);
        QVariantMap card;
        // Ids travel to QML as double, which holds whole numbers exactly up to 2^53, and the
        // invokable methods turn them back into qint64. A plan without an id is given 0.
        card.insert(QStringLiteral("planId"), double(plan.id.value_or(0)));
        card.insert(QStringLiteral("customerName"), ops.customerLabel(plan));
        card.insert(QStringLiteral("metaLine"), ops.planSourceLabel(plan.sourceType) + dot + ops.planTitleLabel(plan) + dot
                                                    + plan.referenceNo + dot + ops.installmentModeLabel(plan.calculationMode));
        card.insert(QStringLiteral("termText"), QString::number(p.paidMonths) + months);
        card.insert(QStringLiteral("progress"), p.progress());
        // Amounts up to 0.001 count as nothing, so a rest of 0.0004 left by floating-point
        // arithmetic does not mark the card as due. canPay below uses the same limit.
        card.insert(QStringLiteral("isDue"), p.dueNowAmount > 0.001);
        card.insert(QStringLiteral("monthlyText"), w.regional()->formatMoney(plan.monthlyAmount));
        card.insert(QStringLiteral("dueNowText"), w.regional()->formatMoney(p.dueNowAmount));
        card.insert(QStringLiteral("remainingText"), w.regional()->formatMoney(p.remainingAmount));
        // A next due time below 1 means that no installment is left to wait for, and the line then
        // says completed instead of formatting a date.
        card.insert(QStringLiteral("nextDueLine"), tr(QStringLiteral("الاستحقاق القادم"), QStringLiteral("Next due")) + colon
                                                       + (p.nextDueAtMs < 1 ? tr(QStringLiteral("مكتملة"), QStringLiteral("Completed"))
                                                                            : w.regional()->formatDateTimeFromMillis(p.nextDueAtMs)));
        // Recorded payments and paid installments are separate figures: the first counts payment
        // rows, the second is paidMonths from the progress. With 5 rows and 3 of 12 months
        // covered, the line shows 5 and then 3/12.
        card.insert(QStringLiteral("paymentsLine"),
                    tr(QStringLiteral("الدفعات المسجلة"), QStringLiteral("Recorded payments")) + colon
                        + QString::number(plan.id ? paymentCounts.value(*plan.id, 0) : 0) + dot
                        + tr(QStringLiteral("الأقساط المدفوعة"), QStringLiteral("Paid installments")) + colon
                        + QString::number(p.paidMonths) + months);
        card.insert(QStringLiteral("canPay"), p.remainingAmount > 0.001);
        card.insert(QStringLiteral("canWhatsApp"), !plan.customerPhone.trimmed().isEmpty());
        m_cards.append(card);
    }
    Q_EMIT figuresChanged();
}

// The result points into m_progresses and is valid until the next rebuild. A plan without an id is
// skipped, so it is not found even through the 0 its card carries.
const InstallmentPlanProgress* InstallmentsPageState::progressFor(qint64 planId) const
{
    for (const InstallmentPlanProgress& p : m_progresses)
        if (p.plan.id && *p.plan.id == planId)
            return &p;
    return nullptr;
}

QString InstallmentsPageState::remainingLine(double planId) const
{
    const InstallmentPlanProgress* p = progressFor(qint64(planId));
    // Both tests are needed: m_operations turns null by itself when its object is destroyed, while
    // the progresses from the last rebuild are still held.
    if (!p || !m_operations)
        return {};
    return tr(QStringLiteral("المتبقي"), QStringLiteral("Remaining")) + QStringLiteral(": ")
           + m_operations->workshop().regional()->formatMoney(p->remainingAmount);
}

QString InstallmentsPageState::suggestedPaymentText(double planId) const
{
    const InstallmentPlanProgress* p = progressFor(qint64(planId));
    if (!p)
        return {};
    // With nothing due, a monthly amount of 150 and 100 remaining, wanted is 150 and the result is
    // "100.00". QString::number ignores the locale, so the text has a plain decimal point.
    const double wanted = p->dueNowAmount > 0.001 ? p->dueNowAmount : p->plan.monthlyAmount;
    return QString::number(std::min(wanted, p->remainingAmount), 'f', 2);
}

bool InstallmentsPageState::acceptsPayment(double planId, const QString& text) const
{
    const InstallmentPlanProgress* p = progressFor(qint64(planId));
    if (!p)
        return false;
    const double amount = ::parseMoneyText(text);
    // The small allowance lets the full balance through despite floating-point error: with 100
    // remaining, 100 is accepted and 100.01 is not.
    return amount > 0 && amount <= p->remainingAmount + 0.001;
}

// Reads the text with the same parser as acceptsPayment, so both see the same amount. False also
// covers an unknown plan or a missing source.
bool InstallmentsPageState::recordPayment(double planId, const QString& text)
{
    const InstallmentPlanProgress* p = progressFor(qint64(planId));
    if (!p || !m_operations)
        return false;
    // This must be a copy: recording a payment can reload the plans, which runs rebuild and frees
    // the entry p points into. The two actions below copy for the same reason.
    const InstallmentPlanModel plan = p->plan;
    return m_operations->addInstallmentPayment(plan, ::parseMoneyText(text));
}

bool InstallmentsPageState::cancelPlan(double planId)
{
    const InstallmentPlanProgress* p = progressFor(qint64(planId));
    if (!p || !m_operations)
        return false;
    const InstallmentPlanModel plan = p->plan;
    return m_operations->cancelInstallmentPlan(plan);
}

void InstallmentsPageState::contactWhatsApp(double planId)
{
    const InstallmentPlanProgress* p = progressFor(qint64(planId));
    if (!p || !m_operations)
        return;
    const InstallmentPlanProgress progress = *p;
    m_operations->contactCustomerWhatsApp(progress);
}

// --- history ------------------------------------------------------------------------------------

InstallmentHistoryState::InstallmentHistoryState(QObject* parent) : PageState(parent) {}

// Works like its counterpart on the page, but keeps the plan that was opened: rebuild looks it up
// in the new source by its id.
void InstallmentHistoryState::setOperations(InstallmentOperations* operations)
{
    if (m_operations == operations)
        return;
    disconnect(m_changes);
    m_operations = operations;
    speakFor(m_operations ? &m_operations->workshop() : nullptr);
    if (m_operations)
        m_changes = connect(m_operations, &InstallmentOperations::plansChanged, this, &InstallmentHistoryState::rebuild);
    rebuild();
}

bool InstallmentHistoryState::openPlan(double planId)
{
    if (!m_operations)
        return false;
    const InstallmentPlanModel* plan = m_operations->planById(qint64(planId));
    if (!plan)
        return false;
    openOn(*plan);
    return true;
}

// Takes a copy, so the sheet does not depend on how long the caller's plan lives. It can be called
// before a source is set; the figures are then filled once setOperations rebuilds.
void InstallmentHistoryState::openOn(const InstallmentPlanModel& plan)
{
    m_plan = plan;
    rebuild();
}

void InstallmentHistoryState::printHistory()
{
    if (m_operations && m_plan)
        m_operations->printInstallmentHistory(*m_plan);
}

void InstallmentHistoryState::rebuild()
{
    m_payments.clear();
    if (!m_operations || !m_plan) {
        Q_EMIT changed();
        return;
    }
    InstallmentOperations& ops = *m_operations;
    const WorkshopController& w = ops.workshop();
    // The refresh comes before the reference to the plan is taken, so every figure below is
    // computed from the reloaded row. A plan without an id cannot be looked up and stays as it was
    // given.
    if (m_plan->id)
        if (const InstallmentPlanModel* fresh = ops.planById(*m_plan->id))
            m_plan = *fresh;
    const InstallmentPlanModel& plan = *m_plan;
    const InstallmentPlanProgress p = ops.installmentProgressForPlan(plan);
    const std::vector<InstallmentPaymentModel> payments = ops.installmentPaymentsForPlan(plan.id);
    const QString dot = QStringLiteral(" • ");
    const QString colon = QStringLiteral(": ");
    m_subtitle = ops.customerLabel(plan) + dot + ops.planTitleLabel(plan);
    m_paid = w.regional()->formatMoney(p.paidAmount);
    m_remaining = w.regional()->formatMoney(p.remainingAmount);
    m_isDue = p.dueNowAmount > 0.001;
    m_paidTerms = QString::number(p.paidMonths) + QStringLiteral("/") + QString::number(plan.months);
    m_paymentsCount = QString::number(payments.size());
    m_dueNowLine = tr(u"المستحق الآن", u"Due now") + colon + w.regional()->formatMoney(p.dueNowAmount);
    m_monthlyLine = tr(u"القسط الشهري", u"Monthly payment") + colon + w.regional()->formatMoney(plan.monthlyAmount) + dot
                    + tr(u"القادم", u"Next") + colon
                    + (p.nextDueAtMs > 0 ? w.regional()->formatDateTimeFromMillis(p.nextDueAtMs) : tr(u"مكتملة", u"Completed"));
    const QString paymentWord = tr(u"دفعة", u"Payment");
    // Counts down while the rows run from newest to oldest: three payments are titled #3, #2 and
    // #1, so an older payment keeps its number when a new one is added.
    qsizetype number = qsizetype(payments.size());
    for (const InstallmentPaymentModel& payment : payments) {
        QVariantMap row;
        row.insert(QStringLiteral("title"), paymentWord + QStringLiteral(" #") + QString::number(number--));
        QString line = w.regional()->formatDateTimeFromMillis(payment.createdAtMs);
        // A receipt number that is blank or only spaces is left out together with its separator.
        if (!payment.receiptNo.trimmed().isEmpty())
            line += dot + payment.receiptNo.trimmed();
        row.insert(QStringLiteral("subtitle"), line);
        row.insert(QStringLiteral("amountText"), w.regional()->formatMoney(payment.amount));
        m_payments.append(row);
    }
    Q_EMIT changed();
}
