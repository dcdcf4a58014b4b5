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

#include <array>

namespace {

constexpr std::array kUnits{ExpenseRecurrenceUnit::None, ExpenseRecurrenceUnit::Day, ExpenseRecurrenceUnit::Week,
                            ExpenseRecurrenceUnit::Month, ExpenseRecurrenceUnit::Year};

QDate localDay(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

} // namespace

ExpenseFormState::ExpenseFormState(QObject* parent) : PageState(parent)
{
    m_dueDate = localDay(Clock::instance().nowMs());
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
    Q_EMIT textsChanged();
    Q_EMIT choiceChanged();
    Q_EMIT dueDateChanged();
}

bool ExpenseFormState::load(double expenseId)
{
    if (!m_operations)
        return false;
    m_categories.clear();
    for (const ExpenseCategoryModel& c : m_operations->workshop().expenseCategories()) {
        if (c.id)
            m_categories.push_back(c);
    }
    m_editing.reset();
    if (expenseId > 0) {
        if (const ExpenseModel* e = m_operations->expenseById(qint64(expenseId)))
            m_editing = *e;
    }
    const qint64 now = Clock::instance().nowMs();
    if (m_editing) {
        const ExpenseModel& e = *m_editing;
        m_title = e.title;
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
    m_categoryId = known ? wanted : m_categories.empty() ? 0 : *m_categories.front().id;
    m_amountError.clear();
    m_timesError.clear();
    Q_EMIT loaded();
    Q_EMIT textsChanged();
    Q_EMIT amountTextChanged();
    Q_EMIT errorsChanged();
    Q_EMIT titleChanged();
    Q_EMIT noteChanged();
    Q_EMIT timesTextChanged();
    Q_EMIT isActiveChanged();
    Q_EMIT choiceChanged();
    Q_EMIT dueDateChanged();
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

void ExpenseFormState::setTimesText(const QString& text)
{
    // Kept as typed: a count with a letter or a point in it is refused, never read as the
    // digits around them.
    if (text == m_timesText)
        return;
    m_timesText = text;
    Q_EMIT timesTextChanged();
    recheck();
}

QString ExpenseFormState::amountCheck() const
{
    if (MoneyInputFormatter::exceedsLimit(m_amountText))
        return moneyLimitMessage([this](const QString& ar, const QString& en) { return m_operations ? m_operations->workshop().tr(ar, en) : en; });
    if (!(roundMoney(parseMoneyText(m_amountText)) > 0))
        return tr(u"أدخل مبلغ مصروف صحيح.", u"Enter a valid expense amount.");
    return {};
}

QString ExpenseFormState::timesCheck() const
{
    if (isRefusedWholeNumberText(m_timesText))
        return tr(u"أدخل عدداً صحيحاً بالأرقام فقط", u"Enter a whole number, digits only");
    return {};
}

void ExpenseFormState::recheck()
{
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

void ExpenseFormState::chooseUnit(int unit)
{
    if (unit < 0 || unit >= int(kUnits.size()) || kUnits[std::size_t(unit)] == m_unit)
        return;
    m_unit = kUnits[std::size_t(unit)];
    Q_EMIT choiceChanged();
}

QVariantList ExpenseFormState::unitChoices() const
{
    QVariantList out;
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        const ExpenseRecurrenceUnit unit = kUnits[i];
        out.append(QVariantMap{
            {QStringLiteral("unit"), int(i)},
            {QStringLiteral("label"), m_operations ? m_operations->expenseRecurrenceLabel(unit, 1) : QString()},
            {QStringLiteral("icon"), expenseUnitIcon(unit)},
            {QStringLiteral("selected"), unit == m_unit}});
    }
    return out;
}

QString ExpenseFormState::timesLabel() const
{
    switch (m_unit) {
    case ExpenseRecurrenceUnit::Day: return tr(u"عدد المرات في اليوم", u"Times per day");
    case ExpenseRecurrenceUnit::Week: return tr(u"عدد المرات في الأسبوع", u"Times per week");
    case ExpenseRecurrenceUnit::Month: return tr(u"عدد المرات في الشهر", u"Times per month");
    case ExpenseRecurrenceUnit::Year: return tr(u"عدد المرات في السنة", u"Times per year");
    case ExpenseRecurrenceUnit::None: break;
    }
    return {};
}

QString ExpenseFormState::timesHint() const
{
    switch (m_unit) {
    case ExpenseRecurrenceUnit::Day:
        return tr(u"مثال: 3 يعني احتساب المصروف 3 مرات في كل يوم. يستمر يومياً إلى أن توقفه.",
                  u"Example: 3 means counted 3 times each day. It continues daily until paused.");
    case ExpenseRecurrenceUnit::Week:
        return tr(u"مثال: 2 يعني احتساب المصروف مرتين في كل أسبوع. يستمر أسبوعياً إلى أن توقفه.",
                  u"Example: 2 means counted twice each week. It continues weekly until paused.");
    case ExpenseRecurrenceUnit::Month:
        return tr(u"مثال: 1 يعني مرة في الشهر، 3 يعني 3 مرات في الشهر. يستمر إلى أن توقفه.",
                  u"Example: 1 means once/month, 3 means 3 times/month. It continues until paused.");
    case ExpenseRecurrenceUnit::Year:
        return tr(u"مثال: 2 يعني احتساب المصروف مرتين في كل سنة. يستمر سنوياً إلى أن توقفه.",
                  u"Example: 2 means counted twice each year. It continues yearly until paused.");
    case ExpenseRecurrenceUnit::None: break;
    }
    return {};
}

void ExpenseFormState::setDueDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || date == m_dueDate)
        return;
    m_dueDate = date;
    Q_EMIT dueDateChanged();
}

QString ExpenseFormState::dueDateText() const
{
    const QString date = m_operations ? m_operations->dateText(m_dueDate) : m_dueDate.toString(QStringLiteral("yyyy/MM/dd"));
    return tr(u"تاريخ الاستحقاق", u"Due date") + QStringLiteral(": ") + date;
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
    m_timesError = showsTimes() ? timesCheck() : QString();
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
    const auto done = qScopeGuard([this] {
        m_isSaving = false;
        Q_EMIT isSavingChanged();
    });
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
