#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <optional>

class WorkshopController;

// Every customer message leaves through the service's one action "send_status_notification";
// this is the one place its body is formed, for every sender (ticket status, follow-ups,
// reminders, coupons, raffle winners).

// The ISO code of the WhatsApp country, and its dial code as digits ("+964" gives "964").
QString whatsappCountryIsoCode(const WorkshopController& workshop);
QString whatsappDialCode(const WorkshopController& workshop);
// A customer's WhatsApp number: the phone in international form for the WhatsApp dial code,
// digits only; empty when the customer has no usable number.
QString customerWhatsappNumber(const WorkshopController& workshop, const QString& phone);

inline constexpr int kStatusNotificationTimeoutMs = 24'000;  // ticket status messages
inline constexpr int kQueuedNotificationTimeoutMs = 35'000;  // follow-ups, reminders, coupons, raffles

// The fields a sender supplies; the country, the dial code and the workshop name are added
// here. The optional ones are sent only when set, in their fixed place.
struct StatusNotification
{
    QString ticketId;       // the sender's reference of the message
    QString customerPhone;  // customerWhatsappNumber()
    QString eventKey;
    QString customerName;
    std::optional<QString> deviceName;            // ticket messages
    std::optional<QString> statusLabel;           // ticket messages
    std::optional<QString> amountLabel;           // reminders
    std::optional<QString> remainingAmountLabel;  // reminders
    qint64 updateTimestampMs = 0;                 // the time of sending
    QString message;
    std::optional<int> priority;  // follow-ups: 10
};

// The body of the action, "action" first, then the fields in the service's order.
nlohmann::ordered_json statusNotificationBody(const WorkshopController& workshop, const StatusNotification& notification);
