#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

#include <memory>

// A controller over a real store in a temporary folder, with a fixed clock, timers fired by
// hand and an in-memory key store; installed as QML's Workshop while the test runs. Start-up
// is not run: tests set the values the shell reads.
class ShellFixture : public TempFolderTest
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
    }
    void TearDown() override
    {
        WorkshopController::setQmlInstance(nullptr);
        controller.reset();
        TimerFactory::setInstance(nullptr);
        TempFolderTest::TearDown();
    }

    WorkshopController& workshop() { return *controller; }
    QHash<QString, QString> storedSettings() { return AppDatabase::instance().getSettings(); }

    ManualClock clock;
    ManualTimerFactory timers;
    InMemoryKeyStore keyStore;
    FixedDeviceInfo device;
    std::unique_ptr<WorkshopController> controller;
};
