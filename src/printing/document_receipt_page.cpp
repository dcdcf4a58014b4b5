/*
 * Gathers what a service receipt prints into one plain structure, so that renderers need not read
 * the ticket or the settings for it. The builder takes the formatted values, trims them, shortens
 * dates and adds page size, language, colours and initials. The small helpers for colours,
 * initials and the dash are free functions without shared mutable state, usable by renderers on
 * their own.
 */
#include "printing/document_receipt_page.h"

#include "core/translation.h"
#include "core/workshop_controller.h"
#include "printing/printer_sizes.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/service_receipt.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QRegularExpression>

#include <cmath>

// Works on 8-bit channels and rounds to the nearest: 200 moved 0.32 toward 0 gives 136. Keep `t`
// between 0 and 1, since a value outside could push a channel out of range.
QColor mixColor(const QColor& from, const QColor& target, double t)
{
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), target.red()), channel(from.green(), target.green()),
                  channel(from.blue(), target.blue()), channel(from.alpha(), target.alpha()));
}

DocumentReceiptColors documentReceiptColors(const QColor& primary, bool forCanvasImage)
{
    const QColor black(0, 0, 0, 255);
    const QColor white(255, 255, 255, 255);
    // Filled by position, so the order must match the struct's fields: primary, dark, light,
    // lighter.
    return {primary, mixColor(primary, black, 0.32), mixColor(primary, white, forCanvasImage ? 0.9 : 0.92),
            mixColor(primary, white, forCanvasImage ? 0.96 : 0.97)};
}

// Takes the letters as typed, without changing their case: "North Side Repair" gives "NS".
QString workshopInitials(const QString& workshopName)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = workshopName.trimmed().split(blanks, Qt::SkipEmptyParts);
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        // A code point, so a letter outside the basic plane stays whole.
        const QString& word = words.at(i);
        initials += word.at(0).isHighSurrogate() && word.size() > 1 ? word.left(2) : word.left(1);
    }
    return initials.isEmpty() ? QStringLiteral("K+") : initials;
}

QString receiptValueOrDash(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

namespace {

// Keeps the part before the first space: "2024-05-01 14:30" gives "2024-05-01", and text without a
// space comes back whole. Trimming first matters, as a leading space would otherwise yield an
// empty date.
QString dateOnly(const QString& text)
{
    return text.trimmed().section(QLatin1Char(' '), 0, 0);
}

} // namespace

DocumentReceiptPage buildDocumentReceiptPage(const WorkshopController& workshop, const DeviceModel& ticket,
                                             double paperWidthMm)
{
    const ServiceReceiptValues values = serviceReceiptValues(workshop, ticket);
    DocumentReceiptPage page;
    page.format = documentPageFormatForPaperWidthMm(paperWidthMm);
    // The format is in points; dividing by points per millimetre gives the unit the layouts use.
    page.widthMm = page.format.widthPt / kPointsPerMm;
    page.heightMm = page.format.heightPt / kPointsPerMm;
    page.rightToLeft = workshop.isArabicLanguage();
    // Kurdish is tested first, so it keeps its own code even if the Arabic check holds for it as
    // well.
    page.languageCode = workshop.isKurdishLanguage() ? QStringLiteral("ckb")
        : workshop.isArabicLanguage()               ? QStringLiteral("ar")
                                                    : QStringLiteral("en");
    page.colors = documentReceiptColors(documentReceiptPrimaryColor(workshop));

    page.workshopPhone = values.workshopPhone.trimmed();
    page.workshopAddress = values.workshopAddress.trimmed();
    page.workshopName = values.workshopName.trimmed();
    page.shopNameTranslated = page.workshopName.isEmpty() ? workshop.defaultWorkshopName() : page.workshopName;
    // Made from the entered name, not the translated default, so a workshop without a name gets
    // "K+".
    page.initials = workshopInitials(page.workshopName);
    page.logoPath = workshop.settings().identity().workshopLogoPath().trimmed();
    page.receiptNumber = ticket.ticketId.trimmed();
    page.intakeDate = dateOnly(values.intakeDate);
    page.printedAt = receiptPrintedAtText(workshop).trimmed();
    const TextPair status = deviceStatusLabel(ticket.status);
    page.orderStatus = workshop.tr(status.ar, status.en).trimmed();
    page.customerName = ticket.customerName.trimmed();
    page.customerPhone = values.customerPhone.trimmed();
    page.deviceType = ticket.deviceModel.trimmed();
    page.fault = ticket.issue.trimmed();
    page.condition = values.intakeState.trimmed();
    // Stays empty without a warranty, which lets a renderer choose its own wording, such as the
    // "not set" text below.
    page.warrantyEnd = values.hasWarranty ? dateOnly(values.warrantyEnd) : QString();
    page.warrantyNotSet = workshop.tr(QStringLiteral("غير محدد"), QStringLiteral("Not set"));
    page.estimatedCost = values.agreedPrice.trimmed();
    page.deposit = values.deposit.trimmed();
    page.laterPayments = values.extraPayments.trimmed();
    page.totalPaid = values.totalPaid.trimmed();
    page.remaining = values.remaining.trimmed();
    page.trackingLink = values.trackingLink.trimmed();
    // The order here is the order in print; notes that are blank after trimming are left out, so
    // an empty list means there is nothing to show.
    for (const RecordText& note : {ticket.note, ticket.technicianNote, ticket.warrantyNote})
        if (!note.trimmed().isEmpty())
            page.technicianNotes.append(note.trimmed());
    page.receiptNote = values.receiptNote;
    return page;
}
