#include "whatsapp/templates/whatsapp_module.h"

#include "core/workshop_controller.h"
#include "whatsapp/templates/whatsapp_service.h"
#include "whatsapp/templates/whatsapp_templates.h"

void WhatsappModule::prepare(AppContext& context)
{
    FeatureSettingCodecs& codecs = context.workshop().settingCodecs();
    codecs.decodeWhatsappMessageTemplates = decodeWhatsappMessageTemplates;
    codecs.encodeWhatsappMessageTemplates = encodeWhatsappMessageTemplates;
}

void WhatsappModule::install(AppContext& context)
{
    // The one sending service the ticket notices and the reminders reach; the WhatsApp client
    // fills it when it is part of the application.
    context.make<WhatsappService>();
}
