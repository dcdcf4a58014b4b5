/*
 * Turns a repair ticket into receipt lines for three forms: plain text, thermal image and ESC/POS
 * text. One table fixes the order of the lines, their labels and the forms that carry them; the
 * ticket is formatted into strings separately, and serviceReceiptLines walks the table to pair
 * each label with its value. A line is absent either because the table keeps it out of the form or
 * because there is nothing to show. buildReceiptMessage joins the plain-text lines into one
 * string.
 */
#include "printing/service_receipt.h"

#include "cloud/rules/tracking_link.h"
#include "core/workshop_controller.h"
#include "printing/receipt_pdf_helpers.h"

namespace {

using L = ReceiptLine;

TextPair pair(const char* ar, const char* en)
{
    return {QString::fromUtf8(ar), QString::fromUtf8(en)};
}

} // namespace

// The table is built on the first call, once even if several threads arrive together, and lives as
// long as the program, so the returned span stays valid. Its row order is the print order in every
// form.
std::span<const ReceiptLineRow> serviceReceiptLineTable()
{
    // The labels differ between the forms where a form has less room or more context.
    static const std::vector<ReceiptLineRow> rows = [] {
        // An empty pair means the row gives no label there. Where the text label is filled, the
        // loop below replaces an empty one, so a label cannot be dropped for just one of the other
        // forms.
        const TextPair none;
        const TextPair phone = pair("هاتف", "Phone");
        const TextPair customer = pair("الزبون", "Customer");
        const TextPair device = pair("الجهاز", "Device");
        const TextPair lock = pair("قفل الجهاز", "Device lock");
        const TextPair agreed = pair("المتفق", "Agreed");
        // Rows are filled by position: the line, three labels, then three flags for the forms that
        // carry it. The ticket note has one flag set, so two forms skip it.
        std::vector<ReceiptLineRow> table = {
            {L::WorkshopName, none, none, none, true, true, true},
            {L::WorkshopPhone, pair("هاتف الورشة", "Workshop phone"), phone, phone, true, true, true},
            {L::WorkshopAddress, none, none, none, true, true, false},
            {L::Separator, none, none, none, true, true, false},
            {L::Title, pair("وصل استلام صيانة", "Service Receipt"), {}, {}, true, true, false},
            {L::TicketId, pair("رقم الوصل", "Ticket ID"), {}, {}, true, true, true},
            {L::IntakeDate, pair("التاريخ", "Date"), {}, {}, true, true, true},
            {L::CustomerName, customer, pair("الاسم", "Name"), customer, true, true, true},
            {L::CustomerPhone, pair("الهاتف", "Phone"), {}, {}, true, true, true},
            {L::Device, device, pair("نوع الجهاز", "Device"), device, true, true, true},
            {L::Issue, pair("العطل", "Issue"), {}, {}, true, true, true},
            {L::Part, pair("القطعة", "Part"), {}, {}, true, true, true},
            {L::IntakeState, pair("الحالة عند الاستلام", "Intake condition"), {}, {}, true, true, true},
            {L::Technician, pair("الفني", "Technician"), {}, {}, true, true, true},
            {L::TechnicianSlot, pair("موعد الفني", "Tech slot"), {}, {}, true, true, true},
            {L::WarrantyEnd, pair("نهاية الضمان", "Warranty until"), {}, {}, true, true, true},
            {L::LockType, lock, pair("نوع قفل الجهاز", "Lock type"), lock, true, true, true},
            {L::LockData, pair("بيانات القفل", "Lock data"), {}, {}, true, true, true},
            {L::Attachments, pair("المرفقات", "Attachments"), {}, {}, true, true, true},
            {L::AgreedPrice, agreed, pair("التكلفة المتوقعة", "Estimated cost"), agreed, true, true, true},
            {L::Deposit, pair("العربون", "Deposit"), {}, {}, true, true, true},
            {L::ExtraPayments, pair("دفعات لاحقة", "Extra payments"), {}, {}, true, true, true},
            {L::TotalPaid, pair("إجمالي المدفوع", "Total paid"), {}, {}, true, true, true},
            {L::Remaining, pair("المتبقي", "Remaining"), {}, {}, true, true, true},
            {L::TicketNote, pair("ملاحظة", "Note"), {}, {}, true, false, false},
            {L::TrackingQr, none, pair("QR", "QR"), none, false, true, true},
            {L::ScanHint, none, none, none, true, true, true},
            {L::ReceiptNote, none, none, none, true, true, true},
            {L::PrintedAt, none, none, none, true, true, true},
            {L::Footer, none, none, none, true, true, true},
        };
        // A row that names one label gives it to every form.
        for (ReceiptLineRow& row : table) {
            // A pair counts as unset only when both languages are empty. The customer name keeps
            // its separate "Name", while a row whose text label is empty too, such as the footer,
            // stays unlabelled.
            if (row.imageLabel.en.isEmpty() && row.imageLabel.ar.isEmpty())
                row.imageLabel = row.textLabel;
            if (row.escPosLabel.en.isEmpty() && row.escPosLabel.ar.isEmpty())
                row.escPosLabel = row.textLabel;
        }
        return table;
    }();
    return rows;
}

QString receiptIntakeStateText(const WorkshopController& workshop, const DeviceModel& ticket)
{
    // A ticket saved before the state was asked for has none: that is not the same as an
    // unknown code, and the receipt says so.
    if (!ticket.intakePowerState)
        return workshop.tr(QStringLiteral("غير محددة"), QStringLiteral("Not specified"));
    // Only a state that is really set gets here, so the optional can be dereferenced.
    const TextPair label = intakePowerStateLabel(*ticket.intakePowerState);
    return workshop.tr(label.ar, label.en);
}

// Hands the configured tracking address, the ticket id and the installation id to the link
// builder. lineValue allows for a blank result.
QString receiptTrackingLink(const WorkshopController& workshop, const QString& ticketId)
{
    return buildTrackingPublicUrl(workshop.plain().trackingApiUrl, ticketId, workshop.status().installId(), false);
}

// Prepares the values for all three forms at once, including those of lines that will not be
// printed; lineValue decides that. Part, technician, lock code and both notes are trimmed here, so
// one made of spaces counts as missing.
ServiceReceiptValues serviceReceiptValues(const WorkshopController& workshop, const DeviceModel& ticket)
{
    // The same payment list feeds extra payments, total paid and remaining, so the three figures
    // rest on the same records.
    const auto& payments = workshop.lists().tickets().devicePayments();
    ServiceReceiptValues v;
    v.workshopName = workshop.settings().identity().workshopName();
    v.workshopPhone = workshop.regional()->normalizePhoneNumber(workshop.settings().identity().workshopPhone());
    v.workshopAddress = workshop.settings().identity().workshopAddress();
    v.ticketId = ticket.ticketId;
    v.intakeDate = workshop.regional()->formatDateTimeFromMillis(ticket.createdAt);
    v.customerName = ticket.customerName;
    v.customerPhone = workshop.regional()->normalizePhoneNumber(ticket.customerPhone);
    v.deviceModel = ticket.deviceModel;
    v.issue = ticket.issue;
    v.partName = ticket.partName.trimmed();
    v.intakeState = receiptIntakeStateText(workshop, ticket);
    v.technicianName = ticket.technicianName.trimmed();
    // Without a scheduled time the text stays empty, and the flag, not the text, decides whether
    // the line appears. The warranty below works the same way.
    v.hasTechnicianSlot = ticket.technicianScheduledAt.has_value();
    if (ticket.technicianScheduledAt)
        v.technicianSlot = workshop.regional()->formatDateTimeFromMillis(*ticket.technicianScheduledAt);
    v.hasWarranty = ticket.warrantyUntilAt.has_value();
    if (ticket.warrantyUntilAt)
        v.warrantyEnd = workshop.regional()->formatDateTimeFromMillis(*ticket.warrantyUntilAt);
    v.hasDeviceLock = ticket.hasDeviceLock;
    // The label is looked up even for a ticket without a lock; hasDeviceLock then keeps it off the
    // receipt.
    const TextPair lock = deviceLockTypeLabel(ticket.deviceLockType);
    v.lockType = workshop.tr(lock.ar, lock.en);
    v.lockCode = ticket.deviceLockCode.trimmed();
    v.hasAttachments = ticket.hasAttachments;
    // An empty list joins to an empty text, which hides the line even when hasAttachments is set.
    v.attachments = ticket.attachments.join(QStringLiteral(" • "));
    v.agreedPrice = workshop.regional()->formatMoney(ticket.estimatedCost);
    v.deposit = workshop.regional()->formatMoney(ticket.paid);
    v.extraPayments = workshop.regional()->formatMoney(paymentTotalForDevice(ticket.id, payments));
    v.totalPaid = workshop.regional()->formatMoney(totalPaidForDevice(ticket, payments));
    v.remaining = workshop.regional()->formatMoney(remainingForDevice(ticket, payments));
    v.note = ticket.note.trimmed();
    v.trackingLink = receiptTrackingLink(workshop, ticket.ticketId);
    v.receiptNote = workshop.settings().printing().printReceiptNote().trimmed();
    v.printedAtLine = receiptPrintedAtLine(workshop);
    return v;
}

namespace {

// The value of a line in a form, or none when the line is left out there.
std::optional<QString> lineValue(const WorkshopController& workshop, const ServiceReceiptValues& v, ReceiptLine line,
                                 ReceiptForm form)
{
    // No value and an empty value differ: nullopt drops the line, an empty text keeps it with its
    // label. A ticket without a customer name still prints that line, while a blank part name
    // removes its own. With no default case, a compiler that checks switches can point out a new
    // line kind left unhandled.
    switch (line) {
    case L::WorkshopName: return v.workshopName;
    case L::WorkshopPhone:
        if (!v.workshopPhone.isEmpty())
            return v.workshopPhone;
        // Without a phone number only the thermal image keeps this line, filled with a tagline;
        // the other two forms drop it.
        if (form == ReceiptForm::ThermalImage)
            return workshop.tr(QStringLiteral("إدارة صيانة موبايلات"), QStringLiteral("Mobile Repair Management"));
        return std::nullopt;
    case L::WorkshopAddress:
        // An address of spaces counts as missing. Plain text otherwise gets it as stored, the
        // other forms trimmed.
        if (v.workshopAddress.trimmed().isEmpty())
            return std::nullopt;
        return form == ReceiptForm::PlainText ? v.workshopAddress : v.workshopAddress.trimmed();
    case L::Separator: return QStringLiteral("----------------");
    // The title's words are in its label; the empty value keeps the line, where nullopt would lose
    // it.
    case L::Title: return QString();
    case L::TicketId: return v.ticketId;
    case L::IntakeDate: return v.intakeDate;
    case L::CustomerName: return v.customerName;
    case L::CustomerPhone: return v.customerPhone;
    case L::Device: return v.deviceModel;
    case L::Issue: return v.issue;
    case L::Part: return v.partName.isEmpty() ? std::nullopt : std::optional(v.partName);
    case L::IntakeState: return v.intakeState;
    case L::Technician: return v.technicianName.isEmpty() ? std::nullopt : std::optional(v.technicianName);
    case L::TechnicianSlot: return v.hasTechnicianSlot ? std::optional(v.technicianSlot) : std::nullopt;
    case L::WarrantyEnd: return v.hasWarranty ? std::optional(v.warrantyEnd) : std::nullopt;
    case L::LockType: return v.hasDeviceLock ? std::optional(v.lockType) : std::nullopt;
    case L::LockData:
        // A lock with a blank code prints its type but no data line.
        return v.hasDeviceLock && !v.lockCode.isEmpty() ? std::optional(v.lockCode) : std::nullopt;
    case L::Attachments:
        return v.hasAttachments && !v.attachments.isEmpty() ? std::optional(v.attachments) : std::nullopt;
    case L::AgreedPrice: return v.agreedPrice;
    case L::Deposit: return v.deposit;
    case L::ExtraPayments: return v.extraPayments;
    case L::TotalPaid: return v.totalPaid;
    case L::Remaining: return v.remaining;
    case L::TicketNote: return v.note.isEmpty() ? std::nullopt : std::optional(v.note);
    case L::TrackingQr:
        // A blank link drops the line from the ESC/POS text only; the thermal image still receives
        // it with the blank value.
        if (form == ReceiptForm::EscPosText && v.trackingLink.trimmed().isEmpty())
            return std::nullopt;
        return v.trackingLink;
    case L::ScanHint:
        return workshop.tr(QStringLiteral("امسح الQR لتتبع جهازك"), QStringLiteral("Scan the QR to track your device"));
    case L::ReceiptNote: return v.receiptNote.isEmpty() ? std::nullopt : std::optional(v.receiptNote);
    case L::PrintedAt: return v.printedAtLine;
    case L::Footer: return kReceiptFooterLine;
    }
    return std::nullopt;
}

} // namespace

// Filters twice, by the table's flag for the form and then by whether there is a value. The values
// are only read, so one set can serve several forms.
std::vector<ReceiptLineText> serviceReceiptLines(const WorkshopController& workshop, const ServiceReceiptValues& values,
                                                 ReceiptForm form)
{
    std::vector<ReceiptLineText> lines;
    for (const ReceiptLineRow& row : serviceReceiptLineTable()) {
        // Anything but the first two forms is treated as ESC/POS, here and in the choice of label
        // below, so a new form needs its own branch in both places.
        const bool carried = form == ReceiptForm::PlainText ? row.inText
            : form == ReceiptForm::ThermalImage            ? row.inImage
                                                           : row.inEscPos;
        if (!carried)
            continue;
        const std::optional<QString> value = lineValue(workshop, values, row.line, form);
        if (!value)
            continue;
        const TextPair& label = form == ReceiptForm::PlainText ? row.textLabel
            : form == ReceiptForm::ThermalImage                ? row.imageLabel
                                                               : row.escPosLabel;
        const QString text = label.ar.isEmpty() && label.en.isEmpty() ? QString() : workshop.tr(label.ar, label.en);
        lines.push_back({row.line, text, *value});
    }
    return lines;
}

QString buildReceiptMessage(const WorkshopController& workshop, const DeviceModel& ticket)
{
    QStringList out;
    for (const ReceiptLineText& line : serviceReceiptLines(workshop, serviceReceiptValues(workshop, ticket),
                                                           ReceiptForm::PlainText)) {
        // The title is tested first because it has a label and no value, and would otherwise end
        // in a bare colon. Unlabelled lines such as the workshop name print their value alone; the
        // others read like "Ticket ID: 12".
        if (line.line == L::Title)
            out.append(line.label);
        else if (line.label.isEmpty())
            out.append(line.value);
        else
            out.append(line.label + QStringLiteral(": ") + line.value);
    }
    return out.join(QLatin1Char('\n'));
}
