/*
 * Rounds money to cents and splits a return's value between open debt and cash. Each return figure
 * is rounded before the next is derived from it, so later figures build on whole cents rather than
 * raw products.
 */
#include "data/part_sale_money.h"

#include "data/money_cents.h"

#include <QtCore/QString>

#include <algorithm>

double roundMoney2(double amount)
{
    if (const std::optional<double> cents = centsClearOfTie(amount))
        return *cents;
    return QString::number(amount, 'f', 2).toDouble();
}

double partSaleRemaining(double totalAmount, double paidAmount, double returnedAmount, double cashRefunded)
{
    const double netTotal = roundMoney2(std::max(0.0, totalAmount - returnedAmount));
    const double effectivePaid = roundMoney2(std::max(0.0, paidAmount - cashRefunded));
    return std::max(0.0, netTotal - effectivePaid);
}

SaleReturnFigures saleReturnFigures(const InventorySaleModel& sale, qint64 quantity, double remaining)
{
    SaleReturnFigures f;
    f.refundAmount = roundMoney2(sale.sellUnitPrice * double(quantity));
    f.costAmount = roundMoney2(double(quantity) * sale.unitCost);
    f.profitImpact = roundMoney2(f.refundAmount - f.costAmount);
    // With 40 still owed, a refund of 50 clears the 40 and leaves 10 as cash; with nothing owed,
    // all 50 is cash.
    f.debtReduction = roundMoney2(std::min(f.refundAmount, remaining));
    f.cashRefund = roundMoney2(std::max(f.refundAmount - f.debtReduction, 0.0));
    return f;
}
