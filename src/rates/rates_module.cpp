#include "rates/rates_module.h"

#include "cloud/backend/public_app_config.h"
#include "core/workshop_controller.h"
#include "rates/rates_operations.h"
#include "settings/roadmap_operations.h"
#include "shell/desktop/shell_action.h"
#include "shell/shell_entries.h"

#include <nlohmann/json.hpp>

void RatesModule::install(AppContext& context)
{
    RatesOperations& rates = context.make<RatesOperations>(context.workshop());
    // The cloud module makes the public configuration only where the backend may be reached.
    if (PublicAppConfigOperations* config = context.find<PublicAppConfigOperations>()) {
        rates.setPublicConfigLoader([config](bool force) -> QCoro::Task<void> {
            co_await config->loadPublicAppConfig(force);
        });
    }
    RoadmapOperations& roadmap = context.make<RoadmapOperations>(context.workshop());
    if (context.platform().readsBackendConfig)
        roadmap.install();
    context.addShellHandler(ShellAction::name(ShellAction::RefreshRoadmap), [&roadmap](const QString&) {
        roadmap.refreshRoadmap();
        return true;
    });
}
