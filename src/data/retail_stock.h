#pragma once

#include <QtCore/QtGlobal>

class AppDatabase;

// A retail product's stock moves inside the caller's transaction, relative and guarded like
// AppDatabase's part helpers: RETAIL_PRODUCT_NOT_FOUND when the product is gone,
// RETAIL_STOCK_INSUFFICIENT when fewer than `quantity` units are left. Adding has no upper
// limit.
namespace RetailStock {

void take(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs);
void add(AppDatabase& store, qint64 productId, qint64 quantity, qint64 timeMs);

} // namespace RetailStock
