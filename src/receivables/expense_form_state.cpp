/*
 * Holds what the expense form and the category form show while they are being filled in, and turns
 * it into a record when the user saves. load() copies the row being edited and the fields out of
 * the workshop's lists, the setters change those copies and signal, and save() builds a record and
 * hands it to ExpenseOperations, which does the writing. The schedule object owns none of the
 * inputs: the unit, times and due day live in ExpenseFormState, so that class also sends the
 * schedule's signals. load() must run before save(), because the copy it takes decides between
 * adding and editing.
 */
#include "receivables/expense_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "receivables/expenses_page_state.h"

#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>
#include <QtCore/QVariantMap>

namespace {

// The calendar day in the machine's own time zone. record() goes the other way with local
// midnight, so a saved due day loads as the same day while the zone stays the same.
QDate localDay(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

} // namespace

ExpenseFormState::ExpenseFormState(QObject* parent) : PageState(parent)
{
    m_dueDate = localDay(Clock::instance().nowMs());
    // The schedule reads this form's fields, so a changed choice or message has to be announced on
    // both objects.
    connect(this, &ExpenseFormState::choiceChanged, &m_schedule, &ExpenseFormSchedule::choiceChanged);
    connect(this, &ExpenseFormState::errorsChanged, &m_schedule, &ExpenseFormSchedule::errorsChanged);
}

void ExpenseFormState::setOperations(ExpenseOperations* operations)
{
    if (operations == m_operations)
        return;
    m_operations = operations;
    watchLanguage(m_operations ? &m_operations->workshop() : nullptr);
    Q_EMIT operationsChanged();
}

void ExpenseFormState::retranslate()
{
    // These properties compute their text when read, so nothing is stored again here; the signals
    // make the page read them in the new language.
    Q_EMIT textsChanged();
    Q_EMIT choiceChanged();
    Q_EMIT m_schedule.dueDateChanged();
}

bool ExpenseFormState::load(double expenseId)
{
    if (!m_operations)
        return false;
    // A copy is kept, so a reload of the workshop's lists cannot change the choices under an open
    // form. Rows without an id are left out, and every later *c.id in this class depends on that.
    m_categories.clear();
    for (const ExpenseCategoryModel& c : m_operations->workshop().lists().money().expenseCategories()) {
        if (c.id)
            m_categories.push_back(c);
    }
    // An id that matches no expense leaves m_editing empty, and the form then opens for a new
    // expense.
    m_editing.reset();
    if (expenseId > 0) {
        if (const ExpenseModel* e = m_operations->expenseById(qint64(expenseId)))
            m_editing = *e;
    }
    const qint64 now = Clock::instance().nowMs();
    if (m_editing) {
        const ExpenseModel& e = *m_editing;
        m_title = e.title;
        // The number is written with two plain decimals and then grouped, so 1250.5 goes to the
        // formatter as 1250.50. An amount of zero or less opens as an empty field.
        m_amountText = e.amount > 0 ? MoneyInputFormatter::format(QString::number(e.amount, 'f', 2)) : QString();
        m_timesText = QString::number(e.recurrenceInterval);
        m_note = e.note;
        m_unit = e.recurrenceUnit;
        m_isActive = e.isActive;
        m_dueDate = localDay(e.firstDueAt > 0 ? e.firstDueAt : now);
    } else {
        m_title.clear();
        m_amountText.clear();
        m_timesText = QStringLiteral("1");
        m_note.clear();
        m_unit = ExpenseRecurrenceUnit::None;
        m_isActive = true;
        m_dueDate = localDay(now);
    }
    // The expense's own category while it still exists, else the first one.
    const qint64 wanted = m_editing ? m_editing->categoryId : 0;
    const bool known = std::any_of(m_categories.begin(), m_categories.end(),
                                   [wanted](const ExpenseCategoryModel& c) { return *c.id == wanted; });
    // 0 stands for no category at all. load() then returns false, and saveExpense would refuse the
    // record.
    m_categoryId = known ? wanted : m_categories.empty() ? 0 : *m_categories.front().id;
    m_amountError.clear();
    m_timesError.clear();
    // Signals go out only after every field is set, so a binding that reads several properties
    // never sees half of the previous expense.
    Q_EMIT loaded();
    Q_EMIT textsChanged();
    Q_EMIT amountTextChanged();
    Q_EMIT errorsChanged();
    Q_EMIT titleChanged();
    Q_EMIT noteChanged();
    Q_EMIT m_schedule.timesTextChanged();
    Q_EMIT isActiveChanged();
    Q_EMIT choiceChanged();
    Q_EMIT m_schedule.dueDateChanged();
    return !m_categories.empty();
}

QString ExpenseFormState::heading() const
{
    return isEdit() ? tr(u"تعديل مصروف", u"Edit expense") : tr(u"إضافة مصروف", u"Add expense");
}

void ExpenseFormState::setAmountText(const QString& text)
{
    // Grouped as it is typed, so that what the field shows is what parseMoneyText reads.
    const QString formatted = MoneyInputFormatter::format(text);
    // The stored text is unchanged, but the field may still show the raw typing. Signalling anyway
    // makes it take the formatted text back.
    if (formatted == m_amountText) {
        if (formatted != text)
            Q_EMIT amountTextChanged();
        return;
    }
    m_amountText = formatted;
    Q_EMIT amountTextChanged();
    recheck();
}

void ExpenseFormState::setTitle(const QString& text)
{
    if (text == m_title)
        return;
    m_title = text;
    Q_EMIT titleChanged();
}

void ExpenseFormState::setNote(const QString& text)
{
    if (text == m_note)
        return;
    m_note = text;
    Q_EMIT noteChanged();
}

QString ExpenseFormState::amountCheck() const
{
    if (MoneyInputFormatter::exceedsLimit(m_amountText))
        return moneyLimitMessage([this](const QString& ar, const QString& en) { return m_operations ? m_operations->workshop().tr(ar, en) : en; });
    // Rounding comes before the test, so an amount that rounds away to zero is refused. The
    // negated comparison also refuses NaN, which a plain "<= 0" would let through.
    if (!(roundMoney(parseMoneyText(m_amountText)) > 0))
        return tr(u"أدخل مبلغ مصروف صحيح.", u"Enter a valid expense amount.");
    return {};
}

// Checks only that the text is a whole number. The range is not refused here; saveExpense clamps
// it to 1 through 999.
QString ExpenseFormState::timesCheck() const
{
    if (isRefusedWholeNumberText(m_timesText))
        return tr(u"أدخل عدداً صحيحاً بالأرقام فقط", u"Enter a whole number, digits only");
    return {};
}

void ExpenseFormState::recheck()
{
    // Typing can clear the amount's message but never raise one; only save() does that. After a
    // save refused for an empty amount, typing 5 clears the message, and emptying the field again
    // shows none until the next save. The times message, by contrast, follows its field both ways.
    const QString amount = m_amountError.isEmpty() || amountCheck().isEmpty() ? QString() : m_amountError;
    const QString times = timesCheck();
    if (amount == m_amountError && times == m_timesError)
        return;
    m_amountError = amount;
    m_timesError = times;
    Q_EMIT errorsChanged();
}

void ExpenseFormState::setIsActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    Q_EMIT isActiveChanged();
}

// Falls back to the first category when the chosen id is not in the list. The pointer leads into
// m_categories and is good only until the next load().
const ExpenseCategoryModel* ExpenseFormState::resolvedCategory() const
{
    for (const ExpenseCategoryModel& c : m_categories) {
        if (*c.id == m_categoryId)
            return &c;
    }
    return m_categories.empty() ? nullptr : &m_categories.front();
}

QVariantList ExpenseFormState::categories() const
{
    const ExpenseCategoryModel* chosen = resolvedCategory();
    QVariantList out;
    // Iterates by reference because "selected" compares addresses; with a copy in the loop no
    // category would ever be marked.
    for (const ExpenseCategoryModel& c : m_categories)
        out.append(QVariantMap{{QStringLiteral("categoryId"), double(*c.id)},
                               {QStringLiteral("name"), c.name},
                               {QStringLiteral("selected"), &c == chosen}});
    return out;
}

QString ExpenseFormState::titleHint() const
{
    const ExpenseCategoryModel* chosen = resolvedCategory();
    return chosen ? chosen->name : QString();
}

void ExpenseFormState::chooseCategory(double categoryId)
{
    if (qint64(categoryId) == m_categoryId)
        return;
    m_categoryId = qint64(categoryId);
    Q_EMIT choiceChanged();
}

ExpenseModel ExpenseFormState::record() const
{
    const qint64 now = Clock::instance().nowMs();
    const std::optional<qint64> times = tryParseWholeNumberText(m_timesText);
    const ExpenseCategoryModel* category = resolvedCategory();
    ExpenseModel e;
    if (m_editing)
        e.id = m_editing->id;
    e.categoryId = category ? *category->id : 0;
    e.categoryName = category ? category->name : QString();
    e.title = m_title;
    e.amount = parseMoneyText(m_amountText);
    e.note = m_note;
    e.recurrenceUnit = m_unit;
    // Text that gives no number counts as once. That matters when the times field is hidden, since
    // save() does not check it then.
    e.recurrenceInterval = times.value_or(1);
    e.firstDueAt = QDateTime(m_dueDate, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    e.isActive = m_isActive;
    e.createdAt = m_editing ? m_editing->createdAt : now;
    e.updatedAt = now;
    return e;
}

bool ExpenseFormState::save()
{
    if (!m_operations || m_isSaving)
        return false;
    m_amountError = amountCheck();
    // A hidden times field must not block a one-time expense with a message nobody can see.
    m_timesError = m_schedule.showsTimes() ? timesCheck() : QString();
    Q_EMIT errorsChanged();
    if (!m_amountError.isEmpty() || !m_timesError.isEmpty()) {
        // The snackbar as the save's own check words it, and the field that caused it.
        const QString message = m_amountError.isEmpty() ? m_timesError : m_amountError;
        m_operations->workshop().showSnack(tr(u"خطأ", u"Error"), message);
        Q_EMIT refused();
        return false;
    }
    m_isSaving = true;
    Q_EMIT isSavingChanged();
    // Resets the flag on every way out, including an exception. It runs after saved() is emitted,
    // so a handler that calls save() directly is turned away.
    const auto done = qScopeGuard([this] {
        m_isSaving = false;
        Q_EMIT isSavingChanged();
    });
    // saveExpense has already told the user why it failed, so nothing is added here.
    if (!m_operations->saveExpense(record()))
        return false;
    Q_EMIT saved();
    return true;
}

ExpenseCategoryFormState::ExpenseCategoryFormState(QObject* parent) : QObject(parent) {}

void ExpenseCategoryFormState::setOperations(ExpenseOperations* operations)
{
    if (operations == m_operations)
        return;
    m_operations = operations;
    Q_EMIT operationsChanged();
}

// Without operations, or with an id that is not found, the form opens empty for a new category.
void ExpenseCategoryFormState::load(double categoryId)
{
    m_editing.reset();
    if (m_operations && categoryId > 0) {
        if (const ExpenseCategoryModel* c = m_operations->expenseCategoryById(qint64(categoryId)))
            m_editing = *c;
    }
    m_name = m_editing ? m_editing->name : QString();
    m_note = m_editing ? m_editing->note : QString();
    Q_EMIT loaded();
    Q_EMIT nameChanged();
    Q_EMIT noteChanged();
}

void ExpenseCategoryFormState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void ExpenseCategoryFormState::setNote(const QString& note)
{
    if (note == m_note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

// Does no field checks of its own: a blank name is refused by saveExpenseCategory, which also
// shows the message.
bool ExpenseCategoryFormState::save()
{
    if (!m_operations || m_isSaving)
        return false;
    m_isSaving = true;
    Q_EMIT isSavingChanged();
    const auto done = qScopeGuard([this] {
        m_isSaving = false;
        Q_EMIT isSavingChanged();
    });
    const qint64 now = Clock::instance().nowMs();
    ExpenseCategoryModel record;
    // The id decides between update and insert, so it is set only when a row was loaded.
    if (m_editing)
        record.id = m_editing->id;
    record.name = m_name;
    record.note = m_note;
    record.createdAt = m_editing ? m_editing->createdAt : now;
    record.updatedAt = now;
    if (!m_operations->saveExpenseCategory(record))
        return false;
    Q_EMIT saved();
    return true;
}
