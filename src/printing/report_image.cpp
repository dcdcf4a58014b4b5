/*
 * Turns a plain-text report into one raster image. The text is split into blocks, ReportImageRules
 * finds the title, drops workshop, print-time and product footer lines, and gives each remaining
 * card a heading and a kind. drawReportImage then runs the same layout twice: first without a
 * painter, to learn the height and how many cards fit, then on an image of that height. Both
 * passes must take the same decisions, so settings that affect layout belong before the header is
 * drawn. ReportPageModel does the page arithmetic that keeps cards off the cuts.
 */
#include "printing/report_image.h"
#include "printing/report_image_renderer.h"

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
    // Blank cells are dropped, so a border "|" at either end adds nothing. The fixed columns are
    // counted from both ends and what lies between is the item: "1 | Cable | USB | 2 | 50" gives
    // sequence 1, item "Cable | USB", quantity 2 and price 50.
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
    // Starts as five empty strings, so a line of four cells leaves the last one empty. Cells after
    // the fifth are ignored.
    std::array<QString, 5> cells;
    for (qsizetype i = 0; i < 5 && i < pieces.size(); ++i)
        cells[size_t(i)] = pieces.at(i).trimmed();
    return cells;
}

// --- line classes ----------------------------------------------------------------------------

namespace {

// Order matters: the ReportImageRules constructor picks the shortage titles by position, rows 4 to
// 6 counted from zero. A title inserted before them shifts that range.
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

// The titles are put into the workshop's language once, here, while the other rules call tr at
// each use. An object kept across a language change would mix the two. The workshop is held by
// reference and must outlive this object.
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

// Three shapes are handled: "[Parts]" gives "Parts", "[Parts] May" gives "Parts May", and "[Parts"
// with no closing bracket comes back trimmed but otherwise unchanged.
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
    // The blank after the title keeps a longer word from matching: "Customer Report 7" is a title,
    // "Customer Reports" is not.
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

// The colon needs text on both sides: "Notes:" ends with it and is drawn as a plain line.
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

// Each group yields at most one card. Its first line is the report title, which is dropped, or a
// heading, or already a row. A group left with nothing to draw makes no card, so a heading does
// not stand alone.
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
            // A line without a colon becomes the heading only when another line follows. "Checked
            // twice" above "Price: 50" is a heading, but on its own it stays a row.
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
        // Only a later card whose heading is the general "Details" is renamed, and one financial
        // line among its rows is enough: "Note: ok" with "Paid: 50" becomes a financial summary.
        if (!out.empty() && section.heading == details
            && std::any_of(rows.begin(), rows.end(), [&](const QString& l) { return isFinancialSummaryLine(l); }))
            section.heading = tr("الملخص المالي", "Financial summary");
        if (sales && section.heading == tr("تفاصيل المنتجات", "Products details"))
            section.kind = ReportImageSection::Kind::SalesItems;
        else if (shortage && std::any_of(lines.begin(), lines.end(), [](const QString& l) {
                     return parseInventoryShortageTableLine(l.trimmed()).has_value();
                 }))
            section.kind = ReportImageSection::Kind::Shortage;
        // The lines go on without the row filter applied, so the drawing code has to skip titles
        // and blank lines itself, as drawSection does.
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

// Example with pages of 1000, margin 20 and scale 1: the usable band is 20 to 980, with 72 kept
// free at its bottom. A card 300 high at 600 needs 972 and stays; at 650 it needs 1022, so it
// starts at 1020 on the next page. A card too tall for an empty page stays and crosses the cut.
double ReportPageModel::placeCard(double y, double height) const
{
    if (!paged())
        return y;
    const double top = pageTop(y);
    const double bottom = pageBottom(y);
    const double reserve = 72 * scale;
    if (height > bottom - top - reserve)
        return y;
    // The slack of 12 leaves a card that already starts at a page's top in place, since the next
    // page offers no more room.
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
    // Grows with the text between two limits: 100 lines give 132 * 68 = 8976 pixels, 94 lines or
    // fewer get 8600, and from 910 lines on the result stays at 64000.
    return std::clamp((reportLineCount(text) + 32) * 68, 8600, 64000);
}

// --- drawing ---------------------------------------------------------------------------------

namespace {

// Measures by running the method that also paints, so the two cannot drift apart. The renderer
// must have no painter, or the card would land on the image. y is put back because drawing a card
// advances it.
double sectionHeight(ReportImageDrawing::Renderer& measure, const ReportImageSection& section)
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
        ReportImageDrawing::Renderer r(rules, options, title, printedAt, out.heightCapPx, painter);
        r.rtl = workshop.isArabicLanguage();
        r.factor = r.rtl ? 1.28 : 1.18;
        r.blocks = painter ? &out.blocks : nullptr;
        r.P = documentReceiptPrimaryColor(workshop);
        r.dark = ReportImageDrawing::mixed(r.P, QColor(0, 0, 0, 255), 0.34);
        r.light = ReportImageDrawing::mixed(r.P, QColor(255, 255, 255, 255), 0.90);
        r.lightest = ReportImageDrawing::mixed(r.P, QColor(255, 255, 255, 255), 0.965);
        r.drawHeader();
        for (size_t i = 0; i < sections.size(); ++i) {
            const ReportImageSection& section = sections[i];
            // A card that would run past the limit, with the footer below it, is left out with
            // all after it; the caller tells the user how many.
            ReportImageDrawing::Renderer measure = r;
            measure.p = nullptr;
            measure.blocks = nullptr;
            const double height = sectionHeight(measure, section);
            // Stopping at the first refused card keeps the report's order without holes: if the
            // fourth of five is refused, i is 3 and 5 - 3 = 2 are counted, even if the fifth would
            // have fitted.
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
        // Rounds up to whole pages: content ending at 2350 with pages of 1000 gives 3000. The
        // clamp below comes last, so the cap outranks the rounding.
        if (r.page.paged())
            H = std::max(std::ceil(H / r.page.pageHeight), 1.0) * r.page.pageHeight;
        return std::clamp(int(std::ceil(H)), 220, out.heightCapPx);
    };

    int leftOut = 0;
    const int height = run(nullptr, &leftOut);
    QImage image(options.rasterWidthPx, height, QImage::Format_RGB32);
    // QImage is null when its memory cannot be had. The result then still carries the cap and page
    // height, but sectionsLeftOut keeps its default of 0.
    if (image.isNull())
        return out;
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    // A new QImage has undefined pixels and the wash is translucent, so it needs this opaque base
    // to blend with.
    image.fill(Qt::white);
    {
        // The painter has its own block because it must end before the image is moved into the
        // result.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QColor wash = ReportImageDrawing::kWash;
        wash.setAlphaF(0.58);
        painter.fillRect(image.rect(), wash);
        int ignored = 0;
        run(&painter, &ignored);
    }
    out.sectionsLeftOut = leftOut;
    out.image = std::move(image);
    return out;
}
