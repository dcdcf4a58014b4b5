#pragma once

#include "data/inventory_records.h"

// The money rule of a part sale, shared by the store's transactions (which must judge a
// payment or a return against the stored rows) and the figures the pages show.

// Money written with two decimals and read back.
double roundMoney2(double amount);

// What a sale still owes: its net total (the total less the value of its returns) less what
// counts as paid (the paid amount less the cash refunded), never below 0.
double partSaleRemaining(double totalAmount, double paidAmount, double returnedAmount, double cashRefunded);

// Money compared with a tenth of a cent of give.
inline constexpr double kMoneyTolerance = 0.001;

// What returning `quantity` units of a sale is worth, and how it splits between what the sale
// still owes (`remaining`, taken first) and cash.
struct SaleReturnFigures
{
    double refundAmount = 0.0;
    double costAmount = 0.0;
    double profitImpact = 0.0;
    double debtReduction = 0.0;
    double cashRefund = 0.0;
};
SaleReturnFigures saleReturnFigures(const InventorySaleModel& sale, qint64 quantity, double remaining);
