#include "cloud/tracking_module.h"

#include "cloud/rules/tracking_link.h"
#include "cloud/rules/tracking_links.h"
#include "cloud/tracking_feed.h"
#include "core/fire_and_log.h"
#include "core/workshop_controller.h"
#include "tickets/ticket_events.h"
#include "tickets/ticket_operations.h"

namespace {

// The link the ticket's card, details page and new-ticket dialog copy: the page the feed
// publishes to, with this installation's id so the page finds its own tickets.
class PublishedTrackingLinks final : public TrackingLinks
{
public:
    explicit PublishedTrackingLinks(const WorkshopController& workshop) : m_workshop(workshop) {}
    QString publicUrl(const QString& ticketId) const override
    {
        return buildTrackingPublicUrl(m_workshop.plain().trackingApiUrl, ticketId, m_workshop.status().installId());
    }

private:
    const WorkshopController& m_workshop;
};

} // namespace

void TrackingModule::provide(AppContext& context)
{
    context.provide<TrackingLinks>(context.make<PublishedTrackingLinks>(context.workshop()));
}

// Nobody waits for the feed: its failures are logged where they happen, so what reaches the
// starter is only a trace (a debug line).
void TrackingModule::connect(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    TrackingFeed& feed = context.make<TrackingFeed>(workshop);
    if (!context.platform().ticketDocumentsDirectory.isEmpty())
        feed.setDocumentsDirectory(context.platform().ticketDocumentsDirectory);

    if (TicketOperations* tickets = context.find<TicketOperations>()) {
        TicketEvents& events = tickets->events();
        context.keep(events.saved.subscribe(
            QStringLiteral("syncDeviceToTracking"), [&feed](const DeviceModel& device, const std::optional<DeviceModel>&) {
                fireAndLog(feed.syncDeviceToTracking(device), QStringLiteral("Tracking sync"), QtDebugMsg);
            }));
        context.keep(
            events.removed.subscribe(QStringLiteral("deleteDeviceFromTracking"), [&feed](const DeviceModel& device) {
                fireAndLog(feed.deleteDeviceFromTracking(device), QStringLiteral("Tracking sync"), QtDebugMsg);
            }));
    }

    WorkshopHooks& hooks = workshop.hooks();
    // Started, not awaited: the realtime loop and the hourly timers after it never wait for
    // the push of every ticket.
    context.keep(
        hooks.deferredStartup.subscribe(QStringLiteral("syncAllDevicesToTrackingOnce"), [&feed]() -> QCoro::Task<void> {
            fireAndLog(feed.syncAllDevicesToTrackingOnce(), QStringLiteral("Tracking sync"), QtDebugMsg);
            co_return;
        }));
    context.keep(hooks.trackingProfileChanged.subscribe(QStringLiteral("syncAllDevicesToTrackingNow"), [&feed] {
        fireAndLog(feed.syncAllDevicesToTrackingNow(), QStringLiteral("Tracking sync"), QtDebugMsg);
    }));
}
