#pragma once

#include "app/app_context.h"

// The technicians' performance: the body of the shell's "Manage technicians" pane.
class TechnicianPerformanceModule final : public AppModule
{
public:
    void install(AppContext& context) override;
};
