/*
 * Turns stock data into printable labels in two stages: drawing and output. The barcode path
 * encodes the code into modules, works out the label geometry, places the bars in whole pixels and
 * paints everything on one canvas, which is then reduced to pure black and white. That image goes
 * either to a PDF with one page per copy or to an ESC/POS stream with one cut per copy. The
 * drawing functions report failure with an empty optional, whereas the two output builders throw.
 * The product location label has its own fixed design and shares only the text helpers and the
 * black-and-white step.
 */
#include "printing/stock_labels.h"

#include "printing/escpos_commands.h"
#include "printing/raster_text.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QtCore/QBuffer>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

// --- geometry --------------------------------------------------------------------------------

int stockBarcodeLabelImageHeightPx(const PrinterLabelSizePreset& label)
{
    // The height follows the label's proportions: 304 px across a 50 x 30 mm label gives 304 * 30
    // / 50 = 182. Without a height in millimetres a fixed one is used. The clamp to 150..640 can
    // bend the proportions, and the 150 floor is also what the vertical layout in
    // drawStockBarcodeLabelImage relies on.
    const int width = labelEscRasterWidthPx(label);
    if (label.heightMm < 1 || label.widthMm <= 0)
        return width == 304 ? 220 : 300;
    const long height = std::lround(double(width) * label.heightMm / label.widthMm);
    return int(std::clamp<long>(height, 150, 640));
}

double stockBarcodeLabelPaperHeightMm(const PrinterLabelSizePreset& label)
{
    if (label.heightMm > 0)
        return label.heightMm;
    // A label without its own height gets the one its image implies: 58 mm wide at 304 x 220 px
    // comes to about 42 mm.
    return double(label.widthMm) * stockBarcodeLabelImageHeightPx(label) / labelEscRasterWidthPx(label);
}

double stockBarcodeLabelPdfMarginMm(double widthMm, double paperHeightMm)
{
    if (widthMm <= 0 || paperHeightMm <= 0 || widthMm >= 148)
        return 0;
    // The shorter side decides: a 50 x 30 mm label has a side of 30 and so a margin of 1.2 mm.
    const double side = std::min(widthMm, paperHeightMm);
    return side <= 20 ? 0.9 : side <= 30 ? 1.2 : 1.5;
}

StockBarcodeLabelGeometry stockBarcodeLabelGeometry(const PrinterLabelSizePreset& label)
{
    StockBarcodeLabelGeometry g;
    g.widthPx = labelEscRasterWidthPx(label);
    g.heightPx = stockBarcodeLabelImageHeightPx(label);
    // The layout depends on pixels, not millimetres: 152 px is VeryCompact, 182 px Compact and 220
    // px Normal.
    g.layout = g.heightPx < 165 ? StockLabelLayout::VeryCompact
        : g.heightPx < 190      ? StockLabelLayout::Compact
                                : StockLabelLayout::Normal;
    g.paperWidthMm = label.widthMm;
    g.paperHeightMm = stockBarcodeLabelPaperHeightMm(label);
    g.pdfMarginMm = stockBarcodeLabelPdfMarginMm(g.paperWidthMm, g.paperHeightMm);
    return g;
}

// Zero and negative counts become 1, so a print job holds at least one label. The wide parameter
// lets a large number be clamped before it is narrowed to int.
int clampStockLabelCount(long long count)
{
    return int(std::clamp<long long>(count, 1, kMaxStockLabelCount));
}

// --- Code 128 --------------------------------------------------------------------------------

std::optional<std::vector<bool>> code128Modules(const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    // The writer takes wide characters; anything past ASCII is refused here, before it can
    // be folded into some other byte.
    for (const QChar c : code)
        if (c.unicode() > 127)
            return std::nullopt;
    // The writer throws on content it cannot encode; the catch turns that into the same empty
    // result as a refused character.
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::Code128);
        // The margin is left out here because code128Placement reserves the quiet zones itself.
        // Asking for width 0 and height 1 gives one column per module, so the caller can choose
        // the pixel width.
        writer.setMargin(0);
        const ZXing::BitMatrix matrix = writer.encode(code.toStdWString(), 0, 1);
        if (matrix.width() <= 0)
            return std::nullopt;
        std::vector<bool> modules(size_t(matrix.width()));
        for (int x = 0; x < matrix.width(); ++x)
            modules[size_t(x)] = matrix.get(x, 0);
        return modules;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Code128Placement code128Placement(int moduleCount, int labelWidthPx)
{
    Code128Placement p;
    const int inner = labelWidthPx - 2 * kLabelFrameInsetPx;
    // The 20 stands for a quiet zone of ten modules on each side. Bars need whole pixels, so the
    // division rounds down: 90 modules in 290 px give 290 / 110 = 2 px each and a symbol 180 px
    // wide. With 280 modules the result is 0, and the symbol does not fit.
    const int withQuietZone = inner / std::max(1, moduleCount + 20);
    p.hasQuietZone = withQuietZone >= 1;
    p.moduleWidthPx = std::max(1, withQuietZone);
    p.widthPx = p.moduleWidthPx * moduleCount;
    // Without its quiet zones a symbol beside the frame does not scan: it does not fit.
    p.fits = moduleCount > 0 && p.hasQuietZone;
    p.leftPx = (labelWidthPx - p.widthPx) / 2;
    return p;
}

// --- the print-ready image -------------------------------------------------------------------

QImage makeLabelPrintReady(const QImage& image, std::optional<int> targetWidth)
{
    if (image.isNull())
        return {};
    // Smooth scaling creates grey edges, so it has to come before the threshold below, which makes
    // each pixel black or white again.
    QImage sized = targetWidth && *targetWidth > 0 && *targetWidth != image.width()
        ? image.scaledToWidth(*targetWidth, Qt::SmoothTransformation)
        : image;
    const QImage rgb = sized.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Grayscale8);
    // 0.82 of full white on the 0..255 scale, compared in thousandths to stay exact.
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // The weights add up to 1000, so a grey of 209 gives 209000, below the limit of
            // 209100, and turns black, while 210 turns white. An image that is already black and
            // white passes through unchanged.
            const int lum = 300 * qRed(in[x]) + 590 * qGreen(in[x]) + 110 * qBlue(in[x]);
            line[x] = lum >= 820 * 255 ? 255 : 0;
        }
    }
    return out;
}

// --- the barcode label drawing ---------------------------------------------------------------

namespace {

RasterText labelText(const QString& text, double size, int weight, int maxLines, double lineHeight, double maxWidth,
                     bool rightToLeft)
{
    RasterTextStyle style;
    style.sizePx = size;
    style.weight = weight;
    style.colour = Qt::black;
    style.lineHeight = lineHeight;
    style.letterSpacing = 0;
    style.maxLines = maxLines;
    style.alignment = Qt::AlignHCenter;
    return RasterText(text, style, maxWidth, rightToLeft);
}

void paintCentred(QPainter& painter, const RasterText& text, double centreX, double top)
{
    text.paint(painter, QPointF(centreX - text.width() / 2, top));
}

} // namespace

// Both checks on the code come before any drawing, so a code that cannot be encoded or is too long
// for the label yields no image. The rest is laid out from top to bottom, each part starting from
// the measured height of the one above, so the order of the blocks matters.
std::optional<QImage> drawStockBarcodeLabelImage(const StockBarcodeLabelData& data, const PrinterLabelSizePreset& label,
                                                 const StockLabelWords& words)
{
    const std::optional<std::vector<bool>> modules = code128Modules(data.code);
    if (!modules)
        return std::nullopt;
    const StockBarcodeLabelGeometry geo = stockBarcodeLabelGeometry(label);
    const int W = geo.widthPx;
    const int H = geo.heightPx;
    const Code128Placement bars = code128Placement(int(modules->size()), W);
    if (!bars.fits)
        return std::nullopt;
    const bool veryCompact = geo.layout == StockLabelLayout::VeryCompact;
    const bool compact = geo.layout != StockLabelLayout::Normal;
    const double s = words.rightToLeft ? 1.08 : 1.0;
    // Side margin and text width go together: at 304 px the margin of 16 leaves 272 px for text.
    const double g = W == 304 ? 16 : 30;
    const double m = W - 2 * g;
    const double t = veryCompact ? 8 : 12;
    const double centre = W / 2.0;

    QImage canvas = newRasterCanvas(W, H);
    if (canvas.isNull())
        return std::nullopt;
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // canvas is converted below.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(QPen(Qt::black, 1.25));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(QPointF(3.5, 3.5), QPointF(W - 3.5, H - 3.5)), 10, 10);

        const QString name = data.name.isEmpty() ? words.unnamed : data.name;
        const double nameSize = veryCompact ? 11.8 : compact ? 13.8 : 15.8;
        const RasterText nameText = labelText(name, nameSize * s, 900, compact ? 1 : 2, 1.08, m, words.rightToLeft);
        paintCentred(p, nameText, centre, t);

        const double priceTop = t + nameText.height() + (veryCompact ? 2 : 5);
        const RasterText price = labelText(words.priceLabel + QStringLiteral(": ") + data.priceText,
                                           (veryCompact ? 10.8 : 12.4) * s, 900, 1, 1.05, m, words.rightToLeft);
        paintCentred(p, price, centre, priceTop);
        const double priceBottom = priceTop + price.height();

        if (!veryCompact && !data.kindText.isEmpty()) {
            // The text is held to 18 px less than the full width, which leaves 9 px of padding at
            // each end of the pill.
            const RasterText kind = labelText(data.kindText, 9.4 * s, 800, 1, 1.05, m - 18, words.rightToLeft);
            const double pillWidth = std::min(kind.width() + 18, m);
            const QRectF pill(centre - pillWidth / 2, priceBottom + 5, pillWidth, 20);
            p.setPen(QPen(Qt::black, 1.0));
            p.drawRoundedRect(pill, 10, 10);
            kind.paint(p, QPointF(centre - kind.width() / 2, pill.center().y() - kind.height() / 2));
        }

        // The offsets of 27 and 32 leave room for the pill, which ends 25 px below the price; they
        // apply even when there is no kind text. std::clamp needs its lower bound not to exceed
        // the upper one, and the minimum height of 150 ensures that: 42 against 58 in the tightest
        // case.
        const double y0 = std::clamp(priceBottom + (veryCompact ? 7 : compact ? 27 : 32), t + 34, double(H - 92));
        // What is left below y0 after setting space aside for the code text. As y0 is at most H -
        // 92, this is at least 68 px when very compact and 60 px otherwise; the next line caps it
        // at 88.
        const double room = veryCompact ? H - y0 - 16 - 8 : H - y0 - 20 - 12;
        const double barHeight = std::max(std::min(room, 88.0), veryCompact ? 46.0 : 56.0);

        // The white field holds the symbol and, where the label has room, its quiet zones.
        const double quiet = bars.hasQuietZone ? 10.0 * bars.moduleWidthPx : 0.0;
        // The field normally spans the text width and grows only when the symbol with its quiet
        // zones is wider than that.
        const double fieldLeft = std::min(g, bars.leftPx - quiet);
        const double fieldRight = std::max(g + m, bars.leftPx + bars.widthPx + quiet);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(fieldLeft - 2, y0 - 2, fieldRight - fieldLeft + 4, barHeight + 4), 4, 4);

        // Bars need hard edges on whole pixels; antialiasing could blur them, and the later
        // threshold would then change their widths.
        p.setRenderHint(QPainter::Antialiasing, false);
        const int top = int(std::lround(y0));
        const int height = int(std::lround(barHeight));
        for (size_t i = 0; i < modules->size();) {
            if (!(*modules)[i]) {
                ++i;
                continue;
            }
            // Neighbouring dark modules are painted as one rectangle. With 2 px modules the
            // pattern 1,1,0,1 gives a bar 4 px wide at the left edge and one 2 px wide starting 6
            // px in.
            size_t run = i;
            while (run < modules->size() && (*modules)[run])
                ++run;
            p.fillRect(QRect(bars.leftPx + int(i) * bars.moduleWidthPx, top, int(run - i) * bars.moduleWidthPx, height),
                       Qt::black);
            i = run;
        }
        p.setRenderHint(QPainter::Antialiasing);

        // The code holds only ASCII by this point, so it is set left to right even on a
        // right-to-left label.
        const RasterText code = labelText(data.code, (veryCompact ? 10.6 : 12.2) * s, 800, 1, 1.05, m, false);
        // The second bound keeps the text 7 px above the bottom edge, inside the frame, even when
        // the bars reach far down.
        const double codeTop = std::min(top + height + (veryCompact ? 3.0 : 5.0), H - code.height() - 7);
        paintCentred(p, code, centre, codeTop);
    }
    QImage ready = makeLabelPrintReady(canvas);
    if (ready.isNull())
        return std::nullopt;
    return ready;
}

// --- the labels PDF and the byte stream ------------------------------------------------------

QByteArray buildStockBarcodeLabelsPdf(const QImage& labelImage, const PrinterLabelSizePreset& label, int count)
{
    // A null image is an error here rather than an empty result, so callers have to be ready for
    // an exception.
    if (labelImage.isNull())
        throw std::runtime_error("stock_barcode_label_image_failed");
    const StockBarcodeLabelGeometry geo = stockBarcodeLabelGeometry(label);
    const double pageWidth = geo.paperWidthMm * kPointsPerMm;
    const double pageHeight = geo.paperHeightMm * kPointsPerMm;
    const double margin = geo.pdfMarginMm * kPointsPerMm;
    // Through PNG once, so every page holds the same lossless picture the printer would get.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!labelImage.save(&buffer, "PNG"))
            throw std::runtime_error("stock_barcode_label_image_failed");
    }
    QImage picture;
    if (!picture.loadFromData(png, "PNG"))
        throw std::runtime_error("stock_barcode_label_image_failed");

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setCreator(QStringLiteral("Korvanta"));
        writer.setResolution(720);
        // Page size, margins and resolution must be set before the painter begins, since they
        // define the first page and its coordinates.
        writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("the PDF writer could not start");
        // At 720 dots per inch one point is 10 writer units; sizes stay in points until the target
        // rectangle is built.
        const double units = 720.0 / 72.0;
        const double boxWidth = std::max(pageWidth - 2 * margin, 1.0);
        const double boxHeight = std::max(pageHeight - 2 * margin, 1.0);
        // The smaller ratio keeps the whole picture in the box without stretching it. For 304 x
        // 182 px in a 47.6 x 27.6 mm box the height decides, so the picture is about 46.1 mm wide
        // and is centred in the rest.
        const double scale = std::min(boxWidth / picture.width(), boxHeight / picture.height());
        const double w = picture.width() * scale;
        const double h = picture.height() * scale;
        const QRectF target((margin + (boxWidth - w) / 2) * units, (margin + (boxHeight - h) / 2) * units, w * units,
                            h * units);
        const int pages = clampStockLabelCount(count);
        for (int page = 0; page < pages; ++page) {
            // The writer already starts on a page, so a new one is opened only from the second
            // copy on; otherwise the PDF would begin with a blank page.
            if (page > 0)
                writer.newPage();
            // The same picture on every page: the writer stores it once and refers to it.
            painter.drawImage(target, picture);
        }
        painter.end();
    }
    return bytes;
}

QByteArray buildStockBarcodeLabelBytes(const QImage& labelImage, const PrinterLabelSizePreset& label, int count)
{
    if (labelImage.isNull())
        throw std::runtime_error("stock_barcode_label_image_failed");
    EscPosCommands out(labelEscPaperSizeMm(label));
    out.initialise();
    // The image is brought to the printer's raster width once, before the loop, and each copy
    // sends the same result.
    const QImage ready = makeLabelPrintReady(labelImage, labelEscRasterWidthPx(label));
    const int copies = clampStockLabelCount(count);
    for (int copy = 0; copy < copies; ++copy) {
        out.align(EscPosAlign::Centre).rasterImage(ready);
        // The paper is advanced before the cut, and the cut is inside the loop, so each copy comes
        // off as a separate piece.
        out.feedLines(1);
        for (int i = 0; i < 5; ++i)
            out.lineFeed();
        out.fullCut();
    }
    return out.bytes();
}

// --- the product location label --------------------------------------------------------------

double productLocationBoxTextSize(int characters)
{
    if (characters <= 6)
        return 58;
    if (characters <= 9)
        return 46;
    if (characters <= 16)
        return 38;
    return 30;
}

QSize productLocationLabelSizePx(const PrinterLabelSizePreset& label)
{
    const int width = labelEscRasterWidthPx(label);
    // The design is 304 x 220, and the height follows from the raster width alone: 456 px wide
    // gives 330 px high.
    return QSize(width, int(std::lround(width / 304.0 * 220)));
}

std::optional<QImage> drawProductLocationLabelImage(const ProductLocationLabelTexts& texts,
                                                    const PrinterLabelSizePreset& label)
{
    const QSize size = productLocationLabelSizePx(label);
    QImage canvas = newRasterCanvas(size.width(), size.height());
    if (canvas.isNull())
        return std::nullopt;
    const double s = texts.fontScale;
    const bool rtl = texts.rightToLeft;
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // From here on all coordinates are those of the 304 x 220 design. One factor serves both
        // axes, so text and corners keep their shape at any raster width.
        p.scale(size.width() / 304.0, size.width() / 304.0);
        p.setPen(QPen(Qt::black, 1.35));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(QPointF(3.5, 3.5), QPointF(300.5, 216.5)), 10, 10);

        paintCentred(p, labelText(texts.header, 11.8 * s, 900, 1, 1.05, 264, rtl), 152, 16);
        paintCentred(p, labelText(texts.subtitle, 10.4 * s, 800, 1, 1.05, 260, rtl), 152, 36);
        p.setPen(QPen(Qt::black, 1.0));
        p.drawLine(QPointF(22, 58), QPointF(282, 58));

        const QRectF box(QPointF(16, 70), QPointF(288, 178));
        p.setPen(QPen(Qt::black, 1.25));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 12, 12);
        // Counts code points rather than UTF-16 units, so a character stored as a surrogate pair
        // does not push the text into a smaller size.
        const int characters = int(texts.boxText.toUcs4().size());
        const RasterText boxText =
            labelText(texts.boxText, productLocationBoxTextSize(characters) * s, 900, 1, 1.0, 252, rtl);
        // Centred on the measured text in both directions, because the height changes with the
        // chosen size. The 252 px limit leaves 10 px on each side of the 272 px box.
        boxText.paint(p, QPointF(box.center().x() - boxText.width() / 2, box.center().y() - boxText.height() / 2));

        paintCentred(p, labelText(texts.bottomText, 15.5 * s, 900, 2, 1.16, 262, rtl), 152, 180);
    }
    QImage ready = makeLabelPrintReady(canvas);
    if (ready.isNull())
        return std::nullopt;
    return ready;
}
