#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QSet>

#include <memory>

// A controller over a real store in a temporary folder, with a fixed clock, timers fired by
// hand, an in-memory key store and a described computer. The controller is made at the first
// workshop() call, so that a test can first put settings, files or keys in place; from then on
// it is QML's Workshop until the test ends. Start-up runs only when the test calls startUp().
class WorkshopFixture : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        TimerFactory::setInstance(&timers);
    }
    void TearDown() override
    {
        WorkshopController::setQmlInstance(nullptr);
        controller.reset();
        TimerFactory::setInstance(nullptr);
        TempFolderTest::TearDown();
    }

    WorkshopController& workshop()
    {
        if (!controller) {
            WorkshopEnvironment environment;
            environment.keyStore = &keyStore;
            environment.timers = &timers;
            environment.device = &device;
            environment.fileExists = [this](const QString& path) { return existingFiles.contains(path); };
            controller = std::make_unique<WorkshopController>(environment);
            WorkshopController::setQmlInstance(controller.get());
        }
        return *controller;
    }

    // The start-up order of main: appearance, registration, the start-up load.
    void startUp()
    {
        workshop().primeStartupAppearance();
        workshop().onInit();
        if (!workshop().status().isBootstrapped())
            QCoro::waitFor(qCoro(&workshop().status(), &WorkshopStatus::isBootstrappedChanged));
    }

    QHash<QString, QString> storedSettings() { return AppDatabase::instance().getSettings(); }
    void putSetting(const QString& key, const QString& value) { AppDatabase::instance().saveSetting(key, value); }

    ManualClock clock;
    ManualTimerFactory timers;
    InMemoryKeyStore keyStore;
    FixedDeviceInfo device;
    // The files the controller is told exist (pictures, backups); every other path is missing.
    QSet<QString> existingFiles;
    std::unique_ptr<WorkshopController> controller;
};
