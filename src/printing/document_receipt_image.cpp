/*
 * Paints a service receipt onto a QImage, laying it out in millimetres from the top down and
 * scaling the whole to the page. The coroutine waits for the workshop's logo and passes it to the
 * synchronous drawing function, which takes texts and colours from the page description and the
 * receipt values. A small wrapper around the painter turns millimetre boxes into pixels for text,
 * cards and icons. A running y leads from card to card, so a changed height or gap also has to go
 * into the sum that sets the scale.
 */
#include "printing/document_receipt_image.h"

#include "core/workshop_controller.h"
#include "printing/document_receipt_page.h"
#include "printing/printer_sizes.h"
#include "printing/raster_text.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/receipt_qr.h"
#include "printing/service_receipt.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

const QColor kText(0x11, 0x18, 0x27);
const QColor kMuted(0x64, 0x74, 0x8B);
const QColor kRule(0xD8, 0xE0, 0xEA);

// Replaces the colour's alpha rather than multiplying it; alpha runs from 0 (clear) to 1 (opaque).
// The colour comes in by value, so the caller's own is untouched.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// Style of one text box, filled with designated initialisers at the call sites, so a call names
// just what differs from these defaults and must keep the order of the fields.
struct TextBox
{
    // Divided by 3.8 to give layout millimetres: 9 becomes about 2.37 mm, which the canvas then
    // scales to pixels like any other length.
    double size = 9;
    int weight = 600;
    QColor colour = kText;
    Qt::Alignment alignment = {};  // none: the reading side
    bool top = false;              // top-aligned instead of centred vertically
    int maxLines = 1;
};

// Draws in layout millimetres on a painter it borrows. The methods leave scaling to mm() and r(),
// so a value already in pixels must not be passed through them again.
class Canvas
{
public:
    Canvas(QPainter& painter, double pxPerMm, bool compact, bool rightToLeft)
        : p(painter), f(pxPerMm), compact(compact), rtl(rightToLeft)
    {
    }

    double mm(double v) const { return v * f; }
    // Picks the first value on the compact layout and the second on the wide one; nearly each
    // paired size below goes through here.
    double v(double a, double b) const { return compact ? a : b; }
    QRectF r(double x, double y, double w, double h) const { return QRectF(mm(x), mm(y), mm(w), mm(h)); }

    // Lays the text out at the box's width, then places the resulting block by its own measured
    // size. Nothing is clipped: a block taller than its box spills evenly above and below when
    // centred, and downwards when top-aligned.
    void text(const QRectF& boxMm, const QString& value, const TextBox& s)
    {
        RasterTextStyle style;
        style.sizePx = mm(s.size / 3.8);
        style.weight = s.weight;
        style.colour = s.colour;
        style.letterSpacing = 0;
        style.maxLines = s.maxLines;
        style.ellipsis = QStringLiteral("...");
        // An explicit alignment wins over the language, which is how the contacts stay on the left
        // in Arabic too. Without one, text starts at the right edge in right-to-left languages and
        // at the left otherwise.
        const Qt::Alignment alignment = s.alignment ? s.alignment : rtl ? Qt::AlignRight : Qt::AlignLeft;
        style.alignment = alignment;
        const QRectF box = r(boxMm.x(), boxMm.y(), boxMm.width(), boxMm.height());
        const RasterText laid(value, style, box.width(), rtl);
        const double x = alignment & Qt::AlignHCenter ? box.left() + (box.width() - laid.width()) / 2
            : alignment & Qt::AlignRight              ? box.right() - laid.width()
                                                      : box.left();
        const double y = s.top ? box.top() : box.top() + (box.height() - laid.height()) / 2;
        laid.paint(p, QPointF(x, y));
    }

    // Rounded box; an invalid QColor() as fill or stroke leaves that part out. The pen and brush
    // stay changed on the painter afterwards, so code that draws shapes directly sets its own
    // first.
    void card(const QRectF& boxMm, QColor fill = Qt::white, QColor stroke = kRule, double strokeMm = 0.22,
              double radiusMm = 3)
    {
        p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
        p.setPen(stroke.isValid() ? QPen(stroke, mm(strokeMm)) : Qt::NoPen);
        p.drawRoundedRect(r(boxMm.x(), boxMm.y(), boxMm.width(), boxMm.height()), mm(radiusMm), mm(radiusMm));
    }

    // Draws a square glyph, 0.74 of the box height, in the middle of the box: a 9 mm box holds a
    // 6.66 mm glyph. Two keys get special handling; the others go straight to the SVG icons.
    void icon(const QRectF& boxMm, const QString& key, const QColor& colour)
    {
        const QRectF box = r(boxMm.x(), boxMm.y(), boxMm.width(), boxMm.height());
        const double side = box.height() * 0.74;
        const QRectF glyph(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        if (key == QStringLiteral("wrench")) {
            // A spanner: a round head with its jaw open, and a handle at 45 degrees.
            p.save();
            p.translate(glyph.center());
            p.rotate(-45);
            // After this the path is drawn in a 24-unit grid around the glyph's centre, with y
            // pointing down, so the head at y = -6 sits above the handle before the turn to the
            // upper left.
            p.scale(side / 24, side / 24);
            QPainterPath path;
            path.addEllipse(QPointF(0, -6), 6, 6);
            path.addRoundedRect(QRectF(-2.2, -2, 4.4, 14), 2, 2);
            QPainterPath jaw;
            jaw.addRect(QRectF(-2, -14, 4, 8));
            p.fillPath(path.subtracted(jaw), colour);
            p.restore();
            return;
        }
        // The shield with a tick is made of two layers: the plain shield icon in the given colour,
        // then a white tick on top, placed on the same 24-unit grid.
        const bool check = key == QStringLiteral("shieldCheck");
        QSvgRenderer svg(receiptIconSvg(check ? QStringLiteral("shield") : key, colour));
        svg.render(&p, glyph);
        if (check) {
            // Saving the painter keeps the round white tick pen from leaking into whatever is
            // drawn next.
            p.save();
            p.setPen(QPen(Qt::white, side * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            const double s = side / 24;
            QPainterPath tick;
            tick.moveTo(glyph.left() + 8 * s, glyph.top() + 12.5 * s);
            tick.lineTo(glyph.left() + 11 * s, glyph.top() + 15.5 * s);
            tick.lineTo(glyph.left() + 16.5 * s, glyph.top() + 9.5 * s);
            p.drawPath(tick);
            p.restore();
        }
    }

    // Borrowed, so the painter has to outlive the canvas and stay active while it is used.
    QPainter& p;
    // Pixels per layout millimetre, with the shrink factor already in it; it is not the paper's
    // real resolution once the layout is drawn smaller.
    const double f;
    const bool compact;
    const bool rtl;
};

} // namespace

// Runs without suspending and draws from top to bottom. The logo is optional: without one, or with
// a null image, the workshop's initials take its place.
QImage drawDocumentReceiptImage(const WorkshopController& workshop, const DeviceModel& ticket, int paperWidthMm,
                                const std::optional<QImage>& logo)
{
    const DocumentReceiptPage page = buildDocumentReceiptPage(workshop, ticket, paperWidthMm);
    // Read beside the page because the device table needs values that the page does not carry,
    // such as part, technician, slot, lock and attachments.
    const ServiceReceiptValues values = serviceReceiptValues(workshop, ticket);
    const auto tr = [&](const char* ar, const char* en) { return workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en)); };

    // Falls back to the requested paper width, and to a height of 297 or 210 mm, when the format
    // has no size, so the divisions below do not meet a zero page width as long as the paper width
    // is positive.
    const double pageWidthMm = page.widthMm > 0 ? page.widthMm : paperWidthMm;
    const double pageHeightMm = page.heightMm > 0 ? page.heightMm : (pageWidthMm >= 210 ? 297 : 210);
    const int widthPx = printRasterWidthPx(paperWidthMm);
    // Chooses between the two sets of sizes: a 148 mm page is compact, a 210 mm page is wide.
    const bool compact = pageWidthMm < 170;
    // Keeps the page's proportions at the raster width: 210 mm × 1008 px / 148 mm = 1430.27,
    // rounded to 1430 px.
    const int heightPx = int(std::lround(pageHeightMm * widthPx / pageWidthMm));
    // The stacked cards need more than the page's height at one millimetre per millimetre
    // (about 281 mm on A5, 336 mm on A4): the whole layout is drawn smaller, on a page that
    // is as much larger, so it fills the canvas's width and ends above the footer band.
    // The bottom row is as tall as the application card's circle and three lines need.
    const double bottomRowMm = compact ? 52 : 61;
    // The terms follow the layout from top to bottom: inset, header, gap, status row, gap,
    // customer, gap, device, gap, money, gap, notes, gap, a 2 mm reserve, inset and footer band.
    // They add up to 305.9 mm compact and 363 mm wide with the bottom row, and have to change
    // together with the heights used below.
    const double neededMm = (compact ? 7.2 + 36 + 7 + 27 + 4 + 24 + 5 + 43 + 5 + 44 + 5 + 22 + 4.5 + 2 + 7.2 + 11
                                     : 9 + 42 + 8 + 31 + 6 + 28 + 6 + 52 + 6 + 50 + 6 + 28 + 6 + 2 + 9 + 13)
        + bottomRowMm;
    // Never above 1, so the layout shrinks but does not grow. For a 210 mm high compact page it is
    // 210 / 305.9, about 0.69.
    const double fit = std::min(1.0, pageHeightMm / neededMm);
    const double f = widthPx / pageWidthMm * fit;
    const bool rtl = workshop.isArabicLanguage();
    // Mixes the tints again from the page's primary colour, because the page was built with the
    // paper tints and the canvas uses slightly stronger ones.
    const DocumentReceiptColors colours = documentReceiptColors(page.colors.primary, true);
    const QColor primary = colours.primary;
    const QColor dark = colours.primaryDark;
    const QColor ring = mixColor(primary, Qt::white, 0.9);
    const QColor light = colours.primaryLighter;

    QImage image = newRasterCanvas(widthPx, heightPx);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas c(painter, f, compact, rtl);
    // The canvas size in layout millimetres, larger than the paper when the layout is shrunk: 148
    // mm at a fit of about 0.69 gives a width of about 215.6. Positions below are measured against
    // W and H, not the paper size.
    const double W = widthPx / f;
    const double H = heightPx / f;

    // Page wash, footer band, outer frame.
    painter.fillRect(image.rect(), withAlpha(QColor(0xFA, 0xFB, 0xFC), 0.58));
    const double inset = c.v(7.2, 9);
    const double contentW = W - 2 * inset;
    const double bandH = c.v(11, 13);
    // Fills the footer across the full width, ignoring the inset, down to the bottom edge of the
    // canvas.
    painter.fillRect(c.r(0, H - bandH, W, bandH), dark);
    c.text(QRectF(inset, H - bandH, contentW, bandH), tr("شكراً لثقتكم بنا", "Thank you for trusting us"),
           {.size = c.v(10.2, 11.5), .weight = 900, .colour = Qt::white, .alignment = Qt::AlignHCenter});
    const double frameInset = c.v(3.2, 4);
    // The invalid fill leaves the frame hollow so the page wash shows inside it, and its height
    // stops short of the footer band.
    c.card(QRectF(frameInset, frameInset, W - 2 * frameInset, H - bandH - 2 * frameInset), QColor(),
           withAlpha(primary, 0.16), 0.18, 3.2);

    // Header: contacts left, brand in the middle, receipt badge right, in every language.
    const double top = inset;
    const double headerH = c.v(36, 42);
    const double gap = c.v(3, 3.6);
    const double contactsW = contentW * 0.27;
    const double badgeW = contentW * 0.25;
    // The brand column takes what the contacts (27 %) and the badge (25 %) leave, less a gap on
    // either side of it.
    const double brandW = contentW - contactsW - badgeW - 2 * gap;
    const double left = inset;
    QList<std::pair<QString, QString>> contacts;
    if (!page.workshopPhone.isEmpty())
        contacts.append({QStringLiteral("phone"), page.workshopPhone});
    if (!page.workshopAddress.isEmpty())
        contacts.append({QStringLiteral("location"), page.workshopAddress});
    if (contacts.isEmpty()) {
        c.text(QRectF(left, top, contactsW, headerH), tr("بيانات التواصل غير مدخلة", "Contact details not set"),
               {.size = c.v(7.2, 8.2), .weight = 700, .colour = kMuted, .alignment = Qt::AlignLeft, .maxLines = 2});
    } else {
        const double rowH = c.v(8.8, 9.8);
        // Centres the contact rows as a group in the header, so one row sits in the middle: two
        // compact rows take 17.6 of 36 mm and start 9.2 mm below the top.
        double y = top + (headerH - rowH * contacts.size()) / 2;
        const double iconSide = c.v(5.5, 6.2);
        for (const auto& [kind, value] : contacts) {
            c.icon(QRectF(left, y + (rowH - iconSide) / 2, iconSide, iconSide), kind, dark);
            c.text(QRectF(left + iconSide + 2.2, y, contactsW - iconSide - 2.2, rowH), value,
                   {.size = c.v(7.8, 8.8), .weight = 800, .alignment = Qt::AlignLeft});
            y += rowH;
        }
    }
    const double badgeX = left + contentW - badgeW;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(primary, 0.2));
    // The badge's shadow: the same shape in pale primary, 1.6 mm lower, drawn first so that the
    // badge covers all but its lower rim.
    painter.drawRoundedRect(c.r(badgeX, top + 1.6, badgeW, headerH), c.mm(5), c.mm(5));
    painter.restore();
    c.card(QRectF(badgeX, top, badgeW, headerH), dark, dark, 0.22, 5);
    c.icon(QRectF(badgeX + badgeW - 8, top + 3, 5, 5), QStringLiteral("receipt"), withAlpha(Qt::white, 0.9));
    // Writes one centred white line between two offsets from the header's top. Neighbouring ranges
    // may overlap slightly, as 14.5–19 and 18.5–25.5 do, since each text is centred in its own
    // range.
    const auto badgeText = [&](double from, double to, const QString& value, double size, int weight, double alpha,
                               double side = 3) {
        c.text(QRectF(badgeX + side, top + from, badgeW - 2 * side, to - from), value,
               {.size = size, .weight = weight, .colour = withAlpha(Qt::white, alpha), .alignment = Qt::AlignHCenter});
    };
    badgeText(6, 14, tr("وصل استلام صيانة", "Service intake receipt"), c.v(8.6, 9.8), 900, 1);
    badgeText(c.v(14.5, 15.5), c.v(19, 20.5), tr("رقم الوصل", "Ticket No."), c.v(6.2, 6.9), 700, 0.82);
    badgeText(c.v(18.5, 20), c.v(25.5, 28), page.receiptNumber, c.v(10.2, 12.1), 900, 1);
    badgeText(c.v(25, 28), c.v(31, 35), page.intakeDate, c.v(6.8, 7.7), 800, 1);
    // Measured up from the badge's bottom, with a narrower side margin of 2 mm to give the long
    // print time more room.
    badgeText(headerH - c.v(5.5, 6.3), headerH - 0.8,
              tr("طباعة", "Printed") + QStringLiteral(": ") + page.printedAt, c.v(4.8, 5.5), 800, 0.92, 2);
    const double brandX = left + contactsW + gap;
    const double circle = c.v(16, 19);
    const QRectF circleBox(brandX + (brandW - circle) / 2, top, circle, circle);
    if (logo && !logo->isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        // Drawn before the logo and 1 mm larger on each side, so it forms a pale backing around
        // it.
        painter.drawEllipse(c.r(circleBox.x() - 1, circleBox.y() - 1, circle + 2, circle + 2));
        painter.drawImage(c.r(circleBox.x(), circleBox.y(), circle, circle), *logo);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark);
        painter.drawEllipse(c.r(circleBox.x(), circleBox.y(), circle, circle));
        c.text(circleBox, page.initials,
               {.size = c.v(9.5, 11), .weight = 900, .colour = Qt::white, .alignment = Qt::AlignHCenter});
    }
    const QString shopName = page.workshopName.isEmpty() ? tr("كورفانتا", "Korvanta") : page.workshopName;
    c.text(QRectF(brandX, top + circle + 1, brandW, headerH - circle - 1), shopName,
           {.size = c.v(12.8, 15.6), .weight = 900, .colour = dark, .alignment = Qt::AlignHCenter, .maxLines = 2});
    // The header rule ends 3 mm before the badge, which keeps it clear of the badge's shadow.
    painter.setPen(QPen(primary, c.mm(0.35)));
    painter.drawLine(QPointF(c.mm(left), c.mm(top + headerH + 2.5)), QPointF(c.mm(badgeX - 3), c.mm(top + headerH + 2.5)));

    // Status row: the QR card and the condition card.
    const double qrSize = c.v(22, 26);
    const double statusTop = top + headerH + c.v(7, 8);
    const double statusH = qrSize + 5;
    const double qrCardW = contentW * 0.24;
    c.card(QRectF(left, statusTop, qrCardW, statusH), Qt::white, withAlpha(primary, 0.5), 0.22, 3.5);
    const QRectF qrFrame(left + 2, statusTop + 2, qrSize, qrSize);
    c.card(qrFrame, Qt::white, withAlpha(primary, 0.55), 0.22, 3);
    // When encoding yields nothing the white frame stays empty and the rest of the receipt is
    // drawn as usual.
    if (const std::optional<QrModules> qr = encodeQr(page.trackingLink.trimmed(), QrErrorCorrection::Low)) {
        // Leaves a 2.2 mm white margin on each side, which a scanner needs to find the code. On
        // the compact layout 17.6 mm remain, so a code of 25 modules gets squares of 0.704 mm.
        const double side = qrSize - 2 * 2.2;
        const double m = side / qr->size;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // The first index runs down the rows and the second across the columns. Each square is
        // half a pixel larger than its module, which closes the hairline seams that antialiasing
        // would leave between neighbours.
        for (int i = 0; i < qr->size; ++i)
            for (int j = 0; j < qr->size; ++j)
                if (qr->isDark(i, j))
                    painter.drawRect(QRectF(c.mm(qrFrame.x() + 2.2 + j * m), c.mm(qrFrame.y() + 2.2 + i * m),
                                            c.mm(m) + 0.5, c.mm(m) + 0.5));
    }
    c.text(QRectF(qrFrame.right() + 2, statusTop + 2, qrCardW - qrSize - 6, statusH - 4),
           tr("امسح لتتبع حالة جهازك", "Scan to track your device"),
           {.size = c.v(7, 7.8), .weight = 800, .maxLines = 3});
    const double condW = contentW * 0.34;
    // Centred on the content's full width, not in the space left beside the QR card.
    const double condX = left + (contentW - condW) / 2;
    c.card(QRectF(condX, statusTop, condW, statusH), light, withAlpha(primary, 0.5), 0.22, 3.5);
    c.icon(QRectF(condX + 4, statusTop + 6, 9, 9), QStringLiteral("wrench"), dark);
    // The text starts 15 mm in, clear of the icon, which ends at 13 mm.
    c.text(QRectF(condX + 15, statusTop + 3, condW - 18, 10),
           tr("حالة الجهاز عند الاستلام", "Device condition on intake"),
           {.size = c.v(6.8, 7.6), .weight = 700, .colour = kMuted, .alignment = Qt::AlignHCenter, .maxLines = 2});
    c.text(QRectF(condX + 15, statusTop + 13, condW - 18, statusH - 16), values.intakeState,
           {.size = c.v(10.4, 12), .weight = 900, .colour = dark, .alignment = Qt::AlignHCenter});

    // The tables.
    const auto sectionTitle = [&](const QRectF& card, const QString& title, const QString& iconKey) {
        const double badge = c.v(8, 9);
        const double bx = rtl ? card.right() - 0.4 - badge : card.left() + 0.4;
        const QRectF badgeBox(bx, card.top() - 0.4, badge, badge);
        c.card(badgeBox, primary, primary, 0.12, 2.2);
        c.icon(badgeBox.adjusted(1.5, 1.5, -1.5, -1.5), iconKey, Qt::white);
        const QRectF titleBox = rtl ? QRectF(card.left() + 2, card.top(), card.width() - badge - 4.6, badge)
                                    : QRectF(card.left() + badge + 2.6, card.top(), card.width() - badge - 4.6, badge);
        c.text(titleBox, title, {.size = c.v(10.5, 11.2), .weight = 900, .colour = dark});
    };
    struct InfoRow
    {
        QString label;
        QString value;
    };
    // Draws a card with a title and splits the height below the title evenly among the rows, so
    // more rows mean lower ones: a compact 43 mm card with six rows gives (43 - 9) / 6, about 5.7
    // mm each. `highlighted` is the index of the row to stress, -1 for none.
    const auto infoTable = [&](const QRectF& card, const QString& title, const QString& iconKey,
                               const QList<InfoRow>& rows, int highlighted) {
        c.card(card, Qt::white, withAlpha(primary, 0.42));
        sectionTitle(card, title, iconKey);
        const double first = card.top() + c.v(9, 10);
        // At least 1, so an empty list does not divide by zero; it then draws just the card and
        // its title.
        const int count = std::clamp(int(rows.size()), 1, 99);
        const double rowH = (card.bottom() - first) / count;
        const double labelW = card.width() * c.v(0.33, 0.31);
        // The divider between label and value; labels sit on the reading side, so in right-to-left
        // languages it is measured from the right edge.
        const double column = rtl ? card.right() - labelW : card.left() + labelW;
        for (int i = 0; i < rows.size(); ++i) {
            const double y = first + i * rowH;
            if (i % 2 == 1)
                painter.fillRect(c.r(card.left() + 0.2, y, card.width() - 0.4, rowH), light);
            if (i > 0) {
                painter.setPen(QPen(kRule, c.mm(0.14)));
                painter.drawLine(QPointF(c.mm(card.left()), c.mm(y)), QPointF(c.mm(card.right()), c.mm(y)));
            }
            painter.setPen(QPen(kRule, c.mm(0.12)));
            painter.drawLine(QPointF(c.mm(column), c.mm(y + 1.2)), QPointF(c.mm(column), c.mm(y + rowH - 1.2)));
            const QRectF labelBox = rtl ? QRectF(column, y, card.right() - 2 - column, rowH)
                                        : QRectF(card.left() + 2, y, column - card.left() - 2, rowH);
            const QRectF valueBox = rtl ? QRectF(card.left() + 3, y, column - 3 - card.left() - 3, rowH)
                                        : QRectF(column + 3, y, card.right() - 3 - column - 3, rowH);
            c.text(labelBox, rows[i].label, {.size = c.v(8.4, 9.2), .weight = 800, .colour = dark});
            const bool big = i == highlighted;
            c.text(valueBox, receiptValueOrDash(rows[i].value),
                   {.size = big ? c.v(9.6, 10.6) : c.v(8.8, 9.8), .weight = big ? 900 : 700, .colour = big ? dark : kText});
        }
    };
    double y = statusTop + statusH + c.v(4, 6);
    const double tableGap = c.v(5, 6);
    const QRectF customerCard(left, y, contentW, c.v(24, 28));
    infoTable(customerCard, tr("بيانات العميل", "Customer details"), QStringLiteral("user"),
              {{tr("الاسم", "Name"), page.customerName}, {tr("الهاتف", "Phone"), page.customerPhone}}, -1);
    y = customerCard.bottom() + tableGap;
    // The order is the priority, because the list is cut at the end. The first three rows stay
    // even when empty, printed with a dash; the optional ones follow just when there is something
    // to show.
    QList<InfoRow> deviceRows = {{tr("نوع الجهاز", "Device"), ticket.deviceModel},
                                 {tr("العطل", "Issue"), ticket.issue},
                                 {tr("الحالة عند الاستلام", "Condition on intake"), values.intakeState}};
    if (!values.partName.isEmpty())
        deviceRows.append({tr("القطعة", "Part"), values.partName});
    if (!values.technicianName.isEmpty())
        deviceRows.append({tr("الفني", "Technician"), values.technicianName});
    if (values.hasTechnicianSlot)
        deviceRows.append({tr("موعد الفني", "Tech slot"), values.technicianSlot});
    if (values.hasWarranty)
        deviceRows.append({tr("نهاية الضمان", "Warranty until"), values.warrantyEnd});
    if (values.hasDeviceLock)
        deviceRows.append({tr("قفل الجهاز", "Device lock"), values.lockType});
    if (values.hasAttachments && !values.attachments.isEmpty())
        deviceRows.append({tr("المرفقات", "Attachments"), values.attachments});
    // Limits the rows so that they stay readable in the fixed card height. With all nine present,
    // the compact layout ends at the technician's slot and the wide one at the warranty.
    deviceRows = deviceRows.mid(0, compact ? 6 : 7);
    const QRectF deviceCard(left, y, contentW, c.v(43, 52));
    infoTable(deviceCard, tr("بيانات الجهاز", "Device details"), QStringLiteral("device"), deviceRows, -1);
    y = deviceCard.bottom() + tableGap;
    const QRectF moneyCard(left, y, contentW, c.v(44, 50));
    // The final 4 is the index of the Remaining row, which is printed larger and in the dark
    // colour; it has to move along if rows are added or reordered before it.
    infoTable(moneyCard, tr("البيانات المالية", "Financial details"), QStringLiteral("money"),
              {{tr("التكلفة المتوقعة", "Estimated cost"), values.agreedPrice},
               {tr("العربون", "Deposit"), values.deposit},
               {tr("دفعات لاحقة", "Extra payments"), values.extraPayments},
               {tr("إجمالي المدفوع", "Total paid"), values.totalPaid},
               {tr("المتبقي", "Remaining"), values.remaining}},
              4);
    y = moneyCard.bottom() + tableGap;

    // Notes: the technician's notes, else writing lines.
    const QRectF notesCard(left, y, contentW, c.v(22, 28));
    c.card(notesCard, Qt::white, withAlpha(primary, 0.36));
    sectionTitle(notesCard, tr("ملاحظات الفني", "Technician notes"), QStringLiteral("note"));
    if (!page.technicianNotes.isEmpty()) {
        // Top-aligned, so a short note starts right below the title instead of floating in the
        // middle of the card.
        c.text(QRectF(left + 4, y + c.v(10, 11), contentW - 8, notesCard.height() - c.v(10, 11) - 3),
               page.technicianNotes.join(QStringLiteral(" • ")),
               {.size = c.v(8.2, 9), .weight = 700, .top = true, .maxLines = compact ? 4 : 6});
    } else {
        QPen dotted(QColor(0x9C, 0xA3, 0xAF), c.mm(0.16));
        // QPen counts dashes in pen widths, so dividing by the 0.16 mm width gives dashes of 1.3
        // mm and gaps of 1.1 mm. The flat cap below keeps the ends from lengthening the dashes.
        dotted.setDashPattern({1.3 / 0.16, 1.1 / 0.16});
        dotted.setCapStyle(Qt::FlatCap);
        painter.setPen(dotted);
        const int lines = compact ? 2 : 3;
        for (int i = 0; i < lines; ++i) {
            // Compact lines fall at 14 and 19 mm of the 22 mm card, wide ones at 15, 20 and 25 mm
            // of 28.
            const double ly = y + c.v(14, 15) + i * 5;
            painter.drawLine(QPointF(c.mm(left + 4), c.mm(ly)), QPointF(c.mm(left + contentW - 4), c.mm(ly)));
        }
    }
    y = notesCard.bottom() + c.v(4.5, 6);

    // Terms and the application's rights.
    const double bottom = std::max(y + bottomRowMm, H - bandH - inset - 2);
    const double rightsW = contentW * c.v(0.43, 0.45);
    const QRectF termsCard(left, y, contentW - rightsW - 5, bottom - y);
    const QRectF rightsCard(termsCard.right() + 5, y, rightsW, bottom - y);
    c.card(termsCard, Qt::white, withAlpha(primary, 0.36));
    sectionTitle(termsCard, tr("الشروط والأحكام", "Terms"), QStringLiteral("shield"));
    QStringList bullets = {tr("يرجى الاحتفاظ بالوصل وإبرازه عند الاستلام.", "Keep this receipt for pickup."),
                           tr("تسلم الأجهزة لصاحب الوصل فقط.", "Devices are released to receipt holder only."),
                           tr("لا يشمل الضمان الكسر أو السوائل أو سوء الاستخدام.",
                              "Warranty excludes breakage, liquids, and misuse.")};
    if (!page.receiptNote.isEmpty())
        bullets.append(page.receiptNote);
    // The workshop's own note comes last, so it gets the fourth place on the wide layout, while
    // the compact one ends with the three fixed terms.
    bullets = bullets.mid(0, compact ? 3 : 4);
    for (int i = 0; i < bullets.size(); ++i) {
        const double ly = y + c.v(10, 11) + i * c.v(5.2, 6.2);
        // The dot stands 4.5 mm inside the reading-side edge and the text begins 2 mm past it,
        // mirrored for right-to-left languages.
        const double dotX = rtl ? termsCard.right() - 4.5 : termsCard.left() + 4.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(primary);
        painter.drawEllipse(QPointF(c.mm(dotX), c.mm(ly + 2.4)), c.mm(0.55), c.mm(0.55));
        const QRectF box = rtl ? QRectF(termsCard.left() + 3, ly, dotX - 2 - termsCard.left() - 3, 6)
                               : QRectF(dotX + 2, ly, termsCard.right() - 3 - dotX - 2, 6);
        c.text(box, bullets[i], {.size = c.v(6.6, 7.4), .weight = 700, .top = true, .maxLines = 2});
    }
    c.card(rightsCard, light, withAlpha(primary, 0.36));
    sectionTitle(rightsCard, tr("حقوق التطبيق", "App rights"), QStringLiteral("shieldCheck"));
    const double kCircle = c.v(15, 18);
    const double kTop = y + c.v(11, 13);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawEllipse(c.r(rightsCard.center().x() - kCircle / 2, kTop, kCircle, kCircle));
    c.text(QRectF(rightsCard.center().x() - kCircle / 2, kTop, kCircle, kCircle), QStringLiteral("K+"),
           {.size = c.v(7.2, 8.2), .weight = 900, .colour = Qt::white, .alignment = Qt::AlignHCenter});
    const double below = kTop + kCircle;
    const auto rightsText = [&](double from, double to, const QString& value, double size, int weight, QColor colour) {
        // The lower limit of 1 mm keeps the box's height positive even if the two positions were
        // to meet or cross.
        c.text(QRectF(rightsCard.left() + 3, from, rightsCard.width() - 6, std::max(1.0, to - from)), value,
               {.size = size, .weight = weight, .colour = colour, .alignment = Qt::AlignHCenter});
    };
    rightsText(below + 1.5, below + 1.5 + c.v(6, 7), tr("تم إنشاء هذا الوصل بواسطة", "This receipt was generated by"),
               c.v(6.4, 7.2), 700, kMuted);
    rightsText(below + c.v(6.5, 7.5), below + c.v(14, 16), tr("تطبيق كورفانتا rez", "Korvanta Ruzo"), c.v(9.2, 10.5),
               900, dark);
    // Placed from the card's bottom, unlike the lines above. At the minimum row height it starts
    // exactly where the name ends: 11 + 15 + 14 = 40 = 52 - 12 mm compact, and 13 + 18 + 16 = 47 =
    // 61 - 14 mm wide. Changing one of these sizes also affects the row's minimum.
    rightsText(rightsCard.bottom() - c.v(12, 14), rightsCard.bottom() - c.v(7, 8),
               tr("إدارة مراكز الصيانة", "Repair management system"), c.v(6.8, 7.8), 800, kText);
    // Finishes painting while the image is still here, before it is handed to the caller.
    painter.end();
    return image;
}

// The ticket is taken by value so the coroutine keeps its own copy while it waits. The workshop is
// just a reference and has to outlive the task.
QCoro::Task<std::optional<QImage>> buildDocumentReceiptImage(const WorkshopController& workshop, DeviceModel ticket,
                                                             int paperWidthMm)
{
    QCoro::Task<std::optional<QImage>> loadLogo = loadWorkshopLogoUiImage(workshop);
    const std::optional<QImage> logo = co_await std::move(loadLogo);
    // Drawn after the wait, so the receipt shows the workshop's settings as they are at this
    // moment, not as they were when the task started.
    QImage image = drawDocumentReceiptImage(workshop, ticket, paperWidthMm, logo);
    // Turns a null image into an empty result, so the caller has one failure case to check.
    if (image.isNull())
        co_return std::nullopt;
    co_return image;
}
