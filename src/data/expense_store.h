#pragma once

#include "data/receivables_records.h"

class AppDatabase;

// The store writes of the expense categories and the pause of an expense. A change that
// touches both tables runs in one transaction: after a failure neither half is applied.
namespace ExpenseStore {

// A new category row without its id (abort on a conflict); answers its id.
qint64 insertExpenseCategory(AppDatabase& store, const ExpenseCategoryModel& category);
// The category's row by id, then `categoryName` of every expense whose `categoryId` is that
// id. Answers the category rows updated (0: it was deleted meanwhile; no expense is touched).
int updateExpenseCategory(AppDatabase& store, const ExpenseCategoryModel& category);
// Every expense whose `categoryId` is `id`, then the category row. Answers the category rows
// deleted.
int deleteExpenseCategoryById(AppDatabase& store, qint64 id);
// Pauses or resumes an expense: its active flag and change time alone. Answers the rows
// changed (0: it was deleted meanwhile).
int setExpenseActive(AppDatabase& store, qint64 id, bool active, qint64 updatedAt);

} // namespace ExpenseStore
