/*
 * Lets the user choose which products belong to one location and stores the choice in one go.
 * rebuild() flattens the store's records into m_products, load() fills m_choice from the stored
 * links, and rebuildRows() filters and ranks the products into m_rows, which the list model reads
 * live through the sheet. A new query, filter or choice passes through rebuildRows() again and
 * resets the model. m_rows points into m_products, so replacing the products must be followed at
 * once by new rows. Operations must be set before load(), and load() must find its location before
 * save() will act.
 */
#include "inventory/product_location_link_sheet_state.h"

#include "core/workshop_controller.h"
#include "inventory/location_texts.h"

#include <QtCore/QDebug>

#include <algorithm>

// Keeps the reference and reads nothing through it: the sheet creates this model as its own last
// member while its constructor is still running.
LocationLinkEntriesModel::LocationLinkEntriesModel(ProductLocationLinkSheetState& sheet) : m_sheet(sheet) {}

int LocationLinkEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sheet.rows().size());
}

int LocationLinkEntriesModel::count() const
{
    return int(m_sheet.rows().size());
}

QVariant LocationLinkEntriesModel::data(const QModelIndex& index, int role) const
{
    const auto& rows = m_sheet.rows();
    if (!index.isValid() || index.row() >= int(rows.size()))
        return {};
    const LocatedProduct& p = *rows[size_t(index.row())];
    switch (role) {
    case Name: return p.name;
    case IsRetail: return p.isRetail;
    // Choice and status are worked out on each read and never cached here, so a view shows a
    // toggle only because reset() makes it read again.
    case IsChosen: return m_sheet.isChosen(p);
    case DetailText: return m_sheet.detailText(p);
    case StatusText: return m_sheet.statusText(p);
    case StatusTone: return int(m_sheet.statusTone(p));
    case QuantityText: return QStringLiteral("×") + QString::number(p.quantity);
    case PriceText: return m_sheet.priceText(p);
    default: return {};
    }
}

QHash<int, QByteArray> LocationLinkEntriesModel::roleNames() const
{
    return {{Name, "name"},
            {IsRetail, "isRetail"},
            {IsChosen, "isChosen"},
            {DetailText, "detailText"},
            {StatusText, "statusText"},
            {StatusTone, "statusTone"},
            {QuantityText, "quantityText"},
            {PriceText, "priceText"}};
}

void LocationLinkEntriesModel::reset()
{
    beginResetModel();
    endResetModel();
    // m_count is the count last announced, so a toggle that merely reorders 40 rows resets the
    // model without emitting countChanged.
    if (m_count != count()) {
        m_count = count();
        Q_EMIT countChanged();
    }
}

ProductLocationLinkSheetState::ProductLocationLinkSheetState(QObject* parent) : PageState(parent) {}

void ProductLocationLinkSheetState::setOperations(InventoryOperations* operations)
{
    if (watchOperations(m_operations, operations, &ProductLocationLinkSheetState::operationsChanged))
        rebuild();
}

void ProductLocationLinkSheetState::load(double locationId)
{
    // Clearing first means that an unknown id, or one of 0 or less, leaves an empty choice and no
    // location id, and save() then refuses.
    m_location = ProductLocationModel();
    m_choice = {};
    if (m_operations && locationId > 0) {
        if (const ProductLocationModel* stored = m_operations->locations().productLocationById(qint64(locationId)))
            m_location = *stored;
    }
    if (m_operations && m_location.id) {
        for (const InventoryItemModel& i : m_operations->workshop().lists().stock().inventoryItems()) {
            if (i.id && i.locationId == m_location.id)
                m_choice.items.insert(*i.id);
        }
        for (const RetailProductModel& p : m_operations->workshop().lists().retail().retailProducts()) {
            if (p.id && p.locationId == m_location.id)
                m_choice.products.insert(*p.id);
        }
    }
    Q_EMIT loaded();
    Q_EMIT choiceChanged();
    // The products stay as rebuild() left them; the rows are redone because chosen ones rank
    // first.
    rebuildRows();
}

void ProductLocationLinkSheetState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    rebuildRows();
}

void ProductLocationLinkSheetState::setFilter(int filter)
{
    // Numbers outside the range land on the nearest filter: -1 becomes 0 and 9 becomes 3.
    const auto f = LocationLinkFilter(std::clamp(filter, 0, 3));
    if (m_filter == f)
        return;
    m_filter = f;
    Q_EMIT filterChanged();
    rebuildRows();
}

QString ProductLocationLinkSheetState::footerText() const
{
    // The size covers the whole choice, including picks that the current query or filter hides.
    if (m_choice.size() == 0)
        return tr(QStringLiteral("اضغط على أي منتج لربطه بهذا الموقع"), QStringLiteral("Tap any product to link it here"));
    return tr(QStringLiteral("المحدد لهذا الموقع: "), QStringLiteral("Selected for this location: "))
        + QString::number(m_choice.size());
}

// The choice holds ids rather than pointers, so picks not yet saved survive the replacement of
// m_products.
void ProductLocationLinkSheetState::rebuild()
{
    if (!m_operations)
        return;
    const WorkshopController& w = m_operations->workshop();
    // The lower-cased search keys are built here, once per reload; a keystroke only compares.
    m_products = locatedProducts(w.lists().stock().inventoryItems(), w.lists().retail().retailProducts(), w.lists().stock().productLocations(), m_operations->locations().noLocationText());
    rebuildRows();
}

void ProductLocationLinkSheetState::rebuildRows()
{
    // The search keys are lower case, so the query must be too: "  Pump " searches for "pump".
    m_rows = locationLinkEntries(m_products, m_choice, m_filter, m_query.trimmed().toLower());
    m_model.reset();
}

void ProductLocationLinkSheetState::toggle(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // The row number refers to the present m_rows, so the pick is flipped before rebuildRows()
    // reorders them; afterwards the same number may mean another product.
    m_choice.toggle(*m_rows[size_t(row)]);
    Q_EMIT choiceChanged();
    rebuildRows();
}

QString ProductLocationLinkSheetState::detailText(const LocatedProduct& p) const
{
    if (!m_operations)
        return {};
    const WorkshopController& w = m_operations->workshop();
    const QString category = p.category.trimmed();
    return LocationTexts::kindLabel(w, p.isRetail) + QStringLiteral(" • ") + LocationTexts::barcodeText(w, p.sku)
        + QStringLiteral(" • ")
        + (category.isEmpty() ? tr(QStringLiteral("غير مصنف"), QStringLiteral("Uncategorized")) : category);
}

QString ProductLocationLinkSheetState::statusText(const LocatedProduct& p) const
{
    // With location 5 open, a chosen product stored at 3 reads "Will move from" and its present
    // label; without the pick it reads "Current:" and the same label.
    switch (locationLinkStatus(p, isChosen(p), m_location.id.value_or(0))) {
    case LocationLinkStatus::LinkedHere: return tr(QStringLiteral("مربوط بهذا الموقع"), QStringLiteral("Linked to this location"));
    case LocationLinkStatus::WillLink:
        return tr(QStringLiteral("سيتم ربطه بهذا الموقع"), QStringLiteral("Will be linked to this location"));
    case LocationLinkStatus::WillMove: return tr(QStringLiteral("سينتقل من "), QStringLiteral("Will move from ")) + p.locationLabel;
    case LocationLinkStatus::WillUnlink:
        return tr(QStringLiteral("سيتم إزالة الربط عند الحفظ"), QStringLiteral("Will be unlinked when saved"));
    case LocationLinkStatus::Unassigned: return tr(QStringLiteral("غير مربوط بموقع"), QStringLiteral("No location assigned"));
    case LocationLinkStatus::Elsewhere: return tr(QStringLiteral("حالياً: "), QStringLiteral("Current: ")) + p.locationLabel;
    }
    return {};
}

ProductLocationLinkSheetState::Tone ProductLocationLinkSheetState::statusTone(const LocatedProduct& p) const
{
    // Uses the same status as statusText(), so colour and wording agree; a new status needs a case
    // in both.
    switch (locationLinkStatus(p, isChosen(p), m_location.id.value_or(0))) {
    case LocationLinkStatus::LinkedHere:
    case LocationLinkStatus::WillLink:
    case LocationLinkStatus::WillMove: return Tone::Good;
    case LocationLinkStatus::WillUnlink: return Tone::Danger;
    case LocationLinkStatus::Unassigned: return Tone::Caution;
    case LocationLinkStatus::Elsewhere: return Tone::Info;
    }
    return Tone::Info;
}

QString ProductLocationLinkSheetState::priceText(const LocatedProduct& p) const
{
    if (!m_operations)
        return {};
    const WorkshopController& w = m_operations->workshop();
    return LocationTexts::priceLabel(w, p.isRetail) + QStringLiteral(": ") + w.regional()->formatMoney(p.price);
}

bool ProductLocationLinkSheetState::save()
{
    if (!m_operations || m_saving || !m_location.id)
        return false;
    // Sorted copies make the input of the call independent of the order in which the sets iterate.
    std::vector<qint64> items(m_choice.items.begin(), m_choice.items.end());
    std::vector<qint64> products(m_choice.products.begin(), m_choice.products.end());
    std::sort(items.begin(), items.end());
    std::sort(products.begin(), products.end());
    // Set before the signal and the call, so a second save() started from within either one
    // returns false.
    m_saving = true;
    Q_EMIT isSavingChanged();
    bool ok = false;
    try {
        ok = m_operations->locations().replaceProductLocationLinks(items, m_location, products);
    } catch (const std::exception& e) {
        // ok is still false here, so the saving flag is cleared below, saved() is not emitted and
        // the choice remains for another try.
        qWarning().noquote() << "Saving location links failed:" << e.what();
    }
    m_saving = false;
    Q_EMIT isSavingChanged();
    if (ok)
        Q_EMIT saved();
    return ok;
}
