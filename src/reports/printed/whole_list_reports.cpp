/*
 * Prints short reports over whole lists: the tickets, the customers and the stock that has run
 * low. The two summaries add up every record but show only the first few rows, their number set by
 * the paper width and their order by newest ticket or highest remaining amount. The shortage
 * sheets show each item they are given; their two builders fetch the low items and pass them, with
 * field readers, to one shared layout. The summaries finish their figures before they write, and
 * all text goes through a report writer.
 */
#include "reports/printed/whole_list_reports.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "receivables/rules/customer_figures.h"
#include "reports/rules/dashboard_counts.h"
#include "reports/printed/report_text_writer.h"
#include "reports/rules/profit_ledger.h"
#include "retail/engine/retail_sale_figures.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <optional>
#include <numeric>

int wholeListTableRows(int paperWidthMm)
{
    // Paper of 180 mm or wider gets 10 rows and narrower paper 6, so 210 gives 10 and 80 gives 6.
    return paperWidthMm >= 180 ? 10 : 6;
}

QString buildCompactAllDevicesReportMessage(const WorkshopController& workshop, int paperWidthMm)
{
    // Pointers are sorted in place of whole tickets, which leaves the workshop's list in its own
    // order. They point into that list, so it must not change while the report is built.
    std::vector<const DeviceModel*> devices;
    devices.reserve(workshop.lists().tickets().devices().size());
    for (const DeviceModel& d : workshop.lists().tickets().devices())
        devices.push_back(&d);
    // Newest first. The stable sort keeps tickets with the same time in list order, so repeated
    // prints agree.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const DeviceModel* a, const DeviceModel* b) { return a->createdAt > b->createdAt; });
    const std::size_t shown = std::min<std::size_t>(devices.size(), std::size_t(wholeListTableRows(paperWidthMm)));

    QHash<qint64, double> paidByTicket;
    for (const DevicePaymentModel& p : workshop.lists().tickets().devicePayments())
        paidByTicket[p.deviceId] += p.amount;
    QHash<qint64, double> lossByTicket;
    for (const InventoryDamageModel& d : workshop.lists().stock().inventoryDamages())
        if (d.deviceId)
            lossByTicket[*d.deviceId] += d.workshopLossAmount();
    // The totals and the table rows share this sum, so a row's remaining amount follows the same
    // rule as the total. The lookup gives 0 for a ticket with no payments.
    const auto totalPaid = [&](const DeviceModel& d) { return d.paid + (d.id ? paidByTicket.value(*d.id) : 0.0); };

    qint64 byStatus[5] = {0, 0, 0, 0, 0};
    qint64 agreed = 0, paid = 0, remaining = 0, netProfit = 0;
    for (const DeviceModel* d : devices) {
        if (d->status >= 0 && d->status < 5)
            ++byStatus[d->status];
        const double paidOn = totalPaid(*d);
        agreed += moneyCents(d->estimatedCost);
        paid += moneyCents(paidOn);
        // Held at 0 per ticket, so that 20 paid too much on one does not hide 20 owed on another.
        remaining += moneyCents(std::max(0.0, d->estimatedCost - paidOn));
        // Every ticket counts here, delivered or not. Paid 100 with a part of 30 and damage of 10
        // leaves 60; a part cost on a ticket not yet paid gives a negative amount that lowers the
        // sum.
        netProfit += moneyCents(paidOn - d->partCost.value_or(0.0) - (d->id ? lossByTicket.value(*d->id) : 0.0));
    }

    ReportTextWriter out(workshop);
    const auto count = [&](const char* ar, const char* en, qint64 value) { out.field(out.tr(ar, en), ReportTextWriter::count(value)); };
    out.workshopHeader();
    out.line(out.tr("تقرير جميع الأجهزة - مختصر", "All Devices Report - Summary"));
    out.field(out.tr("التاريخ", "Date"), out.nowText());
    out.rule();
    out.section(out.tr("نظرة عامة", "Overview"));
    count("عدد الأجهزة", "Devices", qint64(devices.size()));
    count("قيد الفحص", "Diagnosing", byStatus[0]);
    count("قيد التصليح", "Repairing", byStatus[1]);
    count("جاهز", "Ready", byStatus[2]);
    count("تم التسليم", "Delivered", byStatus[3]);
    count("لم يصلح", "Not repaired", byStatus[4]);
    out.field(out.tr("إجمالي المتفق", "Total agreed"), out.moneyOfCents(agreed));
    out.field(out.tr("إجمالي المدفوع", "Total paid"), out.moneyOfCents(paid));
    out.field(out.tr("إجمالي المتبقي", "Total remaining"), out.moneyOfCents(remaining));
    out.field(out.tr("صافي ربح الأجهزة", "Net profit"), out.moneyOfCents(netProfit));
    // Reads as shown/total: 42 tickets on 80 mm paper print 6/42.
    out.field(out.tr("السجلات المعروضة", "Rows shown"),
              ReportTextWriter::count(qint64(shown)) + QLatin1Char('/') + ReportTextWriter::count(qint64(devices.size())));
    out.rule();
    out.section(out.tr("أحدث الأجهزة", "Latest devices"));
    out.tableRow({QStringLiteral("#"), out.tr("الجهاز", "Device"), out.tr("العميل", "Customer"), out.tr("الحالة", "Status"),
                  out.tr("المتبقي", "Remaining")});
    for (std::size_t i = 0; i < shown; ++i) {
        const DeviceModel& d = *devices[i];
        const QString model = d.deviceModel.trimmed();
        const TextPair status = deviceStatusLabel(d.status);
        // A blank model leaves the ticket id alone, with no space after it. The typed cells are
        // cut at 24, 18 and 14 characters to keep the row narrow.
        out.tableRow({QString::number(i + 1),
                      compactReportCell(model.isEmpty() ? d.ticketId.toString() : d.ticketId + QLatin1Char(' ') + model, 24),
                      compactReportCell(d.customerName, 18), compactReportCell(workshop.tr(status.ar, status.en), 14),
                      out.money(std::max(0.0, d.estimatedCost - totalPaid(d)))});
    }
    out.rule();
    out.footer();
    return out.text();
}

QString buildCompactAllCustomersReportMessage(const WorkshopController& workshop, int paperWidthMm,
                                              const CustomerFiguresIndex* held)
{
    // Stays empty when the caller passes an index. It is declared outside the branch because the
    // reference below may point into it until the end of the function.
    std::optional<CustomerFiguresIndex> own;
    if (!held) {
        const CustomerLists lists{workshop.lists().tickets().devices(),
                                  workshop.lists().tickets().devicePayments(),
                                  workshop.lists().retail().retailSales(),
                                  workshop.lists().money().installmentPlans(),
                                  workshop.lists().money().externalDebts(),
                                  [&workshop](const QString& phone) { return workshop.regional()->normalizePhoneNumber(phone); },
                                  [](double amount) { return ::roundMoney(amount); }};
        own.emplace().rebuild(lists);
    }
    // A passed index is used as it is and not rebuilt, so it must already match the workshop's
    // current lists.
    const CustomerFiguresIndex& figures = held ? *held : *own;
    // Plans are matched by normalized phone, so spellings that normalize alike meet in one entry.
    // Blank phones are skipped here and again below; otherwise all customers without a phone would
    // share the plans without one.
    QHash<QString, qint64> plansByPhone;
    for (const InstallmentPlanModel& p : workshop.lists().money().installmentPlans()) {
        const QString phone = workshop.regional()->normalizePhoneNumber(p.customerPhone);
        if (!phone.isEmpty())
            ++plansByPhone[phone];
    }

    struct Row
    {
        const CustomerModel* customer;
        CustomerCardFigures figures;
        QString sortName;
    };
    std::vector<Row> rows;
    rows.reserve(workshop.lists().tickets().customers().size());
    qint64 repairs = 0, purchases = 0, paid = 0, remaining = 0, receipts = 0, plans = 0;
    // The totals cover every customer and are taken before the sort, so they do not depend on
    // which rows are shown.
    for (const CustomerModel& c : workshop.lists().tickets().customers()) {
        Row row{&c, figures.figuresFor(c.phone), c.name.toLower()};
        repairs += row.figures.repairsCount;
        purchases += moneyCents(row.figures.totalPurchases);
        paid += moneyCents(row.figures.totalPaid);
        remaining += moneyCents(row.figures.totalRemaining);
        receipts += row.figures.receiptsCount;
        const QString phone = workshop.regional()->normalizePhoneNumber(c.phone);
        plans += phone.isEmpty() ? 0 : plansByPhone.value(phone);
        rows.push_back(std::move(row));
    }
    const std::size_t shown = std::min<std::size_t>(rows.size(), std::size_t(wholeListTableRows(paperWidthMm)));
    // Only the shown rows need their order.
    std::partial_sort(rows.begin(), rows.begin() + std::ptrdiff_t(shown), rows.end(), [](const Row& a, const Row& b) {
        // The highest remaining amount comes first, then the most repairs, then the name without
        // regard to case. Of two customers who owe 50, one with 3 repairs and one with 5, the one
        // with 5 is printed first. Each step returns only when the values differ, so equal rows
        // compare false both ways, as the sort requires.
        if (a.figures.totalRemaining != b.figures.totalRemaining)
            return a.figures.totalRemaining > b.figures.totalRemaining;
        if (a.figures.repairsCount != b.figures.repairsCount)
            return a.figures.repairsCount > b.figures.repairsCount;
        return a.sortName < b.sortName;
    });

    ReportTextWriter out(workshop);
    out.workshopHeader();
    out.line(out.tr("تقرير جميع العملاء - مختصر", "All Customers Report - Summary"));
    out.field(out.tr("التاريخ", "Date"), out.nowText());
    out.rule();
    out.section(out.tr("نظرة عامة", "Overview"));
    out.field(out.tr("عدد العملاء", "Customers"), ReportTextWriter::count(qint64(rows.size())));
    out.field(out.tr("إجمالي العمليات", "Total repairs"), ReportTextWriter::count(repairs));
    out.field(out.tr("إجمالي مبيعات الكاشير", "Total cashier purchases"), out.moneyOfCents(purchases));
    out.field(out.tr("إجمالي المدفوع", "Total paid"), out.moneyOfCents(paid));
    out.field(out.tr("إجمالي المتبقي", "Total remaining"), out.moneyOfCents(remaining));
    out.field(out.tr("إجمالي سندات القبض", "Collection receipts"), ReportTextWriter::count(receipts));
    out.field(out.tr("إجمالي خطط التقسيط", "Installment plans"), ReportTextWriter::count(plans));
    out.field(out.tr("السجلات المعروضة", "Rows shown"),
              ReportTextWriter::count(qint64(shown)) + QLatin1Char('/') + ReportTextWriter::count(qint64(rows.size())));
    out.rule();
    out.section(out.tr("أبرز العملاء", "Key customers"));
    out.tableRow({QStringLiteral("#"), out.tr("العميل", "Customer"), out.tr("العمليات", "Repairs"), out.tr("المدفوع", "Paid"),
                  out.tr("المتبقي", "Remaining")});
    for (std::size_t i = 0; i < shown; ++i) {
        const Row& row = rows[i];
        out.tableRow({QString::number(i + 1), compactReportCell(row.customer->name), ReportTextWriter::count(row.figures.repairsCount),
                      out.money(row.figures.totalPaid), out.money(row.figures.totalRemaining)});
    }
    out.rule();
    out.footer();
    return out.text();
}

namespace {

// Cleans the name like a table cell but cuts nothing and puts no dash for an empty one, so the
// sheet carries the whole item name.
QString shortageName(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString cleaned = name;
    cleaned.replace(QLatin1Char('|'), QLatin1Char('/'));
    cleaned.replace(blanks, QStringLiteral(" "));
    return cleaned.trimmed();
}

} // namespace

QString buildInventoryShortageSheetReportMessage(const WorkshopController& workshop, const QString& title,
                                                 const QString& sectionTitle, const std::vector<ShortageSheetItem>& items,
                                                 const QString& emptyText)
{
    ReportTextWriter out(workshop);
    out.workshopHeader();
    out.line(title);
    out.printedAt();
    out.rule();
    if (items.empty()) {
        out.line(emptyText);
    } else {
        out.section(sectionTitle);
        const auto addSheetHeader = [&] {
            out.tableRow({out.tr("التسلسل", "No."), out.tr("اسم القطعة", "Item name"), out.tr("الكمية الحالية", "Current qty"),
                          out.tr("الكمية المطلوبة", "Required qty"), out.tr("الملاحظات", "Notes")});
        };
        addSheetHeader();
        int n = 0;
        // With 2 in stock and a minimum of 5, the first row is "1 | Name | 2 | 3 |". A quantity
        // above the minimum asks for 0, and one below 0 asks for more than the minimum: -1 against
        // 5 gives 6. The last bar closes the required quantity and leaves the fifth column empty.
        for (const ShortageSheetItem& item : items) {
            // The notes column stays empty for the buyer to write in.
            out.line(QString::number(++n) + QStringLiteral(" | ") + shortageName(item.name) + QStringLiteral(" | ")
                     + QString::number(item.quantity) + QStringLiteral(" | ")
                     + QString::number(std::max<qint64>(0, item.minQuantity - item.quantity)) + QStringLiteral(" |"));
        }
    }
    out.shortageFooter();
    return out.text();
}

QString buildSparePartsShortageReportMessage(const WorkshopController& workshop)
{
    // Which items are low is decided in this call; the sheet prints what it gets without testing
    // again.
    const std::vector<InventoryItemModel> items = SpareParts::lowStockItems(workshop.lists().stock().inventoryItems());
    // The template form takes three small readers for name, quantity and minimum, so one layout
    // serves both item types.
    return buildInventoryShortageSheetReportMessage<InventoryItemModel>(
        workshop, workshop.tr(QStringLiteral("تقرير نواقص قطع الغيار"), QStringLiteral("Spare Parts Shortage Report")),
        workshop.tr(QStringLiteral("قطع الغيار"), QStringLiteral("Spare Parts")), items,
        [](const InventoryItemModel& i) { return i.name; }, [](const InventoryItemModel& i) { return i.quantity; },
        [](const InventoryItemModel& i) { return i.minQuantity; },
        workshop.tr(QStringLiteral("لا توجد نواقص في قطع الغيار حالياً."), QStringLiteral("No spare-parts shortages right now.")));
}

QString buildCashierStockShortageReportMessage(const WorkshopController& workshop)
{
    // The same sheet as for spare parts, filled from the cashier's products, with its own
    // low-stock selection and texts.
    const std::vector<RetailProductModel> products = lowRetailStockItems(workshop.lists().retail().retailProducts());
    return buildInventoryShortageSheetReportMessage<RetailProductModel>(
        workshop, workshop.tr(QStringLiteral("تقرير نواقص مخزون الكاشير"), QStringLiteral("Cashier Stock Shortage Report")),
        workshop.tr(QStringLiteral("مخزون الكاشير"), QStringLiteral("Cashier Stock")), products,
        [](const RetailProductModel& p) { return p.name; }, [](const RetailProductModel& p) { return p.quantity; },
        [](const RetailProductModel& p) { return p.minQuantity; },
        workshop.tr(QStringLiteral("لا توجد نواقص في مخزون الكاشير حالياً."), QStringLiteral("No cashier stock shortages right now.")));
}
