/*
 * Draws a report PDF's pages: header band, footer and the cards between them. The constructor
 * fixes the page format, colours and body rectangle; build then gives a PdfPageFlow the header and
 * footer as callbacks with their heights, and sends each section through drawCard. A card is first
 * measured into a CardLayout, and the flow then calls drawCardPiece for each page it covers. Space
 * is reserved from the height methods alone, so each must use the same text, style, width and
 * padding as the drawing method beside it. Lengths are in points.
 */
#pragma once

#include "core/workshop_controller.h"
#include "printing/pdf_layout.h"
#include "printing/printer_sizes.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/report_pdf.h"

#include <algorithm>
#include <cmath>
#include <optional>

// The frame of every report PDF, shared by the documents drawn on it (the cashier sale's
// invoice): the page format and margins, the compact and regular sizes, the palette, the
// header band with its title badge, the footer and the report's cards.

inline constexpr double kMm = 72.0 / 25.4;

inline QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(lerp(from.red(), to.red()), lerp(from.green(), to.green()), lerp(from.blue(), to.blue()),
                  lerp(from.alpha(), to.alpha()));
}

inline const QColor kInk(0x11, 0x18, 0x27);
inline const QColor kMuted(0x64, 0x74, 0x8B);
inline const QColor kRule(0xD8, 0xE0, 0xEA);
inline const QColor kZebra(0xF8, 0xFA, 0xFC);

// Holds references to the workshop, the rules and the options' logo, so all three must outlive the
// frame.
class ReportPdfFrame
{
public:
    ReportPdfFrame(const WorkshopController& workshop, const ReportPdfRules& rules, const ReportPdfOptions& options,
                   QString title, const QString& family)
        : workshop(workshop), rules(rules), logo(options.logo), title(std::move(title)),
          compact(options.paperWidthMm < 180), format(documentPageFormatForPaperWidthMm(options.paperWidthMm)),
          doc(format, family)
    {
        P = documentReceiptPrimaryColor(workshop);
        // The mixes below blend alpha too, so an opaque base keeps dark and pale opaque.
        P.setAlpha(255);
        dark = mixed(P, QColor(0, 0, 0), 0.32);
        pale = mixed(P, QColor(255, 255, 255), 0.96);
        // 8 mm is about 22.7 points and 12 mm about 34.
        const double margin = (compact ? 8 : 12) * kMm;
        body = QRectF(margin, margin, format.widthPt - 2 * margin, format.heightPt - 2 * margin);
        // Read once, so every page carries the same time and the badge keeps its measured height.
        printedAt = receiptPrintedAtText(workshop);
    }

    const WorkshopController& workshop;
    const ReportPdfRules& rules;
    const std::optional<QImage>& logo;
    QString title;
    bool compact;
    // Must stay declared above doc: members are initialised in declaration order, and doc is built
    // from the format.
    PrintPageFormat format;
    PdfDocument doc;
    QColor P, dark, pale;
    QRectF body;
    QString printedAt;

    // Picks the first size for compact paper (below 180 mm) and the second for the rest.
    double v(double a, double b) const { return compact ? a : b; }

    PdfTextStyle style(double size, bool bold = false, const QColor& colour = kInk,
                       Qt::Alignment align = Qt::AlignRight, int maxLines = 1) const
    {
        PdfTextStyle s;
        s.bold = bold;
        s.sizePt = size;
        s.colour = colour;
        // AlignTop is joined in every case, so a caller that wants vertical centring has to
        // replace the alignment afterwards, as the contacts, the initials and the thank-you bar
        // do.
        s.alignment = align | Qt::AlignTop;
        s.maxLines = maxLines;
        s.lineHeight = 1.18;
        s.rightToLeft = true;
        return s;
    }

    // Blank text becomes a dash. Measuring and drawing must both go through this, or the height
    // would be taken for a different string.
    static QString shown(const QString& text)
    {
        const QString t = text.trimmed();
        return t.isEmpty() ? QStringLiteral("-") : t;
    }

    // --- header band --------------------------------------------------------------------

    struct Contact
    {
        // The key of the icon, passed to receiptPdfSvgIcon.
        QString kind;
        QString text;
        bool ltr = false;
    };

    // Only the details the workshop has set are listed; with none, contactsHeight is 0 and that
    // part of the header stays empty.
    std::vector<Contact> contacts() const
    {
        std::vector<Contact> out;
        if (!rules.identity().phone.isEmpty())
            out.push_back({QStringLiteral("phone"), rules.identity().phone, true});
        if (!rules.identity().address.isEmpty())
            out.push_back({QStringLiteral("location"), rules.identity().address, false});
        return out;
    }

    PdfTextStyle contactStyle(bool ltr) const
    {
        PdfTextStyle s = style(v(7.6, 8.6), true, kInk, Qt::AlignLeft, 2);
        // Replaces the alignment from style() so that a single line sits level with its circle
        // instead of at the top. The phone number is the one contact laid out left to right.
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        s.rightToLeft = !ltr;
        return s;
    }

    // Each contact takes the taller of its circle and its text, plus 4 points, the last one
    // included. In compact size a text 10 points high takes 14 + 4 = 18. The text width leaves out
    // the circle and a 5 point gap, exactly as drawHeader does.
    double contactsHeight(double width) const
    {
        double h = 0;
        const double circle = v(14, 16);
        for (const Contact& c : contacts())
            h += std::max(circle, doc.textHeight(c.text, width - circle - 5, contactStyle(c.ltr))) + 4;
        return h;
    }

    // Without a logo this is the height of the initials box, so v(30, 36) has to match the box in
    // drawHeader.
    double logoHeight() const { return logo ? v(34, 44) : v(30, 36); }

    double nameBlockHeight(double width) const
    {
        return logoHeight() + 4
            + doc.textHeight(shown(rules.identity().name), width, style(v(14, 18), true, dark, Qt::AlignHCenter, 2));
    }

    // A sale invoice's badge: its title, its receipt number and the print time.
    std::optional<QString> badgeReceiptNo;

    // Adds up the badge from top to bottom with the same font sizes, paddings and gaps that
    // drawHeader steps through; a change in one needs the same change in the other.
    double badgeHeight(double width) const
    {
        const double inner = width - 2 * v(8, 10);
        // With a receipt number the title is held to one line instead of two. The number has to be
        // set before build, which takes the header's height when it creates the page flow.
        if (badgeReceiptNo)
            return 2 * v(8, 11) + doc.textHeight(shown(title), inner, style(v(12, 15), true, Qt::white, Qt::AlignHCenter, 1))
                + 5 + doc.textHeight(shown(*badgeReceiptNo), inner, style(v(13, 17), true, Qt::white, Qt::AlignHCenter, 1))
                + 5 + doc.textHeight(printedLine(), inner, style(v(6.5, 7.5), false, Qt::white, Qt::AlignHCenter, 2));
        return 2 * v(8, 11) + doc.textHeight(shown(title), inner, style(v(11, 14), true, Qt::white, Qt::AlignHCenter, 2))
            + 6 + doc.textHeight(printedLine(), inner, style(v(6.5, 7.5), false, Qt::white, Qt::AlignHCenter, 2));
    }

    QString printedLine() const { return rules.tr("وقت الطباعة", "Printed") + QStringLiteral(": ") + printedAt; }

    double rowHeight() const
    {
        const double w = body.width();
        // The tallest of the three blocks sets the row. The shares 0.3, 0.4 and 0.3 are repeated
        // in drawHeader's boxes.
        return std::max({contactsHeight(0.3 * w), nameBlockHeight(0.4 * w), badgeHeight(0.3 * w)});
    }

    // The row, a gap of 7, the 1 point bar and 8 points of air before the first card.
    double headerHeight() const { return rowHeight() + 7 + 1 + 8; }

    // Places everything from the body rectangle and keeps no state between calls, so each page
    // gets the same header. The three blocks are each centred vertically in the shared row.
    void drawHeader()
    {
        const double w = body.width();
        const double rowH = rowHeight();
        const double top = body.top();
        // The page runs right to left: contacts at the right edge, the badge at the left.
        const QRectF contactsBox(body.right() - 0.3 * w, top, 0.3 * w, rowH);
        const QRectF nameBox(body.left() + 0.3 * w, top, 0.4 * w, rowH);
        const QRectF badgeBox(body.left(), top, 0.3 * w, rowH);

        const double circle = v(14, 16);
        double y = contactsBox.center().y() - contactsHeight(contactsBox.width()) / 2;
        for (const Contact& c : contacts()) {
            const double textH = doc.textHeight(c.text, contactsBox.width() - circle - 5, contactStyle(c.ltr));
            const double h = std::max(circle, textH);
            // The circle is centred against its text, which may be the taller of the two when the
            // contact wraps.
            const QRectF dot(contactsBox.right() - circle, y + (h - circle) / 2, circle, circle);
            PdfBoxStyle round;
            round.fill = P;
            round.circle = true;
            doc.box(dot, round);
            const double icon = v(8, 9);
            doc.svg(QRectF(dot.center().x() - icon / 2, dot.center().y() - icon / 2, icon, icon),
                    receiptPdfSvgIcon(c.kind));
            doc.text(QRectF(contactsBox.left(), y, contactsBox.width() - circle - 5, h), c.text, contactStyle(c.ltr));
            y += h + 4;
        }

        double ny = nameBox.center().y() - nameBlockHeight(nameBox.width()) / 2;
        if (logo) {
            doc.image(QRectF(nameBox.left(), ny, nameBox.width(), logoHeight()), *logo);
        } else {
            const QRectF initials(nameBox.center().x() - v(38, 46) / 2, ny, v(38, 46), v(30, 36));
            PdfBoxStyle b;
            b.border = P;
            b.fill = pale;
            b.radiusPt = 5;
            doc.box(initials, b);
            PdfTextStyle s = style(v(11, 13), true, dark, Qt::AlignHCenter);
            s.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            doc.text(initials, reportFirstLetters(rules.identity().name), s);
        }
        ny += logoHeight() + 4;
        // rowH is only a roomy box height here; the style's limit of two lines, also used in
        // nameBlockHeight, is what bounds the text.
        doc.text(QRectF(nameBox.left(), ny, nameBox.width(), rowH), shown(rules.identity().name),
                 style(v(14, 18), true, dark, Qt::AlignHCenter, 2));

        const double bh = badgeHeight(badgeBox.width());
        const QRectF badge(badgeBox.left(), badgeBox.center().y() - bh / 2, badgeBox.width(), bh);
        PdfBoxStyle b;
        b.border = dark;
        b.fill = dark;
        b.radiusPt = 8;
        doc.box(badge, b);
        const double inner = badge.width() - 2 * v(8, 10);
        double by = badge.top() + v(8, 11);
        // These two styles repeat the ones in badgeHeight. The gap after the title differs as
        // well: 5 points with a receipt number, 6 without.
        const PdfTextStyle titleStyle = badgeReceiptNo ? style(v(12, 15), true, Qt::white, Qt::AlignHCenter, 1)
                                                       : style(v(11, 14), true, Qt::white, Qt::AlignHCenter, 2);
        const double titleH = doc.textHeight(shown(title), inner, titleStyle);
        doc.text(QRectF(badge.left() + v(8, 10), by, inner, titleH), shown(title), titleStyle);
        by += titleH + (badgeReceiptNo ? 5 : 6);
        if (badgeReceiptNo) {
            const PdfTextStyle noStyle = style(v(13, 17), true, Qt::white, Qt::AlignHCenter, 1);
            const double noH = doc.textHeight(shown(*badgeReceiptNo), inner, noStyle);
            doc.text(QRectF(badge.left() + v(8, 10), by, inner, noH), shown(*badgeReceiptNo), noStyle);
            by += noH + 5;
        }
        // The print time gets all that is left of the badge, bottom padding included.
        doc.text(QRectF(badge.left() + v(8, 10), by, inner, badge.bottom() - by), printedLine(),
                 style(v(6.5, 7.5), false, Qt::white, Qt::AlignHCenter, 2));

        PdfBoxStyle bar;
        bar.fill = P;
        bar.radiusPt = 0;
        // The offset of 7 and the height of 1 are the same numbers headerHeight adds.
        doc.box(QRectF(body.left(), top + rowH + 7, body.width(), 1), bar);
    }

    // --- footer -------------------------------------------------------------------------

    double thankYouHeight() const
    {
        // One line of text with padding above and below; drawFooter centres the line in a bar of
        // this height.
        return 2 * v(4, 5)
            + doc.textHeight(receiptThankYouLine(workshop), body.width(), style(v(8.4, 10), true, Qt::white, Qt::AlignHCenter));
    }

    // In order: 3 points of space, the 0.7 rule, 3 more, the rights line, a gap of 4 and the
    // thank-you bar. In compact size the rights line takes 7 * 1.18 = 8.26.
    double footerHeight() const { return 3 + 0.7 + 3 + v(7, 8) * 1.18 + 4 + thankYouHeight(); }

    void drawFooter()
    {
        // Starts from the bottom and walks down through the parts of footerHeight, so the bar ends
        // exactly on the body's lower edge.
        double y = body.bottom() - footerHeight() + 3;
        doc.line(QPointF(body.left(), y), QPointF(body.right(), y), kRule, 0.7);
        y += 0.7 + 3;
        const double lineH = v(7, 8) * 1.18;
        // The rights line is drawn on the painter directly, with a device rectangle rather than
        // points. Save and restore keep the muted pen from reaching later drawing.
        doc.painter().save();
        doc.painter().setPen(kMuted);
        drawReceiptPdfRightsLine(doc.painter(), doc.deviceRect(QRectF(body.left(), y, body.width(), lineH)),
                                 doc.font(true, v(7, 8)), true);
        doc.painter().restore();
        y += lineH + 4;
        const QRectF bar(body.left(), y, body.width(), thankYouHeight());
        PdfBoxStyle b;
        b.border = dark;
        b.fill = dark;
        b.radiusPt = 5;
        doc.box(bar, b);
        PdfTextStyle s = style(v(8.4, 10), true, Qt::white, Qt::AlignHCenter);
        s.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        doc.text(bar, receiptThankYouLine(workshop), s);
    }

    // --- cards --------------------------------------------------------------------------

    PdfTextStyle headingStyle() const { return style(v(9.6, 11.5), true, dark, Qt::AlignRight); }
    // The heading is held to one line by its style. The paddings v(5, 6) and v(7, 9) return in
    // drawCardPiece, where the text is placed inside the bar.
    double titleBarHeight(const QString& heading) const
    {
        return 2 * v(5, 6) + doc.textHeight(shown(heading), body.width() - 2 * v(7, 9), headingStyle());
    }

    PdfTable pairsTable(const ReportPdfCard& card) const
    {
        PdfTable t;
        // The value's share comes first, about 0.68 against 0.32 for the label, in the same order
        // as the cells below; swap both or neither.
        t.columnShares = {2.1 / 3.1, 1 / 3.1};
        t.cellInsetXPt = v(5, 7);
        t.cellInsetYPt = v(4, 5);
        t.ruleColour = kRule;
        t.rulePt = 0.45;
        // A limit of 100 lines lets long values wrap and the row grow instead of cutting the text
        // short.
        const PdfTextStyle value = style(v(7.4, 8.7), true, kInk, Qt::AlignHCenter, 100);
        const PdfTextStyle label = style(v(7.4, 8.7), true, kInk, Qt::AlignRight, 100);
        for (size_t i = 0; i < card.pairs.size(); ++i) {
            PdfTableRow row;
            row.cells = {{shown(card.pairs[i].second), value}, {shown(card.pairs[i].first), label}};
            row.background = i % 2 == 1 ? kZebra : QColor(Qt::white);
            t.rows.push_back(std::move(row));
        }
        return t;
    }

    PdfTable gridTable(const ReportPdfCard& card) const
    {
        PdfTable t;
        const double weights[] = {0.65, 2.25, 0.9, 0.9, 1.25};
        double total = 0;
        for (double w : weights)
            total += w;
        // The weights add up to 5.95 and are divided by that so the shares make 1; the second
        // column gets 2.25 / 5.95, about 0.38.
        for (double w : weights)
            t.columnShares.push_back(w / total);
        t.cellInsetXPt = v(3.5, 5);
        t.cellInsetYPt = v(4, 5);
        t.ruleColour = kRule;
        t.rulePt = 0.55;
        const Qt::Alignment bodyAlign[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter,
                                           Qt::AlignHCenter};
        for (size_t r = 0; r < card.table.size(); ++r) {
            PdfTableRow row;
            for (int c = 0; c < 5; ++c) {
                // value() gives an empty string for a cell the row lacks, where indexing would go
                // out of range; shown then prints a dash.
                const QString cell = card.table[r].value(c);
                row.cells.push_back(r == 0 ? PdfTableCell{shown(cell), style(v(7, 8.2), true, Qt::white, Qt::AlignHCenter, 100)}
                                           : PdfTableCell{shown(cell), style(v(6.8, 8), true, kInk, bodyAlign[c], 100)});
            }
            // Row 0 holds the column names on the dark fill. Shading starts with row 2, the second
            // row of data.
            row.background = r == 0 ? dark : (r % 2 == 0 ? kZebra : QColor(Qt::white));
            t.rows.push_back(std::move(row));
        }
        return t;
    }

    // A strip may wrap to four lines at most, unlike table cells.
    PdfTextStyle stripStyle() const { return style(v(7.8, 9), true, kInk, Qt::AlignRight, 4); }
    double stripHeight(const QString& line) const
    {
        return 2 * v(5, 6) + doc.textHeight(shown(line), body.width() - 2 * v(7, 9), stripStyle());
    }

    // A card as the page flow sees it: the head that starts every page it covers (the title
    // bar, and a table's row of column names) and the lines below it, each kept whole.
    struct CardLayout
    {
        PdfTable table;          // the grid, or the pairs; empty for strips alone
        size_t headRows = 0;     // the table's rows that belong to the head
        size_t pairRows = 0;     // lines that are table rows; the strips follow them
        double barHeight = 0;
        double headHeight = 0;
        std::vector<double> lineHeights;
    };

    CardLayout cardLayout(const ReportPdfCard& card) const
    {
        CardLayout layout;
        const bool grid = !card.table.empty();
        layout.table = grid ? gridTable(card) : pairsTable(card);
        const std::vector<double> rows = doc.tableRowHeights(body.width(), layout.table);
        // A grid's first row counts as part of the head, so its height is reserved on every page
        // the card covers.
        layout.headRows = grid && !rows.empty() ? 1 : 0;
        layout.pairRows = rows.size() - layout.headRows;
        layout.barHeight = titleBarHeight(card.heading);
        layout.headHeight = layout.barHeight;
        for (size_t i = 0; i < layout.headRows; ++i)
            layout.headHeight += rows[i];
        // Skips the head row, which headHeight has already counted.
        layout.lineHeights.assign(rows.begin() + long(layout.headRows), rows.end());
        if (!grid)
            for (const QString& strip : card.strips)
                layout.lineHeights.push_back(stripHeight(strip));
        return layout;
    }

    // A card that fits a page stays whole; a taller one continues on the next pages between
    // its lines, each page's piece a card of its own under the same title bar.
    void drawCard(PdfPageFlow& flow, const ReportPdfCard& card)
    {
        const CardLayout layout = cardLayout(card);
        // The flow decides where the pages break and asks for each piece by its range of lines.
        // The callback refers to this call's layout, so it must run before drawCard returns.
        flow.flowLines(layout.headHeight, layout.lineHeights,
                       [&](const PdfBlockPiece& piece) { drawCardPiece(card, layout, piece); });
        // The space between this card and the next.
        flow.advance(8);
    }

    // Draws lines piece.from up to but not including piece.to, under a title bar of their own. The
    // order counts: background, clip, contents, end of clip, and the outline last so that nothing
    // covers it.
    void drawCardPiece(const ReportPdfCard& card, const CardLayout& layout, const PdfBlockPiece& piece)
    {
        const double top = piece.top;
        const QRectF box(body.left(), top, body.width(), piece.height);
        PdfBoxStyle white;
        white.radiusPt = 5;
        doc.box(box, white);
        // Cuts the square corners of the title bar and of the row fills to the card's rounded
        // shape. It needs the popClip below.
        doc.pushRoundedClip(box, 5);
        const double barH = layout.barHeight;
        PdfBoxStyle bar;
        bar.fill = pale;
        bar.radiusPt = 0;
        doc.box(QRectF(box.left(), top, box.width(), barH), bar);
        doc.text(QRectF(box.left() + v(7, 9), top + v(5, 6), box.width() - 2 * v(7, 9), barH - 2 * v(5, 6)),
                 shown(card.heading), headingStyle());
        double y = top + barH;
        // The table's rows of this piece, under its head rows.
        const size_t rowsTo = std::min(piece.to, layout.pairRows);
        // With three pairs and two strips, a piece from 2 to 4 has rowsTo 3: it draws table row 2
        // here and the first strip in the loop below. A piece from 4 to 5 holds no table row and
        // skips this block.
        if (layout.headRows > 0 || piece.from < rowsTo) {
            // The copy keeps the column shares, insets and rules; only its rows are replaced, by
            // the head row and this piece's own rows.
            PdfTable part = layout.table;
            part.rows.clear();
            const auto rows = layout.table.rows.begin();
            part.rows.insert(part.rows.end(), rows, rows + long(layout.headRows));
            // In a piece that starts past the table rows the range would run backwards, so it is
            // left out.
            if (piece.from < rowsTo)
                part.rows.insert(part.rows.end(), rows + long(layout.headRows + piece.from),
                                 rows + long(layout.headRows + rowsTo));
            // The rectangle has no height because the rows determine it; the returned height moves
            // y to where the strips start.
            const double th = doc.table(QRectF(box.left(), y, box.width(), 0), part);
            if (layout.headRows > 0)
                doc.line(QPointF(box.left(), y), QPointF(box.right(), y), kRule, 0.55);
            y += th;
        }
        // Starts at the first line that is a strip, even when the piece begins among the table
        // rows. Subtracting pairRows turns the line number into an index into card.strips.
        for (size_t i = std::max(piece.from, layout.pairRows); i < piece.to; ++i) {
            const QString& strip = card.strips[qsizetype(i - layout.pairRows)];
            const double sh = layout.lineHeights[i];
            doc.line(QPointF(box.left(), y), QPointF(box.right(), y), kRule, 0.4);
            doc.text(QRectF(box.left() + v(7, 9), y + v(5, 6), box.width() - 2 * v(7, 9), sh - 2 * v(5, 6)),
                     shown(strip), stripStyle());
            y += sh;
        }
        // The clip ends before the outline is drawn, so the border on the card's edge is not
        // trimmed by it.
        doc.popClip();
        PdfBoxStyle outline;
        // No fill, so this box adds the border without painting over the contents.
        outline.fill = QColor();
        outline.border = kRule;
        outline.borderPt = 0.7;
        outline.radiusPt = 5;
        doc.box(box, outline);
    }

    QByteArray build(const std::vector<ReportPdfSection>& sections)
    {
        // Both heights are computed once and hold for every page. Anything that changes the header
        // or footer has to be set before this point.
        PdfPageFlow flow(doc, body, headerHeight(), footerHeight(), [this](PdfDocument&, int) { drawHeader(); },
                         [this](PdfDocument&, int) { drawFooter(); });
        for (const ReportPdfSection& section : sections)
            drawCard(flow, reportPdfCard(section));
        return doc.finish();
    }
};

