#pragma once

#include "tools_store/rules/tools_store_catalog.h"
#include "tools_store/tools_store_client.h"
#include "tools_store/tools_store_page_sections.h"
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
    // --- the catalog --------------------------------------------------------------------------
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId WRITE selectCategory NOTIFY filtersChanged)
    Q_PROPERTY(ToolsStoreServicesModel* services READ services CONSTANT)
    Q_PROPERTY(int serviceCount READ serviceCount NOTIFY servicesChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY servicesChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY servicesChanged)
    Q_PROPERTY(QString walletCurrency READ walletCurrency NOTIFY dataChanged)
    // --- the sections, each read by name (`state.filters.sortLabels`) -------------------------
    Q_PROPERTY(ToolsStoreSetupSection* setup READ setup CONSTANT)
    Q_PROPERTY(ToolsStoreFilterSection* filters READ filters CONSTANT)
    Q_PROPERTY(ToolsStoreCategorySection* categories READ categories CONSTANT)
    Q_PROPERTY(ToolsStoreBannerSection* carousel READ carousel CONSTANT)
    Q_PROPERTY(ToolsStoreLayoutSection* layout READ layout CONSTANT)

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

    // How many `home` requests this state has sent.
    int homeRequests() const { return m_homeRequests; }

    QString search() const { return m_filter.query; }
    void setSearch(const QString& text);
    QString selectedCategoryId() const { return m_filter.categoryId; }
    Q_INVOKABLE void selectCategory(const QString& id);
    ToolsStoreServicesModel* services() const { return m_model; }
    int serviceCount() const { return m_model->rowCount(); }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString walletCurrency() const;

    ToolsStoreSetupSection* setup() { return &m_setupSection; }
    ToolsStoreFilterSection* filters() { return &m_filterSection; }
    ToolsStoreCategorySection* categories() { return &m_categorySection; }
    ToolsStoreBannerSection* carousel() { return &m_bannerSection; }
    ToolsStoreLayoutSection* layout() { return &m_layoutSection; }

    // The store data as the last reply gave it (null while none is held).
    const nlohmann::ordered_json* storeData() const { return m_storeData.get(); }
    // Replaces these members of the store data (made empty first when none is held), as a
    // wallet or orders refresh does; the catalog and the timers stay.
    void replaceStoreMembers(const nlohmann::ordered_json& members);

    // --- actions ------------------------------------------------------------------------------
    // The `home` action; ignored while one runs or while signed out.
    Q_INVOKABLE void load(bool forceRefresh = false);
    QCoro::Task<void> runLoad(bool forceRefresh);
    Q_INVOKABLE void clearSearch() { setSearch(QString()); }
    Q_INVOKABLE void clearCategory() { selectCategory(QString()); }
    // Empties the search, the category and both price bounds; the order stays.
    Q_INVOKABLE void showAll();
    // The card's tap; the order dialog opens from here.
    Q_INVOKABLE void openService(int row);
    // On the application's return: the status of a deposit being awaited.
    void checkPendingDeposit();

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
    friend class ToolsStorePageSection;
    friend class ToolsStoreSetupSection;
    friend class ToolsStoreFilterSection;
    friend class ToolsStoreCategorySection;
    friend class ToolsStoreBannerSection;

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
    ToolsStoreSetupSection m_setupSection{*this};
    ToolsStoreFilterSection m_filterSection{*this};
    ToolsStoreCategorySection m_categorySection{*this};
    ToolsStoreBannerSection m_bannerSection{*this};
    ToolsStoreLayoutSection m_layoutSection{*this};
};
