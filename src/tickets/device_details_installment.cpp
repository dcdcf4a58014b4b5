/*
 * Holds the inputs of the installment dialog as text and turns them into a plan draft on demand.
 * The state calls start with the balance before it opens the dialog, the setters then store what
 * is typed and emit the state's dialogChanged, and that signal comes back as this object's
 * changed. The previews and the state's confirmation go through draft(), so the figures shown and
 * the plan saved come from the same calculation.
 */
#include "tickets/device_details_installment.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "tickets/device_details_state.h"
#include "tickets/ticket_operations.h"

DeviceDetailsInstallment::DeviceDetailsInstallment(DeviceDetailsState& details) : QObject(&details), m_details(details)
{
    // The setters rely on this link: they emit dialogChanged on the state and never emit changed
    // themselves.
    connect(&details, &DeviceDetailsState::dialogChanged, this, &DeviceDetailsInstallment::changed);
}

WorkshopController* DeviceDetailsInstallment::workshop() const
{
    TicketOperations* ops = m_details.operations();
    return ops ? &ops->workshop() : nullptr;
}

QString DeviceDetailsInstallment::localized(const QString& ar, const QString& en) const
{
    const WorkshopController* w = workshop();
    return w ? w->tr(ar, en) : en;
}

void DeviceDetailsInstallment::emitDialogChanged() const
{
    Q_EMIT m_details.dialogChanged();
}

// Emits nothing itself. The caller opens the dialog right afterwards, and the dialogChanged from
// that step publishes these values.
void DeviceDetailsInstallment::start(double remaining)
{
    m_remaining = remaining;
    m_termText = QStringLiteral("4");
    m_percentText = QStringLiteral("0");
    m_totalInterestText = QStringLiteral("0");
    m_mode = InstallmentCalculationMode::Duration;
}

// The term is kept as typed: a text that is not a whole number shows the note under the field
// and draws no plan, rather than having its digits glued together ("1.5" is not 15 months).
void DeviceDetailsInstallment::setTermText(const QString& typed)
{
    if (typed == m_termText)
        return;
    m_termText = typed;
    emitDialogChanged();
}

QString DeviceDetailsInstallment::termError() const
{
    return isRefusedWholeNumberText(m_termText)
               ? wholeNumberMessage([this](const QString& ar, const QString& en) { return localized(ar, en); })
               : QString();
}

void DeviceDetailsInstallment::setPercentText(const QString& typed)
{
    // The comparison uses the formatted text, so typing that formats to the stored value causes no
    // signal.
    const QString text = MoneyInputFormatter::format(typed);
    if (text == m_percentText)
        return;
    m_percentText = text;
    emitDialogChanged();
}

void DeviceDetailsInstallment::setTotalInterestText(const QString& typed)
{
    const QString text = MoneyInputFormatter::format(typed);
    if (text == m_totalInterestText)
        return;
    m_totalInterestText = text;
    emitDialogChanged();
}

void DeviceDetailsInstallment::setInstallmentMode(int mode)
{
    // Modes 1 and 2 are matched by number and any other value, such as 0 or 7, selects Duration.
    const auto next = mode == 1 ? InstallmentCalculationMode::Percent
                      : mode == 2 ? InstallmentCalculationMode::ManualPerAmount
                                  : InstallmentCalculationMode::Duration;
    if (next == m_mode)
        return;
    m_mode = next;
    emitDialogChanged();
}

// Yields nothing for a refused term, which leaves the previews empty and makes confirmInstallment
// return with the dialog still open.
std::optional<InstallmentPlanDraft> DeviceDetailsInstallment::draft() const
{
    if (isRefusedWholeNumberText(m_termText))
        return std::nullopt;
    // An empty term is one month.
    const qint64 months = tryParseWholeNumberText(m_termText).value_or(1);
    return buildInstallmentPlanDraft(m_mode, months, parseMoneyText(m_totalInterestText), m_remaining,
                                     parseMoneyText(m_percentText));
}

QString DeviceDetailsInstallment::previewInterest() const
{
    // The interest is the part of the total above the base: a total of 1100 on a base of 1000
    // shows 100.
    const auto d = draft();
    return d ? workshop()->regional()->formatMoney(d->totalAmount - d->baseAmount) : QString();
}

QString DeviceDetailsInstallment::previewTotal() const
{
    const auto d = draft();
    return d ? workshop()->regional()->formatMoney(d->totalAmount) : QString();
}

QString DeviceDetailsInstallment::previewMonthly() const
{
    // Joins the monthly amount and the number of months, so 275 over 4 months reads as the
    // formatted 275 followed by " × 4".
    const auto d = draft();
    return d ? workshop()->regional()->formatMoney(d->monthlyAmount) + QStringLiteral(" × ") + QString::number(d->months) : QString();
}
