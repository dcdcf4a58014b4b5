#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <QCoro/QCoroTask>

#include <optional>

class QFont;
class QPainter;
class QRectF;
class WorkshopController;

// The small pieces every printed document shares: the document colour, the workshop logo,
// the closing lines, the print time and the round contact icons.

struct PdfColor
{
    double alpha = 1;
    double red = 0;
    double green = 0;
    double blue = 0;
};

PdfColor pdfColor(quint32 argb);
// "#rrggbb" of the channels, alpha left out; halves round away from zero.
QString pdfColorHex(const PdfColor& colour);
QColor documentReceiptPrimaryColor(const WorkshopController& workshop);

// The logo file's bytes, for a PDF; none for a blank path, a missing, empty or unreadable
// file, or bytes of no image type the writer knows. Reads only the one local file.
std::optional<QByteArray> loadWorkshopLogoPdfImage(const QString& logoPath);
// The logo's first frame decoded, for images drawn on screen or for a raster receipt.
std::optional<QImage> loadWorkshopLogoUiImage(const QString& logoPath);
// The workshop's logo as the renderers await it: the file is read and checked (or decoded)
// on a worker thread, so a large picture or a slow disk does not stall the window. A blank
// path gives none at once, without touching the disk.
QCoro::Task<std::optional<QByteArray>> loadWorkshopLogoPdfImage(const WorkshopController& workshop);
QCoro::Task<std::optional<QImage>> loadWorkshopLogoUiImage(const WorkshopController& workshop);

QString receiptThankYouLine(const WorkshopController& workshop);
// The current local time as "yyyy/MM/dd HH:mm" in the workshop's country and number language.
QString receiptPrintedAtText(const WorkshopController& workshop);
QString receiptPrintedAtLine(const WorkshopController& workshop);
// The locale the print time is written in; "en_US" when none results.
QString receiptPrintedAtLocale(const WorkshopController& workshop);

// The product line: "Powered by Korvanta Ruzo", "|" and the Arabic name, centred in `box`;
// in a right-to-left document the Latin part stands rightmost.
void drawReceiptPdfRightsLine(QPainter& painter, const QRectF& box, const QFont& font, bool rightToLeft);

// The SVG of a contact icon ("phone", "location", anything else the notice circle), one
// white filled path on a 24 × 24 grid; kinds are compared exactly.
QByteArray receiptPdfSvgIcon(const QString& kind);
// The icon drawn into a square of `size` points at `topLeft`'s box.
void drawReceiptPdfSvgIcon(QPainter& painter, const QString& kind, const QRectF& box);
