#pragma once

#include "store/rules/store_catalog.h"
#include "store/rules/store_orders.h"
#include "store/store_design.h"
#include "store/store_rows_model.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class OnlineStoreOperations;
class QJSEngine;
class QQmlEngine;
class UrlOpener;
class WorkshopController;

// The store catalog's editing for the whole run: save and delete of banners, categories and
// products, the two store colours, the pictures picked for the design, and the rows of the
// admin page's tabs (categories, products, banners, orders) worked out once per change of
// what they show. Every catalog change writes the three catalog settings in one transaction
// and shows the new lists only once that is kept; then the store is published in the
// background.
class OnlineStoreCatalogOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StoreCatalogOps)
    QML_SINGLETON
    Q_PROPERTY(OnlineStoreRowsModel* categoryRows READ categoryRows CONSTANT)
    Q_PROPERTY(OnlineStoreRowsModel* productRows READ productRows CONSTANT)
    Q_PROPERTY(OnlineStoreRowsModel* bannerRows READ bannerRows CONSTANT)
    Q_PROPERTY(OnlineStoreRowsModel* orderRows READ orderRows CONSTANT)
    Q_PROPERTY(ProductsContent productsContent READ productsContent NOTIFY contentChanged)
    Q_PROPERTY(OrdersContent ordersContent READ ordersContent NOTIFY contentChanged)
    Q_PROPERTY(bool canAddBanner READ canAddBanner NOTIFY contentChanged)
    Q_PROPERTY(OnlineStoreDesign* design READ design CONSTANT)

public:
    enum class ProductsContent { StockEmpty, Rows, Empty };
    Q_ENUM(ProductsContent)
    enum class OrdersContent { Loading, Rows, Empty };
    Q_ENUM(OrdersContent)

    OnlineStoreCatalogOperations(WorkshopController& workshop, OnlineStoreOperations& store, UrlOpener* urlOpener,
                                 QObject* parent = nullptr);
    ~OnlineStoreCatalogOperations() override;

    static void setQmlInstance(OnlineStoreCatalogOperations* operations);
    static OnlineStoreCatalogOperations* qmlInstance();
    // Also registers the store's image provider with the engine that asks.
    static OnlineStoreCatalogOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The logo and the colours of the design tab.
    OnlineStoreDesign* design() const { return m_design; }
    WorkshopController& workshop() const { return m_workshop; }
    OnlineStoreOperations& store() const { return m_store; }

    // --- saves and deletes: true when the catalog was written --------------------------------
    bool saveOnlineStoreBanner(const OnlineStoreBannerModel& banner);
    bool deleteOnlineStoreBanner(const OnlineStoreBannerModel& banner);
    bool saveOnlineStoreCategory(const OnlineStoreCategoryModel& category);
    bool deleteOnlineStoreCategory(const OnlineStoreCategoryModel& category);
    bool saveOnlineStoreProduct(const OnlineStoreProductModel& product);
    bool deleteOnlineStoreProduct(const OnlineStoreProductModel& product);

    // The tabs' calls by record id (after their confirmation).
    Q_INVOKABLE bool deleteBanner(const QString& id);
    Q_INVOKABLE bool deleteCategory(const QString& id);
    Q_INVOKABLE bool deleteProduct(const QString& id);
    // A picked file becomes a new visible banner; notices when it cannot be read or prepared.
    Q_INVOKABLE bool addBannerFromFile(const QUrl& picked);
    // Opens the phone of an order: only its digits and a leading "+" make the "tel" link.
    Q_INVOKABLE bool openOrderPhone(const QString& phone);

    // --- lookups --------------------------------------------------------------------------------
    std::optional<OnlineStoreCategoryModel> categoryById(const QString& id) const;
    std::optional<OnlineStoreProductModel> productById(const QString& id) const;
    const RetailProductModel* retailProductById(std::optional<qint64> id) const;
    // The order total: the number in the workshop's number locale, a blank and the order's own
    // symbol (else its code); the number alone when it has neither.
    QString storeOrderMoney(const OnlineStoreOrderModel& order) const;
    // "name • Stock: n • price" of a retail product, as the sheets and rows show it.
    QString stockLine(const RetailProductModel& retail) const;

    OnlineStoreRowsModel* categoryRows() { return &m_categoryRows; }
    OnlineStoreRowsModel* productRows() { return &m_productRows; }
    OnlineStoreRowsModel* bannerRows() { return &m_bannerRows; }
    OnlineStoreRowsModel* orderRows() { return &m_orderRows; }
    ProductsContent productsContent() const;
    OrdersContent ordersContent() const;
    bool canAddBanner() const;

    // The "tel" link of a typed phone; empty when no digit is left.
    static QUrl telLink(const QString& phone);

Q_SIGNALS:
    void contentChanged();

private:
    bool persistCatalog(const std::vector<OnlineStoreBannerModel>& banners,
                        const std::vector<OnlineStoreCategoryModel>& categories,
                        const std::vector<OnlineStoreProductModel>& products);
    bool refuse(const QString& ar, const QString& en);
    void done(const QString& ar, const QString& en);
    void rebuildCatalogRows();
    void rebuildOrderRows();
    QString tr(const QString& ar, const QString& en) const;

    WorkshopController& m_workshop;
    OnlineStoreOperations& m_store;
    UrlOpener* m_urlOpener = nullptr;
    OnlineStoreRowsModel m_categoryRows;
    OnlineStoreRowsModel m_productRows;
    OnlineStoreRowsModel m_bannerRows;
    OnlineStoreRowsModel m_orderRows;
    OnlineStoreDesign* m_design;
};
