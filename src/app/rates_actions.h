#pragma once

#include <memory>

class PublicAppConfigOperations;
class RatesOperations;
class RoadmapOperations;
class WorkshopController;

// The exchange-rate quotes and the roadmap joined to the application: the built-in roadmap
// shown from the start, the public configuration read before the quotes, the start-up roadmap load, the roadmap pane's refresh action, and the
// QML singletons RatesOps and RoadmapOps. The result lives as long as the controller.
struct RatesActions
{
    std::unique_ptr<RatesOperations> rates;
    std::unique_ptr<RoadmapOperations> roadmap;
    ~RatesActions();
};
std::unique_ptr<RatesActions> installRatesActions(WorkshopController& workshop, PublicAppConfigOperations& config);
