#pragma once

#include "modularity/app_context.h"

// The technician directory's codec in the settings load and save, with the workshop's own
// phone keys.
class TechniciansModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void connect(AppContext&) override {}
};
