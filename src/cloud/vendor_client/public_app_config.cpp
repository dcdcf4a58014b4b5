/*
 * Puts the build-time backend address and token into the controller, then reads the service's
 * `app_config` and saves one switch from it. Both steps hang on the settingsLoaded hook, and the
 * order matters because buildAppConfigApiUrl reads the address that loadAiEnvConfig stores. A load
 * goes through fetchPublicAppConfigFromApi, which answers from m_cache, joins the SharedFetch in
 * m_inFlight or sends a request itself. The two free functions then reduce the configuration to a
 * bool. Coroutines that may outlive the object keep a copy of m_alive and test it before touching
 * members again.
 */
#include "cloud/vendor_client/public_app_config.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/rules/tracking_link.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>

#include <coroutine>
#include <vector>

using nlohmann::ordered_json;

// The request in flight: its result once it is done, and the readers waiting for it.
struct PublicAppConfigOperations::SharedFetch
{
    bool done = false;
    ordered_json result = ordered_json::object();
    std::vector<std::coroutine_handle<>> waiters;

    // The result and the flag are set before anyone is resumed, because a resumed reader takes the
    // result at once. The handles move to a local list first, so a resumed reader cannot change
    // the vector being walked.
    void finish(ordered_json value)
    {
        result = std::move(value);
        done = true;
        const std::vector<std::coroutine_handle<>> waiting = std::move(waiters);
        for (const std::coroutine_handle<> waiter : waiting)
            waiter.resume();
    }
};

// Outside the anonymous namespace: the coroutine's frame holds one.
struct SharedFetchAwaiter
{
    // Shared ownership keeps the result readable after m_inFlight has moved on to another request.
    std::shared_ptr<PublicAppConfigOperations::SharedFetch> fetch;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiter);
    ordered_json await_resume() const;
};

namespace {

// A member holding JSON null still gives a non-null pointer, so callers that care about null must
// test for it. On a value that is not an object, find gives end() and the answer is nullptr.
const ordered_json* presentMember(const ordered_json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

bool SharedFetchAwaiter::await_ready() const noexcept
{
    return fetch->done;
}
void SharedFetchAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    fetch->waiters.push_back(waiter);
}
ordered_json SharedFetchAwaiter::await_resume() const
{
    return fetch->result;
}

std::optional<ordered_json> publicAppConfigTivranoRaw(const ordered_json& config)
{
    if (!config.is_object())
        return std::nullopt;
    if (const ordered_json* features = presentMember(config, "features"); features && features->is_object()) {
        const ordered_json* entry = presentMember(*features, "tivrano");
        if (!entry)
            entry = presentMember(*features, "tivrano_borsa");
        if (entry) {
            // A bare value is the switch itself: `"tivrano": "off"` gives "off". For an object,
            // `{"enabled": null, "active": 1}` skips the null and gives 1.
            if (!entry->is_object())
                return *entry;
            for (const char* key : {"enabled", "is_enabled", "active"}) {
                if (const ordered_json* value = presentMember(*entry, key); value && !value->is_null())
                    return *value;
            }
            // An object entry without a usable flag ends the search here; the top-level names are
            // not tried.
            return std::nullopt;
        }
    }
    for (const char* key : {"tivrano_enabled", "tivrano_borsa_enabled", "tivranoSectionEnabled"}) {
        if (const ordered_json* value = presentMember(config, key))
            return *value;
    }
    return std::nullopt;
}

bool publicAppConfigBool(const std::optional<ordered_json>& raw, bool fallback)
{
    if (!raw)
        return fallback;
    // A string is taken as it is, since dump() would put quotes around it. Other values are
    // compared by their JSON text: true gives "true" and 1 gives "1", while 1.0 gives "1.0", which
    // matches neither list and keeps the fallback.
    const QString text =
        (raw->is_string() ? QString::fromStdString(raw->get<std::string>()) : QString::fromStdString(raw->dump()))
            .trimmed()
            .toLower();
    if (text == u"1" || text == u"true" || text == u"yes" || text == u"on")
        return true;
    if (text == u"0" || text == u"false" || text == u"no" || text == u"off")
        return false;
    return fallback;
}

PublicAppConfigOperations::PublicAppConfigOperations(WorkshopController& workshop,
                                                     std::function<BuildSettings()> buildSettings)
    : m_workshop(workshop), m_buildSettings(std::move(buildSettings))
{
}

PublicAppConfigOperations::~PublicAppConfigOperations()
{
    *m_alive = false;
}

// Clearing the list first means a second call replaces the subscriptions instead of doubling them.
void PublicAppConfigOperations::install()
{
    // The backend address first: the fetch reads it.
    m_hookSubscriptions.clear();
    m_hookSubscriptions.push_back(
        m_workshop.hooks().settingsLoaded.subscribe(QStringLiteral("loadAiEnvConfig"), [this] { loadAiEnvConfig(); }));
    m_hookSubscriptions.push_back(
        m_workshop.hooks().settingsLoaded.subscribe(QStringLiteral("loadPublicAppConfig"), [this] { loadInBackground(); }));
}

void PublicAppConfigOperations::loadAiEnvConfig(bool force)
{
    WorkshopController::Plain& plain = m_workshop.plain();
    if (plain.aiEnvConfigLoaded && !force)
        return;
    const BuildSettings settings = m_buildSettings();
    QString address = normalizeTrackingApiUrl(settings.trackingApiUrl);
    if (address.isEmpty())
        address = normalizeTrackingApiUrl(defaultTrackingServiceAddress());
    plain.trackingApiUrl = address;
    // A token already in the controller wins over the build-time one, even on a forced load; the
    // address above is overwritten on each load that gets this far.
    if (plain.trackingApiToken.trimmed().isEmpty() && !settings.trackingApiToken.isEmpty())
        plain.trackingApiToken = settings.trackingApiToken;
    plain.trackingApiToken = plain.trackingApiToken.trimmed();
    plain.aiEnvConfigLoaded = true;
}

QString PublicAppConfigOperations::buildAppConfigApiUrl() const
{
    return serviceApiUrl(m_workshop.plain().trackingApiUrl, QStringLiteral("app_config"));
}

QCoro::Task<ordered_json> PublicAppConfigOperations::fetchPublicAppConfigFromApiNetwork()
{
    const QString address = buildAppConfigApiUrl();
    if (address.isEmpty())
        co_return ordered_json::object();
    try {
        BackendHttpRequest request;
        request.method = BackendHttpRequest::Method::Get;
        request.url = QUrl(address, QUrl::StrictMode);
        request.timeoutMs = kTimeoutMs;
        request.maxReplyBytes = kMaxReplyBytes;
        const BackendHttpReply reply = co_await sendBackendRequest(std::move(request));
        if (reply.status >= 400) {
            qWarning().noquote() << QStringLiteral("App config API request failed (%1): %2").arg(reply.status).arg(reply.body);
            co_return ordered_json::object();
        }
        ordered_json decoded = decodeJsonObject(reply.body.toStdString());
        // The configuration may come wrapped: `{"config": {"a": 1}}` gives `{"a": 1}`. Without an
        // object under "config" the whole reply counts as the configuration.
        if (const auto config = decoded.find("config"); config != decoded.end() && config->is_object())
            co_return *config;
        co_return decoded;
    } catch (const std::exception& e) {
        qWarning().noquote() << "App config API request error:" << e.what();
    }
    co_return ordered_json::object();
}

QCoro::Task<ordered_json> PublicAppConfigOperations::fetchPublicAppConfigFromApi(bool force)
{
    const qint64 now = Clock::instance().nowMs();
    // The window is inclusive: a copy 60000 ms old is still fresh, one of 60001 ms is not.
    const bool fresh = m_cache && now - m_fetchedAtMs <= kCacheMs;
    if (!force && fresh)
        co_return *m_cache;
    if (!force && m_inFlight) {
        // Named: GCC 12 may destroy a temporary of a co_await operand twice.
        SharedFetchAwaiter awaiter{m_inFlight};
        co_return co_await awaiter;
    }

    const std::shared_ptr<SharedFetch> mine = std::make_shared<SharedFetch>();
    // Published before the await, so that unforced readers arriving during the request find it. A
    // forced read replaces the entry, and later readers join the newer request.
    m_inFlight = mine;
    const std::shared_ptr<bool> alive = m_alive;
    ordered_json result = co_await fetchPublicAppConfigFromApiNetwork();
    // The object is gone, so from here just locals may be used. The waiting readers still have to
    // be resumed.
    if (!*alive) {
        mine->finish(result);
        co_return result;
    }
    ordered_json given = ordered_json::object();
    // An empty result leaves the cache and its time alone, so the next unforced read past the
    // window asks again. An unforced caller gets the old copy, a forced one gets the empty object.
    if (!result.empty()) {
        m_fetchedAtMs = Clock::instance().nowMs();
        m_cache = std::make_unique<ordered_json>(result);
        given = result;
    } else if (!force && m_cache) {
        given = *m_cache;
    }
    // If a forced read has replaced this request meanwhile, the entry belongs to that read and
    // must stay.
    if (m_inFlight == mine)
        m_inFlight.reset();
    // Last, because it runs the waiting readers straight away: they should find the cache and
    // m_inFlight already settled. No member is used after it.
    mine->finish(std::move(result));
    co_return given;
}

QCoro::Task<ordered_json> PublicAppConfigOperations::loadPublicAppConfig(bool forceRefresh)
{
    const std::shared_ptr<bool> alive = m_alive;
    ordered_json config = co_await fetchPublicAppConfigFromApi(forceRefresh);
    if (!*alive || config.empty())
        co_return ordered_json::object();
    // The stored switch is the fallback, so a missing or unreadable value saves back what was
    // there.
    const bool enabled =
        publicAppConfigBool(publicAppConfigTivranoRaw(config), m_workshop.settings().home().tivranoSectionEnabledRemote());
    // Stored on every good read, changed or not; the switch is not workshop data, so the data
    // version stays.
    m_workshop.saveSetting(Setting::tivranoSectionEnabledRemote, enabled, SettingSave(SettingSave::KeepDataVersion));
    co_return config;
}

// The hook drops the returned task, so an exception has to be caught and logged here.
QCoro::Task<void> PublicAppConfigOperations::loadInBackground()
{
    try {
        co_await loadPublicAppConfig();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Public configuration load error:" << e.what();
    }
}
