#pragma once

#include "modularity/app_context.h"

// The public tracking feed: every saved ticket is pushed and every removed one taken off the
// page, all tickets are pushed once per run after start-up and again when the workshop's
// profile on the page changes.
class TrackingModule final : public AppModule
{
public:
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;
};
