// Where the report image's header band and its badge go, and their drawing.
#include "printing/report_image_renderer.h"

#include "core/workshop_controller.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_pdf_helpers.h"

#include <QtGui/QPainterPath>
#include <QtSvg/QSvgRenderer>

namespace ReportImageDrawing {

TextLook Renderer::badgePrintedLook() const
{
    QColor soft = Qt::white;
    soft.setAlphaF(0.78);
    return {8.2, 700, soft, 1, Qt::AlignHCenter};
}

// Works out positions without painting, so headerHeight can test a height and drawHeader can use
// the very same layout. Each text is held below the one before it, so a tall title pushes the rest
// down and bottom may lie past the box.
Renderer::BadgeLayout Renderer::badgeLayout(const QRectF& box) const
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
        // A text taller than its band would be centred above it: in a band from 12 to 42, a height
        // of 50 gives 12 + (30 - 50) / 2 = 2, which a notAbove of 8 corrects to 8.
        const double inkTop = std::max(top + (bottom - top - laid.height()) / 2, notAbove);
        return QRectF(left + (right - left - laid.width()) / 2, inkTop, laid.width(), laid.height());
    };
    out.title = place(title, badgeTitleLook(), box.left() + u(8), box.right() - u(8), T + u(12), T + 0.42 * box.height(),
                      T + u(8));
    // A title wide enough to reach the glyph starts under it.
    if (out.title.intersects(out.glyph))
        out.title.moveTop(out.glyph.bottom() + u(3));
    // Follows the title's final place, so this has to come after the title may have been moved
    // under the glyph.
    out.printed = place(rules.tr("وقت الطباعة", "Printed"), badgePrintedLook(), box.left() + u(8),
                        box.right() - u(8), mid + u(2), mid + u(22), out.title.bottom() + u(4));
    out.time = place(printedAt, badgeTimeLook(), box.left() + u(6), box.right() - u(6), mid + u(20),
                     T + box.height() - u(8), out.printed.bottom() + u(2));
    out.bottom = out.time.bottom() + u(8);
    return out;
}

double Renderer::headerHeight() const
{
    const ReportWorkshopIdentity& id = rules.identity();
    // The same column widths appear in drawHeader: 0.28 of w at each side and the name between two
    // gaps. Text measured here for other widths could wrap differently there.
    const double side = 0.28 * w;
    const double nameColumn = w - 2 * side - 2 * gap;
    // The name sits under a logo box of 0.42 of the band, 4 s below the band's top.
    const double nameH = textHeight(id.name, {18.2, 900, dark, 2, Qt::AlignHCenter}, nameColumn);
    // Solves for the band height whose lower 0.58 holds the name and two spaces of u(4). With u(8)
    // as 8 and nameH 50, 58 / 0.58 gives 100: the logo spans 4 to 46 and the name 50 to 100.
    double Hh = std::max(headerH, (u(8) + nameH) / 0.58);
    int entries = (id.phone.isEmpty() ? 0 : 1) + (id.address.isEmpty() ? 0 : 1);
    double entryH = 0;
    for (const QString& text : {id.phone, id.address})
        if (!text.isEmpty())
            entryH = std::max(entryH, textHeight(text, {9.3, 800, kInk, 2}, side - badge - u(7)));
    // drawHeader gives an entry a band of Hh / 3, with one entry or two, so the header must be
    // three times the taller of text and icon: 24 and 20 need 72.
    if (entries > 0)
        Hh = std::max(Hh, std::max<double>(entries + 1, 3) * std::max(entryH, badge));
    // A taller box lowers its middle and the texts placed from it, so the need is measured again
    // after each growth. The height only rises, and six rounds bound the search.
    for (int i = 0; i < 6; ++i) {
        const double need = badgeLayout(QRectF(R - side, y, side, Hh)).bottom - y;
        if (need <= Hh + 0.01)
            break;
        Hh = need;
    }
    return Hh;
}

void Renderer::drawHeader()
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
        // Centres the block of entries: with Hh 90 and two entries the bands are 30 high and start
        // at 15 and 45; a single entry starts at 30.
        double top = contacts.center().y() - band * double(entries.size()) / 2;
        for (const Entry& entry : entries) {
            const double cy = top + band / 2;
            const QRectF circle(rtl ? contacts.right() - badge : contacts.left(), cy - badge / 2, badge, badge);
            // Direct painter calls need this test, as p is null in the measuring pass.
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
    // A logo with no width or height is treated like none, which also keeps the scale below from
    // dividing by zero.
    if (logo && logo->width() > 0 && logo->height() > 0) {
        if (p) {
            // The smaller ratio keeps the proportions and fits both sides: 400 by 200 in a box of
            // 100 by 60 gives 0.25, so 100 by 50.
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
    // The rule lies u(8) below the band, so the next card starts gap + u(2) under it.
    y = T + Hh + gap + u(10);
}

} // namespace ReportImageDrawing
