/*
 * Produces the printable receipt of a ticket as PDF bytes and, for previews, as an image of its
 * first page. The asynchronous builder gathers the page data once and offers it to the print
 * service as HTML; when that yields nothing usable, the same data goes to a painter class that
 * draws the receipt block by block. That path loads the fonts and decodes the logo first, then
 * measures and places text by hand in points on a fixed canvas. The preview runs the same builder
 * and rasterises whatever it returns, so it follows the path the real receipt took.
 */
#include "printing/document_receipt_pdf.h"

#include "platform/print_service.h"
#include "printing/document_receipt_html.h"
#include "printing/pdf_layout.h"
#include "printing/printer_sizes.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/receipt_qr.h"

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtPdf/QPdfDocument>

#include <stdexcept>

namespace {

namespace T = DocumentReceiptText;

// Block positions in build() are millimetres on this canvas. fitCanvas maps it to the real page,
// so the layout numbers do not depend on the paper format.
constexpr double kCanvasWidthMm = 210;
constexpr double kCanvasHeightMm = 297;
const QColor kText(0x11, 0x18, 0x27);
const QColor kMuted(0x64, 0x74, 0x8B);
const QColor kLine(0xD8, 0xE0, 0xEA);
const QColor kWhite(255, 255, 255);

// Bare numbers inside the blocks, such as insets, gaps and font sizes, are already points and must
// not pass through here.
double mm(double value)
{
    return value * kPointsPerMm;
}

QRectF mmBox(double x, double y, double w, double h)
{
    return QRectF(mm(x), mm(y), mm(w), mm(h));
}

// Meant for fixed captions: the direction is not taken from the text. Callers give only the
// horizontal alignment, as vertical centring is added here.
PdfTextStyle style(double size, bool bold, const QColor& colour, Qt::Alignment alignment = Qt::AlignRight,
                   int maxLines = 1)
{
    PdfTextStyle s;
    s.directionFromText = false;
    s.sizePt = size;
    s.bold = bold;
    s.colour = colour;
    s.alignment = alignment | Qt::AlignVCenter;
    s.maxLines = maxLines;
    return s;
}

// A value that a person typed: laid out by its own direction.
PdfTextStyle valueStyle(PdfTextStyle s)
{
    s.directionFromText = true;
    return s;
}

// Draws one receipt onto one document. Blocks do not push each other down: each gets a fixed
// rectangle and centres or fits its content inside it, so a change of height in build() has to be
// checked against the block below.
class DirectReceipt
{
public:
    DirectReceipt(const DocumentReceiptPage& page, const QString& family, std::optional<QImage> logo)
        : m_page(page), m_c(page.colors), m_doc(page.format, family), m_logo(std::move(logo))
    {
    }

    // Call once per object, since finish() closes the document. Later drawing covers earlier
    // drawing, so the white page comes first. The rectangles leave gaps by arithmetic only: the
    // customer table ends at 92 + 27 = 119 mm and the device table starts at 128 mm.
    QByteArray build()
    {
        m_doc.fitCanvas(mm(kCanvasWidthMm), mm(kCanvasHeightMm));
        m_doc.box(mmBox(0, 0, kCanvasWidthMm, kCanvasHeightMm), {kWhite, QColor(), 0, 0});
        contactBlock(mmBox(10, 12, 58, 36));
        brandBlock(mmBox(68, 6, 76, 45));
        receiptBadge(mmBox(151, 6, 48, 48));
        m_doc.line(QPointF(mm(58), mm(52)), QPointF(mm(145), mm(52)), m_c.primary, 1);
        trackingBox(mmBox(11, 54, 42, 32));
        statusBox(mmBox(80, 62, 50, 17));
        infoTable(mmBox(11, 92, 188, 27), T::kCustomerSection, QStringLiteral("user"),
                  {{T::kName, m_page.customerName}, {T::kPhone, m_page.customerPhone}});
        // An empty warranty end gets its own wording here, because infoTable would turn it into
        // the dash that other empty values receive.
        infoTable(mmBox(11, 128, 188, 44), T::kDeviceSection, QStringLiteral("device"),
                  {{T::kDeviceType, m_page.deviceType},
                   {T::kFault, m_page.fault},
                   {T::kCondition, m_page.condition},
                   {T::kWarrantyEnd, m_page.warrantyEnd.isEmpty() ? T::kNotSet : m_page.warrantyEnd}});
        financialTable(mmBox(11, 178, 188, 55));
        notesBox(mmBox(11, 236, 188, 20));
        officialReceiptBox(mmBox(11, 260, 188, 22));
        poweredBy(mm(12), mm(198), mm(284));
        // The bar takes what is left of the canvas, 297 - 289 = 8 mm, across the full width.
        footerBar(QRectF(0, mm(289), mm(kCanvasWidthMm), mm(kCanvasHeightMm - 289)));
        return m_doc.finish();
    }

private:
    // An invalid colour, which is what QColor() gives, stands for the primary colour. The glyph is
    // sized from the width alone, so the box should be square: a 15 pt badge holds an 8.7 pt glyph
    // with 3.15 pt free on each side.
    void iconBox(const QRectF& box, const QString& key, bool circle = false, QColor fill = QColor(),
                 QColor glyph = Qt::white)
    {
        m_doc.box(box, {fill.isValid() ? fill : m_c.primary, QColor(), 0, 4, circle});
        const double side = box.width() * 0.58;
        m_doc.svg(QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                  receiptIconSvg(key, glyph));
    }

    // A contact line from the right: its badge, 5 pt, the value; the height it took.
    double contactLine(const QRectF& row, const QString& key, const QString& value, int lines, double size,
                       bool draw)
    {
        const double badge = 15;
        const double textWidth = row.width() - badge - 5;
        const PdfTextStyle s = valueStyle(style(size, true, kText, Qt::AlignRight, lines));
        // Never less than the badge, so a single short line is centred beside it; when two lines
        // are taller, the badge is centred on the text instead.
        const double height = std::max(badge, m_doc.textHeight(value, textWidth, s));
        // With draw false the call only measures. Both passes share the height calculation above,
        // so the measured and the drawn layout cannot drift apart.
        if (draw) {
            iconBox(QRectF(row.right() - badge, row.top() + (height - badge) / 2, badge, badge), key);
            m_doc.text(QRectF(row.left(), row.top(), textWidth, height), value, s);
        }
        return height;
    }

    // Works in two passes: the first adds up the heights, the second draws from the top that
    // centres the total. Text, line limit and font size must be the same in both calls for a
    // contact, or the group moves off centre.
    void contactBlock(const QRectF& block)
    {
        // Empty contacts are left out here, not printed as "-".
        const QString phone = m_page.workshopPhone;
        const QString address = m_page.workshopAddress;
        double total = 0;
        if (!phone.isEmpty())
            total += contactLine(block, QStringLiteral("phone"), phone, 1, 9.4, false);
        // The gap counts only between two contacts; a single one is centred without it.
        if (!phone.isEmpty() && !address.isEmpty())
            total += 5;
        if (!address.isEmpty())
            total += contactLine(block, QStringLiteral("location"), address, 2, 8.8, false);
        double y = block.center().y() - total / 2;
        // The row is passed with height 0 because contactLine reads only its left, top and width
        // and returns the height it needed. The 5 pt are added even without an address, where y is
        // not read again.
        if (!phone.isEmpty())
            y += contactLine(QRectF(block.left(), y, block.width(), 0), QStringLiteral("phone"), phone, 1, 9.4, true) + 5;
        if (!address.isEmpty())
            contactLine(QRectF(block.left(), y, block.width(), 0), QStringLiteral("location"), address, 2, 8.8, true);
    }

    // The logo frame, a 4 pt gap and the name are centred as one group, so a name that wraps to
    // two lines moves the frame up.
    void brandBlock(const QRectF& block)
    {
        const QString name = m_page.workshopName.isEmpty() ? T::kDefaultShopName : m_page.workshopName;
        const PdfTextStyle nameStyle = valueStyle(style(18, true, m_c.primaryDark, Qt::AlignHCenter, 2));
        const double frameH = mm(24);
        // Measured with the same width and style as the drawing below, otherwise the name would
        // not fit the rectangle reserved for it.
        const double nameH = m_doc.textHeight(name, block.width(), nameStyle);
        const double top = block.center().y() - (frameH + 4 + nameH) / 2;
        const QRectF frame(block.center().x() - mm(29), top, mm(58), frameH);
        m_doc.box(frame, {kWhite, kLine, 0.7, 7});
        // The logo stays 3 pt inside the frame so that it does not touch the border; without one,
        // the initials fill the same frame.
        if (m_logo)
            m_doc.image(frame.adjusted(3, 3, -3, -3), *m_logo);
        else
            m_doc.text(frame, receiptValueOrDash(m_page.initials), valueStyle(style(14, true, m_c.primaryDark, Qt::AlignHCenter)));
        m_doc.text(QRectF(block.left(), frame.bottom() + 4, block.width(), nameH), name, nameStyle);
    }

    void receiptBadge(const QRectF& block)
    {
        m_doc.box(block, {m_c.primaryDark, m_c.primaryDark, 0.7, 9});
        const QRectF inner = block.adjusted(6, 5, -6, -5);
        // Listed from top to bottom. The divisor 7 below is these six items plus one, for the
        // space above the first and below the last, and has to change with the list.
        const std::pair<QString, PdfTextStyle> items[] = {
            {T::kTitle, style(12.2, true, kWhite, Qt::AlignHCenter)},
            {T::kReceiptNumber, style(7.3, false, kWhite, Qt::AlignHCenter)},
            {receiptValueOrDash(m_page.receiptNumber), valueStyle(style(13.1, true, kWhite, Qt::AlignHCenter))},
            {T::kIntakeDate, style(7, false, kWhite, Qt::AlignHCenter)},
            {receiptValueOrDash(m_page.intakeDate), style(8.4, true, kWhite, Qt::AlignHCenter)},
            {T::kPrintTime + QStringLiteral(": ") + receiptValueOrDash(m_page.printedAt),
             style(5.9, true, kWhite, Qt::AlignHCenter)},
        };
        // Each item is one line, so its height follows from the style without measuring. The font
        // sizes add up to 53.9 pt before line height, against about 126 pt inside the badge (48 mm
        // less 10 pt). If the items ever needed more, the gap would stop at 0 and they would run
        // past the lower inset.
        double used = 0;
        for (const auto& [text, s] : items)
            used += s.sizePt * s.lineHeight;
        // Spread evenly: equal space around every item.
        const double gap = std::max(0.0, (inner.height() - used) / 7);
        double y = inner.top() + gap;
        for (const auto& [text, s] : items) {
            const double h = s.sizePt * s.lineHeight;
            m_doc.text(QRectF(inner.left(), y, inner.width(), h), text, s);
            y += h + gap;
        }
    }

    void qrSquare(const QRectF& square)
    {
        // Low correction needs the fewest modules for a given link, which keeps each one larger in
        // a small printed square.
        const std::optional<QrModules> modules = encodeQr(m_page.trackingLink, QrErrorCorrection::Low);
        if (!modules) {
            // No link: the square says whose receipt it is instead of an empty box.
            m_doc.box(square, {m_c.primaryLighter, m_c.primary, 0.8, 4});
            m_doc.text(square, QStringLiteral("K+"), valueStyle(style(13, true, m_c.primaryDark, Qt::AlignHCenter)));
            return;
        }
        // Light modules are not painted, so this white box is what shows through for them and for
        // the margin; without it they would take the tint of the tracking box.
        m_doc.box(square, {kWhite, QColor(), 0, 0});
        // Two modules of quiet zone inside the square keep the code readable on the tinted box.
        const int side = modules->size + 4;
        // A 21-module code gives side 25, so in a square of 20.5 mm (about 58.1 pt) a cell is
        // about 2.3 pt. Modules start two cells in and end at cell 23, leaving two on the far
        // side.
        const double cell = square.width() / side;
        QPainter& painter = m_doc.painter();
        // The painter belongs to the document and is shared with later blocks, so the pen and
        // brush set here are undone by restore().
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_c.primaryDark);
        // Drawing straight on the painter bypasses the document's point-based helpers, so points
        // are scaled to device units here; at 1200 dpi the factor would be about 16.67.
        const double k = painter.device()->logicalDpiX() / 72.0;
        for (int row = 0; row < modules->size; ++row)
            for (int column = 0; column < modules->size; ++column)
                if (modules->isDark(row, column))
                    // A hair of overlap so no seam shows between neighbouring modules.
                    painter.drawRect(QRectF((square.left() + (column + 2) * cell) * k, (square.top() + (row + 2) * cell) * k,
                                            cell * k + 0.5, cell * k + 0.5));
        painter.restore();
    }

    void trackingBox(const QRectF& block)
    {
        m_doc.box(block, {m_c.primaryLighter, m_c.primary, 0.7, 4});
        const QRectF inner = block.adjusted(4, 3, -4, -3);
        const PdfTextStyle caption = style(6.5, true, m_c.primaryDark, Qt::AlignHCenter, 2);
        // The line break makes two lines, which is why the caption style allows two.
        const QString captionText = T::kScanToTrack + QLatin1Char('\n') + T::kYourDeviceStatus;
        const double captionH = m_doc.textHeight(captionText, inner.width(), caption);
        // The 32 mm box is about 90.7 pt high. The insets take 6, the code 58.1 and the gap 2,
        // which leaves about 24.6 pt for two caption lines of 6.5 pt; a larger code would squeeze
        // them.
        const double side = mm(20.5);
        const double top = inner.center().y() - (side + 2 + captionH) / 2;
        qrSquare(QRectF(inner.center().x() - side / 2, top, side, side));
        m_doc.text(QRectF(inner.left(), top + side + 2, inner.width(), captionH), captionText, caption);
    }

    void statusBox(const QRectF& block)
    {
        m_doc.box(block, {m_c.primaryLighter, m_c.primary, 0.7, 4});
        const QRectF inner = block.adjusted(8, 4, -8, -4);
        iconBox(QRectF(inner.right() - 15, inner.center().y() - 7.5, 15, 15), QStringLiteral("status"));
        // The 20 pt held back are the 15 pt badge and a 5 pt gap, so the label and value are
        // centred in the remaining width and not in the whole box.
        const QRectF column(inner.left(), inner.top(), inner.width() - 20, inner.height());
        const PdfTextStyle label = style(7, false, kMuted, Qt::AlignHCenter);
        const PdfTextStyle value = style(10.2, true, m_c.primaryDark, Qt::AlignHCenter);
        const double h1 = label.sizePt * label.lineHeight;
        const double h2 = value.sizePt * value.lineHeight;
        const double top = column.center().y() - (h1 + h2) / 2;
        m_doc.text(QRectF(column.left(), top, column.width(), h1), T::kOrderStatus, label);
        m_doc.text(QRectF(column.left(), top + h1, column.width(), h2), receiptValueOrDash(m_page.orderStatus), value);
    }

    // The title row; returns the white box below it.
    QRectF sectionTitle(const QRectF& block, const QString& title, const QString& key)
    {
        // The title row costs 23 pt with its gap, taken from the block's height: a 27 mm block
        // (about 76.5 pt) leaves about 53.5 pt for its table.
        const double badge = 20;
        iconBox(QRectF(block.right() - badge, block.top(), badge, badge), key);
        m_doc.text(QRectF(block.left(), block.top(), block.width() - badge - 5, badge), title,
                   style(13, true, m_c.primaryDark));
        const QRectF box(block.left(), block.top() + badge + 3, block.width(), block.height() - badge - 3);
        return box;
    }

    // The order matters. The clip keeps the square row backgrounds inside the rounded corners, and
    // the outline is drawn last so that those backgrounds do not cover it. The clip is removed
    // before that, or it would cut off the outer half of the line.
    void framedTable(const QRectF& box, const PdfTable& table)
    {
        m_doc.box(box, {kWhite, QColor(), 0, 4});
        m_doc.pushRoundedClip(box, 4);
        m_doc.table(box, table);
        m_doc.popClip();
        m_doc.box(box, {QColor(), m_c.primary, 0.7, 4});
    }

    // Each row holds the value first and the label second, matching the order of the column shares
    // (0.66 and 0.34 by default); swap both together or not at all. Values follow their own
    // direction while labels keep the fixed one.
    void infoTable(const QRectF& block, const QString& title, const QString& key,
                   const std::vector<std::pair<QString, QString>>& rows, double labelShare = 0.34)
    {
        const QRectF box = sectionTitle(block, title, key);
        PdfTable table;
        table.columnShares = {1 - labelShare, labelShare};
        for (size_t i = 0; i < rows.size(); ++i)
            table.rows.push_back({{{receiptValueOrDash(rows[i].second), valueStyle(style(9.6, false, kText, Qt::AlignHCenter))},
                                   {rows[i].first, style(10.2, true, m_c.primaryDark)}},
                                  i % 2 == 0 ? kWhite : m_c.primaryLighter});
        framedTable(box, table);
    }

    // Amounts arrive as finished text and are not added up or checked here. Total and remainder
    // are set apart by style only.
    void financialTable(const QRectF& block)
    {
        const QRectF box = sectionTitle(block, T::kFinanceSection, QStringLiteral("money"));
        PdfTable table;
        table.columnShares = {0.32, 0.68};
        table.rows.push_back({{{T::kAmount, style(10.2, true, kWhite, Qt::AlignHCenter)},
                               {T::kStatement, style(10.2, true, kWhite)}},
                              m_c.primaryDark});
        const PdfTextStyle plainLabel = style(9.6, false, kText);
        const PdfTextStyle strongLabel = style(10.2, true, m_c.primaryDark);
        const PdfTextStyle plainAmount = style(9.6, false, kText, Qt::AlignHCenter);
        const PdfTextStyle strongAmount = style(10.2, true, m_c.primaryDark, Qt::AlignHCenter);
        // Takes the label first for easy reading at the calls but stores the amount first, to
        // match the column shares and the heading row.
        const auto row = [&](const QString& label, const QString& amount, const PdfTextStyle& labelStyle,
                             const PdfTextStyle& amountStyle, const QColor& background) {
            table.rows.push_back({{{receiptValueOrDash(amount), amountStyle}, {label, labelStyle}}, background});
        };
        row(T::kEstimatedCost, m_page.estimatedCost, plainLabel, plainAmount, kWhite);
        row(T::kDeposit, m_page.deposit, plainLabel, plainAmount, m_c.primaryLighter);
        row(T::kLaterPayments, m_page.laterPayments, plainLabel, plainAmount, kWhite);
        row(T::kTotalPaid, m_page.totalPaid, strongLabel, plainAmount, m_c.primaryLighter);
        row(T::kRemaining, m_page.remaining, strongLabel, strongAmount, m_c.primaryLight);
        framedTable(box, table);
    }

    void notesBox(const QRectF& block)
    {
        const QRectF box = sectionTitle(block, T::kNotesSection, QStringLiteral("note"));
        m_doc.box(box, {kWhite, m_c.primary, 0.7, 4});
        // Of a 20 mm block (about 56.7 pt) the title takes 23 and these insets 16, leaving about
        // 17.7 pt. That suits the ruled lines, but three text lines of 9.2 pt need at least 27.6,
        // so the notes use the outer box.
        const QRectF inner = box.adjusted(9, 8, -9, -8);
        if (!m_page.technicianNotes.isEmpty()) {
            // Three lines may reach into the insets; they stay inside the frame.
            m_doc.text(QRectF(inner.left(), box.top() + 1, inner.width(), box.height() - 2),
                       m_page.technicianNotes.join(QStringLiteral(" - ")), style(9.2, true, kText, Qt::AlignRight, 3));
            return;
        }
        // Without notes the box gets three rules at one, two and three thirds of the inner height,
        // about 5.9 pt apart, the last one on the lower inset.
        for (int band = 1; band <= 3; ++band) {
            const double y = inner.top() + inner.height() * band / 3;
            m_doc.line(QPointF(inner.left(), y), QPointF(inner.right(), y), kLine, 0.45);
        }
    }

    void officialReceiptBox(const QRectF& block)
    {
        m_doc.box(block, {m_c.primaryLighter, m_c.primary, 0.7, 4});
        const QRectF inner = block.adjusted(9, 5, -9, -5);
        // x moves from right to left and marks the right edge still free. Badge, title and gaps
        // use 18 + 7 + 58 + 7 + 7 = 97 pt, and the sentence and note share the rest.
        double x = inner.right();
        iconBox(QRectF(x - 18, inner.center().y() - 9, 18, 18), QStringLiteral("receipt"));
        x -= 18 + 7;
        m_doc.text(QRectF(x - 58, inner.top(), 58, inner.height()), T::kOfficialTitle,
                   style(8.7, true, m_c.primaryDark, Qt::AlignRight, 2));
        x -= 58 + 7;
        m_doc.line(QPointF(x, inner.center().y() - 17), QPointF(x, inner.center().y() + 17), m_c.primaryLight, 0.7);
        x -= 7;
        const double width = x - inner.left();
        const PdfTextStyle sentence = style(7.4, true, m_c.primaryDark, Qt::AlignRight, 2);
        const PdfTextStyle noteStyle = valueStyle(style(7, true, kText, Qt::AlignRight, 2));
        const double sentenceH = m_doc.textHeight(T::kOfficialSentence, width, sentence);
        // Trimmed so that a note of blanks counts as none; otherwise a rule would be drawn with
        // nothing under it.
        const QString note = m_page.receiptNote.trimmed();
        // The fixed part is 4.5 pt: 2 above the rule, 0.5 for it and 2 below. The steps of y and
        // the height of the note text further down rely on the same 4.5, so change them together.
        const double noteH = note.isEmpty() ? 0 : 2 + 0.5 + 2 + m_doc.textHeight(note, width, noteStyle);
        double y = inner.center().y() - (sentenceH + noteH) / 2;
        m_doc.text(QRectF(inner.left(), y, width, sentenceH), T::kOfficialSentence, sentence);
        if (note.isEmpty())
            return;
        y += sentenceH + 2;
        m_doc.line(QPointF(inner.left(), y), QPointF(inner.left() + width, y), kLine, 0.5);
        y += 2.5;
        m_doc.text(QRectF(inner.left(), y, width, noteH - 4.5), note, noteStyle);
    }

    // The arguments are points, already converted by the caller. The three parts are measured
    // first, so that the group can be centred and the rules on both sides can stop 8 pt short of
    // it.
    void poweredBy(double left, double right, double top)
    {
        PdfTextStyle latin = style(6.2, false, kText, Qt::AlignLeft);
        latin.rightToLeft = false;
        const PdfTextStyle arabic = style(6.2, false, kText, Qt::AlignRight);
        const double h = 6.2 * 1.15;
        // The extra point on each width leaves room for rounding between measuring and drawing.
        const double w1 = m_doc.textWidth(T::kPoweredByLatin, latin) + 1;
        const double w2 = m_doc.textWidth(QStringLiteral("|"), latin) + 1;
        const double w3 = m_doc.textWidth(T::kPoweredByArabic, arabic) + 1;
        const double group = w1 + 3 + w2 + 3 + w3;
        const double start = (left + right) / 2 - group / 2;
        const double mid = top + h / 2;
        m_doc.line(QPointF(left, mid), QPointF(start - 8, mid), m_c.primary, 0.7);
        m_doc.line(QPointF(start + group + 8, mid), QPointF(right, mid), m_c.primary, 0.7);
        // The group reads left to right; only its Arabic part is laid out right to left.
        m_doc.text(QRectF(start, top, w1, h), T::kPoweredByLatin, latin);
        m_doc.text(QRectF(start + w1 + 3, top, w2, h), QStringLiteral("|"), latin);
        m_doc.text(QRectF(start + w1 + 3 + w2 + 3, top, w3, h), T::kPoweredByArabic, arabic);
    }

    void footerBar(const QRectF& bar)
    {
        m_doc.box(bar, {m_c.primaryDark, QColor(), 0, 0});
        m_doc.text(bar, T::kThanks, style(13, true, kWhite, Qt::AlignHCenter));
    }

    // Held by reference, so the page must outlive this object; the colours are copied.
    const DocumentReceiptPage& m_page;
    const DocumentReceiptColors m_c;
    PdfDocument m_doc;
    std::optional<QImage> m_logo;
};

} // namespace

// The returned family name comes from the font data, not from the file names. Both files are
// checked on each call, but registration is skipped once a name is known.
QString loadReceiptPdfFonts()
{
    // Read on every build, so a missing font shows up as a failed receipt and not as a PDF in
    // a substitute face; registered once, as the database keeps them for the process.
    static QString family;
    const char* const files[] = {":/fonts/IBMPlexSansArabic_400Regular.ttf", ":/fonts/IBMPlexSansArabic_700Bold.ttf"};
    for (const char* name : files) {
        // An empty file counts as missing too.
        QFile file(QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
            throw std::runtime_error(std::string("The receipt font is missing: ") + name);
    }
    if (family.isEmpty()) {
        for (const char* name : files) {
            QFile file(QString::fromLatin1(name));
            file.open(QIODevice::ReadOnly);
            // Qt returns -1 when it cannot use the data, which covers a file that is present but
            // damaged.
            const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
            if (id < 0)
                throw std::runtime_error(std::string("The receipt font cannot be read: ") + name);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
    }
    return family;
}

// Missing fonts stop the receipt, a missing logo does not: if the image cannot be loaded or
// decoded, the optional stays empty and the initials are drawn.
QByteArray buildDocumentReceiptPdfDirect(const DocumentReceiptPage& page)
{
    const QString family = loadReceiptPdfFonts();
    std::optional<QImage> logo;
    if (const std::optional<QByteArray> bytes = loadWorkshopLogoPdfImage(page.logoPath)) {
        QImage image = QImage::fromData(*bytes);
        if (!image.isNull())
            logo = image;
    }
    DirectReceipt receipt(page, family, std::move(logo));
    return receipt.build();
}

// The workshop and service are references that the coroutine does not copy, so the caller must
// keep them alive until the task finishes. The ticket is held by value.
QCoro::Task<QByteArray> buildDocumentReceiptPdf(const WorkshopController& workshop, PrintService& service,
                                                DeviceModel ticket, double paperWidthMm)
{
    // Built before the first suspension and used by both paths, so the fallback shows the same
    // data as the HTML even if the ticket changes during the conversion.
    const DocumentReceiptPage page = buildDocumentReceiptPage(workshop, ticket, paperWidthMm);
    QString failure;
    try {
        // Thrown only to reach the handler below, so an absent converter, a failing one and an
        // error while building the HTML all end in the same fallback.
        if (!service.canConvertHtml())
            throw std::runtime_error("the print service offers no HTML converter");
        const std::optional<QByteArray> pdf = co_await service.convertHtmlToPdf(buildDocumentReceiptHtml(page));
        // An empty document counts as a failure, not as a result.
        if (pdf && !pdf->isEmpty())
            co_return *pdf;
        failure = QStringLiteral("the converter returned no document");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    qDebug().noquote() << "Document receipt HTML conversion failed, using PDF fallback:" << failure;
    // Outside the try block, so an error from the direct path, such as a missing font, reaches
    // whoever awaits the task.
    co_return buildDocumentReceiptPdfDirect(page);
}

std::optional<QImage> rasterFirstPdfPage(const QByteArray& pdf)
{
    // QBuffer needs an array it may modify, hence the copy. The array and buffer are declared
    // before the document so that they are destroyed after it, as it reads from them.
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return std::nullopt;
    const QSizeF points = document.pagePointSize(0);
    // Points are 1/72 inch: an A4 page of 595 x 842 points becomes 1240 x 1754 pixels.
    const QSize pixels(qRound(points.width() * 150 / 72), qRound(points.height() * 150 / 72));
    const QImage page = document.render(0, pixels);
    if (page.isNull())
        return std::nullopt;
    // Through PNG, as the print paths take their images.
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!page.save(&out, "PNG"))
        return std::nullopt;
    QImage decoded;
    if (!decoded.loadFromData(png, "PNG"))
        return std::nullopt;
    return decoded;
}

// Gives no image when the PDF cannot be rendered, but errors from building it still reach the
// caller.
QCoro::Task<std::optional<QImage>> buildDocumentReceiptPdfPreviewImage(const WorkshopController& workshop,
                                                                       PrintService& service, DeviceModel ticket,
                                                                       double paperWidthMm)
{
    const QByteArray pdf = co_await buildDocumentReceiptPdf(workshop, service, std::move(ticket), paperWidthMm);
    co_return rasterFirstPdfPage(pdf);
}
