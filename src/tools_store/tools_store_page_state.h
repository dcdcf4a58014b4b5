#pragma once

#include "tools_store/rules/tools_store_catalog.h"
#include "tools_store/tools_store_client.h"
#include "tools_store/tools_store_services_model.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class Timer;
class ToolsStoreAccount;

// Everything the tools store page shows: which screen (the sign-in gate, the first load, its
// error, the country setup, the store), the last `home` or `setup` reply kept whole, the
// catalog filters and the banner timer. The reply's texts are lower-cased once when it
// arrives, so that a keystroke only filters.
class ToolsStorePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("tools_store/tools_store_account.h")
    Q_PROPERTY(ToolsStoreClient* client READ client WRITE setClient NOTIFY clientChanged REQUIRED)
    // The wallet, orders and deposits.
    Q_PROPERTY(ToolsStoreAccount* account READ account CONSTANT)
    // --- the screen ---------------------------------------------------------------------------
    Q_PROPERTY(int screen READ screen NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY stateChanged)
    Q_PROPERTY(QString loadErrorMessage READ loadErrorMessage NOTIFY stateChanged)
    // --- the country setup --------------------------------------------------------------------
    Q_PROPERTY(QString setupCountryCode READ setupCountryCode NOTIFY stateChanged)
    Q_PROPERTY(QString setupCountryName READ setupCountryName NOTIFY stateChanged)
    Q_PROPERTY(QString setupCountryFlag READ setupCountryFlag NOTIFY stateChanged)
    Q_PROPERTY(QString setupErrorMessage READ setupErrorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool completingSetup READ completingSetup NOTIFY stateChanged)
    Q_PROPERTY(bool canCompleteSetup READ canCompleteSetup NOTIFY stateChanged)
    // --- the catalog --------------------------------------------------------------------------
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId WRITE selectCategory NOTIFY filtersChanged)
    Q_PROPERTY(int productSort READ productSort NOTIFY filtersChanged)
    Q_PROPERTY(int priceBoundCount READ priceBoundCount NOTIFY filtersChanged)
    Q_PROPERTY(QString sortButtonLabel READ sortButtonLabel NOTIFY filtersChanged)
    Q_PROPERTY(QStringList sortLabels READ sortLabels NOTIFY filtersChanged)
    Q_PROPERTY(QString activeCategoryName READ activeCategoryName NOTIFY filtersChanged)
    Q_PROPERTY(bool hasActiveCategory READ hasActiveCategory NOTIFY filtersChanged)
    Q_PROPERTY(ToolsStoreServicesModel* services READ services CONSTANT)
    Q_PROPERTY(int serviceCount READ serviceCount NOTIFY servicesChanged)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY servicesChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY servicesChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY servicesChanged)
    Q_PROPERTY(QString walletCurrency READ walletCurrency NOTIFY dataChanged)
    // --- banners and categories ---------------------------------------------------------------
    // Per banner: image, desktopImage (the picture of each layout).
    Q_PROPERTY(QVariantList banners READ banners NOTIFY dataChanged)
    Q_PROPERTY(double bannerRatio READ bannerRatio NOTIFY dataChanged)
    Q_PROPERTY(double bannerDesktopRatio READ bannerDesktopRatio NOTIFY dataChanged)
    Q_PROPERTY(int bannerIndex READ bannerIndex WRITE setBannerIndex NOTIFY bannerIndexChanged)
    // "All" and the root categories: id, name, imageUrl, icon ("all", "root", "sub"), accent,
    // selected.
    Q_PROPERTY(QVariantList categoryTiles READ categoryTiles NOTIFY categoriesChanged)
    Q_PROPERTY(int rootCategoryCount READ rootCategoryCount NOTIFY categoriesChanged)
    // Per level: title, count, chips (id, name, imageUrl, countLine, hasChildren, selected,
    // accent).
    Q_PROPERTY(QVariantList subcategoryLevels READ subcategoryLevels NOTIFY categoriesChanged)

public:
    enum Screen { SignInGate, FirstLoad, LoadFailed, CountrySetup, Store };
    Q_ENUM(Screen)

    static constexpr qint64 kBannerIntervalMs = 6000;

    explicit ToolsStorePageState(QObject* parent = nullptr);
    ~ToolsStorePageState() override;

    ToolsStoreClient* client() const { return m_client; }
    void setClient(ToolsStoreClient* client);
    ToolsStoreAccount* account() const { return m_account; }

    int screen() const;
    bool loading() const { return m_loading; }
    bool canRefresh() const;
    QString loadErrorMessage() const;
    QString loadError() const { return m_loadError; }

    QString setupCountryCode() const { return m_setupCountry.value_or(QString()); }
    QString setupCountryName() const;
    QString setupCountryFlag() const;
    QString setupErrorMessage() const;
    QString setupError() const { return m_setupError; }
    bool completingSetup() const { return m_completingSetup; }
    // How many `home` requests this state has sent.
    int homeRequests() const { return m_homeRequests; }
    bool canCompleteSetup() const { return m_setupCountry && !m_completingSetup; }

    QString search() const { return m_filter.query; }
    void setSearch(const QString& text);
    QString selectedCategoryId() const { return m_filter.categoryId; }
    Q_INVOKABLE void selectCategory(const QString& id);
    int productSort() const { return int(m_filter.sort); }
    std::optional<double> minPrice() const { return m_filter.minPrice; }
    std::optional<double> maxPrice() const { return m_filter.maxPrice; }
    int priceBoundCount() const;
    QString sortButtonLabel() const;
    QStringList sortLabels() const;
    QString activeCategoryName() const;
    bool hasActiveCategory() const;
    ToolsStoreServicesModel* services() const { return m_model; }
    int serviceCount() const { return m_model->rowCount(); }
    bool filtersActive() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString walletCurrency() const;

    QVariantList banners() const;
    double bannerRatio() const;
    double bannerDesktopRatio() const;
    int bannerIndex() const { return m_bannerIndex; }
    void setBannerIndex(int index);
    QVariantList categoryTiles() const;
    int rootCategoryCount() const;
    QVariantList subcategoryLevels() const;

    // The store data as the last reply gave it (null while none is held).
    const nlohmann::ordered_json* storeData() const { return m_storeData.get(); }
    // Replaces these members of the store data (made empty first when none is held), as a
    // wallet or orders refresh does; the catalog and the timers stay.
    void replaceStoreMembers(const nlohmann::ordered_json& members);

    // --- actions ------------------------------------------------------------------------------
    // The `home` action; ignored while one runs or while signed out.
    Q_INVOKABLE void load(bool forceRefresh = false);
    QCoro::Task<void> runLoad(bool forceRefresh);
    // The country the picker gave (an ISO code); ignored while the setup request runs.
    Q_INVOKABLE void chooseSetupCountry(const QString& code);
    Q_INVOKABLE void completeSetup();
    QCoro::Task<void> runCompleteSetup();
    Q_INVOKABLE void clearSearch() { setSearch(QString()); }
    Q_INVOKABLE void clearCategory() { selectCategory(QString()); }
    // Empties the search, the category and both price bounds; the order stays.
    Q_INVOKABLE void showAll();
    // The filter sheet's Apply: false (nothing changed) when the range is not valid.
    Q_INVOKABLE bool applyFilters(int sort, const QString& minText, const QString& maxText);
    Q_INVOKABLE void resetFilters();
    // A bound as the sheet's field starts: the amount in the wallet currency without commas.
    Q_INVOKABLE QString priceBoundText(bool maximum) const;
    // The card's tap; the order dialog opens from here.
    Q_INVOKABLE void openService(int row);
    // On the application's return: the status of a deposit being awaited.
    void checkPendingDeposit();

    // The layout of the catalog by the page's width.
    Q_INVOKABLE static bool isDesktopLayout(bool embedded, double width) { return embedded && width >= 900; }
    Q_INVOKABLE static bool isWideLayout(double width) { return width >= 620; }
    Q_INVOKABLE static double sideMargin(bool embedded, double width);
    Q_INVOKABLE static int gridColumns(double width, bool desktop, bool wide);
    Q_INVOKABLE static bool stripOverflows(int entries, double width, bool desktop);

Q_SIGNALS:
    void clientChanged();
    void stateChanged();
    void searchChanged();
    void filtersChanged();
    void servicesChanged();
    void dataChanged();
    void categoriesChanged();
    void bannerIndexChanged();

private:
    bool isSignedIn() const;
    void onSessionChanged();
    void scheduleInitialLoad();
    void dropStoreData();
    void applyStoreData(nlohmann::ordered_json reply);
    void configureBannerAutoPlay();
    void refilter();
    void emitLanguageChange();
    QString tr(const QString& ar, const QString& en, const QString& ckb = QString()) const;

    QPointer<ToolsStoreClient> m_client;
    QList<QMetaObject::Connection> m_connections;
    std::unique_ptr<nlohmann::ordered_json> m_storeData;
    std::vector<nlohmann::ordered_json> m_services;
    std::vector<nlohmann::ordered_json> m_banners;
    std::vector<ToolsStoreCategory> m_categories;
    ToolsStoreCatalog m_catalog;
    ToolsStoreFilter m_filter;
    ToolsStoreServicesModel* m_model = nullptr;
    ToolsStoreAccount* m_account = nullptr;
    std::unique_ptr<Timer> m_bannerTimer;
    int m_bannerIndex = 0;
    QString m_loadError;
    std::optional<QString> m_setupCountry;
    QString m_setupError;
    bool m_loading = false;
    bool m_initialLoadScheduled = false;
    // Whether the last session change found the account signed in: the first load follows a
    // sign-in, not every change of the cloud's busy flag.
    bool m_sessionSeen = false;
    int m_homeRequests = 0;
    bool m_completingSetup = false;
};
