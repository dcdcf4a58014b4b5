#pragma once

#include "core/page_state.h"
#include "core/workshop_controller.h"
#include "data/record_rows.h"
#include "data/retail_records.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>
#include <vector>

// How well a retail product matches a search (trimmed and lower-cased here): the
// code and the name weigh most, the category a little, the held product breaks ties.
int scoreRetailProduct(const RetailProductModel& product, const QString& query, bool held);

// The picker's filter and order over products prepared once per opening: each product's
// lower-cased fields are worked out when the list is given, never per keystroke.
class RetailProductRanking
{
public:
    void reset(RecordSpan<RetailProductModel> products, std::optional<qint64> heldId);
    // The positions of the products that pass `query`, best first, then by lower-cased name.
    std::vector<size_t> filtered(const QString& query) const;
    const std::vector<RetailProductModel>& products() const { return m_products; }
    std::optional<qint64> heldId() const { return m_heldId; }

private:
    struct Keys
    {
        QString name, sku, category;  // trimmed and lower-cased
        QString joined;               // name, SKU and category as stored, lower-cased
        QString sortName;             // lower-cased, not trimmed
    };
    int score(size_t i, const QString& q) const;
    std::vector<RetailProductModel> m_products;
    std::vector<Keys> m_keys;
    std::optional<qint64> m_heldId;
};

// The state behind RetailProductPicker: the products on offer (those with an id), the search
// text and the rows it gives. It reads only the list it is given and changes no data.
class RetailProductPickerState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    // The rows speak its language; the pages open with its lists.
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged REQUIRED)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int offeredCount READ offeredCount NOTIFY changed)

public:
    explicit RetailProductPickerState(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);

    // Starts a picking: an empty search over `products` less those without an id.
    void open(RecordSpan<RetailProductModel> products, std::optional<qint64> selectedProductId);
    // From QML: the workshop's retail products; `selectedProductId` 0 holds none.
    Q_INVOKABLE void openWithWorkshopProducts(double selectedProductId);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const;
    int offeredCount() const { return int(m_ranking.products().size()); }
    // The products as listed now, in order.
    std::vector<RetailProductModel> filteredProducts() const;
    // The offered product with `id`; none when it is not on offer.
    std::optional<RetailProductModel> offeredProduct(qint64 id) const;

Q_SIGNALS:
    void workshopChanged();
    void changed();

private:
    using PageState::tr;
    QPointer<WorkshopController> m_workshop;
    RetailProductRanking m_ranking;
    QString m_query;
    mutable std::optional<std::vector<size_t>> m_order;
};
