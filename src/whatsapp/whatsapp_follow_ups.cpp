/*
 * Sends a follow-up message for tickets that were delivered long enough ago and remembers which
 * ones were messaged. The hourly check calls maybeRun(), which lets one run in at a time; the run
 * picks the oldest due tickets, makes sure WhatsApp is connected and posts the messages one after
 * another. A ticket's id is stored after the service has replied, and the next selection leaves
 * out stored ids. The runs are coroutines, so lists, settings and even the operations object may
 * change or go away while one waits. The two update methods save their setting first and then
 * adjust the timer.
 */
#include "whatsapp/whatsapp_follow_ups.h"

#include "core/hourly_check.h"
#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "whatsapp/customer_status_message.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_templates.h"
#include "whatsapp/whatsapp_operations.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>
#include <stdexcept>

using nlohmann::ordered_json;

WhatsappFollowUps::WhatsappFollowUps(WhatsappOperations& operations)
    : m_operations(operations),
      m_check(std::make_unique<HourlyCheck>(operations.workshop().timers(), QStringLiteral("WhatsApp follow-up check"),
                                            [this] { maybeRun(); }))
{
}

WhatsappFollowUps::~WhatsappFollowUps() = default;

std::vector<DeviceModel> WhatsappFollowUps::candidates(qint64 nowMs, size_t limit) const
{
    const WorkshopController& w = m_operations.workshop();
    // Clamped at reading as well as at saving, so a stored 0 or negative number cannot make
    // tickets due at once.
    const qint64 days = std::clamp(w.settings().whatsapp().whatsappDeviceFollowUpDelayDays(), 1, 365);
    const qint64 cutoff = nowMs - days * kDayMs;
    const QStringList& sent = w.settings().whatsapp().whatsappDeviceFollowUpSentTickets();
    // Copied into a set because the check runs for each ticket that passes the time test;
    // searching the list each time would grow with the number of messages sent.
    const QSet<QString> remembered(sent.cbegin(), sent.cend());
    // A large workshop has tens of thousands of delivered tickets past the delay: they are
    // ranked by their times and places, and only those that will be sent are copied.
    const auto& devices = w.lists().tickets().devices();
    std::vector<std::pair<qint64, size_t>> ranked;
    for (size_t i = 0; i < devices.size(); ++i) {
        const DeviceModel& d = devices[i];
        // A ticket exactly at the cutoff is due: with a delay of 3 days, one updated 3 days ago to
        // the millisecond qualifies. Times of zero or less are left out, as they would otherwise
        // rank as the oldest.
        if (d.status != 3 || d.updatedAt <= 0 || d.updatedAt > cutoff)
            continue;
        const QString id = d.ticketId.trimmed();
        if (id.isEmpty() || remembered.contains(id))
            continue;
        // A phone that gives no WhatsApp number could never be sent: it must not take a place.
        if (customerWhatsappNumber(w, d.customerPhone.trimmed()).isEmpty())
            continue;
        ranked.emplace_back(d.updatedAt, i);
    }
    // Oldest first; equal times keep the list's order.
    const size_t kept = std::min(limit, ranked.size());
    // Sorts only the first places that are needed. The pairs compare by time and then by index, so
    // the index settles ties.
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(kept), ranked.end());
    std::vector<DeviceModel> candidates;
    candidates.reserve(kept);
    // Returns copies rather than pointers, because the caller holds them across suspensions during
    // which the device list may change.
    for (size_t k = 0; k < kept; ++k)
        candidates.push_back(devices[ranked[k].second]);
    return candidates;
}

QCoro::Task<void> WhatsappFollowUps::maybeRun()
{
    // The timer, the switch and the delay all start runs; one already sending has taken its
    // tickets, so a second one now could message them twice.
    if (m_running)
        co_return;
    // Set before the first suspension, so a call that arrives while this run waits sees it.
    m_running = true;
    // The guard on the operations stands in for this object as well: once they are gone, the
    // member below must not be touched.
    QPointer<WhatsappOperations> self(&m_operations);
    try {
        co_await run();
    } catch (const std::exception& e) {
        // Ending the exception here lets the flag be cleared, so that a failed run does not block
        // the later ones.
        qWarning().noquote() << "WhatsApp device follow-up run failed:" << e.what();
    }
    if (self)
        m_running = false;
}

QCoro::Task<void> WhatsappFollowUps::run()
{
    WorkshopController& w = m_operations.workshop();
    if (!w.settings().whatsapp().whatsappDeviceFollowUpEnabled() || w.status().installId().trimmed().isEmpty())
        co_return;
    // Selected before connecting, so an hour with nothing due does not open a connection.
    std::vector<DeviceModel> due = candidates(Clock::instance().nowMs(), kPerRun);
    if (due.empty())
        co_return;
    QPointer<WhatsappOperations> self(&m_operations);
    if (!co_await m_operations.ensureWhatsappConnected())
        co_return;
    if (due.size() > std::size_t(kPerRun))
        due.resize(kPerRun);
    int sent = 0;
    for (const DeviceModel& device : due) {
        // Each ticket has its own try block: one failed message is reported as the last error and
        // the loop goes on with the next ticket.
        try {
            const bool accepted = co_await send(device);
            if (!self)
                co_return;
            if (accepted)
                ++sent;
        } catch (const std::exception& e) {
            // An exception can also arrive after a suspension, so the guard is needed here before
            // the error is stored.
            if (!self)
                co_return;
            m_operations.setWhatsappLastError(QString::fromUtf8(e.what()));
            qDebug().noquote() << QStringLiteral("WhatsApp device follow-up error: ") + QString::fromUtf8(e.what());
        }
    }
    if (sent == 0)
        co_return;
    w.showSnack(w.tr(QStringLiteral("متابعة واتساب"), QStringLiteral("WhatsApp follow-up")),
                w.tr(QStringLiteral("تمت جدولة %1 رسالة متابعة."), QStringLiteral("%1 follow-up message(s) were queued."))
                    .arg(sent),
                false);
}

// Takes the device by value so that the coroutine keeps its own copy while it waits. Returns false
// when there is nothing to send, and throws when the sending or the remembering fails.
QCoro::Task<bool> WhatsappFollowUps::send(DeviceModel device)
{
    const QString id = device.ticketId.trimmed();
    WorkshopController& w = m_operations.workshop();
    if (id.isEmpty() || w.status().installId().trimmed().isEmpty())
        co_return false;
    const QString phone = customerWhatsappNumber(w, device.customerPhone);
    if (phone.isEmpty())
        co_return false;
    StatusNotification n = ticketStatusNotification(w, device, phone, QStringLiteral("device_follow_up"),
                                                    buildMessage(device));
    n.priority = kPriority;
    QPointer<WhatsappOperations> self(&m_operations);
    // If this throws, markSent() is not reached and the ticket stays a candidate for a later run.
    const ordered_json reply = co_await m_operations.postWhatsappApi(statusNotificationBody(w, n), kQueuedNotificationTimeoutMs);
    if (!self)
        co_return false;
    m_operations.applyWhatsappSession(reply);
    // The service has already replied at this point, so this is raised as an error rather than
    // returned as false: run() then shows it and leaves the ticket out of its count.
    if (!markSent(id))
        throw std::runtime_error("whatsapp_follow_up_not_remembered");
    co_return true;
}

// Calling it again for the same ticket is harmless: an id already stored, like an empty one,
// returns true without a write, so the list gains no duplicates.
bool WhatsappFollowUps::markSent(const QString& ticketId)
{
    WorkshopController& w = m_operations.workshop();
    const QString id = ticketId.trimmed();
    if (id.isEmpty())
        return true;
    // Works on a copy; the setting in memory changes with apply() alone.
    QStringList sent = w.settings().whatsapp().whatsappDeviceFollowUpSentTickets();
    if (sent.contains(id))
        return true;
    sent.append(id);
    // The remembered set is synced with the other installations, so it carries the data version
    // in its own commit: a set kept without it would let a restore or another installation
    // message the same customer again.
    try {
        SettingChange change = w.settingChange(Setting::whatsappDeviceFollowUpSentTickets, sent);
        OperationSupport::VersionedWrite::run(w, Clock::instance().nowMs(), "the WhatsApp follow-ups sent",
                                              [&] { w.db().saveSetting(change.key, change.text()); });
        // Comes after the commit, so a failed write leaves the setting in memory equal to the
        // stored one.
        change.apply();
    } catch (const std::exception& e) {
        qWarning().noquote() << "The WhatsApp follow-ups sent could not be stored:" << e.what();
        return false;
    }
    return true;
}

QString WhatsappFollowUps::buildMessage(const DeviceModel& device) const
{
    const WorkshopController& w = m_operations.workshop();
    // The delivery time shown is the ticket's last update, the same field that candidates()
    // measures the delay from.
    const TemplateValues values = {
        {QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
        {QStringLiteral("customerName"), customerWhatsappName(w, device.customerName)},
        {QStringLiteral("deviceName"), customerWhatsappDeviceName(w, device.deviceModel)},
        {QStringLiteral("ticketId"), device.ticketId.trimmed()},
        {QStringLiteral("deliveredAt"), w.regional()->formatDateTimeFromMillis(device.updatedAt)},
        {QStringLiteral("supportLine"), whatsappSupportLine(w)},
    };
    return renderWhatsappMessageTemplate(w, QStringLiteral("device_follow_up"), values);
}

bool WhatsappFollowUps::updateEnabled(bool enabled)
{
    WorkshopController& w = m_operations.workshop();
    // The switch travels with the other installations' next pass: it is a change of data.
    if (!w.saveSetting(Setting::whatsappDeviceFollowUpEnabled, enabled, SettingSave(SettingSave::BumpAlways)))
        return false;
    // Reached only after a successful save, because it reads the setting back; a failed save
    // leaves the timer as it was.
    refreshLifecycle();
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                enabled ? w.tr(QStringLiteral("تم تفعيل رسائل المتابعة بعد التسليم."),
                               QStringLiteral("Post-delivery follow-up messages enabled."))
                        : w.tr(QStringLiteral("تم إيقاف رسائل المتابعة بعد التسليم."),
                               QStringLiteral("Post-delivery follow-up messages disabled.")),
                false);
    return true;
}

bool WhatsappFollowUps::updateDelayDays(int days)
{
    WorkshopController& w = m_operations.workshop();
    // The clamped value is both saved and shown: 0 becomes 1 and 400 becomes 365.
    const int d = std::clamp(days, 1, 365);
    if (!w.saveSetting(Setting::whatsappDeviceFollowUpDelayDays, d, SettingSave(SettingSave::BumpAlways)))
        return false;
    // While the follow-ups are off, the new delay is just stored and the timer is left alone.
    if (w.settings().whatsapp().whatsappDeviceFollowUpEnabled())
        refreshLifecycle();
    w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                w.tr(QStringLiteral("سيتم إرسال الرسائل بعد %1 يوم من التسليم."),
                     QStringLiteral("Messages will be sent %1 day(s) after delivery."))
                    .arg(d),
                false);
    return true;
}

// Takes the state from the stored setting rather than from an argument, so it can be called again
// whenever that setting may have changed.
void WhatsappFollowUps::refreshLifecycle()
{
    m_check->refresh(m_operations.workshop().settings().whatsapp().whatsappDeviceFollowUpEnabled());
}

void WhatsappFollowUps::close()
{
    m_check->close();
}

bool WhatsappFollowUps::isTimerRunning() const
{
    return m_check->isActive();
}
