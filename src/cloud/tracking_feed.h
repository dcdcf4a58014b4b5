#pragma once

#include "cloud/rules/tracking_profile.h"
#include "data/ticket_records.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class WorkshopController;

// The feed of the public tracking page: the record of one ticket pushed to the backend's
// `tracking` service, its removal, and the push of every ticket. Nothing here blocks the
// workshop: a refused or failed request is logged and dropped; a 401 warns once per run.
class TrackingFeed
{
public:
    static constexpr int kTrackingTimeoutMs = 8000;

    explicit TrackingFeed(WorkshopController& workshop);
    ~TrackingFeed();

    // The record of one ticket without `token`, in its member order; `remaining` is what the
    // customer still owes.
    nlohmann::ordered_json buildTrackingPayload(const DeviceModel& device, double remaining);
    // The ticket as the loaded lists know it now (its payments counted).
    QCoro::Task<void> syncDeviceToTracking(DeviceModel device);
    QCoro::Task<void> deleteDeviceFromTracking(DeviceModel device);
    // Every loaded ticket, one after another (a copy of the list taken at the start).
    QCoro::Task<void> syncAllDevicesToTrackingNow();
    // The first call of a run pushes every ticket and then announces the store profile.
    QCoro::Task<void> syncAllDevicesToTrackingOnce();

    QString trackingPagePrimaryColorHex() const;
    static QString trackingPhoneLast4(const QString& phone);

    bool initialSyncDone() const { return m_initialSyncDone; }
    bool authWarningShown() const { return m_authWarningShown; }
    const TrackingLogoCache& logoCache() const { return m_logo; }
    // Where this installation's media folders are (the user's documents when empty): only a
    // logo directly in its "workshop_logo" folder is sent.
    void setDocumentsDirectory(const QString& path) { m_documentsDirectory = path; }

private:
    struct Request
    {
        nlohmann::ordered_json body;
        bool isDelete = false;
    };
    // One request in flight per ticket id: a newer one waits and replaces any waiting one, so
    // the page never ends on an older state of the ticket.
    QCoro::Task<void> sendOrdered(QString ticketId, Request request);
    QCoro::Task<void> send(Request request);
    nlohmann::ordered_json deleteBody(const DeviceModel& device) const;
    bool canSend(const QString& ticketId) const;

    WorkshopController& m_workshop;
    QString m_documentsDirectory;
    TrackingLogoCache m_logo;
    QHash<QString, std::optional<Request>> m_inFlight;  // ticket id -> the request waiting behind it
    bool m_initialSyncDone = false;
    bool m_authWarningShown = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
