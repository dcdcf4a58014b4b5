/*
 * Turns a report's plain text into titled sections and cards and starts the drawing of its PDF.
 * The text is split into blocks; ReportPdfRules finds the document title in them, drops the lines
 * the page frame shows anyway and gives each remaining block a heading. reportPdfCard then settles
 * whether a section becomes a table or pairs with strips. buildNativeReportPdf runs these steps in
 * order and hands the sections to ReportPdfFrame, while the asynchronous entry first waits for the
 * logo and then calls it.
 */
#include "printing/report_pdf.h"

#include "core/workshop_controller.h"
#include "printing/document_receipt_pdf.h"
#include "printing/pdf_layout.h"
#include "printing/printer_sizes.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/report_pdf_frame.h"

#include <algorithm>

namespace {

// Arabic and English wording of each title. The constructor keeps one of the two, so a text is
// recognised only when its title is in the language the rules were built with.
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

// The titles are translated once here, while later calls to tr ask the workshop again; build new
// rules after a language change. The workshop is held by reference and must outlive the rules.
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

// "[Customer Report] Ali" becomes "Customer Report Ali" and "[Details]" becomes "Details". A line
// with no opening or no closing bracket comes back merely trimmed.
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
    // Empty cells are kept, so "a||b" gives three cells and later columns do not shift.
    QStringList cells = line.split(QLatin1Char('|'));
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

bool ReportPdfRules::isReportTitle(const QString& line) const
{
    const QString s = stripBracketTitle(line);
    // The space after the title keeps longer words out: "Customer Report Ali" matches, "Customer
    // Reports" does not.
    for (const QString& title : m_titles)
        if (s == title || s.startsWith(title + QLatin1Char(' ')))
            return true;
    return false;
}

// Recognises lines that repeat what the header band or footer prints: name, phone, address,
// product line and print time. sections() leaves them out of the cards.
bool ReportPdfRules::isMetaLine(const QString& line) const
{
    const QString t = line.trimmed();
    if (t == m_identity.name || isReportProductFooter(t))
        return true;
    if (!m_identity.phone.isEmpty()
        && t == tr("هاتف الورشة", "Workshop phone") + QStringLiteral(": ") + m_identity.phone)
        return true;
    // Without the check for an empty address, a blank line would match a workshop that has none.
    if (!m_identity.address.isEmpty() && t == m_identity.address)
        return true;
    const qsizetype colon = reportLabelColon(t);
    if (colon < 1)
        return false;
    const QString label = t.left(colon).trimmed();
    return label == tr("تاريخ ووقت الطباعة", "Printed at") || label == tr("تاريخ الطباعة", "Printed at")
        || label == tr("وقت الطباعة", "Printed");
}

// A non-blank override wins, then the first title line in block order, then the general word.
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
        // Depends on the sections kept so far, not on the block's position, so a skipped first
        // block leaves "Basic details" to the next one.
        section.heading = out.empty() ? tr("البيانات الأساسية", "Basic details") : tr("التفاصيل", "Details");
        if (lines.first().startsWith(QLatin1Char('['))) {
            // A bracketed heading with nothing under it gets no card.
            if (lines.size() == 1)
                continue;
            section.heading = stripBracketTitle(lines.first());
            lines.removeFirst();
        } else if (lines.size() >= 2 && reportLabelColon(lines.first()) < 1) {
            // An unbracketed first line serves as heading only when it has no label and other
            // lines follow. "Devices" above "Phone: 1" becomes the heading, while a lone "Devices"
            // stays a line under the default one.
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

// Two or more lines with at least five cells make the card a table, which then holds the first
// five cells of those lines only.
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
    // One such line is no table. Clearing it matters because cardLayout takes an empty table as
    // the sign for the pairs layout.
    card.table.clear();
    for (const QString& line : section.lines) {
        const qsizetype colon = reportLabelColon(line);
        // Text is needed on both sides of the colon: "Total: 50" is a pair, "Notes:" becomes a
        // strip.
        if (colon >= 1 && colon < line.size() - 1)
            card.pairs.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        else
            card.strips << line;
    }
    return card;
}

QByteArray buildNativeReportPdf(const WorkshopController& workshop, const QString& text, const ReportPdfOptions& options)
{
    const QString family = loadReceiptPdfFonts();
    const ReportPdfRules rules(workshop);
    const std::vector<QStringList> blocks = splitReportBlocks(text, true);
    const QString title = rules.documentTitle(blocks, options.titleOverride);
    // The frame keeps references to the rules and to the logo in the options, so both must live
    // until build returns.
    ReportPdfFrame document(workshop, rules, options, title, family);
    return document.build(rules.sections(blocks));
}

// The text and title are taken by value because the coroutine uses them after it has been
// suspended; the workshop is a reference and must stay alive until the task ends.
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
        // Bytes that do not decode as an image leave the logo unset, and the header then draws the
        // initials.
        if (!logo.isNull())
            options.logo = std::move(logo);
    }
    co_return buildNativeReportPdf(workshop, text, options);
}
