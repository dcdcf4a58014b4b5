#pragma once

#include "data/retail_records.h"

#include <utility>
#include <vector>

// The money rule of a retail sale return, shared by the return's transaction (which works it
// out from the stored sale, lines and earlier returns) and the return sheet's preview (from
// the loaded lists), so the sheet shows what is stored.
namespace RetailSaleMoney {

// The sale's total over its subtotal, held to 0..1; 1 when the subtotal is not above 0. It
// spreads the sale discount over every returned unit in proportion to its sell price.
double discountRatio(const RetailSaleModel& sale);

// What the sale still owes: its net total (total less earlier refunds) less what counts as
// paid (paid less earlier cash refunds), never below 0.
double remaining(const RetailSaleModel& sale, double earlierRefund, double earlierCashRefund);

// One requested line: the sale line and the units to return of it.
using Request = std::pair<RetailSaleItemModel, qint64>;

struct ReturnFigures
{
    std::vector<RetailSaleReturnItemModel> lines;  // one per request, in order; no return id
    double refund = 0.0;
    double cost = 0.0;
    double profitImpact = 0.0;
    double debtReduction = 0.0;
    double cashRefund = 0.0;
};

// The lines and totals of returning `requests` of `sale`, after returns that took
// `earlierRefund` off it and paid `earlierCashRefund` back. Each line's refund is its sell
// price × units × the discount ratio, rounded; the refund is held to the total less the
// earlier refunds (per-line rounding could otherwise pay back more than was ever taken),
// the last lines taking the difference. What is still owed is reduced first; only the rest
// is cash. Lines of a zero quantity are kept with zero figures.
ReturnFigures returnFigures(const RetailSaleModel& sale, const std::vector<Request>& requests, double earlierRefund,
                            double earlierCashRefund, qint64 timeMs);

} // namespace RetailSaleMoney
