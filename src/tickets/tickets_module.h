#pragma once

#include "modularity/app_context.h"

// The tickets: their operations, the older installation's data brought in on the first
// start, the devices section's canvas, the device form and details pages, the tracking
// pane's copy button and the warranties pane.
class TicketsModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;
};
