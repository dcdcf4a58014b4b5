/*
 * Reads the roadmap from the backend, caches it, puts it on screen and prepares the roadmap sheet.
 * Start-up, refresh and the opening of the sheet go through loadRoadmapContent, which asks
 * fetchRoadmapContentFromApi; that answers from the cache, joins a running read or starts a new
 * one. Reads carry rising serials, and comparing them keeps a slow old read from overwriting a
 * newer roadmap in the cache or on screen. The object may be gone when a wait ends, so the code
 * after it checks a QPointer or touches no member.
 */
#include "settings/roadmap_operations.h"

#include "cloud/vendor_client/backend_address.h"
#include "cloud/vendor_client/backend_exchange.h"
#include "core/app_info.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QPointer>

#include <stdexcept>

namespace {

// Caps how much of a refused reply's body goes into the log.
constexpr qsizetype kLoggedBodyChars = 500;

} // namespace

// Keeps a reference, so the controller must outlive this object. No read starts here; that takes
// install() or a direct call.
RoadmapOperations::RoadmapOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
}

RoadmapOperations::~RoadmapOperations() = default;

void RoadmapOperations::setQmlInstance(RoadmapOperations* operations)
{
    QmlSingletonSlot<RoadmapOperations>::install(operations);
}

RoadmapOperations* RoadmapOperations::qmlInstance()
{
    return QmlSingletonSlot<RoadmapOperations>::installed();
}

RoadmapOperations* RoadmapOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<RoadmapOperations>::forEngine("RoadmapOps");
}

void RoadmapOperations::install()
{
    // Dropping the old subscriptions first keeps a second install() from loading twice per hook.
    m_hookSubscriptions.clear();
    m_hookSubscriptions.push_back(m_workshop.hooks().settingsLoaded.subscribe(QStringLiteral("loadRoadmapContent"), [this] {
        // The object goes in as a parameter, not a capture: parameters are copied into the
        // coroutine's frame, while captures die with the temporary lambda at the first suspension.
        // This load is neither forced nor announced, so a failure shows no notice.
        [](RoadmapOperations* self) -> QCoro::Task<void> { co_await self->loadRoadmapContent(); }(this);
    }));
}

// Repeated calls start a GET apiece, since a forced load does not join the read in flight.
void RoadmapOperations::refreshRoadmap()
{
    [](RoadmapOperations* self) -> QCoro::Task<void> { co_await self->loadRoadmapContent(true, true); }(this);
}

QString RoadmapOperations::roadmapOfflineMessage() const
{
    return m_workshop.tr(QStringLiteral("لا يمكن عرض خارطة الطريق بدون إنترنت. اتصل بالإنترنت ثم أعد المحاولة."),
                         QStringLiteral("Roadmap cannot be shown without internet. Connect to the internet and try again."));
}

// An empty address makes the network read give up before it sends anything.
QString RoadmapOperations::buildRoadmapApiUrl() const
{
    return serviceApiUrl(m_workshop.plain().trackingApiUrl, QStringLiteral("roadmap"));
}

// Touches no member after the wait, so it can finish although the object is gone. Keep it that
// way, or add a QPointer check.
QCoro::Task<std::optional<RoadmapContent>> RoadmapOperations::fetchRoadmapContentFromApiNetwork()
{
    const QString address = buildRoadmapApiUrl();
    if (address.isEmpty())
        co_return std::nullopt;
    try {
        BackendHttpRequest request;
        request.method = BackendHttpRequest::Method::Get;
        request.url = QUrl(address, QUrl::StrictMode);
        request.timeoutMs = kTimeoutMs;
        request.maxReplyBytes = kMaxReplyBytes;
        const BackendHttpReply reply = co_await sendBackendRequest(std::move(request));
        // Statuses up to 399 go on to the parser, where a body that is not JSON still ends as a
        // failure.
        if (reply.status > 399) {
            qWarning().noquote() << QStringLiteral("Roadmap API request failed (%1): %2")
                                        .arg(reply.status)
                                        .arg(reply.body.left(kLoggedBodyChars));
            co_return std::nullopt;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body.toUtf8(), &error);
        // Thrown to the handler below, which logs it and returns no roadmap.
        if (error.error != QJsonParseError::NoError)
            throw std::runtime_error(error.errorString().toStdString());
        if (!document.isObject())
            co_return std::nullopt;
        const QVariantMap body = document.object().toVariantMap();
        const QVariant roadmap = body.value(QStringLiteral("roadmap"));
        if (roadmap.typeId() != QMetaType::QVariantMap)
            co_return std::nullopt;
        RoadmapContent content = RoadmapContent::fromJson(roadmap.toMap());
        if (!content.hasDisplayContent())
            co_return std::nullopt;
        const qint64 topLevelTime = remoteInt(body.value(QStringLiteral("updated_at_ms")));
        // The reply's own time only fills a gap: a roadmap with a positive time keeps it, and a
        // top-level time below 1 is ignored.
        if (topLevelTime >= 1 && content.updatedAtMs <= 0)
            content.updatedAtMs = topLevelTime;
        co_return content;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Roadmap API request error:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> RoadmapOperations::runRead(std::shared_ptr<Read> read)
{
    std::optional<RoadmapContent> result;
    try {
        result = co_await fetchRoadmapContentFromApiNetwork();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Roadmap API request error:" << e.what();
    }
    // Must be reached after a failure too, since this hands the result to the callers waiting on
    // the read.
    read->finish(std::move(result));
}

QCoro::Task<RoadmapOperations::Answer> RoadmapOperations::fetchRoadmapContentFromApi(bool force)
{
    const qint64 now = Clock::instance().nowMs();
    // Exactly 60,000 ms after the last good read still counts as fresh, 60,001 does not. Failed
    // reads leave the time alone, so they do not prolong the reuse.
    const bool fresh = m_cached && now - m_fetchedAtMs <= kReuseMs;
    if (!force && fresh)
        co_return Answer{m_cached, m_cacheSerial};

    // A forced call skips the running read and replaces it in m_inFlight, so later unforced
    // callers join the newer one.
    std::shared_ptr<Read> read = force ? nullptr : m_inFlight;
    if (!read) {
        read = std::make_shared<Read>();
        read->serial = ++m_lastSerial;
        m_inFlight = read;
        // Not awaited: a QCoro task starts at once and runs on without its handle, so the read
        // does not depend on the caller that began it.
        runRead(read);
    }
    QPointer<RoadmapOperations> self(this);
    // A named awaiter: GCC 12 may destroy a temporary of a co_await operand twice, which would
    // drop the shared read one reference too many.
    Read::Awaiter awaiter{read};
    std::optional<RoadmapContent> result = co_await awaiter;
    if (!self)
        co_return Answer{result, read->serial};

    Answer answer{std::nullopt, read->serial};
    // Say read 1 is slow and forced read 2 finishes first: the cache serial is 2, so read 1 fails
    // the test below and its caller still gets read 1's content. Callers sharing one read pass the
    // test once; the rest find the serials equal.
    if (result) {
        // The read that finished last with a roadmap would set the cache; a read overtaken by a
        // newer one that already did so leaves it alone.
        if (read->serial > m_cacheSerial) {
            m_fetchedAtMs = Clock::instance().nowMs();
            m_cached = result;
            m_cacheSerial = read->serial;
        }
        // A forced call that fails stays empty even with a cache, so the user is told instead of
        // shown old data.
        answer.content = std::move(result);
    } else if (!force && m_cached) {
        qWarning().noquote() << "Roadmap API failed, using cached roadmap content.";
        answer = Answer{m_cached, m_cacheSerial};
    }
    // A forced read may have taken the slot meanwhile, and clearing that one would stop others
    // from joining it.
    if (m_inFlight == read)
        m_inFlight.reset();
    co_return answer;
}

// Content and map must change together, before the signal, because its listeners read the map.
void RoadmapOperations::show(const RoadmapContent& content)
{
    m_content = content;
    m_contentMap = content.toVariantMap();
    m_loadedFromServer = true;
    Q_EMIT roadmapContentChanged();
}

QVariantMap RoadmapOperations::sheetFor(const RoadmapContent& content, const QString& versionName) const
{
    const bool arabic = m_workshop.isArabicLanguage();
    const QStringList latest = content.latestFeatures(arabic);
    // Counts the list of the current language, after its fallback.
    const qint64 count = content.completedBase + latest.size();
    QVariantList groups;
    int number = 0;
    for (const RoadmapGroup& group : content.activeGroups()) {
        groups.append(QVariantMap{{QStringLiteral("number"), ++number},
                                  {QStringLiteral("title"), group.title(arabic)},
                                  {QStringLiteral("items"), group.items(arabic)}});
    }
    // A blank version shows as "v-", and " 2.1 " as "v2.1".
    const QString version = versionName.trimmed().isEmpty() ? QStringLiteral("-") : versionName.trimmed();
    return {
        {QStringLiteral("tagline"), m_workshop.tr(content.taglineAr, content.taglineEn)},
        {QStringLiteral("versionText"), u'v' + version},
        {QStringLiteral("latest"), latest},
        {QStringLiteral("countText"), m_workshop.tr(QStringLiteral("تم إنجاز %1 ميزة حتى الآن"),
                                                    QStringLiteral("%1 features completed so far"))
                                          .arg(count)},
        {QStringLiteral("groups"), groups},
    };
}

QCoro::Task<bool> RoadmapOperations::openRoadmapSheet()
{
    if (m_sheetOpen)
        co_return false;
    // Set before the wait, so a second call during the read is refused; a failed read clears it
    // again.
    m_sheetOpen = true;
    const QString version = AppInfo::version();
    QPointer<RoadmapOperations> self(this);
    const std::optional<RoadmapContent> content = co_await loadRoadmapContent(true, true);
    if (!self)
        co_return false;
    if (!content) {
        m_sheetOpen = false;
        co_return false;
    }
    m_sheet = sheetFor(*content, version);
    Q_EMIT sheetChanged();
    // The sheet opens from the event loop, once this read's chain of waits has unwound.
    QMetaObject::invokeMethod(this, &RoadmapOperations::sheetRequested, Qt::QueuedConnection);
    co_return true;
}

// Skips the read and the open check, and emits at once instead of through the event loop. The
// sheet is stored before the request, so the host finds the new content.
void RoadmapOperations::presentSheet(const RoadmapContent& content)
{
    m_sheetOpen = true;
    m_sheet = sheetFor(content, AppInfo::version());
    Q_EMIT sheetChanged();
    Q_EMIT sheetRequested();
}

void RoadmapOperations::startOpeningRoadmapSheet()
{
    [](RoadmapOperations* self) -> QCoro::Task<void> { co_await self->openRoadmapSheet(); }(this);
}

// Until the host calls this, openRoadmapSheet keeps returning false.
void RoadmapOperations::roadmapSheetClosed()
{
    m_sheetOpen = false;
}

QCoro::Task<std::optional<RoadmapContent>> RoadmapOperations::loadRoadmapContent(bool forceRefresh,
                                                                                  bool notifyOnFailure)
{
    QPointer<RoadmapOperations> self(this);
    // Stays empty if the read throws, which leads to the same failure branch as a read without a
    // roadmap.
    Answer answer;
    try {
        answer = co_await fetchRoadmapContentFromApi(forceRefresh);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Roadmap load error:" << e.what();
    }
    if (!self)
        co_return answer.content;
    if (!answer.content) {
        if (notifyOnFailure)
            m_workshop.showSnack(m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")), roadmapOfflineMessage());
        co_return std::nullopt;
    }
    // An older answer never replaces the roadmap a newer read put on screen.
    if (answer.serial >= m_shownSerial) {
        m_shownSerial = answer.serial;
        show(*answer.content);
    }
    co_return answer.content;
}
