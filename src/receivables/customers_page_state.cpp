/*
 * Turns the workshop's customers into the rows of a searchable card grid. The model holds a
 * name-sorted copy of the customers, one search key per customer and the indexes of those that
 * match the query. A reload sorts, builds the keys and then filters, while a changed query only
 * filters. The page state connects the operations' signals to these two paths and resolves a row
 * number to its customer for opening or deleting. A row number holds only until the next filter or
 * reload, as both reset the model.
 */
#include "receivables/customers_page_state.h"

#include "core/workshop_controller.h"
#include "receivables/customer_operations.h"

#include <algorithm>
#include <numeric>

CustomersListModel::CustomersListModel(QObject* parent) : QAbstractListModel(parent) {}

void CustomersListModel::setOperations(CustomerOperations* operations)
{
    m_operations = operations;
    reload();
}

int CustomersListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

const CustomerModel& CustomersListModel::customerAt(int row) const
{
    // Two lookups: with m_shown holding {4, 7}, row 1 is m_sorted[7]. The row is not checked here,
    // so callers compare it with count() first.
    return m_sorted[size_t(m_shown[size_t(row)])];
}

QVariant CustomersListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || !m_operations)
        return {};
    const CustomerModel& c = customerAt(index.row());
    // The roles stored on the customer are answered first, so a name or phone does not cost a
    // figures lookup.
    switch (role) {
    case RowIdRole:
        // The id leaves as a double, the number type of QML's JavaScript; a customer without an id
        // reads as 0.
        return double(c.id.value_or(0));
    case NameRole:
        return c.name;
    case PhoneRole:
        return c.phone;
    default:
        break;
    }
    const WorkshopController& w = m_operations->workshop();
    const CustomerCardFigures f = m_operations->cardFigures().figuresFor(c.phone);
    switch (role) {
    case RepairsCountRole:
        return f.repairsCount;
    case PurchasesCountRole:
        return f.purchasesCount;
    case ReceiptsCountRole:
        return f.receiptsCount;
    case PaidTextRole:
        return w.regional()->formatMoney(f.totalPaid);
    case PurchasesTextRole:
        return w.regional()->formatMoney(f.totalPurchases);
    case RemainingTextRole:
        return w.regional()->formatMoney(f.totalRemaining);
    case IsDueRole:
        return f.totalRemaining > kMoneyTolerance;
    default:
        return {};
    }
}

QHash<int, QByteArray> CustomersListModel::roleNames() const
{
    return {{RowIdRole, "rowId"},
            {NameRole, "name"},
            {PhoneRole, "phone"},
            {RepairsCountRole, "repairsCount"},
            {PurchasesCountRole, "purchasesCount"},
            {ReceiptsCountRole, "receiptsCount"},
            {PaidTextRole, "paidText"},
            {PurchasesTextRole, "purchasesText"},
            {RemainingTextRole, "remainingText"},
            {IsDueRole, "isDue"}};
}

void CustomersListModel::reload()
{
    m_sorted = m_operations ? m_operations->workshop().lists().tickets().customers().toVector() : std::vector<CustomerModel>{};
    // Customers with equal names keep the order of the source list, so their cards do not swap
    // places between reloads.
    std::stable_sort(m_sorted.begin(), m_sorted.end(), customerNameLess);
    // A key shares its index with its customer in m_sorted, so the keys are built after the sort.
    m_keys.clear();
    m_keys.reserve(m_sorted.size());
    for (const CustomerModel& c : m_sorted)
        m_keys.push_back(customerSearchKey(c));
    // With no last query, refilter() takes its full scan. The old indexes belong to the previous
    // order and could name other customers now.
    m_lastQuery.clear();
    m_shown.clear();
    refilter();
}

void CustomersListModel::refilter()
{
    const QString query = m_operations ? m_operations->customerSearchQuery().trimmed().toLower() : QString();
    std::vector<int> next;
    auto keep = [&](int i) { return query.isEmpty() || m_keys[size_t(i)].contains(query); };
    // A query that extends the last one can only narrow its result.
    if (!m_lastQuery.isEmpty() && query.startsWith(m_lastQuery) && !m_shown.empty()) {
        for (int i : m_shown)
            if (keep(i))
                next.push_back(i);
    } else if (!m_lastQuery.isEmpty() && query.startsWith(m_lastQuery)) {
        // The last result was empty: so is this one.
    } else {
        // The full scan also serves a shortened query: going from "ali" to "al" can bring back
        // rows that the longer text had dropped.
        for (int i = 0; i < int(m_sorted.size()); ++i)
            if (keep(i))
                next.push_back(i);
    }
    m_lastQuery = query;
    const bool countChanges = next.size() != m_shown.size();
    beginResetModel();
    m_shown = std::move(next);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

// --- the page's state -------------------------------------------------------------------------

CustomersPageState::CustomersPageState(QObject* parent) : QObject(parent), m_model(new CustomersListModel(this))
{
    connect(m_model, &CustomersListModel::countChanged, this, [this] {
        // Only a flip between empty and filled is passed on; typing that narrows 12 cards to 3
        // emits nothing here.
        if (isEmpty() != m_wasEmpty) {
            m_wasEmpty = isEmpty();
            Q_EMIT isEmptyChanged();
        }
    });
}

void CustomersPageState::setOperations(CustomerOperations* operations)
{
    // Setting the same operations twice would connect the query signal twice and filter twice per
    // keystroke.
    if (m_operations == operations)
        return;
    if (m_operations)
        disconnect(m_operations, nullptr, this, nullptr);
    m_operations = operations;
    if (m_operations) {
        WorkshopController& w = m_operations->workshop();
        connect(m_operations, &CustomerOperations::customerSearchQueryChanged, this, [this] {
            m_model->refilter();
            Q_EMIT queryChanged();
        });
        // Every reload of the customers or their records renews the cards.
        connect(m_operations, &CustomerOperations::recordsReloaded, m_model, &CustomersListModel::reload);
        // The money texts follow the language and number format.
        connect(&w.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, m_model,
                &CustomersListModel::reload);
        connect(&w, &WorkshopController::numberDateLocaleChanged, m_model, &CustomersListModel::reload);
    }
    // The model takes the operations and reloads before the signals below, so whoever reacts to
    // them already finds the new rows. Null leaves it with an empty list.
    m_model->setOperations(m_operations);
    Q_EMIT operationsChanged();
    Q_EMIT queryChanged();
}

QString CustomersPageState::query() const
{
    return m_operations ? m_operations->customerSearchQuery() : QString();
}

void CustomersPageState::setQuery(const QString& query)
{
    // The query is kept by the operations alone. Their change signal brings the filtering and
    // queryChanged(), so nothing is emitted here.
    if (m_operations)
        m_operations->setCustomerSearchQuery(query);
}

int CustomersPageState::columnsForWidth(double width)
{
    return width >= 1340 ? 3 : 2;
}

double CustomersPageState::cellAspectForWidth(double width)
{
    return width >= 1340 ? 3.35 : 2.75;
}

QVariantMap CustomersPageState::customerAt(int row) const
{
    if (row < 0 || row >= m_model->count())
        return {};
    const CustomerModel& c = m_model->customerAt(row);
    return {{QStringLiteral("customerId"), double(c.id.value_or(0))},
            {QStringLiteral("name"), c.name},
            {QStringLiteral("phone"), c.phone}};
}

QString CustomersPageState::deleteQuestion(int row) const
{
    if (!m_operations || row < 0 || row >= m_model->count())
        return {};
    const int count = m_operations->ticketsRemovedWithCustomer(m_model->customerAt(row));
    return m_operations->workshop()
        .tr(QStringLiteral("سيتم حذف العميل وكل أجهزته (%1). هل تريد المتابعة؟"),
            QStringLiteral("Customer and all devices (%1) will be deleted. Continue?"))
        .arg(count);
}

bool CustomersPageState::deleteCustomer(int row)
{
    if (!m_operations || row < 0 || row >= m_model->count() || m_operations->workshop().status().isBusy())
        return false;
    // A copy, because the delete can lead to a reload that replaces m_sorted, and a reference into
    // it would dangle.
    const CustomerModel customer = m_model->customerAt(row);
    return m_operations->deleteCustomer(customer);
}
