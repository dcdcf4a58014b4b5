#pragma once

#include "app/app_context.h"

// WhatsApp messaging: the templates' stored form in the settings load and save; the service
// client behind every sender, the follow-ups after delivery, the reminder texts and the chat
// link. Installs after the receivables, whose reminders it gives their texts.
class WhatsappModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void install(AppContext& context) override;
};
