#include "cloud/cloud_module.h"

#include "cloud/backend/public_app_config.h"
#include "core/workshop_controller.h"

void CloudModule::install(AppContext& context)
{
    if (!context.platform().readsBackendConfig)
        return;
    context.make<PublicAppConfigOperations>(context.workshop()).install();
}
