#pragma once

#include "core/workshop_controller.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "support/manual_clock.h"

#include <QtCore/QString>

#include <functional>
#include <utility>

// The platform parts a test's controller runs on: a fixed clock, timers fired by hand, an
// in-memory key store and a described computer.
struct TestPlatform
{
    ManualClock clock;
    ManualTimerFactory timers;
    InMemoryKeyStore keyStore;
    FixedDeviceInfo device;

    // The controller's environment over these parts; `fileExists` tells which files it finds.
    WorkshopEnvironment platformEnvironment(std::function<bool(const QString&)> fileExists)
    {
        WorkshopEnvironment environment;
        environment.keyStore = &keyStore;
        environment.timers = &timers;
        environment.device = &device;
        environment.fileExists = std::move(fileExists);
        return environment;
    }
};
