#pragma once

#include "modularity/app_context.h"

// The workflow analysis: its run in the controller's debounce, and the Settings pane's
// section with its switch.
class WorkflowModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext& context) override;
};
