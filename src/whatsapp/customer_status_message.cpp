/*
 * Turns a ticket's status into a WhatsApp message for its customer and sends it when a ticket is
 * saved. The status picks both the wording and the template id, and
 * buildCustomerWhatsAppMessageForDevice renders them with the workshop's names and the current
 * time. joinWhatsAppStatusNotification subscribes to the saved event and starts one sending
 * coroutine per save; that coroutine filters out saves with nothing to tell, checks the link, then
 * posts the body and hands the reply back to the service. The chat path uses the same text but
 * opens a chat instead of posting.
 */
#include "whatsapp/customer_status_message.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "tickets/ticket_events.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "whatsapp/messages/whatsapp_service.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <QtCore/QDebug>
#include <nlohmann/json.hpp>


// isNewDevice wins over the status, so a ticket taken in with status 2 still gets the "received"
// copy. Numbers outside 0 to 4 fall to the general update text.
StatusCopy customerWhatsappStatusCopy(qint64 status, bool isNewDevice)
{
    // The literals hold Arabic and emoji, so they are decoded as UTF-8.
    auto pair = [](const char* ar, const char* en) { return TextPair{QString::fromUtf8(ar), QString::fromUtf8(en)}; };
    if (isNewDevice)
        return {pair("✅ تم استلام الجهاز", "✅ Device received"),
                pair("تم تسجيل طلب الصيانة بنجاح.", "Your service request has been created successfully.")};
    switch (status) {
    case 0:
        return {pair("🔎 الفحص قيد التنفيذ", "🔎 Diagnosis in progress"),
                pair("جهازك حالياً ضمن مرحلة الفحص.", "Your device is currently being diagnosed.")};
    case 1:
        return {pair("🧰 بدأ التصليح", "🧰 Repair started"),
                pair("بدأنا العمل على تصليح جهازك.", "Repair work has started on your device.")};
    case 2:
        return {pair("🎉 الجهاز جاهز للاستلام", "🎉 Ready for pickup"),
                pair("جهازك جاهز للاستلام.", "Your device is ready for pickup.")};
    case 3:
        return {pair("🤝 تم التسليم", "🤝 Delivered"),
                pair("تم تسليم الجهاز بنجاح.", "The device has been delivered successfully.")};
    case 4:
        return {pair("⚠️ تعذر إكمال التصليح", "⚠️ Repair could not be completed"),
                pair("تعذر إكمال التصليح في هذه المرحلة.", "Repair could not be completed at this stage.")};
    default:
        return {pair("📌 تحديث جديد", "📌 New update"),
                pair("لدينا تحديث جديد بخصوص جهازك.", "We have a new update regarding your device.")};
    }
}

// The cases must stay in step with customerWhatsappStatusCopy: status 2, for example, pairs the
// "Ready for pickup" copy with "device_status_ready".
QString customerWhatsappTemplateId(qint64 status, bool isNewDevice)
{
    if (isNewDevice)
        return QStringLiteral("device_received");
    switch (status) {
    case 0: return QStringLiteral("device_status_diagnosing");
    case 1: return QStringLiteral("device_status_repairing");
    case 2: return QStringLiteral("device_status_ready");
    case 3: return QStringLiteral("device_status_delivered");
    case 4: return QStringLiteral("device_status_not_repaired");
    default: return QStringLiteral("device_status");
    }
}

// The number is copied as given, so the caller has to normalise it first. The amounts and the
// priority stay unset here, which keeps them out of the request body.
StatusNotification ticketStatusNotification(const WorkshopController& w, const DeviceModel& device,
                                            const QString& customerNumber, const QString& eventKey,
                                            const QString& message)
{
    const TextPair label = deviceStatusLabel(device.status);
    StatusNotification notification;
    notification.ticketId = device.ticketId.trimmed();
    notification.customerPhone = customerNumber;
    notification.eventKey = eventKey;
    notification.customerName = customerWhatsappName(w, device.customerName);
    notification.deviceName = customerWhatsappDeviceName(w, device.deviceModel);
    notification.statusLabel = w.tr(label.ar, label.en);
    notification.updateTimestampMs = Clock::instance().nowMs();
    notification.message = message;
    return notification;
}

QString buildCustomerWhatsAppMessageForDevice(const WorkshopController& w, const DeviceModel& device, bool isNewDevice)
{
    const StatusCopy copy = customerWhatsappStatusCopy(device.status, isNewDevice);
    // The label follows the stored status even for a new device, where the title and body do not.
    const TextPair label = deviceStatusLabel(device.status);
    const TemplateValues values = {
        {QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
        {QStringLiteral("customerName"), customerWhatsappName(w, device.customerName)},
        {QStringLiteral("statusTitle"), w.tr(copy.title.ar, copy.title.en)},
        {QStringLiteral("statusBody"), w.tr(copy.body.ar, copy.body.en)},
        {QStringLiteral("ticketId"), device.ticketId},
        {QStringLiteral("deviceName"), customerWhatsappDeviceName(w, device.deviceModel)},
        {QStringLiteral("statusLabel"), w.tr(label.ar, label.en)},
        {QStringLiteral("updateTime"), w.regional()->formatDateTimeWithClockFromMillis(Clock::instance().nowMs())},
        {QStringLiteral("supportLine"), whatsappSupportLine(w)},
    };
    return renderWhatsappMessageTemplate(w, customerWhatsappTemplateId(device.status, isNewDevice), values);
}

// The ticket and its previous state are taken by value because the coroutine uses them after
// suspending, when the event's own references may be gone. The controller, service and link are
// references and must outlive the task.
QCoro::Task<void> sendWhatsAppStatusNotificationIfNeeded(WorkshopController& w, const WhatsappService& service,
                                                         const WhatsappLink& link, DeviceModel stored, std::optional<DeviceModel> previous,
                                                         std::shared_ptr<StatusNotificationMemory> memory)
{
    // The try spans the awaits too: the saved event's listener drops the task, so nobody would
    // receive an exception from it.
    try {
        if (!w.settings().whatsapp().whatsappNotificationsEnabled())
            co_return;
        // Whether there is a message to send at all comes first: an edit that keeps the status
        // neither asks the service about the link nor says that it is missing.
        const bool isNew = !previous.has_value();
        // No previous state means a new ticket, and the short circuit keeps previous from being
        // read then. A save from 1 to 1 stops here; one from 1 to 2 goes on with the event key
        // "status_2".
        if (!isNew && previous->status == stored.status)
            co_return;
        const QString phone = stored.customerPhone.trimmed();
        const QString ticketId = stored.ticketId.trimmed();
        if (phone.isEmpty() || ticketId.isEmpty() || w.status().installId().trimmed().isEmpty())
            co_return;
        // Worked out before the link check, so a customer without a usable number never triggers
        // the prompt to link WhatsApp.
        const QString digits = customerWhatsappNumber(w, phone);
        if (digits.isEmpty())
            co_return;
        // The held state may be out of date, so a closed link is refreshed once and read again
        // before the message is given up.
        if (!link.isConnected()) {
            co_await service.refreshConnection();
            if (!link.isConnected()) {
                if (memory && !memory->saidNotLinked) {
                    // Set before the snack is shown; later saves that find the link closed then
                    // stay silent.
                    memory->saidNotLinked = true;
                    w.showSnack(w.tr(QStringLiteral("واتساب"), QStringLiteral("WhatsApp")),
                                w.tr(QStringLiteral("اربط واتساب أولاً لإرسال تحديثات حالة الجهاز تلقائياً."),
                                     QStringLiteral("Link WhatsApp first to send device status updates automatically.")),
                                true, w.tr(QStringLiteral("ربط واتساب"), QStringLiteral("Link WhatsApp")),
                                [&service] { service.openCenter(); });
                }
                co_return;
            }
        }
        // The link is open at this point, so the next time it is found closed the workshop is told
        // again.
        if (memory)
            memory->saidNotLinked = false;
        const StatusNotification notification = ticketStatusNotification(
            w, stored, digits,
            isNew ? QStringLiteral("device_received") : QStringLiteral("status_") + QString::number(stored.status),
            buildCustomerWhatsAppMessageForDevice(w, stored, isNew));
        const nlohmann::ordered_json body = statusNotificationBody(w, notification);
        const nlohmann::ordered_json reply = co_await service.post(body, kStatusNotificationTimeoutMs);
        service.applySession(reply);
    } catch (const std::exception& e) {
        // The WhatsApp client has kept the error as the service's last one.
        qDebug().noquote() << "WhatsApp status notification error: " + QString::fromUtf8(e.what());
    } catch (...) {
        qDebug().noquote() << "WhatsApp status notification error: unknown";
    }
}

Subscription joinWhatsAppStatusNotification(TicketEvents& events, WorkshopController& workshop,
                                            const WhatsappService& service, const WhatsappLink& link)
{
    // One memory per subscription, captured by the listener and shared with each task it starts,
    // so overlapping saves see the same flag.
    auto memory = std::make_shared<StatusNotificationMemory>();
    return events.saved.subscribe(
        kWhatsAppStatusNotificationListener,
        [&workshop, &service, &link, memory](const DeviceModel& stored, const std::optional<DeviceModel>& previous) {
            // The returned task is dropped on purpose. A QCoro task starts at once and runs on
            // after its handle is gone; the part before its first suspension runs inside the saved
            // event.
            sendWhatsAppStatusNotificationIfNeeded(workshop, service, link, stored, previous, memory);
        });
}

void contactTicketCustomerOnWhatsApp(const WorkshopController& workshop, const WhatsappService& service,
                                     const DeviceModel& device)
{
    // Passing false gives the current status text even for a ticket just taken in. The phone goes
    // to openChat as stored, not reduced to digits here.
    service.openChat(device.customerPhone, buildCustomerWhatsAppMessageForDevice(workshop, device, false));
}
