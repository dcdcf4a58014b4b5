/*
 * Serves the repetition and due-date fields of an expense form, while the values themselves live
 * in the ExpenseFormState it was built with. The setters ignore a value that is invalid or
 * unchanged where they test for it, write the rest into the form and then emit a signal, their own
 * or the form's. The getters work out their texts from the same form fields at each call. Only a
 * reference to the form is held, so the form has to outlive this object.
 */
#include "receivables/expense_form_schedule.h"

#include "receivables/expense_form_state.h"
#include "receivables/expenses_page_state.h"

#include <QtCore/QVariantMap>

#include <array>

namespace {

// The position in this array is the number unitChoices() hands out and chooseUnit() takes back: 0
// is None, 3 is Month. Reordering it changes the meaning of both together.
constexpr std::array kUnits{ExpenseRecurrenceUnit::None, ExpenseRecurrenceUnit::Day, ExpenseRecurrenceUnit::Week,
                            ExpenseRecurrenceUnit::Month, ExpenseRecurrenceUnit::Year};

} // namespace

ExpenseFormSchedule::ExpenseFormSchedule(ExpenseFormState& form) : m_form(form)
{
}

// Goes with timesLabel() and timesHint(), which are empty for None as well.
bool ExpenseFormSchedule::showsTimes() const
{
    return m_form.m_unit != ExpenseRecurrenceUnit::None;
}

QString ExpenseFormSchedule::timesText() const
{
    return m_form.m_timesText;
}

QString ExpenseFormSchedule::timesError() const
{
    return m_form.m_timesError;
}

// An invalid date gives an empty string.
QString ExpenseFormSchedule::dueDateIso() const
{
    return m_form.m_dueDate.toString(Qt::ISODate);
}

void ExpenseFormSchedule::setTimesText(const QString& text)
{
    // Kept as typed: a count with a letter or a point in it is refused, never read as the
    // digits around them.
    if (text == m_form.m_timesText)
        return;
    m_form.m_timesText = text;
    Q_EMIT timesTextChanged();
    m_form.recheck();
}

void ExpenseFormSchedule::chooseUnit(int unit)
{
    // The range is tested before the array is read with the index: 0 to 4 pass, while -1 and 5 are
    // ignored. Choosing the current unit again emits nothing.
    if (unit < 0 || unit >= int(kUnits.size()) || kUnits[std::size_t(unit)] == m_form.m_unit)
        return;
    m_form.m_unit = kUnits[std::size_t(unit)];
    Q_EMIT m_form.choiceChanged();
}

// Built afresh at each call, so "selected" is right only for the unit at that moment and the list
// has to be read again after choiceChanged. Without operations the labels are empty but the
// choices remain.
QVariantList ExpenseFormSchedule::unitChoices() const
{
    QVariantList out;
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        const ExpenseRecurrenceUnit unit = kUnits[i];
        out.append(QVariantMap{
            {QStringLiteral("unit"), int(i)},
            {QStringLiteral("label"), m_form.m_operations ? m_form.m_operations->expenseRecurrenceLabel(unit, 1) : QString()},
            {QStringLiteral("icon"), expenseUnitIcon(unit)},
            {QStringLiteral("selected"), unit == m_form.m_unit}});
    }
    return out;
}

// A new unit needs a case here, one in timesHint() and a place in kUnits; without the cases its
// texts stay empty.
QString ExpenseFormSchedule::timesLabel() const
{
    switch (m_form.m_unit) {
    case ExpenseRecurrenceUnit::Day: return m_form.tr(u"عدد المرات في اليوم", u"Times per day");
    case ExpenseRecurrenceUnit::Week: return m_form.tr(u"عدد المرات في الأسبوع", u"Times per week");
    case ExpenseRecurrenceUnit::Month: return m_form.tr(u"عدد المرات في الشهر", u"Times per month");
    case ExpenseRecurrenceUnit::Year: return m_form.tr(u"عدد المرات في السنة", u"Times per year");
    case ExpenseRecurrenceUnit::None: break;
    }
    return {};
}

QString ExpenseFormSchedule::timesHint() const
{
    switch (m_form.m_unit) {
    case ExpenseRecurrenceUnit::Day:
        return m_form.tr(u"مثال: 3 يعني احتساب المصروف 3 مرات في كل يوم. يستمر يومياً إلى أن توقفه.",
                  u"Example: 3 means counted 3 times each day. It continues daily until paused.");
    case ExpenseRecurrenceUnit::Week:
        return m_form.tr(u"مثال: 2 يعني احتساب المصروف مرتين في كل أسبوع. يستمر أسبوعياً إلى أن توقفه.",
                  u"Example: 2 means counted twice each week. It continues weekly until paused.");
    case ExpenseRecurrenceUnit::Month:
        return m_form.tr(u"مثال: 1 يعني مرة في الشهر، 3 يعني 3 مرات في الشهر. يستمر إلى أن توقفه.",
                  u"Example: 1 means once/month, 3 means 3 times/month. It continues until paused.");
    case ExpenseRecurrenceUnit::Year:
        return m_form.tr(u"مثال: 2 يعني احتساب المصروف مرتين في كل سنة. يستمر سنوياً إلى أن توقفه.",
                  u"Example: 2 means counted twice each year. It continues yearly until paused.");
    case ExpenseRecurrenceUnit::None: break;
    }
    return {};
}

void ExpenseFormSchedule::setDueDate(int year, int month, int day)
{
    // QDate counts months from 1, so a JavaScript month, counted from 0, must be raised by one
    // before the call. An impossible day such as 30 February leaves the former date in place.
    const QDate date(year, month, day);
    if (!date.isValid() || date == m_form.m_dueDate)
        return;
    m_form.m_dueDate = date;
    Q_EMIT dueDateChanged();
}

QString ExpenseFormSchedule::dueDateText() const
{
    const QDate day = m_form.m_dueDate;
    // Without operations to format the day, a fixed year/month/day pattern is used.
    const QString date = m_form.m_operations ? m_form.m_operations->dateText(day) : day.toString(QStringLiteral("yyyy/MM/dd"));
    return m_form.tr(u"تاريخ الاستحقاق", u"Due date") + QStringLiteral(": ") + date;
}
