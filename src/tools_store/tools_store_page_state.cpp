/*
 * Keeps the tools store page in step with the signed-in account: it fetches the store, splits the
 * reply into lists and decides which screen shows. A sign-in queues one load. The reply to a load
 * or to the country setup goes through applyStoreData, which fills the services, banners,
 * categories and catalog, and refilter turns the catalog and the filter into model rows. The
 * sections read and change this same state, and signals tell views when to read again. Both
 * requests are coroutines that the page may not outlive, so after the wait they test a guarded
 * pointer before touching a member.
 */
#include "tools_store/tools_store_page_state.h"

#include "cloud/vendor_client/backend_errors.h"
#include "core/countries.h"
#include "core/workshop_controller.h"
#include "platform/timer.h"
#include "tools_store/tools_store_account.h"
#include "tools_store/tools_store_deposit.h"
#include "tools_store/tools_store_order_sheet_state.h"
#include "tools_store/tools_store_orders.h"
#include "tools_store/tools_store_wallet.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

using nlohmann::ordered_json;

namespace {

// A missing key, a value that is not a boolean and a json that is not an object all count as
// false. The type test comes before get, which throws on a mismatch.
bool isTrue(const ordered_json& object, const char* key)
{
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// A failure of an awaited action as the code the screens keep.
QString failureCode(const std::exception_ptr& failure, const char* subject)
{
    // Rethrown so the catch clauses can sort it by type. They are tried in order, so the specific
    // types stand before std::exception. The last two clauses log and fall through to the general
    // code below.
    try {
        std::rethrow_exception(failure);
    } catch (const BackendTimeoutError&) {
        return QStringLiteral("request_timeout");
    } catch (const ToolsStoreRequestError& e) {
        return e.code();
    } catch (const std::exception& e) {
        qWarning().noquote() << QString::fromLatin1(subject) + QString::fromUtf8(e.what());
    } catch (...) {
        qWarning().noquote() << QString::fromLatin1(subject) + QStringLiteral("unknown error");
    }
    return QStringLiteral("request_failed");
}

} // namespace

// The model is given a callback to the service list instead of a copy, so it reads whatever
// m_services holds at that moment. Its texts likewise go through tr and follow the current
// client's language.
ToolsStorePageState::ToolsStorePageState(QObject* parent)
    : QObject(parent),
      m_storeData(),
      m_model(new ToolsStoreServicesModel([this]() -> const std::vector<ordered_json>& { return m_services; },
                                          [this](const QString& ar, const QString& en) { return tr(ar, en); },
                                          this)),
      m_account(new ToolsStoreAccount(*this))
{
}

ToolsStorePageState::~ToolsStorePageState() = default;

void ToolsStorePageState::setClient(ToolsStoreClient* client)
{
    if (m_client == client)
        return;
    // The old client's connections go first, otherwise its session changes would still drive this
    // page.
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_client = client;
    if (m_client) {
        m_connections.append(connect(m_client, &ToolsStoreClient::sessionChanged, this, &ToolsStorePageState::onSessionChanged));
        m_connections.append(connect(m_client, &ToolsStoreClient::applicationResumed, this,
                                     &ToolsStorePageState::checkPendingDeposit));
        m_connections.append(connect(&m_client->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                                     &ToolsStorePageState::emitLanguageChange));
    }
    Q_EMIT clientChanged();
    // Forgetting the earlier session makes a client that is already signed in count as newly
    // signed in, so its first load is queued. A null client takes the signed-out path instead.
    m_sessionSeen = false;
    onSessionChanged();
}

bool ToolsStorePageState::isSignedIn() const
{
    return m_client && m_client->isSignedIn();
}

QString ToolsStorePageState::tr(const QString& ar, const QString& en, const QString& ckb) const
{
    return m_client ? m_client->workshop().tr(ar, en, ckb) : en;
}

void ToolsStorePageState::emitLanguageChange()
{
    // Nothing is fetched again: the texts are built when read, so the signals are enough to have
    // them rebuilt in the new language.
    m_model->refreshTexts();
    Q_EMIT stateChanged();
    Q_EMIT filtersChanged();
    Q_EMIT servicesChanged();
    Q_EMIT categoriesChanged();
}

// --- the screens -------------------------------------------------------------------------------

int ToolsStorePageState::screen() const
{
    // The order of the tests matters. Loading and failure get their own screens only while there
    // is no data, so a failed refresh leaves the store visible. Before the queued first load
    // starts, no test matches and the empty store shows.
    if (!isSignedIn())
        return SignInGate;
    if (!m_storeData && m_loading)
        return FirstLoad;
    if (!m_storeData && !m_loadError.isEmpty())
        return LoadFailed;
    if (m_storeData && isTrue(*m_storeData, "setupRequired"))
        return CountrySetup;
    return Store;
}

bool ToolsStorePageState::canRefresh() const
{
    return isSignedIn() && !m_loading;
}

QString ToolsStorePageState::loadErrorMessage() const
{
    const auto [ar, en] = toolsStoreErrorMessage(m_loadError);
    return tr(ar, en);
}

void ToolsStorePageState::onSessionChanged()
{
    const bool signedIn = isSignedIn();
    // Only the step from signed out to signed in starts a load; a session change within the same
    // sign-in just emits stateChanged.
    const bool newlySignedIn = signedIn && !m_sessionSeen;
    m_sessionSeen = signedIn;
    if (!signedIn) {
        // Signed out: nothing of the account stays on screen, and nothing runs for it.
        m_bannerTimer.reset();
        m_account->signedOut();
        m_setupCountry.reset();
        m_loadError.clear();
        m_setupError.clear();
        dropStoreData();
    } else if (newlySignedIn) {
        scheduleInitialLoad();
    }
    Q_EMIT stateChanged();
}

void ToolsStorePageState::scheduleInitialLoad()
{
    // A load error also blocks the automatic load, so a failure is not retried until load is
    // called directly.
    if (m_storeData || m_loading || m_initialLoadScheduled || !m_loadError.isEmpty() || !isSignedIn())
        return;
    // Stops a second call from queueing another load before the first has run. The queued call is
    // tied to this object, so Qt drops it if the page is destroyed first.
    m_initialLoadScheduled = true;
    // After the frame that shows the empty store, once.
    QMetaObject::invokeMethod(this, [this] {
        m_initialLoadScheduled = false;
        load(false);
    }, Qt::QueuedConnection);
}

void ToolsStorePageState::dropStoreData()
{
    // With nothing held there is nothing to announce, so repeated signed-out notices do not reset
    // the views.
    if (!m_storeData && m_services.empty() && m_banners.empty() && m_categories.empty())
        return;
    m_storeData.reset();
    m_services.clear();
    m_banners.clear();
    m_categories.clear();
    m_catalog = ToolsStoreCatalog();
    m_bannerIndex = 0;
    // Runs after the catalog is emptied, so the model gets rows from the empty catalog. All the
    // fields are reset before the first signal, so no listener sees a mix of old and new.
    refilter();
    Q_EMIT dataChanged();
    Q_EMIT categoriesChanged();
    Q_EMIT filtersChanged();
    Q_EMIT bannerIndexChanged();
}

void ToolsStorePageState::load(bool forceRefresh)
{
    runLoad(forceRefresh);
}

QCoro::Task<void> ToolsStorePageState::runLoad(bool forceRefresh)
{
    // One load at a time. Without a client isSignedIn is false, so client is not null when it is
    // used below.
    if (m_loading || !isSignedIn())
        co_return;
    QPointer<ToolsStorePageState> self(this);
    QPointer<ToolsStoreClient> client = m_client;
    m_loading = true;
    ++m_homeRequests;
    m_loadError.clear();
    Q_EMIT stateChanged();

    ordered_json body = ordered_json::object();
    body["action"] = "home";
    if (forceRefresh)
        body["forceRefresh"] = true;
    std::optional<ordered_json> reply;
    // The failure is stored instead of handled in the catch, so that success and failure both pass
    // the self check before any member is touched.
    std::exception_ptr failure;
    try {
        auto request = client->post(std::move(body));
        reply = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;  // the page closed while the request ran
    m_loading = false;
    if (failure) {
        m_loadError = failureCode(failure, "Tools store load error: ");
    } else if (isSignedIn()) {
        // A reply for an account that signed out meanwhile is dropped.
        applyStoreData(std::move(*reply));
    }
    Q_EMIT stateChanged();
}






// Uses failureCode, which is visible only in this source file. It shares the load's pattern, but
// reports through m_setupError and keeps the chosen country after a failure, so the user can try
// again.
QCoro::Task<void> ToolsStoreSetupSection::runCompleteSetup()
{
    if (m_page.m_completingSetup || !m_page.m_client)
        co_return;
    if (!m_page.m_setupCountry) {
        m_page.m_setupError = QStringLiteral("country_required");
        Q_EMIT m_page.stateChanged();
        co_return;
    }
    // m_page is a plain reference and would dangle if the page closed during the request; this
    // pointer turns null instead.
    QPointer<ToolsStorePageState> self(&m_page);
    QPointer<ToolsStoreClient> client = m_page.m_client;
    m_page.m_completingSetup = true;
    m_page.m_setupError.clear();
    Q_EMIT m_page.stateChanged();

    ordered_json body = ordered_json::object();
    body["action"] = "setup";
    body["countryCode"] = m_page.m_setupCountry->toStdString();
    std::optional<ordered_json> reply;
    std::exception_ptr failure;
    try {
        auto request = client->post(std::move(body));
        reply = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_page.m_completingSetup = false;
    if (failure)
        m_page.m_setupError = failureCode(failure, "Tools store setup error: ");
    else if (m_page.isSignedIn())
        m_page.applyStoreData(std::move(*reply));
    Q_EMIT m_page.stateChanged();
}

void ToolsStorePageState::applyStoreData(ordered_json reply)
{
    // The whole reply is kept because screen, walletCurrency and emptyMessage read it later. A
    // member that is missing below is passed on as a null json.
    m_storeData = std::make_unique<ordered_json>(std::move(reply));
    const ordered_json& data = *m_storeData;
    m_services = toolsStoreMaps(data.contains("services") ? data.at("services") : ordered_json());
    m_banners = toolsStoreMaps(data.contains("banners") ? data.at("banners") : ordered_json());
    m_categories = toolsStoreCategories(data.contains("categories") ? data.at("categories") : ordered_json());
    m_catalog = ToolsStoreCatalog(data);
    // Reads m_storeData and m_banners, so it must come after both are set.
    configureBannerAutoPlay();
    // A chosen category that the new reply no longer has is cleared before refilter; the page then
    // goes back to "All" instead of filtering by an id without a tile.
    if (!m_filter.categoryId.isEmpty()
        && std::none_of(m_categories.begin(), m_categories.end(),
                        [this](const ToolsStoreCategory& c) { return c.id == m_filter.categoryId; }))
        m_filter.categoryId.clear();
    refilter();
    Q_EMIT dataChanged();
    Q_EMIT categoriesChanged();
    Q_EMIT filtersChanged();
    m_account->storeDataApplied();
    if (m_client)
        m_client->noteOrders(toolsStoreMember(*m_storeData, "orders"));
}

void ToolsStorePageState::replaceStoreMembers(const ordered_json& members)
{
    if (!m_storeData)
        m_storeData = std::make_unique<ordered_json>(ordered_json::object());
    // Replaces whole top-level members: passing only "wallet" swaps the wallet and leaves the
    // others. The lists taken from the reply, such as m_services, are not rebuilt.
    for (const auto& [key, value] : members.items())
        (*m_storeData)[key] = value;
    Q_EMIT dataChanged();
}

void ToolsStorePageState::configureBannerAutoPlay()
{
    m_bannerTimer.reset();
    m_bannerIndex = 0;
    Q_EMIT bannerIndexChanged();
    const int count = int(m_banners.size());
    // A single banner has nothing to move to, and the store is not shown during country setup, so
    // no timer starts.
    if (!m_storeData || isTrue(*m_storeData, "setupRequired") || count < 2)
        return;
    m_bannerTimer = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [this] {
        // Counted at each tick, as the list can change while the timer lives; the test also
        // prevents a modulo by zero. With three banners the index runs 0, 1, 2, 0.
        const int banners = int(m_banners.size());
        if (banners > 0)
            m_bannerSection.setBannerIndex((m_bannerIndex + 1) % banners);
    });
    m_bannerTimer->start(kBannerIntervalMs);
}


void ToolsStorePageState::checkPendingDeposit()
{
    m_account->checkDepositStatus();
}

void ToolsStorePageState::openService(int row)
{
    // A row counts the filtered and sorted rows, so it must be mapped to a position in m_services
    // first. The bounds test ignores a position that does not fit the list.
    const int position = m_model->servicePosition(row);
    if (position >= 0 && position < int(m_services.size()))
        m_account->openService(m_services[std::size_t(position)]);
}

// --- filters -----------------------------------------------------------------------------------

void ToolsStorePageState::refilter()
{
    m_model->setRows(filteredServices(m_catalog, m_filter));
    Q_EMIT servicesChanged();
}

void ToolsStorePageState::setSearch(const QString& text)
{
    if (text == m_filter.query)
        return;
    m_filter.query = text;
    Q_EMIT searchChanged();
    refilter();
}

void ToolsStorePageState::selectCategory(const QString& id)
{
    if (id == m_filter.categoryId)
        return;
    // An empty id is valid and selects "All".
    m_filter.categoryId = id;
    Q_EMIT filtersChanged();
    Q_EMIT categoriesChanged();
    refilter();
}

// Clears everything that can hide a service but keeps the sort order.
void ToolsStorePageState::showAll()
{
    m_filter.query.clear();
    m_filter.categoryId.clear();
    m_filter.minPrice.reset();
    m_filter.maxPrice.reset();
    Q_EMIT searchChanged();
    Q_EMIT filtersChanged();
    Q_EMIT categoriesChanged();
    refilter();
}










QString ToolsStorePageState::emptyTitle() const
{
    return m_filterSection.filtersActive() ? tr(QStringLiteral("لا توجد نتائج"), QStringLiteral("No results"))
                           : tr(QStringLiteral("الخدمات قيد التجهيز"), QStringLiteral("Services are being prepared"));
}

QString ToolsStorePageState::emptyMessage() const
{
    // An active filter is taken as the cause first, so the catalog warning shows only when nothing
    // narrows the list.
    if (m_filterSection.filtersActive())
        return tr(QStringLiteral("غيّر كلمة البحث أو اختر قسماً آخر."),
                  QStringLiteral("Change the search term or select another category."));
    const QString warning = m_storeData ? toolsStoreText(*m_storeData, "warning").trimmed() : QString();
    if (warning == u"catalog_refresh_failed")
        return tr(QStringLiteral("تعذر تحديث قائمة الخدمات مؤقتاً."),
                  QStringLiteral("The service catalog could not be refreshed temporarily."));
    return tr(QStringLiteral("ستظهر خدمات متجر الأدوات هنا عند اكتمال ربط المزود."),
              QStringLiteral("Tools Store services will appear here when provider setup is complete."));
}

QString ToolsStorePageState::walletCurrency() const
{
    // Falls back to USD when there is no reply, no wallet or a blank currency, so amounts can be
    // formatted before the store has loaded.
    if (!m_storeData || !m_storeData->contains("wallet"))
        return QStringLiteral("USD");
    const QString code = toolsStoreText(m_storeData->at("wallet"), "currency").trimmed();
    return code.isEmpty() ? QStringLiteral("USD") : code;
}

// --- banners and categories --------------------------------------------------------------------







// --- layout ------------------------------------------------------------------------------------



