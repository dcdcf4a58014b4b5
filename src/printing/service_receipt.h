#pragma once

#include "data/ticket_records.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

class WorkshopController;

// The service receipt a customer takes home: the values every form of it shows, and the one
// line table that the line-by-line forms (plain text, thermal image, ESC/POS text) read.

enum class ReceiptForm { PlainText, ThermalImage, EscPosText };

enum class ReceiptLine {
    WorkshopName,
    WorkshopPhone,
    WorkshopAddress,
    Separator,
    Title,
    TicketId,
    IntakeDate,
    CustomerName,
    CustomerPhone,
    Device,
    Issue,
    Part,
    IntakeState,
    Technician,
    TechnicianSlot,
    WarrantyEnd,
    LockType,
    LockData,
    Attachments,
    AgreedPrice,
    Deposit,
    ExtraPayments,
    TotalPaid,
    Remaining,
    TicketNote,
    TrackingQr,
    ScanHint,
    ReceiptNote,
    PrintedAt,
    Footer,
};

// One row of the table: the label of each form (empty: the value stands alone) and the forms
// that carry the line. Conditions on the values are in serviceReceiptLines.
struct ReceiptLineRow
{
    ReceiptLine line;
    TextPair textLabel;
    TextPair imageLabel;
    TextPair escPosLabel;
    bool inText;
    bool inImage;
    bool inEscPos;
};

std::span<const ReceiptLineRow> serviceReceiptLineTable();

inline const QString kReceiptFooterLine = QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez");

// Every value of the receipt, derived once from the ticket, the settings and the payments.
struct ServiceReceiptValues
{
    QString workshopName;       // as stored
    QString workshopPhone;      // receipt form; may be empty
    QString workshopAddress;    // as stored
    QString ticketId;
    QString intakeDate;
    QString customerName;
    QString customerPhone;
    QString deviceModel;
    QString issue;
    QString partName;           // trimmed
    QString intakeState;
    QString technicianName;     // trimmed
    QString technicianSlot;     // empty without a slot
    QString warrantyEnd;        // empty without a warranty
    bool hasDeviceLock = false;
    QString lockType;
    QString lockCode;           // trimmed
    bool hasAttachments = false;
    QString attachments;        // joined by " • "; empty without names
    QString agreedPrice;
    QString deposit;
    QString extraPayments;
    QString totalPaid;
    QString remaining;
    QString note;               // trimmed
    QString trackingLink;
    QString receiptNote;        // trimmed
    QString printedAtLine;
    bool hasTechnicianSlot = false;
    bool hasWarranty = false;
};

ServiceReceiptValues serviceReceiptValues(const WorkshopController& workshop, const DeviceModel& ticket);

// One line as a form prints it: the label in the interface language (empty for a value that
// stands alone) and the value.
struct ReceiptLineText
{
    ReceiptLine line;
    QString label;
    QString value;
};

// The lines of one form, in order, each kept only when its condition holds for that form.
std::vector<ReceiptLineText> serviceReceiptLines(const WorkshopController& workshop, const ServiceReceiptValues& values,
                                                 ReceiptForm form);

// The plain-text receipt: the lines joined by "\n", nothing after the last.
QString buildReceiptMessage(const WorkshopController& workshop, const DeviceModel& ticket);
// The intake state in the interface language; "Not specified" for a ticket without one.
QString receiptIntakeStateText(const WorkshopController& workshop, const DeviceModel& ticket);
// The ticket's public tracking link without the install id; empty for a blank ticket id.
QString receiptTrackingLink(const WorkshopController& workshop, const QString& ticketId);
