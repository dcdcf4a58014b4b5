#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "retail/retail_operations.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

#include <QtTest/QSignalSpy>

#include <memory>

// The controller and the retail operations over a real store in a temporary folder, with a
// fixed clock; every message shown is kept in `snacks`.
class RetailFixture : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        TimerFactory::setInstance(&timers);
        WorkshopEnvironment environment;
        environment.keyStore = &keyStore;
        environment.timers = &timers;
        environment.device = &device;
        environment.fileExists = [](const QString&) { return false; };
        controller = std::make_unique<WorkshopController>(environment);
        WorkshopController::setQmlInstance(controller.get());
        operations = std::make_unique<RetailOperations>(*controller);
        RetailOperations::setQmlInstance(operations.get());
        snacks = std::make_unique<QSignalSpy>(controller.get(), &WorkshopController::snackRequested);
        controller->saveSetting(Setting::appLanguage, QStringLiteral("en"));
        controller->loadData();
        snacks->clear();
    }
    void TearDown() override
    {
        snacks.reset();
        RetailOperations::setQmlInstance(nullptr);
        operations.reset();
        WorkshopController::setQmlInstance(nullptr);
        controller.reset();
        TimerFactory::setInstance(nullptr);
        TempFolderTest::TearDown();
    }

    WorkshopController& workshop() { return *controller; }
    RetailOperations& ops() { return *operations; }
    AppDatabase& store() { return AppDatabase::instance(); }
    SqlConnection& db() { return store().database(); }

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
        p.createdAt = 1000;
        p.updatedAt = 1000;
        return insertRow(db(), Schema::table(u"retail_products"), withoutId(p.toMap()));
    }
    qint64 stockOf(qint64 productId)
    {
        return db().queryCount(QStringLiteral("SELECT quantity FROM retail_products WHERE id = ?"), {productId});
    }
    qint64 count(const char* table)
    {
        return db().queryCount(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
    QString lastSnack() const { return snacks->isEmpty() ? QString() : snacks->last().at(1).toString(); }

    ManualClock clock;
    ManualTimerFactory timers;
    InMemoryKeyStore keyStore;
    FixedDeviceInfo device;
    std::unique_ptr<WorkshopController> controller;
    std::unique_ptr<RetailOperations> operations;
    std::unique_ptr<QSignalSpy> snacks;
};
