#pragma once

#include "modularity/app_context.h"

// WhatsApp messaging: the templates' stored form in the settings load and save; the one
// WhatsappService (made in prepare, so tickets and receivables find it) and the client behind
// it, the follow-ups after delivery, the reminder texts and the chat link. Installs after the
// receivables, whose reminders it gives their texts.
class WhatsappModule final : public AppModule
{
public:
    void prepare(AppContext& context) override;
    void install(AppContext& context) override;
};
