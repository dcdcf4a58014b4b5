/*
 * Ranks a workshop's open tickets by urgency, predicts which will miss today's delivery, and
 * suggests restocking, cashier measures and moves between technicians, with texts in Arabic and
 * English. workflowInputFrom() copies the needed records into a WorkflowInput, and
 * buildLocalWorkflowOrchestratorResult() works from that copy. One InventoryPartMatcher serves
 * both the stock suggestions and the ticket assessment; the indexes it returns point into the item
 * list it was built from. The plan is sorted once, used in that order to simulate finishing times,
 * then sorted again because predicted delays raise some scores. Reassignments are derived last,
 * from the final order and the technicians' loads.
 */
#include "reports/workflow/rules/workflow_analysis.h"

#include "reports/rules/profit_ledger.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kRecentUseMs = 3'888'000'000;  // 45 days
// Stands in for a missing due date when sorting. hoursToDue() caps its result at 10'000, so an
// undated ticket sorts after any dated one when score and risk are equal.
constexpr qint64 kNoDueSortHours = 999'999;
// Shared limit for both kinds of move: those taking work off overloaded technicians come first,
// and unassigned tickets get only the slots left over.
constexpr int kMaxSuggestions = 3;
constexpr int kUsageWindowDays = 14;
const QString kJoin = QStringLiteral(" • ");

int roundAway(double value)
{
    return int(std::round(value));  // halves away from zero
}

qint64 sortHours(const std::optional<qint64>& hours)
{
    return hours.value_or(kNoDueSortHours);
}

// The last millisecond of the local day that holds `ms`. The end is inclusive, so callers compare
// with <=.
qint64 endOfLocalDay(qint64 ms)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms).date();
    return QDateTime(day, QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
}

// One reason in both languages, kept as a pair so that cutting the list drops the same reason from
// each text.
struct Reason
{
    QString ar;
    QString en;
};

// The first three reasons of each language; a fourth is dropped.
void joinReasons(const std::vector<Reason>& reasons, QString& ar, QString& en)
{
    QStringList a;
    QStringList e;
    for (size_t i = 0; i < reasons.size() && i < 3; ++i) {
        a << reasons[i].ar;
        e << reasons[i].en;
    }
    ar = a.join(kJoin);
    en = e.join(kJoin);
}

// Leading character of the plan's last tie-break key. It puts status 1 before 0, then 2, then
// anything else; the ticket id that follows it decides within one status.
QString statusSortDigit(qint64 status)
{
    switch (status) {
    case 1: return QStringLiteral("0");
    case 0: return QStringLiteral("1");
    case 2: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

} // namespace

// Scores one ticket on two separate scales: riskPercent adds up penalties, priorityScore is a
// weighted sum. `maxProfit` must be above zero because it is a divisor, and `matcher` must have
// been built from `items`, since its answer is used as an index into them. The caller may still
// raise both figures when it predicts a delay.
WorkflowRiskEntry assessOpenTicket(const DeviceModel& device, qint64 nowMs, double maxProfit,
                                   const InventoryPartMatcher& matcher, RecordSpan<InventoryItemModel> items)
{
    WorkflowRiskEntry entry;
    entry.device = device;
    entry.hoursToDue = hoursToDue(device, nowMs);
    const QString part = device.partName.trimmed();
    if (!part.isEmpty()) {
        // A match alone is not enough: an item found with a quantity of zero leaves the part
        // unavailable.
        const std::optional<size_t> at = matcher.match(part);
        entry.partAvailable = at && items[*at].quantity > 0;
    }
    entry.estimatedMinutes = estimateWorkMinutes(device);
    entry.expectedNetProfit = expectedNetProfit(device);

    // The order of the checks below decides which reasons are shown, because joinReasons() keeps
    // the first three. An undated ticket with no part, no technician and a long duration loses the
    // duration reason, though its 8 points still count.
    std::vector<Reason> reasons;
    double risk = 0;
    if (!entry.hoursToDue) {
        risk = 23;
        reasons.push_back({QStringLiteral("بدون موعد تسليم متوقع"), QStringLiteral("No expected delivery date")});
    } else if (*entry.hoursToDue < 0) {
        // Grows by 2.1 points per hour late, between 34 and 64 in total. Ten hours late gives 12 +
        // (21 + 22) = 55; from 15 hours on the inner value is held at 52, so the sum stays at 64.
        risk = 12 + std::clamp(2.1 * double(-*entry.hoursToDue) + 22, 22.0, 52.0);
        reasons.push_back({QStringLiteral("متجاوز لموعد التسليم"), QStringLiteral("Past expected delivery")});
    } else if (*entry.hoursToDue <= 6) {
        risk = 44;
        reasons.push_back({QStringLiteral("موعد التسليم قريب جداً"), QStringLiteral("Due very soon")});
    } else if (*entry.hoursToDue <= 24) {
        risk = 36;
        reasons.push_back({QStringLiteral("موعد التسليم اليوم"), QStringLiteral("Due today")});
    } else if (*entry.hoursToDue <= 48) {
        risk = 26;
        reasons.push_back({QStringLiteral("موعد التسليم خلال 48 ساعة"), QStringLiteral("Due within 48 hours")});
    } else {
        // Due in more than 48 hours: a base risk, but no reason text, so a ticket without other
        // problems ends up with empty reasons.
        risk = 18;
    }
    if (!entry.partAvailable) {
        risk += 24;
        reasons.push_back({QStringLiteral("القطعة غير متوفرة بالمخزون"), QStringLiteral("Part not available in inventory")});
    }
    if (device.technicianName.trimmed().isEmpty()) {
        risk += 16;
        reasons.push_back({QStringLiteral("غير مُسند لفني"), QStringLiteral("No technician assigned")});
    }
    if (entry.estimatedMinutes >= 180) {
        risk += 8;
        reasons.push_back({QStringLiteral("مدة العمل المتوقعة طويلة"), QStringLiteral("Long expected work duration")});
    }
    if (device.status == 0)
        risk += 6;
    else if (device.status == 1)
        risk += 8;
    else if (device.status == 2)
        risk -= 10;
    // The penalties can pass 100: 64 for lateness, 24 for the part, 16 for no technician, 8 for
    // duration and 8 for status 1 make 120. An ordinary case is an undated ticket with no part and
    // no technician, 95 minutes of work and status 0: 23 + 24 + 16 + 6 = 69.
    entry.riskPercent = std::clamp(risk, 1.0, 100.0);
    joinReasons(reasons, entry.reasonsAr, entry.reasonsEn);

    // Urgency of the due date from 0 to 1. The default 0.30 is for tickets due in more than 72
    // hours; an undated ticket gets 0.45, just below one due within 72 hours.
    double due = 0.30;
    if (!entry.hoursToDue)
        due = 0.45;
    else if (*entry.hoursToDue < 0)
        due = 1.0;
    else if (*entry.hoursToDue <= 6)
        due = 0.96;
    else if (*entry.hoursToDue <= 24)
        due = 0.84;
    else if (*entry.hoursToDue <= 48)
        due = 0.62;
    else if (*entry.hoursToDue <= 72)
        due = 0.48;
    const double partFactor = entry.partAvailable ? 1.0 : 0.08;
    // Limited to 30..300 minutes so that the duration term below runs from 1 for the shortest work
    // to 0 for the longest; 270 is the width of that range.
    const double span = std::clamp(double(entry.estimatedMinutes), 30.0, 300.0);
    // Profit relative to the best open ticket, so this part of the score compares tickets within
    // one run and shifts when the set of open tickets changes.
    const double value = std::clamp(entry.expectedNetProfit / maxProfit, 0.0, 1.0);
    const double stage = device.status == 1 ? 1.0 : device.status == 2 ? 0.35 : 0.82;
    // The weights add up to 100, and each factor lies between 0 and 1. A ticket due in 5 hours
    // with its part in stock, 30 minutes of work, the best profit and status 1 scores 43.2 + 17 +
    // 14 + 14 + 10 = 98.2, rounded to 98. Changing one weight means rebalancing the others to keep
    // that scale.
    const double score = 45 * due + 17 * partFactor + 14 * (1 - (span - 30) / 270) + 14 * value + 10 * stage;
    entry.priorityScore = std::clamp(roundAway(score), 1, 100);
    return entry;
}

namespace {

// Order after delay prediction: score, then risk, then the nearest due date. It has no further
// tie-break and depends on a stable sort to keep the earlier plan order, including its status and
// ticket id keys.
bool finalOrderLess(const WorkflowRiskEntry& a, const WorkflowRiskEntry& b)
{
    if (a.priorityScore != b.priorityScore)
        return a.priorityScore > b.priorityScore;
    if (a.riskPercent != b.riskPercent)
        return a.riskPercent > b.riskPercent;
    return sortHours(a.hoursToDue) < sortHours(b.hoursToDue);
}

} // namespace

// --- the parts ------------------------------------------------------------------------------

int estimateWorkMinutes(const DeviceModel& device)
{
    // A planned duration wins over the word rules, capped at 720 minutes. Missing, zero and
    // negative values all become 0 and fall through to the estimate by text.
    const qint64 planned = std::clamp<qint64>(device.technicianDurationMin.value_or(0), 0, 720);
    if (planned > 0)
        return int(planned);
    // The space keeps a word from being formed across the end of the issue and the start of the
    // part name. The search words are lower case, so the text has to be lowered too.
    const QString text = (device.issue + QLatin1Char(' ') + device.partName).toLower();
    struct Rule
    {
        std::initializer_list<const char*> words;
        int minutes;
    };
    // Plain substring search: "ic" also matches inside longer words, as the workshop's rules
    // always have.
    static const Rule rules[] = {
        {{"motherboard", "board", "water", "short", "ic"}, 180},
        {{"screen", "display", "lcd", "touch"}, 90},
        {{"battery", "charging", "usb", "port"}, 70},
        {{"software", "update", "unlock", "format"}, 55},
    };
    // The first rule that matches wins, so the order of the table matters: "water under screen"
    // gives 180 minutes, not 90.
    for (const Rule& rule : rules)
        for (const char* word : rule.words)
            if (text.contains(QLatin1String(word)))
                return rule.minutes;
    // Used when none of the words occurs, which includes an empty issue and part name.
    return 95;
}

// Minutes left of a working day from 9:00 to 20:00. Before opening the full 660 count, at 17:30
// there are 150, and from 20:00 on there are none.
int remainingWorkMinutesToday(const QDateTime& t)
{
    const QDate day = t.date();
    const QDateTime opens(day, QTime(9, 0));
    const QDateTime closes(day, QTime(20, 0));
    const QDateTime start = t < opens ? opens : t;
    if (start >= closes)
        return 0;
    return int(std::clamp<qint64>(start.msecsTo(closes) / kMinuteMs, 0, 660));
}

// Never negative: a part dearer than the estimate gives 0, and a missing part cost counts as 0.
double expectedNetProfit(const DeviceModel& device)
{
    return std::max(0.0, device.estimatedCost - device.partCost.value_or(0.0));
}

// Whole hours until delivery, negative when late, or no value without a date. Fractions round away
// from zero, so one minute late is -1 and 61 minutes left is 2; only the exact due moment gives 0.
// A limit such as "<= 24" therefore excludes a ticket due in 24 hours and one minute.
std::optional<qint64> hoursToDue(const DeviceModel& device, qint64 nowMs)
{
    if (!device.expectedDeliveryAt)
        return std::nullopt;
    const qint64 diff = *device.expectedDeliveryAt - nowMs;
    if (diff == 0)
        return 0;
    const qint64 hours = std::min<qint64>((std::abs(diff) + kHourMs - 1) / kHourMs, 10'000);
    return diff < 0 ? -hours : hours;
}

// --- part matching --------------------------------------------------------------------------

InventoryPartMatcher::InventoryPartMatcher(RecordSpan<InventoryItemModel> items)
{
    // One key pair per item, in item order and also for items without name or sku, because match()
    // returns the position in this list as the item's index.
    m_keys.reserve(items.size());
    for (const InventoryItemModel& item : items)
        m_keys.push_back({item.name.trimmed().toLower(), item.sku.trimmed().toLower()});
}

// Ranks how well an item fits: 100 for an equal name or sku, 80 when name and query contain one
// another, 70 for the same with the sku. It compares as given, so the texts must already be
// trimmed and lowered, as match() and the constructor do.
int InventoryPartMatcher::score(const QString& query, const QString& name, const QString& sku)
{
    if (name == query || sku == query)
        return 100;
    // The empty checks are needed because Qt treats an empty string as contained in any text;
    // without them an item lacking a name would score 80 for any query. Containment works both
    // ways, so "battery" finds "phone battery" and the reverse.
    const auto holds = [](const QString& a, const QString& b) {
        return !a.isEmpty() && !b.isEmpty() && (a.contains(b) || b.contains(a));
    };
    if (holds(name, query))
        return 80;
    return holds(sku, query) ? 70 : 0;
}

// Finds the best item for a part name and remembers the answer, misses included, so tickets naming
// the same part scan the list once. The method is const yet fills that cache, so calls on one
// matcher must not overlap across threads.
std::optional<size_t> InventoryPartMatcher::match(const QString& partName) const
{
    const QString query = partName.trimmed().toLower();
    if (query.isEmpty())
        return std::nullopt;
    const auto known = m_answers.constFind(query);
    if (known != m_answers.constEnd())
        return known.value();
    std::optional<size_t> best;
    int bestScore = 0;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const Keys& k = m_keys[i];
        if (k.name.isEmpty() && k.sku.isEmpty())
            continue;
        const int s = score(query, k.name, k.sku);
        // Strictly greater, so among equal scores the first item in the list wins. A score of 100
        // cannot be beaten and ends the scan.
        if (s > bestScore) {
            bestScore = s;
            best = i;
            if (s == 100)
                break;
        }
    }
    m_answers.insert(query, best);
    return best;
}

// --- the copy -------------------------------------------------------------------------------

WorkflowInput workflowInputFrom(qint64 nowMs, RecordSpan<DeviceModel> devices,
                                RecordSpan<InventoryItemModel> items,
                                RecordSpan<RetailProductModel> products,
                                RecordSpan<RetailSaleModel> sales,
                                RecordSpan<RetailSaleReturnModel> returns,
                                RecordSpan<RetailSaleItemModel> saleItems)
{
    // Gathers only what the analysis reads, using the same cut-offs as the functions that consume
    // it. Widening a time window there needs the matching change here, or the extra records will
    // be missing.
    WorkflowInput in;
    in.nowMs = nowMs;
    const qint64 recentFrom = nowMs - kRecentUseMs;
    for (const DeviceModel& d : devices) {
        const bool open = isDeviceOpen(d.status);
        if (open)
            in.openDevices.push_back(d);
        // Open tickets count as demand whatever their age, closed ones only as usage within the
        // recent period; older closed tickets are left out.
        if ((open || d.createdAt >= recentFrom) && !d.partName.isEmpty())
            in.partTickets.push_back({d.partName, d.status, d.createdAt});
    }
    in.inventoryItems.assign(items.begin(), items.end());
    in.retailProducts.assign(products.begin(), products.end());
    // Taken from the whole sales list, not the window: a shop whose sales are all older still gets
    // its cashier suggestions.
    in.hasRetailSales = !sales.empty();
    // The earliest window the cashier reads: this month or the last 30 days.
    const qint64 today = startOfLocalDayMs(nowMs);
    // The subtracted time is 29 days, which together with today makes 30. On the 31st of a month
    // the month's start lies further back and is used instead.
    const qint64 windowFrom = std::min(RetailSaleFigures::monthBounds(nowMs).fromMs, today - 2'505'600'000LL);
    QSet<qint64> ids;
    for (const RetailSaleModel& s : sales) {
        if (s.createdAt < windowFrom)
            continue;
        in.windowSales.push_back(s);
        if (s.id)
            ids.insert(*s.id);
    }
    // Several returns of one sale are added up under its id. Returns and lines of sales outside
    // the window are skipped, and a sale without an id can have neither, since the id is the only
    // link.
    for (const RetailSaleReturnModel& r : returns)
        if (ids.contains(r.saleId)) {
            RetailSaleFigures::ReturnSums& sums = in.returnSums[r.saleId];
            sums.refund += r.refundAmount;
            sums.cashRefund += r.cashRefundAmount;
            sums.profitImpact += r.profitImpact;
        }
    if (!ids.isEmpty())
        for (const RetailSaleItemModel& line : saleItems)
            if (ids.contains(line.saleId))
                in.saleLines.push_back({line.saleId, line.productId, line.quantity});
    return in;
}

// --- inventory suggestions ------------------------------------------------------------------

std::vector<WorkflowInventorySuggestion> buildInventorySuggestions(const WorkflowInput& input,
                                                                   const InventoryPartMatcher& matcher)
{
    // `matcher` must have been built from input.inventoryItems: its indexes address the items and
    // the two counters kept in parallel with them.
    std::vector<WorkflowInventorySuggestion> out;
    const std::vector<InventoryItemModel>& items = input.inventoryItems;
    if (items.empty())
        return out;
    std::vector<int> demand(items.size(), 0);
    std::vector<int> recent(items.size(), 0);
    const qint64 recentFrom = input.nowMs - kRecentUseMs;
    for (const WorkflowPartTicket& t : input.partTickets) {
        if (t.partName.trimmed().isEmpty())
            continue;
        const std::optional<size_t> at = matcher.match(t.partName);
        if (!at || !items[*at].id)
            continue;
        // The two counts are independent: an open ticket created within the last 45 days adds to
        // both.
        if (isDeviceOpen(t.status))
            ++demand[*at];
        if (t.createdAt >= recentFrom)
            ++recent[*at];
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const InventoryItemModel& item = items[i];
        if (!item.id)
            continue;
        const qint64 d = demand[i];
        const qint64 u = recent[i];
        const qint64 q = item.quantity;
        const qint64 m = item.minQuantity;
        // Open demand plus the recent usage scaled from 45 to 14 days, rounded up by the added 44.
        // With d = 2 and u = 10 that is 2 + (140 + 44) / 45 = 2 + 4 = 6.
        const qint64 expected = d + (u * kUsageWindowDays + 44) / 45;
        // Orders what brings stock back to the minimum after the expected usage. With q = 5, m = 3
        // and 6 expected, 5 - 6 is below 3, so the order is 3 + 6 - 5 = 4.
        qint64 order = q - expected < m ? m + expected - q : 0;
        // Open tickets must be covered with one piece to spare. This matters when the minimum is 0
        // and there is no recent usage: d = 3 and q = 1 give 2 above, raised to 3 here.
        if (d > q)
            order = std::max(order, d - q + 1);
        // A reserve of 15% of the expected usage, rounded up and at least one piece. For the order
        // of 4 with 6 expected it adds 1, giving 5.
        if (order > 0)
            order += std::max<qint64>(1, (15 * expected + 99) / 100);
        order = std::clamp<qint64>(order, 0, 99'999);
        const bool critical = q < 1 || q - expected < 0 || q < d;
        // Leaves out items that are above their minimum, need no order and have no open demand or
        // more than one spare piece beyond it. An item at or below its minimum stays listed even
        // with an order of 0; with both quantity and minimum at 0 it is critical, at urgency 52 +
        // 22 = 74.
        if (q > m && order == 0 && (d == 0 || q > d + 1))
            continue;
        int urgency = q > m ? 30 : 52;
        if (order > 0)
            urgency += 24;
        if (d > 0)
            urgency += 14;
        if (critical)
            urgency += 22;
        // The additions can reach 52 + 24 + 14 + 22 = 112, hence the cap. The item with q = 5, m =
        // 3, d = 2 and 6 expected gets 30 + 24 + 14 + 22 = 90.
        urgency = std::min(urgency, 100);
        QStringList ar{QStringLiteral("الكمية الحالية: %1").arg(q)};
        QStringList en{QStringLiteral("Current qty: %1").arg(q)};
        if (d > 0) {
            ar << QStringLiteral("احتياج الأجهزة الحالية: %1").arg(d);
            en << QStringLiteral("Open devices demand: %1").arg(d);
        }
        ar << QStringLiteral("استهلاك متوقع %1 يوم: %2").arg(kUsageWindowDays).arg(expected);
        en << QStringLiteral("Expected usage in %1 days: %2").arg(kUsageWindowDays).arg(expected);
        if (order > 0) {
            ar << QStringLiteral("اقتراح طلب: %1").arg(order);
            en << QStringLiteral("Suggested order: %1").arg(order);
        }
        out.push_back({item.name.trimmed(), q, int(d), int(expected), kUsageWindowDays, int(order), urgency, critical,
                       ar.join(kJoin), en.join(kJoin)});
    }
    // Critical items lead whatever their urgency; urgency, order size and name only decide within
    // each group.
    std::stable_sort(out.begin(), out.end(), [](const WorkflowInventorySuggestion& a, const WorkflowInventorySuggestion& b) {
        if (a.critical != b.critical)
            return a.critical;
        if (a.urgency != b.urgency)
            return a.urgency > b.urgency;
        if (a.suggestedOrder != b.suggestedOrder)
            return a.suggestedOrder > b.suggestedOrder;
        return a.itemName.toLower() < b.itemName.toLower();
    });
    return out;
}

// --- cashier suggestions --------------------------------------------------------------------

std::vector<WorkflowCashierSuggestion> buildCashierSuggestions(const WorkflowInput& input)
{
    std::vector<WorkflowCashierSuggestion> out;
    if (input.retailProducts.empty() && !input.hasRetailSales)
        return out;
    const qint64 startToday = startOfLocalDayMs(input.nowMs);
    const qint64 endToday = endOfLocalDay(input.nowMs);
    // Today plus the six days before it; the previous week is the seven days ending one
    // millisecond earlier, so no sale falls into both.
    const qint64 last7From = startToday - 518'400'000LL;
    const qint64 prev7From = last7From - 604'800'000LL;
    const qint64 prev7To = last7From - 1;
    const qint64 last30From = startToday - 2'505'600'000LL;
    const RetailSaleFigures::Period month = RetailSaleFigures::monthBounds(input.nowMs);

    // Shared fallback for sales without returns. The lambda hands out references, so this object
    // has to outlive its calls; returning a temporary there would dangle.
    const RetailSaleFigures::ReturnSums none;
    const auto sumsOf = [&](const RetailSaleModel& s) -> const RetailSaleFigures::ReturnSums& {
        if (!s.id)
            return none;
        const auto it = input.returnSums.constFind(*s.id);
        return it == input.returnSums.constEnd() ? none : it.value();
    };
    // Sums in whole cents, so that many small sales add up exactly.
    qint64 lastWeekCents = 0;
    qint64 previousWeekCents = 0;
    qint64 monthRevenueCents = 0;
    qint64 monthProfitCents = 0;
    qint64 recentTotalCents = 0;
    qint64 recentProfitCents = 0;
    int recentCount = 0;
    int lossSales = 0;
    QSet<qint64> recentIds;
    for (const RetailSaleModel& s : input.windowSales) {
        const qint64 at = s.createdAt;
        const RetailSaleFigures::ReturnSums& sums = sumsOf(s);
        const qint64 net = moneyCents(RetailSaleFigures::netTotal(s, sums));
        // The periods overlap and are tested separately: a sale from yesterday counts for the last
        // week, the last 30 days and, unless the month has just begun, the current month.
        if (at >= last7From && at <= endToday)
            lastWeekCents += net;
        if (at >= prev7From && at <= prev7To)
            previousWeekCents += net;
        if (at >= month.fromMs && at <= month.toMs) {
            monthRevenueCents += net;
            monthProfitCents += moneyCents(RetailSaleFigures::profitFromSale(s, sums));
        }
        if (at >= last30From && at <= endToday) {
            ++recentCount;
            // The 30-day margin is measured against the sale's stored total, while the month's
            // margin divides by the amount from netTotal().
            recentTotalCents += moneyCents(s.total);
            recentProfitCents += moneyCents(RetailSaleFigures::profitFromSale(s, sums));
            // Judged by the sale's stored profit, with zero counted as well; its returns play no
            // part in this counter.
            if (s.profit <= 0)
                ++lossSales;
            if (s.id)
                recentIds.insert(*s.id);
        }
    }
    const double lastWeek = centsToMoney(lastWeekCents);
    const double previousWeek = centsToMoney(previousWeekCents);
    const double monthRevenue = centsToMoney(monthRevenueCents);
    // Without positive revenue the margin is defined as 0, which avoids the division. The 30-day
    // margin follows the same rule.
    const double monthMargin = monthRevenueCents > 0 ? double(monthProfitCents) / double(monthRevenueCents) * 100 : 0.0;
    const double margin30 = recentTotalCents > 0 ? double(recentProfitCents) / double(recentTotalCents) * 100 : 0.0;
    int lowCount = 0;
    int outCount = 0;
    for (const RetailProductModel& p : input.retailProducts) {
        if (RetailSaleFigures::isLowStock(p))
            ++lowCount;
        if (p.quantity < 1)
            ++outCount;
    }
    // Units sold per product in the last 30 days. The copied lines can reach back to the start of
    // the month, so they are filtered by the recent sale ids.
    QHash<qint64, qint64> sold;
    for (const WorkflowSaleLine& line : input.saleLines)
        if (recentIds.contains(line.saleId))
            sold[line.productId] += line.quantity;
    int slowCount = 0;
    qint64 slowCents = 0;
    QStringList examples;
    for (const RetailProductModel& p : input.retailProducts) {
        // Slow-moving means in stock with nothing sold in those 30 days. Products without an id
        // are skipped because sale lines cannot be matched to them.
        if (!p.id || p.quantity <= 0 || sold.value(*p.id, 0) > 0)
            continue;
        ++slowCount;
        slowCents += moneyCents(double(p.quantity) * p.costPrice);
        const QString name = p.name.trimmed();
        // Examples come only from the first three slow products; a nameless one among them is not
        // replaced by a later one.
        if (slowCount <= 3 && !name.isEmpty())
            examples << name;
    }

    // Priorities are built as a base plus an amount per finding and can pass 100, so they are
    // limited here, in one place for all suggestions.
    const auto add = [&](int priority, bool critical, const char16_t* titleAr, const char16_t* titleEn, QString ar,
                         QString en) {
        out.push_back({std::clamp(priority, 1, 100), critical, QString::fromUtf16(titleAr), QString::fromUtf16(titleEn),
                       std::move(ar), std::move(en)});
    };
    // Two low and one sold-out product give 10 + 7 + 64 = 81. A single sold-out product already
    // makes the alert critical; low stock alone needs more than three.
    if (lowCount > 0 || outCount > 0)
        add(5 * lowCount + 7 * outCount + 64, outCount > 0 || lowCount > 3, u"تنبيه مخزون الكاشير", u"Cashier stock alert",
            QStringLiteral("يوجد %1 منتج منخفض المخزون و%2 منتج نافد. يُفضّل تعزيز المخزون لتجنب فقدان مبيعات.")
                .arg(lowCount).arg(outCount),
            QStringLiteral("%1 products are low on stock and %2 are out of stock. Restock soon to prevent missed sales.")
                .arg(lowCount).arg(outCount));
    // Needs at least six sales, so that a few odd ones do not raise it. A margin of 20% with two
    // loss sales gives 2 * 4 + 6 + 62 = 76; below 12% the margin part stays at its full 24.
    if (recentCount > 5 && (margin30 < 12 || lossSales > 1)) {
        const QString margin = QString::number(margin30, 'f', 1);
        add(roundAway(2 * std::clamp(24 - margin30, 0.0, 12.0)) + 3 * lossSales + 62, margin30 < 6 || lossSales > 3,
            u"تحسين هامش الربح", u"Improve profit margin",
            QStringLiteral("هامش آخر 30 يوم = %1%، وعدد العمليات بدون ربح/بخسارة = %2. راجع تسعير المنتجات والخصومات.")
                .arg(margin).arg(lossSales),
            QStringLiteral("Last 30-day margin is %1% with %2 zero/negative-profit sales. Review pricing and discounts.")
                .arg(margin).arg(lossSales));
    }
    // Fires on a drop of more than 20%, compared in whole cents so that exactly 20% does not
    // trigger it. The check for a positive previous week also protects the division below. A fall
    // from 1000 to 700 gives 30% and priority 90.
    if (previousWeekCents > 0 && lastWeekCents * 10 < previousWeekCents * 8) {
        const double drop = std::clamp((1 - lastWeek / previousWeek) * 100, 0.0, 100.0);
        const QString dropText = QString::number(drop, 'f', 0);
        add(roundAway(drop) + 60, drop >= 40, u"انخفاض مبيعات الكاشير", u"Cashier sales decline",
            QStringLiteral("مبيعات آخر 7 أيام أقل بنسبة %1% عن الأسبوع السابق. افحص المنتجات الأعلى طلباً والتسعير.")
                .arg(dropText),
            QStringLiteral("Last 7-day sales are down by %1% versus previous week. Review top products and pricing.")
                .arg(dropText));
    }
    if (slowCount > 0) {
        // formatMoney is optional; without it the amount is written as a plain number with two
        // decimals.
        const QString value = input.formatMoney ? input.formatMoney(centsToMoney(slowCents))
                                                : QString::number(centsToMoney(slowCents), 'f', 2);
        const QString list = examples.join(QStringLiteral("، "));
        add(4 * slowCount + 52, slowCount > 7, u"منتجات راكدة تحتاج حركة", u"Slow-moving products",
            QStringLiteral("عدد المنتجات الراكدة خلال 30 يوم: %1. قيمة المخزون الراكد: %2.").arg(slowCount).arg(value)
                + (list.isEmpty() ? QString() : QStringLiteral(" أمثلة: ") + list),
            QStringLiteral("Slow-moving products in the last 30 days: %1. Stagnant stock value: %2.").arg(slowCount).arg(value)
                + (list.isEmpty() ? QString() : QStringLiteral(" Examples: ") + list));
    }
    // Praise appears only without low stock and without a loss sale in the last 30 days, even
    // though the margin itself covers the month. Its priority of 35 is below what the other
    // suggestions can reach, so it sorts last.
    if (monthRevenueCents > 0 && monthMargin >= 18 && lowCount == 0 && lossSales == 0) {
        const QString margin = QString::number(monthMargin, 'f', 1);
        add(35, false, u"أداء كاشير ممتاز", u"Strong cashier performance",
            QStringLiteral("هامش الشهر الحالي %1% مع استقرار جيد للمخزون. استمر بنفس نهج التسعير.").arg(margin),
            QStringLiteral("Current month margin is %1% with healthy stock stability. Keep the same pricing strategy.")
                .arg(margin));
    }
    Q_UNUSED(monthRevenue);
    std::stable_sort(out.begin(), out.end(), [](const WorkflowCashierSuggestion& a, const WorkflowCashierSuggestion& b) {
        if (a.critical != b.critical)
            return a.critical;
        return a.priority > b.priority;
    });
    if (out.size() > 8)
        out.resize(8);
    return out;
}

// --- the analysis ---------------------------------------------------------------------------

WorkflowOrchestratorResult buildLocalWorkflowOrchestratorResult(const WorkflowInput& input)
{
    const qint64 nowMs = input.nowMs;
    const qint64 endToday = endOfLocalDay(nowMs);
    // Shared by the stock suggestions and the ticket assessment, so part names looked up for the
    // first are answered from the cache for the second.
    const InventoryPartMatcher matcher(input.inventoryItems);

    WorkflowOrchestratorResult result;
    result.generatedAtMs = nowMs;
    result.inventorySuggestions = buildInventorySuggestions(input, matcher);
    result.cashierSuggestions = buildCashierSuggestions(input);
    const auto criticalInventory = std::count_if(result.inventorySuggestions.begin(), result.inventorySuggestions.end(),
                                                 [](const WorkflowInventorySuggestion& s) { return s.critical; });
    const auto criticalCashier = std::count_if(result.cashierSuggestions.begin(), result.cashierSuggestions.end(),
                                               [](const WorkflowCashierSuggestion& s) { return s.critical; });

    const std::vector<DeviceModel>& open = input.openDevices;
    // Without open tickets only the summary remains to be written. The stock and cashier
    // suggestions are already in the result and are returned with it.
    if (open.empty()) {
        if (criticalInventory == 0) {
            result.summaryAr = QStringLiteral("لا توجد أجهزة قيد التنفيذ حالياً.");
            result.summaryEn = QStringLiteral("No active devices in workflow right now.");
        } else {
            result.summaryAr = QStringLiteral("لا توجد أجهزة قيد التنفيذ حالياً، لكن يوجد %1 مادة مخزون حرجة تحتاج تزويداً عاجلاً.")
                                   .arg(criticalInventory);
            result.summaryEn = QStringLiteral("No active devices right now, but %1 inventory items are critical and need urgent restock.")
                                   .arg(criticalInventory);
        }
        if (criticalCashier > 0) {
            result.summaryAr += QStringLiteral(" يوجد أيضاً %1 تنبيه(ات) حرجة في الكاشير.").arg(criticalCashier);
            result.summaryEn += QStringLiteral(" There are also %1 critical cashier alerts.").arg(criticalCashier);
        }
        return result;
    }

    double maxProfit = 0;
    for (const DeviceModel& d : open)
        maxProfit = std::max(maxProfit, expectedNetProfit(d));
    // Kept at 1 or more because assessOpenTicket() divides by it. When no ticket has an expected
    // profit, each then gets 0 for that part of its score.
    maxProfit = maxProfit > 0 ? std::clamp(maxProfit, 1.0, 1'000'000'000.0) : 1.0;

    // Pairs an entry with its tie-break key for the first sort only; the key is dropped
    // afterwards.
    struct Planned
    {
        WorkflowRiskEntry entry;
        QString sortKey;
    };
    std::vector<Planned> planned;
    planned.reserve(open.size());
    for (const DeviceModel& d : open) {
        WorkflowRiskEntry e = assessOpenTicket(d, nowMs, maxProfit, matcher, input.inventoryItems);
        QString key = statusSortDigit(d.status) + d.ticketId;
        planned.push_back({std::move(e), std::move(key)});
    }
    std::stable_sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) {
        if (a.entry.priorityScore != b.entry.priorityScore)
            return a.entry.priorityScore > b.entry.priorityScore;
        if (a.entry.riskPercent != b.entry.riskPercent)
            return a.entry.riskPercent > b.entry.riskPercent;
        const qint64 ha = sortHours(a.entry.hoursToDue);
        const qint64 hb = sortHours(b.entry.hoursToDue);
        if (ha != hb)
            return ha < hb;
        return a.sortKey < b.sortKey;
    });
    std::vector<WorkflowRiskEntry> entries;
    entries.reserve(planned.size());
    for (Planned& p : planned)
        entries.push_back(std::move(p.entry));

    // Loads, in the order technicians first appear in the plan.
    const int minutesLeft = remainingWorkMinutesToday(QDateTime::fromMSecsSinceEpoch(nowMs));
    std::vector<WorkflowTechLoadSnapshot> snapshots;
    QHash<QString, size_t> snapshotAt;
    for (const WorkflowRiskEntry& e : entries) {
        const QString name = e.device.technicianName.trimmed();
        if (name.isEmpty())
            continue;
        // Names are compared trimmed but case-sensitively. A technician appears only through an
        // open ticket, so one with no work is unknown here and cannot become a target below.
        auto it = snapshotAt.constFind(name);
        if (it == snapshotAt.constEnd()) {
            it = snapshotAt.insert(name, snapshots.size());
            snapshots.push_back({name, 0, 0});
        }
        snapshots[it.value()].loadMinutes += e.estimatedMinutes;
    }
    // Work beyond what fits until closing. Once no minutes are left, the whole load counts as
    // overload, so nobody qualifies as available and no work is shifted between technicians.
    for (WorkflowTechLoadSnapshot& s : snapshots)
        s.overloadMinutes = std::max(0, s.loadMinutes - minutesLeft);
    std::stable_sort(snapshots.begin(), snapshots.end(), [](const WorkflowTechLoadSnapshot& a, const WorkflowTechLoadSnapshot& b) {
        if (a.overloadMinutes != b.overloadMinutes)
            return a.overloadMinutes > b.overloadMinutes;
        return a.loadMinutes > b.loadMinutes;
    });

    // Delay prediction: each technician works the plan in order from now.
    QHash<QString, qint64> freeAt;
    // Has to run in the plan's order, before the next sort, because each finish time builds on the
    // technician's earlier tickets. At 10:00, jobs of 90 and 60 minutes end at 11:30 and 12:30, so
    // the second is delayed if due at 12:00. Time runs on past closing.
    for (WorkflowRiskEntry& e : entries) {
        const QString name = e.device.technicianName.trimmed();
        const qint64 free = name.isEmpty() ? nowMs : freeAt.value(name, nowMs);
        const qint64 finish = std::max(nowMs, free) + qint64(e.estimatedMinutes) * kMinuteMs;
        if (!name.isEmpty())
            freeAt.insert(name, finish);
        const std::optional<qint64>& due = e.device.expectedDeliveryAt;
        // Only tickets due by the end of today, overdue ones included, can be flagged. An
        // unassigned one is flagged however much time is left, as nobody is working on it;
        // finishing exactly at the due time is not late.
        if (due && *due <= endToday && (name.isEmpty() || *due < finish)) {
            e.predictedDelayed = true;
            // Lower limits, not additions: a ticket already above 85 or 90 keeps its own value.
            e.riskPercent = std::max(e.riskPercent, 85.0);
            e.priorityScore = std::max(e.priorityScore, 90);
            ++result.predictedDelayedCount;
        }
    }
    // The raised scores make the old order stale. From here on `entries` must not be reordered or
    // resized until the moves are built, because pointers into it are collected below.
    std::stable_sort(entries.begin(), entries.end(), finalOrderLess);

    // Moves from overloaded technicians to ones with room.
    std::vector<WorkflowReassignmentSuggestion>& moves = result.reassignments;
    std::vector<size_t> overloaded;
    std::vector<size_t> available;
    // The snapshots are sorted by overload, so the worst case is relieved first. With 300 minutes
    // left, a technician below 240 counts as available; from 240 to 300 they neither give nor
    // receive work.
    for (size_t i = 0; i < snapshots.size(); ++i) {
        if (snapshots[i].overloadMinutes > 0)
            overloaded.push_back(i);
        else if (snapshots[i].loadMinutes < 0.8 * minutesLeft)
            available.push_back(i);
    }
    if (!overloaded.empty() && !available.empty()) {
        // Working copy of the loads, updated with each suggested move so that the next choice sees
        // it. The snapshots keep the real loads.
        std::vector<int> load(snapshots.size());
        for (size_t i = 0; i < snapshots.size(); ++i)
            load[i] = snapshots[i].loadMinutes;
        for (size_t source : overloaded) {
            if (moves.size() >= kMaxSuggestions)
                break;
            const QString& from = snapshots[source].technicianName;
            std::vector<const WorkflowRiskEntry*> own;
            for (const WorkflowRiskEntry& e : entries)
                if (e.device.technicianName.trimmed() == from)
                    own.push_back(&e);
            // Offers predicted delays first, then the longest jobs, which free the most time per
            // suggestion.
            std::stable_sort(own.begin(), own.end(), [](const WorkflowRiskEntry* a, const WorkflowRiskEntry* b) {
                if (a->predictedDelayed != b->predictedDelayed)
                    return a->predictedDelayed;
                return a->estimatedMinutes > b->estimatedMinutes;
            });
            for (const WorkflowRiskEntry* e : own) {
                if (moves.size() >= kMaxSuggestions)
                    break;
                size_t target = available.front();
                for (size_t a : available)
                    if (load[a] < load[target])
                        target = a;
                // Moves a ticket only if the receiver's current load is below what the giver would
                // have left. With loads of 300 and 100, a 90-minute job moves (100 < 210) and a
                // 210-minute one does not (100 < 90 fails); shorter jobs are still tried after a
                // refusal.
                if (load[target] < load[source] - e->estimatedMinutes) {
                    load[source] = std::max(0, load[source] - e->estimatedMinutes);
                    load[target] += e->estimatedMinutes;
                    const QString& to = snapshots[target].technicianName;
                    moves.push_back({e->device.ticketId, from, to,
                                     QStringLiteral("ضغط عمل مرتفع لدى %1 مع سعة متاحة لدى %2").arg(from, to),
                                     QStringLiteral("High load on %1 while %2 has available capacity").arg(from, to)});
                }
            }
        }
    }
    // Urgent tickets nobody holds go to the least loaded technician.
    if (moves.size() < kMaxSuggestions) {
        // The placeholder text is used when no open ticket has a technician, since there is then
        // no load to compare.
        QString target = input.nextAvailableText;
        if (!snapshots.empty()) {
            size_t least = 0;
            for (size_t i = 1; i < snapshots.size(); ++i)
                if (snapshots[i].loadMinutes < snapshots[least].loadMinutes)
                    least = i;
            target = snapshots[least].technicianName;
        }
        for (const WorkflowRiskEntry& e : entries) {
            if (moves.size() >= kMaxSuggestions)
                break;
            if (!e.device.technicianName.trimmed().isEmpty())
                continue;
            // Keeps tickets that are overdue, due within 24 hours or undated. Hours are rounded
            // up, so 25 is the first value beyond 24 hours. The entries are in final order, so the
            // highest scores take the remaining slots.
            if (e.hoursToDue && *e.hoursToDue >= 25)
                continue;
            moves.push_back({e.device.ticketId, input.unassignedText, target,
                             QStringLiteral("أولوية مرتفعة وتحتاج إسناد فني سريع"),
                             QStringLiteral("High priority and needs fast technician assignment")});
        }
    }

    const int n = result.predictedDelayedCount;
    if (n == 0) {
        result.summaryAr = QStringLiteral("الترتيب الحالي آمن، لا توجد مؤشرات تأخير لليوم.");
        result.summaryEn = QStringLiteral("Current order is safe with no predicted delays for today.");
    } else {
        result.summaryAr = QStringLiteral("إذا استمر العمل بهذا الترتيب، سيتأخر اليوم عدد %1 من الأجهزة.").arg(n);
        result.summaryEn = QStringLiteral("If you continue with this order, %1 devices may be delayed today.").arg(n);
    }
    if (criticalInventory > 0) {
        result.summaryAr += QStringLiteral(" يوجد أيضاً %1 مواد مخزون حرجة يجب تزويدها.").arg(criticalInventory);
        result.summaryEn += QStringLiteral(" There are also %1 critical inventory items to restock.").arg(criticalInventory);
    }
    if (criticalCashier > 0) {
        result.summaryAr += QStringLiteral(" وهناك %1 تنبيه(ات) حرجة في أداء الكاشير.").arg(criticalCashier);
        result.summaryEn += QStringLiteral(" There are also %1 critical cashier performance alerts.").arg(criticalCashier);
    }
    // Moved out last, since the reassignment steps above still read the entries.
    result.riskEntries = std::move(entries);
    return result;
}
