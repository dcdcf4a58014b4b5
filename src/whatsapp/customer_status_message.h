#pragma once

#include "core/subscription.h"
#include "data/ticket_records.h"
#include "tickets/rules/ticket_rules.h"
#include "whatsapp/messages/status_notification.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class WorkshopController;
struct TicketEvents;
class WhatsappService;
class WhatsappLink;

// The title and the body of the customer message for a status (the new-ticket copy when
// `isNewDevice`), each an Arabic/English pair.
struct StatusCopy
{
    TextPair title;
    TextPair body;
};
StatusCopy customerWhatsappStatusCopy(qint64 status, bool isNewDevice);
// The template id of the message: "device_received", a "device_status_" id for 0 to 4, else
// the general "device_status".
QString customerWhatsappTemplateId(qint64 status, bool isNewDevice);

// What every message about a ticket sends besides its text (the status notice, the follow-up
// after delivery): the ticket, the customer's WhatsApp number (customerWhatsappNumber()), the
// customer's and the device's names and the status label in the current language, stamped now.
StatusNotification ticketStatusNotification(const WorkshopController& workshop, const DeviceModel& device,
                                            const QString& customerNumber, const QString& eventKey,
                                            const QString& message);

// The status message of a ticket, rendered from the workshop's template in the current
// language; the details page's chat button opens WhatsApp on it.
QString buildCustomerWhatsAppMessageForDevice(const WorkshopController& workshop, const DeviceModel& device,
                                              bool isNewDevice = false);

// What the sender keeps between two tickets: whether it has told the workshop that the messages
// wait for WhatsApp to be linked. Said once, said again after the link was seen open.
struct StatusNotificationMemory
{
    bool saidNotLinked = false;
};

// Sends the customer the ticket's new status (or its intake) through the WhatsApp service when
// notifications are on, the link is open and the status changed. Never throws: the WhatsApp
// client keeps a failure as its last error. A message that would go but finds the link closed
// is not sent; with `memory`, the first such one says so, with the action that opens the
// WhatsApp center. The service and the link outlive the task (the application's own).
QCoro::Task<void> sendWhatsAppStatusNotificationIfNeeded(WorkshopController& workshop, const WhatsappService& service,
                                                         const WhatsappLink& link, DeviceModel stored,
                                                         std::optional<DeviceModel> previous,
                                                         std::shared_ptr<StatusNotificationMemory> memory = {});
// Joins the notice to the tickets' saved event, for as long as the answer is kept: started,
// never awaited, so it neither holds up nor undoes the save. The name it joins under, in the
// log of a failure.
inline const QString kWhatsAppStatusNotificationListener = QStringLiteral("sendWhatsAppStatusNotificationIfNeeded");
[[nodiscard]] Subscription joinWhatsAppStatusNotification(TicketEvents& events, WorkshopController& workshop,
                                                          const WhatsappService& service, const WhatsappLink& link);

// The details page's chat button: a chat with the ticket's customer opened on its status
// message, through the service's chat opener.
void contactTicketCustomerOnWhatsApp(const WorkshopController& workshop, const WhatsappService& service,
                                     const DeviceModel& device);
