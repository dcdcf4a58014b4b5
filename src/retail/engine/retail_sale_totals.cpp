/*
 * Turns cart lines, a discount and a payment into the sale rows and totals, rounding at each step
 * so that the later figures build on the already rounded ones.
 */
#include "retail/engine/retail_sale_totals.h"

#include "core/money_format.h"

#include <algorithm>

namespace RetailSaleTotals {

Totals saleTotals(const std::vector<CartLine>& lines, double discount, double paid, qint64 timeMs)
{
    Totals totals;
    totals.lines.reserve(lines.size());
    double totalSum = 0.0;
    double costSum = 0.0;
    for (const CartLine& cart : lines) {
        if (!cart.product)
            continue;
        const RetailProductModel& p = *cart.product;
        RetailSaleItemModel line;
        line.productId = p.id.value_or(0);
        line.productName = p.name;
        line.productSku = p.sku;
        line.quantity = cart.quantity;
        // The unit price is rounded before it is multiplied: 3 units at 1.334 become 3 × 1.33 =
        // 3.99, not 4.00.
        line.sellPrice = roundMoney(p.sellPrice);
        line.costPrice = roundMoney(p.costPrice);
        line.lineTotal = roundMoney(line.sellPrice * double(line.quantity));
        line.lineCost = roundMoney(double(line.quantity) * line.costPrice);
        line.lineProfit = roundMoney(line.lineTotal - line.lineCost);
        line.createdAt = timeMs;
        totals.itemsCount += line.quantity;
        totalSum += line.lineTotal;
        costSum += line.lineCost;
        totals.lines.push_back(std::move(line));
    }
    totals.subtotal = roundMoney(totalSum);
    totals.costTotal = roundMoney(costSum);
    totals.discount = discount < 0 ? 0.0 : roundMoney(discount);
    totals.total = totals.subtotal - totals.discount > 0 ? roundMoney(totals.subtotal - totals.discount) : 0.0;
    // Clamped after the total is known, whose floor of 0 keeps the range valid. Paying 50 on a
    // total of 40 records 40.
    totals.paid = roundMoney(std::clamp(paid, 0.0, totals.total));
    // Goes negative when the discount takes the total below cost.
    totals.profit = roundMoney(totals.total - totals.costTotal);
    return totals;
}

double percentDiscount(double subtotal, double percent)
{
    // Written as a negated test so that a NaN subtotal also gives 0.
    if (!(subtotal > 0))
        return 0.0;
    return roundMoney(subtotal * std::clamp(percent, 0.0, 100.0) / 100.0);
}

} // namespace RetailSaleTotals
