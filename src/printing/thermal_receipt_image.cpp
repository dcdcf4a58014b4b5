/*
 * Lays the service receipt out from top to bottom and turns it into an image as tall as its
 * content. drawReceipt() holds the order of the blocks; each Drawing method places its block at
 * the shared cursor y, and those that take up room move it on, while a frame is drawn afterwards
 * around a span already passed. The same sequence runs once with a null painter to learn the
 * height and once with a real one to paint, so a step that moves y must not depend on the painter.
 * thermalReceiptBlocks() needs only the measuring run to report where the closing frames lie.
 */
#include "printing/thermal_receipt_image.h"

#include "core/workshop_controller.h"
#include "printing/raster_text.h"
#include "printing/receipt_qr.h"
#include "printing/service_receipt.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using L = ReceiptLine;

const QColor kInk(0x10, 0x10, 0x10);

// How far the note's dashed frame and the footer's solid frame stand in from the strip's
// 8 px margin, and the room every text keeps inside its frame.
constexpr double kThermalNoteFrameInset = 20;
constexpr double kThermalFooterFrameInset = 26;
// Added to the 8 px margin and the frame's own inset: note text starts 20 + 8 + 10 = 38 px from
// the paper's edge, footer text 26 + 8 + 10 = 44 px.
constexpr double kThermalFrameTextGap = 10;

// Callers fill this with designated initialisers, which must follow the order of declaration, so
// moving a field breaks their calls.
struct TextSettings
{
    bool centred = false;
    QColor colour = kInk;
    double size = 15.5;
    double spaceAfter = 6;
    int weight = 600;
    // The text keeps this far from either edge of the paper: inside a frame, past the frame
    // and its own padding.
    double inset = 18;
};

struct Row
{
    QString label;
    QString value;
};

// One drawing of the receipt. The first run has no painter and only moves the cursor, so the
// second run gets a canvas exactly as tall as the content.
class Drawing
{
public:
    // The painter is borrowed and may be null. The scale applies to font sizes only; gaps, insets
    // and frames are plain pixels in both directions of writing.
    Drawing(int width, bool rightToLeft, QPainter* painter)
        : W(width), m_rtl(rightToLeft), m_scale(rightToLeft ? 1.4 : 1.28), m_p(painter)
    {
    }

    // Top edge of whatever comes next, in pixels from the top of the strip.
    double y = 14;

    RasterText layout(const QString& text, double size, int weight, QColor colour, Qt::Alignment alignment,
                      double maxWidth) const
    {
        RasterTextStyle style;
        // The default 15.5 becomes 21.7 px right to left and 19.84 px otherwise.
        style.sizePx = size * m_scale;
        style.weight = weight;
        style.colour = colour;
        style.alignment = alignment;
        return RasterText(text, style, maxWidth, m_rtl);
    }

    void text(const QString& value, const TextSettings& s = {})
    {
        const Qt::Alignment alignment = s.centred ? Qt::AlignHCenter : m_rtl ? Qt::AlignRight : Qt::AlignLeft;
        const RasterText laid = layout(value, s.size, s.weight, s.colour, alignment, W - 2 * s.inset);
        // Placed by the width the text really took, not the width allowed: on a 360 px strip with
        // the default inset, a text 200 px wide starts at 80 when centred, at 142 right to left
        // and at 18 left to right.
        const double x = s.centred ? (W - laid.width()) / 2 : m_rtl ? W - s.inset - laid.width() : s.inset;
        if (m_p)
            laid.paint(*m_p, QPointF(x, y));
        // Recorded without a painter too, and before y moves on, because thermalReceiptBlocks()
        // reads these boxes from a run that paints nothing.
        lastText = QRectF(x, y, laid.width(), laid.height());
        y += laid.height() + s.spaceAfter;
    }

    // The box the last text() took, for the blocks a caller asks about.
    QRectF lastText;

    // The rectangle frameAt() draws for `inset` between `top` and `bottom`.
    QRectF frameRect(double top, double bottom, double inset) const
    {
        // An inset of 20 on a 360 px strip spans x from 28 to 332. dashedFrame() works out the
        // same two edges itself, so a change here has to be made there as well or the reported
        // frames part from the drawn ones.
        return QRectF(QPointF(inset + 8, top), QPointF(W - 8 - inset, bottom));
    }

    void rule(double spaceAfter = 8, double thickness = 1.1)
    {
        if (m_p) {
            m_p->setPen(QPen(QColor(0x25, 0x25, 0x25), thickness));
            m_p->drawLine(QPointF(18, y), QPointF(W - 18, y));
        }
        y += spaceAfter;
    }

    // Leaves y alone: the caller passes a top it noted earlier and a bottom known only once the
    // content has been laid out.
    void solidFrame(double top, double bottom, double inset = 4, double radius = 11, double thickness = 1.2,
                    QColor colour = QColor(0x1B, 0x1B, 0x1B))
    {
        if (!m_p)
            return;
        m_p->setPen(QPen(colour, thickness));
        // The content is already painted when its frame is drawn, so a fill left over from an
        // earlier block would cover it.
        m_p->setBrush(Qt::NoBrush);
        m_p->drawRoundedRect(frameRect(top, bottom, inset), radius, radius);
    }

    void dashedLine(QPointF from, QPointF to, double thickness = 1.2, double dash = 8, double gap = 4,
                    QColor colour = QColor(0x1B, 0x1B, 0x1B))
    {
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        // A line without length would divide by zero when the unit step is worked out below.
        if (!m_p || length <= 0)
            return;
        m_p->setPen(QPen(colour, thickness));
        const QPointF step = (to - from) / length;
        // The last dash is cut at the end point: over 30 px with dash 8 and gap 4, dashes start at
        // 0, 12 and 24, and the third stops at 30. The sum of dash and gap must stay above zero or
        // the loop never ends.
        for (double at = 0; at < length; at += dash + gap)
            m_p->drawLine(from + step * at, from + step * std::min(length, at + dash));
    }

    void dashedFrame(double top, double bottom, double inset = 4, double thickness = 1.2)
    {
        const double left = inset + 8;
        const double right = W - 8 - inset;
        dashedLine({left, top}, {right, top}, thickness);
        dashedLine({left, bottom}, {right, bottom}, thickness);
        dashedLine({left, top}, {left, bottom}, thickness);
        dashedLine({right, top}, {right, bottom}, thickness);
    }

    // The box is 28 px tall whatever the title says, so the measuring run need not lay the text
    // out, and a title has to fit on one line.
    void sectionTitle(const QString& title)
    {
        if (m_p) {
            m_p->setPen(QPen(QColor(0x1F, 0x1F, 0x1F), 1.15));
            m_p->setBrush(QColor(0xEF, 0xF2, 0xF6));
            m_p->drawRoundedRect(QRectF(QPointF(16, y), QPointF(W - 16, y + 28)), 9, 9);
            const RasterText laid = layout(title, 14.2, 700, QColor(0x1A, 0x1A, 0x1A), Qt::AlignHCenter, W - 36);
            laid.paint(*m_p, QPointF((W - laid.width()) / 2, y + (28 - laid.height()) / 2));
        }
        // 28 px of box and 5 px of air below it.
        y += 33;
    }

    // `highlighted` is an index into `rows` as passed, so it counts only the lines that
    // Content::rows() kept; -1 matches no row.
    void table(const QString& title, const std::vector<Row>& rows, bool dashed, int highlighted = -1)
    {
        const double sectionTop = y;
        sectionTitle(title);
        const double tableTop = y;
        const double R = W - 14;
        // The two columns are equal: at 360 px the table runs from 14 to 346 and splits at 180,
        // and each 166 px cell leaves 148 px for text, 9 px clear on either side.
        const double M = 14 + (R - 14) / 2;
        const double cellWidth = (R - 14) / 2 - 18;
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool big = int(i) == highlighted;
            const RasterText label = layout(rows[i].label, 13.4, 700, QColor(0x47, 0x47, 0x47),
                                            m_rtl ? Qt::AlignRight : Qt::AlignLeft, cellWidth);
            const RasterText value = layout(rows[i].value, big ? 16.5 : 14.8, big ? 800 : 600, kInk,
                                            m_rtl ? Qt::AlignLeft : Qt::AlignRight, cellWidth);
            // The taller of the two cells sets the row's height, with 6 px above and below it, so
            // a long value that wraps makes the whole row grow. Both texts are therefore laid out
            // in the measuring run as well.
            const double h = std::max(label.height(), value.height()) + 12;
            if (m_p) {
                m_p->fillRect(QRectF(QPointF(14, y), QPointF(R, y + h)), Qt::white);
                m_p->setPen(QPen(QColor(0x1F, 0x1F, 0x1F), 1.0));
                m_p->setBrush(Qt::NoBrush);
                m_p->drawRect(QRectF(QPointF(14, y), QPointF(M, y + h)));
                m_p->drawRect(QRectF(QPointF(M, y), QPointF(R, y + h)));
                // Right to left the columns swap sides: the label hugs the right edge of the table
                // and the value the left one.
                const double labelX = m_rtl ? R - 9 - label.width() : 23;
                const double valueX = m_rtl ? 23 : R - 9 - value.width();
                label.paint(*m_p, QPointF(labelX, y + (h - label.height()) / 2));
                value.paint(*m_p, QPointF(valueX, y + (h - value.height()) / 2));
            }
            y += h;
        }
        if (m_p) {
            m_p->setPen(QPen(QColor(0x1E, 0x1E, 0x1E), 1.05));
            m_p->setBrush(Qt::NoBrush);
            m_p->drawRoundedRect(QRectF(QPointF(14, tableTop), QPointF(R, y)), 10, 10);
        }
        // The rounded border above encloses the rows alone; this outer frame starts at sectionTop
        // and takes in the title too.
        if (dashed)
            dashedFrame(sectionTop - 1, y + 1, 3, 1.15);
        else
            solidFrame(sectionTop - 1, y + 1, 3, 11, 1.2);
        y += 8;
    }

    void qrBlock(const QString& link, const QString& caption)
    {
        sectionTitle(QStringLiteral("QR"));
        const std::optional<QrModules> qr = encodeQr(link, QrErrorCorrection::Low);
        // When the link can't be encoded the block keeps its place, with an empty white box sized
        // as for 21 modules.
        const int n = qr ? qr->size : 21;
        // Whole pixels per module where they suffice, and never under 2.5 at this step: 33 modules
        // give floor(4.54) = 4 px and a 132 px code, while 61 modules would give 2 and are raised
        // to 2.5, or 152.5 px.
        double m = std::max(2.5, std::floor(150.0 / n));
        double S = m * n;
        // A dense code is shrunk to fit the strip even if its modules drop below 2.5 px: at 360 px
        // the limit is 296, so 121 modules, 302.5 px wide at 2.5, go down to about 2.45 px each.
        if (S > W - 36 - 28) {
            m = (W - 36.0 - 28) / n;
            S = m * n;
        }
        const double x0 = (W - S) / 2;
        const double y0 = y;
        if (m_p) {
            m_p->setPen(QPen(QColor(0x1A, 0x1A, 0x1A), 1.0));
            m_p->setBrush(Qt::white);
            m_p->drawRoundedRect(QRectF(x0 - 10, y0 - 10, S + 20, S + 20), 10, 10);
            if (qr) {
                // An outline would widen each dark module into its light neighbours.
                m_p->setPen(Qt::NoPen);
                m_p->setBrush(Qt::black);
                // i is the row and j the column, hence j goes into x and i into y.
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                        if (qr->isDark(i, j))
                            m_p->drawRect(QRectF(x0 + j * m, y0 + i * m, m, m));
            }
        }
        // The white box reaches 10 px below the code, which leaves 14 px before the caption.
        y += S + 24;
        text(caption, {.centred = true, .colour = QColor(0x44, 0x44, 0x44), .size = 12.8, .spaceAfter = 5});
    }

    void header(const std::optional<QImage>& logo, const QString& name, const QString& phoneLine,
                const QString& address)
    {
        const double top = y;
        // An image without width or height counts as no logo; the scale below divides by both.
        if (logo && logo->width() > 0 && logo->height() > 0) {
            // Fits the logo into W - 46 by 96 px with its proportions kept, enlarging small ones:
            // at 360 px a 600 x 200 logo is bound by its height and becomes 288 x 96, and a 48 x
            // 48 one becomes 96 x 96.
            const double f = std::min((W - 46.0) / logo->width(), 96.0 / logo->height());
            const QSizeF size(logo->width() * f, logo->height() * f);
            if (m_p) {
                m_p->setRenderHint(QPainter::SmoothPixmapTransform);
                m_p->drawImage(QRectF(QPointF((W - size.width()) / 2, y), size), *logo);
            }
            y += size.height() + 6;
        }
        text(name, {.centred = true, .size = 22, .spaceAfter = 2, .weight = 800});
        text(phoneLine, {.centred = true, .colour = QColor(0x3E, 0x3E, 0x3E), .size = 13.5, .spaceAfter = 3});
        if (!address.trimmed().isEmpty())
            text(address.trimmed(), {.centred = true, .colour = QColor(0x40, 0x40, 0x40), .size = 13.2});
        dashedFrame(top - 1, y + 1, 3, 1.25);
        y += 5;
    }

    // Takes the height of the finished image rather than y, so on a strip raised to the minimum
    // height the frame still reaches the bottom.
    void outerFrame(double height)
    {
        if (!m_p)
            return;
        m_p->setPen(QPen(QColor(0x12, 0x12, 0x12), 1.05));
        m_p->setBrush(Qt::NoBrush);
        m_p->drawRoundedRect(QRectF(QPointF(4, 4), QPointF(W - 4, height - 3)), 12, 12);
    }

    const int W;

private:
    bool m_rtl;
    double m_scale;
    QPainter* m_p;
};

struct Content
{
    std::map<ReceiptLine, ReceiptLineText> lines;
    // An absent line reads as an empty text, so only callers that must tell absent from empty need
    // has().
    QString label(ReceiptLine line) const { return lines.count(line) ? lines.at(line).label : QString(); }
    QString value(ReceiptLine line) const { return lines.count(line) ? lines.at(line).value : QString(); }
    bool has(ReceiptLine line) const { return lines.count(line) > 0; }
    // The rows follow the order of `wanted`, not of the map, and an absent line is dropped instead
    // of leaving a blank row.
    std::vector<Row> rows(std::initializer_list<ReceiptLine> wanted) const
    {
        std::vector<Row> out;
        for (ReceiptLine line : wanted)
            if (has(line))
                out.push_back({label(line), value(line)});
        return out;
    }
};

// Returns the height the content took; with `blocks`, also where the note and footer went.
double drawReceipt(Drawing& d, const WorkshopController& workshop, const Content& c, const std::optional<QImage>& logo,
                   ThermalReceiptBlocks* blocks = nullptr)
{
    d.y = 14;
    // Without a phone the whole line is left empty, so no lone ": " is printed.
    d.header(logo, c.value(L::WorkshopName), c.has(L::WorkshopPhone)
                     ? c.label(L::WorkshopPhone) + QStringLiteral(": ") + c.value(L::WorkshopPhone)
                     : QString(),
             c.value(L::WorkshopAddress));
    d.rule(7);
    const double titleTop = d.y;
    d.text(workshop.tr(QStringLiteral("وصل استلام صيانة"), QStringLiteral("Service Receipt")),
           {.centred = true, .size = 20, .spaceAfter = 2, .weight = 800});
    d.text(c.label(L::TicketId) + QStringLiteral(": ") + c.value(L::TicketId),
           {.centred = true, .size = 14.6, .spaceAfter = 2, .weight = 700});
    d.text(c.label(L::IntakeDate) + QStringLiteral(": ") + c.value(L::IntakeDate),
           {.centred = true, .colour = QColor(0x3F, 0x3F, 0x3F), .size = 13.2});
    d.solidFrame(titleTop - 1, d.y + 1, 3, 11, 1.25);
    d.y += 4;
    d.table(workshop.tr(QStringLiteral("بيانات العميل"), QStringLiteral("Customer Details")),
            c.rows({L::CustomerName, L::CustomerPhone}), false);
    d.table(workshop.tr(QStringLiteral("بيانات الجهاز"), QStringLiteral("Device Details")),
            c.rows({L::Device, L::Issue, L::Part, L::IntakeState, L::Technician, L::TechnicianSlot, L::WarrantyEnd,
                    L::LockType, L::LockData, L::Attachments}),
            true);
    d.table(workshop.tr(QStringLiteral("البيانات المالية"), QStringLiteral("Financial Details")),
            c.rows({L::AgreedPrice, L::Deposit, L::ExtraPayments, L::TotalPaid, L::Remaining}), false, 3);
    d.qrBlock(c.value(L::TrackingQr), c.value(L::ScanHint));
    // The note and the footer each keep their text clear of their frames, and a gap apart, so
    // no line runs through a letter at either paper width: a line too long for the inside of
    // its frames wraps there instead of crossing them.
    if (c.has(L::ReceiptNote)) {
        d.y += 5;
        const double noteTop = d.y;
        d.y += 6;
        d.text(c.value(L::ReceiptNote), {.centred = true,
                                         .colour = QColor(0x2E, 0x2E, 0x2E),
                                         .size = 12.6,
                                         .spaceAfter = 2,
                                         .weight = 700,
                                         .inset = kThermalNoteFrameInset + 8 + kThermalFrameTextGap});
        // Copied now, since the footer's texts overwrite lastText.
        const QRectF noteText = d.lastText;
        d.y += 4;
        d.dashedFrame(noteTop, d.y, kThermalNoteFrameInset, 1.0);
        if (blocks)
            blocks->note = ThermalReceiptBlock{d.frameRect(noteTop, d.y, kThermalNoteFrameInset), {noteText}};
    }
    // The footer's dashed frame starts 3 px above footerTop, so 6 px remain between it and the
    // note's frame.
    d.y += 9;
    const double footerTop = d.y;
    d.y += 7;
    // Leaves 272 px for the closing lines on a 360 px strip and 456 px on a 544 px one.
    const double footerInset = kThermalFooterFrameInset + 8 + kThermalFrameTextGap;
    d.text(c.value(L::PrintedAt), {.centred = true,
                                   .colour = QColor(0x44, 0x44, 0x44),
                                   .size = 11.2,
                                   .spaceAfter = 3,
                                   .weight = 700,
                                   .inset = footerInset});
    const QRectF printedAt = d.lastText;
    d.text(c.value(L::Footer), {.centred = true, .size = 12.8, .spaceAfter = 1, .weight = 800, .inset = footerInset});
    const QRectF footer = d.lastText;
    d.y += 6;
    d.solidFrame(footerTop, d.y, kThermalFooterFrameInset, 9, 1.2);
    // Runs around the solid frame, 2 px outside it at the sides and 3 px above and below.
    d.dashedFrame(footerTop - 3, d.y + 3, kThermalFooterFrameInset - 2, 1.0);
    if (blocks) {
        blocks->footer = ThermalReceiptBlock{d.frameRect(footerTop, d.y, kThermalFooterFrameInset), {printedAt, footer}};
        blocks->footerDashed = d.frameRect(footerTop - 3, d.y + 3, kThermalFooterFrameInset - 2);
    }
    d.y += 6;
    return d.y;
}

} // namespace

int thermalReceiptWidthPx(int paperWidthMm)
{
    return paperWidthMm < 80 ? 360 : 544;
}

namespace {

// emplace() keeps the first entry should a line come twice.
Content thermalContent(const WorkshopController& workshop, const DeviceModel& ticket)
{
    Content content;
    for (const ReceiptLineText& line :
         serviceReceiptLines(workshop, serviceReceiptValues(workshop, ticket), ReceiptForm::ThermalImage))
        content.lines.emplace(line.line, line);
    return content;
}

} // namespace

ThermalReceiptBlocks thermalReceiptBlocks(const WorkshopController& workshop, const DeviceModel& ticket, int widthPx,
                                          const std::optional<QImage>& logo)
{
    ThermalReceiptBlocks blocks;
    Drawing measure(widthPx, workshop.isArabicLanguage(), nullptr);
    // The height is the cursor's last position, without the extra 4 px, the rounding up and the
    // minimum that drawThermalReceiptImage() applies to its image.
    blocks.height = drawReceipt(measure, workshop, thermalContent(workshop, ticket), logo, &blocks);
    return blocks;
}

QImage drawThermalReceiptImage(const WorkshopController& workshop, const DeviceModel& ticket, int widthPx,
                               const std::optional<QImage>& logo)
{
    const bool rightToLeft = workshop.isArabicLanguage();
    // The printed-at time is read once, so both runs lay out the same text.
    const Content content = thermalContent(workshop, ticket);

    Drawing measure(widthPx, rightToLeft, nullptr);
    const double used = drawReceipt(measure, workshop, content, logo);
    // The 4 px make room for the bottom edge of the outer frame: 1203.2 used gives 1208, and 150
    // used gives the minimum of 220.
    const int height = std::max(kThermalReceiptMinHeightPx, int(std::ceil(used + 4)));

    QImage image = newRasterCanvas(widthPx, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Width, direction and content must match the measuring run, or the text could outgrow the
    // canvas.
    Drawing paint(widthPx, rightToLeft, &painter);
    drawReceipt(paint, workshop, content, logo);
    paint.outerFrame(height);
    // Locals are destroyed only after the return value is made, so the painter is ended here to
    // release the image first.
    painter.end();
    return image;
}
