#include "tickets/device_details_state.h"

#include "core/fire_and_log.h"
#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/picture_address.h"
#include "reports/dashboard_counts.h"
#include "tickets/ticket_operations.h"
#include "tickets/ticket_rules.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>

#include <cmath>

namespace {

constexpr double kBalanceEpsilon = 0.001;

QVariantMap row(const QString& icon, const QString& label, const QString& value, const QString& tone = {})
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value},
            {QStringLiteral("tone"), tone}};
}

// A seam's coroutine started from a button: its outcome is its own to report, so a failure
// only reaches the log. The hook takes the ticket by reference, so the hook and the ticket are
// copied into this frame, which outlives the page.
QCoro::Task<void> callTicketHook(std::function<QCoro::Task<void>(const DeviceModel&)> hook, DeviceModel device)
{
    co_await hook(device);
}

// The exact balance as the amount field writes it: whole numbers bare, cents with two
// decimals, thousands grouped.
QString amountFieldText(double amount)
{
    const double rounded = roundMoney(amount);
    const bool whole = std::abs(rounded - std::round(rounded)) < 0.0005;
    return MoneyInputFormatter::format(QString::number(rounded, 'f', whole ? 0 : 2));
}

} // namespace

DeviceDetailsState::DeviceDetailsState(QObject* parent) : QObject(parent) {}

WorkshopController* DeviceDetailsState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}

QString DeviceDetailsState::tr(const QString& ar, const QString& en) const
{
    const WorkshopController* w = workshop();
    return w ? w->tr(ar, en) : en;
}

void DeviceDetailsState::setOperations(TicketOperations* operations)
{
    if (m_operations == operations)
        return;
    if (WorkshopController* old = workshop())
        QObject::disconnect(old, nullptr, this, nullptr);
    m_operations = operations;
    if (WorkshopController* w = workshop()) {
        // Every table the page reads, and the language its texts are in.
        connect(w, &WorkshopController::tablesReloaded, this, &DeviceDetailsState::changed);
        connect(w, &WorkshopController::appLanguageChanged, this, &DeviceDetailsState::changed);
        connect(w, &WorkshopController::numberDateLocaleChanged, this, &DeviceDetailsState::changed);
        for (RecordListModel* list : {w->devicesModel(), w->devicePaymentsModel(), w->inventoryDamagesModel()})
            connect(list, &RecordListModel::contentChanged, this, &DeviceDetailsState::changed);
    }
    setRowId(m_rowId);
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

void DeviceDetailsState::setRowId(double rowId)
{
    const bool same = rowId == m_rowId;
    m_rowId = rowId;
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
    m_rowId = device.id ? double(*device.id) : 0.0;
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

void DeviceDetailsState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (!shown)
        closeDialog();
    Q_EMIT shownChanged();
}

std::optional<DeviceModel> DeviceDetailsState::currentDevice() const
{
    if (m_operations && m_rowId > 0) {
        if (auto found = m_operations->getDeviceById(qint64(m_rowId)))
            return found;
    }
    return m_opened;
}

double DeviceDetailsState::remaining(const DeviceModel& device) const
{
    const WorkshopController* w = workshop();
    return w ? remainingFromSums(device, w->ticketPaidSums()) : 0.0;
}

// --- what the page shows -------------------------------------------------------------------

QString DeviceDetailsState::title() const
{
    const QString ticket = m_opened ? m_opened->ticketId.toString() : QString();
    return tr(QStringLiteral("تفاصيل"), QStringLiteral("Details")) + QLatin1Char(' ') + ticket;
}

QString DeviceDetailsState::customerName() const
{
    const auto d = currentDevice();
    return d ? d->customerName.toString() : QString();
}

int DeviceDetailsState::statusCode() const
{
    const auto d = currentDevice();
    return d ? int(d->status) : 0;
}

QString DeviceDetailsState::statusLabel() const
{
    const TextPair label = deviceStatusLabel(statusCode());
    return tr(label.ar, label.en);
}

QColor DeviceDetailsState::statusColor() const
{
    return QColor::fromRgba(deviceStatusColor(statusCode()));
}

QVariantList DeviceDetailsState::badges() const
{
    QVariantList list;
    const auto d = currentDevice();
    if (!d)
        return list;
    const qint64 now = Clock::instance().nowMs();
    const bool warranty = hasWarranty(*d);
    const bool shows = hasTechnician(*d) || d->technicianScheduledAt || warranty || d->intakePowerState
                       || d->hasDeviceLock;
    if (!shows)
        return list;
    auto badge = [&](const QString& icon, const QString& text, const QString& tone) {
        list.push_back(QVariantMap{{QStringLiteral("icon"), icon}, {QStringLiteral("text"), text},
                                   {QStringLiteral("tone"), tone}});
    };
    if (d->intakePowerState) {
        const TextPair state = intakePowerStateLabel(d->intakePowerState);
        badge(QStringLiteral("chip"), tr(QStringLiteral("قبل الاستلام"), QStringLiteral("Before intake")) + QStringLiteral(": ") + tr(state.ar, state.en),
              *d->intakePowerState == 1 ? QStringLiteral("success") : QStringLiteral("danger"));
    }
    if (d->hasDeviceLock) {
        const TextPair type = deviceLockTypeLabel(d->deviceLockType);
        badge(QStringLiteral("lock"), tr(QStringLiteral("قفل"), QStringLiteral("Lock")) + QStringLiteral(": ") + tr(type.ar, type.en),
              QStringLiteral("neutral"));
    }
    if (d->hasAttachments && !d->attachments.isEmpty())
        badge(QStringLiteral("package"), tr(QStringLiteral("مرفقات"), QStringLiteral("Attachments")) + QStringLiteral(": ")
                                             + QString::number(d->attachments.size()),
              QStringLiteral("neutral"));
    if (hasTechnician(*d))
        badge(QStringLiteral("user-cog"), tr(QStringLiteral("الفني"), QStringLiteral("Tech")) + QStringLiteral(": ") + d->technicianName.trimmed(),
              QStringLiteral("neutral"));
    if (d->technicianScheduledAt)
        badge(QStringLiteral("clock"), tr(QStringLiteral("موعد الفني"), QStringLiteral("Tech slot")) + QStringLiteral(": ")
                                           + workshop()->formatDateTimeFromMillis(*d->technicianScheduledAt),
              isTechnicianTaskOverdue(*d, now) ? QStringLiteral("danger") : QStringLiteral("info"));
    if (warranty) {
        if (isWarrantyExpired(*d, now)) {
            badge(QStringLiteral("shield"), tr(QStringLiteral("الضمان منتهي"), QStringLiteral("Warranty expired")), QStringLiteral("danger"));
        } else if (isWarrantyActive(*d, now)) {
            const QString days = QString::number(warrantyDaysLeft(*d, now));
            badge(QStringLiteral("shield-check"),
                  tr(QStringLiteral("ضمان فعّال (%1 يوم)"), QStringLiteral("Active warranty (%1 day(s))")).arg(days),
                  QStringLiteral("info"));
        } else {
            badge(QStringLiteral("shield"), tr(QStringLiteral("الضمان مسجل"), QStringLiteral("Warranty registered")), QStringLiteral("info"));
        }
    }
    return list;
}

QVariantList DeviceDetailsState::infoRows() const
{
    QVariantList list;
    const auto d = currentDevice();
    if (!d)
        return list;
    list << row(QStringLiteral("users"), tr(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone")), d->customerPhone);
    list << row(QStringLiteral("smartphone"), tr(QStringLiteral("نوع الجهاز"), QStringLiteral("Device")), d->deviceModel);
    list << row(QStringLiteral("wrench"), tr(QStringLiteral("العطل"), QStringLiteral("Issue")), d->issue);
    if (!d->partName.trimmed().isEmpty())
        list << row(QStringLiteral("puzzle"), tr(QStringLiteral("القطعة"), QStringLiteral("Part")), d->partName.trimmed());
    const TextPair power = intakePowerStateLabel(d->intakePowerState);
    list << row(QStringLiteral("chip"), tr(QStringLiteral("قبل الاستلام"), QStringLiteral("Before intake")), tr(power.ar, power.en));
    return list;
}

QString DeviceDetailsState::agreedText() const
{
    const auto d = currentDevice();
    return d ? workshop()->formatMoney(d->estimatedCost) : QString();
}

QString DeviceDetailsState::depositText() const
{
    const auto d = currentDevice();
    return d ? workshop()->formatMoney(d->paid) : QString();
}

QString DeviceDetailsState::dueText() const
{
    const auto d = currentDevice();
    return d ? workshop()->formatMoney(remaining(*d)) : QString();
}

bool DeviceDetailsState::canPay() const
{
    const auto d = currentDevice();
    return d && remaining(*d) > kBalanceEpsilon;
}

QString DeviceDetailsState::partCostText() const
{
    const auto d = currentDevice();
    return d ? workshop()->formatMoney(d->partCost.value_or(0.0)) : QString();
}

bool DeviceDetailsState::profitIsLoss() const
{
    const auto d = currentDevice();
    const WorkshopController* w = workshop();
    return d && deviceNetProfit(*d, w->devicePayments(), w->inventoryDamages()) < 0.0;
}

QVariantList DeviceDetailsState::profitRows() const
{
    QVariantList list;
    const auto d = currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    const double paid = totalPaidFromSums(*d, w->ticketPaidSums());
    const double cost = d->partCost.value_or(0.0);
    const double gross = grossProfitFromSums(*d, w->ticketPaidSums());
    const double loss = deviceDamageLoss(*d, w->inventoryDamages());
    const double net = gross - loss;
    auto money = [&](const QString& ar, const QString& en, double value, const QString& tone, bool strong = false) {
        QVariantMap m = row({}, tr(ar, en), w->formatMoney(value), tone);
        m.insert(QStringLiteral("strong"), strong);
        list << m;
    };
    money(QStringLiteral("إجمالي المدفوع"), QStringLiteral("Total paid"), paid, {});
    money(QStringLiteral("تكلفة القطع"), QStringLiteral("Parts cost"), cost, {});
    money(QStringLiteral("ربح قبل التلف"), QStringLiteral("Profit before damage"), gross,
          gross < 0.0 ? QStringLiteral("danger") : QString());
    money(QStringLiteral("خسائر التلف"), QStringLiteral("Damage losses"), loss,
          loss > 0.0 ? QStringLiteral("danger") : QStringLiteral("muted"));
    money(QStringLiteral("صافي ربح الجهاز"), QStringLiteral("Device net profit"), net,
          net < 0.0 ? QStringLiteral("danger") : QStringLiteral("success"), true);
    return list;
}

QVariantList DeviceDetailsState::damages() const
{
    QVariantList list;
    const auto d = currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    for (const InventoryDamageModel& damage : damagesForDevice(d->id, w->inventoryDamages())) {
        const bool returned = damage.resolution == InventoryDamageResolution::ReturnToSupplier;
        const TextPair resolution = inventoryDamageResolutionLabel(damage.resolution);
        list << QVariantMap{
            {QStringLiteral("icon"), returned ? QStringLiteral("undo") : QStringLiteral("warning")},
            {QStringLiteral("name"), damage.itemName},
            {QStringLiteral("detail"), tr(resolution.ar, resolution.en) + QStringLiteral(" • ")
                                           + tr(QStringLiteral("كمية"), QStringLiteral("Qty")) + QStringLiteral(": ")
                                           + QString::number(damage.quantity)},
            {QStringLiteral("amount"), returned ? tr(QStringLiteral("لا يخصم"), QStringLiteral("No deduction"))
                                                : w->formatMoney(damage.totalCost)},
            {QStringLiteral("tone"), returned ? QStringLiteral("success") : QStringLiteral("danger")},
        };
    }
    return list;
}

QVariantList DeviceDetailsState::timelineRows() const
{
    QVariantList list;
    const auto d = currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    const qint64 now = Clock::instance().nowMs();
    auto date = [&](qint64 ms) { return w->formatDateTimeFromMillis(ms); };
    list << row(QStringLiteral("calendar"), tr(QStringLiteral("تاريخ الاستلام"), QStringLiteral("Received")), date(d->createdAt));
    list << row(QStringLiteral("refresh"), tr(QStringLiteral("آخر تحديث"), QStringLiteral("Updated")), date(d->updatedAt));
    list << row(QStringLiteral("clock"), tr(QStringLiteral("التسليم المتوقع"), QStringLiteral("Expected")),
                d->expectedDeliveryAt ? date(*d->expectedDeliveryAt) : QStringLiteral("-"));
    if (hasTechnician(*d))
        list << row(QStringLiteral("user-cog"), tr(QStringLiteral("الفني المسؤول"), QStringLiteral("Assigned technician")), d->technicianName);
    if (!d->technicianPhone.trimmed().isEmpty())
        list << row(QStringLiteral("users"), tr(QStringLiteral("هاتف الفني"), QStringLiteral("Technician phone")), d->technicianPhone);
    if (d->technicianScheduledAt)
        list << row(QStringLiteral("calendar"), tr(QStringLiteral("موعد بدء العمل"), QStringLiteral("Scheduled start")), date(*d->technicianScheduledAt));
    if (const auto end = technicianScheduledEndAt(*d))
        list << row(QStringLiteral("calendar"), tr(QStringLiteral("موعد نهاية متوقع"), QStringLiteral("Estimated end")), date(*end));
    if (d->technicianDurationMin && *d->technicianDurationMin > 0) {
        const TextPair duration = technicianDurationText(*d->technicianDurationMin);
        list << row(QStringLiteral("clock"), tr(QStringLiteral("المدة المتوقعة"), QStringLiteral("Estimated duration")), tr(duration.ar, duration.en));
    }
    if (!d->technicianNote.trimmed().isEmpty())
        list << row(QStringLiteral("file-text"), tr(QStringLiteral("ملاحظات الفني"), QStringLiteral("Technician notes")), d->technicianNote.trimmed());
    if (hasWarranty(*d)) {
        list << row(QStringLiteral("shield"), tr(QStringLiteral("نهاية الضمان"), QStringLiteral("Warranty until")), date(*d->warrantyUntilAt));
        QString status;
        QString tone;
        if (isWarrantyExpired(*d, now)) {
            status = tr(QStringLiteral("منتهي"), QStringLiteral("Expired"));
            tone = QStringLiteral("danger");
        } else if (isWarrantyActive(*d, now)) {
            const QString days = QString::number(warrantyDaysLeft(*d, now));
            status = tr(QStringLiteral("فعّال (%1 يوم)"), QStringLiteral("Active (%1 day(s))")).arg(days);
            tone = QStringLiteral("success");
        } else {
            status = tr(QStringLiteral("معلّق"), QStringLiteral("Pending"));
        }
        list << row(QStringLiteral("shield-check"), tr(QStringLiteral("حالة الضمان"), QStringLiteral("Warranty status")), status, tone);
    }
    if (!d->warrantyNote.trimmed().isEmpty())
        list << row(QStringLiteral("file-text"), tr(QStringLiteral("ملاحظات الضمان"), QStringLiteral("Warranty notes")), d->warrantyNote.trimmed());
    if (d->hasDeviceLock) {
        const TextPair type = deviceLockTypeLabel(d->deviceLockType);
        list << row(QStringLiteral("lock"), tr(QStringLiteral("نوع القفل"), QStringLiteral("Lock type")), tr(type.ar, type.en));
        if (!d->deviceLockCode.trimmed().isEmpty())
            list << row(QStringLiteral("lock"), tr(QStringLiteral("بيانات القفل"), QStringLiteral("Lock data")), d->deviceLockCode.trimmed());
    }
    if (d->hasAttachments && !d->attachments.isEmpty())
        list << row(QStringLiteral("package"), tr(QStringLiteral("المرفقات"), QStringLiteral("Attachments")), d->attachments.join(QStringLiteral(" • ")));
    if (!d->note.isEmpty())
        list << row(QStringLiteral("file-text"), tr(QStringLiteral("ملاحظات"), QStringLiteral("Notes")), d->note);
    return list;
}

QVariantList DeviceDetailsState::photos() const
{
    QVariantList list;
    const auto d = currentDevice();
    if (!d)
        return list;
    for (const QString& path : d->imagePaths.toList()) {
        const QString trimmed = path.trimmed();
        // A photo path carried by a sync may name another machine's share: never opened.
        const bool readable = isLocalPicturePath(trimmed) && QFileInfo(trimmed).isFile() && QImageReader(trimmed).canRead();
        list << QVariantMap{{QStringLiteral("source"), readable ? QUrl::fromLocalFile(trimmed).toString() : QString()},
                            {QStringLiteral("readable"), readable}};
    }
    return list;
}

QVariantList DeviceDetailsState::payments() const
{
    QVariantList list;
    const auto d = currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    for (const DevicePaymentModel& p : paymentsForDevice(d->id, w->devicePayments())) {
        const QString receipt = p.receiptNo.trimmed();
        list << QVariantMap{{QStringLiteral("amount"), w->formatMoney(p.amount)},
                            {QStringLiteral("receipt"), receipt.isEmpty() ? QString()
                                                                          : tr(QStringLiteral("سند قبض"), QStringLiteral("Receipt"))
                                                                                + QStringLiteral(": ") + receipt},
                            {QStringLiteral("date"), w->formatDateTimeFromMillis(p.createdAt)}};
    }
    return list;
}

QVariantList DeviceDetailsState::statusPills() const
{
    QVariantList list;
    const int current = statusCode();
    for (int code = 0; code <= 4; ++code) {
        const TextPair label = deviceStatusLabel(code);
        list << QVariantMap{{QStringLiteral("code"), code},
                            {QStringLiteral("label"), tr(label.ar, label.en)},
                            {QStringLiteral("color"), QColor::fromRgba(deviceStatusColor(code))},
                            {QStringLiteral("current"), hasTicket() && code == current}};
    }
    return list;
}

bool DeviceDetailsState::hasTechnicianPhone() const
{
    const auto d = currentDevice();
    return d && !d->technicianPhone.trimmed().isEmpty();
}

// --- dialogs -------------------------------------------------------------------------------

void DeviceDetailsState::openDialog(const QString& dialog)
{
    m_dialog = dialog;
    Q_EMIT dialogChanged();
}

void DeviceDetailsState::closeDialog()
{
    if (m_dialog.isEmpty() && m_flow == Flow::None)
        return;
    m_dialog.clear();
    m_flow = Flow::None;
    m_dialogDevice.reset();
    m_paymentError.clear();
    Q_EMIT dialogChanged();
}

QString DeviceDetailsState::dialogRemainingText() const
{
    const WorkshopController* w = workshop();
    return w ? w->formatMoney(m_dialogRemaining) : QString();
}

void DeviceDetailsState::setPaymentAmountText(const QString& typed)
{
    const QString text = MoneyInputFormatter::format(typed);
    if (text == m_paymentText)
        return;
    m_paymentText = text;
    Q_EMIT dialogChanged();
}

// The term is kept as typed: a text that is not a whole number shows the note under the field
// and draws no plan, rather than having its digits glued together ("1.5" is not 15 months).
void DeviceDetailsState::setTermText(const QString& typed)
{
    if (typed == m_termText)
        return;
    m_termText = typed;
    Q_EMIT dialogChanged();
}

QString DeviceDetailsState::termError() const
{
    return isRefusedWholeNumberText(m_termText)
               ? wholeNumberMessage([this](const QString& ar, const QString& en) { return tr(ar, en); })
               : QString();
}

void DeviceDetailsState::setPercentText(const QString& typed)
{
    const QString text = MoneyInputFormatter::format(typed);
    if (text == m_percentText)
        return;
    m_percentText = text;
    Q_EMIT dialogChanged();
}

void DeviceDetailsState::setTotalInterestText(const QString& typed)
{
    const QString text = MoneyInputFormatter::format(typed);
    if (text == m_totalInterestText)
        return;
    m_totalInterestText = text;
    Q_EMIT dialogChanged();
}

void DeviceDetailsState::setInstallmentMode(int mode)
{
    const auto next = mode == 1 ? InstallmentCalculationMode::Percent
                      : mode == 2 ? InstallmentCalculationMode::ManualPerAmount
                                  : InstallmentCalculationMode::Duration;
    if (next == m_mode)
        return;
    m_mode = next;
    Q_EMIT dialogChanged();
}

std::optional<InstallmentPlanDraft> DeviceDetailsState::draft() const
{
    if (isRefusedWholeNumberText(m_termText))
        return std::nullopt;
    // An empty term is one month.
    const qint64 months = tryParseWholeNumberText(m_termText).value_or(1);
    return buildInstallmentPlanDraft(m_mode, months, parseMoneyText(m_totalInterestText), m_dialogRemaining,
                                     parseMoneyText(m_percentText));
}

QString DeviceDetailsState::previewInterest() const
{
    const auto d = draft();
    return d ? workshop()->formatMoney(d->totalAmount - d->baseAmount) : QString();
}

QString DeviceDetailsState::previewTotal() const
{
    const auto d = draft();
    return d ? workshop()->formatMoney(d->totalAmount) : QString();
}

QString DeviceDetailsState::previewMonthly() const
{
    const auto d = draft();
    return d ? workshop()->formatMoney(d->monthlyAmount) + QStringLiteral(" × ") + QString::number(d->months) : QString();
}

// --- the status flow -----------------------------------------------------------------------

void DeviceDetailsState::chooseStatus(int status)
{
    const auto device = currentDevice();
    if (!m_operations || !device || !m_dialog.isEmpty() || device->status == status)
        return;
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
    const DeviceModel device = *m_dialogDevice;
    if (!m_shown || !m_operations) {
        closeDialog();
        return;
    }
    switch (action) {
    case CashPayment:
        if (!openPaymentFor(device, Flow::Delivery))
            closeDialog();
        return;
    case KeepAsDebt:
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
    openPaymentFor(*device, Flow::None);
}

void DeviceDetailsState::confirmPayment()
{
    if (m_dialog != QStringLiteral("payment") || !m_dialogDevice || !m_operations)
        return;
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
    const Flow flow = m_flow;
    closeDialog();
    if (!m_shown)
        return;
    const bool paid = m_operations->addPayment(device, *amount);
    if (paid && flow == Flow::Delivery && m_shown)
        deliverFresh(device);
}

bool DeviceDetailsState::openInstallmentFor(const DeviceModel& device)
{
    const double due = remaining(device);
    if (!device.id || due <= kBalanceEpsilon)
        return false;
    m_flow = Flow::Delivery;
    m_dialogDevice = device;
    m_dialogRemaining = due;
    m_termText = QStringLiteral("4");
    m_percentText = QStringLiteral("0");
    m_totalInterestText = QStringLiteral("0");
    m_mode = InstallmentCalculationMode::Duration;
    openDialog(QStringLiteral("installment"));
    return true;
}

void DeviceDetailsState::confirmInstallment()
{
    if (m_dialog != QStringLiteral("installment") || !m_dialogDevice || !m_operations)
        return;
    const std::optional<InstallmentPlanDraft> plan = draft();
    if (!plan)
        return;  // the button is disabled without a draft; the dialog stays
    const DeviceModel device = *m_dialogDevice;
    closeDialog();
    if (!m_shown)
        return;
    const QString model = device.deviceModel.trimmed();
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
    m_operations->changeStatus(fresh, int(DeviceStatus::Delivered));
}

// --- deletion ------------------------------------------------------------------------------

void DeviceDetailsState::requestDelete()
{
    const auto device = currentDevice();
    if (!m_operations || !device || !m_dialog.isEmpty())
        return;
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
    if (m_operations->deleteDevice(device) && m_shown)
        Q_EMIT closeRequested();
}

// --- the action card -----------------------------------------------------------------------

void DeviceDetailsState::editTicket()
{
    const auto device = currentDevice();
    if (device && device->id)
        Q_EMIT editRequested(double(*device->id));
}

void DeviceDetailsState::runWithTicket(bool available, const std::function<void(const DeviceModel&)>& run)
{
    const auto device = currentDevice();
    if (!m_operations || !device)
        return;
    if (!available) {
        m_operations->showNotAvailableNotice();
        return;
    }
    run(*device);
}

void DeviceDetailsState::printReceipt()
{
    const TicketPrints* prints = m_operations ? &m_operations->prints() : nullptr;
    runWithTicket(prints && prints->printReceipt, [prints](const DeviceModel& d) {
        fireAndLog(callTicketHook(prints->printReceipt, d), QStringLiteral("Receipt printing"));
    });
}

void DeviceDetailsState::printLabel()
{
    const TicketPrints* prints = m_operations ? &m_operations->prints() : nullptr;
    runWithTicket(prints && prints->printDeviceLabel, [prints](const DeviceModel& d) {
        fireAndLog(callTicketHook(prints->printDeviceLabel, d), QStringLiteral("Label printing"));
    });
}

void DeviceDetailsState::shareReceiptPdf()
{
    const TicketPrints* prints = m_operations ? &m_operations->prints() : nullptr;
    runWithTicket(prints && prints->shareReceiptPdf, [prints](const DeviceModel& d) {
        fireAndLog(callTicketHook(prints->shareReceiptPdf, d), QStringLiteral("Receipt sharing"));
    });
}

void DeviceDetailsState::recordDamagedPart()
{
    const TicketActions* actions = m_operations ? &m_operations->actions() : nullptr;
    runWithTicket(actions && actions->openDeviceDamageForm, [actions](const DeviceModel& d) {
        fireAndLog(callTicketHook(actions->openDeviceDamageForm, d), QStringLiteral("Damaged-part form"));
    });
}

void DeviceDetailsState::copyTrackingLink()
{
    if (const auto device = currentDevice(); device && m_operations)
        m_operations->copyTrackingLink(*device);
}

void DeviceDetailsState::contactWhatsApp()
{
    const TicketActions* actions = m_operations ? &m_operations->actions() : nullptr;
    runWithTicket(actions && actions->contactCustomerWhatsApp, [actions](const DeviceModel& d) {
        try {
            actions->contactCustomerWhatsApp(d);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Opening WhatsApp failed:" << e.what();
        }
    });
}

void DeviceDetailsState::callCustomer()
{
    const TicketActions* actions = m_operations ? &m_operations->actions() : nullptr;
    runWithTicket(actions && actions->callCustomer, [actions](const DeviceModel& d) {
        try {
            actions->callCustomer(d.customerPhone);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Calling failed:" << e.what();
        }
    });
}

void DeviceDetailsState::callTechnician()
{
    const TicketActions* actions = m_operations ? &m_operations->actions() : nullptr;
    runWithTicket(actions && actions->callCustomer, [actions](const DeviceModel& d) {
        if (d.technicianPhone.trimmed().isEmpty())
            return;
        try {
            actions->callCustomer(d.technicianPhone.trimmed());
        } catch (const std::exception& e) {
            qWarning().noquote() << "Calling failed:" << e.what();
        }
    });
}
