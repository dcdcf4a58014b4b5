#pragma once

#include "modularity/app_context.h"

// The technicians' performance: the body of the shell's "Manage technicians" pane.
class TechnicianPerformanceModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext&) override {}
};
