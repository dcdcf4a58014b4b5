/*
 * Sums the returns of each sale once, at construction, into a hash keyed by sale id, then answers
 * questions about a sale by setting its own stored figures against those sums. The methods that
 * take a sale find its sums through totalsFor, whose null for a sale with no id or no returns
 * reads as zero, so nothing is taken off. inventorySaleFigures stands apart: it derives the
 * amounts of a new sale, each from figures already rounded.
 */
#include "inventory/rules/sale_money.h"

#include <QtCore/QString>

#include <algorithm>

SaleReturnsIndex::SaleReturnsIndex(RecordSpan<InventorySaleReturnModel> returns)
{
    for (const InventorySaleReturnModel& r : returns) {
        Totals& t = m_bySale[r.saleId];
        t.quantity += r.quantity;
        t.refund += r.refundAmount;
        t.cashRefund += r.cashRefundAmount;
        t.profitImpact += r.profitImpact;
        t.rows.push_back(r);
    }
    for (Totals& t : m_bySale) {
        std::stable_sort(t.rows.begin(), t.rows.end(), [](const InventorySaleReturnModel& a, const InventorySaleReturnModel& b) {
            if (a.returnedAt != b.returnedAt)
                return a.returnedAt > b.returnedAt;
            return a.id.value_or(0) > b.id.value_or(0);
        });
    }
}

const SaleReturnsIndex::Totals* SaleReturnsIndex::totalsFor(const InventorySaleModel& sale) const
{
    if (!sale.id)
        return nullptr;
    const auto it = m_bySale.constFind(*sale.id);
    // The pointer reaches into the hash, so it holds only while m_bySale stays unchanged; nothing
    // changes it after the constructor.
    return it == m_bySale.constEnd() ? nullptr : &it.value();
}

std::vector<InventorySaleReturnModel> SaleReturnsIndex::returnsFor(std::optional<qint64> saleId) const
{
    if (!saleId)
        return {};
    const auto it = m_bySale.constFind(*saleId);
    return it == m_bySale.constEnd() ? std::vector<InventorySaleReturnModel>{} : it->rows;
}

qint64 SaleReturnsIndex::returnedQuantity(const InventorySaleModel& sale) const
{
    const Totals* t = totalsFor(sale);
    return t ? t->quantity : 0;
}

qint64 SaleReturnsIndex::returnableQuantity(const InventorySaleModel& sale) const
{
    return std::max<qint64>(0, sale.quantity - returnedQuantity(sale));
}

double SaleReturnsIndex::returnedAmount(const InventorySaleModel& sale) const
{
    const Totals* t = totalsFor(sale);
    return t ? t->refund : 0.0;
}

double SaleReturnsIndex::cashRefundedAmount(const InventorySaleModel& sale) const
{
    const Totals* t = totalsFor(sale);
    return t ? t->cashRefund : 0.0;
}

double SaleReturnsIndex::netTotal(const InventorySaleModel& sale) const
{
    // Refunds above the sale's total leave 0, not a negative worth. netProfit has no such floor
    // and can fall below 0.
    return roundMoney2(std::max(0.0, sale.totalAmount - returnedAmount(sale)));
}

double SaleReturnsIndex::effectivePaid(const InventorySaleModel& sale) const
{
    return roundMoney2(std::max(0.0, sale.paidAmount - cashRefundedAmount(sale)));
}

double SaleReturnsIndex::remaining(const InventorySaleModel& sale) const
{
    return partSaleRemaining(sale.totalAmount, sale.paidAmount, returnedAmount(sale), cashRefundedAmount(sale));
}

double SaleReturnsIndex::netProfit(const InventorySaleModel& sale) const
{
    const Totals* t = totalsFor(sale);
    return roundMoney2(sale.profit - (t ? t->profitImpact : 0.0));
}

InventorySaleFigures inventorySaleFigures(qint64 quantity, double unitCost, double profitPerUnit, double paidAmount,
                                          bool addProfit)
{
    InventorySaleFigures f;
    f.quantity = std::clamp<qint64>(quantity, 1, 9'999'999);
    f.unitCost = roundMoney2(unitCost);
    // With quantity 3, cost 10.00 and profit 2.50 per unit, the price is 12.50, the totals 30.00
    // and 37.50, the profit 7.50.
    const double profitPer = addProfit ? roundMoney2(profitPerUnit) : 0.0;
    f.sellUnitPrice = roundMoney2(profitPer + f.unitCost);
    f.totalCost = roundMoney2(f.unitCost * double(f.quantity));
    f.totalAmount = roundMoney2(double(f.quantity) * f.sellUnitPrice);
    // The inner max keeps the upper bound from dropping under 0, since std::clamp needs its bounds
    // in order.
    f.paidAmount = roundMoney2(std::clamp(paidAmount, 0.0, std::max(0.0, f.totalAmount)));
    f.profit = roundMoney2(f.totalAmount - f.totalCost);
    return f;
}
