/*
 * Turns the loaded retail lists into what the back office and supplier pages show. Table reloads
 * come in through rebuildAfter(), which picks the parts to rebuild and hands them to refresh(); a
 * new language or number format first drops the kept purchase texts and then refreshes everything.
 * The search text and low-stock switch are written to RetailOperations, whose change signals come
 * back to refilter the cards. The cards hold positions in the loaded list, so they have to be set
 * again whenever that list changes. The supplier page's state forwards its work to the operations'
 * suppliers.
 */
#include "retail/retail_pos_page_state.h"

#include "core/workshop_controller.h"
#include "inventory/rules/spare_parts_rules.h"
#include "platform/clock.h"
#include "retail/engine/retail_sale_figures.h"

RetailProductCardsModel::RetailProductCardsModel(QObject* parent) : CountedListModel(parent) {}

// QML delegates bind to these names, so renaming one here means changing the delegates too.
QHash<int, QByteArray> RetailProductCardsModel::roleNames() const
{
    return {{ProductIdRole, "productId"},       {NameRole, "name"},
            {SkuTextRole, "skuText"},           {CategoryTextRole, "categoryText"},
            {LocationTextRole, "locationText"}, {IsLowRole, "isLow"},
            {BadgeTextRole, "badgeText"},       {QuantityTextRole, "quantityText"},
            {MinTextRole, "minText"},           {StockValueTextRole, "stockValueText"},
            {CostTextRole, "costText"},         {SellTextRole, "sellText"},
            {SoldTextRole, "soldText"},         {MarginTextRole, "marginText"},
            {MarginNegativeRole, "marginNegative"}, {NoteRole, "note"},
            {DateTextRole, "dateText"}};
}

QVariant RetailProductCardsModel::data(const QModelIndex& index, int role) const
{
    if (!holdsRow(index) || !m_operations)
        return {};
    const WorkshopController& w = m_operations->workshop();
    const size_t position = m_positions[size_t(index.row())];
    // Positions can be older than the list: after a reload that shortens it, a delegate may ask
    // before setPositions() has run again. Such a row gives an empty value instead of reading past
    // the end.
    if (position >= w.lists().retail().retailProducts().size())
        return {};
    const RetailProductModel& p = w.lists().retail().retailProducts()[position];
    const auto tr = [&w](const char16_t* ar, const char16_t* en) {
        return w.tr(QString::fromUtf16(ar), QString::fromUtf16(en));
    };
    const QString colon = QStringLiteral(": ");
    const bool low = RetailSaleFigures::isLowStock(p);
    switch (role) {
    case ProductIdRole:
        // QML numbers are doubles, which hold whole ids exactly up to 2^53. A product without an
        // id gives 0.
        return double(p.id.value_or(0));
    case NameRole:
        return p.name;
    case SkuTextRole:
        return p.sku.trimmed().isEmpty() ? tr(u"بدون SKU", u"No SKU") : QStringLiteral("SKU: ") + p.sku.trimmed();
    case CategoryTextRole:
        return p.category.trimmed().isEmpty() ? QString() : tr(u"التصنيف", u"Category") + colon + p.category.trimmed();
    case LocationTextRole:
        return p.locationId ? tr(u"موقع المنتج", u"Product location") + colon + m_operations->catalogue().productLocationLabel(p.locationId)
                            : QString();
    case IsLowRole:
        return low;
    case BadgeTextRole:
        return low ? tr(u"نقص", u"Low") : tr(u"جيد", u"Good");
    case QuantityTextRole:
        return tr(u"الكمية: ", u"Qty: ") + QString::number(p.quantity);
    case MinTextRole:
        return tr(u"الحد الأدنى: ", u"Min: ") + QString::number(p.minQuantity);
    case StockValueTextRole:
        // Valued at the selling price, not the cost: 4 pieces that cost 8 and sell at 12.5 show
        // 50. The cast makes the product a double before it is formatted.
        return w.regional()->formatMoney(double(p.quantity) * p.sellPrice);
    case CostTextRole:
        return tr(u"تكلفة", u"Cost") + colon + w.regional()->formatMoney(p.costPrice);
    case SellTextRole:
        return tr(u"بيع", u"Sell") + colon + w.regional()->formatMoney(p.sellPrice);
    case SoldTextRole:
        return tr(u"مباع", u"Sold") + colon + QString::number(m_operations->sales().soldUnitsForRetailProduct(p.id));
    case MarginTextRole:
        return tr(u"ربح الوحدة", u"Unit margin") + colon + w.regional()->formatMoney(p.sellPrice - p.costPrice);
    case MarginNegativeRole:
        return p.sellPrice - p.costPrice < 0;
    case NoteRole:
        return p.note.trimmed();
    case DateTextRole:
        return w.regional()->formatDateTimeFromMillis(p.updatedAt);
    default:
        return {};
    }
}

void RetailProductCardsModel::setPositions(RetailOperations* operations, std::vector<size_t> positions)
{
    // The row count is read before the call, while the vector is still full; the lambda then moves
    // it into place as part of the reset, so views do not see new positions under the old row
    // count.
    resetRows(positions.size(), [&] {
        m_operations = operations;
        m_positions = std::move(positions);
    });
}

RetailPosPageState::RetailPosPageState(QObject* parent) : PageState(parent) {}

// Collects the parts as bits, so tables that share a part cause one rebuild of it. A reload of
// retail_sales and retail_sale_items gives 2 | 1 = 3: products and sales are refreshed and the
// purchases stay. The sale lines count as products because the cards show units sold.
void RetailPosPageState::rebuildAfter(const QStringList& reloaded)
{
    // Each part of the page follows its own tables: an expense, a ticket or a part sale
    // leaves it as it is.
    int parts = 0;
    for (const QString& t : reloaded) {
        if (t == QLatin1String("retail_products") || t == QLatin1String("product_locations")
            || t == QLatin1String("retail_sale_items") || t == QLatin1String("retail_sale_return_items"))
            parts |= ProductsPart;
        else if (t == QLatin1String("retail_sales") || t == QLatin1String("retail_sale_returns"))
            parts |= SalesPart;
        else if (t == QLatin1String("retail_supplier_purchases"))
            parts |= PurchasesPart;
    }
    // Past midnight "today" is another day, whatever the reload read. The day's bounds are
    // kept: telling the local date asks the C library for the time zone each time.
    const qint64 now = Clock::instance().nowMs();
    // An empty day means the sales figures have not been summed yet, and they are then due as
    // well.
    if (!m_figuresDay || !m_figuresDay->contains(now))
        parts |= SalesPart;
    if (parts)
        refresh(parts);
}

void RetailPosPageState::retranslate()
{
    // The kept rows hold finished texts and are matched by the purchase's values alone, so without
    // this they would be taken again in the old language.
    forgetShownPurchases();
    refresh();
}

void RetailPosPageState::forgetShownPurchases()
{
    m_shownPurchases.clear();
    m_dateTextDay.reset();
    m_dateText.clear();
}

void RetailPosPageState::setOperations(RetailOperations* operations)
{
    if (!watchOperations(m_operations, operations, &RetailPosPageState::operationsChanged))
        return;
    // The old connections go before new ones are made; otherwise the former operations would go on
    // refreshing this page.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (m_operations) {
        WorkshopController* w = &m_operations->workshop();
        m_connections.push_back(connect(w, &WorkshopController::numberDateLocaleChanged, this, [this] {
            forgetShownPurchases();
            refresh();
        }));
        m_connections.push_back(connect(m_operations, &RetailOperations::retailProductSearchQueryChanged, this, [this] {
            // The cards are refiltered before the page's own signal, so a handler of
            // searchQueryChanged already finds the new rows.
            refreshProducts();
            Q_EMIT searchQueryChanged();
        }));
        m_connections.push_back(connect(m_operations, &RetailOperations::retailLowStockOnlyChanged, this, [this] {
            refreshProducts();
            Q_EMIT lowStockOnlyChanged();
        }));
    }
    refresh();
}

void RetailPosPageState::setTab(int tab)
{
    // A value other than SalesLogTab falls back to the products tab: 7 becomes 0.
    const int next = tab == SalesLogTab ? SalesLogTab : ProductsTab;
    if (m_tab == next)
        return;
    m_tab = next;
    Q_EMIT tabChanged();
}

QString RetailPosPageState::searchQuery() const
{
    return m_operations ? m_operations->retailProductSearchQuery() : QString();
}

// Nothing is stored or signalled here. The setter in RetailOperations ignores an equal text, and
// otherwise its signal runs the connection made in setOperations(), which refilters and announces
// the change.
void RetailPosPageState::setSearchQuery(const QString& query)
{
    if (m_operations)
        m_operations->setRetailProductSearchQuery(query);
}

bool RetailPosPageState::lowStockOnly() const
{
    return m_operations && m_operations->retailLowStockOnly();
}

void RetailPosPageState::setLowStockOnly(bool on)
{
    if (m_operations)
        m_operations->setRetailLowStockOnly(on);
}

// Replaces the cards only. The product and low-stock counts cover the whole list whatever the
// filter, so a search leaves them alone and figuresChanged is not needed.
void RetailPosPageState::refreshProducts()
{
    if (!m_operations)
        return;
    m_products.setPositions(m_operations, m_operations->catalogue().filteredRetailProductPositions(m_operations->retailProductSearchQuery(),
                                                                                      m_operations->retailLowStockOnly()));
}

// The parts are independent bits, and the statistics and purchases share one signal, sent once
// after the chosen parts are done so that bindings read a finished set.
void RetailPosPageState::refresh(int parts)
{
    if (!m_operations)
        return;
    const WorkshopController& w = m_operations->workshop();
    if (parts & ProductsPart) {
        refreshProducts();
        m_productCount = int(w.lists().retail().retailProducts().size());
        // Read from the products tab's order, which the catalogue keeps low first: a sale does
        // not walk every product again for the count.
        m_lowStockCount = m_operations->catalogue().lowStockCount();
    }
    if (parts & SalesPart) {
        // The day is brought up to date together with the figures, since rebuildAfter() compares
        // the clock with it to tell whether they still belong to today.
        RetailSaleFigures::keptPeriod(m_figuresDay, Clock::instance().nowMs(), &RetailSaleFigures::todayBounds);
        const RetailSales::PeriodFigures today = m_operations->sales().todayRetailFigures();
        m_todaySalesText = w.regional()->formatMoney(today.revenue);
        m_todayProfitText = w.regional()->formatMoney(today.profit);
        m_todayProfitNegative = today.profit < 0;
    }
    if (parts & PurchasesPart)
        refreshPurchases();
    Q_EMIT figuresChanged();
}

// Needs the operations to be set, which refresh() checks before calling. It sends no signal
// itself; refresh() does that afterwards.
void RetailPosPageState::refreshPurchases()
{
    const WorkshopController& w = m_operations->workshop();
    const QString colon = QStringLiteral(": ");
    m_recentPurchases.clear();
    // The list is kept newest purchase first (equal times: the later row first), the order
    // the page shows: its first rows are the latest, and the rest is never looked at.
    const auto& purchases = w.lists().retail().retailSupplierPurchases();
    std::vector<ShownPurchase> shown;
    shown.reserve(kPurchaseRows);
    // The shown rows are looked through from just after the last one taken: a new purchase
    // pushes the others down by one, so the next row is mostly the very next one looked at.
    size_t next = 0;
    const auto dateText = [&](qint64 ms, bool newest) {
        if (m_dateTextDay && m_dateTextDay->contains(ms))
            return m_dateText;
        const QString text = w.regional()->formatDateTimeFromMillis(ms);
        if (newest && !text.isEmpty()) {
            const RetailSaleFigures::Period day = RetailSaleFigures::todayBounds(ms);
            if (day.contains(ms)) {
                m_dateTextDay = day;
                m_dateText = text;
            }
        }
        return text;
    };
    for (size_t i = 0; i < purchases.size() && i < kPurchaseRows; ++i) {
        const RetailSupplierPurchaseModel& p = purchases[i];
        // A row shown before with the same texts is taken again: a new purchase formats one
        // row, not every row below it.
        QVariant row;
        // With A, B, C shown and N bought, the list starts N, A, B. N is compared with all three
        // and formatted; A then matches at once and moves next to 1, where B matches at once. The
        // remainder wraps the search round to the start, and with no shown rows the loop does not
        // run, so there is no division by zero.
        for (size_t k = 0; k < m_shownPurchases.size(); ++k) {
            const size_t at = (next + k) % m_shownPurchases.size();
            if (m_shownPurchases[at].shows(p)) {
                row = m_shownPurchases[at].row;
                next = at + 1;
                break;
            }
        }
        // A default QVariant is invalid, which here means that no shown row matched.
        if (!row.isValid()) {
            row = QVariantMap{
                {QStringLiteral("name"), p.productName},
                {QStringLiteral("supplierLine"), tr(QStringLiteral("المورد"), QStringLiteral("Supplier")) + colon + p.supplierName},
                {QStringLiteral("quantityLine"), tr(QStringLiteral("كمية"), QStringLiteral("Qty")) + colon
                                                     + QString::number(p.quantity) + QStringLiteral(" • ")
                                                     + w.regional()->formatMoney(double(p.quantity) * p.unitCost)},
                {QStringLiteral("dateText"), dateText(p.purchasedAt, i == 0)}};
        }
        // The row is appended before it is moved into the shown list; the other way round the page
        // would get an emptied value.
        m_recentPurchases.append(row);
        shown.push_back({p.productName, p.supplierName, p.quantity, p.unitCost, p.purchasedAt, std::move(row)});
    }
    // Replaced only after the loop, because each purchase is matched against the rows of the
    // previous refresh.
    m_shownPurchases = std::move(shown);
}

QString RetailPosPageState::deleteQuestion(double productId) const
{
    const RetailProductModel* p = m_operations ? m_operations->catalogue().retailProductById(qint64(productId)) : nullptr;
    if (!p)
        return {};
    // The name goes in after the sentence is chosen, and arg() does not look again at text it has
    // inserted, so a name containing %1 stays as typed.
    const QString quoted = QStringLiteral("\"%1\"").arg(p->name);
    return tr(QStringLiteral("سيتم حذف %1 من مخزون البيع. هل تريد المتابعة؟"),
              QStringLiteral("%1 will be deleted from sales inventory. Continue?"))
        .arg(quoted);
}

bool RetailPosPageState::deleteProduct(double productId)
{
    const RetailProductModel* p = m_operations ? m_operations->catalogue().retailProductById(qint64(productId)) : nullptr;
    if (!p)
        return false;
    // The pointer leads into loaded data, so the deletion gets a copy that stays valid even if the
    // list is replaced during the call.
    const RetailProductModel copy = *p;
    return m_operations->products().deleteRetailProduct(copy);
}

void RetailPosPageState::openBarcodeSheet(double productId)
{
    const RetailProductModel* p = m_operations ? m_operations->catalogue().retailProductById(qint64(productId)) : nullptr;
    if (!p)
        return;
    const RetailProductModel copy = *p;
    m_operations->openStockBarcodePrintSheet(copy);
}

void RetailPosPageState::printShortageReport()
{
    if (m_operations)
        m_operations->printCashierStockShortageReport();
}

// Rebuilds the directory only when the operations really changed; setting the same ones again does
// nothing.
void RetailSuppliersPageState::setOperations(RetailOperations* operations)
{
    if (watchOperations(m_operations, operations, &RetailSuppliersPageState::operationsChanged))
        rebuild();
}

// This and the three writes below use m_operations unchecked, so they may be called only while
// hasOperations() is true.
std::vector<InventorySupplierProfile> RetailSuppliersPageState::knownSuppliers() const
{
    return m_operations->suppliers().knownRetailSuppliers();
}

bool RetailSuppliersPageState::addSupplier(const QString& name, const QString& phone)
{
    return m_operations->suppliers().addRetailSupplierProfile(name, phone);
}

// The current name finds the supplier to change, as the new name may differ from it.
bool RetailSuppliersPageState::saveSupplier(const QString& newName, const QString& phone, const QString& currentName)
{
    return m_operations->suppliers().saveRetailSupplierProfile(newName, phone, currentName);
}

bool RetailSuppliersPageState::removeSupplier(const QString& name)
{
    return m_operations->suppliers().deleteRetailSupplierProfile(name);
}

QString RetailSuppliersPageState::removalQuestion(const QString& name) const
{
    const QString quoted = QStringLiteral("\"%1\"").arg(name);
    return tr(QStringLiteral("سيتم إزالة بيانات المورد %1 من سجلات مخزون المبيعات. متابعة؟"),
              QStringLiteral("Supplier %1 data will be removed from product-sales records. Continue?"))
        .arg(quoted);
}
