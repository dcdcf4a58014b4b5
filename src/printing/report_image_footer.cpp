// The report image's footer: the product line's pill and the thank-you bar.
#include "printing/report_image_renderer.h"

#include "core/workshop_controller.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_pdf_helpers.h"

namespace ReportImageDrawing {

// Each part is laid out alone with a fixed direction, so the Latin and Arabic texts keep this
// left-to-right order in both interface languages.
std::vector<RasterText> Renderer::appRightsParts(double maxWidth) const
{
    const QString parts[] = {QStringLiteral("Powered by Korvanta Ruzo"), QStringLiteral("|"),
                             QStringLiteral("نظام كورفانتا rez")};
    const bool directions[] = {false, false, true};
    std::vector<RasterText> laid;
    for (int i = 0; i < 3; ++i)
        laid.push_back(makeText(parts[i], {9.2, 800, kMuted, 1, Qt::AlignLeft, directions[i]}, maxWidth));
    return laid;
}

// Example with u(5) as 5 and part widths 100, 4 and 90: total is 204, so around a centre of 200
// the parts start at 98, 203 and 212. The box is returned even without a painter.
QRectF Renderer::drawSplitAppRights(const QRectF& pill) const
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

Renderer::FooterSizes Renderer::footerSizes() const
{
    FooterSizes out;
    const double widest = W - 2 * g;
    double lineW = 2 * u(5);
    double lineH = 0;
    for (const RasterText& text : appRightsParts(widest)) {
        lineW += text.width();
        lineH = std::max(lineH, text.height());
    }
    // Takes 0.72 of the room up to u(520), more if the line needs it, but no more than the room
    // itself. With a scale of 1 and 400 of room, a line of 204 gets 288 and one of 395 gets 400.
    out.pillWidth = std::min(widest, std::max(std::min(0.72 * widest, u(520)), lineW + 2 * u(5)));
    out.pillHeight = std::max(u(23), lineH + 2 * u(3));
    const double thanksH = textHeight(receiptThankYouText(), thankYouLook(), widest - 2 * u(3));
    out.barHeight = std::max(u(30), thanksH + 2 * u(3) + 2 * u(2));
    // The design's 70 s: the rule and the pill's 8 s above it, 5 s to the bar, 4 s under it.
    out.height = std::max(footerH, u(8) + out.pillHeight + u(5) + out.barHeight + u(4));
    return out;
}

void Renderer::drawFooter()
{
    const FooterSizes sizes = footerSizes();
    if (page.paged())
        ensureDocumentSectionSpace(sizes.height);
    double F = y + u(2);
    // On pages the footer is pinned to the bottom: page start 1000, height 1000, g 10 and a footer
    // of 70 give 1920. The larger value wins, so cards reaching lower push it down instead of
    // being covered.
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
    // The border comes last because its lower edge is the final y, known only now.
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

// Adds up what the card, the footer and the bottom edge will use: gap from the card, u(2) and u(4)
// from drawFooter, g from drawReportImage. A change to one of those spacings belongs here too.
bool Renderer::fitsUnderCap(double height) const
{
    const double top = page.placeCard(y, height);
    return top + height + gap + u(2) + footerSizes().height + u(4) + g <= Hmax;
}

} // namespace ReportImageDrawing
