#include "printing/report_image.h"

#include "core/workshop_controller.h"
#include "printing/image_pdf.h"
#include "printing/printer_sizes.h"
#include "printing/raster_text.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_pdf_helpers.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <cmath>

// --- parsing ---------------------------------------------------------------------------------

std::optional<ReportSalesItem> parseSalesItemLine(const QString& line)
{
    QStringList cells;
    for (const QString& piece : line.split(QLatin1Char('|'))) {
        const QString cell = piece.trimmed();
        if (!cell.isEmpty())
            cells << cell;
    }
    if (cells.size() < 4)
        return std::nullopt;
    ReportSalesItem item;
    item.sequence = cells.first();
    item.price = cells.last();
    item.quantity = cells.at(cells.size() - 2);
    item.item = cells.mid(1, cells.size() - 3).join(QStringLiteral(" | "));
    return item;
}

std::optional<std::array<QString, 5>> parseInventoryShortageTableLine(const QString& line)
{
    if (!line.contains(QLatin1Char('|')))
        return std::nullopt;
    const QStringList pieces = line.split(QLatin1Char('|'));
    if (pieces.size() < 4)
        return std::nullopt;
    std::array<QString, 5> cells;
    for (qsizetype i = 0; i < 5 && i < pieces.size(); ++i)
        cells[size_t(i)] = pieces.at(i).trimmed();
    return cells;
}

// --- line classes ----------------------------------------------------------------------------

namespace {

const char* const kKnownTitles[][2] = {
    {"تقرير العميل", "Customer Report"},
    {"تقرير جميع العملاء", "All Customers Report"},
    {"تقرير جميع الأجهزة", "All Devices Report"},
    {"تقرير الإحصائيات", "Statistics Report"},
    {"تقرير نواقص المخزون", "Inventory Shortage Report"},
    {"تقرير نواقص قطع الغيار", "Spare Parts Shortage Report"},
    {"تقرير نواقص مخزون الكاشير", "Cashier Stock Shortage Report"},
    {"سند قبض", "Collection Receipt"},
    {"وصل مبيعات", "Sales Receipt"},
    {"سجل التقسيط", "Installment History"},
    {"وصل بيع قطعة", "Spare Sale Receipt"},
};

QString labelOf(const QString& trimmed)
{
    const qsizetype colon = reportLabelColon(trimmed);
    return colon >= 1 ? trimmed.left(colon).trimmed() : trimmed;
}

} // namespace

ReportImageRules::ReportImageRules(const WorkshopController& workshop)
    : m_workshop(workshop), m_identity(reportWorkshopIdentity(workshop))
{
    for (size_t i = 0; i < std::size(kKnownTitles); ++i) {
        const QString title = tr(kKnownTitles[i][0], kKnownTitles[i][1]);
        m_titles << title;
        if (i >= 4 && i <= 6)
            m_shortageTitles << title;
    }
}

QString ReportImageRules::tr(const char* ar, const char* en) const
{
    return m_workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en));
}

QString ReportImageRules::stripBracketTitle(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return t;
    if (t.endsWith(QLatin1Char(']')) && t.size() >= 2)
        return t.mid(1, t.size() - 2).trimmed();
    const qsizetype close = t.indexOf(QLatin1Char(']'), 1);
    if (close < 1)
        return t;
    const QString inside = t.mid(1, close - 1).trimmed();
    const QString rest = t.mid(close + 1).trimmed();
    return rest.isEmpty() ? inside : inside + QLatin1Char(' ') + rest;
}

bool ReportImageRules::isReportTitle(const QString& stripped) const
{
    const QString t = stripped.trimmed();
    for (const QString& title : m_titles)
        if (t == title || t.startsWith(title + QLatin1Char(' ')))
            return true;
    return false;
}

bool ReportImageRules::isWorkshopMeta(const QString& line) const
{
    const QString t = line.trimmed();
    if (t == m_identity.name)
        return true;
    if (!m_identity.phone.isEmpty()
        && t == tr("هاتف الورشة", "Workshop phone") + QStringLiteral(": ") + m_identity.phone)
        return true;
    return !m_identity.address.isEmpty() && t == m_identity.address;
}

bool ReportImageRules::isFooterLine(const QString& line) const
{
    return isReportProductFooter(line.trimmed());
}

bool ReportImageRules::isPrintMetaLine(const QString& line) const
{
    const QString t = line.trimmed();
    const qsizetype colon = reportLabelColon(t);
    if (colon < 1)
        return false;
    const QString label = t.left(colon).trimmed();
    return label == tr("تاريخ ووقت الطباعة", "Printed at") || label == tr("تاريخ الطباعة", "Printed at")
        || label == tr("وقت الطباعة", "Printed");
}

bool ReportImageRules::isFinancialSummaryLine(const QString& line) const
{
    const QString label = labelOf(line.trimmed());
    static const char* const labels[][2] = {
        {"الإجمالي النهائي", "Final total"}, {"الإجمالي", "Total"},    {"المجموع قبل الخصم", "Subtotal"},
        {"الإجمالي قبل الخصم", "Subtotal"},  {"الخصم", "Discount"},    {"المدفوع", "Paid"},
        {"المتبقي", "Remaining"},            {"متبقي", "Remaining"},
    };
    for (const auto& pair : labels)
        if (label == tr(pair[0], pair[1]))
            return true;
    return label.startsWith(tr("إجمالي", "Total"));
}

bool ReportImageRules::isLabelValueRow(const QString& line)
{
    const QString t = line.trimmed();
    const qsizetype colon = reportLabelColon(t);
    return colon >= 1 && colon < t.size() - 1;
}

bool ReportImageRules::isAccentRow(const QString& line) const
{
    if (!isLabelValueRow(line))
        return false;
    const QString label = labelOf(line.trimmed());
    return label == tr("الإجمالي النهائي", "Final total") || label == tr("المتبقي", "Remaining")
        || label == tr("متبقي", "Remaining") || label.startsWith(tr("إجمالي", "Total"));
}

QString ReportImageRules::reportTitle(const std::vector<QStringList>& groups) const
{
    for (const QStringList& group : groups)
        for (const QString& line : group) {
            const QString stripped = stripBracketTitle(line);
            if (isReportTitle(stripped))
                return stripped;
        }
    return tr("تقرير", "Report");
}

std::vector<ReportImageSection> ReportImageRules::sections(const std::vector<QStringList>& groups,
                                                           const QString& title) const
{
    std::vector<ReportImageSection> out;
    const QString details = tr("التفاصيل", "Details");
    const bool sales = title == tr("وصل مبيعات", "Sales Receipt");
    const bool shortage = m_shortageTitles.contains(title);
    for (const QStringList& group : groups) {
        QStringList lines;
        for (const QString& line : group)
            if (!isWorkshopMeta(line) && !isFooterLine(line) && !isPrintMetaLine(line))
                lines << line;
        if (lines.isEmpty())
            continue;
        ReportImageSection section;
        section.heading = out.empty() ? tr("البيانات الأساسية", "Basic details") : details;
        const QString first = lines.first().trimmed();
        if (isReportTitle(stripBracketTitle(first))) {
            lines.removeFirst();
        } else if (first.startsWith(QLatin1Char('['))) {
            section.heading = stripBracketTitle(first);
            lines.removeFirst();
        } else if (reportLabelColon(first) < 1 && lines.size() >= 2) {
            section.heading = stripBracketTitle(first);
            lines.removeFirst();
        }
        // The rows a card keeps: the table renderers fall back to the card with these lines.
        QStringList rows;
        for (const QString& line : lines) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && !isFooterLine(t) && !isPrintMetaLine(t) && !isReportTitle(stripBracketTitle(t)))
                rows << line;
        }
        if (rows.isEmpty())
            continue;
        if (!out.empty() && section.heading == details
            && std::any_of(rows.begin(), rows.end(), [&](const QString& l) { return isFinancialSummaryLine(l); }))
            section.heading = tr("الملخص المالي", "Financial summary");
        if (sales && section.heading == tr("تفاصيل المنتجات", "Products details"))
            section.kind = ReportImageSection::Kind::SalesItems;
        else if (shortage && std::any_of(lines.begin(), lines.end(), [](const QString& l) {
                     return parseInventoryShortageTableLine(l.trimmed()).has_value();
                 }))
            section.kind = ReportImageSection::Kind::Shortage;
        section.lines = lines;
        out.push_back(std::move(section));
    }
    return out;
}

// --- the page model --------------------------------------------------------------------------

double ReportPageModel::pageStart(double y) const
{
    return paged() ? std::floor(y / pageHeight) * pageHeight : 0;
}

double ReportPageModel::placeCard(double y, double height) const
{
    if (!paged())
        return y;
    const double top = pageTop(y);
    const double bottom = pageBottom(y);
    const double reserve = 72 * scale;
    if (height > bottom - top - reserve)
        return y;
    if (y > top + 12 * scale && y + height + reserve > bottom)
        return pageStart(y) + pageHeight + margin;
    return y;
}

double reportImagePageHeightPx(int rasterWidthPx, int paperWidthMm)
{
    if (paperWidthMm < 148)
        return 0;
    return imagePdfSliceHeightPx(rasterWidthPx, documentPageFormatForPaperWidthMm(paperWidthMm));
}

int reportImageHeightCapPx(const QString& text)
{
    return std::clamp((reportLineCount(text) + 32) * 68, 8600, 64000);
}

// --- drawing ---------------------------------------------------------------------------------

namespace {

QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(lerp(from.red(), to.red()), lerp(from.green(), to.green()), lerp(from.blue(), to.blue()),
                  lerp(from.alpha(), to.alpha()));
}

const QColor kInk(0xFF111827u);
const QColor kMuted(0xFF64748Bu);
const QColor kRule(0xFFD8E0EAu);
const QColor kZebra(0xFFF8FAFCu);
const QColor kWash(0xFFFAFBFCu);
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
    TextLook badgePrintedLook() const
    {
        QColor soft = Qt::white;
        soft.setAlphaF(0.78);
        return {8.2, 700, soft, 1, Qt::AlignHCenter};
    }
    TextLook badgeTimeLook() const { return {8.6, 900, Qt::white, 1, Qt::AlignHCenter}; }

    BadgeLayout badgeLayout(const QRectF& box) const
    {
        BadgeLayout out;
        const double T = box.top();
        const double mid = box.center().y();
        out.glyph = QRectF(box.right() - u(8) - badge, T + u(8), badge, badge);
        // A text centred in the band [top, bottom] of the given inner width, but never above
        // `notAbove`: the ink box it takes.
        const auto place = [&](const QString& text, const TextLook& look, double left, double right, double top,
                               double bottom, double notAbove) {
            const RasterText laid = makeText(text, look, right - left);
            const double inkTop = std::max(top + (bottom - top - laid.height()) / 2, notAbove);
            return QRectF(left + (right - left - laid.width()) / 2, inkTop, laid.width(), laid.height());
        };
        out.title = place(title, badgeTitleLook(), box.left() + u(8), box.right() - u(8), T + u(12), T + 0.42 * box.height(),
                          T + u(8));
        // A title wide enough to reach the glyph starts under it.
        if (out.title.intersects(out.glyph))
            out.title.moveTop(out.glyph.bottom() + u(3));
        out.printed = place(rules.tr("وقت الطباعة", "Printed"), badgePrintedLook(), box.left() + u(8),
                            box.right() - u(8), mid + u(2), mid + u(22), out.title.bottom() + u(4));
        out.time = place(printedAt, badgeTimeLook(), box.left() + u(6), box.right() - u(6), mid + u(20),
                         T + box.height() - u(8), out.printed.bottom() + u(2));
        out.bottom = out.time.bottom() + u(8);
        return out;
    }

    // The header band's height: the design's, or more when the texts it holds at their fixed
    // sizes need it (narrow paper).
    double headerHeight() const
    {
        const ReportWorkshopIdentity& id = rules.identity();
        const double side = 0.28 * w;
        const double nameColumn = w - 2 * side - 2 * gap;
        // The name sits under a logo box of 0.42 of the band, 4 s below the band's top.
        const double nameH = textHeight(id.name, {18.2, 900, dark, 2, Qt::AlignHCenter}, nameColumn);
        double Hh = std::max(headerH, (u(8) + nameH) / 0.58);
        int entries = (id.phone.isEmpty() ? 0 : 1) + (id.address.isEmpty() ? 0 : 1);
        double entryH = 0;
        for (const QString& text : {id.phone, id.address})
            if (!text.isEmpty())
                entryH = std::max(entryH, textHeight(text, {9.3, 800, kInk, 2}, side - badge - u(7)));
        if (entries > 0)
            Hh = std::max(Hh, std::max<double>(entries + 1, 3) * std::max(entryH, badge));
        for (int i = 0; i < 6; ++i) {
            const double need = badgeLayout(QRectF(R - side, y, side, Hh)).bottom - y;
            if (need <= Hh + 0.01)
                break;
            Hh = need;
        }
        return Hh;
    }

    void drawHeader()
    {
        const double T = y;
        const double Hh = headerHeight();
        const QRectF contacts(L, T, 0.28 * w, Hh);
        const QRectF nameColumn(QPointF(L + 0.28 * w + gap, T), QPointF(R - 0.28 * w - gap, T + Hh));
        const QRectF badgeBox(QPointF(R - 0.28 * w, T), QPointF(R, T + Hh));
        const ReportWorkshopIdentity& id = rules.identity();

        struct Entry
        {
            QString icon;
            QString text;
        };
        std::vector<Entry> entries;
        if (!id.phone.isEmpty())
            entries.push_back({QStringLiteral("phone"), id.phone});
        if (!id.address.isEmpty())
            entries.push_back({QStringLiteral("location"), id.address});
        if (entries.empty()) {
            drawTextInRect(rules.tr("بيانات التواصل غير مدخلة", "Contact details not set"), contacts,
                           {8.8, 700, kMuted, 2, Qt::AlignLeft});
        } else {
            const double band = Hh / std::max<double>(double(entries.size()) + 1, 3);
            double top = contacts.center().y() - band * double(entries.size()) / 2;
            for (const Entry& entry : entries) {
                const double cy = top + band / 2;
                const QRectF circle(rtl ? contacts.right() - badge : contacts.left(), cy - badge / 2, badge, badge);
                if (p) {
                    p->setPen(Qt::NoPen);
                    p->setBrush(P);
                    p->drawEllipse(circle);
                }
                drawIcon(entry.icon, circle, Qt::white);
                const QRectF text = rtl ? QRectF(QPointF(contacts.left(), top), QPointF(circle.left() - u(7), top + band))
                                        : QRectF(QPointF(circle.right() + u(7), top), QPointF(contacts.right(), top + band));
                drawTextInRect(entry.text, text, {9.3, 800, kInk, 2});
                top += band;
            }
        }

        const QRectF logoBox(nameColumn.center().x() - 0.36 * nameColumn.width(), T + u(4), 0.72 * nameColumn.width(),
                             0.42 * Hh);
        if (logo && logo->width() > 0 && logo->height() > 0) {
            if (p) {
                const double k = std::min(logoBox.width() / logo->width(), logoBox.height() / logo->height());
                const QSizeF size(logo->width() * k, logo->height() * k);
                p->save();
                p->setRenderHint(QPainter::SmoothPixmapTransform);
                p->drawImage(QRectF(logoBox.center().x() - size.width() / 2, logoBox.center().y() - size.height() / 2,
                                    size.width(), size.height()),
                             *logo);
                p->restore();
            }
        } else {
            drawCard(logoBox, lightest, {}, light);
            drawTextInRect(reportFirstLetters(id.name), logoBox, {18, 900, dark, 0, Qt::AlignHCenter});
        }
        drawTextInRect(id.name, QRectF(QPointF(nameColumn.left(), logoBox.bottom() + u(4)), QPointF(nameColumn.right(), T + Hh)),
                       {18.2, 900, dark, 2, Qt::AlignHCenter});

        drawCard(badgeBox, dark, 1.4 * radius, dark);
        QColor glyph = Qt::white;
        glyph.setAlphaF(0.92);
        const BadgeLayout at = badgeLayout(badgeBox);
        drawIcon(QStringLiteral("receipt"), at.glyph, glyph);
        // Each text is painted in its own ink box, as wide as the badge's inner width.
        const auto across = [&](const QRectF& ink, double inset) {
            return QRectF(badgeBox.left() + inset, ink.top(), badgeBox.width() - 2 * inset, ink.height());
        };
        drawTextInRect(title, across(at.title, u(8)), badgeTitleLook());
        drawTextInRect(rules.tr("وقت الطباعة", "Printed"), across(at.printed, u(8)), badgePrintedLook());
        drawTextInRect(printedAt, across(at.time, u(6)), badgeTimeLook());
        if (blocks) {
            blocks->badge = badgeBox;
            blocks->badgeGlyph = at.glyph;
            blocks->badgeTexts = {at.title, at.printed, at.time};
        }

        hline(L, badgeBox.left() - u(8), T + Hh + u(8), P, 1.2 * s);
        y = T + Hh + gap + u(10);
    }

    // --- cards ----------------------------------------------------------------------------

    void titleBar(double top, const QString& heading, const QString& glyph, double inset)
    {
        fill(QRectF(L, top, w, titleBarH), lightest);
        const QRectF square(rtl ? R - badge : L, top + (titleBarH - badge) / 2, badge, badge);
        drawCard(square, P, 0.22 * badge, P);
        drawIcon(glyph, square, Qt::white);
        const QRectF text = rtl ? QRectF(QPointF(L + inset, top), QPointF(square.left() - inset, top + titleBarH))
                                : QRectF(QPointF(square.right() + inset, top), QPointF(R - inset, top + titleBarH));
        drawTextInRect(heading, text, {12, 900, dark, 1});
    }

    double drawSection(const QString& heading, const QStringList& lines)
    {
        const double lab = 0.34 * w;
        std::vector<Row> rows;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || rules.isFooterLine(line) || rules.isPrintMetaLine(line)
                || rules.isReportTitle(ReportImageRules::stripBracketTitle(line)))
                continue;
            Row row;
            if (ReportImageRules::isLabelValueRow(line)) {
                const qsizetype colon = reportLabelColon(line);
                row.key = line.left(colon).trimmed();
                row.value = line.mid(colon + 1).trimmed();
                row.accent = rules.isAccentRow(line);
                const double keyH = textHeight(*row.key, {9.6, 800, dark, 2}, lab - pad);
                const double valueH = textHeight(row.value, row.accent ? TextLook{10.8, 900, dark, 3, Qt::AlignHCenter}
                                                                       : TextLook{10, 700, kInk, 3, Qt::AlignHCenter},
                                                 w - lab - 3 * pad);
                row.height = std::max(keyH, valueH) + 2 * pad;
            } else {
                row.value = line;
                row.height = textHeight(line, {9.8, 700, kInk, 4}, w - 2 * pad) + 2 * pad;
            }
            rows.push_back(std::move(row));
        }
        if (rows.empty())
            return 0;
        double Hc = titleBarH;
        for (const Row& row : rows)
            Hc += row.height;
        ensureDocumentSectionSpace(Hc);
        const double Y = y;
        if (p) {
            drawCard(QRectF(QPointF(L, Y), QPointF(R, Y + Hc)));
            titleBar(Y, heading, QStringLiteral("receipt"), pad);
            double top = Y + titleBarH;
            for (size_t i = 0; i < rows.size(); ++i) {
                const Row& row = rows[i];
                const QRectF box(QPointF(L, top), QPointF(R, top + row.height));
                if (row.accent)
                    fill(box, lightest);
                else if (i % 2 == 1)
                    fill(box, kZebra);
                if (i > 0)
                    hline(L, R, top, kRule, 0.7 * s);
                if (!row.key) {
                    drawTextInRect(row.value, box.adjusted(pad, pad, -pad, -pad), {9.8, 700, kInk, 4});
                } else {
                    const double x = rtl ? R - lab : L + lab;
                    vline(x, top + u(5), top + row.height - u(5), 0.7 * s);
                    const QRectF keyBox = rtl ? QRectF(QPointF(x, top), QPointF(R - pad, box.bottom()))
                                              : QRectF(QPointF(L + pad, top), QPointF(x, box.bottom()));
                    const QRectF valueBox = rtl ? QRectF(QPointF(L + pad, top), QPointF(x - pad, box.bottom()))
                                                : QRectF(QPointF(x + pad, top), QPointF(R - pad, box.bottom()));
                    drawTextInRect(*row.key, keyBox, {9.6, 800, dark, 2});
                    drawTextInRect(row.value, valueBox,
                                   row.accent ? TextLook{10.8, 900, dark, 3, Qt::AlignHCenter}
                                              : TextLook{10, 700, kInk, 3, Qt::AlignHCenter});
                }
                top += row.height;
            }
        }
        y = Y + Hc + gap;
        return Hc;
    }

    // --- tables ---------------------------------------------------------------------------

    QStringList consideredLines(const QStringList& lines) const
    {
        QStringList out;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (!line.isEmpty() && !rules.isFooterLine(line) && !rules.isPrintMetaLine(line))
                out << line;
        }
        return out;
    }

    std::vector<QRectF> tableColumns(const QRectF& row, const std::vector<double>& shares) const
    {
        std::vector<QRectF> columns;
        double x = rtl ? row.right() : row.left();
        for (double share : shares) {
            const double width = share * row.width();
            columns.push_back(rtl ? QRectF(x - width, row.top(), width, row.height())
                                  : QRectF(x, row.top(), width, row.height()));
            x += rtl ? -width : width;
        }
        return columns;
    }

    void drawTableGrid(const QRectF& row, const std::vector<QRectF>& columns) const
    {
        std::vector<double> at;
        const auto addDivider = [&](double x) {
            if (x <= row.left() + 0.5 || x >= row.right() - 0.5)
                return;
            for (double taken : at)
                if (std::abs(taken - x) < 0.5)
                    return;
            at.push_back(x);
        };
        for (const QRectF& column : columns) {
            addDivider(column.left());
            addDivider(column.right());
        }
        std::sort(at.begin(), at.end());
        for (double x : at)
            vline(x, row.top(), row.bottom(), 0.7 * s);
    }

    double drawSalesItemsTable(const QString& heading, const QStringList& lines)
    {
        std::vector<std::pair<ReportSalesItem, double>> rows;
        const double cp = u(11);
        for (const QString& line : consideredLines(lines))
            if (std::optional<ReportSalesItem> item = parseSalesItemLine(line)) {
                const double h = textHeight(item->item, {9.6, 800, kInk, 2}, 0.5 * w - 2 * cp) + 2 * cp;
                rows.emplace_back(*item, std::max(h, u(46)));
            }
        if (rows.empty())
            return drawSection(heading, lines);
        const std::vector<double> shares{0.12, 0.5, 0.14, 0.24};
        const double headRow = u(42);
        double Hc = titleBarH + headRow;
        for (const auto& row : rows)
            Hc += row.second;
        ensureDocumentSectionSpace(Hc);
        const double Y = y;
        if (p) {
            drawCard(QRectF(QPointF(L, Y), QPointF(R, Y + Hc)));
            titleBar(Y, heading, QStringLiteral("wallet"), cp);
            const QRectF head(L, Y + titleBarH, w, headRow);
            fill(head, dark);
            const std::vector<QRectF> headColumns = tableColumns(head, shares);
            drawTableGrid(head, headColumns);
            const QString labels[] = {rules.tr("التسلسل", "#"), rules.tr("المادة", "Item"), rules.tr("الكمية", "Qty"),
                                      rules.tr("السعر", "Price")};
            for (size_t c = 0; c < 4; ++c)
                drawTextInRect(labels[c], headColumns[c].adjusted(0.35 * cp, 0.35 * cp, -0.35 * cp, -0.35 * cp),
                               {9.2, 900, Qt::white, 1, Qt::AlignHCenter});
            double top = head.bottom();
            for (size_t i = 0; i < rows.size(); ++i) {
                const QRectF box(L, top, w, rows[i].second);
                if (i % 2 == 1)
                    fill(box, kZebra);
                hline(L, R, top, kRule, 0.7 * s);
                const std::vector<QRectF> columns = tableColumns(box, shares);
                drawTableGrid(box, columns);
                const double in = 0.55 * cp;
                const ReportSalesItem& item = rows[i].first;
                drawTextInRect(item.sequence, columns[0].adjusted(in, in, -in, -in), {9, 900, kInk, 1, Qt::AlignHCenter});
                drawTextInRect(item.item, columns[1].adjusted(in, in, -in, -in), {9.6, 800, kInk, 2});
                drawTextInRect(item.quantity, columns[2].adjusted(in, in, -in, -in), {9, 900, kInk, 1, Qt::AlignHCenter});
                drawTextInRect(item.price, columns[3].adjusted(in, in, -in, -in), {9, 900, dark, 1, Qt::AlignHCenter});
                top += rows[i].second;
            }
        }
        y = Y + Hc + gap;
        return Hc;
    }

    double drawInventoryShortageTable(const QString& heading, const QStringList& lines)
    {
        std::vector<std::array<QString, 5>> parsed;
        for (const QString& line : consideredLines(lines))
            if (std::optional<std::array<QString, 5>> cells = parseInventoryShortageTableLine(line))
                parsed.push_back(*cells);
        if (parsed.size() < 2)
            return drawSection(heading, lines);
        const double c = u(9);
        const std::vector<double> shares{0.10, 0.38, 0.15, 0.17, 0.20};
        const double headRow = u(44);
        std::vector<double> heights;
        double Hc = titleBarH + headRow;
        for (size_t i = 1; i < parsed.size(); ++i) {
            const double nameH = textHeight(parsed[i][1], {9, 800, kInk, 2}, 0.38 * w - 2 * c);
            const double noteH = textHeight(parsed[i][4], {8.8, 700, kInk, 2}, 0.2 * w - 2 * c);
            heights.push_back(std::max(std::max(nameH, noteH) + 2 * c, u(44)));
            Hc += heights.back();
        }
        ensureDocumentSectionSpace(Hc);
        const double Y = y;
        if (p) {
            drawCard(QRectF(QPointF(L, Y), QPointF(R, Y + Hc)));
            titleBar(Y, heading, QStringLiteral("note"), c);
            const QRectF head(L, Y + titleBarH, w, headRow);
            fill(head, dark);
            const std::vector<QRectF> headColumns = tableColumns(head, shares);
            drawTableGrid(head, headColumns);
            for (size_t k = 0; k < 5; ++k)
                drawTextInRect(parsed[0][k], headColumns[k].adjusted(0.35 * c, 0.35 * c, -0.35 * c, -0.35 * c),
                               {8.2, 900, Qt::white, 2, Qt::AlignHCenter});
            double top = head.bottom();
            for (size_t i = 1; i < parsed.size(); ++i) {
                const QRectF box(L, top, w, heights[i - 1]);
                if ((i - 1) % 2 == 1)
                    fill(box, kZebra);
                hline(L, R, top, kRule, 0.7 * s);
                const std::vector<QRectF> columns = tableColumns(box, shares);
                drawTableGrid(box, columns);
                const double in = 0.45 * c;
                for (size_t k = 0; k < 5; ++k) {
                    const QString cell = parsed[i][k].isEmpty() ? QStringLiteral(" ") : parsed[i][k];
                    drawTextInRect(cell, columns[k].adjusted(in, in, -in, -in),
                                   k == 1 ? TextLook{9, 800, kInk, 2} : TextLook{8.6, 900, kInk, 1, Qt::AlignHCenter});
                }
                top += heights[i - 1];
            }
        }
        y = Y + Hc + gap;
        return Hc;
    }

    // --- footer ---------------------------------------------------------------------------

    std::vector<RasterText> appRightsParts(double maxWidth) const
    {
        const QString parts[] = {QStringLiteral("Powered by Korvanta Ruzo"), QStringLiteral("|"),
                                 QStringLiteral("نظام كورفانتا rez")};
        const bool directions[] = {false, false, true};
        std::vector<RasterText> laid;
        for (int i = 0; i < 3; ++i)
            laid.push_back(makeText(parts[i], {9.2, 800, kMuted, 1, Qt::AlignLeft, directions[i]}, maxWidth));
        return laid;
    }

    // The product line's three texts side by side, centred in the pill; the box they take.
    QRectF drawSplitAppRights(const QRectF& pill) const
    {
        const std::vector<RasterText> laid = appRightsParts(pill.width());
        double total = 2 * u(5);
        double height = 0;
        for (const RasterText& text : laid) {
            total += text.width();
            height = std::max(height, text.height());
        }
        const double left = pill.center().x() - total / 2;
        const double top = pill.center().y() - laid[0].height() / 2;
        if (p) {
            double x = left;
            for (const RasterText& text : laid) {
                text.paint(*p, QPointF(x, top));
                x += text.width() + u(5);
            }
        }
        return QRectF(left, top, total, height);
    }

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

    FooterSizes footerSizes() const
    {
        FooterSizes out;
        const double widest = W - 2 * g;
        double lineW = 2 * u(5);
        double lineH = 0;
        for (const RasterText& text : appRightsParts(widest)) {
            lineW += text.width();
            lineH = std::max(lineH, text.height());
        }
        out.pillWidth = std::min(widest, std::max(std::min(0.72 * widest, u(520)), lineW + 2 * u(5)));
        out.pillHeight = std::max(u(23), lineH + 2 * u(3));
        const double thanksH = textHeight(receiptThankYouText(), thankYouLook(), widest - 2 * u(3));
        out.barHeight = std::max(u(30), thanksH + 2 * u(3) + 2 * u(2));
        // The design's 70 s: the rule and the pill's 8 s above it, 5 s to the bar, 4 s under it.
        out.height = std::max(footerH, u(8) + out.pillHeight + u(5) + out.barHeight + u(4));
        return out;
    }

    // The height the footer takes below the last card.
    void drawFooter()
    {
        const FooterSizes sizes = footerSizes();
        if (page.paged())
            ensureDocumentSectionSpace(sizes.height);
        double F = y + u(2);
        if (page.paged())
            F = std::max(F, page.pageStart(y) + page.pageHeight - g - sizes.height);
        hline(g, W - g, F + u(3), kRule, 0.9 * s);
        const QRectF pill(W / 2.0 - sizes.pillWidth / 2, F + u(8), sizes.pillWidth, sizes.pillHeight);
        drawCard(pill, Qt::white, {}, Qt::white);
        const QRectF line = drawSplitAppRights(pill);
        const QRectF thanks(QPointF(g, pill.bottom() + u(5)), QPointF(W - g, pill.bottom() + u(5) + sizes.barHeight));
        drawCard(thanks, dark, {}, dark);
        const QRectF thanksArea = thanks.adjusted(u(3), u(3), -u(3), -u(3));
        drawTextInRect(receiptThankYouText(), thanksArea, thankYouLook());
        if (blocks) {
            const RasterText laid = makeText(receiptThankYouText(), thankYouLook(), thanksArea.width());
            blocks->footerPill = pill;
            blocks->footerLine = line;
            blocks->thanksBar = thanks;
            blocks->thanksText = QRectF(thanksArea.center().x() - laid.width() / 2,
                                        thanksArea.center().y() - laid.height() / 2, laid.width(), laid.height());
        }
        y = F + sizes.height + u(4);
        if (p) {
            QColor border = P;
            border.setAlphaF(0.28);
            p->save();
            p->setPen(QPen(border, s));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(QPointF(g / 2, g / 2), QPointF(W - g / 2, y)), 1.3 * radius, 1.3 * radius);
            p->restore();
        }
    }

    QString receiptThankYouText() const { return rules.tr("شكراً لثقتكم بنا", "Thank you for trusting us"); }

    // Whether a card of `height` and the footer after it still fit under the cap.
    bool fitsUnderCap(double height) const
    {
        const double top = page.placeCard(y, height);
        return top + height + gap + u(2) + footerSizes().height + u(4) + g <= Hmax;
    }
};

double sectionHeight(Renderer& measure, const ReportImageSection& section)
{
    const double before = measure.y;
    double height = 0;
    switch (section.kind) {
    case ReportImageSection::Kind::SalesItems:
        height = measure.drawSalesItemsTable(section.heading, section.lines);
        break;
    case ReportImageSection::Kind::Shortage:
        height = measure.drawInventoryShortageTable(section.heading, section.lines);
        break;
    case ReportImageSection::Kind::Rows:
        height = measure.drawSection(section.heading, section.lines);
        break;
    }
    measure.y = before;
    return height;
}

} // namespace

ReportImage drawReportImage(const WorkshopController& workshop, const QString& text, const ReportImageOptions& options)
{
    ReportImage out;
    const ReportImageRules rules(workshop);
    const std::vector<QStringList> groups = splitReportBlocks(text, false);
    const QString title = rules.reportTitle(groups);
    const std::vector<ReportImageSection> sections = rules.sections(groups, title);
    out.heightCapPx = reportImageHeightCapPx(text);
    const QString printedAt = receiptPrintedAtText(workshop);

    const auto run = [&](QPainter* painter, int* leftOut) {
        Renderer r(rules, options, title, printedAt, out.heightCapPx, painter);
        r.rtl = workshop.isArabicLanguage();
        r.factor = r.rtl ? 1.28 : 1.18;
        r.blocks = painter ? &out.blocks : nullptr;
        r.P = documentReceiptPrimaryColor(workshop);
        r.dark = mixed(r.P, QColor(0, 0, 0, 255), 0.34);
        r.light = mixed(r.P, QColor(255, 255, 255, 255), 0.90);
        r.lightest = mixed(r.P, QColor(255, 255, 255, 255), 0.965);
        r.drawHeader();
        for (size_t i = 0; i < sections.size(); ++i) {
            const ReportImageSection& section = sections[i];
            // A card that would run past the limit, with the footer below it, is left out with
            // all after it; the caller tells the user how many.
            Renderer measure = r;
            measure.p = nullptr;
            measure.blocks = nullptr;
            const double height = sectionHeight(measure, section);
            if (!r.fitsUnderCap(height)) {
                *leftOut = int(sections.size() - i);
                break;
            }
            switch (section.kind) {
            case ReportImageSection::Kind::SalesItems:
                r.drawSalesItemsTable(section.heading, section.lines);
                break;
            case ReportImageSection::Kind::Shortage:
                r.drawInventoryShortageTable(section.heading, section.lines);
                break;
            case ReportImageSection::Kind::Rows:
                r.drawSection(section.heading, section.lines);
                break;
            }
        }
        r.drawFooter();
        out.pageHeightPx = r.page.pageHeight;
        double H = r.y + r.g;
        if (r.page.paged())
            H = std::max(std::ceil(H / r.page.pageHeight), 1.0) * r.page.pageHeight;
        return std::clamp(int(std::ceil(H)), 220, out.heightCapPx);
    };

    int leftOut = 0;
    const int height = run(nullptr, &leftOut);
    QImage image(options.rasterWidthPx, height, QImage::Format_RGB32);
    if (image.isNull())
        return out;
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QColor wash = kWash;
        wash.setAlphaF(0.58);
        painter.fillRect(image.rect(), wash);
        int ignored = 0;
        run(&painter, &ignored);
    }
    out.sectionsLeftOut = leftOut;
    out.image = std::move(image);
    return out;
}
