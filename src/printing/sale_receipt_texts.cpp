/*
 * Writes the two sale receipts as plain text and works out the figures of the cashier sale. Both
 * receipts open with the workshop header, add their own blocks and close with the same money tail.
 * The cashier sale's numbers come from joining it with its items and returns in the controller's
 * lists, the part sale's from an index over its own returns. Nothing is kept between calls, so
 * each one reads the lists as they are.
 */
#include "printing/sale_receipt_texts.h"

#include "core/number_date_format.h"
#include "core/workshop_controller.h"
#include "inventory/rules/sale_money.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/report_text.h"
#include "retail/engine/retail_sale_figures.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

QString tr(const WorkshopController& workshop, const char* ar, const char* en)
{
    return workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en));
}

QString row(const QString& label, const QString& value)
{
    return label + QStringLiteral(": ") + value;
}

// The name line is written in every case, while a missing phone or address leaves no empty line.
// The separator ends the block whichever of them are there.
void appendHeader(const WorkshopController& workshop, QStringList& out)
{
    const ReportWorkshopIdentity identity = reportWorkshopIdentity(workshop);
    out << identity.name;
    if (!identity.phone.isEmpty())
        out << row(tr(workshop, "هاتف الورشة", "Workshop phone"), identity.phone);
    if (!identity.address.isEmpty())
        out << identity.address;
    out << kReportSeparator;
}

// Steps shared by both receipts once the money is written: the return rows or the paid row,
// then what is left, the note, the thank-you, the print time and the product line.
void appendMoneyTail(const WorkshopController& workshop, QStringList& out, double returned, double net, double netPaid,
                     double cashRefunded, double paid, double remaining, const QString& note)
{
    // The branches use different arguments: net, netPaid and cashRefunded count only when
    // something was returned, paid only when nothing was. Callers pass them all and leave the
    // choice to this test.
    if (receiptShowsReturns(returned)) {
        out << row(tr(workshop, "قيمة المرتجع", "Returned value"), workshop.regional()->formatMoney(returned));
        out << row(tr(workshop, "صافي الفاتورة", "Net invoice"), workshop.regional()->formatMoney(net));
        out << row(tr(workshop, "المدفوع الصافي", "Net paid"), workshop.regional()->formatMoney(netPaid));
        if (cashRefunded > 0.001)
            out << row(tr(workshop, "مبلغ مسترد", "Cash refund"), workshop.regional()->formatMoney(cashRefunded));
    } else {
        out << row(tr(workshop, "المدفوع", "Paid"), workshop.regional()->formatMoney(paid));
    }
    out << row(tr(workshop, "المتبقي", "Remaining"), workshop.regional()->formatMoney(remaining));
    if (!note.trimmed().isEmpty())
        out << row(tr(workshop, "ملاحظة", "Note"), note.trimmed());
    out << tr(workshop, "شكراً لثقتكم، نرحب بكم دائماً", "Thank you for your trust, always welcome");
    out << receiptPrintedAtLine(workshop);
    out << kReportProductFooterEn;
}

// With 5 sold and 2 returned this gives "3/5", with none returned "5". More returned than sold
// stops at "0/5" instead of going negative.
QString quantityText(qint64 quantity, qint64 returned)
{
    if (returned <= 0)
        return QString::number(quantity);
    return QString::number(std::max<qint64>(quantity - returned, 0)) + QLatin1Char('/') + QString::number(quantity);
}

} // namespace

// A time stamp the formatter rejects with out_of_range gives an empty text, so the receipt is
// still built, with a blank date. Other exceptions pass through.
QString saleReceiptDateText(const WorkshopController& workshop, qint64 ms)
{
    try {
        return formatDateTimeWithClockFromMillis(ms, numberFormattingLocale(workshop.regional()->settings()));
    } catch (const std::out_of_range&) {
        return QString();
    }
}

// The returns are summed first because net total, net paid and remaining are all derived from
// those sums; the item lines follow. A sale without an id matches no returns and keeps both sums
// at zero.
RetailSaleReceiptFigures retailSaleReceiptFigures(const WorkshopController& workshop, const RetailSaleModel& sale)
{
    RetailSaleReceiptFigures f;
    RetailSaleFigures::ReturnSums sums;
    if (sale.id) {
        for (const RetailSaleReturnModel& r : workshop.lists().retail().retailSaleReturns())
            if (r.saleId == *sale.id) {
                sums.refund += r.refundAmount;
                sums.cashRefund += r.cashRefundAmount;
            }
    }
    f.returnedAmount = sums.refund;
    f.cashRefunded = sums.cashRefund;
    f.netTotal = RetailSaleFigures::netTotal(sale, sums);
    f.netPaid = RetailSaleFigures::effectivePaid(sale, sums);
    f.remaining = RetailSaleFigures::remaining(sale, sums);

    // Lines are numbered from 1 in the order this call returns, so the text and the PDF give an
    // item the same number.
    const std::vector<RetailSaleItemModel> items = RetailSaleFigures::saleItemsForRetailSale(workshop.lists().retail().retailSaleItems(), sale.id);
    const QString returnedWord = tr(workshop, "مرتجع", "Returned");
    int number = 0;
    for (const RetailSaleItemModel& item : items) {
        RetailSaleReceiptLine line;
        line.number = ++number;
        line.returned = RetailSaleFigures::retailSaleItemReturnedQuantity(workshop.lists().retail().retailSaleReturnItems(), item);
        // Three units at 10 with one returned: kept is 2, the quantity text "2/3", the amount 20,
        // and the item text ends in " (Returned: 1)". If more came back than was sold, kept stops
        // at 0 while returned holds the full count.
        line.kept = std::max<qint64>(item.quantity - line.returned, 0);
        line.itemText = item.productName;
        if (!item.productSku.trimmed().isEmpty())
            line.itemText += QStringLiteral(" - ") + row(QStringLiteral("SKU"), item.productSku.trimmed());
        if (line.returned > 0)
            line.itemText += QStringLiteral(" (") + row(returnedWord, QString::number(line.returned)) + QLatin1Char(')');
        line.quantityText = quantityText(item.quantity, line.returned);
        // The sale's discount is not spread over the lines, so their amounts need not add up to
        // the final total.
        line.amount = std::max(0.0, item.sellPrice * double(line.kept));
        f.lines.push_back(std::move(line));
    }
    return f;
}

// The text has four blocks with separators between them: workshop, sale, items and money. A blank
// customer name or phone drops its line, where the PDF prints a placeholder.
QString buildRetailSaleReceiptMessage(const WorkshopController& workshop, const RetailSaleModel& sale)
{
    const RetailSaleReceiptFigures f = retailSaleReceiptFigures(workshop, sale);
    QStringList out;
    appendHeader(workshop, out);
    out << tr(workshop, "وصل مبيعات", "Sales Receipt");
    out << row(tr(workshop, "رقم الوصل", "Receipt no"), sale.receiptNo);
    out << row(tr(workshop, "التاريخ", "Date"), saleReceiptDateText(workshop, sale.createdAt));
    if (!sale.customerName.trimmed().isEmpty())
        out << row(tr(workshop, "العميل", "Customer"), sale.customerName.trimmed());
    const QString phone = workshop.regional()->normalizePhoneNumber(sale.customerPhone);
    if (!phone.isEmpty())
        out << row(tr(workshop, "الهاتف", "Phone"), phone);
    out << row(tr(workshop, "عدد العناصر", "Items count"), QString::number(sale.itemsCount));
    out << kReportSeparator;
    out << QLatin1Char('[') + tr(workshop, "تفاصيل المنتجات", "Products details") + QLatin1Char(']');
    const QString bar = QStringLiteral(" | ");
    // An item is one line of four fields, such as "1 | Filter - SKU: A1 | 2/3 | " followed by the
    // amount.
    for (const RetailSaleReceiptLine& line : f.lines)
        out << QString::number(line.number) + bar + line.itemText + bar + line.quantityText + bar
                   + workshop.regional()->formatMoney(line.amount);
    if (f.lines.empty())
        out << tr(workshop, "لا توجد عناصر محفوظة لهذا الوصل", "No saved items for this receipt");
    out << kReportSeparator;
    out << row(tr(workshop, "الإجمالي قبل الخصم", "Subtotal"), workshop.regional()->formatMoney(sale.subtotal));
    out << row(tr(workshop, "الخصم", "Discount"), workshop.regional()->formatMoney(sale.discount));
    out << row(tr(workshop, "الإجمالي النهائي", "Final total"), workshop.regional()->formatMoney(sale.total));
    appendMoneyTail(workshop, out, f.returnedAmount, f.netTotal, f.netPaid, f.cashRefunded, sale.paidAmount,
                    f.remaining, sale.note);
    return out.join(QLatin1Char('\n'));
}

// The sale is a single item, so there is no list of lines. Item and buyer are printed even when
// blank, phone and invoice reference only when filled.
QString buildInventorySaleReceiptMessage(const WorkshopController& workshop, const InventorySaleModel& sale)
{
    // Only this sale's returns are summed: the receipt needs nothing of the others.
    std::vector<InventorySaleReturnModel> own;
    if (sale.id)
        for (const InventorySaleReturnModel& r : workshop.lists().stock().inventorySaleReturns())
            if (r.saleId == *sale.id)
                own.push_back(r);
    // Every returned or net figure below comes from this index, so quantity and money rest on the
    // same returns. For a sale without an id it is empty.
    const SaleReturnsIndex returns(own);
    QStringList out;
    appendHeader(workshop, out);
    out << tr(workshop, "وصل بيع قطعة", "Spare Sale Receipt");
    out << row(tr(workshop, "رقم الوصل", "Receipt no"), sale.receiptNo);
    out << row(tr(workshop, "التاريخ", "Date"), saleReceiptDateText(workshop, sale.soldAt));
    out << row(tr(workshop, "القطعة", "Item"), sale.itemName);
    out << row(tr(workshop, "المشتري", "Buyer"), sale.buyerName);
    const QString phone = workshop.regional()->normalizePhoneNumber(sale.buyerPhone);
    if (!phone.isEmpty())
        out << row(tr(workshop, "الهاتف", "Phone"), phone);
    if (!sale.invoiceNo.trimmed().isEmpty())
        out << row(tr(workshop, "مرجع الفاتورة", "Invoice ref"), sale.invoiceNo.trimmed());
    out << kReportSeparator;
    out << row(tr(workshop, "الكمية", "Qty"), quantityText(sale.quantity, returns.returnedQuantity(sale)));
    out << row(tr(workshop, "سعر الوحدة", "Unit price"), workshop.regional()->formatMoney(sale.sellUnitPrice));
    out << row(tr(workshop, "الإجمالي النهائي", "Final total"), workshop.regional()->formatMoney(sale.totalAmount));
    appendMoneyTail(workshop, out, returns.returnedAmount(sale), returns.netTotal(sale), returns.effectivePaid(sale),
                    returns.cashRefundedAmount(sale), sale.paidAmount, returns.remaining(sale), sale.note);
    return out.join(QLatin1Char('\n'));
}
