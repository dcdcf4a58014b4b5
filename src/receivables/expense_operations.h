#pragma once

#include "data/receivables_records.h"
#include "receivables/rules/expense_figures.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The expenses and their categories: every write goes through here along the one road
// (checks, isBusy, one store call, reload, data-version bump, message), and the figures of
// the expenses page are read here over the loaded lists at the clock's current time. Each
// write answers at once: true when it was stored.
class ExpenseOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ExpenseOps)
    QML_SINGLETON
    // The expenses page's search and category chip (0 or less: every category), kept here so that they outlive the page.
    Q_PROPERTY(QString expenseSearchQuery READ expenseSearchQuery WRITE setExpenseSearchQuery NOTIFY expenseSearchQueryChanged)
    Q_PROPERTY(qint64 expenseCategoryFilter READ expenseCategoryFilter WRITE setExpenseCategoryFilter NOTIFY expenseCategoryFilterChanged)

public:
    explicit ExpenseOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~ExpenseOperations() override;

    static void setQmlInstance(ExpenseOperations* operations);
    static ExpenseOperations* qmlInstance();
    static ExpenseOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // --- expenses -----------------------------------------------------------------------------
    // Adds (no id) or edits an expense. Refused, with its message and nothing written: a
    // category missing from the loaded list, an amount that rounds to 0 or below. The title
    // falls back to the category's name; the interval is held to 1..999 (1 for a one-time
    // expense); a missing first due time or creation time becomes now. An edit of an
    // expense deleted meanwhile is refused too.
    bool saveExpense(const ExpenseModel& expense);
    // False without a word for an expense without id.
    bool deleteExpense(const ExpenseModel& expense);
    // Pauses or resumes: only the active flag and the change time are written; no message
    // when it worked.
    bool toggleExpenseActive(const ExpenseModel& expense, bool active);

    // The name of the category with this id as stored, or empty text.
    QString expenseCategoryName(qint64 categoryId) const;
    const ExpenseCategoryModel* expenseCategoryById(qint64 categoryId) const;
    const ExpenseModel* expenseById(qint64 id) const;
    // Every expense in display order (active first, next due, latest change first).
    std::vector<ExpenseModel> sortedExpenses() const;
    // The sorted expenses that pass expenseSearchQuery (trimmed, any case,
    // in title, category name and note) and expenseCategoryFilter (0 or less: every category).
    std::vector<ExpenseModel> filteredExpenses() const;

    // --- figures at the clock's current time -----------------------------------------------------
    QDateTime now() const;
    double monthExpenseTotal() const;
    double todayExpenseTotal() const;
    int activeExpenseCount() const;
    std::vector<ExpenseModel> upcomingExpenses() const;
    std::optional<QDateTime> nextDueForExpense(const ExpenseModel& expense) const;
    QString expenseRecurrenceLabel(ExpenseRecurrenceUnit unit, qint64 interval) const;
    // A day as "yyyy/MM/dd" in the workshop's number and date locale.
    QString dateText(const QDate& date) const;

    // --- categories ---------------------------------------------------------------------------
    // Adds (no id) or edits a category; an edit renames its expenses in the same transaction.
    // Names need not be unique. Refused: a blank name, a category deleted meanwhile.
    bool saveExpenseCategory(const ExpenseCategoryModel& category);
    // Deletes the category and every expense of it, in one transaction. False without a word
    // for a category without id.
    bool deleteExpenseCategory(const ExpenseCategoryModel& category);
    // The expenses whose categoryId is the id.
    int expenseCountForCategory(qint64 categoryId) const;

    // The expenses page's search and category chip (0 or less: every category), kept here so that they outlive the page.
    QString expenseSearchQuery() const { return m_expenseSearchQuery; }
    void setExpenseSearchQuery(const QString& value)
    {
        if (m_expenseSearchQuery == value)
            return;
        m_expenseSearchQuery = value;
        Q_EMIT expenseSearchQueryChanged();
    }
    qint64 expenseCategoryFilter() const { return m_expenseCategoryFilter; }
    void setExpenseCategoryFilter(qint64 value)
    {
        if (m_expenseCategoryFilter == value)
            return;
        m_expenseCategoryFilter = value;
        Q_EMIT expenseCategoryFilterChanged();
    }

Q_SIGNALS:
    void expenseSearchQueryChanged();
    void expenseCategoryFilterChanged();
    // The expenses, their categories, the filter or the language changed: the figures and
    // lists read here are worth reading again.
    void expensesChanged();

private:
    QString tr(const QString& ar, const QString& en) const;
    void reloadAfterWrite();

    WorkshopController& m_workshop;
    QString m_expenseSearchQuery;
    qint64 m_expenseCategoryFilter = 0;
};
