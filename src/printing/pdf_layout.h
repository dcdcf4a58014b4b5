#pragma once

#include "platform/print_service.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPdfWriter;

// A small layout layer over QPdfWriter and QPainter for printed documents: every position and
// size is in points of the document's own canvas, which may be scaled onto the page.

struct PdfTextStyle
{
    bool bold = false;
    double sizePt = 10;
    QColor colour = QColor(0x11, 0x18, 0x27);
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    int maxLines = 1;             // text beyond the last line is cut with an ellipsis
    double lineHeight = 1.15;
    bool rightToLeft = true;
    // A value typed by a person: its own first strong character decides, so "K+" or a Latin
    // name with a trailing sign keeps its order inside a right-to-left page.
    bool directionFromText = false;
};

struct PdfBoxStyle
{
    QColor fill = Qt::white;      // invalid: no fill
    QColor border;                // invalid: no border
    double borderPt = 0.7;
    double radiusPt = 4;
    bool circle = false;
};

struct PdfTableCell
{
    QString text;
    PdfTextStyle style;
};

struct PdfTableRow
{
    std::vector<PdfTableCell> cells;  // left to right, one per column
    QColor background = Qt::white;
};

struct PdfTable
{
    std::vector<double> columnShares;  // left to right, summing to 1
    std::vector<PdfTableRow> rows;
    double cellInsetXPt = 7;
    double cellInsetYPt = 4.5;
    QColor ruleColour = QColor(0xD8, 0xE0, 0xEA);
    double rulePt = 0.55;
};

// One PDF document of one page size; the fonts are families already known to the font
// database. Throws std::runtime_error when the writer cannot start.
class PdfDocument
{
public:
    PdfDocument(const PrintPageFormat& page, QString fontFamily);
    ~PdfDocument();

    // The canvas of `canvasWidthPt` × `canvasHeightPt`, scaled uniformly to fit the page and
    // centred on it; later drawing is in canvas points, clipped to the canvas.
    void fitCanvas(double canvasWidthPt, double canvasHeightPt);

    QFont font(bool bold, double sizePt) const;
    // The height the text takes in `widthPt` under the style's line limit.
    double textHeight(const QString& text, double widthPt, const PdfTextStyle& style) const;
    double textWidth(const QString& text, const PdfTextStyle& style) const;
    // Shaped (right to left where the style says so), aligned inside the box.
    void text(const QRectF& box, const QString& text, const PdfTextStyle& style);
    void box(const QRectF& box, const PdfBoxStyle& style);
    void line(const QPointF& from, const QPointF& to, const QColor& colour, double widthPt);
    void svg(const QRectF& box, const QByteArray& svg);
    // Contained and centred in the box, proportions kept.
    void image(const QRectF& box, const QImage& image);
    // Drawn from the box's top; returns the height the rows took.
    double table(const QRectF& box, const PdfTable& table);
    // Each row's height at `widthPt`, as table() draws it.
    std::vector<double> tableRowHeights(double widthPt, const PdfTable& table) const;

    // Ends the page; later drawing goes on a new one of the same size.
    void newPage();
    int pageCount() const { return m_pageCount; }
    // A rectangle in points as the painter's device units, for drawing straight on painter().
    QRectF deviceRect(const QRectF& pt) const { return device(pt); }

    // Later drawing stays inside the rounded box until popClip.
    void pushRoundedClip(const QRectF& box, double radiusPt);
    void popClip();

    QPainter& painter() { return m_painter; }
    QByteArray finish();

private:
    QRectF device(const QRectF& pt) const;
    double units(double pt) const;

    QByteArray m_bytes;
    QBuffer m_buffer{&m_bytes};
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_family;
    double m_unitsPerPt = 10;
    int m_pageCount = 1;
};

// A block that must stay whole, or one line of a block that may split, is taller than an
// empty page's body.
class PdfBlockTooTall : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The part of a flowed block that one page holds: the block's head, then its lines
// [from, to). Positions are in points on the page.
struct PdfBlockPiece
{
    double top = 0;
    double height = 0;        // the head and the lines
    size_t from = 0;
    size_t to = 0;
    bool continued = false;   // a page after the block's first
};

// Blocks flowed down the pages of a document, between a band drawn at the top and a band
// drawn at the bottom of every page. Positions are in points on the page.
class PdfPageFlow
{
public:
    using Band = std::function<void(PdfDocument& document, int pageIndex)>;

    // `body` is the page inside its margins; the bands take `headerHeight` from its top and
    // `footerHeight` from its bottom. The first page's bands are drawn at once.
    PdfPageFlow(PdfDocument& document, const QRectF& body, double headerHeight, double footerHeight, Band header,
                Band footer);

    double y() const { return m_y; }
    double left() const { return m_body.left(); }
    double width() const { return m_body.width(); }
    double top() const { return m_body.top() + m_headerHeight; }
    double bottom() const { return m_body.bottom() - m_footerHeight; }
    double roomLeft() const { return bottom() - m_y; }
    int pageIndex() const { return m_page; }

    // Where a block of `height` that must stay whole starts: here when it fits, else at the
    // top of a new page. Throws PdfBlockTooTall when it would not fit an empty page either.
    double keepTogether(double height);
    void advance(double height) { m_y += height; }
    void newPage();
    // A table that may run over several pages: each page it continues on starts with its
    // first `headerRows` rows again. A single row taller than an empty page throws.
    void flowTable(const PdfTable& table, int headerRows);
    // A block of a head (a title row, say) and lines. One that fits an empty page stays whole
    // and moves to the next page when the room left is short, as keepTogether; a taller one
    // starts here and runs over pages, split between lines, every piece starting with the
    // head again. `draw` is called once a piece; the flow then stands below the last piece.
    // Throws PdfBlockTooTall, before anything is drawn, when the head and one line would not
    // fit an empty page.
    using PieceDraw = std::function<void(const PdfBlockPiece& piece)>;
    void flowLines(double headHeight, const std::vector<double>& lineHeights, const PieceDraw& draw);

private:
    // Lines split over pages from here on, under the head on every page.
    void flowPieces(double headHeight, const std::vector<double>& lineHeights, const PieceDraw& draw);

    PdfDocument& m_document;
    QRectF m_body;
    double m_headerHeight;
    double m_footerHeight;
    Band m_header;
    Band m_footer;
    double m_y = 0;
    int m_page = 0;
};
