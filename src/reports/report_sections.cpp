/*
 * Turns the report figures into nested variant maps and lists for a generic view to draw. A
 * section is a list of rows, a row a list of panels, and most panels a list of blocks told apart
 * by `kind`. Small builders make the blocks, one function for each tab puts them together, and
 * `reportSection` picks the function; the tab cards and the header card are built separately.
 * Texts are translated and tones chosen here, so the view needs no rules of its own for them. The
 * debt figures are optional, and a missing figure must stay distinct from a zero. Nothing is kept
 * between calls except a constant table.
 */
#include "reports/report_sections.h"

#include "reports/rules/report_layout.h"
#include "tickets/rules/ticket_rules.h"

#include <QtGui/QColor>

namespace {

using namespace ReportTone;

// Stands for a figure that is not known. A debt total of 0 is shown as money; only missing debt
// figures give this dash.
const QString kUnavailable = QStringLiteral("—");
// Amounts this close to zero count as zero, so that the residue of floating-point sums neither
// marks a sale as owed nor colours a profit as a loss. One cent, 0.01, is still well above it.
constexpr double kTolerance = 0.001;

// Carries the texts through the builders. It holds a reference, so it must not outlive the
// `ReportTexts` it was made from; both are used only within one call.
struct Ctx
{
    const ReportTexts& t;
    QString tr(const char* ar, const char* en) const { return t.tr(QString::fromUtf8(ar), QString::fromUtf8(en)); }
    QString money(double amount) const { return t.money(amount); }
    // Chosen for an optional amount: an empty one gives the dash, a present one is formatted like
    // a plain amount.
    QString money(const std::optional<double>& amount) const { return amount ? t.money(*amount) : kUnavailable; }
};

// `fromRgba` keeps the alpha byte, which the `QColor(QRgb)` constructor ignores. A tone therefore
// has to include its alpha: 0x00FF0000 would come out fully transparent, not red.
QColor color(QRgb rgb)
{
    return QColor::fromRgba(rgb);
}

// The keys of this and the following maps are plain strings, so the compiler does not notice when
// one is renamed on one side only; the reader would just find no value.
QVariantMap tile(const char* icon, const QString& label, const QString& value, QRgb tone)
{
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("tone"), color(tone)}};
}

// The width is passed on, not used here. Compact grids all take 132, the others from 148 to 168.
QVariantMap grid(double minTileWidth, bool compact, const QVariantList& tiles)
{
    return {{QStringLiteral("kind"), QStringLiteral("grid")},
            {QStringLiteral("minTileWidth"), minTileWidth},
            {QStringLiteral("compact"), compact},
            {QStringLiteral("tiles"), tiles}};
}

// Without `valueColor` the value takes the icon's colour. Pass one where the icon shows the kind
// of entry and the value its state, as with a teal cashier icon beside an orange debt.
QVariantMap line(const char* icon, const QString& title, const QString& subtitle, const QString& value,
                 const QString& caption, QRgb iconColor, std::optional<QRgb> valueColor = std::nullopt)
{
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("value"), value},
            {QStringLiteral("caption"), caption},
            {QStringLiteral("iconColor"), color(iconColor)},
            {QStringLiteral("valueColor"), color(valueColor.value_or(iconColor))}};
}

QVariantMap lines(const QVariantList& items)
{
    return {{QStringLiteral("kind"), QStringLiteral("lines")}, {QStringLiteral("items"), items}};
}

QVariantMap note(const QString& text)
{
    return {{QStringLiteral("kind"), QStringLiteral("note")}, {QStringLiteral("text"), text}};
}

QVariantMap gap(int size)
{
    return {{QStringLiteral("kind"), QStringLiteral("gap")}, {QStringLiteral("size"), size}};
}

// A list's block, or its note when it has no items.
QVariantMap linesOrNote(const QVariantList& items, const QString& empty)
{
    return items.isEmpty() ? note(empty) : lines(items);
}

// The accent goes through `sectionAccent` first, so the panel's colour need not equal the tone the
// caller names. Tiles and lines use their tones directly.
QVariantMap panel(const QString& title, const QString& subtitle, QRgb accent, const QVariantList& blocks)
{
    return {{QStringLiteral("kind"), QStringLiteral("surface")},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("accent"), color(sectionAccent(accent))},
            {QStringLiteral("blocks"), blocks}};
}

// The rank is the position in `stats`, so the list must arrive sorted. Equal counts still get
// different ranks: counts of 5, 5 and 2 are numbered 1, 2 and 3. The result stands in a row as a
// panel of its own, which is why it has a title and no blocks.
QVariantMap rank(const QString& title, const std::vector<TopStat>& stats, QRgb tone, const QString& empty)
{
    QVariantList entries;
    int position = 0;
    for (const TopStat& s : stats)
        entries.append(QVariantMap{{QStringLiteral("rank"), ++position},
                                   {QStringLiteral("label"), s.label},
                                   {QStringLiteral("count"), s.count}});
    return {{QStringLiteral("kind"), QStringLiteral("rank")},
            {QStringLiteral("title"), title},
            {QStringLiteral("color"), color(tone)},
            {QStringLiteral("entries"), entries},
            {QStringLiteral("emptyText"), empty}};
}

QVariantMap row(const QVariantList& panels)
{
    return {{QStringLiteral("panels"), panels}};
}

// Plain digits without group separators: 12500 gives "12500". Amounts of money go through
// `ReportTexts` instead.
QString count(qint64 n)
{
    return QString::number(n);
}

// A known count of 0 is shown as "0"; only a missing one becomes the dash.
QString countOrDash(const std::optional<qint64>& n)
{
    return n ? QString::number(*n) : kUnavailable;
}

// Tones of figures that may be unavailable: a dash is drawn in the neutral grey.
QRgb owedOrGrey(const std::optional<double>& amount, QRgb owed = kOrange)
{
    // `owed` is merely handed on to `owedTone`, which decides on the tone of a known amount. Grey
    // keeps a missing figure from looking like a settled one.
    return amount ? owedTone(*amount, owed) : kGrey;
}

// Runs `f` only when the debt figures exist, so callers cannot read through an empty optional. `T`
// cannot be deduced and has to be named, as in `fromDebts<double>`.
template <typename T, typename F>
std::optional<T> fromDebts(const ReportsData& d, F f)
{
    return d.debts ? std::optional<T>(f(*d.debts)) : std::nullopt;
}

// Puts the alerts first, then the profit charts, then the most frequent issues and devices. The
// urgent lines have a fixed order, and each appears only when its count is above zero. Without
// debt figures the two lines about debts are left out.
QVariantList overview(const ReportsData& d, const Ctx& c)
{
    const ReportTicketFigures& t = d.tickets;
    QVariantList blocks;
    // Open and ready repairs keep one tone whatever their number. Overdue repairs and low stock
    // are green at 0 and change from 1 on, to red and to orange.
    blocks.append(grid(168, false,
                       {tile("smartphone", c.tr("أجهزة مفتوحة", "Open repairs"), count(t.openCount), kBlue),
                        tile("badge-check", c.tr("جاهز للتسليم", "Ready"), count(t.readyCount), kGreen),
                        tile("clock", c.tr("متأخر", "Overdue"), count(t.overdueCount), t.overdueCount == 0 ? kGreen : kRed),
                        tile("package-alert", c.tr("نقص المخزون", "Low stock"), count(d.stock.lowStockAlertCount),
                             d.stock.lowStockAlertCount == 0 ? kGreen : kOrange)}));
    blocks.append(gap(12));
    QVariantList urgent;
    if (t.overdueCount > 0)
        urgent.append(line("clock", c.tr("أجهزة متأخرة", "Overdue repairs"),
                           c.tr("تحتاج متابعة قبل تراكم العمل", "Needs follow-up"), count(t.overdueCount), {}, kRed));
    // The presence test must come first, because the rest of the condition and the line itself
    // read through `d.debts`. The value is the number of installments and the subtitle their sum:
    // 3 installments over 150 in all show 3, with 150 below the title.
    if (d.debts && d.debts->dueInstallmentCount > 0)
        urgent.append(line("calendar", c.tr("أقساط مستحقة الآن", "Installments due now"),
                           c.tr("إجمالي المستحق ", "Total due ") + c.money(d.debts->totalInstallmentDueNow),
                           count(d.debts->dueInstallmentCount), {}, kRed));
    if (d.stock.lowStockAlertCount > 0)
        urgent.append(line("package-alert", c.tr("مواد قاربت على النفاد", "Low stock items"),
                           c.tr("قطع الغيار ومنتجات الكاشير", "Parts and products"), count(d.stock.lowStockAlertCount), {},
                           kOrange));
    if (d.debts && d.debts->openDebtCount > 0)
        urgent.append(line("hand-coins", c.tr("ديون مفتوحة", "Open debts"),
                           c.tr("إجمالي المتبقي ", "Remaining total ") + c.money(d.debts->totalDebtAmount),
                           count(d.debts->openDebtCount), {}, kOrange));
    blocks.append(linesOrNote(urgent, c.tr("لا توجد مؤشرات حرجة حالياً.", "No urgent items now.")));

    // Each point carries the raw profit beside its finished text, since the bars are drawn against
    // the separate `scale` below.
    QVariantList bars;
    for (const ProfitPoint& p : d.profits.dailyProfits)
        bars.append(QVariantMap{{QStringLiteral("value"), p.profit},
                                {QStringLiteral("valueText"), c.t.compact(p.profit)},
                                {QStringLiteral("dayName"), c.t.dayName(p.date.date())}});
    // Unlike the daily points, a month carries a finished fill, worked out against
    // `maxMonthlyProfit`, and no raw profit. If that maximum did not belong to the same months,
    // the bars would be out of proportion.
    QVariantList months;
    for (const ProfitPoint& p : d.profits.monthlyProfits)
        months.append(QVariantMap{{QStringLiteral("label"), c.t.monthLabel(p.date.toMSecsSinceEpoch())},
                                  {QStringLiteral("valueText"), c.t.compact(p.profit)},
                                  {QStringLiteral("fill"), monthBarFill(p.profit, d.profits.maxMonthlyProfit)},
                                  {QStringLiteral("color"), color(profitTone(p.profit))}});
    // Gathered because `chartScale` takes the daily values together; one scale for the whole chart
    // keeps its bars comparable.
    std::vector<double> values;
    for (const ProfitPoint& p : d.profits.dailyProfits)
        values.push_back(p.profit);
    const QVariantMap chart{{QStringLiteral("kind"), QStringLiteral("chart")},
                            {QStringLiteral("points"), bars},
                            {QStringLiteral("scale"), chartScale(values)}};
    const QVariantMap monthBars{{QStringLiteral("kind"), QStringLiteral("months")}, {QStringLiteral("bars"), months}};
    const QString noData = c.tr("لا توجد بيانات كافية", "Not enough data");
    return {
        row({panel(c.tr("نظرة عامة", "Overview"), {}, kGreen, blocks)}),
        row({panel(c.tr("أرباح آخر 7 أيام", "Profit last 7 days"), {}, kGreen, {chart}),
             panel(c.tr("أرباح آخر 6 أشهر", "Profit last 6 months"), {}, kBlue, {monthBars})}),
        row({rank(c.tr("أكثر الأعطال تكراراً", "Most common issues"), t.commonIssues, kOrange, noData),
             rank(c.tr("أكثر الأجهزة تكراراً", "Most common devices"), t.commonDevices, kGreen, noData)}),
    };
}

// What is still to be collected, each amount owed counted once: the tickets' balances, the
// credit sales, the external debts and the installment plans. The debts ledger lists the same
// ticket and credit-sale balances again, so its total is not added on top.
std::optional<double> pendingCollection(const ReportsData& d)
{
    // Without the debt figures the whole sum is unknown. Adding up only the tickets and sales
    // would give a number that looks complete but is too low.
    if (!d.debts)
        return std::nullopt;
    // Added in cents and converted back once, so that fractions in the doubles do not build up.
    // With 100 due on repairs, 40 and 10 on credit sales, 25 of external debts and 75 on plans,
    // the result is 250. Adding the ledger's total would count the first 150 a second time.
    return centsToMoney(moneyCents(d.tickets.totalRemaining) + moneyCents(d.sales.retailCreditDue)
                        + moneyCents(d.sales.inventoryCreditDue) + moneyCents(d.debts->externalDebtRemaining)
                        + moneyCents(d.debts->totalInstallmentRemainingAmount));
}

// Takes the month's figure for expenses and the totals for damage and parts. `finance` spells out
// the same three amounts in its costs line, so a cost added here has to be added there as well.
double costsTotal(const ReportsData& d)
{
    return centsToMoney(moneyCents(d.expenses.monthExpenseTotal) + moneyCents(d.damages.totalDamageLoss)
                        + moneyCents(d.tickets.totalPartsCost));
}

// Shared by the finance and inventory tabs, so both show the same sum. It does not depend on the
// debt figures and is therefore known even when those are missing.
double creditSales(const ReportsData& d)
{
    return centsToMoney(moneyCents(d.sales.retailCreditDue) + moneyCents(d.sales.inventoryCreditDue));
}

// Amounts used by more than one panel are worked out once, such as `costs` for both the tile and
// the composition line, so they cannot differ. Only the pending sum and the two amounts taken from
// `d.debts` may be missing; those go through the optional form of `money` together with
// `owedOrGrey`.
QVariantList finance(const ReportsData& d, const Ctx& c)
{
    const ReportProfitFigures& p = d.profits;
    const double costs = costsTotal(d);
    const auto pending = pendingCollection(d);
    const QVariantMap summary = panel(
        c.tr("الملخص المالي", "Financial summary"),
        c.tr("أرباح وكلف المركز بدون خلطها مع سجل الديون.", "Workshop profit and costs without mixing the debt ledger."),
        kGreen,
        {grid(156, false,
              {tile("trending-up", c.tr("صافي الشهر", "Month net"), c.money(p.monthProfit), profitTone(p.monthProfit)),
               tile("dollar-coin", c.tr("صافي اليوم", "Today net"), c.money(p.todayProfit), profitTone(p.todayProfit)),
               tile("wrench", c.tr("ربح الصيانة", "Repair profit"), c.money(d.tickets.totalRepairProfit),
                    profitTone(d.tickets.totalRepairProfit)),
               tile("shopping-bag", c.tr("ربح الكاشير", "Cashier profit"), c.money(p.monthRetailProfit),
                    profitTone(p.monthRetailProfit)),
               tile("warning", c.tr("الكلف والخسائر", "Costs & losses"), c.money(costs), costTone(costs)),
               tile("hand-coins", c.tr("بانتظار التحصيل", "Pending collection"), c.money(pending), owedOrGrey(pending))})});
    // Breaks down the value shown beside it: parts of 300, expenses of 200 and damage of 50 stand
    // next to costs of 550.
    const QString costsLine = c.tr("قطع ", "Parts ") + c.money(d.tickets.totalPartsCost) + c.tr(" • مصاريف ", " • Expenses ")
                              + c.money(d.expenses.monthExpenseTotal) + c.tr(" • تلف ", " • Damage ")
                              + c.money(d.damages.totalDamageLoss);
    // The icon colour marks the source and stays fixed, while the value colour follows the amount.
    // A loss on repairs thus keeps the green wrench and changes only the tone of its figure.
    const QVariantMap composition = panel(
        c.tr("تركيبة الربح", "Profit composition"), {}, kGreen,
        {lines({line("wrench", c.tr("الصيانة", "Repairs"),
                     c.tr("ربح الأجهزة بعد خصم كلفة القطع", "Device profit after parts cost"),
                     c.money(d.tickets.totalRepairProfit), c.tr("ربح", "Profit"), kGreen,
                     profitTone(d.tickets.totalRepairProfit)),
                line("shopping-bag", c.tr("الكاشير والمبيعات", "Cashier and sales"),
                     c.tr("ربح مبيعات الشهر المسجلة", "Recorded sales profit this month"), c.money(p.monthRetailProfit),
                     c.tr("ربح", "Profit"), kTeal, profitTone(p.monthRetailProfit)),
                line("warning", c.tr("الكلف المؤثرة", "Impacting costs"), costsLine, c.money(costs),
                     c.tr("كلفة", "Cost"), kRed, costTone(costs))})});
    // This is the ledger's own total, which already contains repair and credit-sale balances. The
    // tiles of this panel therefore overlap and must not be added up; `pendingCollection` gives
    // the sum without repeats.
    const auto openDebts = fromDebts<double>(d, [](const ReportDebtFigures& f) { return f.totalDebtAmount; });
    const auto installments =
        fromDebts<double>(d, [](const ReportDebtFigures& f) { return f.totalInstallmentRemainingAmount; });
    const double credit = creditSales(d);
    const QVariantMap collection = panel(
        c.tr("التحصيل المختصر", "Collection snapshot"),
        c.tr("التفاصيل الكاملة موجودة في قسم الديون والأقساط.", "Full details are in debts and installments."), kTeal,
        {grid(132, true,
              {tile("wrench", c.tr("متبقي صيانة", "Repair due"), c.money(d.tickets.totalRemaining),
                    owedTone(d.tickets.totalRemaining)),
               tile("shopping-bag", c.tr("مبيعات آجلة", "Credit sales"), c.money(credit), owedTone(credit)),
               tile("hand-coins", c.tr("ديون مفتوحة", "Open debts"), c.money(openDebts), owedOrGrey(openDebts)),
               tile("calendar", c.tr("متبقي تقسيط", "Installments"), c.money(installments),
                    owedOrGrey(installments, kTeal))})});
    return {row({summary}), row({composition, collection})};
}

// Without a `default` case, a compiler that warns about enums points out a new source with no
// label here. A value outside the cases gives an empty text.
QString debtSourceLabel(ReportDebtSource source, const Ctx& c)
{
    switch (source) {
    case ReportDebtSource::Standalone:
        return c.tr("دين", "Debt");
    case ReportDebtSource::Device:
        return c.tr("صيانة", "Repair");
    case ReportDebtSource::RetailProduct:
        return c.tr("منتج", "Product");
    case ReportDebtSource::InventorySale:
        return c.tr("بيع قطع غيار", "Parts sale");
    case ReportDebtSource::RetailSale:
        return c.tr("كاشير", "Cashier");
    case ReportDebtSource::External:
        return c.tr("دين خارجي", "External debt");
    }
    return {};
}

// Treats missing debt figures in two ways: the summary tiles show grey dashes, and the two lists
// show a note that the figures are not available yet. That note is kept apart from the one for an
// empty list, so that unknown debts are not read as no debts.
QVariantList debts(const ReportsData& d, const Ctx& c)
{
    const auto customer = fromDebts<double>(d, [](const ReportDebtFigures& f) { return f.customerDebtRemaining; });
    const auto external = fromDebts<double>(d, [](const ReportDebtFigures& f) { return f.externalDebtRemaining; });
    const auto installments =
        fromDebts<double>(d, [](const ReportDebtFigures& f) { return f.totalInstallmentRemainingAmount; });
    const auto dueNow = fromDebts<double>(d, [](const ReportDebtFigures& f) { return f.totalInstallmentDueNow; });
    const QVariantMap summary = panel(
        c.tr("الديون والأقساط", "Debts & installments"),
        c.tr("كل المبالغ غير المحصلة مفصولة حسب المصدر.", "All uncollected amounts separated by source."), kOrange,
        {grid(148, false,
              {tile("users", c.tr("ديون الزبائن", "Customer debts"), c.money(customer), owedOrGrey(customer)),
               tile("user", c.tr("ديون خارجية", "External debts"), c.money(external), owedOrGrey(external, kTeal)),
               tile("calendar", c.tr("متبقي التقسيط", "Installment remaining"), c.money(installments),
                    owedOrGrey(installments, kTeal)),
               tile("clock", c.tr("مستحق الآن", "Due now"), c.money(dueNow), owedOrGrey(dueNow, kRed))})});
    const QString unavailable = c.tr("أرقام الديون غير متاحة بعد.", "Debt figures are not available yet.");
    QVariantList ledger;
    QVariantList due;
    if (d.debts) {
        // One line for each entry, in the order given and with no limit here; sorting or
        // shortening the ledger has to happen before this point.
        for (const ReportDebtEntry& e : d.debts->openDebts) {
            const bool isExternal = e.source == ReportDebtSource::External;
            // Trimmed first, so a name made only of spaces counts as missing and the entry's title
            // takes its place. The title is used as it stands.
            const QString name = e.partyName.trimmed();
            const QString reference = e.reference.trimmed();
            ledger.append(line(isExternal ? "users" : "credit-card", name.isEmpty() ? e.title : name,
                               debtSourceLabel(e.source, c) + QStringLiteral(" • ")
                                   + (reference.isEmpty() ? c.tr("بدون رقم", "No reference") : reference)
                                   + QStringLiteral(" • ") + c.t.dateTime(e.dateMs),
                               c.money(e.remaining), c.tr("متبقي", "Remaining"), isExternal ? kTeal : kOrange));
        }
        for (const ReportInstallmentProgress& p : d.debts->dueInstallments) {
            // The label falls back from the title to the reference number and then to a fixed
            // text. It becomes the headline too when the customer has no name: a plan with only
            // the reference "P-7" shows "P-7" above "P-7 • Paid: 3/12".
            QString label = p.title.trimmed();
            if (label.isEmpty())
                label = p.referenceNo.trimmed();
            if (label.isEmpty())
                label = c.tr("خطة تقسيط", "Installment plan");
            const QString customerName = p.customerName.trimmed();
            // The bar follows the money and the subtitle the months, so the two may differ: a plan
            // can read 3/12 while half of its principal is already paid.
            due.append(QVariantMap{
                {QStringLiteral("title"), customerName.isEmpty() ? label : customerName},
                {QStringLiteral("subtitle"), label + QStringLiteral(" • ") + c.tr("مدفوع", "Paid") + QStringLiteral(": ")
                                                 + QString::number(p.paidMonths) + QStringLiteral("/")
                                                 + QString::number(p.months)},
                {QStringLiteral("value"), c.money(p.dueNow)},
                {QStringLiteral("ratio"), progressFill(paidShare(p.paidAmount, p.principal))},
                {QStringLiteral("color"), color(kRed)}});
        }
    }
    // `ledger` is empty both when nothing is owed and when the figures are missing, so `d.debts`
    // has to be tested before the list.
    const QVariantMap ledgerPanel =
        panel(c.tr("سجل الديون المفتوحة", "Open debts ledger"), {}, kOrange,
              {!d.debts ? note(unavailable) : linesOrNote(ledger, c.tr("لا توجد ديون مفتوحة.", "No open debts."))});
    // The same three outcomes as in the ledger, written out because `linesOrNote` makes a `lines`
    // block, while these items carry a `ratio` and need the kind `progress`.
    const QVariantMap duePanel = panel(
        c.tr("الأقساط المستحقة", "Due installments"), {}, kTeal,
        {!d.debts ? note(unavailable)
         : due.isEmpty()
             ? note(c.tr("لا توجد أقساط مستحقة الآن.", "No installments due now."))
             : QVariantMap{{QStringLiteral("kind"), QStringLiteral("progress")}, {QStringLiteral("items"), due}}});
    return {row({summary}), row({ledgerPanel, duePanel})};
}

// Reads the ticket figures alone, so this tab is complete even while the debt figures are missing.
QVariantList repairs(const ReportsData& d, const Ctx& c)
{
    const ReportTicketFigures& t = d.tickets;
    // Background for the profit shown on the same line. The profit comes ready from the ticket
    // figures and is not worked out from these three amounts.
    const QString totals = c.tr("متفق ", "Agreed ") + c.money(t.totalEstimated) + c.tr(" • مدفوع ", " • Paid ")
                           + c.money(t.totalPaid) + c.tr(" • قطع ", " • Parts ") + c.money(t.totalPartsCost);
    const QVariantMap flow = panel(
        c.tr("حركة الصيانة", "Repair workflow"), {}, kBlue,
        {grid(132, true,
              {tile("wrench", c.tr("قيد التصليح", "Repairing"), count(t.inRepairCount), kOrange),
               tile("badge-check", c.tr("تم التسليم", "Delivered"), count(t.deliveredCount), kGreen),
               tile("x", c.tr("لم يصلح", "Not repaired"), count(t.notRepairedCount),
                    t.notRepairedCount > 0 ? kRed : kGreen),
               tile("dollar-coin", c.tr("متبقي صيانة", "Repair due"), c.money(t.totalRemaining), owedTone(t.totalRemaining))}),
         gap(12),
         lines({line("file-text", c.tr("إجمالي الصيانة", "Repair totals"), totals, c.money(t.totalRepairProfit),
                     c.tr("ربح", "Profit"), kBlue, profitTone(t.totalRepairProfit))})});
    QVariantList recent;
    // The amount still due is stored beside the device, not worked out here. It takes the same
    // colour as the icon, that of the device's status, so the colour says nothing about whether
    // money is owed.
    for (const ReportTicketFigures::Latest& l : t.latestDevices) {
        const QString model = l.device.deviceModel.trimmed();
        const QString name = l.device.customerName.trimmed();
        recent.append(line("smartphone", l.device.ticketId + QStringLiteral(" • ") + (model.isEmpty() ? c.tr("جهاز", "Device") : model),
                           (name.isEmpty() ? c.tr("عميل بدون اسم", "Unnamed customer") : name) + QStringLiteral(" • ")
                               + c.t.statusLabel(l.device.status),
                           c.money(l.remaining), c.tr("متبقي", "Remaining"), deviceStatusColor(l.device.status)));
    }
    const QVariantMap recentPanel = panel(c.tr("آخر الأجهزة", "Recent devices"), {}, kBlue,
                                          {linesOrNote(recent, c.tr("لا توجد أجهزة بعد.", "No devices yet."))});
    return {row({flow}), row({recentPanel})};
}

// Covers spare parts and cashier products together: one list of alerts for both, and one panel of
// movements that draws on two lists of sales.
QVariantList inventory(const ReportsData& d, const Ctx& c)
{
    const double credit = creditSales(d);
    // Counts both lists in full, although the panel below shows at most three sales of each. With
    // 5 retail and 2 part sales the tile says 7 and the panel has 3 + 2 = 5 lines.
    const int movement = int(d.sales.latestRetailSales.size() + d.sales.latestPartSales.size());
    const QVariantMap summary = panel(
        c.tr("المبيعات والمخزون", "Sales & inventory"), {}, kBlue,
        {grid(148, false,
              {tile("package", c.tr("قيمة المخزون", "Stock value"), c.money(d.stockValue()), kBlue),
               tile("shopping-bag", c.tr("مبيعات الشهر", "Month sales"), c.money(d.profits.monthRetailRevenue), kTeal),
               tile("hand-coins", c.tr("مبيعات آجلة", "Credit sales"), c.money(credit), owedTone(credit)),
               tile("refresh", c.tr("حركة حديثة", "Recent movement"), count(movement), kTeal)})});
    QVariantList alerts;
    // Each alert shows the quantity left: orange while at least one is in stock, red at 0 or
    // below.
    for (const LowStockAlertModel& a : d.stock.stockAlerts) {
        const QString sku = a.sku.trimmed();
        alerts.append(line("package-alert", a.name,
                           (a.isRetailProduct ? c.tr("منتج كاشير", "Cashier product") : c.tr("قطعة غيار", "Spare part"))
                               + QStringLiteral(" • ") + (sku.isEmpty() ? c.tr("بدون رمز", "No SKU") : sku),
                           QString::number(a.quantity), c.tr("متوفر", "Stock"), a.quantity > 0 ? kOrange : kRed));
    }
    const QVariantMap lowPanel = panel(
        c.tr("نقص المخزون", "Low stock"), {}, kOrange,
        {linesOrNote(alerts, c.tr("المخزون ضمن الحدود الآمنة.", "Stock levels are within safe limits."))});
    QVariantList moves;
    // Value, caption and tone are chosen together so that they cannot contradict each other. A
    // sale of 100 with 20 remaining gives 20, "Debt" and orange; once paid it gives 100, "Total"
    // and green. A remainder of 0.0004 is within the tolerance and counts as paid.
    const auto owedOrTotal = [&c](double remaining, double total) {
        const bool owed = remaining > kTolerance;
        return std::make_tuple(c.money(owed ? remaining : total), owed ? c.tr("دين", "Debt") : c.tr("إجمالي", "Total"),
                               owed ? kOrange : kGreen);
    };
    // Retail sales come first and part sales after them, so the panel is not in time order across
    // the two. The size is tested before the index is used, which lets a shorter list simply end
    // early.
    for (size_t i = 0; i < d.sales.latestRetailSales.size() && i < 3; ++i) {
        const auto& s = d.sales.latestRetailSales[i];
        const auto [value, caption, tone] = owedOrTotal(s.remaining, s.sale.total);
        moves.append(line("shopping-bag", reportSafeText(s.sale.customerName, c.tr("بيع كاشير", "Cashier sale")),
                          s.sale.receiptNo + QStringLiteral(" • ") + c.tr("عناصر", "Items") + QStringLiteral(": ")
                              + QString::number(s.sale.itemsCount),
                          value, caption, kTeal, tone));
    }
    // The headline is the item here and the buyer moves to the subtitle, the other way round from
    // a cashier sale, which leads with the customer and gives only a number of items.
    for (size_t i = 0; i < d.sales.latestPartSales.size() && i < 3; ++i) {
        const auto& s = d.sales.latestPartSales[i];
        const auto [value, caption, tone] = owedOrTotal(s.remaining, s.sale.totalAmount);
        moves.append(line("package", s.sale.itemName,
                          reportSafeText(s.sale.buyerName, c.tr("زبون", "Buyer")) + QStringLiteral(" • ")
                              + c.tr("كمية", "Qty") + QStringLiteral(": ") + QString::number(s.sale.quantity),
                          value, caption, kBlue, tone));
    }
    const QVariantMap movePanel = panel(c.tr("آخر الحركة", "Recent movement"), {}, kTeal,
                                        {linesOrNote(moves, c.tr("لا توجد حركة مخزون بعد.", "No inventory movement yet."))});
    return {row({summary}), row({lowPanel, movePanel})};
}

// Uses the expense and damage figures, neither of which is optional, so no dash is needed here.
// The damage loop builds the lines and counts the losses in one pass, and has to run before the
// panel that shows both.
QVariantList expenses(const ReportsData& d, const Ctx& c)
{
    const ReportExpenseFigures& e = d.expenses;
    const QVariantMap summary = panel(
        c.tr("المصاريف والتلف", "Expenses & damage"),
        c.tr("كل ما يخص مصروفات المركز وخسائر القطع التالفة.", "Workshop operating expenses and damaged-part losses."),
        kGreen,
        {grid(148, false,
              {tile("wallet", c.tr("مصاريف اليوم", "Today expenses"), c.money(e.todayExpenseTotal),
                    owedTone(e.todayExpenseTotal)),
               tile("calendar", c.tr("مصاريف الشهر", "Month expenses"), c.money(e.monthExpenseTotal),
                    owedTone(e.monthExpenseTotal, kRed)),
               tile("refresh", c.tr("مصاريف فعالة", "Active expenses"), count(e.activeExpenseCount), kTeal),
               tile("warning", c.tr("خسائر التلف", "Damage losses"), c.money(d.damages.totalDamageLoss),
                    owedTone(d.damages.totalDamageLoss, kRed))})});
    QVariantList upcoming;
    // An expense without a due time is still listed, with "Not set" in place of the date. A blank
    // title is replaced by the category name; if that is blank as well, the headline stays blank.
    for (const ReportExpenseFigures::Upcoming& u : e.nextExpenses) {
        const QString due = u.nextDueMs ? c.t.dateTime(*u.nextDueMs) : c.tr("غير محدد", "Not set");
        upcoming.append(line("wallet", reportSafeText(u.expense.title, u.expense.categoryName),
                             reportSafeText(u.expense.categoryName, c.tr("بدون قسم", "No category")) + QStringLiteral(" • ")
                                 + c.t.recurrence(u.expense.recurrenceUnit, u.expense.recurrenceInterval)
                                 + QStringLiteral(" • ") + due,
                             c.money(u.expense.amount), c.tr("مبلغ", "Amount"), kTeal));
    }
    const QVariantMap upcomingPanel = panel(
        c.tr("المصاريف القادمة", "Upcoming expenses"),
        c.tr("المصاريف الدورية تستمر حتى يتم إيقافها.", "Recurring expenses continue until disabled."), kTeal,
        {linesOrNote(upcoming, c.tr("لا توجد مصاريف قادمة حالياً.", "No upcoming expenses now."))});
    // Counts records, not pieces: one record with a quantity of 4 adds 1. It covers only the
    // entries in `latestDamages`, while the amount in the summary comes from `totalDamageLoss`.
    int losses = 0;
    QVariantList damageLines;
    for (const InventoryDamageModel& dmg : d.damages.latestDamages) {
        // Any resolution other than `WorkshopLoss` is handled as a return to the supplier, in the
        // line below and in `returns`. A third kind of resolution would be counted there too
        // unless it gets its own branch.
        const bool loss = dmg.resolution == InventoryDamageResolution::WorkshopLoss;
        losses += loss ? 1 : 0;
        QString subtitle = c.t.resolution(dmg.resolution) + QStringLiteral(" • ") + c.tr("كمية", "Qty") + QStringLiteral(": ")
                           + QString::number(dmg.quantity);
        // The ticket is added only when there is one, so that damage outside a repair does not end
        // in a bare separator.
        const QString ticket = dmg.deviceTicketId.trimmed();
        if (!ticket.isEmpty())
            subtitle += QStringLiteral(" • ") + ticket;
        // A return shows the word "Supplier" where a loss shows its cost, so the list holds no
        // amount that could be taken for a loss of the workshop.
        damageLines.append(loss ? line("warning", dmg.itemName, subtitle, c.money(dmg.totalCost), c.tr("خسارة", "Loss"), kRed)
                                : line("undo", dmg.itemName, subtitle, c.tr("مورد", "Supplier"),
                                       c.tr("لا تخصم", "No profit hit"), kTeal));
    }
    // Found by subtraction, so the two tiles always add up to the length of the list: 5 records
    // with 2 losses leave 3 returns.
    const int returns = int(d.damages.latestDamages.size()) - losses;
    const QVariantMap damagePanel = panel(
        c.tr("سجل التلف", "Damage ledger"),
        c.tr("يميز بين التلف المحمل على المركز والراجع للمورد.", "Separates workshop losses from supplier returns."), kRed,
        {grid(132, true,
              {tile("warning", c.tr("على المركز", "Workshop loss"), count(losses), losses == 0 ? kGreen : kRed),
               tile("undo", c.tr("راجع للمورد", "Supplier return"), count(returns), kTeal)}),
         gap(10), linesOrNote(damageLines, c.tr("لا يوجد تلف مسجل حالياً.", "No damage records yet."))});
    return {row({summary}), row({upcomingPanel, damagePanel})};
}

} // namespace

// Returns the trimmed text, so " Ada " becomes "Ada". The fallback is returned unchanged and may
// itself be empty or padded.
QString reportSafeText(const QString& value, const QString& fallback)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

// The result holds its own copies of texts and colours, so it may be kept after `data` and `texts`
// are gone. A tab outside the listed cases gives an empty list. As the switch has no `default`,
// compiler warnings can point out a new tab without a section.
QVariantList reportSection(ReportsTab tab, const ReportsData& data, const ReportTexts& texts)
{
    const Ctx c{texts};
    switch (tab) {
    case ReportsTab::Overview:
        return overview(data, c);
    case ReportsTab::Finance:
        return finance(data, c);
    case ReportsTab::Debts:
        return debts(data, c);
    case ReportsTab::Repairs:
        return repairs(data, c);
    case ReportsTab::Inventory:
        return inventory(data, c);
    case ReportsTab::Expenses:
        return expenses(data, c);
    }
    return {};
}

QVariantList reportTabCards(const ReportsData& data, const ReportTexts& texts)
{
    const Ctx c{texts};
    // Holds both languages as literals. The table below is made once for all calls, so translated
    // texts in it would be stuck in the language of the first call.
    struct Card
    {
        const char* labelAr;
        const char* labelEn;
        const char* subtitleAr;
        const char* subtitleEn;
        const char* icon;
    };
    // The order must match the values of `ReportsTab` from 0 up, since entry `i` is given the
    // badge of `ReportsTab(i)`. Swapping two entries would put the badges on the wrong cards, and
    // raising the count without a new entry would compile and leave a card without texts.
    static const Card kCards[kReportsTabCount] = {
        {"النظرة العامة", "Overview", "أهم المؤشرات والتنبيهات", "Key indicators and alerts", "bar-chart"},
        {"الماليات", "Finance", "الأرباح والكلف والتحصيل", "Profit, costs, and collection", "dollar-coin"},
        {"الديون والأقساط", "Debts & installments", "المبالغ غير المحصلة والأقساط", "Uncollected amounts and plans",
         "credit-card"},
        {"الصيانة", "Repairs", "حركة الأجهزة وربح الصيانة", "Repair flow and profit", "wrench"},
        {"المبيعات والمخزون", "Sales & stock", "المبيعات، الحركة، ونقص المخزون", "Sales, movement, and low stock",
         "cart-plus"},
        {"المصاريف والتلف", "Expenses & damage", "مصروفات المركز وخسائر التلف", "Workshop expenses and damage losses",
         "warning"},
    };
    QVariantList cards;
    for (int i = 0; i < kReportsTabCount; ++i) {
        const Card& card = kCards[i];
        // Having no badge is passed on as an empty string, so the key is present on every card.
        const auto badge = reportsTabBadge(ReportsTab(i), data);
        cards.append(QVariantMap{{QStringLiteral("label"), c.tr(card.labelAr, card.labelEn)},
                                 {QStringLiteral("subtitle"), c.tr(card.subtitleAr, card.subtitleEn)},
                                 {QStringLiteral("icon"), QString::fromLatin1(card.icon)},
                                 {QStringLiteral("badge"), badge ? badgeText(*badge) : QString()}});
    }
    return cards;
}

// White is the ordinary colour on this card, and another colour marks a loss, an open debt or a
// due installment. `updatedAt` arrives as finished text and is only appended to its label.
QVariantMap reportHeaderCard(const ReportsData& d, const ReportTexts& texts, const QString& updatedAt)
{
    const Ctx c{texts};
    const double month = d.profits.monthProfit;
    const double today = d.profits.todayProfit;
    const QColor white(Qt::white);
    // The loss has to exceed the tolerance: -0.0005 stays white and -1 turns red. The lambda
    // refers to the local `white`, so it must not be used beyond this function.
    const auto lossColor = [&white](double amount) { return amount < -kTolerance ? QColor(0xDC, 0x26, 0x26) : white; };
    QVariantList facts;
    // Appends to `facts`, so the order of the calls below is the order of the entries on the card.
    const auto fact = [&facts](const QString& label, const QString& value, const QColor& tone) {
        facts.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("color"), tone}});
    };
    fact(c.tr("ربح اليوم", "Today profit"), c.money(today), lossColor(today));
    fact(c.tr("ربح الشهر", "Month profit"), c.money(month), lossColor(month));
    // Missing figures give a dash in white. The presence test before `*debt` is needed, since
    // reading an empty optional is undefined behaviour.
    const auto debt = fromDebts<double>(d, [](const ReportDebtFigures& f) { return f.totalDebtAmount; });
    fact(c.tr("ديون مفتوحة", "Open debts"), c.money(debt), debt && *debt > kTolerance ? QColor(0xF9, 0x73, 0x16) : white);
    fact(c.tr("قيمة المخزون", "Stock value"), c.money(d.stockValue()), white);
    // Converted to `qint64` because `countOrDash` takes an optional of that type.
    const auto due = fromDebts<qint64>(d, [](const ReportDebtFigures& f) { return qint64(f.dueInstallmentCount); });
    fact(c.tr("أقساط مستحقة", "Due installments"), countOrDash(due), due && *due > 0 ? QColor(0xDC, 0x26, 0x26) : white);
    // `rising` tells only whether the month's profit is at least zero; it is no comparison with an
    // earlier month. A month without any profit or loss therefore counts as rising.
    return {{QStringLiteral("title"), c.tr("التقارير", "Reports")},
            {QStringLiteral("updated"), c.tr("آخر تحديث: ", "Updated: ") + updatedAt},
            {QStringLiteral("chip"), c.tr("هذا الشهر", "This month")},
            {QStringLiteral("rising"), month >= 0},
            {QStringLiteral("profitLabel"), c.tr("صافي ربح الشهر", "Month net profit")},
            {QStringLiteral("profit"), c.money(month)},
            {QStringLiteral("profitColor"), month < -kTolerance ? QColor(0xFF, 0xD7, 0xD7) : white},
            {QStringLiteral("note"), c.tr("يشمل الصيانة، الكاشير، قطع الغيار، المصاريف، التلف والتحصيل.",
                                          "Includes repairs, cashier, parts, expenses, damage, and collections.")},
            {QStringLiteral("facts"), facts}};
}
