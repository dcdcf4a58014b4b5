#pragma once

#include "data/ticket_records.h"
#include "platform/print_service.h"
#include "printing/document_receipt_page.h"

#include <QtCore/QHash>
#include <QtCore/QString>

class WorkshopController;

// The document receipt as one self-contained HTML document sized to its page, for the print
// service's HTML converter: styles in one block, logo and QR as data URIs, inline icons.

// "&" first, so no entity is escaped twice; then < > " and '.
QString htmlEscape(const QString& text);
// "#rrggbb" in lowercase; alpha is dropped.
QString cssColor(const QColor& colour);
// The logo file as a data URI, its media type by extension (jpg/jpeg, webp, else png); empty
// for a blank path or a missing, empty or unreadable file.
QString workshopLogoDataUri(const QString& logoPath);

// Every {NAME} of the template whose name is a key, replaced in one pass: text that a
// replacement brings in is never read again, so a customer's "{TRACKING_QR}" stays as typed.
// Unknown names stay as they stand.
QString fillReceiptTemplate(const QString& templ, const QHash<QString, QString>& values);

QString buildDocumentReceiptHtml(const DocumentReceiptPage& page);
// The page of the ticket on the job's page format (only its width and height are used).
QString buildDocumentReceiptHtml(const WorkshopController& workshop, const DeviceModel& ticket,
                                 const PrintPageFormat& format);
