/*
 * Reads a JSON array of price quotes over HTTP, keeps the usable ones in order and publishes them
 * to QML with a loading flag, an error text and the fetch time. Opening and refreshing both end in
 * loadTivranoBorsaQuotes(), which joins the read in flight or starts another through runRead().
 * Serial numbers on the reads decide which answer may reach the screen. The object can be
 * destroyed while a coroutine waits, so members are touched after a wait only once a QPointer has
 * been checked.
 */
#include "rates/rates_operations.h"

#include "cloud/vendor_client/backend_exchange.h"
#include "core/number_date_format.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QVariantList>
#include <QtCore/QPointer>

#include <algorithm>
#include <stdexcept>

#ifndef KORVANTA_TIVRANO_HOST
// Has to stay a string literal, since tivranoBorsaApiUri() passes it to QStringLiteral; a build
// may define its own.
#define KORVANTA_TIVRANO_HOST "tivrano.com"
#endif

namespace {

// The leading slash is required: QUrl treats a relative path after a host as invalid.
constexpr auto kQuotePath = "/clientarea/api_borsa.php";

// Compares the host's text and resolves nothing, so another name for this machine does not pass;
// the port is not looked at. QUrl::host() returns an IPv6 address without brackets, hence the bare
// form below.
bool isLoopbackOrigin(const QUrl& origin)
{
    const QString host = origin.host().toLower();
    return origin.isValid() && (origin.scheme() == u"http" || origin.scheme() == u"https") &&
           (host == u"127.0.0.1" || host == u"localhost" || host == u"::1");
}

// The longest reply body that reaches the log line of a refused request.
constexpr qsizetype kLoggedBodyChars = 500;

} // namespace

// The gate is computed from two settings and stored nowhere, so a change of either is passed on as
// a change of the gate. `apiUri` is kept as a function and called for each request.
RatesOperations::RatesOperations(WorkshopController& workshop, std::function<QUrl()> apiUri, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_apiUri(std::move(apiUri))
{
    connect(&m_workshop.settings().home(), &HomeSettingsGroup::tivranoSectionEnabledRemoteChanged, this,
            &RatesOperations::canShowTivranoSectionChanged);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::countryCodeChanged, this,
            &RatesOperations::canShowTivranoSectionChanged);
}

bool RatesOperations::canShowTivranoSection() const
{
    // The country code is compared trimmed and in upper case, so " iq " passes.
    return m_workshop.settings().home().tivranoSectionEnabledRemote() && m_workshop.settings().regional().countryCode().trimmed().toUpper() == u"IQ";
}

RatesOperations::~RatesOperations() = default;

void RatesOperations::setQmlInstance(RatesOperations* operations)
{
    QmlSingletonSlot<RatesOperations>::install(operations);
}

RatesOperations* RatesOperations::qmlInstance()
{
    return QmlSingletonSlot<RatesOperations>::installed();
}

RatesOperations* RatesOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<RatesOperations>::forEngine("RatesOps");
}

// The gate is read at the moment of the call; while it is closed no signal goes out and the result
// is false.
bool RatesOperations::openTivranoBorsa()
{
    if (!canShowTivranoSection())
        return false;
    Q_EMIT pageRequested();
    return true;
}

void RatesOperations::setIsLoadingTivranoQuotes(bool loading)
{
    // Signals only on a real change, so loadTivranoBorsaQuotes() can set the same value
    // repeatedly.
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingTivranoQuotesChanged();
}

void RatesOperations::setTivranoQuotesError(const QString& error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT tivranoQuotesErrorChanged();
}

QUrl RatesOperations::tivranoBorsaApiUri()
{
    // Built once, on the first call: a later change of the environment variable has no effect in
    // this process.
    static const QUrl address = [] {
        QUrl url;
        if (qEnvironmentVariableIsSet("KORVANTA_TIVRANO_ORIGIN")) {
            const QUrl origin(qEnvironmentVariable("KORVANTA_TIVRANO_ORIGIN").trimmed(), QUrl::StrictMode);
            if (isLoopbackOrigin(origin)) {
                // Keeps the override's scheme and port and drops its path, query and fragment, so
                // the quote path is the same for both origins. An override that is not loopback
                // falls through to the built-in host.
                url = origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
                url.setPath(QString::fromLatin1(kQuotePath));
                return url;
            }
        }
        url.setScheme(QStringLiteral("https"));
        url.setHost(QStringLiteral(KORVANTA_TIVRANO_HOST));
        url.setPath(QString::fromLatin1(kQuotePath));
        return url;
    }();
    return address;
}

QString RatesOperations::tivranoOfflineMessage() const
{
    return m_workshop.tr(QStringLiteral("لا يمكن تحميل أسعار تيفرانو حالياً. اتصل بالإنترنت ثم أعد المحاولة."),
                         QStringLiteral("Tivrano prices cannot be loaded right now. Connect to the internet and try again."));
}

QString RatesOperations::formatTivranoPrice(double price) const
{
    // Written as a negation so that NaN gives the dash too, like zero and negative prices.
    if (!(price > 0))
        return QStringLiteral("-");
    const QString locale = resolvedNumberDateLanguage(m_workshop.regional()->settings()) == u"ar" ? QStringLiteral("ar_IQ")
                                                                           : QStringLiteral("en_IQ");
    // Thousands are grouped and at most two decimals shown, without padding: 1310.5 reads 1,310.5
    // in en_US. That locale is the second try, and QString::number the last.
    return formatNumberPattern(locale, QStringLiteral("#,##0.##"), price)
        .value_or(formatNumberPattern(QStringLiteral("en_US"), QStringLiteral("#,##0.##"), price).value_or(QString::number(price)));
}

// An empty list stands for every failure as well as for a reply without a usable quote; the caller
// cannot tell them apart, and only the log says more.
QCoro::Task<RatesOperations::QuoteList> RatesOperations::fetchTivranoBorsaQuotesNetwork()
{
    QPointer<RatesOperations> self(this);
    QuoteList quotes;
    try {
        BackendHttpRequest request;
        request.method = BackendHttpRequest::Method::Get;
        request.url = m_apiUri();
        // No address (pictures and tests that reach no network): nothing is sent.
        if (request.url.isEmpty())
            co_return QuoteList();
        request.timeoutMs = kTimeoutMs;
        request.maxReplyBytes = kMaxReplyBytes;
        const BackendHttpReply reply = co_await sendBackendRequest(std::move(request));
        if (reply.status >= 400) {
            qWarning().noquote() << QStringLiteral("Tivrano API request failed (%1): %2")
                                        .arg(reply.status)
                                        .arg(reply.body.left(kLoggedBodyChars));
            co_return QuoteList();
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body.toUtf8(), &error);
        // Thrown to reach the catch below, which logs it and returns the empty list.
        if (error.error != QJsonParseError::NoError)
            throw std::runtime_error(error.errorString().toStdString());
        if (!document.isArray())
            co_return QuoteList();
        for (const QVariant& element : document.array().toVariantList()) {
            // An element that is not an object is skipped, so it does not cost the rest of the
            // list.
            if (element.typeId() != QMetaType::QVariantMap)
                continue;
            TivranoBorsaQuote quote = TivranoBorsaQuote::fromJson(element.toMap());
            // One positive price is enough: sell 0 with buy 1310 is kept.
            if (quote.isActive && (quote.lastSell > 0 || quote.lastBuy > 0))
                quotes.push_back(std::move(quote));
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Tivrano API request error:" << e.what();
        co_return QuoteList();
    }
    // The language can no longer be asked for, so the list goes back unsorted.
    if (!self)
        co_return quotes;
    // The order is fixed now, in the language of this moment.
    const bool arabic = m_workshop.isArabicLanguage();
    // Quotes equal in both index and name keep the order of the reply.
    std::stable_sort(quotes.begin(), quotes.end(), [arabic](const TivranoBorsaQuote& a, const TivranoBorsaQuote& b) {
        if (a.priceIndex != b.priceIndex)
            return a.priceIndex < b.priceIndex;
        return a.localizedName(arabic) < b.localizedName(arabic);
    });
    co_return quotes;
}

// Holds its own reference to `read`, so the result can be delivered even after this object is
// gone.
QCoro::Task<void> RatesOperations::runRead(std::shared_ptr<Read> read)
{
    QPointer<RatesOperations> self(this);
    QuoteList result;
    try {
        result = co_await fetchTivranoBorsaQuotesNetwork();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Tivrano API request error:" << e.what();
    }
    if (self)
        --m_runningReads;
    read->finish(std::move(result));
}

void RatesOperations::applyQuotes(QuoteList quotes)
{
    // The list, its QML form and the time are all set before the first signal, so a slot never
    // sees new quotes with an old time.
    m_quotes = std::move(quotes);
    QVariantList published;
    published.reserve(qsizetype(m_quotes.size()));
    for (const TivranoBorsaQuote& quote : m_quotes)
        published.append(quote.toVariantMap());
    m_published = std::move(published);
    m_fetchedAtMs = Clock::instance().nowMs();
    Q_EMIT tivranoQuotesChanged();
    Q_EMIT tivranoQuotesFetchedAtMsChanged();
}

void RatesOperations::setPublicConfigLoader(std::function<QCoro::Task<void>(bool forceRefresh)> loader)
{
    m_loadConfig = std::move(loader);
}

void RatesOperations::openTivrano()
{
    if (m_loadConfig) {
        // The loader is passed as a parameter, which the coroutine's frame copies; a capture would
        // die with this temporary lambda. The quotes below do not wait for it.
        [](std::function<QCoro::Task<void>(bool)> load) -> QCoro::Task<void> {
            try {
                co_await load(false);
            } catch (const std::exception& e) {
                qWarning().noquote() << "Public configuration load error:" << e.what();
            }
        }(m_loadConfig);
    }
    startLoadingQuotes(false, false);
}

// Unlike openTivrano(), waits for the configuration first, so the gate is tested after that load.
// A failed load is logged and the quotes are still read.
QCoro::Task<void> RatesOperations::refreshTivrano()
{
    QPointer<RatesOperations> self(this);
    if (m_loadConfig) {
        try {
            co_await m_loadConfig(true);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Public configuration load error:" << e.what();
        }
    }
    if (self)
        co_await loadTivranoBorsaQuotes(true, true);
}

void RatesOperations::startRefreshingTivrano()
{
    [](RatesOperations* self) -> QCoro::Task<void> { co_await self->refreshTivrano(); }(this);
}

void RatesOperations::startLoadingQuotes(bool forceRefresh, bool notifyOnFailure)
{
    // Nobody awaits this task, so an exception has to be logged here.
    [](RatesOperations* self, bool force, bool notify) -> QCoro::Task<void> {
        try {
            co_await self->loadTivranoBorsaQuotes(force, notify);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Tivrano load error:" << e.what();
        }
    }(this, forceRefresh, notifyOnFailure);
}

QCoro::Task<void> RatesOperations::loadTivranoBorsaQuotes(bool forceRefresh, bool notifyOnFailure)
{
    // A closed gate clears the flag and the error but leaves quotes already held.
    if (!canShowTivranoSection()) {
        setIsLoadingTivranoQuotes(false);
        setTivranoQuotesError(QString());
        co_return;
    }
    const qint64 now = Clock::instance().nowMs();
    // An age of exactly kReuseMs still counts as fresh. A failed read does not move m_fetchedAtMs,
    // so the old list keeps ageing.
    const bool fresh = !m_quotes.empty() && now - m_fetchedAtMs <= kReuseMs;
    if (!forceRefresh && fresh)
        co_return;

    setIsLoadingTivranoQuotes(true);
    setTivranoQuotesError(QString());
    std::shared_ptr<Read> read = m_inFlight;
    // An unforced call shares the read in flight; a forced one starts its own, which later
    // unforced calls then join.
    if (forceRefresh || !read) {
        read = std::make_shared<Read>();
        read->serial = ++m_lastSerial;
        m_inFlight = read;
        // Counted before runRead() starts, since a QCoro task runs at once and, with an empty
        // address, ends inside that call.
        ++m_runningReads;
        runRead(read);
    }
    QPointer<RatesOperations> self(this);
    // A named awaiter: GCC 12 may destroy a temporary of a co_await operand twice, which would
    // drop the shared read one reference too many.
    Read::Awaiter awaiter{read};
    QuoteList result = co_await awaiter;
    if (!self)
        co_return;

    // An answer overtaken by a newer one that has already reached the screen is dropped, so a
    // slow old request never puts older quotes (or a stale failure) over newer ones.
    if (read->serial >= m_appliedSerial) {
        if (!result.empty()) {
            // With reads 1 and 2 overlapping, applying 2 sets the mark to 2 and answer 1 is
            // dropped. Had 2 failed, the mark would not move and 1 could still be shown. Callers
            // sharing a read have equal serials, so each passes.
            m_appliedSerial = read->serial;
            applyQuotes(std::move(result));
        } else {
            // Quotes already on screen stay; only the error text changes, and the notice is for
            // callers that asked for it.
            const QString message = tivranoOfflineMessage();
            setTivranoQuotesError(message);
            if (notifyOnFailure)
                m_workshop.showSnack(m_workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), message);
        }
    }
    // A forced call may have put a newer read here; clearing that one would make the next unforced
    // call send another request instead of joining it.
    if (m_inFlight == read)
        m_inFlight.reset();
    // Another request still running (a forced one that overtook this) keeps the flag up.
    if (m_runningReads == 0)
        setIsLoadingTivranoQuotes(false);
}
