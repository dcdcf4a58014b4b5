#include "whatsapp/whatsapp_module.h"

#include "cloud/vendor_client/cloud_session.h"
#include "core/workshop_controller.h"
#include "modularity/shell_registry.h"
#include "tickets/ticket_events.h"
#include "tickets/ticket_operations.h"
#include "whatsapp/customer_status_message.h"
#include "whatsapp/reminder_messages.h"
#include "whatsapp/messages/reminder_texts.h"
#include "whatsapp/messages/ticket_chats.h"
#include "whatsapp/messages/whatsapp_service.h"
#include "whatsapp/messages/whatsapp_templates.h"
#include "whatsapp/whatsapp_operations.h"
#include "whatsapp/whatsapp_sorani.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// The sending service over the WhatsApp client. The composition's end cuts it from the client:
// a send asked for after it fails as one without the service would, and nothing else reaches
// the client or the shell.
class ClientWhatsappService final : public WhatsappService
{
public:
    explicit ClientWhatsappService(WhatsappOperations& whatsapp) : m_whatsapp(&whatsapp) {}
    void detach() { m_whatsapp = nullptr; }

    QCoro::Task<nlohmann::ordered_json> post(const nlohmann::ordered_json& body, int timeoutMs) const override
    {
        if (!m_whatsapp)
            throw std::runtime_error("whatsapp_api_url_missing");
        return m_whatsapp->postWhatsappApi(body, timeoutMs);
    }
    QCoro::Task<void> refreshConnection() const override
    {
        if (!m_whatsapp)
            return []() -> QCoro::Task<void> { co_return; }();
        return m_whatsapp->refreshWhatsappConnectionStatus(false);
    }
    void applySession(const nlohmann::ordered_json& reply) const override
    {
        if (m_whatsapp)
            m_whatsapp->applyWhatsappSession(reply);
    }
    void openChat(const QString& phone, const QString& message) const override
    {
        if (m_whatsapp)
            m_whatsapp->contactCustomerWhatsApp(phone, message);
    }
    void openCenter() const override
    {
        if (m_whatsapp)
            ShellRegistry::instance().run(ShellAction::name(ShellAction::OpenWhatsAppCenter));
    }

private:
    WhatsappOperations* m_whatsapp;
};

// The details page's chat with the ticket's customer, opened on the ticket's status message
// through the sending service (so it, too, stops at the composition's end).
class StatusMessageChats final : public TicketChats
{
public:
    StatusMessageChats(const WorkshopController& workshop, const WhatsappService& service)
        : m_workshop(workshop), m_service(service)
    {
    }
    void openStatusChat(const DeviceModel& ticket) override { contactTicketCustomerOnWhatsApp(m_workshop, m_service, ticket); }

private:
    const WorkshopController& m_workshop;
    const WhatsappService& m_service;
};

// The reminders' texts from the message templates.
class TemplateReminderTexts final : public ReminderTexts
{
public:
    explicit TemplateReminderTexts(const WorkshopController& workshop) : m_workshop(workshop) {}

    QString debtMessage(const DebtEntry& entry) const override { return buildDebtWhatsAppMessage(m_workshop, entry); }
    QString debtTargetMessage(const DebtReminderTarget& target) const override
    {
        return buildDebtReminderTargetWhatsAppMessage(m_workshop, target);
    }
    QString installmentMessage(const InstallmentPlanProgress& progress) const override
    {
        return buildInstallmentWhatsAppMessage(m_workshop, progress);
    }
    QString installmentTargetMessage(const InstallmentReminderTarget& target) const override
    {
        return buildInstallmentReminderTargetWhatsAppMessage(m_workshop, target);
    }

private:
    const WorkshopController& m_workshop;
};

} // namespace

std::vector<ShellEntry> WhatsappModule::shellPanes(std::function<bool()> isConnected, ShellFollow follow)
{
    ShellEntry whatsapp = ShellEntries::pane(
        70, "whatsapp", {QStringLiteral("واتساب"), QStringLiteral("WhatsApp")}, "message-circle", "#16A34A", "communication",
        ShellEntries::place({QStringLiteral("ربط وإرسال إشعارات العملاء"), QStringLiteral("Link and notify customers")}, {},
                            1000, {QStringLiteral("ربط واتساب"), QStringLiteral("Link WhatsApp")}));
    whatsapp.inGroup->badge = [isConnected = std::move(isConnected)](const ShellTranslate& tr) {
        return isConnected && isConnected() ? tr(QStringLiteral("متصل"), QStringLiteral("On"))
                                            : tr(QStringLiteral("ربط"), QStringLiteral("Link"));
    };
    whatsapp.follow = std::move(follow);
    return {std::move(whatsapp)};
}

std::vector<ShellEntry> WhatsappModule::shellPanes(const WhatsappLink& link)
{
    return shellPanes([&link] { return link.isConnected(); },
                      [&link](QObject* receiver, const std::function<void()>& changed) {
                          QObject::connect(&link, &WhatsappLink::connectionChanged, receiver, changed);
                      });
}

void WhatsappModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(whatsappSoraniEntries());
    context.addSettingCodec(Setting::whatsappMessageTemplates, decodeWhatsappMessageTemplates,
                            encodeWhatsappMessageTemplates);
}

void WhatsappModule::provide(AppContext& context)
{
    WhatsappOperations& whatsapp = context.make<WhatsappOperations>(context.workshop());
    context.publish(whatsapp);
    context.provide<WhatsappLink>(whatsapp.link());
    whatsapp.setUrlOpener(context.platform().urlOpener);

    // The one sending service the ticket notices, the reminders and the coupons reach: every
    // sender of the other features reaches the client through it.
    ClientWhatsappService& service = context.make<ClientWhatsappService>(whatsapp);
    context.provide<WhatsappService>(service);
    context.provide<TicketChats>(context.make<StatusMessageChats>(context.workshop(), service));
    context.provide<ReminderTexts>(context.make<TemplateReminderTexts>(context.workshop()));
}

void WhatsappModule::connect(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    WhatsappOperations& whatsapp = *context.find<WhatsappOperations>();
    ClientWhatsappService& service = *context.find<ClientWhatsappService>();
    whatsapp.setCloudSession(context.find<CloudSession>());

    // The shell's WhatsApp pane, and the center as a page of its own: the shell's action asks
    // the operations, whose opener (hosted by the shell) pushes the page.
    for (ShellEntry entry : shellPanes(whatsapp.link())) {
        entry.page = QStringLiteral("qrc:/Korvanta/Whatsapp/DesktopWhatsAppPane.qml");
        context.addShellEntry(std::move(entry));
    }
    context.addShellHost(QStringLiteral("whatsappCenterOpener"), QStringLiteral("qrc:/Korvanta/Whatsapp/WhatsappCenterOpener.qml"));
    context.addShellHandler(ShellAction::OpenWhatsAppCenter, [&whatsapp](const QString&) { return whatsapp.openWhatsAppCenter(); });

    // The hourly follow-ups after delivery start with the application and stop with it.
    WorkshopHooks& hooks = workshop.hooks();
    context.keep(hooks.startupFinished.subscribe(QStringLiteral("refreshWhatsappDeviceFollowUpLifecycle"),
                                                 [&whatsapp] { whatsapp.followUps().refreshLifecycle(); }));
    context.keep(hooks.closing.subscribe(QStringLiteral("closeWhatsappDeviceFollowUps"),
                                         [&whatsapp] { whatsapp.followUps().close(); }));
    context.atEnd([&service] { service.detach(); });

    // The customer's notice of a new ticket or a new status.
    if (TicketOperations* tickets = context.find<TicketOperations>())
        context.keep(joinWhatsAppStatusNotification(tickets->events(), workshop, service, whatsapp.link()));
}
