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
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_client = client;
    if (m_client) {
        m_connections.append(connect(m_client, &ToolsStoreClient::sessionChanged, this, &ToolsStorePageState::onSessionChanged));
        m_connections.append(connect(m_client, &ToolsStoreClient::applicationResumed, this,
                                     &ToolsStorePageState::checkPendingDeposit));
        m_connections.append(connect(&m_client->workshop(), &WorkshopController::appLanguageChanged, this,
                                     &ToolsStorePageState::emitLanguageChange));
    }
    Q_EMIT clientChanged();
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
    m_model->refreshTexts();
    Q_EMIT stateChanged();
    Q_EMIT filtersChanged();
    Q_EMIT servicesChanged();
    Q_EMIT categoriesChanged();
}

// --- the screens -------------------------------------------------------------------------------

int ToolsStorePageState::screen() const
{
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
    if (m_storeData || m_loading || m_initialLoadScheduled || !m_loadError.isEmpty() || !isSignedIn())
        return;
    m_initialLoadScheduled = true;
    // After the frame that shows the empty store, once.
    QMetaObject::invokeMethod(this, [this] {
        m_initialLoadScheduled = false;
        load(false);
    }, Qt::QueuedConnection);
}

void ToolsStorePageState::dropStoreData()
{
    if (!m_storeData && m_services.empty() && m_banners.empty() && m_categories.empty())
        return;
    m_storeData.reset();
    m_services.clear();
    m_banners.clear();
    m_categories.clear();
    m_catalog = ToolsStoreCatalog();
    m_bannerIndex = 0;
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

void ToolsStorePageState::chooseSetupCountry(const QString& code)
{
    const QString trimmed = code.trimmed().toUpper();
    if (m_completingSetup || trimmed.isEmpty())
        return;
    m_setupCountry = trimmed;
    m_setupError.clear();
    Q_EMIT stateChanged();
}

QString ToolsStorePageState::setupCountryName() const
{
    if (!m_setupCountry)
        return tr(QStringLiteral("اختر الدولة"), QStringLiteral("Choose country"));
    const QString language = m_client ? m_client->workshop().appLanguage() : QStringLiteral("en");
    return localizedCountryName(language, countryFromCode(*m_setupCountry));
}

QString ToolsStorePageState::setupCountryFlag() const
{
    return m_setupCountry ? countryFromCode(*m_setupCountry).flag : QString();
}

QString ToolsStorePageState::setupErrorMessage() const
{
    if (m_setupError.isEmpty())
        return {};
    const auto [ar, en] = toolsStoreErrorMessage(m_setupError);
    return tr(ar, en);
}

void ToolsStorePageState::completeSetup()
{
    runCompleteSetup();
}

QCoro::Task<void> ToolsStorePageState::runCompleteSetup()
{
    if (m_completingSetup || !m_client)
        co_return;
    if (!m_setupCountry) {
        m_setupError = QStringLiteral("country_required");
        Q_EMIT stateChanged();
        co_return;
    }
    QPointer<ToolsStorePageState> self(this);
    QPointer<ToolsStoreClient> client = m_client;
    m_completingSetup = true;
    m_setupError.clear();
    Q_EMIT stateChanged();

    ordered_json body = ordered_json::object();
    body["action"] = "setup";
    body["countryCode"] = m_setupCountry->toStdString();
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
    m_completingSetup = false;
    if (failure)
        m_setupError = failureCode(failure, "Tools store setup error: ");
    else if (isSignedIn())
        applyStoreData(std::move(*reply));
    Q_EMIT stateChanged();
}

void ToolsStorePageState::applyStoreData(ordered_json reply)
{
    m_storeData = std::make_unique<ordered_json>(std::move(reply));
    const ordered_json& data = *m_storeData;
    m_services = toolsStoreMaps(data.contains("services") ? data.at("services") : ordered_json());
    m_banners = toolsStoreMaps(data.contains("banners") ? data.at("banners") : ordered_json());
    m_categories = toolsStoreCategories(data.contains("categories") ? data.at("categories") : ordered_json());
    m_catalog = ToolsStoreCatalog(data);
    configureBannerAutoPlay();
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
    if (!m_storeData || isTrue(*m_storeData, "setupRequired") || count < 2)
        return;
    m_bannerTimer = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [this] {
        const int banners = int(m_banners.size());
        if (banners > 0)
            setBannerIndex((m_bannerIndex + 1) % banners);
    });
    m_bannerTimer->start(kBannerIntervalMs);
}

void ToolsStorePageState::setBannerIndex(int index)
{
    if (index < 0 || index == m_bannerIndex)
        return;
    m_bannerIndex = index;
    Q_EMIT bannerIndexChanged();
}

void ToolsStorePageState::checkPendingDeposit()
{
    m_account->checkDepositStatus();
}

void ToolsStorePageState::openService(int row)
{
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
    m_filter.categoryId = id;
    Q_EMIT filtersChanged();
    Q_EMIT categoriesChanged();
    refilter();
}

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

bool ToolsStorePageState::applyFilters(int sort, const QString& minText, const QString& maxText)
{
    const std::optional<double> minimum = parseProductPrice(minText);
    const std::optional<double> maximum = parseProductPrice(maxText);
    const bool minimumReads = minText.trimmed().isEmpty() || minimum;
    const bool maximumReads = maxText.trimmed().isEmpty() || maximum;
    if (!minimumReads || !maximumReads || (minimum && *minimum < 0) || (maximum && *maximum < 0)
        || (minimum && maximum && *minimum > *maximum))
        return false;
    m_filter.sort = sort == 1 ? ToolsStoreProductSort::PriceDescending
                  : sort == 2 ? ToolsStoreProductSort::Name
                              : ToolsStoreProductSort::PriceAscending;
    m_filter.minPrice = minimum;
    m_filter.maxPrice = maximum;
    Q_EMIT filtersChanged();
    refilter();
    return true;
}

void ToolsStorePageState::resetFilters()
{
    m_filter.sort = ToolsStoreProductSort::PriceAscending;
    m_filter.minPrice.reset();
    m_filter.maxPrice.reset();
    Q_EMIT filtersChanged();
    refilter();
}

QString ToolsStorePageState::priceBoundText(bool maximum) const
{
    const std::optional<double>& bound = maximum ? m_filter.maxPrice : m_filter.minPrice;
    if (!bound)
        return {};
    return toolsStoreFormatAmount(*bound, walletCurrency()).remove(u',');
}

int ToolsStorePageState::priceBoundCount() const
{
    return (m_filter.minPrice ? 1 : 0) + (m_filter.maxPrice ? 1 : 0);
}

QStringList ToolsStorePageState::sortLabels() const
{
    return {tr(QStringLiteral("الأقل سعراً"), QStringLiteral("Lowest price")),
            tr(QStringLiteral("الأعلى سعراً"), QStringLiteral("Highest price")),
            tr(QStringLiteral("حسب الاسم"), QStringLiteral("Name"))};
}

QString ToolsStorePageState::sortButtonLabel() const
{
    const QString label = sortLabels().value(productSort());
    const int bounds = priceBoundCount();
    return bounds > 0 ? label + QStringLiteral(" · ") + QString::number(bounds) : label;
}

bool ToolsStorePageState::hasActiveCategory() const
{
    if (m_filter.categoryId.isEmpty())
        return false;
    return std::any_of(m_categories.begin(), m_categories.end(),
                       [this](const ToolsStoreCategory& c) { return c.id == m_filter.categoryId; });
}

QString ToolsStorePageState::activeCategoryName() const
{
    for (const ToolsStoreCategory& category : m_categories) {
        if (!m_filter.categoryId.isEmpty() && category.id == m_filter.categoryId)
            return category.name;
    }
    return {};
}

bool ToolsStorePageState::filtersActive() const
{
    return !m_filter.query.trimmed().isEmpty() || !m_filter.categoryId.isEmpty() || m_filter.minPrice || m_filter.maxPrice;
}

QString ToolsStorePageState::emptyTitle() const
{
    return filtersActive() ? tr(QStringLiteral("لا توجد نتائج"), QStringLiteral("No results"))
                           : tr(QStringLiteral("الخدمات قيد التجهيز"), QStringLiteral("Services are being prepared"));
}

QString ToolsStorePageState::emptyMessage() const
{
    if (filtersActive())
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
    if (!m_storeData || !m_storeData->contains("wallet"))
        return QStringLiteral("USD");
    const QString code = toolsStoreText(m_storeData->at("wallet"), "currency").trimmed();
    return code.isEmpty() ? QStringLiteral("USD") : code;
}

// --- banners and categories --------------------------------------------------------------------

QVariantList ToolsStorePageState::banners() const
{
    QVariantList list;
    for (const ordered_json& banner : m_banners)
        list.append(QVariantMap{{QStringLiteral("image"), toolsStoreBannerImage(banner, false)},
                                {QStringLiteral("desktopImage"), toolsStoreBannerImage(banner, true)}});
    return list;
}

double ToolsStorePageState::bannerRatio() const
{
    return toolsStoreBannerAspectRatio(m_banners.empty() ? ordered_json::object() : m_banners.front(), false);
}

double ToolsStorePageState::bannerDesktopRatio() const
{
    return toolsStoreBannerAspectRatio(m_banners.empty() ? ordered_json::object() : m_banners.front(), true);
}

int ToolsStorePageState::rootCategoryCount() const
{
    return int(rootCategories(m_categories).size());
}

QVariantList ToolsStorePageState::categoryTiles() const
{
    const QString selectedRoot = selectedRootCategoryId(m_categories, m_filter.categoryId);
    QVariantList tiles;
    tiles.append(QVariantMap{{QStringLiteral("id"), QString()},
                             {QStringLiteral("name"), tr(QStringLiteral("الكل"), QStringLiteral("All"))},
                             {QStringLiteral("imageUrl"), QString()},
                             {QStringLiteral("icon"), QStringLiteral("all")},
                             {QStringLiteral("accent"), toolsStoreAccentColor(0)},
                             {QStringLiteral("selected"), m_filter.categoryId.isEmpty()}});
    int position = 1;
    for (const ToolsStoreCategory& root : rootCategories(m_categories)) {
        tiles.append(QVariantMap{{QStringLiteral("id"), root.id},
                                 {QStringLiteral("name"), root.name},
                                 {QStringLiteral("imageUrl"), root.imageUrl},
                                 {QStringLiteral("icon"), root.depth == 0 ? QStringLiteral("root") : QStringLiteral("sub")},
                                 {QStringLiteral("accent"), toolsStoreAccentColor(position)},
                                 {QStringLiteral("selected"), !root.id.isEmpty() && root.id == selectedRoot}});
        ++position;
    }
    return tiles;
}

QVariantList ToolsStorePageState::subcategoryLevels() const
{
    const std::vector<ToolsStoreCategory> path = categoryPath(m_categories, m_filter.categoryId);
    QVariantList levels;
    for (int level = 0; level < int(path.size()); ++level) {
        const ToolsStoreCategory& parent = path[std::size_t(level)];
        const std::vector<ToolsStoreCategory> children = childCategories(m_categories, parent.id);
        if (children.empty())
            continue;
        const QString onPath = level + 1 < int(path.size()) ? path[std::size_t(level + 1)].id : QString();
        QVariantList chips;
        int position = 0;
        for (const ToolsStoreCategory& child : children) {
            QString countLine;
            if (child.serviceCount)
                countLine = tr(QString::number(*child.serviceCount) + QStringLiteral(" منتج"),
                               QString::number(*child.serviceCount) + QStringLiteral(" products"),
                               QString::number(*child.serviceCount) + QStringLiteral(" بەرهەم"));
            chips.append(QVariantMap{{QStringLiteral("id"), child.id},
                                     {QStringLiteral("name"), child.name},
                                     {QStringLiteral("imageUrl"), child.imageUrl},
                                     {QStringLiteral("countLine"), countLine},
                                     {QStringLiteral("hasChildren"), !childCategories(m_categories, child.id).empty()},
                                     {QStringLiteral("selected"), !onPath.isEmpty() && child.id == onPath},
                                     {QStringLiteral("accent"), toolsStoreAccentColor(position + level + 2)}});
            ++position;
        }
        const QString title = level == 0 ? tr(QStringLiteral("الأقسام الفرعية"), QStringLiteral("Subcategories"))
                                         : tr(QStringLiteral("ضمن ") + parent.name, QStringLiteral("Inside ") + parent.name,
                                              QStringLiteral("لەناو ") + parent.name);
        levels.append(QVariantMap{{QStringLiteral("title"), title},
                                  {QStringLiteral("count"), int(children.size())},
                                  {QStringLiteral("chips"), chips}});
    }
    return levels;
}

// --- layout ------------------------------------------------------------------------------------

double ToolsStorePageState::sideMargin(bool embedded, double width)
{
    if (isDesktopLayout(embedded, width))
        return 24;
    return std::max(16.0, (width - 1120) / 2);
}

int ToolsStorePageState::gridColumns(double width, bool desktop, bool wide)
{
    const double maxCell = desktop ? 340 : wide ? 360 : 600;
    // As many columns as keep every cell within its widest, gaps of 14 between them.
    return std::max(1, int(std::ceil(width / (maxCell + 14))));
}

bool ToolsStorePageState::stripOverflows(int entries, double width, bool desktop)
{
    const double tile = desktop ? 106 : 78;
    const double gap = desktop ? 12 : 10;
    const double needed = entries * tile + std::max(0, entries - 1) * gap;
    return needed - width > 1;
}
