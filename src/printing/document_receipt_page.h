#pragma once

#include "data/ticket_records.h"
#include "platform/print_service.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

class WorkshopController;

// The one description of the A5/A4 service receipt that every renderer draws: page, variant,
// direction, colours and the values, read from the ticket and the workshop when it is built.

// Each of alpha, red, green and blue moved the fraction `t` of the way toward `target`.
QColor mixColor(const QColor& from, const QColor& target, double t);

struct DocumentReceiptColors
{
    QColor primary;
    QColor primaryDark;     // 0.32 toward black: titles, labels, the footer bar
    QColor primaryLight;    // toward white: the Remaining row
    QColor primaryLighter;  // toward white: alternate rows, the tracking and official boxes
};

// The printed page's tints (0.92 and 0.97 toward white); the canvas image mixes 0.9 and 0.96.
DocumentReceiptColors documentReceiptColors(const QColor& primary, bool forCanvasImage = false);

// The first code point of each of the first two words, "K+" when the name has no word.
QString workshopInitials(const QString& workshopName);

// A printed value: "-" when it is empty after trimming.
QString receiptValueOrDash(const QString& value);

// The fixed texts of the HTML document and the direct PDF: Arabic in every language.
namespace DocumentReceiptText {
inline const QString kTitle = QStringLiteral("وصل استلام صيانة");
inline const QString kReceiptNumber = QStringLiteral("رقم الوصل");
inline const QString kIntakeDate = QStringLiteral("تاريخ الاستلام");
inline const QString kPrintTime = QStringLiteral("وقت الطباعة");
inline const QString kScanToTrack = QStringLiteral("امسح لتتبع");
inline const QString kYourDeviceStatus = QStringLiteral("حالة جهازك");
inline const QString kOrderStatus = QStringLiteral("حالة الطلب");
inline const QString kCustomerSection = QStringLiteral("بيانات العميل");
inline const QString kName = QStringLiteral("الاسم");
inline const QString kPhone = QStringLiteral("الهاتف");
inline const QString kDeviceSection = QStringLiteral("بيانات الجهاز");
inline const QString kDeviceType = QStringLiteral("نوع الجهاز");
inline const QString kFault = QStringLiteral("العطل");
inline const QString kCondition = QStringLiteral("الحالة عند الاستلام");
inline const QString kWarrantyEnd = QStringLiteral("تاريخ انتهاء الضمان");
inline const QString kFinanceSection = QStringLiteral("البيانات المالية");
inline const QString kStatement = QStringLiteral("البيان");
inline const QString kAmount = QStringLiteral("المبلغ");
inline const QString kEstimatedCost = QStringLiteral("التكلفة المتوقعة");
inline const QString kDeposit = QStringLiteral("العربون");
inline const QString kLaterPayments = QStringLiteral("دفعات لاحقة");
inline const QString kTotalPaid = QStringLiteral("إجمالي المدفوع");
inline const QString kRemaining = QStringLiteral("المتبقي");
inline const QString kNotesSection = QStringLiteral("ملاحظات الفني");
inline const QString kOfficialTitle = QStringLiteral("إيصال إلكتروني رسمي");
inline const QString kOfficialSentence =
    QStringLiteral("يعتبر هذا الإيصال الإلكتروني مستنداً رسمياً صادراً من المركز ولا يحتاج إلى توقيع أو ختم.");
inline const QString kThanks = QStringLiteral("شكراً لثقتكم بنا");
inline const QString kDefaultShopName = QStringLiteral("كورفانتا");
inline const QString kNotSet = QStringLiteral("غير محدد");
inline const QString kPoweredByLatin = QStringLiteral("Powered by Korvanta Ruzo");
inline const QString kPoweredByArabic = QStringLiteral("نظام كورفانتا rez");
} // namespace DocumentReceiptText

struct DocumentReceiptPage
{
    PrintPageFormat format;
    double widthMm = 0;
    double heightMm = 0;
    bool rightToLeft = true;
    QString languageCode;  // "ar", "ckb" or "en"
    DocumentReceiptColors colors;

    // Values as printed, trimmed; an empty one prints as "-" (or is left out where a renderer
    // says so).
    QString workshopPhone;
    QString workshopAddress;
    QString workshopName;         // trimmed; may be blank
    QString shopNameTranslated;   // the name, else "Korvanta" in the interface language
    QString initials;
    QString logoPath;
    QString receiptNumber;
    QString intakeDate;
    QString printedAt;
    QString orderStatus;
    QString customerName;
    QString customerPhone;
    QString deviceType;
    QString fault;
    QString condition;
    QString warrantyEnd;          // empty without a warranty date
    QString warrantyNotSet;       // "Not set" in the interface language
    QString estimatedCost;
    QString deposit;
    QString laterPayments;
    QString totalPaid;
    QString remaining;
    QString trackingLink;
    QStringList technicianNotes;  // the ticket's note, technician note and warranty note, empty ones dropped
    QString receiptNote;
};

DocumentReceiptPage buildDocumentReceiptPage(const WorkshopController& workshop, const DeviceModel& ticket,
                                             double paperWidthMm);
