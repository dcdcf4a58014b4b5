/*
 * Converts colours, loads the workshop logo, words the closing lines and draws the small marks
 * that printed documents share. Logo loading is layered: readLogo fetches the bytes, the overloads
 * taking a path check or decode them, and the coroutine overloads take the path from the settings
 * and hand the work to a thread pool. Failures along that way come back as an empty optional, not
 * as an error. The print time is built up from locale to text to labelled line.
 */
#include "printing/receipt_pdf_helpers.h"

#include "core/countries.h"
#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtSvg/QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cmath>

PdfColor pdfColor(quint32 argb)
{
    // The top byte is alpha: 0xFF336699 gives alpha 1, red 0.2, green 0.4 and blue 0.6.
    return {((argb >> 24) & 255) / 255.0, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0,
            (argb & 255) / 255.0};
}

QString pdfColorHex(const PdfColor& colour)
{
    const auto channel = [](double v) {
        // Rounding makes this the inverse of pdfColor: 0.2 gives 51 and so "33", 0.5 gives 127.5
        // and so "80". Channels must lie within 0 to 1, as nothing clamps them here.
        return QStringLiteral("%1").arg(int(std::round(v * 255)), 2, 16, QLatin1Char('0'));
    };
    return QLatin1Char('#') + channel(colour.red) + channel(colour.green) + channel(colour.blue);
}

QColor documentReceiptPrimaryColor(const WorkshopController& workshop)
{
    // fromRgba keeps the alpha byte, which QColor's constructor from a QRgb ignores.
    return QColor::fromRgba(QRgb(quint32(workshop.settings().appearance().documentReceiptPrimaryColorValue())));
}

namespace {

std::optional<QByteArray> readLogo(const QString& logoPath)
{
    const QString path = logoPath.trimmed();
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> loadWorkshopLogoPdfImage(const QString& logoPath)
{
    std::optional<QByteArray> bytes = readLogo(logoPath);
    if (!bytes)
        return std::nullopt;
    // The buffer reads the optional's own bytes without a copy, so they must outlive it. Only the
    // format is recognised, nothing is decoded, and the file's bytes are returned as they were
    // read.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The type comes from the bytes, not the file name.
    if (QImageReader::imageFormat(&buffer).isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QImage> loadWorkshopLogoUiImage(const QString& logoPath)
{
    std::optional<QByteArray> bytes = readLogo(logoPath);
    if (!bytes)
        return std::nullopt;
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

namespace {

// Gives QtConcurrent::run a name with a single signature; loadWorkshopLogoPdfImage is overloaded
// and could not be passed without a cast.
std::optional<QByteArray> readPdfLogo(QString path)
{
    return loadWorkshopLogoPdfImage(path);
}

std::optional<QImage> readUiLogo(QString path)
{
    return loadWorkshopLogoUiImage(path);
}

} // namespace

// The future is made in a statement of its own and the worker takes a plain function: a
// capturing lambda as a temporary of the co_await expression is freed under GCC 12 while the
// coroutine still copies from it.
QCoro::Task<std::optional<QByteArray>> loadWorkshopLogoPdfImage(const WorkshopController& workshop)
{
    // The path is copied out before the task can suspend, and `workshop` is not touched after the
    // co_await, so the worker does not depend on the controller.
    const QString path = workshop.settings().identity().workshopLogoPath().trimmed();
    if (path.isEmpty())
        co_return std::nullopt;
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run(readPdfLogo, path);
    co_return co_await reading;
}

QCoro::Task<std::optional<QImage>> loadWorkshopLogoUiImage(const WorkshopController& workshop)
{
    const QString path = workshop.settings().identity().workshopLogoPath().trimmed();
    if (path.isEmpty())
        co_return std::nullopt;
    // Decoding off the GUI thread is allowed because the result is a QImage; a QPixmap would not
    // be.
    QFuture<std::optional<QImage>> reading = QtConcurrent::run(readUiLogo, path);
    co_return co_await reading;
}

QString receiptThankYouLine(const WorkshopController& workshop)
{
    return workshop.tr(QStringLiteral("شكراً لثقتكم بنا"), QStringLiteral("Thank you for trusting us"));
}

QString receiptPrintedAtLocale(const WorkshopController& workshop)
{
    const RegionalSettings region = workshop.regional()->settings();
    const QString best = bestLocaleForCountry(region, workshop.settings().regional().countryCode());
    const QString locale = localeWithNumberDateLanguage(best, resolvedNumberDateLanguage(region)).trimmed();
    return locale.isEmpty() ? QStringLiteral("en_US") : locale;
}

QString receiptPrintedAtText(const WorkshopController& workshop)
{
    // The clock is read afresh on each call, so two calls for one document can fall in different
    // minutes.
    return formatDateTimeWithClockFromMillis(Clock::instance().nowMs(), receiptPrintedAtLocale(workshop));
}

QString receiptPrintedAtLine(const WorkshopController& workshop)
{
    return workshop.tr(QStringLiteral("تاريخ ووقت الطباعة"), QStringLiteral("Printed at")) + QStringLiteral(": ")
        + receiptPrintedAtText(workshop);
}

void drawReceiptPdfRightsLine(QPainter& painter, const QRectF& box, const QFont& font, bool rightToLeft)
{
    const QString parts[] = {QStringLiteral("Powered by Korvanta Ruzo"), QStringLiteral("|"),
                             QStringLiteral("نظام كورفانتا rez")};
    const QFontMetricsF metrics(font, painter.device());
    // Four points in the device's own units, about 16.7 at 300 dpi, to match the metrics taken
    // from the same device.
    const double gap = 4.0 * painter.device()->logicalDpiX() / 72.0;
    double widths[3];
    double total = 2 * gap;
    for (int i = 0; i < 3; ++i) {
        widths[i] = metrics.horizontalAdvance(parts[i]);
        total += widths[i];
    }
    painter.save();
    painter.setFont(font);
    // x is the edge the next part starts from: the left one, or the right one when running right
    // to left. With a centre of 200, widths 100, 5 and 75 and a gap of 10, the total is 200: the
    // parts start at 100, 210 and 225, or mirrored at 200, 185 and 100.
    double x = rightToLeft ? box.center().x() + total / 2 : box.center().x() - total / 2;
    for (int i = 0; i < 3; ++i) {
        const double left = rightToLeft ? x - widths[i] : x;
        QTextOption option(Qt::AlignVCenter | Qt::AlignLeft);
        option.setTextDirection(i == 2 ? Qt::RightToLeft : Qt::LeftToRight);
        // QTextOption wraps at words by default, so the extra unit of width keeps a rounding
        // difference from breaking a part onto a second line.
        painter.drawText(QRectF(left, box.top(), widths[i] + 1, box.height()), parts[i], option);
        x += (rightToLeft ? -1 : 1) * (widths[i] + gap);
    }
    painter.restore();
}

QByteArray receiptPdfSvgIcon(const QString& kind)
{
    // Filled outlines on the 24 × 24 grid.
    static const char* const kPhone =
        "M6.6 10.8c1.4 2.8 3.8 5.1 6.6 6.6l2.2-2.2c.3-.3.7-.4 1-.2 1.1.4 2.3.6 3.6.6.6 0 1 .4 1 1V20c0 .6-.4 1-1 "
        "1C10.6 21 3 13.4 3 4c0-.6.4-1 1-1h3.5c.6 0 1 .4 1 1 0 1.3.2 2.5.6 3.6.1.3 0 .7-.2 1z";
    // The SVG below names no fill rule, so the default nonzero rule applies and a hole must wind
    // against its outer outline. Here the pin sets off leftwards from its top and the hole
    // leftwards from its bottom, which are opposite turns.
    static const char* const kLocation =
        "M12 2C8.1 2 5 5.1 5 9c0 5.2 7 13 7 13s7-7.8 7-13c0-3.9-3.1-7-7-7zm0 9.5c-1.4 0-2.5-1.1-2.5-2.5S10.6 "
        "6.5 12 6.5s2.5 1.1 2.5 2.5-1.1 2.5-2.5 2.5z";
    static const char* const kNotice =
        "M12 2C6.5 2 2 6.5 2 12s4.5 10 10 10 10-4.5 10-10S17.5 2 12 2zm1 15h-2v-2h2v2zm0-4h-2V7h2v6z";
    const char* path = kind == QLatin1String("phone") ? kPhone : kind == QLatin1String("location") ? kLocation : kNotice;
    // The leading QByteArray makes the + signs join strings, not add pointers. The white fill
    // needs a coloured ground behind it to be seen.
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"")
        + pdfColorHex(PdfColor{1, 1, 1, 1}).toLatin1() + "\" d=\"" + path + "\"/></svg>";
}

void drawReceiptPdfSvgIcon(QPainter& painter, const QString& kind, const QRectF& box)
{
    QSvgRenderer renderer(receiptPdfSvgIcon(kind));
    // The whole viewBox is stretched to the box, so a box that is not square distorts the icon.
    renderer.render(&painter, box);
}
