#pragma once

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "retail/retail_operations.h"
#include "support/operations_fixture.h"
#include "support/stamped_rows.h"

#include <memory>

// The controller and the retail operations over a real store in a temporary folder, with a
// fixed clock; every message shown is kept in `snacks`.
class RetailFixture : public OperationsFixture<RetailOperations>
{
protected:
    qint64 addProduct(const QString& name, const QString& sku, qint64 quantity, double sell, double cost = 0.0,
                      std::optional<qint64> locationId = std::nullopt)
    {
        RetailProductModel p;
        p.name = name;
        p.sku = sku;
        p.quantity = quantity;
        p.sellPrice = sell;
        p.costPrice = cost;
        p.locationId = locationId;
        return insertStamped(db(), u"retail_products", std::move(p));
    }
    qint64 stockOf(qint64 productId)
    {
        return db().queryCount(QStringLiteral("SELECT quantity FROM retail_products WHERE id = ?"), {productId});
    }
    qint64 count(const char* table)
    {
        return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
};
