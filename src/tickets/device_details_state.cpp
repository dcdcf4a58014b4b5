/*
 * Drives the ticket details page: it resolves the ticket to show and runs the dialogs for
 * settlement, payment, installment and deletion. A dialog is opened by setting m_dialog together
 * with a copy of the ticket it concerns, and its confirm method acts only while that dialog name
 * and copy are still set. m_flow remembers whether a payment or plan belongs to a delivery, in
 * which case success is followed by the change to Delivered. Confirm methods copy what they need,
 * close the dialog and only then call the operations, because closeDialog clears the shared dialog
 * fields.
 */
#include "tickets/device_details_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "tickets/ticket_operations.h"
#include "tickets/rules/ticket_rules.h"

#include <cmath>

namespace {

// The exact balance as the amount field writes it: whole numbers bare, cents with two
// decimals, thousands grouped.
QString amountFieldText(double amount)
{
    const double rounded = roundMoney(amount);
    // The tolerance is far below one cent, so 1500 is written as "1500" and 12.5 as "12.50" before
    // the formatter does its grouping.
    const bool whole = std::abs(rounded - std::round(rounded)) < 0.0005;
    return MoneyInputFormatter::format(QString::number(rounded, 'f', whole ? 0 : 2));
}

} // namespace

// The three helpers are created with this object as parent, so they are deleted with it. Their
// constructors run inside this initializer list and may keep the reference and connect signals,
// but must not use the helper pointers that are still unset.
DeviceDetailsState::DeviceDetailsState(QObject* parent)
    : PageState(parent), m_ticket(new DeviceDetailsTicket(*this)), m_installment(new DeviceDetailsInstallment(*this)),
      m_actions(new DeviceDetailsActions(*this))
{
}

WorkshopController* DeviceDetailsState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}

void DeviceDetailsState::setOperations(TicketOperations* operations)
{
    if (m_operations == operations)
        return;
    // The old controller has to be fetched before m_operations changes, because workshop() reads
    // through it. Disconnecting also comes before the new connections: if both operations share
    // one controller, the reverse order would cut the links just made.
    if (WorkshopController* old = workshop())
        QObject::disconnect(old, nullptr, this, nullptr);
    m_operations = operations;
    watchTables(workshop());
    if (WorkshopController* w = workshop()) {
        connect(w, &WorkshopController::numberDateLocaleChanged, this, &DeviceDetailsState::changed);
        // Payments and damages are watched beside the tickets because the due amount and the
        // profit rows are computed from them.
        for (RecordListModel* list : {w->lists().tickets().devicesModel(), w->lists().tickets().devicePaymentsModel(), w->lists().stock().inventoryDamagesModel()})
            connect(list, &RecordListModel::contentChanged, this, &DeviceDetailsState::changed);
    }
    // The row id may have been set before the operations arrived, when no lookup was possible, so
    // it is tried again here. With an unchanged id setRowId emits nothing, hence the two signals
    // below.
    setRowId(m_rowId);
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

void DeviceDetailsState::setRowId(double rowId)
{
    const bool same = rowId == m_rowId;
    m_rowId = rowId;
    // The lookup is skipped when the kept ticket already has this id, so m_opened stays the ticket
    // as it was first found. A row that is not found leaves m_opened unchanged.
    if (m_operations && (!m_opened || !same || m_opened->id != qint64(rowId))) {
        if (const auto found = m_operations->getDeviceById(qint64(rowId)))
            m_opened = found;
    }
    if (!same) {
        Q_EMIT operationsChanged();
        Q_EMIT changed();
    }
}

void DeviceDetailsState::openWith(const DeviceModel& device)
{
    m_opened = device;
    // A ticket without an id gets row 0, which makes currentDevice skip the lists and return the
    // given record.
    m_rowId = device.id ? double(*device.id) : 0.0;
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

void DeviceDetailsState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // Hiding the page drops an open dialog, so no answer to it can act on a page that is no longer
    // shown.
    if (!shown)
        closeDialog();
    Q_EMIT shownChanged();
}

// Looks the row up again at each call, so callers get the record as the lists hold it now. The
// opened ticket serves when there are no operations, the row id is not positive or the row is not
// found.
std::optional<DeviceModel> DeviceDetailsState::currentDevice() const
{
    if (m_operations && m_rowId > 0) {
        if (auto found = m_operations->getDeviceById(qint64(m_rowId)))
            return found;
    }
    return m_opened;
}

// Computed from the payment sums and not read from a stored balance. Without a workshop the result
// is 0, which callers see as nothing due.
double DeviceDetailsState::remaining(const DeviceModel& device) const
{
    const WorkshopController* w = workshop();
    return w ? remainingFromSums(device, w->lists().tickets().paidSums()) : 0.0;
}

// --- dialogs -------------------------------------------------------------------------------

void DeviceDetailsState::openDialog(const QString& dialog)
{
    m_dialog = dialog;
    Q_EMIT dialogChanged();
}

void DeviceDetailsState::closeDialog()
{
    // Returning early when nothing is open avoids a needless dialogChanged, for instance when the
    // page is hidden without a dialog.
    if (m_dialog.isEmpty() && m_flow == Flow::None)
        return;
    m_dialog.clear();
    m_flow = Flow::None;
    // Invalidates references into m_dialogDevice, which is why the answering methods work on their
    // own copy. The balance and the amount text are left as they are, since opening the payment
    // dialog sets both again.
    m_dialogDevice.reset();
    m_paymentError.clear();
    Q_EMIT dialogChanged();
}

QString DeviceDetailsState::dialogRemainingText() const
{
    const WorkshopController* w = workshop();
    return w ? w->regional()->formatMoney(m_dialogRemaining) : QString();
}

void DeviceDetailsState::setPaymentAmountText(const QString& typed)
{
    const QString text = MoneyInputFormatter::format(typed);
    if (text == m_paymentText)
        return;
    m_paymentText = text;
    Q_EMIT dialogChanged();
}

// --- the status flow -----------------------------------------------------------------------

void DeviceDetailsState::chooseStatus(int status)
{
    const auto device = currentDevice();
    // A tap is ignored while a dialog is open, as it would replace the ticket and flow that dialog
    // relies on, and also when the ticket already has that status.
    if (!m_operations || !device || !m_dialog.isEmpty() || device->status == status)
        return;
    // Statuses other than Delivered are saved at once, whatever the balance. For Delivered a
    // remainder of 0.0005 counts as settled and is saved directly, while 0.01 leads to the
    // settlement dialog.
    if (status != int(DeviceStatus::Delivered) || remaining(*device) <= kBalanceEpsilon) {
        m_operations->changeStatus(*device, status);
        return;
    }
    m_flow = Flow::Delivery;
    m_dialogDevice = device;
    m_dialogRemaining = remaining(*device);
    openDialog(QStringLiteral("settlement"));
}

void DeviceDetailsState::answerSettlement(int action)
{
    if (m_dialog != QStringLiteral("settlement") || !m_dialogDevice)
        return;
    // Copied before closeDialog or the next dialog overwrites the member.
    const DeviceModel device = *m_dialogDevice;
    if (!m_shown || !m_operations) {
        closeDialog();
        return;
    }
    switch (action) {
    case CashPayment:
        // The payment dialog replaces the settlement without closing it first, and Flow::Delivery
        // makes a successful payment go on to the delivery. False means that nothing is due any
        // more, so the settlement is closed instead.
        if (!openPaymentFor(device, Flow::Delivery))
            closeDialog();
        return;
    case KeepAsDebt:
        // The ticket is delivered with its balance still open; no payment or plan is recorded
        // here.
        closeDialog();
        m_operations->changeStatus(device, int(DeviceStatus::Delivered));
        return;
    case InstallRemaining:
        if (!openInstallmentFor(device))
            closeDialog();
        return;
    default:
        closeDialog();
    }
}

void DeviceDetailsState::cancelDialog()
{
    closeDialog();
}

// Recomputes the balance instead of trusting the one shown earlier, and fills the field with the
// full amount due. Callers must have checked m_operations, since the snack is shown through the
// workshop. Returns false when no dialog was opened.
bool DeviceDetailsState::openPaymentFor(const DeviceModel& device, Flow flow)
{
    WorkshopController* w = workshop();
    const double due = remaining(device);
    if (due <= 0.0) {
        w->showSnack(tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                     tr(QStringLiteral("لا يوجد مبلغ متبقي على هذا الجهاز"), QStringLiteral("No remaining amount for this device")),
                     false);
        return false;
    }
    m_flow = flow;
    m_dialogDevice = device;
    m_dialogRemaining = due;
    m_paymentText = amountFieldText(due);
    m_paymentError.clear();
    openDialog(QStringLiteral("payment"));
    return true;
}

void DeviceDetailsState::openPaymentDialog()
{
    const auto device = currentDevice();
    if (!m_operations || !device || !m_dialog.isEmpty())
        return;
    // Flow::None keeps a payment made from the balance button from changing the status.
    openPaymentFor(*device, Flow::None);
}

void DeviceDetailsState::confirmPayment()
{
    if (m_dialog != QStringLiteral("payment") || !m_dialogDevice || !m_operations)
        return;
    // An unreadable, zero or negative amount is refused, and so is one above the balance by more
    // than the epsilon: with 50 due, 50 passes and 50.01 does not. Part payments are accepted.
    const std::optional<double> amount = tryParseMoneyText(m_paymentText);
    QString error;
    if (!amount || *amount <= 0.0)
        error = tr(QStringLiteral("أدخل مبلغاً صحيحاً"), QStringLiteral("Enter valid amount"));
    else if (*amount > m_dialogRemaining + kBalanceEpsilon)
        error = tr(QStringLiteral("المبلغ أكبر من المتبقي"), QStringLiteral("Amount is greater than remaining"));
    if (!error.isEmpty()) {
        m_paymentError = error;
        Q_EMIT dialogChanged();
        return;
    }
    const DeviceModel device = *m_dialogDevice;
    // The flow must be read before closeDialog, which resets it to None; otherwise a settlement
    // payment would never lead to the delivery.
    const Flow flow = m_flow;
    closeDialog();
    if (!m_shown)
        return;
    const bool paid = m_operations->addPayment(device, *amount);
    // m_shown is read again after the payment, so a page hidden in the meantime does not go on to
    // change the status. A delivery also goes ahead after a part payment.
    if (paid && flow == Flow::Delivery && m_shown)
        deliverFresh(device);
}

bool DeviceDetailsState::openInstallmentFor(const DeviceModel& device)
{
    const double due = remaining(device);
    // A plan refers to its ticket by id, so a ticket without one cannot have a plan, nor can a
    // balance within the epsilon.
    if (!device.id || due <= kBalanceEpsilon)
        return false;
    m_flow = Flow::Delivery;
    m_dialogDevice = device;
    m_dialogRemaining = due;
    // The plan inputs are reset before openDialog emits dialogChanged, so the dialog never shows
    // the values of an earlier ticket.
    m_installment->start(due);
    openDialog(QStringLiteral("installment"));
    return true;
}

void DeviceDetailsState::confirmInstallment()
{
    if (m_dialog != QStringLiteral("installment") || !m_dialogDevice || !m_operations)
        return;
    const std::optional<InstallmentPlanDraft> plan = m_installment->draft();
    if (!plan)
        return;  // the button is disabled without a draft; the dialog stays
    const DeviceModel device = *m_dialogDevice;
    closeDialog();
    if (!m_shown)
        return;
    const QString model = device.deviceModel.trimmed();
    // The plan is tied to the ticket by its ticket number and row id. Its last argument is the
    // device model, or the ticket number when the model is blank.
    const bool created = createInstallmentPlanForSource(m_operations->workshop(), device.customerName, device.customerPhone,
                                                        *plan, device.ticketId, device.id.value_or(0),
                                                        DebtSourceType::Device, model.isEmpty() ? device.ticketId.toString() : model);
    if (created && m_shown)
        deliverFresh(device);
}

void DeviceDetailsState::deliverFresh(const DeviceModel& shownTicket)
{
    // What the payment or the plan wrote (the update time) must be what the save carries.
    const DeviceModel fresh = m_operations->getDeviceById(shownTicket.id).value_or(shownTicket);
    // If the row is no longer in the lists, the copy the dialog was opened with is saved instead.
    m_operations->changeStatus(fresh, int(DeviceStatus::Delivered));
}

// --- deletion ------------------------------------------------------------------------------

void DeviceDetailsState::requestDelete()
{
    const auto device = currentDevice();
    if (!m_operations || !device || !m_dialog.isEmpty())
        return;
    // The copy fixes which ticket is deleted, even if the page's row id changes before the answer.
    m_dialogDevice = device;
    openDialog(QStringLiteral("delete"));
}

void DeviceDetailsState::confirmDelete()
{
    if (m_dialog != QStringLiteral("delete") || !m_dialogDevice || !m_operations)
        return;
    const DeviceModel device = *m_dialogDevice;
    closeDialog();
    if (!m_shown)
        return;
    // The page is asked to go back only after a deletion that succeeded, so a failed one leaves
    // the ticket on screen.
    if (m_operations->deleteDevice(device) && m_shown)
        Q_EMIT closeRequested();
}

// --- the action card -----------------------------------------------------------------------

void DeviceDetailsState::editTicket()
{
    const auto device = currentDevice();
    // The form is opened by row id, so a ticket without an id has nothing to open and the call
    // does nothing.
    if (device && device->id)
        Q_EMIT editRequested(double(*device->id));
}
