/*
 * Draws text, boxes, images and tables, given in points, into a PDF held in memory, and spreads
 * long content over pages. PdfDocument converts points to device units and uses one line-breaking
 * routine for both measuring and drawing, so a measured height is the height drawn. PdfPageFlow
 * builds on that: it keeps a vertical position on the current page, compares measured heights with
 * the room left, starts pages with their header and footer, and hands each piece to a drawing
 * callback. finish() ends the document, so all drawing has to come before it.
 */
#include "printing/pdf_layout.h"

#include <QtCore/QSizeF>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainterPath>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextLayout>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <stdexcept>

namespace {

// Ten device units per point: fine enough for hairlines, and fonts are sized in device units
// so glyph advances are never rounded at small sizes.
constexpr int kResolution = 720;

// Heights are sums of text lines in points: a block that fills the page exactly may come out
// a hair over it.
constexpr double kSlackPt = 1e-6;

// Text already broken into lines, with the distance from one line to the next in device units, not
// points.
struct LaidOut
{
    std::vector<QString> lines;
    double lineAdvance = 0;
};

} // namespace

PdfDocument::PdfDocument(const PrintPageFormat& page, QString fontFamily)
    : m_family(std::move(fontFamily))
{
    // The buffer has to be open before the painter begins, as the writer sends its output there.
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(kResolution);
    m_writer->setCreator(QStringLiteral("Korvanta"));
    const QPageSize size(QSizeF(page.widthPt, page.heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
    // Zero margins put the origin at the page's corner, so positions in points count from the
    // paper's edge.
    m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    m_unitsPerPt = kResolution / 72.0;
    if (!m_painter.begin(m_writer.get()))
        throw std::runtime_error("The PDF writer could not start a document");
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Covers a document dropped without finish(), for instance by an exception: the painter is ended
// while its writer still exists. After finish() the painter is inactive and nothing happens here.
PdfDocument::~PdfDocument()
{
    if (m_painter.isActive())
        m_painter.end();
}

double PdfDocument::units(double pt) const
{
    return pt * m_unitsPerPt;
}

QRectF PdfDocument::device(const QRectF& pt) const
{
    return QRectF(units(pt.x()), units(pt.y()), units(pt.width()), units(pt.height()));
}

// Scales a canvas to fit the page whole, centred, and clips to it; later calls then give positions
// in canvas points. A 200 × 100 pt canvas on a 100 × 100 pt page gets a scale of 0.5 and starts 25
// pt down.
void PdfDocument::fitCanvas(double canvasWidthPt, double canvasHeightPt)
{
    const QRectF page(QPointF(0, 0), QSizeF(m_writer->width(), m_writer->height()));
    const double scale = std::min(page.width() / units(canvasWidthPt), page.height() / units(canvasHeightPt));
    // Starts from the plain page transform, so a second call replaces the first fit instead of
    // adding to it.
    m_painter.resetTransform();
    m_painter.translate((page.width() - units(canvasWidthPt) * scale) / 2,
                        (page.height() - units(canvasHeightPt) * scale) / 2);
    m_painter.scale(scale, scale);
    // Set after the scale, so the clip is given in canvas units and moves with the canvas.
    m_painter.setClipRect(QRectF(0, 0, units(canvasWidthPt), units(canvasHeightPt)));
}

QFont PdfDocument::font(bool bold, double sizePt) const
{
    QFont font(m_family);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Point sizes on a 720 dpi device: one point of text is ten device units, as elsewhere.
    font.setPointSizeF(sizePt);
    // Hinting would pull glyphs to the device grid and alter their widths; without it, text scales
    // evenly.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

namespace {

QTextOption optionFor(const PdfTextStyle& style, const QString& text)
{
    // Alignments are physical: a right-aligned label stays on the right in any direction.
    QTextOption option((style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    // The direction is judged from the whole text passed in, not from a single line, so each line
    // of a block runs the same way.
    const bool rightToLeft = style.directionFromText ? text.isRightToLeft() : style.rightToLeft;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lines in device units at `width`, at most the style's limit; a cut last line ends in an
// ellipsis.
LaidOut layOut(const QString& text, const QFont& font, QPaintDevice* device, double width, const PdfTextStyle& style,
               double sizeUnits)
{
    LaidOut out;
    const QFontMetricsF metrics(font, device);
    // Line height as a multiple of the font size, as in CSS.
    out.lineAdvance = sizeUnits * style.lineHeight;
    // A QTextLayout handles one paragraph, so line feeds are split off first; the line limit still
    // counts across all paragraphs.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(optionFor(style, text));
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Setting the width is what breaks the line, so it must come before textLength() is
            // read.
            line.setLineWidth(width);
            // A limit of zero or less counts as one line.
            const bool last = int(out.lines.size()) + 1 == std::max(1, style.maxLines);
            if (last) {
                const QString rest = paragraph.mid(line.textStart());
                // Text is cut either when this paragraph goes on past the line or when another
                // paragraph follows.
                const bool more = line.textStart() + line.textLength() < paragraph.size() || p + 1 < paragraphs.size();
                // The ellipsis is appended first because the rest may fit the width when only a
                // later paragraph is dropped, and elidedText would then add none. When it does not
                // fit, elidedText shortens it and puts in its own.
                out.lines.push_back(more ? metrics.elidedText(rest + QStringLiteral("…"), Qt::ElideRight, width)
                                         : rest);
                layout.endLayout();
                return out;
            }
            // The space at a wrap point stays with its line; trimming it keeps centred and
            // right-aligned lines from shifting.
            out.lines.push_back(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            out.lines.push_back(QString());
    }
    return out;
}

} // namespace

// Uses the same font, width and options as text(), so the result can be relied on to reserve room.
// Three lines of 12 pt give 36 pt.
double PdfDocument::textHeight(const QString& text, double widthPt, const PdfTextStyle& style) const
{
    const QFont f = font(style.bold, style.sizePt);
    const LaidOut laid = layOut(text, f, m_writer.get(), units(widthPt), style, units(style.sizePt));
    return laid.lines.size() * laid.lineAdvance / m_unitsPerPt;
}

// The width on a single line, without wrapping or the line limit, measured at the writer's
// resolution.
double PdfDocument::textWidth(const QString& text, const PdfTextStyle& style) const
{
    return QFontMetricsF(font(style.bold, style.sizePt), m_writer.get()).horizontalAdvance(text) / m_unitsPerPt;
}

void PdfDocument::text(const QRectF& box, const QString& text, const PdfTextStyle& style)
{
    const QRectF area = device(box);
    const QFont f = font(style.bold, style.sizePt);
    const LaidOut laid = layOut(text, f, m_writer.get(), area.width(), style, units(style.sizePt));
    const double total = laid.lines.size() * laid.lineAdvance;
    double y = area.top();
    // Two 12 pt lines centred in a 40 pt box start 8 pt below its top. Without either vertical
    // flag the text starts at the top.
    if (style.alignment & Qt::AlignVCenter)
        y = area.center().y() - total / 2;
    else if (style.alignment & Qt::AlignBottom)
        y = area.bottom() - total;
    m_painter.save();
    m_painter.setFont(f);
    m_painter.setPen(style.colour);
    QTextOption option = optionFor(style, text);
    // The lines are already broken for this width; wrapping again could split one and push part of
    // it out of its slot.
    option.setWrapMode(QTextOption::NoWrap);
    // Vertical centring here is within one line's advance, so extra line height is shared above
    // and below the glyphs.
    option.setAlignment((style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute | Qt::AlignVCenter);
    for (const QString& line : laid.lines) {
        m_painter.drawText(QRectF(area.left(), y, area.width(), laid.lineAdvance), line, option);
        y += laid.lineAdvance;
    }
    m_painter.restore();
}

void PdfDocument::box(const QRectF& rect, const PdfBoxStyle& style)
{
    m_painter.save();
    const QRectF area = device(rect);
    QPen pen(Qt::NoPen);
    // Without a valid colour and a positive width the pen stays off; Qt would draw a pen of width
    // zero as a hairline.
    if (style.border.isValid() && style.borderPt > 0) {
        pen = QPen(style.border, units(style.borderPt));
        pen.setJoinStyle(Qt::RoundJoin);
    }
    m_painter.setPen(pen);
    m_painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
    // The border is drawn inside the box, so boxes side by side never overlap.
    const double inset = pen.style() == Qt::NoPen ? 0 : units(style.borderPt) / 2;
    const QRectF inner = area.adjusted(inset, inset, -inset, -inset);
    if (style.circle)
        m_painter.drawEllipse(inner);
    else
        m_painter.drawRoundedRect(inner, units(style.radiusPt), units(style.radiusPt));
    m_painter.restore();
}

void PdfDocument::line(const QPointF& from, const QPointF& to, const QColor& colour, double widthPt)
{
    m_painter.save();
    // Flat caps end the stroke exactly at its end points, so table rules do not stick out past the
    // table.
    m_painter.setPen(QPen(colour, units(widthPt), Qt::SolidLine, Qt::FlatCap));
    m_painter.drawLine(QPointF(units(from.x()), units(from.y())), QPointF(units(to.x()), units(to.y())));
    m_painter.restore();
}

void PdfDocument::svg(const QRectF& box, const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    // Data that does not parse as SVG is skipped without an error and the box stays empty.
    if (renderer.isValid())
        renderer.render(&m_painter, device(box));
}

void PdfDocument::image(const QRectF& box, const QImage& image)
{
    if (image.isNull() || box.isEmpty())
        return;
    // Keeps the proportions and centres the result: a 200 × 100 px image in a 50 × 50 pt box is
    // drawn 50 × 25 pt, 12.5 pt from the top.
    const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
                        fitted.height());
    m_painter.drawImage(device(target), image);
}

// Draws the rows from the top of the box and returns their total height; the box's own height is
// not used. For each row the background goes first, then the text, then the rules, so no fill
// covers what belongs on top.
double PdfDocument::table(const QRectF& box, const PdfTable& table)
{
    // Column edges, one more than there are columns: shares 0.25 and 0.75 of 200 pt from 0 give 0,
    // 50 and 200. Cells beyond the last column are ignored.
    std::vector<double> lefts{box.left()};
    for (double share : table.columnShares)
        lefts.push_back(lefts.back() + share * box.width());
    double y = box.top();
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const PdfTableRow& row = table.rows[r];
        double height = 0;
        for (size_t c = 0; c < row.cells.size() && c + 1 < lefts.size(); ++c)
            height = std::max(height, textHeight(row.cells[c].text, lefts[c + 1] - lefts[c] - 2 * table.cellInsetXPt,
                                                 row.cells[c].style));
        height += 2 * table.cellInsetYPt;
        const QRectF rowBox(box.left(), y, box.width(), height);
        if (row.background.isValid()) {
            m_painter.save();
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(row.background);
            m_painter.drawRect(device(rowBox));
            m_painter.restore();
        }
        for (size_t c = 0; c < row.cells.size() && c + 1 < lefts.size(); ++c) {
            // Each cell gets the height of the row's tallest one, so vertical alignment works
            // across the row.
            const QRectF cell(lefts[c] + table.cellInsetXPt, y + table.cellInsetYPt,
                              lefts[c + 1] - lefts[c] - 2 * table.cellInsetXPt, height - 2 * table.cellInsetYPt);
            text(cell, row.cells[c].text, row.cells[c].style);
        }
        // Rules are drawn only between rows and, below, between columns; the outer edge is left to
        // the caller.
        if (r > 0)
            line(QPointF(box.left(), y), QPointF(box.right(), y), table.ruleColour, table.rulePt);
        for (size_t c = 1; c + 1 < lefts.size(); ++c)
            line(QPointF(lefts[c], y), QPointF(lefts[c], y + height), table.ruleColour, table.rulePt);
        y += height;
    }
    return y - box.top();
}

// Leaves a painter state saved, so each call needs its own popClip(). Clips nest, and an inner one
// can only narrow the outer.
void PdfDocument::pushRoundedClip(const QRectF& box, double radiusPt)
{
    m_painter.save();
    QPainterPath path;
    path.addRoundedRect(device(box), units(radiusPt), units(radiusPt));
    m_painter.setClipPath(path, Qt::IntersectClip);
}

void PdfDocument::popClip()
{
    m_painter.restore();
}

QByteArray PdfDocument::finish()
{
    m_painter.end();
    m_buffer.close();
    return m_bytes;
}

// Must measure rows exactly as table() does, because flowTable() places its page breaks by these
// heights before table() draws.
std::vector<double> PdfDocument::tableRowHeights(double widthPt, const PdfTable& table) const
{
    std::vector<double> widths;
    for (double share : table.columnShares)
        widths.push_back(share * widthPt);
    std::vector<double> heights;
    for (const PdfTableRow& row : table.rows) {
        double height = 0;
        for (size_t c = 0; c < row.cells.size() && c < widths.size(); ++c)
            height = std::max(height, textHeight(row.cells[c].text, widths[c] - 2 * table.cellInsetXPt, row.cells[c].style));
        heights.push_back(height + 2 * table.cellInsetYPt);
    }
    return heights;
}

void PdfDocument::newPage()
{
    if (!m_writer->newPage())
        throw std::runtime_error("The PDF writer could not start a new page");
    // Counted only after the writer has accepted the page.
    ++m_pageCount;
}

// Draws the header and footer of the current page at once, so the document should already stand on
// the page where the flow begins.
PdfPageFlow::PdfPageFlow(PdfDocument& document, const QRectF& body, double headerHeight, double footerHeight,
                         Band header, Band footer)
    : m_document(document), m_body(body), m_headerHeight(headerHeight), m_footerHeight(footerHeight),
      m_header(std::move(header)), m_footer(std::move(footer))
{
    m_y = top();
    if (m_header)
        m_header(m_document, m_page);
    if (m_footer)
        m_footer(m_document, m_page);
}

void PdfPageFlow::newPage()
{
    m_document.newPage();
    // Raised before the bands are drawn, so that they receive the new page's number.
    ++m_page;
    m_y = top();
    if (m_header)
        m_header(m_document, m_page);
    if (m_footer)
        m_footer(m_document, m_page);
}

// Returns where a block of this height may start, on a new page if the room left is too small. It
// does not move the position on; the caller adds the height after drawing, as flowLines does.
double PdfPageFlow::keepTogether(double height)
{
    if (height > bottom() - top() + kSlackPt)
        throw PdfBlockTooTall("A block is taller than a page");
    // At the top of a page no further page is started, which would only leave a blank one behind.
    if (height > roomLeft() + kSlackPt && m_y > top() + kSlackPt)
        newPage();
    return m_y;
}

// A block that fits on one page is never split, even if it has to move to the next; only a taller
// one goes through flowPieces.
void PdfPageFlow::flowLines(double headHeight, const std::vector<double>& lineHeights, const PieceDraw& draw)
{
    double total = headHeight;
    for (double h : lineHeights)
        total += h;
    if (total > bottom() - top() + kSlackPt) {
        flowPieces(headHeight, lineHeights, draw);
        return;
    }
    const double at = keepTogether(total);
    draw(PdfBlockPiece{at, total, 0, lineHeights.size(), false});
    m_y += total;
}

void PdfPageFlow::flowPieces(double headHeight, const std::vector<double>& lineHeights, const PieceDraw& draw)
{
    const double page = bottom() - top();
    if (headHeight > page + kSlackPt)
        throw PdfBlockTooTall("A block's head is taller than a page");
    // Checked before anything is drawn. It also makes the loop below end, since a fresh page then
    // always takes at least one line.
    for (double h : lineHeights)
        if (headHeight + h > page + kSlackPt)
            throw PdfBlockTooTall("A line of a block is taller than a page");
    // The head never stands alone at a page's foot: it starts with its first line.
    const double first = headHeight + (lineHeights.empty() ? 0 : lineHeights.front());
    if (first > roomLeft() + kSlackPt && m_y > top() + kSlackPt)
        newPage();
    size_t from = 0;
    bool continued = false;
    while (true) {
        double used = headHeight;
        size_t to = from;
        while (to < lineHeights.size() && m_y + used + lineHeights[to] <= bottom() + kSlackPt)
            used += lineHeights[to++];
        // The range runs from `from` up to but not including `to`. A block without lines is drawn
        // once, as its head alone.
        draw(PdfBlockPiece{m_y, used, from, to, continued});
        m_y += used;
        from = to;
        if (from >= lineHeights.size())
            return;
        newPage();
        continued = true;
    }
}

// Starts on the current page if the header rows and the first body row fit, and repeats the header
// rows on each further page.
void PdfPageFlow::flowTable(const PdfTable& table, int headerRows)
{
    const std::vector<double> heights = m_document.tableRowHeights(width(), table);
    // A negative count means no header rows, and one beyond the table's size takes all its rows.
    const size_t head = std::min(size_t(std::max(headerRows, 0)), table.rows.size());
    double headHeight = 0;
    for (size_t i = 0; i < head; ++i)
        headHeight += heights[i];
    const std::vector<double> body(heights.begin() + long(head), heights.end());
    // A copy keeps the column shares, insets and rules; only its rows are replaced for each piece.
    PdfTable part = table;
    flowPieces(headHeight, body, [&](const PdfBlockPiece& piece) {
        part.rows.clear();
        part.rows.insert(part.rows.end(), table.rows.begin(), table.rows.begin() + long(head));
        // Piece indexes count body rows, so the header count is added: with one header row, a
        // piece from 2 to 4 takes table rows 3 and 4.
        part.rows.insert(part.rows.end(), table.rows.begin() + long(head + piece.from),
                         table.rows.begin() + long(head + piece.to));
        m_document.table(QRectF(left(), piece.top, width(), 0), part);
    });
}
