#pragma once

#include "core/page_state.h"
#include "inventory/inventory_operations.h"
#include "inventory/rules/product_location_rules.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

class ProductLocationLinkSheetState;

// The rows of the link sheet, read straight from the sheet's entries: several thousand
// products make no copies per keystroke.
class LocationLinkEntriesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { Name = Qt::UserRole, IsRetail, IsChosen, DetailText, StatusText, StatusTone, QuantityText, PriceText };
    explicit LocationLinkEntriesModel(ProductLocationLinkSheetState& sheet);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const;
    void reset();

Q_SIGNALS:
    void countChanged();

private:
    ProductLocationLinkSheetState& m_sheet;
    int m_count = 0;
};

// The state behind the link sheet of one location: the whole choice of spare parts and
// retail products (entries hidden by the search or a filter keep theirs), the list in its
// ranked order, and the save that hands the choice to replaceProductLocationLinks.
class ProductLocationLinkSheetState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString locationName READ locationName NOTIFY loaded)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY choiceChanged)
    Q_PROPERTY(QString footerText READ footerText NOTIFY choiceChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(LocationLinkEntriesModel* entries READ entries CONSTANT)

public:
    // Colour families of a status, named by what they mean; QML maps them to the theme.
    enum class Tone { Good = 0, Danger = 1, Caution = 2, Info = 3 };
    Q_ENUM(Tone)

    explicit ProductLocationLinkSheetState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    QString locationName() const { return m_location.name; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    int filter() const { return int(m_filter); }
    void setFilter(int filter);
    int selectedCount() const { return int(m_choice.size()); }
    QString footerText() const;
    bool isSaving() const { return m_saving; }
    LocationLinkEntriesModel* entries() { return &m_model; }

    // Fills the choice with the products the location holds now.
    Q_INVOKABLE void load(double locationId);
    Q_INVOKABLE void toggle(int row);
    // True when the links were stored; the sheet closes itself then and keeps the choice
    // otherwise.
    Q_INVOKABLE bool save();

    // What the rows show, for the model and the tests.
    const std::vector<const LocatedProduct*>& rows() const { return m_rows; }
    bool isChosen(const LocatedProduct& p) const { return m_choice.contains(p); }
    QString detailText(const LocatedProduct& p) const;
    QString statusText(const LocatedProduct& p) const;
    Tone statusTone(const LocatedProduct& p) const;
    QString priceText(const LocatedProduct& p) const;

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void queryChanged();
    void filterChanged();
    void choiceChanged();
    void isSavingChanged();
    void saved();

private:
    // The products and their search keys again, after a reload or a language change.
    void rebuild() override;
    void rebuildRows();
    using PageState::tr;

    QPointer<InventoryOperations> m_operations;
    ProductLocationModel m_location;
    QString m_query;
    LocationLinkFilter m_filter = LocationLinkFilter::All;
    LocationLinkChoice m_choice;
    bool m_saving = false;
    std::vector<LocatedProduct> m_products;
    std::vector<const LocatedProduct*> m_rows;
    LocationLinkEntriesModel m_model{*this};
};
