/*
 * Checks retail and spare-part sale receipts in three forms: plain message text, PDF pages read
 * back through pdfinfo and pdftotext, and jobs captured from a private CUPS queue. The fixtures
 * stack up in that order, each inheriting the last, so a print test can also use the PDF readers
 * and the row builders. Where a test needs stored rows it inserts them directly, calls loadData()
 * and only then builds the receipt, while the sale itself is passed in as a model. A final
 * parameterised test makes sample pictures per language when an environment variable names a
 * folder.
 */
#include "receipt_fixture.h"

#include "data/app_database.h"
#include "data/retail_sale_store.h"
#include "printing/report_printing.h"
#include "printing/sale_receipt_pdf.h"
#include "printing/sale_receipt_texts.h"
#include "printing/stock_printing.h"
#include "support/required_part.h"
#include "support/cups_scheduler.h"
#include "support/named_case.h"
#include "support/scripted_report_messages.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Turns UTF-8 bytes into a QString at run time, used here for the Arabic texts. The parenthesis
// matters: u8 written directly against a quote would be the C++ literal prefix and not a call to
// this function.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Rows written straight into the store, then the lists loaded as the application loads them.
template <typename T>
void insertRow(const QString& table, const T& record)
{
    // Names, marks and values are filled in the same loop, so position i means the same column in
    // each. A row with columns id and name becomes INSERT INTO t (id,name) VALUES (?,?) with two
    // bound values. Table and column names cannot be bound and are joined into the text, so pass
    // literals for the table.
    const SqlRow row = record.toMap();
    QStringList names;
    QStringList marks;
    std::vector<SqlValue> values;
    for (int i = 0; i < row.size(); ++i) {
        names << row.name(i);
        marks << QStringLiteral("?");
        values.push_back(row.value(i));
    }
    AppDatabase::instance().database().execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                                                   + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                                                   + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                               values);
}

// Milliseconds since the epoch. The expected dates and the ordering offsets below are counted from
// it, so changing it also means changing the literal dates in the exact-text test.
constexpr qint64 kSoldAt = 1'765'800'000'000;  // 2025/12/15 12:00 UTC

// Shared base for the tests here: a workshop with a name but no phone or address, the two printing
// services, and builders for sale, line and return rows whose ids link up by default.
class SaleReceipts : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because the services below are built from the operations and
        // printers it provides.
        ReceiptFixture::SetUp();
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Point"));
        // An empty phone and an address of blanks are two ways of having nothing to show. The
        // exact retail text expects no line for either, with the rule following directly under the
        // workshop name.
        workshop().saveSetting(Setting::workshopPhone, QStringLiteral(""));
        workshop().saveSetting(Setting::workshopAddress, QStringLiteral("  "));
        reports = std::make_unique<ReportPrinting>(workshop(), *operations, *printers);
        // Takes a reference to the object behind reports, so reports has to be created first.
        prints = std::make_unique<StockPrinting>(workshop(), *operations, *printers, *reports);
    }
    void TearDown() override
    {
        // Released in the reverse order of creation: prints refers to *reports, and both refer to
        // parts of the base fixture, which is torn down last.
        prints.reset();
        reports.reset();
        ReceiptFixture::TearDown();
    }

    static RetailSaleModel retailSale(qint64 id = 1)
    {
        // A fully paid sale of 3 units at 30000 without discount, customer or note. Tests change
        // just the fields they are about. Nothing is stored here, so a test that needs the row in
        // retail_sales inserts it itself.
        RetailSaleModel s;
        s.id = id;
        s.receiptNo = QStringLiteral("00550001");
        s.itemsCount = 3;
        s.subtotal = 30000;
        s.discount = 0;
        s.total = 30000;
        s.paidAmount = 30000;
        s.createdAt = kSoldAt;
        return s;
    }
    static RetailSaleItemModel line(qint64 id, qint64 saleId, const QString& name, const QString& sku, qint64 quantity,
                                    double price, qint64 at = kSoldAt)
    {
        // The product id is fixed at 1, so a test that restocks must store a product with that id.
        // lineTotal is derived from price and quantity: 3 at 10000 gives 30000, matching the
        // subtotal of retailSale(). Pass a different time in at to control the order of lines.
        RetailSaleItemModel l;
        l.id = id;
        l.saleId = saleId;
        l.productId = 1;
        l.productName = name;
        l.productSku = sku;
        l.quantity = quantity;
        l.sellPrice = price;
        l.lineTotal = price * double(quantity);
        l.createdAt = at;
        return l;
    }
    static RetailSaleReturnModel saleReturn(qint64 id, qint64 saleId, double refund, double cash)
    {
        // The refund is the value of the returned goods and the cash is the part handed back; the
        // two are set apart because the receipt reports them on separate lines. The return is
        // dated one second after the sale.
        RetailSaleReturnModel r;
        r.id = id;
        r.saleId = saleId;
        r.refundAmount = refund;
        r.cashRefundAmount = cash;
        r.createdAt = kSoldAt + 1000;
        return r;
    }
    static RetailSaleReturnItemModel returnItem(qint64 id, qint64 returnId, qint64 saleItemId, qint64 quantity)
    {
        // Points at the sale line through saleItemId, not at the product, and at its return
        // through returnId. Both ids must match inserted rows for the units to be counted against
        // the right line.
        RetailSaleReturnItemModel r;
        r.id = id;
        r.returnId = returnId;
        r.saleItemId = saleItemId;
        r.quantity = quantity;
        r.createdAt = kSoldAt + 1000;
        return r;
    }

    // Declared before prints, which keeps a reference to the object it owns.
    std::unique_ptr<ReportPrinting> reports;
    std::unique_ptr<StockPrinting> prints;
};

// --- the receipt texts -------------------------------------------------------------------------

TEST_F(SaleReceipts, TheRetailReceiptTextIsExact)
{
    // One minute after the sale, so the printing time (12:01) can be told apart from the sale date
    // (12:00) in the expected lines.
    clock.set(kSoldAt + 60'000);
    const RetailSaleModel sale = [] {
        RetailSaleModel s = retailSale();
        s.customerName = QStringLiteral("  Sara  ");
        s.customerPhone = QStringLiteral("07701234567");
        s.discount = 2000;
        s.total = 28000;
        s.paidAmount = 20000;
        s.note = QStringLiteral(" gift wrap ");
        return s;
    }();
    // The amounts work out as follows: 30000 less the 2000 discount is 28000; less the 10000
    // returned is a net invoice of 18000. Paid is 20000 and no cash went back, so net paid stays
    // 20000. That exceeds 18000, and the remaining amount is shown as 0, not as -2000.
    insertRow(QStringLiteral("retail_sales"), sale);
    insertRow(QStringLiteral("retail_sale_items"), line(1, 1, QStringLiteral("Cable"), QStringLiteral(" C-1 "), 3, 10000));
    insertRow(QStringLiteral("retail_sale_returns"), saleReturn(1, 1, 10000, 0));
    insertRow(QStringLiteral("retail_sale_return_items"), returnItem(1, 1, 1, 1));
    workshop().loadData();

    const QString text = buildRetailSaleReceiptMessage(workshop(), sale);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Phone and money are formatted by the workshop's own regional rules, so the test fixes the
    // wording and order of the lines without also fixing the number format. The customer name, SKU
    // and note carry outer blanks in the input and must come out trimmed.
    const QString phone = workshop().regional()->normalizePhoneNumber(sale.customerPhone);
    // Used for the product line: one of 3 units came back, so 2 kept units at 10000 make 20000.
    const QString money = workshop().regional()->formatMoney(20000);
    const QStringList expected{
        QStringLiteral("Fix Point"),
        QStringLiteral("----------------"),
        QStringLiteral("Sales Receipt"),
        QStringLiteral("Receipt no: 00550001"),
        QStringLiteral("Date: 2025/12/15 12:00"),
        QStringLiteral("Customer: Sara"),
        QStringLiteral("Phone: ") + phone,
        QStringLiteral("Items count: 3"),
        QStringLiteral("----------------"),
        QStringLiteral("[Products details]"),
        QStringLiteral("1 | Cable - SKU: C-1 (Returned: 1) | 2/3 | ") + money,
        QStringLiteral("----------------"),
        QStringLiteral("Subtotal: ") + workshop().regional()->formatMoney(30000),
        QStringLiteral("Discount: ") + workshop().regional()->formatMoney(2000),
        QStringLiteral("Final total: ") + workshop().regional()->formatMoney(28000),
        QStringLiteral("Returned value: ") + workshop().regional()->formatMoney(10000),
        QStringLiteral("Net invoice: ") + workshop().regional()->formatMoney(18000),
        QStringLiteral("Net paid: ") + workshop().regional()->formatMoney(20000),
        QStringLiteral("Remaining: ") + workshop().regional()->formatMoney(0),
        QStringLiteral("Note: gift wrap"),
        QStringLiteral("Thank you for your trust, always welcome"),
        QStringLiteral("Printed at: 2025/12/15 12:01"),
        QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez"),
    };
    EXPECT_EQ(lines, expected) << text.toStdString();
    // The expected phone line is built from the same normalised value, so an empty result would
    // match on both sides; this check rules that out.
    EXPECT_FALSE(phone.isEmpty());
}

// One row of the table below. The base holds the case name, which is why each initialiser starts
// with its own inner braces.
struct RetailTextCase : NamedCase
{
    QString customerName;
    QString sku;
    // Zero means that no return is stored, and the two amounts after it are then ignored.
    qint64 returnedUnits;     // of the one line of 3
    double returnedAmount;
    double cashRefund;
    // Fragments matched with case, so "Paid: " is not found inside "Net paid: ". A label can
    // therefore be required or forbidden without mixing up the two.
    QStringList present;
    QStringList absent;
};

// The cases sit on both sides of each condition. A returned value of 0.001 still counts as none
// and keeps the plain "Paid: " label, while 0.002 brings in the returned value, net invoice and
// net paid lines. A cash refund of 0.001 is likewise left out. In the threshold cases one unit is
// still returned, so the product line charges 2 units even when the returned value is not shown.
const RetailTextCase kRetailTexts[] = {
    {{"NoCustomer"}, QStringLiteral("  "), QStringLiteral("S9"), 0, 0, 0,
     {QStringLiteral("1 | Cable - SKU: S9 | 3 | "), QStringLiteral("Paid: ")},
     {QStringLiteral("Customer:"), QStringLiteral("Phone:"), QStringLiteral("Returned value")}},
    {{"AllReturned"}, QStringLiteral("Ali"), QString(), 3, 30000, 30000,
     {QStringLiteral("Customer: Ali"), QStringLiteral("1 | Cable (Returned: 3) | 0/3 | "), QStringLiteral("Cash refund: ")},
     {QStringLiteral("Paid: ")}},
    {{"SkuOfBlanks"}, QString(), QStringLiteral("   "), 0, 0, 0, {QStringLiteral("1 | Cable | 3 | ")}, {QStringLiteral("SKU")}},
    {{"ReturnedAmountAtTheThreshold"}, QString(), QString(), 1, 0.001, 0, {QStringLiteral("Paid: ")},
     {QStringLiteral("Returned value"), QStringLiteral("Net invoice")}},
    {{"ReturnedAboveWithoutCash"}, QString(), QString(), 1, 0.002, 0,
     {QStringLiteral("Returned value: "), QStringLiteral("Net invoice: "), QStringLiteral("Net paid: ")},
     {QStringLiteral("Cash refund"), QStringLiteral("\nPaid: ")}},
    {{"CashRefundAtTheThreshold"}, QString(), QString(), 1, 10000, 0.001, {QStringLiteral("Net paid: ")},
     {QStringLiteral("Cash refund")}},
};

// Adds the table row as a parameter to the sale fixture, so each case starts with a fresh SetUp().
class RetailReceiptText : public SaleReceipts, public ::testing::WithParamInterface<RetailTextCase>
{
};

TEST_P(RetailReceiptText, ShowsWhatTheSaleHolds)
{
    const RetailTextCase& c = GetParam();
    RetailSaleModel sale = retailSale();
    sale.customerName = c.customerName;
    insertRow(QStringLiteral("retail_sales"), sale);
    insertRow(QStringLiteral("retail_sale_items"), line(1, 1, QStringLiteral("Cable"), c.sku, 3, 10000));
    if (c.returnedUnits > 0) {
        insertRow(QStringLiteral("retail_sale_returns"), saleReturn(1, 1, c.returnedAmount, c.cashRefund));
        insertRow(QStringLiteral("retail_sale_return_items"), returnItem(1, 1, 1, c.returnedUnits));
    }
    workshop().loadData();
    const QString text = buildRetailSaleReceiptMessage(workshop(), sale);
    for (const QString& part : c.present)
        EXPECT_TRUE(text.contains(part)) << "missing " << part.toStdString() << " in\n" << text.toStdString();
    for (const QString& part : c.absent)
        EXPECT_FALSE(text.contains(part)) << "unexpected " << part.toStdString() << " in\n" << text.toStdString();
    // The kept units alone are charged.
    const qint64 kept = std::max<qint64>(3 - c.returnedUnits, 0);
    // Bounded by the column separator and the line end, so the amount has to be the last column of
    // the product line and not a figure from the summary. With all 3 units returned it is the
    // formatted zero; with 1 returned it is 20000.
    EXPECT_TRUE(text.contains(QStringLiteral(" | ") + workshop().regional()->formatMoney(10000.0 * double(kept)) + QLatin1Char('\n')));
}

// CaseName() names each test instance after the case, so a failure shows which table row it came
// from.
INSTANTIATE_TEST_SUITE_P(Cases, RetailReceiptText, ::testing::ValuesIn(kRetailTexts), CaseName());

// Lines are ordered by time, newest first, and at equal times by higher id first. Ids 6 and 7
// share a time, so 7 is numbered 1 and 6 is numbered 2; id 5, dated 10 ms earlier, comes third
// although it was inserted first.
TEST_F(SaleReceipts, LinesComeNewestFirstAndASaleWithoutLinesSaysSo)
{
    // A workshop name of blanks counts as missing, and the receipt then opens with a built-in
    // heading.
    workshop().saveSetting(Setting::workshopName, QStringLiteral("   "));
    insertRow(QStringLiteral("retail_sale_items"), line(5, 1, QStringLiteral("Old"), QString(), 1, 5, kSoldAt - 10));
    insertRow(QStringLiteral("retail_sale_items"), line(6, 1, QStringLiteral("Same time, lower id"), QString(), 1, 5));
    insertRow(QStringLiteral("retail_sale_items"), line(7, 1, QStringLiteral("Same time, higher id"), QString(), 1, 5));
    workshop().loadData();
    const QString text = buildRetailSaleReceiptMessage(workshop(), retailSale());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Korvanta\n----------------\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 | Same time, higher id")));
    EXPECT_TRUE(text.contains(QStringLiteral("2 | Same time, lower id")));
    EXPECT_TRUE(text.contains(QStringLiteral("3 | Old")));
    // The stored lines belong to sale 1, so asking for sale 2 also shows that lines are picked by
    // sale id. The message takes the place of the product rows and the closing rule still follows.
    EXPECT_TRUE(buildRetailSaleReceiptMessage(workshop(), retailSale(2))
                    .contains(QStringLiteral("[Products details]\nNo saved items for this receipt\n----------------")));
}

TEST_F(SaleReceipts, ThePartSaleReceiptTextIsExact)
{
    // Printing time and sale time are the same here, which lets one date text serve for both
    // lines.
    clock.set(kSoldAt);
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112233"));
    InventorySaleModel sale;
    sale.id = 4;
    sale.receiptNo = QStringLiteral("P0000004");
    sale.itemName = QStringLiteral("Screen A12");
    // Unlike the retail receipt, which drops the customer line when there is no name, this one
    // keeps the buyer label with nothing after it.
    sale.buyerName = QString();
    sale.invoiceNo = QStringLiteral(" INV-9 ");
    sale.quantity = 3;
    sale.sellUnitPrice = 5000;
    sale.totalAmount = 15000;
    sale.paidAmount = 10000;
    sale.soldAt = kSoldAt;
    // One of 3 units returned gives 2/3 and a net invoice of 15000 - 5000 = 10000. Of the 10000
    // paid, 2000 went back in cash, so net paid is 8000 and 2000 remains. Only the return is
    // stored; the sale is handed over directly, and saleId 4 joins the two.
    InventorySaleReturnModel back;
    back.id = 1;
    back.saleId = 4;
    back.quantity = 1;
    back.refundAmount = 5000;
    back.cashRefundAmount = 2000;
    back.createdAt = kSoldAt;
    insertRow(QStringLiteral("inventory_sale_returns"), back);
    workshop().loadData();
    const QStringList lines = buildInventorySaleReceiptMessage(workshop(), sale).split(QLatin1Char('\n'));
    const QString date = saleReceiptDateText(workshop(), kSoldAt);
    const auto money = [this](double v) { return workshop().regional()->formatMoney(v); };
    const QStringList expected{
        QStringLiteral("Fix Point"),
        u8("هاتف الورشة: ") + workshop().regional()->normalizePhoneNumber(QStringLiteral("07701112233")),
        QStringLiteral("----------------"),
        u8("وصل بيع قطعة"),
        u8("رقم الوصل: P0000004"),
        u8("التاريخ: ") + date,
        u8("القطعة: Screen A12"),
        u8("المشتري: "),
        u8("مرجع الفاتورة: INV-9"),
        QStringLiteral("----------------"),
        u8("الكمية: 2/3"),
        u8("سعر الوحدة: ") + money(5000),
        u8("الإجمالي النهائي: ") + money(15000),
        u8("قيمة المرتجع: ") + money(5000),
        u8("صافي الفاتورة: ") + money(10000),
        u8("المدفوع الصافي: ") + money(8000),
        u8("مبلغ مسترد: ") + money(2000),
        u8("المتبقي: ") + money(2000),
        u8("شكراً لثقتكم، نرحب بكم دائماً"),
        u8("تاريخ ووقت الطباعة: ") + date,
        QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez"),
    };
    EXPECT_EQ(lines, expected) << lines.join(QLatin1Char('\n')).toStdString();
}

// --- the retail sale PDF -----------------------------------------------------------------------

class SaleReceiptPdf : public SaleReceipts
{
protected:
    // Stores the bytes under the fixture's path and returns the file name for the external tools.
    // The file object closes on leaving the function, so the contents are flushed before pdfinfo
    // or pdftotext opens it. Using a name twice within a test replaces the earlier file.
    QString writePdf(const QByteArray& pdf, const QString& name)
    {
        const QString file = path(name + QStringLiteral(".pdf"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pdf);
        return file;
    }
    static QString info(const QString& file) { return QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {file})); }
    static int pages(const QString& file)
    {
        // If pdfinfo prints no page count, the capture is empty and the result is 0, which fails
        // the callers' expectations instead of passing unnoticed.
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(file)).captured(1).toInt();
    }
    static QSizeF pageSizePt(const QString& file)
    {
        // Width and height in points, 72 to the inch. Without a match both are 0.
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info(file));
        return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    static QString pageText(const QString& file, int page)
    {
        // The same number as first and last page limits the output to one page, and "-" sends it
        // to standard output. simplified() folds line breaks and runs of spaces into single
        // spaces, so a phrase is found even when it wraps on the page.
        return QString::fromUtf8(runOnPdf(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), file, QStringLiteral("-")}))
            .simplified();
    }
    // The right edge of the first word on the first page that reads `word`, in points.
    static double wordRightEdge(const QString& file, const QString& word)
    {
        // With -bbox, pdftotext writes each word as an element whose attributes give its box. The
        // pattern takes xMax from the tag directly in front of the word. Words are split at
        // spaces, so pass a single word; -1 means it was not found.
        const QString xml = QString::fromUtf8(
            runOnPdf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                   QStringLiteral("-l"), QStringLiteral("1"), file, QStringLiteral("-")}));
        const auto m = QRegularExpression(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word)
                                          + QStringLiteral("<"))
                           .match(xml);
        return m.hasMatch() ? m.captured(1).toDouble() : -1;
    }
};

// Phone and note hold blanks and the name is left unset, and all three are treated as absent. The
// return has no cash part, so the net lines appear without a cash refund.
TEST_F(SaleReceiptPdf, ABlankCustomerIsAWalkInAndReturnsAreTakenIntoAccount)
{
    RetailSaleModel sale = retailSale();
    sale.customerPhone = QStringLiteral("   ");
    sale.note = QStringLiteral("  ");
    insertRow(QStringLiteral("retail_sale_items"), line(1, 1, QStringLiteral("Cable"), QStringLiteral("C1"), 3, 10000));
    insertRow(QStringLiteral("retail_sale_returns"), saleReturn(1, 1, 10000, 0));
    insertRow(QStringLiteral("retail_sale_return_items"), returnItem(1, 1, 1, 1));
    workshop().loadData();
    const QString file = writePdf(buildRetailSaleReceiptPdf(workshop(), sale, 148), QStringLiteral("walkin"));
    EXPECT_EQ(pages(file), 1);
    // The page width follows from the paper width argument: 148 mm * 72 / 25.4 = 419.53 pt.
    EXPECT_NEAR(pageSizePt(file).width(), 419.53, 0.5);
    const QString text = pageText(file, 1);
    for (const char* part : {"Sales Invoice", "00550001", "Invoice details", "Customer details", "Walk-in customer", "None",
                             "Items details", "(Returned: 1)", "2/3", "Returned value", "Net invoice", "Net paid",
                             "Remaining"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << " missing in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Cash refund")));
    EXPECT_FALSE(text.contains(QStringLiteral("Note:")));
}

TEST_F(SaleReceiptPdf, ManyLinesContinueUnderTheRepeatedHeaderRow)
{
    // Each line is a millisecond later than the one before, which makes product 90 the newest and
    // so the first on page 1. Ninety rows are enough to run past one A4 page.
    for (int i = 1; i <= 90; ++i)
        insertRow(QStringLiteral("retail_sale_items"),
                  line(i, 1, QStringLiteral("Product number %1").arg(i), QString(), 1, 1000, kSoldAt + i));
    workshop().loadData();
    RetailSaleModel sale = retailSale();
    sale.note = QStringLiteral("Deliver on Monday");
    const QString file = writePdf(buildRetailSaleReceiptPdf(workshop(), sale, 210), QStringLiteral("long"));
    const int count = pages(file);
    // Fatal, because the checks below on a repeated header mean nothing for a single page.
    ASSERT_GE(count, 2);
    for (int page = 1; page <= count; ++page) {
        const QString text = pageText(file, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Sales Invoice"))) << "page " << page;
        // The last page is exempt from the column headings, since it may hold just the summary and
        // the note when the rows end on the page before.
        if (page < count) {
            EXPECT_TRUE(text.contains(QStringLiteral("Price")) && text.contains(QStringLiteral("Qty"))) << "page " << page;
        }
    }
    // Newest line first; the summary and the note follow the last row.
    EXPECT_TRUE(pageText(file, 1).contains(QStringLiteral("Product number 90")));
    const QString last = pageText(file, count);
    EXPECT_TRUE(last.contains(QStringLiteral("Subtotal")));
    EXPECT_TRUE(last.contains(QStringLiteral("Remaining")));
    EXPECT_TRUE(last.contains(QStringLiteral("Note: Deliver on Monday")));
}

TEST_F(SaleReceiptPdf, TheSummaryIsNarrowerOnA5ThanOnA4AndAnEmptySaleStillHasIt)
{
    // No lines are stored for this sale, so the summary is measured under an empty items table,
    // once per paper width.
    const double a5 = wordRightEdge(writePdf(buildRetailSaleReceiptPdf(workshop(), retailSale(), 148), QStringLiteral("a5")),
                                    QStringLiteral("Subtotal"));
    const double a4 = wordRightEdge(writePdf(buildRetailSaleReceiptPdf(workshop(), retailSale(), 210), QStringLiteral("a4")),
                                    QStringLiteral("Subtotal"));
    // The label ends 8 pt inside the box's right edge; the box starts at the page margin.
    EXPECT_NEAR(a5, 8 * 72 / 25.4 + 210 - 8, 2.0);
    // For A5 this comes to 22.7 + 210 - 8 = 224.7 pt and for A4 to 34.0 + 250 - 8 = 276.0 pt. The
    // first term is the page margin, 8 mm or 12 mm, converted to points. A change to the margins
    // or the box widths in the PDF layout has to be carried over here.
    EXPECT_NEAR(a4, 12 * 72 / 25.4 + 250 - 8, 2.0);
    // Reads again the file that writePdf() saved above under the name a4.
    const QString text = pageText(path(QStringLiteral("a4.pdf")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("No saved items for this receipt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Paid")));
}

TEST_F(SaleReceiptPdf, ThePartSaleIsItsTextUnderTheFixedTitle)
{
    InventorySaleModel sale;
    sale.id = 9;
    sale.receiptNo = QStringLiteral("P9");
    sale.itemName = QStringLiteral("Battery X");
    sale.buyerName = QStringLiteral("Omar");
    sale.quantity = 1;
    sale.sellUnitPrice = 7000;
    sale.totalAmount = 7000;
    sale.paidAmount = 7000;
    sale.soldAt = kSoldAt;
    // This builder is a coroutine; waitFor() blocks the test until the bytes are there. The sale
    // is not stored, so what the page shows comes from the model passed in.
    const QString file = writePdf(QCoro::waitFor(buildInventorySaleReceiptPdfAsync(workshop(), sale, 210)),
                                  QStringLiteral("part"));
    const QString text = pageText(file, 1);
    for (const char* part : {"Spare Sale Receipt", "Basic details", "Battery X", "Omar", "Details", "Unit price"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << " missing in " << text.toStdString();
}

// --- printing on the private queue ------------------------------------------------------------

class SaleReceiptPrints : public SaleReceiptPdf
{
protected:
    // Prepares a real print queue on a scheduler used by more than one test, and selects it as the
    // desktop printer.
    void SetUp() override
    {
        SaleReceiptPdf::SetUp();
        QString error;
        cups = PrivateCupsScheduler::shared(&error);
        // The lines after this dereference cups, so the branch counts on the macro to leave
        // SetUp().
        if (!cups)
            KORVANTA_REAL_PART_MISSING("no private print scheduler: " << error.toStdString());
        ASSERT_TRUE(cups->addQueue(QStringLiteral("sales_main"), QStringLiteral("Counter")));
        // The URL setting holds the queue name and the name setting its display name; both match
        // the queue just added.
        workshop().saveSetting(Setting::selectedDesktopPrinterUrl, QStringLiteral("sales_main"));
        workshop().saveSetting(Setting::selectedDesktopPrinterName, QStringLiteral("Counter"));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown() even when SetUp() was skipped or failed, so cups can still be
        // null here. The queue is removed because the scheduler outlives the single test.
        if (cups)
            cups->removeQueue(QStringLiteral("sales_main"));
        SaleReceiptPdf::TearDown();
    }
    // Not owned: the pointer comes from shared(), and this class removes its queue but does not
    // delete the scheduler.
    PrivateCupsScheduler* cups = nullptr;
};

// The stored paper width picks the route. At 148 mm the job is the laid-out PDF with readable
// text; at 80 mm it is a picture of the receipt, recognised by its page width and its lack of
// text.
TEST_F(SaleReceiptPrints, OnA5TheSaleIsItsPdfAndOn80mmTheReceiptImage)
{
    insertRow(QStringLiteral("retail_sale_items"), line(1, 1, QStringLiteral("Cable"), QString(), 3, 10000));
    workshop().loadData();
    workshop().saveSetting(Setting::printerPaperWidthMm, 148);
    QCoro::waitFor(prints->printRetailSaleReceipt(retailSale()));
    auto job = cups->waitForTitle(QStringLiteral("Sales receipt 00550001"));
    ASSERT_TRUE(job);
    QString file = writePdf(job->bytes, QStringLiteral("a5job"));
    EXPECT_EQ(pages(file), 1);
    EXPECT_NEAR(pageSizePt(file).width(), 419.53, 0.5);
    EXPECT_TRUE(pageText(file, 1).contains(QStringLiteral("Sales Invoice")));
    ASSERT_FALSE(snacks.isEmpty());
    EXPECT_EQ(snacks.last().message, QStringLiteral("Sales receipt printed via USB"));
    // Printing must leave no role scope switched on once the job is done, or it would carry over
    // to whatever runs next.
    EXPECT_FALSE(operations->job().roleScopeActive);

    workshop().saveSetting(Setting::printerPaperWidthMm, 80);
    RetailSaleModel second = retailSale();
    // Jobs are looked up by title and the title contains the receipt number, so a second number
    // keeps the wait from matching the first job.
    second.receiptNo = QStringLiteral("00550002");
    QCoro::waitFor(prints->printRetailSaleReceipt(second));
    job = cups->waitForTitle(QStringLiteral("Sales receipt 00550002"));
    ASSERT_TRUE(job);
    file = writePdf(job->bytes, QStringLiteral("rolljob"));
    EXPECT_NEAR(pageSizePt(file).width(), 80 * 72 / 25.4, 0.6);
    // The image carries no text layer.
    EXPECT_TRUE(pageText(file, 1).trimmed().isEmpty());
}

// Takes a return through the store's own method instead of inserted rows, then prints the sale as
// loaded again, to show that a reprint follows the stored state.
TEST_F(SaleReceiptPrints, AReprintAfterAStoredReturnShowsTheKeptUnits)
{
    insertRow(QStringLiteral("retail_products"), [] {
        RetailProductModel p;
        // Matches the product id that line() sets, so the restock has a product to add the unit
        // to.
        p.id = 1;
        p.name = QStringLiteral("Cable");
        p.quantity = 4;
        return p;
    }());
    RetailSaleModel sale = retailSale();
    sale.receiptNo = QStringLiteral("00550077");  // a title of its own on the shared queue
    insertRow(QStringLiteral("retail_sales"), sale);
    insertRow(QStringLiteral("retail_sale_items"), line(1, 1, QStringLiteral("Cable"), QString(), 3, 10000));
    RetailSaleReturnItemModel back;
    // Names just the sale line and the number of units. The request likewise gives only the sale
    // and the time, with no refund amount set here.
    back.saleItemId = 1;
    back.quantity = 1;
    RetailSaleReturnModel request;
    request.saleId = 1;
    request.createdAt = kSoldAt + 60'000;
    RetailSaleStore::insertRetailSaleReturnAndRestock(AppDatabase::instance(), {back}, request);
    workshop().loadData();
    workshop().saveSetting(Setting::printerPaperWidthMm, 148);
    // Prints the sale from the freshly loaded list and not the local model, which was built before
    // the return was made.
    QCoro::waitFor(prints->printRetailSaleReceipt(*std::find_if(workshop().lists().retail().retailSales().begin(), workshop().lists().retail().retailSales().end(),
                                                                [](const RetailSaleModel& s) { return s.id == 1; })));
    const auto job = cups->waitForTitle(QStringLiteral("Sales receipt 00550077"));
    ASSERT_TRUE(job);
    const QString file = writePdf(job->bytes, QStringLiteral("reprint"));
    const QString text = pageText(file, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Returned"))) << text.toStdString();
    // Three units at 10000 less the one returned leaves 20000.
    EXPECT_TRUE(text.contains(workshop().regional()->formatMoney(20000))) << "the two kept units";
    // Keeps the PDF for viewing when the variable names a folder. QFile::copy() does not
    // overwrite, so a reprint.pdf already in that folder stays as it is.
    if (const QByteArray keep = qgetenv("KORVANTA_KEEP_PRINTS"); !keep.isEmpty())
        QFile::copy(file, QString::fromLocal8Bit(keep) + QStringLiteral("/reprint.pdf"));
}

TEST_F(SaleReceiptPrints, APdfThatCannotBeMadeFallsBackToTheImage)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    // Replaces the PDF builder with one that fails. The co_return after the throw is not reached,
    // but it makes the lambda a coroutine: the exception is then kept in the task and thrown when
    // it is awaited, not at the call itself.
    prints->inventorySalePdf = [](InventorySaleModel, int) -> QCoro::Task<QByteArray> {
        throw std::runtime_error("no fonts");
        co_return QByteArray();
    };
    InventorySaleModel sale;
    sale.receiptNo = QStringLiteral("P77");
    sale.itemName = QStringLiteral("Flex");
    sale.quantity = 1;
    QCoro::waitFor(prints->printInventorySaleReceipt(sale));
    const auto job = cups->waitForTitle(QStringLiteral("Spare Sale Receipt P77"));
    ASSERT_TRUE(job);
    const QString file = writePdf(job->bytes, QStringLiteral("fallback"));
    // The fallback keeps the A4 width, 210 mm * 72 / 25.4 = 595.28 pt. The empty page text shows
    // that the job is the image and not a laid-out PDF, and the user still gets the normal success
    // message.
    EXPECT_NEAR(pageSizePt(file).width(), 595.28, 0.5);
    EXPECT_TRUE(pageText(file, 1).trimmed().isEmpty());
    ASSERT_FALSE(snacks.isEmpty());
    EXPECT_EQ(snacks.last().message, QStringLiteral("Spare sale receipt printed via USB"));
}

// Goes through three states in turn: nothing short, a shortage with no report text supplied, and a
// shortage with the text supplied. The messages are cleared between them so that each print is
// judged by its own.
TEST_F(SaleReceiptPrints, TheShortageReportSaysWhenNothingIsShortAndOtherwisePrintsTheHookText)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, 210);
    QCoro::waitFor(prints->printCashierStockShortageReport());
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.last().message, QStringLiteral("There are no cashier stock shortages right now"));
    EXPECT_FALSE(snacks.last().isError);

    RetailProductModel low;
    low.id = 1;
    low.name = QStringLiteral("Charger");
    // One in stock against a minimum of 3 makes the product short.
    low.quantity = 1;
    low.minQuantity = 3;
    insertRow(QStringLiteral("retail_products"), low);
    workshop().loadData();
    snacks.clear();
    QCoro::waitFor(prints->printCashierStockShortageReport());
    ASSERT_EQ(snacks.size(), 1);
    // No report messages have been set on prints yet, so the shortage is found but the report ends
    // in an error message instead of a job.
    EXPECT_TRUE(snacks.last().message.startsWith(QStringLiteral("Could not print cashier stock shortage report: ")));

    ScriptedReportMessages messages;
    messages.buildCashierStockShortageReportMessage = [] {
        return QStringLiteral("Cashier Stock Shortage Report\n----------------\n[Items]\n# | Item | Current | Required |\n"
                              "1 | Charger | 1 | 3 |");
    };
    // Handed over by address, so messages has to stay alive while prints uses it; the one print
    // that follows finishes inside this test.
    prints->setReportMessages(&messages);
    snacks.clear();
    QCoro::waitFor(prints->printCashierStockShortageReport());
    const auto job = cups->waitForTitle(QStringLiteral("Cashier stock shortage report"));
    ASSERT_TRUE(job);
    // On A4 the report text stays readable in the PDF, unlike the image jobs above.
    EXPECT_TRUE(pageText(writePdf(job->bytes, QStringLiteral("short")), 1).contains(QStringLiteral("Charger")));
    EXPECT_EQ(snacks.last().message, QStringLiteral("Cashier stock shortage report printed via USB"));
}

} // namespace

// --- pictures for a person to look at ------------------------------------------------------------

namespace {

// With KORVANTA_PRINT_PICTURES naming a folder, the receipts and labels of each language are
// written there (PDFs and PNGs); otherwise the test has nothing to do.
class PrintPictures : public SaleReceipts, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(PrintPictures, WrittenWhenAsked)
{
    const QString folder = qEnvironmentVariable("KORVANTA_PRINT_PICTURES");
    // Checked before any setup of data, so an ordinary run skips here at little cost.
    if (folder.isEmpty())
        GTEST_SKIP() << "no picture folder named";
    const QString language = QString::fromLatin1(GetParam());
    workshop().saveSetting(Setting::appLanguage, language);
    workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112233"));
    workshop().saveSetting(Setting::workshopAddress, QStringLiteral("Erbil, 60m Street"));
    RetailSaleModel sale = retailSale();
    sale.customerName = QStringLiteral("Sara Ali");
    sale.customerPhone = QStringLiteral("07701234567");
    sale.note = u8("التغليف كهدية");
    insertRow(QStringLiteral("retail_sales"), sale);
    insertRow(QStringLiteral("retail_sale_items"), line(1, 1, u8("شاحن سامسونج 25 واط"), QStringLiteral("CH-25"), 3, 10000));
    insertRow(QStringLiteral("retail_sale_items"), line(2, 1, QStringLiteral("USB-C cable"), QString(), 1, 5000, kSoldAt + 5));
    insertRow(QStringLiteral("retail_sale_returns"), saleReturn(1, 1, 10000, 5000));
    insertRow(QStringLiteral("retail_sale_return_items"), returnItem(1, 1, 1, 1));
    workshop().loadData();
    // Puts the language in front of the file name, so the runs for the three languages do not
    // overwrite each other. The folder must already exist, since QFile does not create
    // directories.
    const auto save = [&](const QString& name, const QByteArray& bytes) {
        QFile out(folder + QLatin1Char('/') + language + QLatin1Char('_') + name);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    };
    save(QStringLiteral("retail_a5.pdf"), buildRetailSaleReceiptPdf(workshop(), sale, 148));
    InventorySaleModel part;
    part.id = 3;
    part.receiptNo = QStringLiteral("P0000003");
    part.itemName = QStringLiteral("Screen A12");
    part.buyerName = QStringLiteral("Omar");
    part.quantity = 2;
    part.sellUnitPrice = 25000;
    part.totalAmount = 50000;
    part.paidAmount = 30000;
    part.soldAt = kSoldAt;
    save(QStringLiteral("part_a4.pdf"), QCoro::waitFor(buildInventorySaleReceiptPdfAsync(workshop(), part, 210)));
    // Set before the image is built so that it is drawn for an 80 mm roll. The A5 and A4 files
    // above got their width as an argument instead.
    workshop().saveSetting(Setting::printerPaperWidthMm, 80);
    const auto image = QCoro::waitFor(reports->buildReportImage(buildRetailSaleReceiptMessage(workshop(), sale)));
    ASSERT_TRUE(image);
    image->save(folder + QLatin1Char('/') + language + QStringLiteral("_retail_80mm.png"));
    for (const char* preset : {"auto_38", "40x20", "50x30", "100x150"}) {
        // The label size is a stored setting and not an argument, so it is saved before each
        // build. The preset also goes into the file name, giving one picture per size.
        workshop().saveSetting(Setting::printerLabelSizeId, QString::fromLatin1(preset));
        InventoryItemModel item;
        item.name = u8("شاشة سامسونج A12 أصلية");
        item.sku = QStringLiteral("SP-000123");
        item.unitCost = 12500;
        const auto labelImage = prints->buildStockBarcodeLabelImage(prints->labelData(item));
        // The pictures are judged by eye; the test itself checks only that an image was made.
        ASSERT_TRUE(labelImage) << preset;
        labelImage->save(folder + QLatin1Char('/') + language + QStringLiteral("_label_") + QString::fromLatin1(preset)
                         + QStringLiteral(".png"));
    }
    ProductLocationModel location;
    location.name = u8("رف الشاشات العلوي");
    location.code = QStringLiteral("a-12");
    workshop().saveSetting(Setting::printerLabelSizeId, QStringLiteral("70x40"));
    const auto locationImage = prints->buildProductLocationLabelImage(location);
    ASSERT_TRUE(locationImage);
    locationImage->save(folder + QLatin1Char('/') + language + QStringLiteral("_location_70x40.png"));
}

// Runs the test once for each language code. Without a name generator the instances are numbered 0
// to 2 in this order.
INSTANTIATE_TEST_SUITE_P(Languages, PrintPictures, ::testing::Values("ar", "en", "ckb"));

} // namespace
