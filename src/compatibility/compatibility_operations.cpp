/*
 * Asks the vendor backend for the compatibility overview and for searches, and hands the answers
 * to QML as results that carry an error code on failure. A public fetch looks for a read under its
 * key in m_inFlight or starts one; start registers it, run drives the request and finishes it, and
 * the caller that started it removes the entry. The requests make sure of a cloud session first,
 * then post through exchange, which also drops a session the backend refuses. Because callers can
 * be resumed while the object is being destroyed, they test m_alive before using members.
 */
#include "compatibility/compatibility_operations.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_errors.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "cloud/vendor_client/backend_json.h"
#include "cloud/vendor_client/backend_post.h"
#include "cloud/vendor_client/cloud_session.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/json_limits.h"
#include "platform/clock.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

// The request form of every POST names its service first.
constexpr BackendClient kCompatibilityClient{"compatibility", "compatibility_request_failed", "api_url_missing"};

const QString kApiUrlMissing = QStringLiteral("api_url_missing");
const QString kSessionRequired = QStringLiteral("google_session_required");
const QString kInstallMismatch = QStringLiteral("compatibility_install_mismatch");
const QString kNetworkError = QStringLiteral("network_error");

// The longest reply body that reaches the log line of a refused request.
constexpr qsizetype kLoggedBodyChars = 500;

// A query value as a form component: a blank is "+", everything but letters, digits and
// "-._*" is percent-encoded.
QString formComponent(const QString& value)
{
    // Qt leaves "~" bare and encodes "*", so the two arguments swap that. A literal plus has
    // become %2B before blanks turn into "+", which keeps the two apart: "1+1 x" gives "1%2B1+x".
    QByteArray encoded = QUrl::toPercentEncoding(value, "*", "~");
    encoded.replace("%20", "+");
    return QString::fromLatin1(encoded);
}

// `items` in their order with `name` set in place (appended when missing), or removed when
// `value` is empty and `removeWhenEmpty`.
void setItem(QList<QPair<QString, QString>>& items, const QString& name, const QString& value, bool removeWhenEmpty)
{
    // Marks that the first match has taken the value; further items of the same name are erased.
    // Setting a to 9 in a=1, b=2, a=3 gives a=9, b=2.
    bool placed = false;
    for (auto it = items.begin(); it != items.end();) {
        if (it->first != name) {
            ++it;
            continue;
        }
        if (placed || (removeWhenEmpty && value.isEmpty())) {
            it = items.erase(it);
            continue;
        }
        it->second = value;
        placed = true;
        ++it;
    }
    if (!placed && !(removeWhenEmpty && value.isEmpty()))
        items.append({name, value});
}

QString withQuery(const QUrl& url, const QList<QPair<QString, QString>>& items)
{
    QStringList pairs;
    for (const auto& [name, value] : items)
        pairs.append(formComponent(name) + u'=' + formComponent(value));
    // The old query must go, because its items are already in `items`. The new one is joined on as
    // text, keeping the encoding formComponent chose; with no items there is no "?" either.
    QUrl bare = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    return bare.toString(QUrl::FullyEncoded) + (pairs.isEmpty() ? QString() : u'?' + pairs.join(u'&'));
}

} // namespace

CompatibilityOperations::CompatibilityOperations(WorkshopController& workshop, CloudSession* cloud, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_cloud(cloud)
{
}

CompatibilityOperations::~CompatibilityOperations()
{
    m_alive.reset();  // first: the loop below resumes this object's own awaits
    // Callers still waiting on a shared request are let go with a failure.
    const auto pending = std::move(m_inFlight);
    for (const std::shared_ptr<Read>& read : pending) {
        // A finished read can still be in the table until its starter removes it, and must not be
        // finished twice.
        if (!read->done)
            read->finish(CompatibilitySearchResult::empty(kNetworkError));
    }
}

void CompatibilityOperations::setQmlInstance(CompatibilityOperations* operations)
{
    QmlSingletonSlot<CompatibilityOperations>::install(operations);
}

CompatibilityOperations* CompatibilityOperations::qmlInstance()
{
    return QmlSingletonSlot<CompatibilityOperations>::installed();
}

// QML calls this factory for the singleton instead of constructing one, as the constructor needs a
// workshop and a session. Neither engine argument is used.
CompatibilityOperations* CompatibilityOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<CompatibilityOperations>::forEngine("CompatibilityOps");
}

// The module's callback pushes both flags at each report, so an unchanged value is dropped here to
// spare the page a needless signal.
void CompatibilityOperations::setCloudSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    Q_EMIT isCloudSignedInChanged();
}

void CompatibilityOperations::setCloudBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT isCloudBusyChanged();
}

void CompatibilityOperations::signInToGoogleDrive()
{
    // m_busy is the state last reported through setCloudBusy; the session is not asked again here.
    if (m_busy || !m_cloud)
        return;
    m_cloud->requestSignInToGoogleDrive();
}

QString CompatibilityOperations::baseAddress() const
{
    return serviceApiUrl(m_workshop.plain().trackingApiUrl, QStringLiteral("compatibility"));
}

QString CompatibilityOperations::buildStatusApiUrl() const
{
    const QString base = baseAddress();
    if (base.isEmpty())
        return QString();
    const QUrl url(base, QUrl::TolerantMode);
    if (!url.isValid())
        return QString();
    // Items already in the service address are kept, decoded here and encoded again by withQuery;
    // just `action` is forced to its value.
    auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    setItem(items, QStringLiteral("action"), QStringLiteral("status"), false);
    return withQuery(url, items);
}

QString CompatibilityOperations::buildSearchApiUrl(const QString& categoryKey, const QString& query,
                                                   const QString& subCategoryKey) const
{
    const QString base = baseAddress();
    if (base.isEmpty())
        return QString();
    const QUrl url(base, QUrl::TolerantMode);
    if (!url.isValid())
        return QString();
    auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    setItem(items, QStringLiteral("action"), QStringLiteral("search"), false);
    setItem(items, QStringLiteral("limit"), QString::number(kSearchLimit), false);
    setItem(items, QStringLiteral("q"), query.trimmed(), true);
    // The empty value removes a `part_type` that the service address may carry. The three values
    // around it are likewise left out when blank, while `action` and `limit` are set regardless.
    setItem(items, QStringLiteral("part_type"), QString(), true);
    setItem(items, QStringLiteral("category"), categoryKey.trimmed(), true);
    setItem(items, QStringLiteral("sub_category"), subCategoryKey.trimmed(), true);
    return withQuery(url, items);
}

// Joins the trimmed values with the search limit, so searches that differ in outer blanks alone
// share one request. Query "lcd" in category "screens" without a sub-category gives
// "lcd||screens||60"; the second place is a fixed blank.
QString CompatibilityOperations::searchKey(const QString& categoryKey, const QString& query,
                                           const QString& subCategoryKey)
{
    return QStringList{query.trimmed(), QString(), categoryKey.trimmed(), subCategoryKey.trimmed(),
                       QString::number(kSearchLimit)}
        .join(u'|');
}

// The address is trimmed and lowered, so its spelling does not split the cache for one account.
// With no session or no address the key is plain "overview:".
QString CompatibilityOperations::overviewKey() const
{
    const QString email = m_cloud ? m_cloud->cloudAccountEmail() : QString();
    return QStringLiteral("overview:") + email.trimmed().toLower();
}

QCoro::Task<CompatibilitySearchResult> CompatibilityOperations::exchange(QString url, QByteArray body,
                                                                         const char* subject)
{
    BackendHttpRequest request;
    request.url = QUrl(url, QUrl::TolerantMode);
    request.body = std::move(body);
    request.timeoutMs = kTimeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;
    auto pending = sendBackendRequest(std::move(request));
    const BackendHttpReply reply = co_await pending;
    // The body is read before its status: an HTML error page fails whatever the status says.
    const ordered_json json = decodeJsonObject(reply.body.toStdString());
    // Checked before fromJson reads the value: a depth of 64 passes, 65 throws out of this
    // coroutine.
    if (jsonDepth(json, kMaxReplyDepth) > kMaxReplyDepth)
        throw BackendFormatError("JSON nested deeper than " + std::to_string(kMaxReplyDepth) + " levels");
    const auto error = json.find("error");
    const QString code = error == json.end() ? QString() : compatString(*error);
    // A 401, or either of these two codes under another status, means the stored session is no
    // use, so it is forgotten. The caller still gets the result built from the reply, with no
    // retry here.
    if (reply.status == 401 || code == kSessionRequired || code == kInstallMismatch) {
        const std::weak_ptr<bool> alive = m_alive;
        if (m_cloud) {
            auto clearing = m_cloud->forgetCloudSession();
            co_await clearing;
        }
        // The object may have been destroyed while the session was being cleared; the reply is a
        // local and can still be turned into a result.
        if (alive.expired())
            co_return CompatibilitySearchResult::fromJson(json);
    }
    const auto ok = json.find("ok");
    // Success needs a status below 400 and a real boolean true: "ok": 1 or "ok": "true" counts as
    // refused. Both ways return the parsed reply; a refusal is logged as well.
    if (reply.status < 400 && ok != json.end() && ok->is_boolean() && ok->get<bool>())
        co_return CompatibilitySearchResult::fromJson(json);
    qWarning().noquote() << QStringLiteral("%1 failed (%2): %3")
                                .arg(QLatin1String(subject))
                                .arg(reply.status)
                                .arg(reply.body.left(kLoggedBodyChars));
    co_return CompatibilitySearchResult::fromJson(json);
}

QCoro::Task<CompatibilitySearchResult> CompatibilityOperations::fetchOverviewFromNetwork()
{
    // Built before the session is touched, so a missing address fails without any session work.
    const QString url = buildStatusApiUrl();
    if (url.isEmpty())
        co_return CompatibilitySearchResult::empty(kApiUrlMissing);
    const std::weak_ptr<bool> alive = m_alive;
    try {
        bool available = false;
        if (m_cloud) {
            auto ensuring = m_cloud->ensureCloudSession(false);
            available = co_await ensuring;
        }
        // The await above may outlast the object, and the lines below read m_cloud and m_workshop.
        if (alive.expired())
            co_return CompatibilitySearchResult::empty(kNetworkError);
        // Read after ensureCloudSession has completed, so that it is the token that call left in
        // place. Without a cloud both checks fail and the answer is google_session_required.
        const QString token = m_cloud ? m_cloud->cloudSessionToken().trimmed() : QString();
        if (!available || token.isEmpty())
            co_return CompatibilitySearchResult::empty(kSessionRequired);
        ordered_json body = ordered_json::object();
        body["action"] = "status";
        body["sessionToken"] = token.toStdString();
        body["installId"] = m_workshop.status().installId().trimmed().toStdString();
        body["platform"] = "desktop";
        auto pending = exchange(url, QByteArray::fromStdString(withService(kCompatibilityClient, body).dump()), "Compatibility status request");
        CompatibilitySearchResult result = co_await pending;
        co_return result;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Compatibility status request error:" << e.what();
    }
    co_return CompatibilitySearchResult::empty(kNetworkError);
}

// The strings are taken by value because the body is built after an await, when a caller's
// references might be gone.
QCoro::Task<CompatibilitySearchResult> CompatibilityOperations::fetchSearchFromNetwork(QString categoryKey, QString query,
                                                                                       QString subCategoryKey)
{
    const QString url = buildSearchApiUrl(categoryKey, query, subCategoryKey);
    if (url.isEmpty())
        co_return CompatibilitySearchResult::empty(kApiUrlMissing);
    const std::weak_ptr<bool> alive = m_alive;
    try {
        bool available = false;
        if (m_cloud) {
            auto ensuring = m_cloud->ensureCloudSession(false);
            available = co_await ensuring;
        }
        if (alive.expired())
            co_return CompatibilitySearchResult::empty(kNetworkError);
        const QString token = m_cloud ? m_cloud->cloudSessionToken().trimmed() : QString();
        if (!available || token.isEmpty())
            co_return CompatibilitySearchResult::empty(kSessionRequired);
        ordered_json body = ordered_json::object();
        body["action"] = "search";
        body["sessionToken"] = token.toStdString();
        body["installId"] = m_workshop.status().installId().trimmed().toStdString();
        body["platform"] = "desktop";
        body["q"] = query.trimmed().toStdString();
        // Sent blank in the body, although the address leaves the name out; blank category and
        // sub-category are handled the same way.
        body["part_type"] = "";
        body["category"] = categoryKey.trimmed().toStdString();
        body["sub_category"] = subCategoryKey.trimmed().toStdString();
        body["limit"] = kSearchLimit;
        auto pending = exchange(url, QByteArray::fromStdString(withService(kCompatibilityClient, body).dump()), "Compatibility API request");
        CompatibilitySearchResult result = co_await pending;
        co_return result;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Compatibility API request error:" << e.what();
    }
    co_return CompatibilitySearchResult::empty(kNetworkError);
}

// Nobody awaits this coroutine, so its frame owns what it needs: the read and the request closure
// are held by value. After the await it touches no member of the object.
QCoro::Task<void> CompatibilityOperations::run(std::shared_ptr<Read> read,
                                               std::function<QCoro::Task<CompatibilitySearchResult>()> request)
{
    CompatibilitySearchResult result;
    try {
        auto pending = request();
        result = co_await pending;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Compatibility request error:" << e.what();
        result = CompatibilitySearchResult::empty(kNetworkError);
    }
    // The destructor may have finished this read with network_error while the request was out; the
    // late answer is then dropped.
    if (!read->done)
        read->finish(std::move(result));
}

std::shared_ptr<CompatibilityOperations::Read> CompatibilityOperations::start(
    const QString& key, std::function<QCoro::Task<CompatibilitySearchResult>()> request)
{
    auto read = std::make_shared<Read>();
    // Registered before run, since a request can complete without suspending, for instance when no
    // address can be built. Inserting replaces an older read under the same key, as a forced fetch
    // does.
    m_inFlight.insert(key, read);
    // The task is dropped on purpose: a QCoro task starts at once and goes on without its handle,
    // and the outcome arrives through `read`.
    run(read, std::move(request));
    return read;
}

void CompatibilityOperations::useCannedAnswers(CompatibilitySearchResult overview, CompatibilitySearchResult search)
{
    m_canned = std::make_unique<Canned>(Canned{std::move(overview), std::move(search)});
}

QCoro::Task<CompatibilitySearchResult> CompatibilityOperations::fetchCompatibilityOverview(bool force)
{
    if (m_canned) {
        CompatibilitySearchResult canned = m_canned->overview;
        co_return canned;
    }
    const QString key = overviewKey();
    const qint64 now = Clock::instance().nowMs();
    if (!force) {
        const auto stored = m_overviewCache.constFind(key);
        // Inclusive: an overview 300000 ms old is still served, one of 300001 ms is fetched again.
        if (stored != m_overviewCache.constEnd() && now - m_overviewCacheAtMs.value(key) <= kOverviewFreshMs) {
            CompatibilitySearchResult cached = *stored;
            co_return cached;
        }
    }
    std::shared_ptr<Read> read = force ? nullptr : m_inFlight.value(key);
    // True for the caller that starts the request. That one alone stores the result and clears the
    // entry; those who join just take the answer.
    const bool mine = !read;
    if (mine)
        read = start(key, [this] { return fetchOverviewFromNetwork(); });
    const std::weak_ptr<bool> alive = m_alive;
    Read::Awaiter awaiter{read};
    CompatibilitySearchResult result = co_await awaiter;
    if (alive.expired() || !mine)
        co_return result;
    // A failed overview is kept for its window too; every opening of the page forces anyway.
    m_overviewCache.insert(key, result);
    // The window counts from the arrival of the answer, not from `now`, which was taken before the
    // request.
    m_overviewCacheAtMs.insert(key, Clock::instance().nowMs());
    // A forced fetch may have put a newer read under this key, and that entry must be left for its
    // own starter.
    if (m_inFlight.value(key) == read)
        m_inFlight.remove(key);
    co_return result;
}

QCoro::Task<CompatibilitySearchResult> CompatibilityOperations::searchCompatibility(QString categoryKey, bool force,
                                                                                    QString query,
                                                                                    QString subCategoryKey)
{
    if (m_canned) {
        // A copy, because the records are moved out below and the canned answer has to serve the
        // next search too.
        CompatibilitySearchResult canned = m_canned->search;
        std::vector<CompatibilityRecord> kept;
        for (CompatibilityRecord& record : canned.records) {
            const bool inLeaf = record.categoryKey == categoryKey.trimmed() &&
                                (subCategoryKey.trimmed().isEmpty() || record.subCategoryKey == subCategoryKey.trimmed());
            // A blank query matches each device, since a string contains the empty string; a blank
            // sub-category likewise takes the whole category.
            if (inLeaf && record.device.contains(query.trimmed(), Qt::CaseInsensitive))
                kept.push_back(std::move(record));
        }
        canned.records = std::move(kept);
        co_return canned;
    }
    const QString key = searchKey(categoryKey, query, subCategoryKey);
    std::shared_ptr<Read> read = force ? nullptr : m_inFlight.value(key);
    const bool mine = !read;
    if (mine) {
        // The closure copies the three strings, as run keeps it in its own frame, apart from this
        // call.
        read = start(key, [this, categoryKey, query, subCategoryKey] {
            return fetchSearchFromNetwork(categoryKey, query, subCategoryKey);
        });
    }
    const std::weak_ptr<bool> alive = m_alive;
    Read::Awaiter awaiter{read};
    CompatibilitySearchResult result = co_await awaiter;
    // The alive test must stay first: it stops the evaluation before m_inFlight is read on a
    // destroyed object.
    if (!alive.expired() && mine && m_inFlight.value(key) == read)
        m_inFlight.remove(key);
    co_return result;
}
