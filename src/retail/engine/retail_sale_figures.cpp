/*
 * Works out the money and stock figures of retail sales from lists the caller passes in. Returns
 * are first grouped by sale id; a sale and its sums then give the net total, the paid part, the
 * rest owed and the net profit, and the profit earned so far combines three of these. The totals
 * over many sales look the sums up sale by sale and add the per-sale results. The remaining
 * functions pick, sort or count rows and work out calendar periods. Nothing is stored here between
 * calls; keptPeriod keeps its result in the caller's variable.
 */
#include "retail/engine/retail_sale_figures.h"

#include "core/money_format.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace RetailSaleFigures {

ReturnSumsBySale returnSumsBySale(RecordSpan<RetailSaleReturnModel> returns)
{
    ReturnSumsBySale sums;
    // There are at most as many sales with returns as return rows, so the hash need not grow
    // during the loop.
    sums.reserve(qsizetype(returns.size()));
    for (const RetailSaleReturnModel& r : returns) {
        // The first return of a sale creates a zeroed entry and later ones add to it. A sale with
        // no returns gets no entry, which sumsOf answers with zeros.
        ReturnSums& s = sums[r.saleId];
        s.refund += r.refundAmount;
        s.cashRefund += r.cashRefundAmount;
        s.profitImpact += r.profitImpact;
    }
    return sums;
}

std::vector<RetailSaleReturnModel> returnsForRetailSale(RecordSpan<RetailSaleReturnModel> returns,
                                                        std::optional<qint64> saleId)
{
    std::vector<RetailSaleReturnModel> out;
    if (!saleId)
        return out;
    for (const RetailSaleReturnModel& r : returns)
        if (r.saleId == *saleId)
            out.push_back(r);
    std::stable_sort(out.begin(), out.end(), [](const RetailSaleReturnModel& a, const RetailSaleReturnModel& b) {
        if (a.returnedAt != b.returnedAt)
            return a.returnedAt > b.returnedAt;
        return a.id.value_or(0) > b.id.value_or(0);
    });
    return out;
}

// A total of 100 with 30 refunded gives 70; with 120 refunded it gives 0.
double netTotal(const RetailSaleModel& sale, const ReturnSums& sums)
{
    const double value = sale.total - sums.refund;
    return value > 0 ? roundMoney(value) : 0.0;
}

// Only the cash part of the refunds lowers what was paid. With 60 paid and a refund of 30, of
// which 10 in cash, 50 stays paid.
double effectivePaid(const RetailSaleModel& sale, const ReturnSums& sums)
{
    const double value = sale.paidAmount - sums.cashRefund;
    return value > 0 ? roundMoney(value) : 0.0;
}

// Net 70 with 50 paid leaves 20; an overpaid sale owes 0, not a negative sum.
double remaining(const RetailSaleModel& sale, const ReturnSums& sums)
{
    const double value = netTotal(sale, sums) - effectivePaid(sale, sums);
    return value < 0 ? 0.0 : value;
}

// Unlike the net total this has no floor, so a loss stays negative.
double netProfit(const RetailSaleModel& sale, const ReturnSums& sums)
{
    return roundMoney(sale.profit - sums.profitImpact);
}

double recognizedProfitFromPaid(double profit, double paid, double total)
{
    // Guards the division: a fully refunded sale has a net total of 0, and whatever profit is left
    // then counts whole.
    if (total <= 0)
        return roundMoney(profit);
    return roundMoney(profit * std::clamp(paid / total, 0.0, 1.0));
}

// All three inputs are taken after returns. Profit 30 less an impact of 9 is 21; with 50 paid of a
// net 70 the sale has earned 21 × 50 ÷ 70 = 15.
double profitFromSale(const RetailSaleModel& sale, const ReturnSums& sums)
{
    return recognizedProfitFromPaid(netProfit(sale, sums), effectivePaid(sale, sums), netTotal(sale, sums));
}

namespace {

const ReturnSums kNoReturns;

// Returns a reference, so the zero case needs the lasting kNoReturns rather than a local. The
// result holds only while the hash is alive and unchanged.
const ReturnSums& sumsOf(const ReturnSumsBySale& returns, const RetailSaleModel& sale)
{
    if (!sale.id)
        return kNoReturns;
    const auto it = returns.constFind(*sale.id);
    return it == returns.constEnd() ? kNoReturns : *it;
}

} // namespace

// The sale's creation time decides the period, so a later return lowers the figure of the period
// the sale was made in.
double retailProfitBetween(RecordSpan<RetailSaleModel> sales, const ReturnSumsBySale& returns,
                           qint64 fromMs, qint64 toMs)
{
    double sum = 0.0;
    for (const RetailSaleModel& s : sales)
        if (s.createdAt >= fromMs && s.createdAt <= toMs)
            sum += profitFromSale(s, sumsOf(returns, s));
    return sum;
}

// Counts the net total whether or not it has been paid, unlike the profit, which follows the paid
// share.
double retailRevenueBetween(RecordSpan<RetailSaleModel> sales, const ReturnSumsBySale& returns,
                            qint64 fromMs, qint64 toMs)
{
    double sum = 0.0;
    for (const RetailSaleModel& s : sales)
        if (s.createdAt >= fromMs && s.createdAt <= toMs)
            sum += netTotal(s, sumsOf(returns, s));
    return sum;
}

// Two binary searches, valid only when createdAt never rises along the list. For times 50, 40, 30,
// 20 and the range 20 to 40, the first search skips 50 and the second runs past 20, giving three
// sales. A range whose start lies after its end gives an empty run.
RecordSpan<RetailSaleModel> salesCreatedBetween(RecordSpan<RetailSaleModel> newestFirst, qint64 fromMs, qint64 toMs)
{
    const auto first = std::partition_point(newestFirst.begin(), newestFirst.end(),
                                            [toMs](const RetailSaleModel& s) { return s.createdAt > toMs; });
    const auto last = std::partition_point(first, newestFirst.end(),
                                           [fromMs](const RetailSaleModel& s) { return s.createdAt >= fromMs; });
    return RecordSpan<RetailSaleModel>(newestFirst.subspan(size_t(first - newestFirst.begin()), size_t(last - first)));
}

double totalRetailProfit(RecordSpan<RetailSaleModel> sales, const ReturnSumsBySale& returns)
{
    double sum = 0.0;
    for (const RetailSaleModel& s : sales)
        sum += profitFromSale(s, sumsOf(returns, s));
    return sum;
}

Period todayBounds(qint64 nowMs)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    const qint64 from = day.startOfDay().toMSecsSinceEpoch();
    // The end comes from the start of the next day, not from adding 24 hours, so days on which the
    // clocks change keep their true length.
    return {from, day.addDays(1).startOfDay().toMSecsSinceEpoch() - 1};
}

Period monthBounds(qint64 nowMs)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    const QDate first(day.year(), day.month(), 1);
    // Adding a month to the 1st lands on the next 1st whatever the month's length, and December
    // runs into January.
    return {first.startOfDay().toMSecsSinceEpoch(), first.addMonths(1).startOfDay().toMSecsSinceEpoch() - 1};
}

// Each kept variable must stay with one bounds function: a period kept from another function would
// be returned as long as it holds nowMs. A clock set back before the period also causes a new
// calculation.
Period keptPeriod(std::optional<Period>& kept, qint64 nowMs, Period (*bounds)(qint64))
{
    if (!kept || !kept->contains(nowMs))
        kept = bounds(nowMs);
    return *kept;
}

bool isLowStock(const RetailProductModel& product)
{
    return product.quantity <= product.minQuantity;
}


double retailStockCostValue(RecordSpan<RetailProductModel> products)
{
    double sum = 0.0;
    for (const RetailProductModel& p : products)
        sum += double(p.quantity) * p.costPrice;
    return sum;
}

std::optional<RetailProductModel> retailProductById(RecordSpan<RetailProductModel> products,
                                                    std::optional<qint64> id)
{
    // Without this check an empty id would compare equal to the empty id of a product that has
    // none.
    if (!id)
        return std::nullopt;
    for (const RetailProductModel& p : products)
        if (p.id == id)
            return p;
    return std::nullopt;
}

QHash<qint64, qint64> soldUnitsByProduct(RecordSpan<RetailSaleItemModel> items,
                                         RecordSpan<RetailSaleReturnItemModel> returnItems)
{
    QHash<qint64, qint64> units;
    for (const RetailSaleItemModel& i : items)
        units[i.productId] += i.quantity;
    for (const RetailSaleReturnItemModel& r : returnItems)
        units[r.productId] -= r.quantity;
    // The floor is applied after all rows are counted, so the order of sales and returns does not
    // matter: 5 sold and 2 returned gives 3, 1 sold and 4 returned gives 0.
    for (auto it = units.begin(); it != units.end(); ++it)
        if (*it < 0)
            *it = 0;
    return units;
}

// Sorts a copy newest first and leaves the given list as it was. On equal times the higher id
// leads, and a missing id counts as 0.
std::vector<RetailSaleModel> recentRetailSales(RecordSpan<RetailSaleModel> sales)
{
    std::vector<RetailSaleModel> out(sales.begin(), sales.end());
    std::stable_sort(out.begin(), out.end(), [](const RetailSaleModel& a, const RetailSaleModel& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        return a.id.value_or(0) > b.id.value_or(0);
    });
    return out;
}

std::vector<RetailSupplierPurchaseModel> recentRetailSupplierPurchases(
    RecordSpan<RetailSupplierPurchaseModel> purchases)
{
    std::vector<RetailSupplierPurchaseModel> out(purchases.begin(), purchases.end());
    std::stable_sort(out.begin(), out.end(), [](const RetailSupplierPurchaseModel& a, const RetailSupplierPurchaseModel& b) {
        if (a.purchasedAt != b.purchasedAt)
            return a.purchasedAt > b.purchasedAt;
        return a.id.value_or(0) > b.id.value_or(0);
    });
    return out;
}

std::vector<RetailSaleItemModel> saleItemsForRetailSale(RecordSpan<RetailSaleItemModel> items,
                                                        std::optional<qint64> saleId)
{
    std::vector<RetailSaleItemModel> out;
    if (!saleId)
        return out;
    for (const RetailSaleItemModel& i : items)
        if (i.saleId == *saleId)
            out.push_back(i);
    std::stable_sort(out.begin(), out.end(), [](const RetailSaleItemModel& a, const RetailSaleItemModel& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        return a.id.value_or(0) > b.id.value_or(0);
    });
    return out;
}

qint64 retailSaleItemReturnedQuantity(RecordSpan<RetailSaleReturnItemModel> returnItems,
                                      const RetailSaleItemModel& line)
{
    // Return rows point to a line by its id, so a line without one has nothing to match.
    if (!line.id)
        return 0;
    qint64 sum = 0;
    for (const RetailSaleReturnItemModel& r : returnItems)
        if (r.saleItemId == *line.id)
            sum += r.quantity;
    return sum;
}

// A line of 5 with 2 returned leaves 3; a line without an id leaves its whole quantity.
qint64 retailSaleItemReturnableQuantity(RecordSpan<RetailSaleReturnItemModel> returnItems,
                                        const RetailSaleItemModel& line)
{
    return std::max<qint64>(0, line.quantity - retailSaleItemReturnedQuantity(returnItems, line));
}

} // namespace RetailSaleFigures
