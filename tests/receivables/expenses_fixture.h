#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/expense_store.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "receivables/expense_operations.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

#include <QtTest/QSignalSpy>

#include <memory>

// The controller and the expense operations over a real store in a temporary folder, with a
// fixed clock (14 March 2026, 10:30); every message shown is kept in `snacks`.
class ExpensesFixture : public TempFolderTest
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
        operations = std::make_unique<ExpenseOperations>(*controller);
        ExpenseOperations::setQmlInstance(operations.get());
        snacks = std::make_unique<QSignalSpy>(controller.get(), &WorkshopController::snackRequested);
        controller->saveSetting(Setting::appLanguage, QStringLiteral("en"));
        controller->loadData();
        snacks->clear();
    }
    void TearDown() override
    {
        snacks.reset();
        ExpenseOperations::setQmlInstance(nullptr);
        operations.reset();
        WorkshopController::setQmlInstance(nullptr);
        controller.reset();
        TimerFactory::setInstance(nullptr);
        TempFolderTest::TearDown();
    }

    WorkshopController& workshop() { return *controller; }
    ExpenseOperations& ops() { return *operations; }
    AppDatabase& store() { return AppDatabase::instance(); }
    SqlConnection& db() { return store().database(); }

    qint64 addCategory(const QString& name)
    {
        ExpenseCategoryModel c;
        c.name = name;
        c.createdAt = 1000;
        c.updatedAt = 1000;
        return ExpenseStore::insertExpenseCategory(store(), c);
    }
    qint64 addExpense(qint64 categoryId, const QString& categoryName, const QString& title, double amount = 100,
                      const QString& note = {}, bool active = true)
    {
        ExpenseModel e;
        e.categoryId = categoryId;
        e.categoryName = categoryName;
        e.title = title;
        e.amount = amount;
        e.note = note;
        e.isActive = active;
        e.recurrenceUnit = ExpenseRecurrenceUnit::Month;
        e.firstDueAt = clock.nowMs() - 86'400'000;
        e.createdAt = 1000;
        e.updatedAt = 1000;
        return store().insertExpense(e);
    }
    // The stored row as the controller reads it.
    ExpenseModel storedExpense(qint64 id)
    {
        for (const ExpenseModel& e : store().getExpenses()) {
            if (e.id == id)
                return e;
        }
        return {};
    }
    qint64 count(const char* sql) { return db().queryCount(QString::fromLatin1(sql)); }
    QString lastSnack() const { return snacks->isEmpty() ? QString() : snacks->last().at(1).toString(); }

    ManualClock clock;
    ManualTimerFactory timers;
    InMemoryKeyStore keyStore;
    FixedDeviceInfo device;
    std::unique_ptr<WorkshopController> controller;
    std::unique_ptr<ExpenseOperations> operations;
    std::unique_ptr<QSignalSpy> snacks;
};
