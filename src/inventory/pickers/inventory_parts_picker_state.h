#pragma once

#include "core/page_state.h"
#include "core/workshop_controller.h"
#include "data/inventory_records.h"
#include "data/record_rows.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <span>
#include <vector>

// Ranks a stock item for a search: the name and stock code weigh most, an item in stock a
// little, an already chosen one (multi picker) a little more while searching.
int scoreInventoryPart(const InventoryItemModel& item, const QString& query, bool selected, bool multi);
// The offered items (those with an id) that pass the stock filter (0 all, 1 in stock, 2 low
// stock) and contain the query, best first.
std::vector<InventoryItemModel> filterInventoryParts(RecordSpan<InventoryItemModel> offered,
                                                     const QString& query, int stockFilter,
                                                     const QSet<qint64>& selectedIds, bool multi);

// The state of the spare-part pickers: search, stock filter and the chosen ids. The multi
// picker ticks several parts; the single one marks the part the caller chose already and
// gives back the one tapped. It reads only the list it is given and changes no data.
class InventoryPartsPickerState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    // The rows speak its language; the pages open with its lists.
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged REQUIRED)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int stockFilter READ stockFilter WRITE setStockFilter NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int offeredCount READ offeredCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(double selectedCostTotal READ selectedCostTotal NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(bool multi READ multi NOTIFY changed)

public:
    explicit InventoryPartsPickerState(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);

    // Starts a picking: empty search, every item, the caller's ids (above 0) chosen.
    void open(RecordSpan<InventoryItemModel> items, const std::vector<qint64>& selectedIds);
    // The single picker: `initiallySelectedId` (0: none) is marked, never ranked higher.
    void openSingle(RecordSpan<InventoryItemModel> items, qint64 initiallySelectedId);
    // From QML: the workshop's stock list and the ids chosen so far.
    Q_INVOKABLE void openWithWorkshopStock(const QVariantList& selectedIds);
    Q_INVOKABLE void openSingleWithWorkshopStock(double initiallySelectedId);
    bool multi() const { return m_multi; }

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    int stockFilter() const { return m_stockFilter; }
    void setStockFilter(int filter);
    QVariantList rows() const;
    int offeredCount() const { return int(m_offered.size()); }
    int selectedCount() const { return int(m_selectedIds.size()); }
    double selectedCostTotal() const;
    bool canConfirm() const { return !m_selectedIds.isEmpty(); }

    Q_INVOKABLE void toggleItem(double id);
    // The chosen offered items in the caller's order.
    std::vector<InventoryItemModel> selectedItems() const;
    Q_INVOKABLE QVariantList selectedItemIds() const;

Q_SIGNALS:
    void workshopChanged();
    void changed();

private:
    using PageState::tr;
    QPointer<WorkshopController> m_workshop;
    std::vector<InventoryItemModel> m_offered;
    QSet<qint64> m_selectedIds;
    QString m_query;
    int m_stockFilter = 0;
    bool m_multi = true;
};
