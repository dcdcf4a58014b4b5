#pragma once

#include "data/inventory_records.h"
#include "data/part_sale_money.h"
#include "data/record_rows.h"

#include <QtCore/QHash>

#include <optional>
#include <span>
#include <vector>

// What a part sale is still worth, what counts as paid and what is owed, derived from the
// sale row and its return rows (a sale is written once; returns are rows of their own).
// The returns are grouped by sale once per reload and shared by every screen that asks.
class SaleReturnsIndex
{
public:
    SaleReturnsIndex() = default;
    explicit SaleReturnsIndex(RecordSpan<InventorySaleReturnModel> returns);

    // Newest return first; equal times put the larger id first (no id counts as 0).
    std::vector<InventorySaleReturnModel> returnsFor(std::optional<qint64> saleId) const;

    qint64 returnedQuantity(const InventorySaleModel& sale) const;
    qint64 returnableQuantity(const InventorySaleModel& sale) const;
    double returnedAmount(const InventorySaleModel& sale) const;
    double cashRefundedAmount(const InventorySaleModel& sale) const;
    double netTotal(const InventorySaleModel& sale) const;
    double effectivePaid(const InventorySaleModel& sale) const;
    double remaining(const InventorySaleModel& sale) const;
    // The sale's profit less what its returns took back of it.
    double netProfit(const InventorySaleModel& sale) const;
    // Still owing more than a tenth of a cent: a debt.
    bool isCreditSale(const InventorySaleModel& sale) const { return remaining(sale) > 0.001; }

private:
    struct Totals
    {
        qint64 quantity = 0;
        double refund = 0.0;
        double cashRefund = 0.0;
        double profitImpact = 0.0;
        std::vector<InventorySaleReturnModel> rows;
    };
    const Totals* totalsFor(const InventorySaleModel& sale) const;
    QHash<qint64, Totals> m_bySale;
};

// The stored figures of a new part sale, rounded to cents in the order the row is built: the
// quantity held to 1 ... 9,999,999, the profit per unit only with `addProfit`, the paid amount
// held to 0 ... the total.
struct InventorySaleFigures
{
    qint64 quantity = 0;
    double unitCost = 0.0;
    double sellUnitPrice = 0.0;
    double totalCost = 0.0;
    double totalAmount = 0.0;
    double paidAmount = 0.0;
    double profit = 0.0;
};
InventorySaleFigures inventorySaleFigures(qint64 quantity, double unitCost, double profitPerUnit, double paidAmount,
                                          bool addProfit);

