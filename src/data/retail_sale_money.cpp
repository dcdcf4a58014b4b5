/*
 * Works out what a return from a retail sale is worth and how it is paid back. returnFigures()
 * prices each line at the discounted price, cuts the refund to what the sale has left to refund,
 * and only then sums cost and profit and splits the refund into debt and cash. Nothing is stored
 * and the sale is not changed; earlier refunds come in from the caller.
 */
#include "data/retail_sale_money.h"

#include "data/part_sale_money.h"

#include <algorithm>

namespace RetailSaleMoney {

// A sale without a positive subtotal has nothing to divide by and counts as undiscounted. The
// clamp keeps a refund between nothing and the full price.
double discountRatio(const RetailSaleModel& sale)
{
    if (sale.subtotal <= 0)
        return 1.0;
    return std::clamp(sale.total / sale.subtotal, 0.0, 1.0);
}

double remaining(const RetailSaleModel& sale, double earlierRefund, double earlierCashRefund)
{
    // The same rule as a part sale's, and as the loaded figures of a retail sale.
    return partSaleRemaining(sale.total, sale.paidAmount, earlierRefund, earlierCashRefund);
}

ReturnFigures returnFigures(const RetailSaleModel& sale, const std::vector<Request>& requests, double earlierRefund,
                            double earlierCashRefund, qint64 timeMs)
{
    ReturnFigures f;
    const double ratio = discountRatio(sale);
    f.lines.reserve(requests.size());
    for (const auto& [saleLine, quantity] : requests) {
        RetailSaleReturnItemModel line;
        line.saleId = saleLine.saleId;
        line.saleItemId = saleLine.id.value_or(0);
        line.productId = saleLine.productId;
        line.productName = saleLine.productName;
        line.quantity = quantity;
        line.costPrice = saleLine.costPrice;
        line.sellPrice = saleLine.sellPrice;
        // A negative quantity counts as 0 in the money, so it cannot yield a negative refund.
        const double q = double(std::max<qint64>(quantity, 0));
        line.lineRefund = roundMoney2(saleLine.sellPrice * q * ratio);
        line.lineCost = roundMoney2(q * saleLine.costPrice);
        line.lineProfitImpact = roundMoney2(line.lineRefund - line.lineCost);
        line.createdAt = timeMs;
        f.lines.push_back(line);
    }

    const auto sumOf = [&f](double RetailSaleReturnItemModel::*field) {
        double sum = 0.0;
        for (const RetailSaleReturnItemModel& l : f.lines)
            sum += l.*field;
        return roundMoney2(sum);
    };
    f.refund = sumOf(&RetailSaleReturnItemModel::lineRefund);
    // Refunds together may not exceed the sale's total: with a total of 90 and 75 refunded before,
    // 15 is left.
    const double cap = roundMoney2(std::max(0.0, sale.total - earlierRefund));
    if (f.refund > cap) {
        double excess = roundMoney2(f.refund - cap);
        // The excess comes off the last lines first, none going below 0. Two lines of 9 against a
        // cap of 15 end as 9 and 6. Line costs stay, so the profit impact is worked out again.
        for (auto it = f.lines.rbegin(); it != f.lines.rend() && excess > 0; ++it) {
            const double take = std::min(excess, it->lineRefund);
            it->lineRefund = roundMoney2(it->lineRefund - take);
            it->lineProfitImpact = roundMoney2(it->lineRefund - it->lineCost);
            excess = roundMoney2(excess - take);
        }
        f.refund = sumOf(&RetailSaleReturnItemModel::lineRefund);
    }
    f.cost = sumOf(&RetailSaleReturnItemModel::lineCost);
    f.profitImpact = sumOf(&RetailSaleReturnItemModel::lineProfitImpact);
    // The refund first pays off what is still owed, and only the rest is cash: 15 with 5 owed
    // gives 5 and 10.
    f.debtReduction = roundMoney2(std::min(f.refund, remaining(sale, earlierRefund, earlierCashRefund)));
    f.cashRefund = roundMoney2(std::max(0.0, f.refund - f.debtReduction));
    return f;
}

} // namespace RetailSaleMoney
