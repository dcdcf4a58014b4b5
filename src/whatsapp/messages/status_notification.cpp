/*
 * Derives the WhatsApp country, dial code and customer number from the regional settings, and
 * builds the JSON body of a status notification. The body takes its country fields and workshop
 * name from the controller and the rest from the caller's struct.
 */
#include "whatsapp/messages/status_notification.h"

#include "core/countries.h"
#include "core/phone_numbers.h"
#include "core/workshop_controller.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <nlohmann/json.hpp>

QString whatsappCountryIsoCode(const WorkshopController& w)
{
    return whatsappCountry(w.regional()->settings()).code;
}

QString whatsappDialCode(const WorkshopController& w)
{
    return asciiDigits(whatsappCountry(w.regional()->settings()).callingCode);
}

QString customerWhatsappNumber(const WorkshopController& w, const QString& phone)
{
    // The digits are taken last, after the international form is built, so a plus sign or spacing
    // in that form does not reach the service.
    return asciiDigits(phoneForInternationalWithDial(phone, whatsappCountry(w.regional()->settings()).callingCode));
}

nlohmann::ordered_json statusNotificationBody(const WorkshopController& w, const StatusNotification& n)
{
    const auto text = [](const QString& value) { return value.toStdString(); };
    // ordered_json keeps insertion order, so moving an assignment changes the order of the fields
    // sent.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["action"] = "send_status_notification";
    body["ticketId"] = text(n.ticketId);
    body["customerPhone"] = text(n.customerPhone);
    body["countryCode"] = text(whatsappCountryIsoCode(w));
    body["countryDialCode"] = text(whatsappDialCode(w));
    body["eventKey"] = text(n.eventKey);
    body["workshopName"] = text(customerWhatsappWorkshopName(w));
    body["customerName"] = text(n.customerName);
    // An unset optional leaves its key out altogether, while one that holds an empty string is
    // still sent as "".
    if (n.deviceName)
        body["deviceName"] = text(*n.deviceName);
    if (n.statusLabel)
        body["statusLabel"] = text(*n.statusLabel);
    if (n.amountLabel)
        body["amountLabel"] = text(*n.amountLabel);
    if (n.remainingAmountLabel)
        body["remainingAmountLabel"] = text(*n.remainingAmountLabel);
    body["updateTimestampMs"] = n.updateTimestampMs;
    body["message"] = text(n.message);
    body["minIntervalMinutes"] = 0;
    if (n.priority)
        body["priority"] = *n.priority;
    return body;
}
