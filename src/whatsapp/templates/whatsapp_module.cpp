#include "whatsapp/templates/whatsapp_module.h"

#include "core/workshop_controller.h"
#include "whatsapp/templates/whatsapp_templates.h"

void WhatsappModule::prepare(AppContext& context)
{
    WorkshopHooks& hooks = context.workshop().hooks();
    hooks.decodeWhatsappMessageTemplates = decodeWhatsappMessageTemplates;
    hooks.encodeWhatsappMessageTemplates = encodeWhatsappMessageTemplates;
}
