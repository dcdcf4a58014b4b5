#pragma once

#include "app/app_context.h"

// The customer message templates' stored form in the settings load and save.
class WhatsappModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void install(AppContext&) override {}
};
