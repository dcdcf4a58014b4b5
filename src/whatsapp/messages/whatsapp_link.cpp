#include "whatsapp/messages/whatsapp_link.h"

#include "core/workshop_controller.h"

WhatsappLink::WhatsappLink(WorkshopController& workshop, QObject* parent) : QObject(parent), m_workshop(workshop)
{
    connect(&m_workshop, &WorkshopController::whatsappConnectionStatusChanged, this, &WhatsappLink::connectionChanged);
}

bool WhatsappLink::isConnected() const
{
    return m_workshop.whatsappConnectionStatus().trimmed().toLower() == u"open";
}

void WhatsappLink::noteSession(const std::optional<QString>& connectionStatus, const std::optional<QString>& linkedPhone)
{
    // Shown without a write: the callers store what they keep through the settings road.
    if (connectionStatus)
        m_workshop.settingChange(Setting::whatsappConnectionStatus, *connectionStatus).apply();
    if (linkedPhone)
        m_workshop.settingChange(Setting::whatsappLinkedPhone, *linkedPhone).apply();
}
