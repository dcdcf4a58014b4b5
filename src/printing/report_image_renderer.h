#pragma once

#include "printing/raster_text.h"
#include "printing/receipt_icons.h"
#include "printing/report_image.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// The drawing of a report image, shared by the files that draw its parts: the header band,
// the cards of rows, the tables and the footer. Only report_image.cpp and those files use it.
namespace ReportImageDrawing {

// A colour `t` of the way from `from` to `to`, channel by channel.
inline QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(lerp(from.red(), to.red()), lerp(from.green(), to.green()), lerp(from.blue(), to.blue()),
                  lerp(from.alpha(), to.alpha()));
}

inline const QColor kInk(0xFF111827u);
inline const QColor kMuted(0xFF64748Bu);
inline const QColor kRule(0xFFD8E0EAu);
inline const QColor kZebra(0xFFF8FAFCu);
inline const QColor kWash(0xFFFAFBFCu);
// The smallest icon square on narrow paper, in pixels.
constexpr double kLeastIconSquarePx = 18;

struct Row
{
    bool accent = false;
    double height = 0;
    std::optional<QString> key;
    QString value;
};

struct TextLook
{
    TextLook(double size, int weight, QColor colour = kInk, int maxLines = 0,
             std::optional<Qt::Alignment> align = std::nullopt, std::optional<bool> rightToLeft = std::nullopt)
        : size(size), weight(weight), colour(std::move(colour)), maxLines(maxLines), align(align),
          rightToLeft(rightToLeft)
    {
    }
    double size;
    int weight;
    QColor colour;
    int maxLines;
    std::optional<Qt::Alignment> align;  // none: by the language
    std::optional<bool> rightToLeft;     // none: by the language
};

// One drawing of a report. It runs twice: first without a painter to find the height, then
// on a canvas of exactly that height.
class Renderer
{
public:
    Renderer(const ReportImageRules& rules, const ReportImageOptions& options, QString title, QString printedAt,
             int heightCap, QPainter* painter)
        : rules(rules), logo(options.logo), title(std::move(title)), printedAt(std::move(printedAt)),
          p(painter), W(options.rasterWidthPx), Hmax(heightCap)
    {
        s = W / 1200.0;
        g = u(42);
        gap = u(16);
        radius = u(10);
        // Icon squares keep a size a print head can draw: a glyph of a few pixels turns into a
        // filled square once thermal printing thresholds it.
        badge = std::max(u(28), kLeastIconSquarePx);
        headerH = u(176);
        titleBarH = std::max(u(42), badge + 6);
        pad = u(12);
        footerH = u(70);
        L = g;
        R = W - g;
        w = R - L;
        rtl = false;
        page.pageHeight = reportImagePageHeightPx(W, options.paperWidthMm);
        page.margin = g;
        page.scale = s;
        y = g;
    }

    const ReportImageRules& rules;
    const std::optional<QImage>& logo;
    QString title;
    QString printedAt;
    QPainter* p;
    int W;
    int Hmax;
    double s, g, gap, radius, badge, headerH, titleBarH, pad, footerH, L, R, w;
    bool rtl;
    double factor = 1.18;
    // Filled by the painting run, for those who ask where the blocks went.
    ReportImageBlocks* blocks = nullptr;
    QColor P, dark, light, lightest;
    ReportPageModel page;
    double y;

    double u(double length) const { return length * s; }

    RasterText makeText(const QString& text, const TextLook& look, double maxWidth) const
    {
        RasterTextStyle style;
        style.sizePx = look.size * factor;
        style.weight = look.weight;
        style.colour = look.colour;
        style.lineHeight = 1.16;
        style.letterSpacing = 0;
        style.alignment = look.align.value_or(rtl ? Qt::AlignRight : Qt::AlignLeft);
        style.maxLines = look.maxLines;
        style.ellipsis = QStringLiteral("...");
        return RasterText(text, style, maxWidth, look.rightToLeft.value_or(rtl));
    }

    double textHeight(const QString& text, const TextLook& look, double maxWidth) const
    {
        return makeText(text, look, maxWidth).height();
    }

    void drawTextInRect(const QString& text, const QRectF& rect, const TextLook& look) const
    {
        if (!p || rect.width() <= 0)
            return;
        const RasterText laid = makeText(text, look, rect.width());
        const Qt::Alignment align = look.align.value_or(rtl ? Qt::AlignRight : Qt::AlignLeft);
        const double x = align & Qt::AlignHCenter ? rect.left() + (rect.width() - laid.width()) / 2
            : align & Qt::AlignRight              ? rect.right() - laid.width()
                                                  : rect.left();
        laid.paint(*p, QPointF(x, rect.top() + (rect.height() - laid.height()) / 2));
    }

    void drawCard(const QRectF& rect, const QColor& fill = Qt::white, std::optional<double> radiusOverride = {},
                  const QColor& stroke = kRule, double strokeWidth = 1) const
    {
        if (!p)
            return;
        const double r = radiusOverride.value_or(radius);
        p->save();
        p->setPen(QPen(stroke, strokeWidth));
        p->setBrush(fill);
        p->drawRoundedRect(rect, r, r);
        p->restore();
    }

    void drawIcon(const QString& key, const QRectF& rect, const QColor& colour) const
    {
        if (!p)
            return;
        QSvgRenderer svg(receiptIconSvg(key, colour));
        const double side = rect.height() * 0.78;
        svg.render(p, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side));
    }

    void fill(const QRectF& rect, const QColor& colour) const
    {
        if (p)
            p->fillRect(rect, colour);
    }

    void hline(double x0, double x1, double at, const QColor& colour, double width) const
    {
        if (!p)
            return;
        p->setPen(QPen(colour, width));
        p->drawLine(QPointF(x0, at), QPointF(x1, at));
    }

    void vline(double x, double y0, double y1, double width) const
    {
        if (!p)
            return;
        p->setPen(QPen(kRule, width));
        p->drawLine(QPointF(x, y0), QPointF(x, y1));
    }

    void ensureDocumentSectionSpace(double height) { y = page.placeCard(y, height); }

    // --- header ---------------------------------------------------------------------------
    // Where the badge's document glyph and its three texts (title, "Printed", the time) go in
    // a badge box: in the bands the design gives them where the texts fit, else stacked one
    // under the other, so on narrow paper, where the texts keep their size and the bands
    // shrink, no line runs into the next.
    struct BadgeLayout
    {
        QRectF glyph;
        QRectF title;
        QRectF printed;
        QRectF time;
        double bottom = 0;  // the badge needs to reach this far
    };

    TextLook badgeTitleLook() const { return {14, 900, Qt::white, 2, Qt::AlignHCenter}; }
    TextLook badgePrintedLook() const;
    TextLook badgeTimeLook() const { return {8.6, 900, Qt::white, 1, Qt::AlignHCenter}; }

    BadgeLayout badgeLayout(const QRectF& box) const;

    // The header band's height: the design's, or more when the texts it holds at their fixed
    // sizes need it (narrow paper).
    double headerHeight() const;

    void drawHeader();
    // --- cards ----------------------------------------------------------------------------
    void titleBar(double top, const QString& heading, const QString& glyph, double inset);

    double drawSection(const QString& heading, const QStringList& lines);
    // --- tables ---------------------------------------------------------------------------
    QStringList consideredLines(const QStringList& lines) const;

    std::vector<QRectF> tableColumns(const QRectF& row, const std::vector<double>& shares) const;

    void drawTableGrid(const QRectF& row, const std::vector<QRectF>& columns) const;

    double drawSalesItemsTable(const QString& heading, const QStringList& lines);

    double drawInventoryShortageTable(const QString& heading, const QStringList& lines);
    // --- footer ---------------------------------------------------------------------------
    std::vector<RasterText> appRightsParts(double maxWidth) const;

    // The product line's three texts side by side, centred in the pill; the box they take.
    QRectF drawSplitAppRights(const QRectF& pill) const;

    TextLook thankYouLook() const { return {10.2, 900, Qt::white, 1, Qt::AlignHCenter}; }

    // The footer's pill and thank-you bar keep the design's heights unless their texts, whose
    // sizes do not shrink with the paper, need more: then each grows to hold its text with a
    // margin, and the footer with them.
    struct FooterSizes
    {
        double pillWidth = 0;
        double pillHeight = 0;
        double barHeight = 0;
        double height = 0;
    };

    FooterSizes footerSizes() const;

    // The height the footer takes below the last card.
    void drawFooter();

    QString receiptThankYouText() const { return rules.tr("شكراً لثقتكم بنا", "Thank you for trusting us"); }

    // Whether a card of `height` and the footer after it still fit under the cap.
    bool fitsUnderCap(double height) const;
};

} // namespace ReportImageDrawing
