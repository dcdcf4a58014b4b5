/*
 * Turns the loaded expenses and categories into finished texts, chips, rows and cards for a QML
 * page. setOperations ties the state to one ExpenseOperations, and from then on its
 * expensesChanged signal runs rebuild, which computes all figures again and ends with
 * figuresChanged. The search text and the category filter are not kept here: both are written to
 * the operations, and the query comes back through searchQueryChanged. Pausing and deleting look
 * the record up by id in the loaded lists and pass on the answer of the operations.
 */
#include "receivables/expenses_page_state.h"

#include "core/workshop_controller.h"

#include <QtCore/QVariantMap>

QString expenseUnitIcon(ExpenseRecurrenceUnit unit)
{
    switch (unit) {
    case ExpenseRecurrenceUnit::None: return QStringLiteral("calendar-add");
    case ExpenseRecurrenceUnit::Day: return QStringLiteral("sun");
    case ExpenseRecurrenceUnit::Week: return QStringLiteral("calendar");
    case ExpenseRecurrenceUnit::Month: return QStringLiteral("calendar-circle");
    case ExpenseRecurrenceUnit::Year: return QStringLiteral("calendar-today");
    }
    // Reached by a unit that none of the cases names; it gets the same icon as Week.
    return QStringLiteral("calendar");
}

QVariant ExpenseCardsModel::data(const QModelIndex& index, int role) const
{
    // Must come before the lookup below, because operator[] on the vector does no range check of
    // its own.
    if (!holdsRow(index))
        return {};
    const Card& c = m_cards[std::size_t(index.row())];
    switch (role) {
    case ExpenseIdRole: return c.expenseId;
    case HeadingRole: return c.heading;
    case CategoryNameRole: return c.categoryName;
    case AmountTextRole: return c.amountText;
    case UnitIconRole: return c.unitIcon;
    case RecurrenceLabelRole: return c.recurrenceLabel;
    case DueTextRole: return c.dueText;
    case IsActiveRole: return c.isActive;
    case NoteRole: return c.note;
    default: return {};
    }
}

// Delegates reach the values by these names, so a new role needs an entry here as well as a case
// in data().
QHash<int, QByteArray> ExpenseCardsModel::roleNames() const
{
    return {{ExpenseIdRole, "expenseId"},         {HeadingRole, "heading"},
            {CategoryNameRole, "categoryName"},   {AmountTextRole, "amountText"},
            {UnitIconRole, "unitIcon"},           {RecurrenceLabelRole, "recurrenceLabel"},
            {DueTextRole, "dueText"},             {IsActiveRole, "isActive"},
            {NoteRole, "note"}};
}

void ExpenseCardsModel::reset(std::vector<Card> cards)
{
    // The size is read as an argument before the lambda moves the vector away. The lambda captures
    // cards by reference, so it may only run while reset() is still active.
    resetRows(cards.size(), [&] { m_cards = std::move(cards); });
}

ExpensesPageState::ExpensesPageState(QObject* parent) : PageState(parent), m_cards(this) {}

void ExpensesPageState::setOperations(ExpenseOperations* operations)
{
    if (operations == m_operations)
        return;
    // Without this the previous operations would go on triggering rebuilds here. On the first call
    // both handles are still empty and disconnecting them does nothing.
    disconnect(m_changes);
    disconnect(m_queryChanges);
    m_operations = operations;
    // Set before rebuild() below, which asks for translated labels; null when the operations are
    // taken away.
    speakFor(m_operations ? &m_operations->workshop() : nullptr);
    if (m_operations) {
        m_changes = connect(m_operations, &ExpenseOperations::expensesChanged, this, &ExpensesPageState::rebuild);
        m_queryChanges = connect(m_operations, &ExpenseOperations::expenseSearchQueryChanged, this,
                                 &ExpensesPageState::searchQueryChanged);
    }
    Q_EMIT operationsChanged();
    // The query belongs to the operations, so exchanging them can change it without setSearchQuery
    // having run.
    Q_EMIT searchQueryChanged();
    rebuild();
}

QString ExpensesPageState::searchQuery() const
{
    // m_operations is a QPointer and becomes null when the operations are destroyed, so this test
    // covers that case as well as operations that were never set.
    return m_operations ? m_operations->expenseSearchQuery() : QString();
}

void ExpensesPageState::setSearchQuery(const QString& query)
{
    if (m_operations)
        m_operations->setExpenseSearchQuery(query);
}

bool ExpensesPageState::canClearSearch() const
{
    // A query of spaces alone counts as empty: "  " gives false, " rent" gives true.
    return !searchQuery().trimmed().isEmpty();
}

QString ExpensesPageState::searchBoxText(const QString& shown) const
{
    // The shown text is handed back untouched otherwise, so spaces typed around a word stay in the
    // box.
    return searchQuery().trimmed().isEmpty() ? QString() : shown;
}

void ExpensesPageState::clearSearch()
{
    setSearchQuery(QString());
}

void ExpensesPageState::chooseCategory(double categoryId)
{
    // Ids come from QML as double, the number type of JavaScript; whole numbers up to 2^53 survive
    // the cast exactly.
    if (m_operations)
        m_operations->setExpenseCategoryFilter(qint64(categoryId));
}

bool ExpensesPageState::setExpenseActive(double expenseId, bool active)
{
    if (!m_operations)
        return false;
    // An id that is no longer in the loaded list gives null, and the method then answers false
    // with nothing written.
    const ExpenseModel* expense = m_operations->expenseById(qint64(expenseId));
    return expense && m_operations->toggleExpenseActive(*expense, active);
}

bool ExpensesPageState::deleteExpense(double expenseId)
{
    if (!m_operations)
        return false;
    const ExpenseModel* expense = m_operations->expenseById(qint64(expenseId));
    if (!expense)
        return false;
    const ExpenseModel copy = *expense; // the reload replaces the list the pointer is in
    return m_operations->deleteExpense(copy);
}

bool ExpensesPageState::deleteCategory(double categoryId)
{
    if (!m_operations)
        return false;
    const ExpenseCategoryModel* category = m_operations->expenseCategoryById(qint64(categoryId));
    if (!category)
        return false;
    // Copied for the same reason as in deleteExpense: the reload after the write replaces the list
    // this pointer leads into.
    const ExpenseCategoryModel copy = *category;
    return m_operations->deleteExpenseCategory(copy);
}

void ExpensesPageState::rebuild()
{
    // Without operations the last computed values stay in place and figuresChanged is not emitted.
    if (!m_operations)
        return;
    const ExpenseOperations& ops = *m_operations;
    const WorkshopController& w = ops.workshop();
    m_monthTotalText = w.regional()->formatMoney(ops.monthExpenseTotal());
    m_todayTotalText = w.regional()->formatMoney(ops.todayExpenseTotal());
    m_activeCount = ops.activeExpenseCount();
    m_categoryCount = int(w.lists().money().expenseCategories().size());
    m_upcomingCount = int(ops.upcomingExpenses().size());

    // One pass over the expenses for every chip's count; the counts ignore the search.
    QHash<qint64, int> perCategory;
    for (const ExpenseModel& e : w.lists().money().expenses())
        ++perCategory[e.categoryId];
    const qint64 filter = ops.expenseCategoryFilter();
    m_categoryChips.clear();
    m_categoryRows.clear();
    // The first chip carries id 0, which chooseCategory passes on as the filter for every
    // category. It is selected for any filter below 1, so 0 and -1 both light it.
    m_categoryChips.append(QVariantMap{{QStringLiteral("categoryId"), 0.0},
                                       {QStringLiteral("label"), tr(u"الكل", u"All")},
                                       {QStringLiteral("count"), int(w.lists().money().expenses().size())},
                                       {QStringLiteral("selected"), filter < 1}});
    for (const ExpenseCategoryModel& c : w.lists().money().expenseCategories()) {
        const qint64 id = c.id.value_or(0);
        // A category without id counts 0 instead of picking up the expenses whose categoryId is 0.
        const int count = c.id ? perCategory.value(id) : 0;
        // The extra test of c.id keeps a category without id unselected while the filter is 0,
        // when only the first chip should be lit.
        m_categoryChips.append(QVariantMap{{QStringLiteral("categoryId"), double(id)},
                                           {QStringLiteral("label"), c.name},
                                           {QStringLiteral("count"), count},
                                           {QStringLiteral("selected"), c.id && filter == id}});
        m_categoryRows.append(QVariantMap{
            {QStringLiteral("categoryId"), double(id)},
            {QStringLiteral("name"), c.name},
            {QStringLiteral("countText"), count == 0 ? tr(u"لا توجد مصاريف", u"No expenses")
                                                     : w.tr(QStringLiteral("%1 مصروف"), QStringLiteral("%1 expenses"))
                                                           .arg(count)}});
    }

    std::vector<ExpenseCardsModel::Card> cards;
    // Only the cards follow the search and the category filter; the chip counts above and the
    // choice of m_emptyText below use the whole list.
    for (const ExpenseModel& e : ops.filteredExpenses()) {
        ExpenseCardsModel::Card card;
        card.expenseId = double(e.id.value_or(0));
        // A title of blanks alone counts as missing, and the category name takes its place.
        card.heading = e.title.trimmed().isEmpty() ? e.categoryName : e.title;
        card.categoryName = e.categoryName;
        card.amountText = w.regional()->formatMoney(e.amount);
        card.unitIcon = expenseUnitIcon(e.recurrenceUnit);
        card.recurrenceLabel = ops.expenseRecurrenceLabel(e.recurrenceUnit, e.recurrenceInterval);
        const std::optional<QDateTime> next = ops.nextDueForExpense(e);
        // Three cases: a next due time gives "Next " with its date; without one, a stored first
        // due time gives "Due " with that date; with neither, the date part reads "Not set".
        // firstDueAt is in milliseconds since the epoch, and 0 or less means it is missing.
        const QString date = next ? ops.dateText(next->date())
                             : e.firstDueAt >= 1 ? ops.dateText(QDateTime::fromMSecsSinceEpoch(e.firstDueAt).date())
                                                 : tr(u"غير محدد", u"Not set");
        card.dueText = (next ? tr(u"القادم ", u"Next ") : tr(u"استحق ", u"Due ")) + date;
        card.isActive = e.isActive;
        card.note = e.note.trimmed();
        cards.push_back(std::move(card));
    }
    m_emptyText = w.lists().money().expenses().empty() ? tr(u"لا توجد مصاريف مسجلة", u"No expenses recorded")
                                                       : tr(u"لا توجد نتائج مطابقة", u"No matching results");
    m_cards.reset(std::move(cards));
    // Emitted once, after all members and the cards are set, so a binding that reads several
    // figures sees values of the same run.
    Q_EMIT figuresChanged();
}
