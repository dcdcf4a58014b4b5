#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

// The vendor's WhatsApp sending service and the chat opener, as the features that message
// customers call them (the ticket status notice, the debt and installment reminders, the
// contact buttons). The WhatsApp module provides the one implementation, over its client; a
// feature composed without WhatsApp finds none, sends nothing and says the feature is not
// there yet.
class WhatsappService
{
public:
    virtual ~WhatsappService() = default;
    // One request with its ordered body, bounded to `timeoutMs`; the reply's body, or a throw
    // for a refusal, a time-out or an error code.
    virtual QCoro::Task<nlohmann::ordered_json> post(const nlohmann::ordered_json& body, int timeoutMs) const = 0;
    // Asks the service for the link's state once, without telling the user.
    virtual QCoro::Task<void> refreshConnection() const = 0;
    // Takes the session figures (queue, limits, pauses) of a service reply.
    virtual void applySession(const nlohmann::ordered_json& reply) const = 0;
    // A chat with the customer opened on a text.
    virtual void openChat(const QString& phone, const QString& message) const = 0;
    // Opens the WhatsApp center, where the number is linked: the action of the senders'
    // "Link WhatsApp first" notices.
    virtual void openCenter() const = 0;
};
