#pragma once

#include "printing/stock_prints.h"
#include "promotions/engine/coupon_offers.h"
#include "retail/retail_catalogue.h"
#include "retail/retail_events.h"
#include "retail/retail_products.h"
#include "retail/retail_sales.h"
#include "retail/retail_suppliers.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;
class ScanFeedback;
class WorkshopController;

// The best coupon of a customer for an amount: the coupon, the amount it was worked out for
// and what it takes off.
using RetailCouponOffer = DiscountCouponOffer;

// Retail as the pages and the other features reach it: its parts (the sales, the catalogue,
// the products and the suppliers), what it announces, the prints and coupons it takes, the
// scan beep, and the products page's search kept past the page.
class RetailOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RetailOps)
    QML_SINGLETON
    // The products page's search and low-stock switch, kept here so that they outlive the page.
    Q_PROPERTY(QString retailProductSearchQuery READ retailProductSearchQuery WRITE setRetailProductSearchQuery NOTIFY retailProductSearchQueryChanged)
    Q_PROPERTY(bool retailLowStockOnly READ retailLowStockOnly WRITE setRetailLowStockOnly NOTIFY retailLowStockOnlyChanged)

public:
    explicit RetailOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~RetailOperations() override;

    static void setQmlInstance(RetailOperations* operations);
    static RetailOperations* qmlInstance();
    static RetailOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // What retail announces: the catalogue's changes (see RetailEvents).
    RetailEvents& events() { return m_events; }
    // The receipt, the shortage report and the label sheet (printing); null, each button
    // says it is not there yet.
    void setPrints(RetailPrints* prints) { m_prints = prints; }
    RetailPrints* prints() const { return m_prints; }
    // The address of the retail categories management page (settings); empty until that page
    // exists.
    void setCategoriesManagementPage(QString url) { m_categoriesManagementPage = std::move(url); }
    const QString& categoriesManagementPage() const { return m_categoriesManagementPage; }
    // The coupons the cashier offers: the engine's rules over the loaded coupons unless a test
    // gives its own (null: back to those). The use of an applied coupon is spent by the sale
    // itself, in its own commit.
    void setCouponOffers(const CouponOffers* offers);
    const CouponOffers& couponOffers() const { return *m_couponOffers; }

    RetailSales& sales() { return m_sales; }
    const RetailSales& sales() const { return m_sales; }
    RetailCatalogue& catalogue() { return m_catalogue; }
    const RetailCatalogue& catalogue() const { return m_catalogue; }
    RetailProducts& products() { return m_products; }
    RetailSuppliers& suppliers() { return m_suppliers; }
    const RetailSuppliers& suppliers() const { return m_suppliers; }
    // Drops every read derived from the lists; the next ask builds it afresh.
    void invalidate();

    // Started, never awaited; each reports its own outcome.
    void printRetailSaleReceipt(const RetailSaleModel& sale);
    // Asks for the products-and-sales page: the shell pushes it (retailBackofficePageRequested).
    Q_INVOKABLE void openRetailBackofficePage();
    Q_INVOKABLE void printCashierStockShortageReport();
    void openStockBarcodePrintSheet(const RetailProductModel& product);
    // The categories page's URL, or empty after the "not available yet" notice.
    Q_INVOKABLE QString retailCategoriesManagementPageUrl();
    // The products tab's rows for the kept search and low-stock switch.
    std::vector<RetailProductModel> filteredRetailProducts() const;
    // False after the notice when there is no product to buy for.
    Q_INVOKABLE bool canOpenPurchaseForm() const { return m_suppliers.canOpenPurchaseForm(); }

    void setScanFeedback(ScanFeedback* feedback) { m_scanFeedback = feedback; }
    // Loads the beep (the cashier's first showing) and plays it.
    Q_INVOKABLE void prepareScanFeedback();
    void playScanFeedback();

    // The products page's search and low-stock switch, kept here so that they outlive the page.
    QString retailProductSearchQuery() const { return m_retailProductSearchQuery; }
    void setRetailProductSearchQuery(const QString& value)
    {
        if (m_retailProductSearchQuery == value)
            return;
        m_retailProductSearchQuery = value;
        Q_EMIT retailProductSearchQueryChanged();
    }
    bool retailLowStockOnly() const { return m_retailLowStockOnly; }
    void setRetailLowStockOnly(bool value)
    {
        if (m_retailLowStockOnly == value)
            return;
        m_retailLowStockOnly = value;
        Q_EMIT retailLowStockOnlyChanged();
    }

Q_SIGNALS:
    void retailProductSearchQueryChanged();
    void retailLowStockOnlyChanged();
    // The loaded products, their locations or the language changed: the catalogue's reads
    // are stale.
    void catalogChanged();
    void retailBackofficePageRequested();

private:
    QString tr(const QString& ar, const QString& en) const;
    void notAvailable() const;

    WorkshopController& m_workshop;
    RetailEvents m_events;
    RetailSales m_sales;
    RetailCatalogue m_catalogue;
    RetailProducts m_products;
    RetailSuppliers m_suppliers;
    RetailPrints* m_prints = nullptr;
    QString m_categoriesManagementPage;
    std::unique_ptr<CouponOffers> m_loadedCouponOffers;
    const CouponOffers* m_couponOffers = nullptr;
    ScanFeedback* m_scanFeedback = nullptr;
    QString m_retailProductSearchQuery;
    bool m_retailLowStockOnly = false;
};
