/*
 * Turns the current ticket into the texts, colors and row lists that the details page shows.
 * Nothing is cached: a getter asks the state for the ticket again and computes its value from the
 * workshop's lists, and the state's changed signal is passed on as the cue to read anew. Lists are
 * built as maps of plain values, with a tone word standing for the color to use. Without a ticket
 * the lists come back empty, except for the status pills, which are still drawn with none marked
 * as current.
 */
#include "tickets/device_details_ticket.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/picture_address.h"
#include "reports/rules/dashboard_counts.h"
#include "tickets/device_details_state.h"
#include "tickets/ticket_operations.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>

namespace {

// The common shape of the info, timeline and profit rows. A tone that is left out becomes an empty
// string, so the key is present in any case.
QVariantMap row(const QString& icon, const QString& label, const QString& value, const QString& tone = {})
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value},
            {QStringLiteral("tone"), tone}};
}

} // namespace

// Being a child of the state, this object is deleted with it.
DeviceDetailsTicket::DeviceDetailsTicket(DeviceDetailsState& details) : QObject(&details), m_details(details)
{
    connect(&details, &DeviceDetailsState::changed, this, &DeviceDetailsTicket::changed);
}

WorkshopController* DeviceDetailsTicket::workshop() const
{
    TicketOperations* operations = m_details.operations();
    return operations ? &operations->workshop() : nullptr;
}

// Hides QObject::tr within this class and takes the Arabic and English texts. Without a workshop
// there is no language to ask for, so the English text is used.
QString DeviceDetailsTicket::tr(const QString& ar, const QString& en) const
{
    const WorkshopController* w = workshop();
    return w ? w->tr(ar, en) : en;
}

// The same calculation as DeviceDetailsState::remaining. The two must stay alike, or the due text
// would disagree with the amount the payment dialog offers.
double DeviceDetailsTicket::remaining(const DeviceModel& device) const
{
    const WorkshopController* w = workshop();
    return w ? remainingFromSums(device, w->lists().tickets().paidSums()) : 0.0;
}

bool DeviceDetailsTicket::hasTicket() const
{
    return m_details.currentDevice().has_value();
}

// Reads the ticket the page opened with and not the current one, so the heading needs no lookup in
// the lists. Without a ticket it is the word "Details" and a space.
QString DeviceDetailsTicket::title() const
{
    const QString ticket = m_details.m_opened ? m_details.m_opened->ticketId.toString() : QString();
    return tr(QStringLiteral("تفاصيل"), QStringLiteral("Details")) + QLatin1Char(' ') + ticket;
}

QString DeviceDetailsTicket::customerName() const
{
    const auto d = m_details.currentDevice();
    return d ? d->customerName.toString() : QString();
}

// Returns 0 when there is no ticket, which is also a real status code, so callers that must tell
// the two apart check hasTicket as well.
int DeviceDetailsTicket::statusCode() const
{
    const auto d = m_details.currentDevice();
    return d ? int(d->status) : 0;
}

QString DeviceDetailsTicket::statusLabel() const
{
    const TextPair label = deviceStatusLabel(statusCode());
    return tr(label.ar, label.en);
}

QColor DeviceDetailsTicket::statusColor() const
{
    // fromRgba keeps the alpha part of the packed color, which the plain QColor constructor for
    // such a value would ignore.
    return QColor::fromRgba(deviceStatusColor(statusCode()));
}

QVariantList DeviceDetailsTicket::badges() const
{
    QVariantList list;
    const auto d = m_details.currentDevice();
    if (!d)
        return list;
    // Read once, so that the overdue, expired and active checks below are all judged against the
    // same moment.
    const qint64 now = Clock::instance().nowMs();
    const bool warranty = hasWarranty(*d);
    // Decides whether there are badges at all. Attachments are not part of this condition, so
    // their badge appears only beside one of the other facts.
    const bool shows = hasTechnician(*d) || d->technicianScheduledAt || warranty || d->intakePowerState
                       || d->hasDeviceLock;
    if (!shows)
        return list;
    auto badge = [&](const QString& icon, const QString& text, const QString& tone) {
        list.push_back(QVariantMap{{QStringLiteral("icon"), icon}, {QStringLiteral("text"), text},
                                   {QStringLiteral("tone"), tone}});
    };
    // The state is optional, and an unset one gets no badge. The value 1 gets the success tone and
    // any other the danger tone.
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
    // Both the flag and the list are needed: a set flag with an empty list would otherwise show a
    // count of 0.
    if (d->hasAttachments && !d->attachments.isEmpty())
        badge(QStringLiteral("package"), tr(QStringLiteral("مرفقات"), QStringLiteral("Attachments")) + QStringLiteral(": ")
                                             + QString::number(d->attachments.size()),
              QStringLiteral("neutral"));
    if (hasTechnician(*d))
        badge(QStringLiteral("user-cog"), tr(QStringLiteral("الفني"), QStringLiteral("Tech")) + QStringLiteral(": ") + d->technicianName.trimmed(),
              QStringLiteral("neutral"));
    // The slot turns from info to danger once the task counts as overdue, so the tone depends on
    // the time of reading as well as on the ticket.
    if (d->technicianScheduledAt)
        badge(QStringLiteral("clock"), tr(QStringLiteral("موعد الفني"), QStringLiteral("Tech slot")) + QStringLiteral(": ")
                                           + workshop()->regional()->formatDateTimeFromMillis(*d->technicianScheduledAt),
              isTechnicianTaskOverdue(*d, now) ? QStringLiteral("danger") : QStringLiteral("info"));
    if (warranty) {
        // Expired is tested first, then active. What remains is a warranty that is neither, shown
        // simply as registered.
        if (isWarrantyExpired(*d, now)) {
            badge(QStringLiteral("shield"), tr(QStringLiteral("الضمان منتهي"), QStringLiteral("Warranty expired")), QStringLiteral("danger"));
        } else if (isWarrantyActive(*d, now)) {
            const QString days = QString::number(warrantyDaysLeft(*d, now));
            // The number is filled in after tr, not before: translations are found by the exact
            // text passed in, so the text has to keep its %1 placeholder until then.
            badge(QStringLiteral("shield-check"),
                  tr(QStringLiteral("ضمان فعّال (%1 يوم)"), QStringLiteral("Active warranty (%1 day(s))")).arg(days),
                  QStringLiteral("info"));
        } else {
            badge(QStringLiteral("shield"), tr(QStringLiteral("الضمان مسجل"), QStringLiteral("Warranty registered")), QStringLiteral("info"));
        }
    }
    return list;
}

QVariantList DeviceDetailsTicket::infoRows() const
{
    QVariantList list;
    const auto d = m_details.currentDevice();
    if (!d)
        return list;
    list << row(QStringLiteral("users"), tr(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone")), d->customerPhone);
    list << row(QStringLiteral("smartphone"), tr(QStringLiteral("نوع الجهاز"), QStringLiteral("Device")), d->deviceModel);
    list << row(QStringLiteral("wrench"), tr(QStringLiteral("العطل"), QStringLiteral("Issue")), d->issue);
    // Phone, device and issue have their rows even when empty, while a blank part name gets none.
    if (!d->partName.trimmed().isEmpty())
        list << row(QStringLiteral("puzzle"), tr(QStringLiteral("القطعة"), QStringLiteral("Part")), d->partName.trimmed());
    const TextPair power = intakePowerStateLabel(d->intakePowerState);
    // Unlike the badge, this row is present even when the state is unset; the label function
    // receives the optional itself and supplies the text for that case.
    list << row(QStringLiteral("chip"), tr(QStringLiteral("قبل الاستلام"), QStringLiteral("Before intake")), tr(power.ar, power.en));
    return list;
}

QString DeviceDetailsTicket::agreedText() const
{
    const auto d = m_details.currentDevice();
    return d ? workshop()->regional()->formatMoney(d->estimatedCost) : QString();
}

// Shows the paid field stored on the ticket itself. The total of the payments is a different
// figure, worked out from the payment sums in profitRows.
QString DeviceDetailsTicket::depositText() const
{
    const auto d = m_details.currentDevice();
    return d ? workshop()->regional()->formatMoney(d->paid) : QString();
}

// The balance comes from the payment sums, so it follows recorded payments without the ticket
// being reopened.
QString DeviceDetailsTicket::dueText() const
{
    const auto d = m_details.currentDevice();
    return d ? workshop()->regional()->formatMoney(remaining(*d)) : QString();
}

bool DeviceDetailsTicket::canPay() const
{
    const auto d = m_details.currentDevice();
    // Uses the same limit as the settlement check: 0.0005 left offers no payment, 0.01 does.
    return d && remaining(*d) > DeviceDetailsState::kBalanceEpsilon;
}

QString DeviceDetailsTicket::partCostText() const
{
    const auto d = m_details.currentDevice();
    // A ticket without a part cost is shown as costing 0 instead of leaving the field empty.
    return d ? workshop()->regional()->formatMoney(d->partCost.value_or(0.0)) : QString();
}

bool DeviceDetailsTicket::profitIsLoss() const
{
    const auto d = m_details.currentDevice();
    const WorkshopController* w = workshop();
    // Works from the payment and damage lists directly, where profitRows uses the payment sums. A
    // net profit of exactly 0 is not a loss.
    return d && deviceNetProfit(*d, w->lists().tickets().devicePayments(), w->lists().stock().inventoryDamages()) < 0.0;
}

// Lists the steps from the amount paid to the net profit in the order they are read. Damage is
// subtracted only in the last step: a gross of 40 with damage of 55 gives a net of -15, shown in
// the danger tone.
QVariantList DeviceDetailsTicket::profitRows() const
{
    QVariantList list;
    const auto d = m_details.currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    const double paid = totalPaidFromSums(*d, w->lists().tickets().paidSums());
    const double cost = d->partCost.value_or(0.0);
    const double gross = grossProfitFromSums(*d, w->lists().tickets().paidSums());
    const double loss = deviceDamageLoss(*d, w->lists().stock().inventoryDamages());
    const double net = gross - loss;
    // Builds a row without an icon and adds a strong flag, which is set for the net profit alone.
    auto money = [&](const QString& ar, const QString& en, double value, const QString& tone, bool strong = false) {
        QVariantMap m = row({}, tr(ar, en), w->regional()->formatMoney(value), tone);
        m.insert(QStringLiteral("strong"), strong);
        list << m;
    };
    money(QStringLiteral("إجمالي المدفوع"), QStringLiteral("Total paid"), paid, {});
    money(QStringLiteral("تكلفة القطع"), QStringLiteral("Parts cost"), cost, {});
    // Gross profit has no tone unless it is negative, so a normal result does not compete with the
    // net row, which is colored either way.
    money(QStringLiteral("ربح قبل التلف"), QStringLiteral("Profit before damage"), gross,
          gross < 0.0 ? QStringLiteral("danger") : QString());
    // Damage is passed as a positive amount and is muted when there is none.
    money(QStringLiteral("خسائر التلف"), QStringLiteral("Damage losses"), loss,
          loss > 0.0 ? QStringLiteral("danger") : QStringLiteral("muted"));
    money(QStringLiteral("صافي ربح الجهاز"), QStringLiteral("Device net profit"), net,
          net < 0.0 ? QStringLiteral("danger") : QStringLiteral("success"), true);
    return list;
}

QVariantList DeviceDetailsTicket::damages() const
{
    QVariantList list;
    const auto d = m_details.currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    for (const InventoryDamageModel& damage : damagesForDevice(d->id, w->lists().stock().inventoryDamages())) {
        // Parts returned to the supplier are set apart because they show "No deduction" where the
        // others show their total cost, with the success tone in place of danger.
        const bool returned = damage.resolution == InventoryDamageResolution::ReturnToSupplier;
        const TextPair resolution = inventoryDamageResolutionLabel(damage.resolution);
        list << QVariantMap{
            {QStringLiteral("icon"), returned ? QStringLiteral("undo") : QStringLiteral("warning")},
            {QStringLiteral("name"), damage.itemName},
            {QStringLiteral("detail"), tr(resolution.ar, resolution.en) + QStringLiteral(" • ")
                                           + tr(QStringLiteral("كمية"), QStringLiteral("Qty")) + QStringLiteral(": ")
                                           + QString::number(damage.quantity)},
            {QStringLiteral("amount"), returned ? tr(QStringLiteral("لا يخصم"), QStringLiteral("No deduction"))
                                                : w->regional()->formatMoney(damage.totalCost)},
            {QStringLiteral("tone"), returned ? QStringLiteral("success") : QStringLiteral("danger")},
        };
    }
    return list;
}

// Builds the rows in a fixed order: dates, technician, warranty, lock, attachments and notes. The
// received, updated and expected rows are always there for a ticket; the others are added only
// when their data is present.
QVariantList DeviceDetailsTicket::timelineRows() const
{
    QVariantList list;
    const auto d = m_details.currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    // One reading of the clock serves both warranty checks, so they cannot fall on different sides
    // of the expiry.
    const qint64 now = Clock::instance().nowMs();
    auto date = [&](qint64 ms) { return w->regional()->formatDateTimeFromMillis(ms); };
    list << row(QStringLiteral("calendar"), tr(QStringLiteral("تاريخ الاستلام"), QStringLiteral("Received")), date(d->createdAt));
    list << row(QStringLiteral("refresh"), tr(QStringLiteral("آخر تحديث"), QStringLiteral("Updated")), date(d->updatedAt));
    // A missing delivery date keeps its row and shows a dash.
    list << row(QStringLiteral("clock"), tr(QStringLiteral("التسليم المتوقع"), QStringLiteral("Expected")),
                d->expectedDeliveryAt ? date(*d->expectedDeliveryAt) : QStringLiteral("-"));
    if (hasTechnician(*d))
        list << row(QStringLiteral("user-cog"), tr(QStringLiteral("الفني المسؤول"), QStringLiteral("Assigned technician")), d->technicianName);
    // Tested apart from the technician's name, so a number stored without a name still gets its
    // row.
    if (!d->technicianPhone.trimmed().isEmpty())
        list << row(QStringLiteral("users"), tr(QStringLiteral("هاتف الفني"), QStringLiteral("Technician phone")), d->technicianPhone);
    if (d->technicianScheduledAt)
        list << row(QStringLiteral("calendar"), tr(QStringLiteral("موعد بدء العمل"), QStringLiteral("Scheduled start")), date(*d->technicianScheduledAt));
    // The end is worked out by the ticket rules and is itself optional, so it has its own check
    // and does not rely on the start row.
    if (const auto end = technicianScheduledEndAt(*d))
        list << row(QStringLiteral("calendar"), tr(QStringLiteral("موعد نهاية متوقع"), QStringLiteral("Estimated end")), date(*end));
    // A duration of 0 or less is treated like an unset one.
    if (d->technicianDurationMin && *d->technicianDurationMin > 0) {
        const TextPair duration = technicianDurationText(*d->technicianDurationMin);
        list << row(QStringLiteral("clock"), tr(QStringLiteral("المدة المتوقعة"), QStringLiteral("Estimated duration")), tr(duration.ar, duration.en));
    }
    if (!d->technicianNote.trimmed().isEmpty())
        list << row(QStringLiteral("file-text"), tr(QStringLiteral("ملاحظات الفني"), QStringLiteral("Technician notes")), d->technicianNote.trimmed());
    if (hasWarranty(*d)) {
        // Reading the date without a check relies on hasWarranty being true only when
        // warrantyUntilAt is set. A change to that rule has to be matched here.
        list << row(QStringLiteral("shield"), tr(QStringLiteral("نهاية الضمان"), QStringLiteral("Warranty until")), date(*d->warrantyUntilAt));
        QString status;
        QString tone;
        // The same order of tests as in badges, so both places agree on the state; here an active
        // warranty has the success tone and not info.
        if (isWarrantyExpired(*d, now)) {
            status = tr(QStringLiteral("منتهي"), QStringLiteral("Expired"));
            tone = QStringLiteral("danger");
        } else if (isWarrantyActive(*d, now)) {
            const QString days = QString::number(warrantyDaysLeft(*d, now));
            status = tr(QStringLiteral("فعّال (%1 يوم)"), QStringLiteral("Active (%1 day(s))")).arg(days);
            tone = QStringLiteral("success");
        } else {
            // The tone stays empty in this case, which gives a plain row.
            status = tr(QStringLiteral("معلّق"), QStringLiteral("Pending"));
        }
        list << row(QStringLiteral("shield-check"), tr(QStringLiteral("حالة الضمان"), QStringLiteral("Warranty status")), status, tone);
    }
    if (!d->warrantyNote.trimmed().isEmpty())
        list << row(QStringLiteral("file-text"), tr(QStringLiteral("ملاحظات الضمان"), QStringLiteral("Warranty notes")), d->warrantyNote.trimmed());
    if (d->hasDeviceLock) {
        const TextPair type = deviceLockTypeLabel(d->deviceLockType);
        list << row(QStringLiteral("lock"), tr(QStringLiteral("نوع القفل"), QStringLiteral("Lock type")), tr(type.ar, type.en));
        // The lock type can be known without a code, so the code has its own row and is left out
        // when blank.
        if (!d->deviceLockCode.trimmed().isEmpty())
            list << row(QStringLiteral("lock"), tr(QStringLiteral("بيانات القفل"), QStringLiteral("Lock data")), d->deviceLockCode.trimmed());
    }
    if (d->hasAttachments && !d->attachments.isEmpty())
        list << row(QStringLiteral("package"), tr(QStringLiteral("المرفقات"), QStringLiteral("Attachments")), d->attachments.join(QStringLiteral(" • ")));
    // Tested without trimming, unlike the technician and warranty notes, so a note made of spaces
    // still gets a row.
    if (!d->note.isEmpty())
        list << row(QStringLiteral("file-text"), tr(QStringLiteral("ملاحظات"), QStringLiteral("Notes")), d->note);
    return list;
}

// Checks the files again at each call, so a photo that was deleted or has arrived since is
// reported correctly the next time the list is read.
QVariantList DeviceDetailsTicket::photos() const
{
    QVariantList list;
    const auto d = m_details.currentDevice();
    if (!d)
        return list;
    for (const QString& path : d->imagePaths.toList()) {
        const QString trimmed = path.trimmed();
        // A photo path carried by a sync may name another machine's share: never opened.
        const bool readable = isLocalPicturePath(trimmed) && QFileInfo(trimmed).isFile() && QImageReader(trimmed).canRead();
        // A photo that cannot be read stays in the list with an empty source, so the number and
        // order of entries match the stored paths.
        list << QVariantMap{{QStringLiteral("source"), readable ? QUrl::fromLocalFile(trimmed).toString() : QString()},
                            {QStringLiteral("readable"), readable}};
    }
    return list;
}

QVariantList DeviceDetailsTicket::payments() const
{
    QVariantList list;
    const auto d = m_details.currentDevice();
    if (!d)
        return list;
    const WorkshopController* w = workshop();
    // Payments are matched by the ticket's row id, not by the printed ticket number.
    for (const DevicePaymentModel& p : paymentsForDevice(d->id, w->lists().tickets().devicePayments())) {
        // A blank receipt number gives an empty text instead of a label with nothing after it.
        const QString receipt = p.receiptNo.trimmed();
        list << QVariantMap{{QStringLiteral("amount"), w->regional()->formatMoney(p.amount)},
                            {QStringLiteral("receipt"), receipt.isEmpty() ? QString()
                                                                                      : tr(QStringLiteral("سند قبض"), QStringLiteral("Receipt"))
                                                                                            + QStringLiteral(": ") + receipt},
                            {QStringLiteral("date"), w->regional()->formatDateTimeFromMillis(p.createdAt)}};
    }
    return list;
}

QVariantList DeviceDetailsTicket::statusPills() const
{
    QVariantList list;
    const int current = statusCode();
    // The codes 0 to 4 are written out here, so a new status needs this bound raised before it
    // gets a pill.
    for (int code = 0; code <= 4; ++code) {
        const TextPair label = deviceStatusLabel(code);
        // hasTicket is part of the current mark because statusCode answers 0 without a ticket,
        // which would otherwise mark the first pill.
        list << QVariantMap{{QStringLiteral("code"), code},
                            {QStringLiteral("label"), tr(label.ar, label.en)},
                            {QStringLiteral("color"), QColor::fromRgba(deviceStatusColor(code))},
                            {QStringLiteral("current"), hasTicket() && code == current}};
    }
    return list;
}

bool DeviceDetailsTicket::hasTechnicianPhone() const
{
    const auto d = m_details.currentDevice();
    // The same blank test as in DeviceDetailsActions::callTechnician, so a number that counts as
    // present here is one that action will dial.
    return d && !d->technicianPhone.trimmed().isEmpty();
}
