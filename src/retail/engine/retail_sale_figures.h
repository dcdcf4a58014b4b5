#pragma once

#include "data/record_rows.h"
#include "data/retail_records.h"
#include "inventory/rules/stock_alerts.h"  // lowRetailStockItems

#include <QtCore/QHash>

#include <optional>
#include <span>
#include <vector>

// What a retail sale is worth after its returns, what of it is paid, and the profit it has
// earned: a sale earns its profit in proportion to its paid share. Pure reads over the loaded
// lists; the caller passes the lists of the last reload.
namespace RetailSaleFigures {

// What the returns of one sale take off, summed.
struct ReturnSums
{
    double refund = 0.0;
    double cashRefund = 0.0;
    double profitImpact = 0.0;
};

// The return sums of every sale, grouped once so a figure over many sales reads each return
// row once.
using ReturnSumsBySale = QHash<qint64, ReturnSums>;
ReturnSumsBySale returnSumsBySale(RecordSpan<RetailSaleReturnModel> returns);

// The returns of one sale, newest first (ties: higher id first); none for no id.
std::vector<RetailSaleReturnModel> returnsForRetailSale(RecordSpan<RetailSaleReturnModel> returns,
                                                        std::optional<qint64> saleId);

double netTotal(const RetailSaleModel& sale, const ReturnSums& sums);
double effectivePaid(const RetailSaleModel& sale, const ReturnSums& sums);
double remaining(const RetailSaleModel& sale, const ReturnSums& sums);
double netProfit(const RetailSaleModel& sale, const ReturnSums& sums);
// profit × (paid ÷ total held to 0..1); the whole profit when the total is 0 or below.
double recognizedProfitFromPaid(double profit, double paid, double total);
double profitFromSale(const RetailSaleModel& sale, const ReturnSums& sums);

// Over the sales created between two instants, both ends included (epoch ms).
double retailProfitBetween(RecordSpan<RetailSaleModel> sales, const ReturnSumsBySale& returns,
                           qint64 fromMs, qint64 toMs);
double retailRevenueBetween(RecordSpan<RetailSaleModel> sales, const ReturnSumsBySale& returns,
                            qint64 fromMs, qint64 toMs);
double totalRetailProfit(RecordSpan<RetailSaleModel> sales, const ReturnSumsBySale& returns);
// The sales created between two instants, both ends included, out of a list kept newest
// first (the controller's, in the store's order): the run they form, found by its ends.
RecordSpan<RetailSaleModel> salesCreatedBetween(RecordSpan<RetailSaleModel> newestFirst, qint64 fromMs, qint64 toMs);

// The local calendar bounds holding `nowMs`: today 00:00:00.000 to 23:59:59.999, and this
// month from the 1st to the last millisecond before the next 1st.
struct Period
{
    qint64 fromMs = 0;
    qint64 toMs = 0;
    bool contains(qint64 ms) const { return ms >= fromMs && ms <= toMs; }
};
Period todayBounds(qint64 nowMs);
Period monthBounds(qint64 nowMs);
// The period of `bounds` holding `nowMs`: the kept one while the clock is still inside it
// (working the bounds out asks the C library for the time zone), else worked out and kept.
Period keptPeriod(std::optional<Period>& kept, qint64 nowMs, Period (*bounds)(qint64));

// A product is low when its quantity is not above its minimum.
bool isLowStock(const RetailProductModel& product);
double retailStockCostValue(RecordSpan<RetailProductModel> products);
std::optional<RetailProductModel> retailProductById(RecordSpan<RetailProductModel> products,
                                                    std::optional<qint64> id);
// Units sold less units returned per product, never below 0; built once per reload.
QHash<qint64, qint64> soldUnitsByProduct(RecordSpan<RetailSaleItemModel> items,
                                         RecordSpan<RetailSaleReturnItemModel> returnItems);
std::vector<RetailSaleModel> recentRetailSales(RecordSpan<RetailSaleModel> sales);
std::vector<RetailSupplierPurchaseModel> recentRetailSupplierPurchases(
    RecordSpan<RetailSupplierPurchaseModel> purchases);

// The lines of one sale, newest first (ties: higher id first); none for no id.
std::vector<RetailSaleItemModel> saleItemsForRetailSale(RecordSpan<RetailSaleItemModel> items,
                                                        std::optional<qint64> saleId);
qint64 retailSaleItemReturnedQuantity(RecordSpan<RetailSaleReturnItemModel> returnItems,
                                      const RetailSaleItemModel& line);
qint64 retailSaleItemReturnableQuantity(RecordSpan<RetailSaleReturnItemModel> returnItems,
                                        const RetailSaleItemModel& line);

} // namespace RetailSaleFigures
