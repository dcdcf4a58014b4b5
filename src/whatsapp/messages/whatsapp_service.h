#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <functional>

// The vendor's WhatsApp sending service and the chat opener, as the features that message
// customers call them (the ticket status notice, the debt and installment reminders, the
// contact buttons). The WhatsApp module owns the one instance; the WhatsApp client fills it.
// Left empty, nothing is sent and the contact buttons say the feature is not there yet.
struct WhatsappService
{
    // One request with its ordered body, bounded to `timeoutMs`; the reply's body, or a throw
    // for a refusal, a time-out or an error code.
    std::function<QCoro::Task<nlohmann::ordered_json>(const nlohmann::ordered_json& body, int timeoutMs)> postWhatsappApi;
    // Asks the service for the link's state once, without telling the user.
    std::function<QCoro::Task<void>()> refreshWhatsappConnectionStatus;
    // Takes the session figures (queue, limits, pauses) of a service reply.
    std::function<void(const nlohmann::ordered_json& reply)> applyWhatsappSession;
    // A chat with the customer opened on a text.
    std::function<void(const QString& phone, const QString& message)> contactCustomerWhatsApp;
    // Opens the WhatsApp center, where the number is linked: the action of the senders'
    // "Link WhatsApp first" notices.
    std::function<void()> openWhatsappCenter;
};
