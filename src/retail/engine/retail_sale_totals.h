#pragma once

#include "data/retail_records.h"

#include <vector>

// The money of a cashier sale, worked out in one place for the cashier's figures and for the
// sale the operation writes, so the checkout shows what is stored.
namespace RetailSaleTotals {

// One cart line: the product as loaded and the units sold of it.
struct CartLine
{
    const RetailProductModel* product = nullptr;
    qint64 quantity = 0;
};

struct Totals
{
    // One per cart line, in cart order: prices and line figures rounded to cents, no ids.
    std::vector<RetailSaleItemModel> lines;
    qint64 itemsCount = 0;
    double subtotal = 0.0;   // the line totals, summed
    double costTotal = 0.0;  // the line costs, summed
    double discount = 0.0;   // as given, rounded; 0 when below 0
    double total = 0.0;      // subtotal less discount, never below 0
    double paid = 0.0;       // as given, held to 0..total
    double profit = 0.0;     // total less cost
};

// The figures of selling `lines` with `discount` off and `paid` paid now; `timeMs` is the
// lines' creation time.
Totals saleTotals(const std::vector<CartLine>& lines, double discount, double paid, qint64 timeMs = 0);

// A discount of `percent` (held to 0..100) of `subtotal`, rounded; 0 when the subtotal is not
// above 0.
double percentDiscount(double subtotal, double percent);

} // namespace RetailSaleTotals
