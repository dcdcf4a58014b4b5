#pragma once

#include "core/counted_list_model.h"
#include "core/page_state.h"
#include "inventory/suppliers/supplier_directory_state.h"
#include "retail/engine/retail_sale_figures.h"
#include "retail/retail_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The product cards of the products tab: positions of the filtered products in the loaded
// list, their texts made only when a visible delegate asks, so a search keystroke costs the
// filter over the prepared texts and one reset.
class RetailProductCardsModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        NameRole,
        SkuTextRole,
        CategoryTextRole,
        LocationTextRole,
        IsLowRole,
        BadgeTextRole,
        QuantityTextRole,
        MinTextRole,
        StockValueTextRole,
        CostTextRole,
        SellTextRole,
        SoldTextRole,
        MarginTextRole,
        MarginNegativeRole,
        NoteRole,
        DateTextRole,
    };

    explicit RetailProductCardsModel(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPositions(RetailOperations* operations, std::vector<size_t> positions);
    const std::vector<size_t>& positions() const { return m_positions; }

private:
    QPointer<RetailOperations> m_operations;
    std::vector<size_t> m_positions;
};

// The state behind RetailPosPage, the products-and-sales back office: the current tab, the
// four statistics, the filtered product cards and the 20 latest supplier purchases, rebuilt
// from the controller after every reload; the search text and the low-stock switch live in
// the controller, so they outlast the page.
class RetailPosPageState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool showsHeaderActions READ showsHeaderActions NOTIFY tabChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool lowStockOnly READ lowStockOnly WRITE setLowStockOnly NOTIFY lowStockOnlyChanged)
    Q_PROPERTY(int productCount READ productCount NOTIFY figuresChanged)
    Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY figuresChanged)
    Q_PROPERTY(QString todaySalesText READ todaySalesText NOTIFY figuresChanged)
    Q_PROPERTY(QString todayProfitText READ todayProfitText NOTIFY figuresChanged)
    Q_PROPERTY(bool todayProfitNegative READ todayProfitNegative NOTIFY figuresChanged)
    Q_PROPERTY(RetailProductCardsModel* products READ products CONSTANT)
    Q_PROPERTY(QVariantList recentPurchases READ recentPurchases NOTIFY figuresChanged)

public:
    enum Tab { ProductsTab = 0, SalesLogTab = 1 };
    Q_ENUM(Tab)
    static constexpr size_t kPurchaseRows = 20;

    explicit RetailPosPageState(QObject* parent = nullptr);

    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);
    int tab() const { return m_tab; }
    void setTab(int tab);
    bool showsHeaderActions() const { return m_tab == ProductsTab; }
    QString searchQuery() const;
    void setSearchQuery(const QString& query);
    bool lowStockOnly() const;
    void setLowStockOnly(bool on);
    int productCount() const { return m_productCount; }
    int lowStockCount() const { return m_lowStockCount; }
    QString todaySalesText() const { return m_todaySalesText; }
    QString todayProfitText() const { return m_todayProfitText; }
    bool todayProfitNegative() const { return m_todayProfitNegative; }
    RetailProductCardsModel* products() { return &m_products; }
    QVariantList recentPurchases() const { return m_recentPurchases; }

    // The deletion dialog's text; empty for a product no longer loaded.
    Q_INVOKABLE QString deleteQuestion(double productId) const;
    // Deletes after the dialog said yes; false when nothing was deleted.
    Q_INVOKABLE bool deleteProduct(double productId);
    Q_INVOKABLE void openBarcodeSheet(double productId);
    Q_INVOKABLE void printShortageReport();

    // For tests and the benchmark.
    // The parts of the page, each rebuilt after a reload of its own tables.
    enum Part { ProductsPart = 1, SalesPart = 2, PurchasesPart = 4, AllParts = 7 };
    void refreshProducts();
    void refreshPurchases();
    void refresh(int parts = AllParts);

Q_SIGNALS:
    void operationsChanged();
    void tabChanged();
    void searchQueryChanged();
    void lowStockOnlyChanged();
    void figuresChanged();

private:
    using PageState::tr;
    void rebuildAfter(const QStringList& reloaded) override;
    void retranslate() override;
    void forgetShownPurchases();

    QPointer<RetailOperations> m_operations;
    int m_tab = ProductsTab;
    int m_productCount = 0;
    int m_lowStockCount = 0;
    QString m_todaySalesText;
    QString m_todayProfitText;
    // The day the sales figures were summed for, from its first millisecond to its last.
    std::optional<RetailSaleFigures::Period> m_figuresDay;
    bool m_todayProfitNegative = false;
    RetailProductCardsModel m_products;
    QVariantList m_recentPurchases;
    // What each listed purchase row shows, with its row's texts: a row whose purchase shows
    // the same is taken again (a new purchase moves the others down a place) rather than
    // formatted anew. Forgotten when the language or the number, date or money format changes.
    struct ShownPurchase
    {
        QString productName;
        QString supplierName;
        qint64 quantity = 0;
        double unitCost = 0.0;
        qint64 purchasedAt = 0;
        QVariant row;
        bool shows(const RetailSupplierPurchaseModel& p) const
        {
            return quantity == p.quantity && unitCost == p.unitCost && purchasedAt == p.purchasedAt
                   && productName == p.productName && supplierName == p.supplierName;
        }
    };
    std::vector<ShownPurchase> m_shownPurchases;
    // The local day of the newest purchase whose date was formed, with that date's text: a
    // purchase of the same day (most new ones) takes the text instead of asking the C library
    // for the time zone again. Forgotten with the shown rows.
    std::optional<RetailSaleFigures::Period> m_dateTextDay;
    QString m_dateText;
    std::vector<QMetaObject::Connection> m_connections;
};

// The state behind RetailSuppliersManagementPage: the suppliers of the retail products.
class RetailSuppliersPageState : public SupplierDirectoryState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)

public:
    using SupplierDirectoryState::SupplierDirectoryState;
    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);

Q_SIGNALS:
    void operationsChanged();

private:
    using SupplierDirectoryState::tr;
    bool hasOperations() const override { return !m_operations.isNull(); }
    std::vector<InventorySupplierProfile> knownSuppliers() const override;
    bool addSupplier(const QString& name, const QString& phone) override;
    bool saveSupplier(const QString& newName, const QString& phone, const QString& currentName) override;
    bool removeSupplier(const QString& name) override;
    QString removalQuestion(const QString& name) const override;

    QPointer<RetailOperations> m_operations;
};
