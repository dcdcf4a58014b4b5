#pragma once

#include "core/subscription.h"
#include "cloud/vendor_client/build_settings.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WorkshopController;

// The raw value of the exchange-rate quotes switch in a public configuration, or none:
// `features.tivrano` (else `features.tivrano_borsa`), an object's `enabled`, `is_enabled` or
// `active` (the first present and not null), else the top-level `tivrano_enabled`,
// `tivrano_borsa_enabled` or `tivranoSectionEnabled`.
std::optional<nlohmann::ordered_json> publicAppConfigTivranoRaw(const nlohmann::ordered_json& config);

// A switch value: "1", "true", "yes", "on" are on; "0", "false", "no", "off" are off (as text,
// trimmed, in lower case); anything else, an absent value included, keeps `fallback`.
bool publicAppConfigBool(const std::optional<nlohmann::ordered_json>& raw, bool fallback);

// The build-time settings applied to the controller and the public configuration that the
// backend publishes for every installation, read through a 60-second cache: one request shared
// while it runs, the last good copy kept when a fetch brings nothing, a forced read past the
// window. Every failure reads as an empty configuration and is logged without the reply.
class PublicAppConfigOperations
{
public:
    static constexpr qint64 kCacheMs = 60000;
    static constexpr int kTimeoutMs = 5000;
    static constexpr qint64 kMaxReplyBytes = 256 * 1024;

    explicit PublicAppConfigOperations(WorkshopController& workshop,
                                       std::function<BuildSettings()> buildSettings = &BuildSettings::current);
    ~PublicAppConfigOperations();
    PublicAppConfigOperations(const PublicAppConfigOperations&) = delete;
    PublicAppConfigOperations& operator=(const PublicAppConfigOperations&) = delete;

    // Puts loadAiEnvConfig and loadPublicAppConfig into the controller's hooks.
    void install();

    // The backend address and token from the build-time settings, once per run unless forced.
    void loadAiEnvConfig(bool force = false);
    // The configuration (empty when none could be read); stores the quotes switch from it.
    QCoro::Task<nlohmann::ordered_json> loadPublicAppConfig(bool forceRefresh = false);
    QCoro::Task<nlohmann::ordered_json> fetchPublicAppConfigFromApi(bool force);
    // One GET of the service; an empty object on any failure.
    QCoro::Task<nlohmann::ordered_json> fetchPublicAppConfigFromApiNetwork();
    QString buildAppConfigApiUrl() const;

    // The request in flight, awaited by every reader that is not forced.
    struct SharedFetch;

private:
    QCoro::Task<void> loadInBackground();

    WorkshopController& m_workshop;
    std::function<BuildSettings()> m_buildSettings;
    std::unique_ptr<nlohmann::ordered_json> m_cache;  // the last non-empty configuration
    qint64 m_fetchedAtMs = 0;
    std::shared_ptr<SharedFetch> m_inFlight;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Its places in the controller's hooks; they leave with these operations.
    std::vector<Subscription> m_hookSubscriptions;
};
