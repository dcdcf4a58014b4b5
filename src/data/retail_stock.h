#pragma once

#include <QtCore/QtGlobal>

class AppDatabase;

// A retail product's stock moves inside the caller's transaction, relative and guarded like
// StockWrites' part helpers: RETAIL_PRODUCT_NOT_FOUND when the product is gone,
// RETAIL_STOCK_INSUFFICIENT when fewer than `quantity` units are left. Adding has no upper
// limit (returns); addWithinLimit refuses with RETAIL_STOCK_LIMIT a stock that would pass
// kMaxStockQuantity.
namespace RetailStock {

// The most units a product's stock reaches through a purchase or an assembly; only returns
// (which give back what left) may carry it past, and nothing ever clamps it.
inline constexpr qint64 kMaxStockQuantity = 9'999'999;

void take(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs);
void add(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs);
void addWithinLimit(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs);

} // namespace RetailStock
