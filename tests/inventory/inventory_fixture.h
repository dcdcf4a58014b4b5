#pragma once

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "inventory/inventory_operations.h"
#include "support/operations_fixture.h"
#include "support/stamped_rows.h"

#include <memory>

// The controller and the inventory operations over a real store in a temporary folder, with
// a fixed clock; every message the operations show is kept in `snacks`.
class InventoryFixture : public OperationsFixture<InventoryOperations>
{
protected:
    qint64 addLocation(const QString& name, const QString& code = {}, bool active = true)
    {
        ProductLocationModel l;
        l.name = name;
        l.code = code;
        l.isActive = active;
        l.createdAt = 1000;
        l.updatedAt = 1000;
        return store().stock().insertProductLocation(l);
    }
    qint64 addPart(const QString& name, std::optional<qint64> locationId = std::nullopt, const QString& sku = {})
    {
        InventoryItemModel i;
        i.name = name;
        i.sku = sku;
        i.locationId = locationId;
        return insertItem(i);
    }
    // `item` written as it stands, created and last changed at 1000; its id.
    qint64 insertItem(InventoryItemModel item)
    {
        return insertStamped(db(), u"inventory_items", std::move(item));
    }
    // A second connection to the store, writing behind the controller's back.
    std::unique_ptr<SqlConnection> other()
    {
        return std::make_unique<SqlConnection>(db().path(), SqlConnection::Mode::ReadWrite);
    }
    qint64 addProduct(const QString& name, std::optional<qint64> locationId = std::nullopt, const QString& sku = {})
    {
        RetailProductModel p;
        p.name = name;
        p.sku = sku;
        p.locationId = locationId;
        return insertStamped(db(), u"retail_products", std::move(p));
    }
    // The location a row of `table` points to (0 for none).
    qint64 locationOf(const char* table, qint64 id)
    {
        return db().queryCount(QStringLiteral("SELECT IFNULL(locationId, 0) FROM %1 WHERE id = ?").arg(QLatin1String(table)), {id});
    }
    qint64 updatedAtOf(const char* table, qint64 id)
    {
        return db().queryCount(QStringLiteral("SELECT updatedAt FROM %1 WHERE id = ?").arg(QLatin1String(table)), {id});
    }
};
