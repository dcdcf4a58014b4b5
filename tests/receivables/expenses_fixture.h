#pragma once

#include "data/app_database.h"
#include "data/expense_store.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "receivables/expense_operations.h"
#include "support/operations_fixture.h"

#include <memory>

// The controller and the expense operations over a real store in a temporary folder, with a
// fixed clock (14 March 2026, 10:30); every message shown is kept in `snacks`.
class ExpensesFixture : public OperationsFixture<ExpenseOperations>
{
protected:
    qint64 addCategory(const QString& name)
    {
        ExpenseCategoryModel c;
        c.name = name;
        c.createdAt = 1000;
        c.updatedAt = 1000;
        return ExpenseStore::insertExpenseCategory(store(), c);
    }
    qint64 addExpense(qint64 categoryId, const QString& categoryName, const QString& title, double amount = 100,
                      const QString& note = {}, bool active = true)
    {
        ExpenseModel e;
        e.categoryId = categoryId;
        e.categoryName = categoryName;
        e.title = title;
        e.amount = amount;
        e.note = note;
        e.isActive = active;
        e.recurrenceUnit = ExpenseRecurrenceUnit::Month;
        e.firstDueAt = clock.nowMs() - 86'400'000;
        e.createdAt = 1000;
        e.updatedAt = 1000;
        return store().receivables().insertExpense(e);
    }
    // The stored row as the controller reads it.
    ExpenseModel storedExpense(qint64 id)
    {
        for (const ExpenseModel& e : store().reads().getExpenses()) {
            if (e.id == id)
                return e;
        }
        return {};
    }
    qint64 count(const char* sql) { return db().queryCount(QString::fromLatin1(sql)); }
};
