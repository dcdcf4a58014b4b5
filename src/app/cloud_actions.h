#pragma once

#include "cloud/backend/public_app_config.h"

#include <memory>

class WorkshopController;

// The cloud's start-up hooks: the backend address and token from the build-time settings and
// the public configuration with its quotes switch. The result lives as long as the controller.
std::unique_ptr<PublicAppConfigOperations> installCloudActions(WorkshopController& workshop);
