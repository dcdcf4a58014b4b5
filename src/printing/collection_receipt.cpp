/*
 * Builds the plain-text receipt by appending one string per printed line to a list and joining the
 * list at the end, so the order of the appends is the printed order. Wording goes to the
 * controller's tr as an Arabic and English pair, while money, date and phone formats come from its
 * regional service. The figures are printed as the receipt model holds them; nothing is added up
 * or checked here.
 */
#include "printing/collection_receipt.h"

#include "core/workshop_controller.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/report_text.h"

#include <QtCore/QStringList>

QString collectionMethodLabel(const WorkshopController& workshop, CustomerCollectionDistributionMethod method)
{
    // A two-way choice: any value other than Equal is labelled as manual, so a method added to the
    // enum needs its own branch here.
    return method == CustomerCollectionDistributionMethod::Equal
        ? workshop.tr(QStringLiteral("توزيع بالتساوي"), QStringLiteral("Equal distribution"))
        : workshop.tr(QStringLiteral("توزيع يدوي"), QStringLiteral("Manual distribution"));
}

QString buildCustomerCollectionReceiptMessage(const WorkshopController& workshop,
                                              const CustomerCollectionReceiptModel& receipt)
{
    // Decodes the literals as UTF-8, which the Arabic text needs to come through intact.
    const auto tr = [&](const char* ar, const char* en) {
        return workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en));
    };
    const auto row = [](const QString& label, const QString& value) { return label + QStringLiteral(": ") + value; };
    const auto money = [&](double amount) { return workshop.regional()->formatMoney(amount); };

    QStringList lines;
    const ReportWorkshopIdentity identity = reportWorkshopIdentity(workshop);
    lines << identity.name;
    // Without a phone the whole line is dropped, rather than leaving a label with nothing after
    // the colon.
    if (!identity.phone.isEmpty())
        lines << row(tr("هاتف الورشة", "Workshop phone"), identity.phone);
    if (!identity.address.isEmpty())
        lines << identity.address;
    lines << kReportSeparator;
    lines << tr("سند قبض", "Collection Receipt");
    lines << row(tr("رقم سند القبض", "Receipt no"), receipt.receiptNo);
    lines << row(tr("التاريخ", "Date"), workshop.regional()->formatDateTimeWithClockFromMillis(receipt.createdAt));
    lines << row(tr("العميل", "Customer"), receipt.customerName);
    lines << row(tr("الهاتف", "Phone"), workshop.regional()->normalizePhoneNumber(receipt.customerPhone));
    lines << row(tr("طريقة التوزيع", "Distribution method"), collectionMethodLabel(workshop, receipt.distributionMethod));
    lines << row(tr("المبلغ المقبوض", "Collected amount"), money(receipt.totalAmount));
    lines << row(tr("المتبقي قبل التسديد", "Remaining before payment"), money(receipt.remainingBefore));
    lines << row(tr("المتبقي بعد التسديد", "Remaining after payment"), money(receipt.remainingAfter));
    lines << kReportSeparator;
    lines << tr("تفاصيل التوزيع على الأجهزة", "Distribution details by device");
    lines << kReportSeparator;
    // Each block ends with its own separator and the one above the loop opens the first, so
    // neighbouring blocks share a single rule and an empty item list leads straight to the closing
    // lines.
    for (const CustomerCollectionReceiptItem& item : receipt.items) {
        lines << QStringLiteral("[") + item.ticketId + QStringLiteral("] ") + item.deviceModel;
        lines << row(tr("قبل التسديد", "Before payment"), money(item.remainingBefore));
        lines << row(tr("المسدد", "Paid"), money(item.amount));
        lines << row(tr("بعد التسديد", "After payment"), money(item.remainingAfter));
        lines << kReportSeparator;
    }
    lines << tr("يرجى الاحتفاظ بسند القبض للرجوع إليه عند الحاجة",
                "Please keep this collection receipt for future reference");
    lines << receiptPrintedAtLine(workshop);
    lines << kReportProductFooterEn;
    return lines.join(QLatin1Char('\n'));
}
