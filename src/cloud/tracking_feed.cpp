/*
 * Keeps the public tracking page in step with the workshop's tickets by posting JSON upserts and
 * deletes over HTTP. Single changes and the push of all tickets go through sendOrdered, which
 * allows one request at a time per ticket and passes it to send, where the token is added and
 * failures are logged. The methods are coroutines that can outlive the feed, so after an await
 * they test a weak pointer to m_alive before using a member again.
 */
#include "cloud/tracking_feed.h"

#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "core/countries.h"
#include "core/workshop_controller.h"
#include "tickets/rules/ticket_rules.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QUrl>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using nlohmann::ordered_json;

namespace {

// Rounds through decimal text, so a binary remainder does not reach the page: 0.1 + 0.2 becomes
// 0.3 and 10.129 becomes 10.13.
double money(double value)
{
    return QString::number(value, 'f', 2).toDouble();
}

std::string text(const QString& value)
{
    return value.trimmed().toStdString();
}

} // namespace

TrackingFeed::TrackingFeed(WorkshopController& workshop) : m_workshop(workshop) {}

// The feed holds the strong pointer to the flag, so its destruction makes the weak pointers in
// suspended coroutines expire. Those coroutines then return without touching members.
TrackingFeed::~TrackingFeed()
{
    *m_alive = false;
}

// Only the digits 0 to 9 are kept, so signs, spaces and digits of other scripts drop out. "+20 100
// 123 4567" gives "4567"; with four digits or fewer, all of them are returned.
QString TrackingFeed::trackingPhoneLast4(const QString& phone)
{
    QString digits;
    for (const QChar c : phone) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits.size() > 4 ? digits.right(4) : digits;
}

QString TrackingFeed::trackingPagePrimaryColorHex() const
{
    // The mask drops the alpha byte, and the padding to six places keeps leading zeros: 0xFF0F766E
    // becomes "#0F766E".
    const qint64 rgb = m_workshop.settings().appearance().trackingPagePrimaryColorValue() & 0xFFFFFF;
    return QLatin1Char('#') + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

ordered_json TrackingFeed::buildTrackingPayload(const DeviceModel& device, double remaining)
{
    const WorkshopController& w = m_workshop;
    QString currency = normalizeCurrencyCode(w.settings().regional().currencyCode());
    if (currency.isEmpty())
        currency = QStringLiteral("USD");
    const QString phone = w.regional()->normalizePhoneNumber(device.customerPhone);
    ordered_json record = ordered_json::object();
    record["service"] = "tracking";
    record["action"] = "upsert";
    record["installId"] = text(w.status().installId());
    record["ticketId"] = text(device.ticketId);
    record["customerName"] = text(device.customerName);
    record["customerPhoneLocal"] = text(phone);
    record["customerPhoneLast4"] = trackingPhoneLast4(phone).toStdString();
    record["deviceModel"] = text(device.deviceModel);
    record["issue"] = text(device.issue);
    record["status"] = device.status;
    record["estimatedCost"] = money(device.estimatedCost);
    record["paid"] = money(device.paid);
    // An unset part cost is sent as null, which keeps it apart from a cost of 0. A missing
    // delivery date further down is sent as 0 instead.
    if (device.partCost)
        record["partCost"] = money(*device.partCost);
    else
        record["partCost"] = nullptr;
    record["remaining"] = money(remaining);
    record["currency"] = currency.toStdString();
    record["currencyCode"] = currency.toStdString();
    record["currencySymbol"] = trackingCurrencySymbolForCode(currency).toStdString();
    record["note"] = text(device.note);
    record["workshopName"] = text(w.settings().identity().workshopName());
    record["workshopLogoDataUri"] = m_logo.dataUri(managedWorkshopLogoPath(w.settings().identity().workshopLogoPath(), m_documentsDirectory)).toStdString();
    record["workshopPhone"] = text(w.regional()->normalizePhoneNumber(w.settings().identity().workshopPhone()));
    record["workshopAddress"] = text(w.settings().identity().workshopAddress());
    record["trackingPagePrimaryColor"] = trackingPagePrimaryColorHex().toStdString();
    record["expectedDeliveryAtMs"] = device.expectedDeliveryAt ? *device.expectedDeliveryAt : qint64(0);
    record["createdAtMs"] = device.createdAt;
    record["updatedAtMs"] = device.updatedAt;
    return record;
}

// A ticket id, an installation id and a service address are all needed. Callers return quietly
// when one is blank, so an unconfigured feed sends nothing.
bool TrackingFeed::canSend(const QString& ticketId) const
{
    return !ticketId.trimmed().isEmpty() && !m_workshop.status().installId().trimmed().isEmpty()
           && !m_workshop.plain().trackingApiUrl.trimmed().isEmpty();
}

ordered_json TrackingFeed::deleteBody(const DeviceModel& device) const
{
    // The installation and ticket ids alone name the record to remove. They are trimmed as in the
    // upsert, so both requests address the same record.
    ordered_json body = ordered_json::object();
    body["service"] = "tracking";
    body["action"] = "delete";
    body["installId"] = text(m_workshop.status().installId());
    body["ticketId"] = text(device.ticketId);
    return body;
}

QCoro::Task<void> TrackingFeed::syncDeviceToTracking(DeviceModel device)
{
    if (!canSend(device.ticketId))
        co_return;
    // The payments summed per ticket, as the lists hold them.
    Request request{buildTrackingPayload(device, remainingFromSums(device, m_workshop.lists().tickets().paidSums())), false};
    auto upsert = sendOrdered(device.ticketId.trimmed(), std::move(request));
    co_await upsert;
}

QCoro::Task<void> TrackingFeed::deleteDeviceFromTracking(DeviceModel device)
{
    if (!canSend(device.ticketId))
        co_return;
    // Deletions share the queue with upserts: one issued during an upsert goes out after it and
    // replaces any upsert still waiting, so the ticket is not put back by an older request.
    auto deletion = sendOrdered(device.ticketId.trimmed(), Request{deleteBody(device), true});
    co_await deletion;
}

QCoro::Task<void> TrackingFeed::syncAllDevicesToTrackingNow()
{
    if (m_workshop.plain().trackingApiUrl.trimmed().isEmpty() || m_workshop.status().installId().trimmed().isEmpty()
        || m_workshop.lists().tickets().devices().empty())
        co_return;
    // The list may be reloaded while the pass awaits: each turn takes the ticket that follows
    // the last one taken in the list's order (latest first, then the higher id), as the list
    // then holds it, so a ticket deleted meanwhile is left out and one added since the pass
    // began (at the front) is not reached. Neither a copy of every ticket nor a list of the
    // turns is held for the pass, which on a large workshop came to megabytes.
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<std::pair<qint64, qint64>> taken;  // the last turn's creation time and row id
    for (;;) {
        const auto& devices = m_workshop.lists().tickets().devices();
        auto at = devices.begin();
        if (taken) {
            const auto [createdAt, id] = *taken;
            // Finds the first ticket after the last one taken, and needs the list in its sorted
            // order. With (500, 7) taken, rows created at 900 and the rows (500, 9) and (500, 7)
            // are passed over and (500, 4) is next. The taken ticket need not be in the list any
            // more.
            at = std::partition_point(devices.begin(), devices.end(), [createdAt, id](const DeviceModel& d) {
                return d.createdAt > createdAt || (d.createdAt == createdAt && d.id.value_or(0) >= id);
            });
        }
        if (at == devices.end())
            co_return;
        // Recorded before the checks below; otherwise a skipped ticket would be found again on
        // every turn and the loop would not end.
        taken.emplace(at->createdAt, at->id.value_or(0));
        if (!at->id || !canSend(at->ticketId))
            continue;
        // The body and the key are made before the await, since the list, and with it this
        // iterator, may be replaced while the request runs.
        Request request{buildTrackingPayload(*at, remainingFromSums(*at, m_workshop.lists().tickets().paidSums())), false};
        auto upsert = sendOrdered(at->ticketId.trimmed(), std::move(request));
        co_await upsert;
        if (alive.expired())
            co_return;
    }
}

QCoro::Task<void> TrackingFeed::syncAllDevicesToTrackingOnce()
{
    if (m_initialSyncDone)
        co_return;
    // Set before the first await, so a second call during the push returns at once. It is not
    // cleared if requests fail, so the run has one such push.
    m_initialSyncDone = true;
    const std::weak_ptr<bool> alive = m_alive;
    auto pushAll = syncAllDevicesToTrackingNow();
    co_await pushAll;
    if (alive.expired())
        co_return;
    // The online store publishes its profile after the first push of the run.
    m_workshop.hooks().storeProfileChanged.notify();
}

// The parameters are taken by value because the coroutine needs them after it suspends. While
// request A is in flight, B is stored and C then overwrites it, so A and C are sent and B is not.
// A call that only stores its request returns at once, before that request is sent.
QCoro::Task<void> TrackingFeed::sendOrdered(QString ticketId, Request request)
{
    const auto found = m_inFlight.find(ticketId);
    if (found != m_inFlight.end()) {
        *found = std::move(request);  // the newest waits; an older waiting one is dropped
        co_return;
    }
    // The presence of the key marks the ticket as busy; an empty value means that nothing waits
    // behind the request.
    m_inFlight.insert(ticketId, std::nullopt);
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<Request> next = std::move(request);
    while (next) {
        auto sending = send(std::move(*next));
        co_await sending;
        if (alive.expired())
            co_return;
        // The slot is emptied before the next send so that a newer request can wait in it. When
        // nothing waits, no await lies between this read and the removal of the key, so no request
        // is lost there.
        next = m_inFlight.value(ticketId);
        m_inFlight[ticketId] = std::nullopt;
    }
    m_inFlight.remove(ticketId);
}

QCoro::Task<void> TrackingFeed::send(Request request)
{
    const char* subject = request.isDelete ? "Tracking sync delete" : "Tracking sync upsert";
    const QString token = m_workshop.plain().trackingApiToken.trimmed();
    // Added at sending time, so a request that had to wait carries the token configured now, not
    // the one from when it was queued.
    if (!token.isEmpty())
        request.body["token"] = token.toStdString();
    BackendHttpRequest http;
    http.url = QUrl(m_workshop.plain().trackingApiUrl.trimmed(), QUrl::StrictMode);
    http.body = QByteArray::fromStdString(request.body.dump());
    http.timeoutMs = kTrackingTimeoutMs;
    const std::weak_ptr<bool> alive = m_alive;
    try {
        // Thrown into the handler below, so an unusable address is logged like a failed exchange
        // and the queue moves on to the ticket's next request.
        if (!http.url.isValid() || http.url.scheme().isEmpty())
            throw BackendStateError("The tracking address does not parse");
        auto exchange = sendBackendRequest(std::move(http));
        const BackendHttpReply reply = co_await exchange;
        if (alive.expired())
            co_return;
        if (reply.status >= 400) {
            if (reply.status == 401 && !m_authWarningShown) {
                m_authWarningShown = true;
                m_workshop.showSnack(m_workshop.tr(QStringLiteral("تحذير التتبع"), QStringLiteral("Tracking warning")),
                                     m_workshop.tr(QStringLiteral("فشل تفويض مزامنة التتبع. سيستمر التطبيق بالعمل محلياً."),
                                                   QStringLiteral("Tracking sync authorization failed. The app will keep working locally.")),
                                     true);
            }
            qDebug().noquote() << subject << "failed (" + QString::number(reply.status) + "):" << reply.body;
        }
    } catch (const std::exception& e) {
        // Uses only locals, because the exchange may fail after the feed is gone.
        qDebug().noquote() << subject << "error:" << e.what();
    }
}
