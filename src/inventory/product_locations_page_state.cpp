/*
 * Turns the store's locations and products into four counts and two lists of display rows.
 * rebuild() refreshes the counts, then the flattened products, then both lists, while a change to
 * one query redoes only the list it filters. The location query lives in the operations object and
 * comes back through its signal; the product query is kept here. m_finderRows points into
 * m_products, so rebuildFinder() has to run whenever the products are replaced. The delete flow is
 * split into a check, a question and the deletion, which the caller runs in that order.
 */
#include "inventory/product_locations_page_state.h"

#include "core/workshop_controller.h"
#include "inventory/location_texts.h"

namespace {

// RowsModel numbers the roles by their position here and looks values up by name, so each name
// must match a key that rebuildLocations() inserts; a misspelt one reads as an empty value.
const QByteArrayList kLocationRoles{"locationId", "name",        "codeText",   "description",
                                    "isActive",   "linkedCount", "statusText", "linkedText"};
const QByteArrayList kFinderRoles{"name",         "isRetail",   "kindLabel",   "barcodeText",  "quantityText",
                                  "priceLabel",   "priceText",  "hasLocation", "locationId",   "locationLabel"};

} // namespace

ProductLocationsPageState::ProductLocationsPageState(QObject* parent)
    : PageState(parent), m_locations(kLocationRoles), m_finder(kFinderRoles)
{
}

void ProductLocationsPageState::setOperations(InventoryOperations* operations)
{
    if (!watchOperations(m_operations, operations, &ProductLocationsPageState::operationsChanged))
        return;
    // Without this, a previous operations object would go on refreshing the page. On the first
    // call the connection is still empty and disconnecting it does nothing.
    disconnect(m_query);
    if (m_operations) {
        // The finder does not depend on this query, so only the locations are redone, and before
        // the signal, so that its handlers find the new rows. Passing this as context ends the
        // connection with the page.
        m_query = connect(m_operations, &InventoryOperations::productLocationSearchQueryChanged, this, [this] {
            rebuildLocations();
            Q_EMIT locationQueryChanged();
        });
    }
    rebuild();
}

QString ProductLocationsPageState::locationQuery() const
{
    return m_operations ? m_operations->productLocationSearchQuery() : QString();
}

void ProductLocationsPageState::setLocationQuery(const QString& query)
{
    // Only forwards the text: the rows and locationQueryChanged follow from the signal connected
    // in setOperations().
    if (m_operations)
        m_operations->setProductLocationSearchQuery(query);
}

void ProductLocationsPageState::setProductQuery(const QString& query)
{
    if (m_productQuery == query)
        return;
    m_productQuery = query;
    // Runs before the signal, so handlers that react to the new query already see its results.
    rebuildFinder();
    Q_EMIT productQueryChanged();
}

void ProductLocationsPageState::rebuild()
{
    if (!m_operations)
        return;
    const WorkshopController& w = m_operations->workshop();
    m_allCount = int(w.lists().stock().productLocations().size());
    m_activeCount = m_operations->locations().activeProductLocationCount();
    m_linkedCount = m_operations->locations().linkedProductsCount();
    m_withoutCount = m_operations->locations().productsWithoutLocationCount();
    Q_EMIT figuresChanged();
    // The lower-cased search texts are made here, once per reload, never per keystroke.
    m_products = locatedProducts(w.lists().stock().inventoryItems(), w.lists().retail().retailProducts(), w.lists().stock().productLocations(), m_operations->locations().noLocationText());
    rebuildLocations();
    rebuildFinder();
}

void ProductLocationsPageState::rebuildLocations()
{
    if (!m_operations)
        return;
    const WorkshopController& w = m_operations->workshop();
    std::vector<QVariantMap> rows;
    for (const ProductLocationModel& l : m_operations->locations().filteredProductLocations()) {
        const int linked = m_operations->locations().productLocationLinkedCount(l.id);
        QVariantMap row;
        // QML numbers are doubles, which hold whole numbers exactly up to 2^53; the invokable
        // methods cast the id back to qint64. A location without an id is given 0.
        row.insert(QStringLiteral("locationId"), double(l.id.value_or(0)));
        row.insert(QStringLiteral("name"), l.name);
        row.insert(QStringLiteral("codeText"), LocationTexts::codeText(w, l.code));
        row.insert(QStringLiteral("description"), l.description.trimmed());
        row.insert(QStringLiteral("isActive"), l.isActive);
        row.insert(QStringLiteral("linkedCount"), linked);
        row.insert(QStringLiteral("statusText"), l.isActive ? tr(QStringLiteral("فعال"), QStringLiteral("Active"))
                                                            : tr(QStringLiteral("غير فعال"), QStringLiteral("Inactive")));
        row.insert(QStringLiteral("linkedText"), tr(QStringLiteral("المنتجات المرتبطة"), QStringLiteral("Linked products"))
                                                     + QStringLiteral(": ") + QString::number(linked));
        rows.push_back(std::move(row));
    }
    m_locations.setRows(std::move(rows));
}

void ProductLocationsPageState::rebuildFinder()
{
    if (!m_operations)
        return;
    // A blank query trims to an empty one and yields no rows, in step with isFinding().
    m_finderRows = findLocatedProducts(m_products, m_productQuery.trimmed().toLower());
    std::vector<QVariantMap> rows;
    rows.reserve(m_finderRows.size());
    for (const LocatedProduct* p : m_finderRows)
        rows.push_back(LocationTexts::productRow(m_operations->workshop(), *p));
    m_finder.setRows(std::move(rows));
}

bool ProductLocationsPageState::confirmDeleteAllowed(double locationId)
{
    if (!m_operations)
        return false;
    // One linked product is enough to refuse; the notice is shown from here, so the caller only
    // has to stop on false.
    if (m_operations->locations().productLocationLinkedCount(qint64(locationId)) >= 1) {
        m_operations->workshop().showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                           tr(QStringLiteral("لا يمكن حذف الموقع قبل نقل المنتجات المرتبطة به."),
                                              QStringLiteral("Move linked products before deleting this location.")),
                                           false);
        return false;
    }
    return true;
}

QString ProductLocationsPageState::deleteQuestion(double locationId) const
{
    const ProductLocationModel* l = m_operations ? m_operations->locations().productLocationById(qint64(locationId)) : nullptr;
    // If the location is gone by now, the question shows an empty pair of quotes instead of
    // failing.
    const QString quoted = QLatin1Char('"') + (l ? l->name : QString()) + QLatin1Char('"');
    return tr(QStringLiteral("سيتم حذف %1 من مواقع المنتجات. متابعة؟"),
              QStringLiteral("%1 will be deleted from product locations. Continue?"))
        .arg(quoted);
}

bool ProductLocationsPageState::deleteLocation(double locationId)
{
    if (!m_operations)
        return false;
    const ProductLocationModel* l = m_operations->locations().productLocationById(qint64(locationId));
    if (!l)
        return false;
    // The copy keeps the argument independent of the pointer, which need not outlive a change to
    // the stored locations.
    const ProductLocationModel location = *l;
    return m_operations->locations().deleteProductLocation(location);
}

void ProductLocationsPageState::printLabel(double locationId)
{
    if (!m_operations)
        return;
    if (const ProductLocationModel* l = m_operations->locations().productLocationById(qint64(locationId))) {
        const ProductLocationModel location = *l;
        m_operations->locations().printProductLocationLabel(location);
    }
}
