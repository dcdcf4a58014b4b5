/*
 * Keeps what a form has typed for one source and turns it into a condition only when asked, so
 * unfinished text stays in the fields as it was entered.
 */
#include "promotions/eligibility_source_inputs.h"

#include "core/money_format.h"
#include "data/record_codes.h"
#include "promotions/coupon_rules.h"

EligibilitySourceInputs::EligibilitySourceInputs(bool on, QObject* parent) : QObject(parent), m_on(on)
{
}

void EligibilitySourceInputs::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    Q_EMIT choicesChanged();
}

void EligibilitySourceInputs::setCriterion(const QString& criterion)
{
    // Compared after normalising, so an unknown text set while the criterion is "visits" changes
    // nothing and emits nothing.
    const QString value = normalizeRaffleCriterion(criterion);
    if (m_criterion == value)
        return;
    m_criterion = value;
    Q_EMIT choicesChanged();
}

void EligibilitySourceInputs::setVisitsText(const QString& text)
{
    if (m_visitsText == text)
        return;
    m_visitsText = text;
    Q_EMIT fieldsChanged();
}

void EligibilitySourceInputs::setAmountText(const QString& text)
{
    if (m_amountText == text)
        return;
    m_amountText = text;
    Q_EMIT fieldsChanged();
}

void EligibilitySourceInputs::assign(bool on, const QString& criterion, const QString& visitsText, const QString& amountText)
{
    m_on = on;
    m_criterion = normalizeRaffleCriterion(criterion);
    m_visitsText = visitsText;
    m_amountText = amountText;
    // Emitted only once all four members are set, so a handler of the first signal already reads
    // the new figures.
    Q_EMIT choicesChanged();
    Q_EMIT fieldsChanged();
}

EligibilityCondition EligibilitySourceInputs::condition() const
{
    return {m_on, m_criterion, parsePositiveWholeNumber(m_visitsText), parseMoneyText(m_amountText)};
}
