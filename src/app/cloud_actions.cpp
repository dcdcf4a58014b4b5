/*
 * Creates the public configuration operations over the controller, installs them and hands their
 * ownership to the caller.
 */
#include "app/cloud_actions.h"

#include "cloud/backend/public_app_config.h"
#include "core/workshop_controller.h"

std::unique_ptr<PublicAppConfigOperations> installCloudActions(WorkshopController& workshop)
{
    auto publicAppConfig = std::make_unique<PublicAppConfigOperations>(workshop);
    publicAppConfig->install();
    return publicAppConfig;
}
