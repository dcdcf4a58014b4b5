#pragma once

#include "app/app_context.h"

// The customer message templates' stored form in the settings load and save, and the
// WhatsApp service seam the features that message customers find.
class WhatsappModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void install(AppContext& context) override;
};
