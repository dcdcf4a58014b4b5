#include "printing/report_pdf.h"

#include "core/workshop_controller.h"
#include "printing/document_receipt_pdf.h"
#include "printing/pdf_layout.h"
#include "printing/printer_sizes.h"
#include "printing/receipt_pdf_helpers.h"

#include <algorithm>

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
    {"سجل التقسيط", "Installment History"},
    {"وصل بيع قطعة", "Spare Sale Receipt"},
};

} // namespace

ReportPdfRules::ReportPdfRules(const WorkshopController& workshop)
    : m_workshop(workshop), m_identity(reportWorkshopIdentity(workshop))
{
    for (const auto& pair : kKnownTitles)
        m_titles << tr(pair[0], pair[1]);
}

QString ReportPdfRules::tr(const char* ar, const char* en) const
{
    return m_workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en));
}

QString ReportPdfRules::stripBracketTitle(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return t;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close <= 0)
        return t;
    const QString inside = t.mid(1, close - 1).trimmed();
    const QString rest = t.mid(close + 1).trimmed();
    return rest.isEmpty() ? inside : inside + QLatin1Char(' ') + rest;
}

QStringList ReportPdfRules::splitTableRow(const QString& line)
{
    QStringList cells = line.split(QLatin1Char('|'));
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

bool ReportPdfRules::isReportTitle(const QString& line) const
{
    const QString s = stripBracketTitle(line);
    for (const QString& title : m_titles)
        if (s == title || s.startsWith(title + QLatin1Char(' ')))
            return true;
    return false;
}

bool ReportPdfRules::isMetaLine(const QString& line) const
{
    const QString t = line.trimmed();
    if (t == m_identity.name || isReportProductFooter(t))
        return true;
    if (!m_identity.phone.isEmpty()
        && t == tr("هاتف الورشة", "Workshop phone") + QStringLiteral(": ") + m_identity.phone)
        return true;
    if (!m_identity.address.isEmpty() && t == m_identity.address)
        return true;
    const qsizetype colon = reportLabelColon(t);
    if (colon < 1)
        return false;
    const QString label = t.left(colon).trimmed();
    return label == tr("تاريخ ووقت الطباعة", "Printed at") || label == tr("تاريخ الطباعة", "Printed at")
        || label == tr("وقت الطباعة", "Printed");
}

QString ReportPdfRules::documentTitle(const std::vector<QStringList>& blocks, const QString& titleOverride) const
{
    if (!titleOverride.trimmed().isEmpty())
        return titleOverride.trimmed();
    for (const QStringList& block : blocks)
        for (const QString& line : block)
            if (isReportTitle(line))
                return stripBracketTitle(line);
    return tr("تقرير", "Report");
}

std::vector<ReportPdfSection> ReportPdfRules::sections(const std::vector<QStringList>& blocks) const
{
    std::vector<ReportPdfSection> out;
    for (const QStringList& block : blocks) {
        QStringList lines;
        for (const QString& line : block)
            if (!isMetaLine(line) && !isReportTitle(line))
                lines << line;
        if (lines.isEmpty())
            continue;
        ReportPdfSection section;
        section.heading = out.empty() ? tr("البيانات الأساسية", "Basic details") : tr("التفاصيل", "Details");
        if (lines.first().startsWith(QLatin1Char('['))) {
            if (lines.size() == 1)
                continue;
            section.heading = stripBracketTitle(lines.first());
            lines.removeFirst();
        } else if (lines.size() >= 2 && reportLabelColon(lines.first()) < 1) {
            section.heading = stripBracketTitle(lines.first());
            lines.removeFirst();
        }
        section.lines = lines;
        out.push_back(std::move(section));
    }
    if (out.empty())
        out.push_back({tr("البيانات", "Details"), {tr("لا توجد بيانات للطباعة", "No data to print")}});
    return out;
}

ReportPdfCard reportPdfCard(const ReportPdfSection& section)
{
    ReportPdfCard card;
    card.heading = section.heading;
    for (const QString& line : section.lines) {
        QStringList cells = ReportPdfRules::splitTableRow(line);
        if (cells.size() >= 5)
            card.table.push_back(cells.mid(0, 5));
    }
    if (card.table.size() >= 2)
        return card;
    card.table.clear();
    for (const QString& line : section.lines) {
        const qsizetype colon = reportLabelColon(line);
        if (colon >= 1 && colon < line.size() - 1)
            card.pairs.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        else
            card.strips << line;
    }
    return card;
}

namespace {

constexpr double kMm = 72.0 / 25.4;

QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(lerp(from.red(), to.red()), lerp(from.green(), to.green()), lerp(from.blue(), to.blue()),
                  lerp(from.alpha(), to.alpha()));
}

const QColor kInk(0x11, 0x18, 0x27);
const QColor kMuted(0x64, 0x74, 0x8B);
const QColor kRule(0xD8, 0xE0, 0xEA);
const QColor kZebra(0xF8, 0xFA, 0xFC);

class ReportDocument
{
public:
    ReportDocument(const WorkshopController& workshop, const ReportPdfRules& rules, const ReportPdfOptions& options,
                   QString title, const QString& family)
        : workshop(workshop), rules(rules), logo(options.logo), title(std::move(title)),
          compact(options.paperWidthMm < 180), format(documentPageFormatForPaperWidthMm(options.paperWidthMm)),
          doc(format, family)
    {
        P = documentReceiptPrimaryColor(workshop);
        P.setAlpha(255);
        dark = mixed(P, QColor(0, 0, 0), 0.32);
        pale = mixed(P, QColor(255, 255, 255), 0.96);
        const double margin = (compact ? 8 : 12) * kMm;
        body = QRectF(margin, margin, format.widthPt - 2 * margin, format.heightPt - 2 * margin);
        printedAt = receiptPrintedAtText(workshop);
    }

    const WorkshopController& workshop;
    const ReportPdfRules& rules;
    const std::optional<QImage>& logo;
    QString title;
    bool compact;
    PrintPageFormat format;
    PdfDocument doc;
    QColor P, dark, pale;
    QRectF body;
    QString printedAt;

    double v(double a, double b) const { return compact ? a : b; }

    PdfTextStyle style(double size, bool bold = false, const QColor& colour = kInk,
                       Qt::Alignment align = Qt::AlignRight, int maxLines = 1) const
    {
        PdfTextStyle s;
        s.bold = bold;
        s.sizePt = size;
        s.colour = colour;
        s.alignment = align | Qt::AlignTop;
        s.maxLines = maxLines;
        s.lineHeight = 1.18;
        s.rightToLeft = true;
        return s;
    }

    static QString shown(const QString& text)
    {
        const QString t = text.trimmed();
        return t.isEmpty() ? QStringLiteral("-") : t;
    }

    // --- header band --------------------------------------------------------------------

    struct Contact
    {
        QString kind;
        QString text;
        bool ltr = false;
    };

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
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        s.rightToLeft = !ltr;
        return s;
    }

    double contactsHeight(double width) const
    {
        double h = 0;
        const double circle = v(14, 16);
        for (const Contact& c : contacts())
            h += std::max(circle, doc.textHeight(c.text, width - circle - 5, contactStyle(c.ltr))) + 4;
        return h;
    }

    double logoHeight() const { return logo ? v(34, 44) : v(30, 36); }

    double nameBlockHeight(double width) const
    {
        return logoHeight() + 4
            + doc.textHeight(shown(rules.identity().name), width, style(v(14, 18), true, dark, Qt::AlignHCenter, 2));
    }

    double badgeHeight(double width) const
    {
        const double inner = width - 2 * v(8, 10);
        return 2 * v(8, 11) + doc.textHeight(shown(title), inner, style(v(11, 14), true, Qt::white, Qt::AlignHCenter, 2))
            + 6 + doc.textHeight(printedLine(), inner, style(v(6.5, 7.5), false, Qt::white, Qt::AlignHCenter, 2));
    }

    QString printedLine() const { return rules.tr("وقت الطباعة", "Printed") + QStringLiteral(": ") + printedAt; }

    double rowHeight() const
    {
        const double w = body.width();
        return std::max({contactsHeight(0.3 * w), nameBlockHeight(0.4 * w), badgeHeight(0.3 * w)});
    }

    double headerHeight() const { return rowHeight() + 7 + 1 + 8; }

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
        const PdfTextStyle titleStyle = style(v(11, 14), true, Qt::white, Qt::AlignHCenter, 2);
        const double titleH = doc.textHeight(shown(title), inner, titleStyle);
        doc.text(QRectF(badge.left() + v(8, 10), by, inner, titleH), shown(title), titleStyle);
        by += titleH + 6;
        doc.text(QRectF(badge.left() + v(8, 10), by, inner, badge.bottom() - by), printedLine(),
                 style(v(6.5, 7.5), false, Qt::white, Qt::AlignHCenter, 2));

        PdfBoxStyle bar;
        bar.fill = P;
        bar.radiusPt = 0;
        doc.box(QRectF(body.left(), top + rowH + 7, body.width(), 1), bar);
    }

    // --- footer -------------------------------------------------------------------------

    double thankYouHeight() const
    {
        return 2 * v(4, 5)
            + doc.textHeight(receiptThankYouLine(workshop), body.width(), style(v(8.4, 10), true, Qt::white, Qt::AlignHCenter));
    }

    double footerHeight() const { return 3 + 0.7 + 3 + v(7, 8) * 1.18 + 4 + thankYouHeight(); }

    void drawFooter()
    {
        double y = body.bottom() - footerHeight() + 3;
        doc.line(QPointF(body.left(), y), QPointF(body.right(), y), kRule, 0.7);
        y += 0.7 + 3;
        const double lineH = v(7, 8) * 1.18;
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
    double titleBarHeight(const QString& heading) const
    {
        return 2 * v(5, 6) + doc.textHeight(shown(heading), body.width() - 2 * v(7, 9), headingStyle());
    }

    PdfTable pairsTable(const ReportPdfCard& card) const
    {
        PdfTable t;
        t.columnShares = {2.1 / 3.1, 1 / 3.1};
        t.cellInsetXPt = v(5, 7);
        t.cellInsetYPt = v(4, 5);
        t.ruleColour = kRule;
        t.rulePt = 0.45;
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
                const QString cell = card.table[r].value(c);
                row.cells.push_back(r == 0 ? PdfTableCell{shown(cell), style(v(7, 8.2), true, Qt::white, Qt::AlignHCenter, 100)}
                                           : PdfTableCell{shown(cell), style(v(6.8, 8), true, kInk, bodyAlign[c], 100)});
            }
            row.background = r == 0 ? dark : (r % 2 == 0 ? kZebra : QColor(Qt::white));
            t.rows.push_back(std::move(row));
        }
        return t;
    }

    PdfTextStyle stripStyle() const { return style(v(7.8, 9), true, kInk, Qt::AlignRight, 4); }
    double stripHeight(const QString& line) const
    {
        return 2 * v(5, 6) + doc.textHeight(shown(line), body.width() - 2 * v(7, 9), stripStyle());
    }

    double cardHeight(const ReportPdfCard& card) const
    {
        double h = titleBarHeight(card.heading);
        if (!card.table.empty()) {
            for (double row : doc.tableRowHeights(body.width(), gridTable(card)))
                h += row;
            return h;
        }
        if (!card.pairs.empty())
            for (double row : doc.tableRowHeights(body.width(), pairsTable(card)))
                h += row;
        for (const QString& strip : card.strips)
            h += stripHeight(strip);
        return h;
    }

    void drawCard(PdfPageFlow& flow, const ReportPdfCard& card)
    {
        const double h = cardHeight(card);
        const double top = flow.keepTogether(h);
        const QRectF box(body.left(), top, body.width(), h);
        PdfBoxStyle white;
        white.radiusPt = 5;
        doc.box(box, white);
        doc.pushRoundedClip(box, 5);
        const double barH = titleBarHeight(card.heading);
        PdfBoxStyle bar;
        bar.fill = pale;
        bar.radiusPt = 0;
        doc.box(QRectF(box.left(), top, box.width(), barH), bar);
        doc.text(QRectF(box.left() + v(7, 9), top + v(5, 6), box.width() - 2 * v(7, 9), barH - 2 * v(5, 6)),
                 shown(card.heading), headingStyle());
        double y = top + barH;
        if (!card.table.empty()) {
            const double th = doc.table(QRectF(box.left(), y, box.width(), 0), gridTable(card));
            doc.line(QPointF(box.left(), y), QPointF(box.right(), y), kRule, 0.55);
            y += th;
        } else {
            if (!card.pairs.empty())
                y += doc.table(QRectF(box.left(), y, box.width(), 0), pairsTable(card));
            for (const QString& strip : card.strips) {
                const double sh = stripHeight(strip);
                doc.line(QPointF(box.left(), y), QPointF(box.right(), y), kRule, 0.4);
                doc.text(QRectF(box.left() + v(7, 9), y + v(5, 6), box.width() - 2 * v(7, 9), sh - 2 * v(5, 6)),
                         shown(strip), stripStyle());
                y += sh;
            }
        }
        doc.popClip();
        PdfBoxStyle outline;
        outline.fill = QColor();
        outline.border = kRule;
        outline.borderPt = 0.7;
        outline.radiusPt = 5;
        doc.box(box, outline);
        flow.advance(h + 8);
    }

    QByteArray build(const std::vector<ReportPdfSection>& sections)
    {
        PdfPageFlow flow(doc, body, headerHeight(), footerHeight(), [this](PdfDocument&, int) { drawHeader(); },
                         [this](PdfDocument&, int) { drawFooter(); });
        for (const ReportPdfSection& section : sections)
            drawCard(flow, reportPdfCard(section));
        return doc.finish();
    }
};

} // namespace

QByteArray buildNativeReportPdf(const WorkshopController& workshop, const QString& text, const ReportPdfOptions& options)
{
    const QString family = loadReceiptPdfFonts();
    const ReportPdfRules rules(workshop);
    const std::vector<QStringList> blocks = splitReportBlocks(text, true);
    const QString title = rules.documentTitle(blocks, options.titleOverride);
    ReportDocument document(workshop, rules, options, title, family);
    return document.build(rules.sections(blocks));
}

QCoro::Task<QByteArray> buildNativeReportPdfAsync(const WorkshopController& workshop, QString text, int paperWidthMm,
                                                  QString titleOverride)
{
    QCoro::Task<std::optional<QByteArray>> load = loadWorkshopLogoPdfImage(workshop);
    const std::optional<QByteArray> bytes = co_await std::move(load);
    ReportPdfOptions options;
    options.paperWidthMm = paperWidthMm;
    options.titleOverride = titleOverride;
    if (bytes) {
        QImage logo = QImage::fromData(*bytes);
        if (!logo.isNull())
            options.logo = std::move(logo);
    }
    co_return buildNativeReportPdf(workshop, text, options);
}
