#pragma once

#include "app/app_context.h"

// The cloud's start-up: the backend address and token from the build-time settings and the
// public configuration with its quotes switch, both read with the settings.
class CloudModule final : public AppModule
{
public:
    void install(AppContext& context) override;
};
