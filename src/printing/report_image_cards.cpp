// The report image's cards of label and value rows, under their title bars.
#include "printing/report_image_renderer.h"

#include "core/workshop_controller.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_pdf_helpers.h"

namespace ReportImageDrawing {

// The icon square stands where reading starts, right for Arabic and left otherwise, and the
// heading takes the rest of the bar less the inset at both ends.
void Renderer::titleBar(double top, const QString& heading, const QString& glyph, double inset)
{
    fill(QRectF(L, top, w, titleBarH), lightest);
    const QRectF square(rtl ? R - badge : L, top + (titleBarH - badge) / 2, badge, badge);
    drawCard(square, P, 0.22 * badge, P);
    drawIcon(glyph, square, Qt::white);
    const QRectF text = rtl ? QRectF(QPointF(L + inset, top), QPointF(square.left() - inset, top + titleBarH))
                            : QRectF(QPointF(square.right() + inset, top), QPointF(R - inset, top + titleBarH));
    drawTextInRect(heading, text, {12, 900, dark, 1});
}

// Lays out the rows first and paints them only when there is a painter, so measuring and painting
// share one result. Returns the card's height without the gap below it, or 0 with y unchanged when
// no line is left to draw.
double Renderer::drawSection(const QString& heading, const QStringList& lines)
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
            // The looks and widths here have to match the drawing below, or text can outgrow its
            // row. With w 300 and pad 6, lab is 102, the key wraps at 96 and the value at 180, one
            // pad less than the 186 of valueBox, so the height errs on the roomy side.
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
    // Read only after the space check, so that a card moved to another page there is drawn at its
    // new place.
    const double Y = y;
    if (p) {
        drawCard(QRectF(QPointF(L, Y), QPointF(R, Y + Hc)));
        titleBar(Y, heading, QStringLiteral("receipt"), pad);
        double top = Y + titleBarH;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const QRectF box(QPointF(L, top), QPointF(R, top + row.height));
            // An accent row keeps its own fill even at an odd index. The striping goes by
            // position, so plain rows at 1, 3 and 5 get the zebra colour.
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
    // Outside the painter test, so a measuring pass moves down by the same amount as a painting
    // one.
    y = Y + Hc + gap;
    return Hc;
}

} // namespace ReportImageDrawing
