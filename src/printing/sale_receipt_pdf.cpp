/*
 * Draws the invoice of a cashier sale and turns a part sale's receipt text into a PDF. For the
 * invoice, the return sums and item lines are worked out once; then each block outside the table
 * measures its text, asks the page flow for that height, draws at the top it gets back and
 * advances. Measuring and drawing repeat the same widths, styles and paddings, so the two have to
 * change together. The async functions wait for the logo or for the report renderer.
 */
#include "printing/sale_receipt_pdf.h"

#include "printing/document_receipt_pdf.h"
#include "printing/report_pdf_frame.h"
#include "printing/sale_receipt_texts.h"

namespace {

// Lays out one invoice on a frame, a controller and a sale held by reference, all of which have to
// outlive it. The figures are its own copy, read in the constructor. One object serves one
// build(), because that finishes the shared document.
class RetailInvoice
{
public:
    RetailInvoice(ReportPdfFrame& frame, const WorkshopController& workshop, const RetailSaleModel& sale)
        : f(frame), doc(frame.doc), workshop(workshop), sale(sale), figures(retailSaleReceiptFigures(workshop, sale))
    {
    }

    QString tr(const char* ar, const char* en) const { return workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en)); }
    double v(double a, double b) const { return f.v(a, b); }

    // --- the info boxes ---------------------------------------------------------------------

    using Entries = std::vector<std::pair<QString, QString>>;

    // Label and value sit side by side, so the row is as tall as the taller one plus 2.3 above and
    // below. With an inner width of 180 and a label column of 60, the value wraps within 180 - 60
    // - 4 = 116; drawInfoBox has to use the same split.
    double infoRowHeight(const std::pair<QString, QString>& entry, double inner) const
    {
        const double labelW = v(60, 78);
        const double label = doc.textHeight(entry.first, labelW, f.style(v(7.5, 8.5), true, kMuted));
        const double value = doc.textHeight(ReportPdfFrame::shown(entry.second), inner - labelW - 4,
                                            f.style(v(8, 9), true, kInk, Qt::AlignRight, 2));
        return std::max(label, value) + 2 * 2.3;
    }

    // Adds up what drawInfoBox spends: 8 above and 8 below the content, the wrapped title, a gap
    // of 5 and the rows. The 16 off the width is the inset of 8 on either side.
    double infoBoxHeight(const QString& title, const Entries& entries, double width) const
    {
        const double inner = width - 16;
        double h = 16 + doc.textHeight(title, inner, f.style(v(10, 11.5), true, f.dark)) + 5;
        for (const auto& e : entries)
            h += infoRowHeight(e, inner);
        return h;
    }

    void drawInfoBox(const QRectF& box, const QString& title, const Entries& entries)
    {
        PdfBoxStyle frameStyle;
        frameStyle.border = kRule;
        frameStyle.radiusPt = 5;
        doc.box(box, frameStyle);
        const double inner = box.width() - 16;
        const double x = box.left() + 8;
        double y = box.top() + 8;
        const PdfTextStyle titleStyle = f.style(v(10, 11.5), true, f.dark);
        const double titleH = doc.textHeight(title, inner, titleStyle);
        doc.text(QRectF(x, y, inner, titleH), title, titleStyle);
        y += titleH + 5;
        const double labelW = v(60, 78);
        for (const auto& e : entries) {
            const double h = infoRowHeight(e, inner);
            doc.text(QRectF(x + inner - labelW, y + 2.3, labelW, h - 4.6), e.first, f.style(v(7.5, 8.5), true, kMuted));
            doc.text(QRectF(x, y + 2.3, inner - labelW - 4, h - 4.6), ReportPdfFrame::shown(e.second),
                     f.style(v(8, 9), true, kInk, Qt::AlignRight, 2));
            y += h;
        }
    }

    // The boxes share the row with a gap of 8: a flow 408 wide gives each 200, and the invoice box
    // starts 208 from the left, with the customer box before it. Both take the taller height so
    // that their bottoms line up.
    void detailsRow(PdfPageFlow& flow)
    {
        const double width = (flow.width() - 8) / 2;
        const Entries invoice{{tr("رقم الوصل", "Receipt no"), sale.receiptNo},
                              {tr("التاريخ", "Date"), saleReceiptDateText(workshop, sale.createdAt)},
                              {tr("عدد العناصر", "Items count"), QString::number(sale.itemsCount)}};
        const QString phone = workshop.regional()->normalizePhoneNumber(sale.customerPhone);
        const Entries customer{
            {tr("العميل", "Customer"), sale.customerName.trimmed().isEmpty() ? tr("زبون نقدي", "Walk-in customer")
                                                                               : sale.customerName.trimmed()},
            {tr("الهاتف", "Phone"), phone.isEmpty() ? tr("لا يوجد", "None") : phone}};
        const QString invoiceTitle = tr("بيانات الفاتورة", "Invoice details");
        const QString customerTitle = tr("بيانات العميل", "Customer details");
        const double h = std::max(infoBoxHeight(invoiceTitle, invoice, width), infoBoxHeight(customerTitle, customer, width));
        const double top = flow.keepTogether(h);
        drawInfoBox(QRectF(flow.left() + width + 8, top, width, h), invoiceTitle, invoice);
        drawInfoBox(QRectF(flow.left(), top, width, h), customerTitle, customer);
        flow.advance(h);
    }

    // --- the items --------------------------------------------------------------------------

    void heading(PdfPageFlow& flow)
    {
        const PdfTextStyle s = f.style(v(11, 13), true, f.dark);
        const QString text = tr("تفاصيل المواد", "Items details");
        const double h = doc.textHeight(text, flow.width(), s);
        // The heading stays with the table's first rows.
        const double top = flow.keepTogether(h + 5 + v(40, 46));
        doc.text(QRectF(flow.left(), top, flow.width(), h), text, s);
        // Only the heading and its gap are used up. The extra 40 or 46 asked for above just brings
        // the page break forward, and the table takes that room.
        flow.advance(h + 5);
    }

    void salesTable(PdfPageFlow& flow)
    {
        if (figures.lines.empty()) {
            const QString text = tr("لا توجد عناصر محفوظة لهذا الوصل", "No saved items for this receipt");
            PdfTextStyle s = f.style(10, true, kMuted, Qt::AlignHCenter);
            const double h = doc.textHeight(text, flow.width() - 20, s) + 20;
            const double top = flow.keepTogether(h);
            PdfBoxStyle b;
            b.border = kRule;
            b.radiusPt = 5;
            doc.box(QRectF(flow.left(), top, flow.width(), h), b);
            doc.text(QRectF(flow.left() + 10, top + 10, flow.width() - 20, h - 20), text, s);
            flow.advance(h);
            return;
        }
        PdfTable t;
        const double weights[] = {1.25, 0.75, 3.0, 0.7};
        // The shares are the weights over their sum of 5.7, so they add up to 1: the item column
        // gets 3.0 / 5.7, about 53 percent. A changed weight has to be changed in this sum too,
        // and every row lists its cells in the same order.
        const double total = 1.25 + 0.75 + 3.0 + 0.7;
        for (double w : weights)
            t.columnShares.push_back(w / total);
        t.cellInsetXPt = v(4, 6);
        t.cellInsetYPt = v(4, 5);
        t.ruleColour = kRule;
        t.rulePt = 0.45;
        const auto cell = [&](const QString& text, bool head, Qt::Alignment align) {
            PdfTextStyle s = head ? f.style(v(7.8, 9.2), true, Qt::white, Qt::AlignHCenter, 100)
                                  : f.style(v(7.4, 8.6), true, kInk, align, 100);
            s.lineHeight = 1.18;
            return PdfTableCell{text, s};
        };
        PdfTableRow head;
        head.background = f.dark;
        head.cells = {cell(tr("السعر", "Price"), true, Qt::AlignHCenter), cell(tr("الكمية", "Qty"), true, Qt::AlignHCenter),
                      cell(tr("المادة", "Item"), true, Qt::AlignHCenter), cell(tr("التسلسل", "#"), true, Qt::AlignHCenter)};
        t.rows.push_back(head);
        for (size_t i = 0; i < figures.lines.size(); ++i) {
            const RetailSaleReceiptLine& line = figures.lines[i];
            PdfTableRow row;
            row.background = i % 2 == 0 ? QColor(Qt::white) : kZebra;
            row.cells = {cell(workshop.regional()->formatMoney(line.amount), false, Qt::AlignHCenter),
                         cell(line.quantityText, false, Qt::AlignHCenter), cell(line.itemText, false, Qt::AlignRight),
                         cell(QString::number(line.number), false, Qt::AlignHCenter)};
            t.rows.push_back(std::move(row));
        }
        // The 1 is the number of leading rows repeated on continued pages, which is why the head
        // row is pushed before the lines.
        flow.flowTable(t, 1);
    }

    // --- the money --------------------------------------------------------------------------

    struct SummaryRow
    {
        QString label;
        double amount = 0;
        bool total = false;
    };

    // Subtotal, discount and final total are the sale's stored amounts, not reduced by returns;
    // the rows after them show what the returns changed. Without returns there are five rows, with
    // returns seven, or eight when cash was refunded.
    std::vector<SummaryRow> summaryRows() const
    {
        std::vector<SummaryRow> rows{{tr("الإجمالي قبل الخصم", "Subtotal"), sale.subtotal},
                                     {tr("الخصم", "Discount"), sale.discount},
                                     {tr("الإجمالي النهائي", "Final total"), sale.total}};
        if (receiptShowsReturns(figures.returnedAmount)) {
            rows.push_back({tr("قيمة المرتجع", "Returned value"), figures.returnedAmount});
            rows.push_back({tr("صافي الفاتورة", "Net invoice"), figures.netTotal, true});
            rows.push_back({tr("المدفوع الصافي", "Net paid"), figures.netPaid});
            // A return with no cash part gets no refund row, and the margin of 0.001 keeps a
            // floating-point remainder from printing one.
            if (figures.cashRefunded > 0.001)
                rows.push_back({tr("مبلغ مسترد", "Cash refund"), figures.cashRefunded});
        } else {
            rows.push_back({tr("المدفوع", "Paid"), sale.paidAmount});
        }
        rows.push_back({tr("المتبقي", "Remaining"), figures.remaining, true});
        return rows;
    }

    double summaryRowHeight(const SummaryRow& row, double width) const
    {
        const double label = doc.textHeight(row.label, width - 16, f.style(v(8, 9), true, kMuted));
        const double amount = doc.textHeight(workshop.regional()->formatMoney(row.amount), width - 16,
                                             f.style(v(8.5, 10), true, kInk, Qt::AlignLeft));
        return std::max(label, amount) + 9;
    }

    void financialSummary(PdfPageFlow& flow)
    {
        const double width = std::min(v(210, 250), flow.width());
        const std::vector<SummaryRow> rows = summaryRows();
        double h = 0;
        for (const SummaryRow& r : rows)
            h += summaryRowHeight(r, width);
        const double top = flow.keepTogether(h);
        const QRectF box(flow.left(), top, width, h);
        PdfBoxStyle white;
        white.radiusPt = 5;
        doc.box(box, white);
        // The row bands are square-cornered and span the full width; the clip cuts them to the
        // rounded box. It has to be popped before the outline and the note, or those would be cut
        // as well.
        doc.pushRoundedClip(box, 5);
        double y = top;
        for (const SummaryRow& r : rows) {
            const double rh = summaryRowHeight(r, width);
            PdfBoxStyle band;
            band.fill = r.total ? f.pale : QColor(Qt::white);
            band.radiusPt = 0;
            doc.box(QRectF(box.left(), y, width, rh), band);
            const QString amount = workshop.regional()->formatMoney(r.amount);
            PdfTextStyle amountStyle = f.style(v(8.5, 10), true, r.total ? f.dark : kInk, Qt::AlignLeft);
            amountStyle.rightToLeft = false;
            // The amount gets its own width plus 1 and the label the rest. In a box 210 wide, an
            // amount measuring 59 takes 60; the label then starts at 8 + 60 + 8 = 76 and is 210 -
            // 24 - 60 = 126 wide, ending 8 short of the edge.
            const double amountW = std::min(doc.textWidth(amount, amountStyle) + 1, width - 16);
            doc.text(QRectF(box.left() + 8, y + 4.5, amountW, rh - 9), amount, amountStyle);
            doc.text(QRectF(box.left() + 8 + amountW + 8, y + 4.5, width - 24 - amountW, rh - 9), r.label,
                     f.style(v(8, 9), true, r.total ? f.dark : kMuted));
            y += rh;
        }
        doc.popClip();
        PdfBoxStyle outline;
        // An invalid colour means no fill here: the outline is drawn after the rows, and a filled
        // box would cover them.
        outline.fill = QColor();
        outline.border = f.P;
        outline.borderPt = 0.7;
        outline.radiusPt = 5;
        doc.box(box, outline);
        flow.advance(h);
    }

    // A blank note adds nothing, not even the gap of 8, because it is checked before the first
    // advance.
    void noteBox(PdfPageFlow& flow)
    {
        const QString note = sale.note.trimmed();
        if (note.isEmpty())
            return;
        flow.advance(8);
        const QString text = tr("ملاحظة", "Note") + QStringLiteral(": ") + note;
        const PdfTextStyle s = f.style(v(8, 9), true, kInk, Qt::AlignRight, 3);
        const double h = doc.textHeight(text, flow.width() - 16, s) + 16;
        const double top = flow.keepTogether(h);
        PdfBoxStyle b;
        b.fill = kZebra;
        b.border = kRule;
        b.radiusPt = 5;
        doc.box(QRectF(flow.left(), top, flow.width(), h), b);
        doc.text(QRectF(flow.left() + 8, top + 8, flow.width() - 16, h - 16), text, s);
        flow.advance(h);
    }

    // The order of calls is the order on paper, as each section starts where the one before it
    // advanced to. The flow's header and footer callbacks draw through the frame, so its badge has
    // to be set before this runs.
    QByteArray build()
    {
        PdfPageFlow flow(doc, f.body, f.headerHeight(), f.footerHeight(), [this](PdfDocument&, int) { f.drawHeader(); },
                         [this](PdfDocument&, int) { f.drawFooter(); });
        detailsRow(flow);
        flow.advance(10);
        heading(flow);
        salesTable(flow);
        flow.advance(10);
        financialSummary(flow);
        noteBox(flow);
        return doc.finish();
    }

private:
    ReportPdfFrame& f;
    PdfDocument& doc;
    const WorkshopController& workshop;
    const RetailSaleModel& sale;
    RetailSaleReceiptFigures figures;
};

} // namespace

// The fonts are loaded first because the frame needs their family name. The rules, options and
// frame are locals that live until build() has returned the bytes.
QByteArray buildRetailSaleReceiptPdf(const WorkshopController& workshop, const RetailSaleModel& sale, int paperWidthMm,
                                     const std::optional<QImage>& logo)
{
    const QString family = loadReceiptPdfFonts();
    const ReportPdfRules rules(workshop);
    ReportPdfOptions options;
    options.paperWidthMm = paperWidthMm;
    options.logo = logo;
    ReportPdfFrame frame(workshop, rules, options, workshop.tr(QStringLiteral("فاتورة مبيعات"), QStringLiteral("Sales Invoice")),
                         family);
    frame.badgeReceiptNo = sale.receiptNo;
    RetailInvoice invoice(frame, workshop, sale);
    return invoice.build();
}

// The sale is taken by value, so the coroutine keeps its own copy across the wait; the controller
// is only referenced and has to live until the task ends. The returns are read after the wait, as
// they stand then.
QCoro::Task<QByteArray> buildRetailSaleReceiptPdfAsync(const WorkshopController& workshop, RetailSaleModel sale,
                                                       int paperWidthMm)
{
    QCoro::Task<std::optional<QByteArray>> load = loadWorkshopLogoPdfImage(workshop);
    const std::optional<QByteArray> bytes = co_await std::move(load);
    std::optional<QImage> logo;
    if (bytes) {
        // Bytes that do not decode give a null image and count as no logo, so the invoice is still
        // made.
        QImage decoded = QImage::fromData(*bytes);
        if (!decoded.isNull())
            logo = std::move(decoded);
    }
    co_return buildRetailSaleReceiptPdf(workshop, sale, paperWidthMm, logo);
}

// The text is complete before the wait, so returns recorded while the PDF is being made do not
// reach it. The title is passed in rather than left to the renderer.
QCoro::Task<QByteArray> buildInventorySaleReceiptPdfAsync(const WorkshopController& workshop, InventorySaleModel sale,
                                                          int paperWidthMm)
{
    const QString text = buildInventorySaleReceiptMessage(workshop, sale);
    QCoro::Task<QByteArray> pdf = buildNativeReportPdfAsync(
        workshop, text, paperWidthMm, workshop.tr(QStringLiteral("وصل بيع قطعة"), QStringLiteral("Spare Sale Receipt")));
    co_return co_await std::move(pdf);
}
