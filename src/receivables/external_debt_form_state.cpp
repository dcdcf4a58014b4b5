/*
 * Holds the texts of one external debt between load and save. load() copies the stored record into
 * m_debt and the fields; save() lays the fields over a copy of m_debt and hands that to the
 * operations. While m_saving is set, a second save and a delete are refused.
 */
#include "receivables/external_debt_form_state.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

ExternalDebtFormState::ExternalDebtFormState(QObject* parent) : QObject(parent) {}

void ExternalDebtFormState::setOperations(DebtOperations* operations)
{
    if (operations == m_operations)
        return;
    m_operations = operations;
    Q_EMIT operationsChanged();
}

void ExternalDebtFormState::load(double debtId)
{
    // Starting from an empty record makes id 0 and an unknown id both end as a new debt, without
    // the previous debt's fields or payments.
    m_debt = ExternalDebtModel();
    m_payments.clear();
    if (m_operations && debtId > 0) {
        if (const ExternalDebtModel* found = m_operations->externalDebtById(qint64(debtId)))
            m_debt = *found;
    }
    m_name = m_debt.creditorName;
    m_phone = m_debt.creditorPhone;
    m_title = m_debt.title;
    // 1250.5 becomes "1250.50"; an amount of 0 leaves the field empty instead of showing "0.00".
    m_amount = m_debt.totalAmount > 0 ? QString::number(m_debt.totalAmount, 'f', 2) : QString();
    m_note = m_debt.note;
    if (m_operations && m_debt.id) {
        const WorkshopController& w = m_operations->workshop();
        m_paidText = w.regional()->formatMoney(m_operations->paidForExternalDebt(m_debt));
        m_remainingText = w.regional()->formatMoney(m_operations->remainingForExternalDebt(m_debt));
        const auto payments = m_operations->paymentsForExternalDebt(m_debt.id);
        for (size_t i = 0; i < payments.size() && i < 4; ++i)
            m_payments.append(QVariantMap{{QStringLiteral("date"), w.regional()->formatDateTimeFromMillis(payments[i].createdAt)},
                                          {QStringLiteral("amount"), w.regional()->formatMoney(payments[i].amount)}});
    }
    Q_EMIT loaded();
}

bool ExternalDebtFormState::save()
{
    if (!m_operations || m_saving)
        return false;
    m_saving = true;
    Q_EMIT savingChanged();
    // The copy carries over what the form does not edit, such as the id and the creation time.
    ExternalDebtModel record = m_debt;
    record.creditorName = m_name;
    record.creditorPhone = m_phone;
    record.title = m_title;
    record.totalAmount = ::parseMoneyText(m_amount);
    record.note = m_note;
    if (!record.id)
        record.createdAt = Clock::instance().nowMs();
    const bool ok = m_operations->saveExternalDebt(record);
    m_saving = false;
    Q_EMIT savingChanged();
    return ok;
}

bool ExternalDebtFormState::deleteDebt()
{
    if (!m_operations || m_saving || !m_debt.id)
        return false;
    return m_operations->deleteExternalDebt(m_debt);
}
