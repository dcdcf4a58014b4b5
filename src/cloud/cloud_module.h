#pragma once

#include "modularity/app_context.h"

// The cloud's start-up: the backend address and token from the build-time settings and the
// public configuration with its quotes switch, both read with the settings; the cloud session
// with its Google sign-in (CloudOps), restored at start-up and closed at the end; and the
// "Backup & Sync" section of the Settings pane.
class CloudModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;
};
