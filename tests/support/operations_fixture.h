#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

#include <QtTest/QSignalSpy>

#include <memory>

// The controller and one feature's operations (`Operations`, a QML singleton with
// setQmlInstance) over a real store in a temporary folder, in English, with a fixed clock
// (14 March 2026, 10:30) and manual timers; every message shown is kept in `snacks`.
template <class Operations>
class OperationsFixture : public TempFolderTest, public TestPlatform
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        TimerFactory::setInstance(&timers);
        controller = std::make_unique<WorkshopController>(platformEnvironment([](const QString&) { return false; }));
        WorkshopController::setQmlInstance(controller.get());
        operations = std::make_unique<Operations>(*controller);
        Operations::setQmlInstance(operations.get());
        snacks = std::make_unique<QSignalSpy>(controller->feedback(), &WorkshopFeedback::snackRequested);
        controller->saveSetting(Setting::appLanguage, QStringLiteral("en"));
        controller->loadData();
        snacks->clear();
    }
    void TearDown() override
    {
        snacks.reset();
        Operations::setQmlInstance(nullptr);
        operations.reset();
        WorkshopController::setQmlInstance(nullptr);
        controller.reset();
        TimerFactory::setInstance(nullptr);
        TempFolderTest::TearDown();
    }

    WorkshopController& workshop() { return *controller; }
    Operations& ops() { return *operations; }
    AppDatabase& store() { return AppDatabase::instance(); }
    SqlConnection& db() { return store().database(); }
    // The message of the last snackbar shown.
    QString lastSnack() const { return snacks->isEmpty() ? QString() : snacks->last().at(1).toString(); }

    std::unique_ptr<WorkshopController> controller;
    std::unique_ptr<Operations> operations;
    std::unique_ptr<QSignalSpy> snacks;
};
