#include "whatsapp/whatsapp_module.h"

#include "core/workshop_controller.h"
#include "receivables/debt_operations.h"
#include "receivables/installments/installment_operations.h"
#include "whatsapp/reminder_messages.h"
#include "whatsapp/templates/whatsapp_templates.h"
#include "whatsapp/whatsapp_operations.h"

#include <nlohmann/json.hpp>

void WhatsappModule::prepare(AppContext& context)
{
    WorkshopHooks& hooks = context.workshop().hooks();
    hooks.decodeWhatsappMessageTemplates = decodeWhatsappMessageTemplates;
    hooks.encodeWhatsappMessageTemplates = encodeWhatsappMessageTemplates;
}

void WhatsappModule::install(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    WhatsappOperations& whatsapp = context.make<WhatsappOperations>(workshop);
    context.publish(whatsapp);
    whatsapp.setUrlOpener(context.platform().urlOpener);

    // Every sender of the lower features (ticket status, reminders, coupons) reaches the
    // service through these.
    WorkshopHooks& hooks = workshop.hooks();
    hooks.postWhatsappApi = [&whatsapp](const nlohmann::ordered_json& body, int timeoutMs) {
        return whatsapp.postWhatsappApi(body, timeoutMs);
    };
    hooks.refreshWhatsappConnectionStatus = [&whatsapp]() { return whatsapp.refreshWhatsappConnectionStatus(false); };
    hooks.applyWhatsappSession = [&whatsapp](const nlohmann::ordered_json& reply) { whatsapp.applyWhatsappSession(reply); };
    hooks.runWhatsappDeviceFollowUps = [&whatsapp]() { whatsapp.maybeRunWhatsappDeviceFollowUps(); };
    hooks.contactCustomerWhatsApp = [&whatsapp](const QString& phone, const QString& message) {
        whatsapp.contactCustomerWhatsApp(phone, message);
    };
    context.atEnd([&hooks] {
        hooks.postWhatsappApi = nullptr;
        hooks.refreshWhatsappConnectionStatus = nullptr;
        hooks.applyWhatsappSession = nullptr;
        hooks.runWhatsappDeviceFollowUps = nullptr;
        hooks.contactCustomerWhatsApp = nullptr;
    });

    if (DebtOperations* debts = context.find<DebtOperations>()) {
        DebtMessaging& messaging = debts->messaging();
        const WorkshopController& w = workshop;
        messaging.debtMessageBuilder = [&w](const DebtEntry& entry) { return buildDebtWhatsAppMessage(w, entry); };
        messaging.debtTargetMessageBuilder = [&w](const DebtReminderTarget& target) {
            return buildDebtReminderTargetWhatsAppMessage(w, target);
        };
        messaging.installmentTargetMessageBuilder = [&w](const InstallmentReminderTarget& target) {
            return buildInstallmentReminderTargetWhatsAppMessage(w, target);
        };
    }
    if (InstallmentOperations* installments = context.find<InstallmentOperations>()) {
        const WorkshopController& w = workshop;
        installments->installmentMessageBuilder = [&w](const InstallmentPlanProgress& progress) {
            return buildInstallmentWhatsAppMessage(w, progress);
        };
    }
}
