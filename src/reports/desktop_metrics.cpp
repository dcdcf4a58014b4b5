/*
 * Builds the cards of the desktop strip: a section index picks a fixed set of figures, which are
 * read or computed from the input and turned into text with the caller's formatting and
 * translation functions. Status, schedule and stock counts come from the dashboard and stock
 * rules, while the most frequent texts and the customers who still owe are worked out here. Debt
 * figures first group the payments by ticket id, so a ticket reads its own rows without a scan of
 * the whole list. No figure is kept between calls.
 */
#include "reports/desktop_metrics.h"

#include "inventory/stock_alerts.h"
#include "reports/dashboard_counts.h"
#include "tickets/ticket_rules.h"

#include <QtCore/QHash>

#include <unordered_map>

namespace {

// The member pointer lets one tally serve both the issue and the model. QHash has no stable
// iteration order, so the order vector remembers when each text was first met.
std::optional<TopEntry> topBy(const std::vector<DeviceModel>& devices, QString DeviceModel::*field)
{
    QHash<QString, int> counts;
    std::vector<QString> order;
    for (const DeviceModel& d : devices) {
        const QString text = (d.*field).trimmed();
        if (text.isEmpty())
            continue;
        // This test has to come before the increment, because counts[text] inserts the key.
        if (!counts.contains(text))
            order.push_back(text);
        ++counts[text];
    }
    std::optional<TopEntry> best;
    for (const QString& text : order) {
        // Strictly greater keeps the earlier text on a tie: screen, battery, battery, screen gives
        // screen with 2.
        if (!best || counts.value(text) > best->count)
            best = TopEntry{text, counts.value(text)};
    }
    return best;
}

using PaymentsByDevice = std::unordered_map<qint64, std::vector<DevicePaymentModel>>;

PaymentsByDevice groupPayments(const std::vector<DevicePaymentModel>& payments)
{
    PaymentsByDevice grouped;
    for (const DevicePaymentModel& p : payments)
        grouped[p.deviceId].push_back(p);
    return grouped;
}

double remainingOf(const DeviceModel& device, const PaymentsByDevice& payments)
{
    // A shared empty list stands in for tickets without an id or without payments; as both
    // branches are const vectors, choosing between them copies nothing.
    static const std::vector<DevicePaymentModel> none;
    const auto it = device.id ? payments.find(*device.id) : payments.end();
    return remainingForDevice(device, it == payments.end() ? none : it->second);
}

} // namespace

std::optional<TopEntry> topIssue(const std::vector<DeviceModel>& devices)
{
    return topBy(devices, &DeviceModel::issue);
}

std::optional<TopEntry> topDeviceModel(const std::vector<DeviceModel>& devices)
{
    return topBy(devices, &DeviceModel::deviceModel);
}

// Adds up what is owed per phone first, then checks each customer against that sum. Two customers
// with the same phone are both counted, and a ticket whose phone matches no customer adds nothing.
int customersWithDueCount(const std::vector<CustomerModel>& customers, const std::vector<DeviceModel>& devices,
                          const std::vector<DevicePaymentModel>& payments)
{
    const PaymentsByDevice grouped = groupPayments(payments);
    QHash<QString, double> owedByPhone;
    for (const DeviceModel& d : devices) {
        if (!d.hasStatus(DeviceStatus::NotRepaired))
            owedByPhone[d.customerPhone] += remainingOf(d, grouped);
    }
    int count = 0;
    // The threshold keeps rounding residue, such as the tiny amount left by 0.1 + 0.2 - 0.3 in
    // doubles, from counting as debt. A phone without tickets reads as 0.
    for (const CustomerModel& c : customers)
        count += owedByPhone.value(c.phone) > 0.001 ? 1 : 0;
    return count;
}

std::vector<DesktopMetric> desktopMetricsForIndex(int index, const DesktopMetricsInput& in)
{
    const auto tr = [&in](const char* ar, const char* en) { return in.tr(QString::fromUtf8(ar), QString::fromUtf8(en)); };
    // For amounts that may be none; sums computed here always have a value and go straight to
    // formatMoney.
    const auto money = [&in](const std::optional<double>& amount) {
        return amount ? in.formatMoney(*amount) : QStringLiteral("—");
    };
    const auto count = [](qint64 n) { return QString::number(n); };
    // The card shows how often the top entry occurs, such as 7×, and not the text itself.
    const auto top = [&tr](const std::optional<TopEntry>& entry) {
        return entry ? QString::number(entry->count) + QStringLiteral("×") : tr("لا يوجد", "None");
    };
    const auto metric = [](QString label, QString value, const char* icon, QRgb color) {
        return DesktopMetric{std::move(label), std::move(value), QString::fromLatin1(icon), color};
    };

    switch (index) {
    case 0:
        return {
            metric(tr("ربح اليوم", "Today profit"), money(in.todayProfit), "dollar-coin", 0xFF16A34A),
            metric(tr("ربح الشهر", "Month profit"), money(in.monthProfit), "bar-chart", 0xFF0891B2),
            metric(tr("قيد التصليح", "In repair"), count(inRepairCount(in.devices)), "wrench", 0xFF059669),
            metric(tr("جاهز للتسليم", "Ready"), count(readyCount(in.devices)), "badge-check", 0xFF10B981),
        };
    case 1:
        return {
            metric(tr("كل الأجهزة", "All devices"), count(qint64(in.devices.size())), "smartphone", 0xFF3B82F6),
            metric(tr("أجهزة متأخرة", "Overdue devices"), count(overdueCount(in.devices, in.nowMs)), "clock", 0xFFEF4444),
            metric(tr("ضمان فعّال", "Active warranty"), count(warrantyActiveCount(in.devices, in.nowMs)), "shield", 0xFF14B8A6),
            metric(tr("جدولة اليوم", "Today schedule"), count(scheduledTodayCount(in.devices, in.nowMs)), "calendar", 0xFF8B5CF6),
        };
    case 2: {
        // Grouped once before the loop, so the total needs one pass over the payments and one over
        // the tickets.
        const PaymentsByDevice grouped = groupPayments(in.payments);
        double remaining = 0;
        for (const DeviceModel& d : in.devices)
            remaining += remainingOf(d, grouped);
        return {
            metric(tr("كل العملاء", "All customers"), count(qint64(in.customers.size())), "users", 0xFF0EA5E9),
            metric(tr("إجمالي المتبقي", "Total remaining"), in.formatMoney(remaining), "dollar-coin", 0xFFF97316),
            metric(tr("عملاء عليهم متبقي", "Customers with due"),
                   count(customersWithDueCount(in.customers, in.devices, in.payments)), "warning", 0xFFEF4444),
            metric(tr("عمليات صيانة", "Repair orders"), count(qint64(in.devices.size())), "badge-check", 0xFF22C55E),
        };
    }
    case 3:
        return {
            metric(tr("ربح اليوم", "Today profit"), money(in.todayProfit), "dollar-coin", 0xFF10B981),
            metric(tr("ربح الشهر", "Month profit"), money(in.monthProfit), "bar-chart", 0xFF0EA5E9),
            metric(tr("العطل الأكثر", "Top issue"), top(topIssue(in.devices)), "warning", 0xFF059669),
            metric(tr("الجهاز الأكثر", "Top device"), top(topDeviceModel(in.devices)), "sparkles", 0xFF6366F1),
        };
    case 4:
        return {
            metric(tr("قيمة المخزون", "Inventory value"), in.formatMoney(inventoryStockValue(in.items)), "package", 0xFF10B981),
            metric(tr("نواقص المخزون", "Low stock alerts"), count(qint64(lowStockItems(in.items).size())), "bell", 0xFFEF4444),
            metric(tr("العطل الأكثر", "Top issue"), top(topIssue(in.devices)), "warning", 0xFF059669),
            metric(tr("الجهاز الأكثر", "Top device"), top(topDeviceModel(in.devices)), "sparkles", 0xFF3B82F6),
        };
    default: {
        // Only a known negative profit turns the card red; none and zero keep the green.
        const bool loss = in.todayRetailProfit && *in.todayRetailProfit < 0;
        return {
            metric(tr("منتجات البيع", "Retail products"), count(qint64(in.products.size())), "package", 0xFF10B981),
            metric(tr("نقص مخزون البيع", "Low retail stock"), count(qint64(lowRetailStockItems(in.products).size())), "warning",
                   0xFFEF4444),
            metric(tr("مبيعات اليوم", "Today sales"), money(in.todayRetailRevenue), "dollar-coin", 0xFF0EA5E9),
            metric(tr("ربح اليوم", "Today profit"), money(in.todayRetailProfit), "bar-chart", loss ? 0xFFEF4444 : 0xFF16A34A),
        };
    }
    }
}
