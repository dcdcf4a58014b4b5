/*
 * Turns the in-memory lists into the figures of the desktop strip, then lays four of them out as
 * the tiles of one section. The first step walks the lists and fills a plain struct; the second
 * only reads and formats that struct, so switching section walks nothing. Between the two the
 * caller puts in the profit and sales figures, which otherwise stay empty and show as a dash. One
 * set of per-ticket payment sums serves both the total still owed and the count of owing
 * customers, so the two rest on the same payments.
 */
#include "reports/rules/desktop_metrics.h"

#include "inventory/rules/stock_alerts.h"
#include "reports/rules/dashboard_counts.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QHash>

namespace {

// Sums the debt per phone first, then looks each customer's phone up, which costs one pass over
// each list instead of tickets times customers. Two customer records with the same phone both
// count, and a ticket whose phone matches no customer counts for nobody.
int owingCustomers(RecordSpan<CustomerModel> customers, RecordSpan<DeviceModel> devices,
                   const TicketPaidSums& paid)
{
    QHash<QString, double> owedByPhone;
    for (const DeviceModel& d : devices) {
        // The hash starts a phone it has not met at 0.0, so several tickets of one phone add up:
        // 30 and 20 left to pay make 50.
        if (!d.hasStatus(DeviceStatus::NotRepaired))
            owedByPhone[d.customerPhone] += remainingFromSums(d, paid);
    }
    int count = 0;
    // value() gives 0.0 for a phone without tickets and adds nothing to the hash. The 0.001 margin
    // keeps the tiny remainder of a sum of doubles from turning a settled customer into an owing
    // one.
    for (const CustomerModel& c : customers)
        count += owedByPhone.value(c.phone) > 0.001 ? 1 : 0;
    return count;
}

} // namespace

int customersWithDueCount(RecordSpan<CustomerModel> customers, RecordSpan<DeviceModel> devices,
                          RecordSpan<DevicePaymentModel> payments)
{
    return owingCustomers(customers, devices, TicketPaidSums(payments));
}

DesktopFigures desktopFigures(const DesktopMetricsInput& in)
{
    DesktopFigures f;
    f.deviceCount = qint64(in.devices.size());
    f.inRepair = inRepairCount(in.devices);
    f.ready = readyCount(in.devices);
    f.overdue = overdueCount(in.devices, in.nowMs);
    f.warrantyActive = warrantyActiveCount(in.devices, in.nowMs);
    f.scheduledToday = scheduledTodayCount(in.devices, in.nowMs);
    f.customerCount = qint64(in.customers.size());
    // Holds the sums for the whole call when the caller passes none. It has to be filled before
    // `paid` is bound, because reading an empty optional is undefined; `paid` then refers to a
    // living object in either case.
    std::optional<TicketPaidSums> own;
    if (!in.paidSums)
        own.emplace(in.payments);
    const TicketPaidSums& paid = in.paidSums ? *in.paidSums : *own;
    for (const DeviceModel& d : in.devices)
        f.totalRemaining += remainingFromSums(d, paid);
    f.customersWithDue = owingCustomers(in.customers, in.devices, paid);
    f.inventoryValue = inventoryStockValue(in.items);
    f.lowStockCount = qint64(SpareParts::lowStockItemCount(in.items));
    // A limit of 1 asks for the most frequent text alone. With no usable text the optional stays
    // none, and the tile reads "None".
    if (const auto issues = topIssues(in.devices, 1); !issues.empty())
        f.topIssue = issues.front();
    if (const auto models = topDeviceModels(in.devices, 1); !models.empty())
        f.topDevice = models.front();
    f.retailProductCount = qint64(in.products.size());
    f.lowRetailStockCount = qint64(lowRetailStockCount(in.products));
    return f;
}

// Every section calls `tr`, so it must be set; an empty std::function throws when called. The same
// holds for `formatMoney` as soon as a tile has an amount to show.
std::vector<DesktopMetric> desktopMetricsForIndex(int index, const DesktopFigures& f, const DesktopMetricTexts& in)
{
    const auto tr = [&in](const char* ar, const char* en) { return in.tr(QString::fromUtf8(ar), QString::fromUtf8(en)); };
    const auto money = [&in](const std::optional<double>& amount) {
        return amount ? in.formatMoney(*amount) : QStringLiteral("—");
    };
    const auto count = [](qint64 n) { return QString::number(n); };
    // Only the count is shown, not the text it belongs to: an issue met on 7 tickets reads "7×".
    const auto top = [&tr](const std::optional<TopStat>& entry) {
        return entry ? QString::number(entry->count) + QStringLiteral("×") : tr("لا يوجد", "None");
    };
    const auto metric = [](QString label, QString value, const char* icon, QRgb color) {
        return DesktopMetric{std::move(label), std::move(value), QString::fromLatin1(icon), color};
    };

    switch (index) {
    case 0:
        return {
            metric(tr("ربح اليوم", "Today profit"), money(f.todayProfit), "dollar-coin", 0xFF16A34A),
            metric(tr("ربح الشهر", "Month profit"), money(f.monthProfit), "bar-chart", 0xFF0891B2),
            metric(tr("قيد التصليح", "In repair"), count(f.inRepair), "wrench", 0xFF059669),
            metric(tr("جاهز للتسليم", "Ready"), count(f.ready), "badge-check", 0xFF10B981),
        };
    case 1:
        return {
            metric(tr("كل الأجهزة", "All devices"), count(f.deviceCount), "smartphone", 0xFF3B82F6),
            metric(tr("أجهزة متأخرة", "Overdue devices"), count(f.overdue), "clock", 0xFFEF4444),
            metric(tr("ضمان فعّال", "Active warranty"), count(f.warrantyActive), "shield", 0xFF14B8A6),
            metric(tr("جدولة اليوم", "Today schedule"), count(f.scheduledToday), "calendar", 0xFF8B5CF6),
        };
    // The repair orders tile shows the same figure as the All devices tile of section 1: one
    // ticket is one order.
    case 2:
        return {
            metric(tr("كل العملاء", "All customers"), count(f.customerCount), "users", 0xFF0EA5E9),
            metric(tr("إجمالي المتبقي", "Total remaining"), in.formatMoney(f.totalRemaining), "dollar-coin", 0xFFF97316),
            metric(tr("عملاء عليهم متبقي", "Customers with due"),
                   count(f.customersWithDue), "warning", 0xFFEF4444),
            metric(tr("عمليات صيانة", "Repair orders"), count(f.deviceCount), "badge-check", 0xFF22C55E),
        };
    case 3:
        return {
            metric(tr("ربح اليوم", "Today profit"), money(f.todayProfit), "dollar-coin", 0xFF10B981),
            metric(tr("ربح الشهر", "Month profit"), money(f.monthProfit), "bar-chart", 0xFF0EA5E9),
            metric(tr("العطل الأكثر", "Top issue"), top(f.topIssue), "warning", 0xFF059669),
            metric(tr("الجهاز الأكثر", "Top device"), top(f.topDevice), "sparkles", 0xFF6366F1),
        };
    case 4:
        return {
            metric(tr("قيمة المخزون", "Inventory value"), in.formatMoney(f.inventoryValue), "package", 0xFF10B981),
            metric(tr("نواقص المخزون", "Low stock alerts"), count(f.lowStockCount), "bell", 0xFFEF4444),
            metric(tr("العطل الأكثر", "Top issue"), top(f.topIssue), "warning", 0xFF059669),
            metric(tr("الجهاز الأكثر", "Top device"), top(f.topDevice), "sparkles", 0xFF3B82F6),
        };
    default: {
        // The profit tile turns red only for a known amount below 0; a profit of 0 and a missing
        // one both keep the green.
        const bool loss = f.todayRetailProfit && *f.todayRetailProfit < 0;
        return {
            metric(tr("منتجات البيع", "Retail products"), count(f.retailProductCount), "package", 0xFF10B981),
            metric(tr("نقص مخزون البيع", "Low retail stock"), count(f.lowRetailStockCount), "warning",
                   0xFFEF4444),
            metric(tr("مبيعات اليوم", "Today sales"), money(f.todayRetailRevenue), "dollar-coin", 0xFF0EA5E9),
            metric(tr("ربح اليوم", "Today profit"), money(f.todayRetailProfit), "bar-chart", loss ? 0xFFEF4444 : 0xFF16A34A),
        };
    }
    }
}
