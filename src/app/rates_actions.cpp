/*
 * Builds the quote and roadmap operations, wires them to the public configuration and the shell,
 * and publishes both to QML. The returned object owns them, while QML and the shell's handler hold
 * bare pointers, so it has to outlive their use.
 */
#include "app/rates_actions.h"

#include "cloud/backend/public_app_config.h"
#include "core/workshop_controller.h"
#include "rates/rates_operations.h"
#include "settings/roadmap_operations.h"
#include "shell/shell_entries.h"

#include <QtQml/qqml.h>

// The body runs before the members are destroyed, so the handler is gone before the roadmap it
// points to.
RatesActions::~RatesActions()
{
    ShellActionHandlers::remove(ShellAction::name(ShellAction::RefreshRoadmap));
}

std::unique_ptr<RatesActions> installRatesActions(WorkshopController& workshop, PublicAppConfigOperations& config)
{
    auto actions = std::make_unique<RatesActions>();
    actions->rates = std::make_unique<RatesOperations>(workshop);
    actions->rates->setPublicConfigLoader([&config](bool force) -> QCoro::Task<void> {
        co_await config.loadPublicAppConfig(force);
    });
    actions->roadmap = std::make_unique<RoadmapOperations>(workshop);
    actions->roadmap->install();
    RoadmapOperations* roadmap = actions->roadmap.get();
    ShellActionHandlers::set(ShellAction::name(ShellAction::RefreshRoadmap), [roadmap](const QString&) {
        roadmap->refreshRoadmap();
        return true;
    });
    qmlRegisterSingletonInstance("Korvanta.Rates", 1, 0, "RatesOps", actions->rates.get());
    qmlRegisterSingletonInstance("Korvanta.Settings", 1, 0, "RoadmapOps", actions->roadmap.get());
    return actions;
}
