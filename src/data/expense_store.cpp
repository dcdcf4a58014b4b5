/*
 * Writes expense categories and the active flag of expenses. Expenses carry a copy of their
 * category's name beside its id, so a category change has to reach both tables.
 */
#include "data/expense_store.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "data/sql_connection.h"

namespace ExpenseStore {

qint64 insertExpenseCategory(AppDatabase& store, const ExpenseCategoryModel& category)
{
    return insertRow(store.database(), Schema::table(u"expense_categories"), withoutId(category.toMap()));
}

// A category without an id was never stored, so there is no row to update and the answer is 0.
int updateExpenseCategory(AppDatabase& store, const ExpenseCategoryModel& category)
{
    if (!category.id)
        return 0;
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    const int updated = updateRow(db, Schema::table(u"expense_categories"), withoutId(category.toMap()), *category.id);
    // Refreshes the copied name on the expenses, and only if the category row still exists;
    // otherwise they would take a name no category has.
    if (updated > 0)
        db.execute(QStringLiteral("UPDATE expenses SET categoryName = ? WHERE categoryId = ?"),
                   {category.name, *category.id});
    transaction.commit();
    return updated;
}

// Deletes the expenses along with their category, so none is left pointing at a missing id.
int deleteExpenseCategoryById(AppDatabase& store, qint64 id)
{
    SqlConnection& db = store.database();
    SqlTransaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM expenses WHERE categoryId = ?"), {id});
    const int deleted = db.execute(QStringLiteral("DELETE FROM expense_categories WHERE id = ?"), {id});
    transaction.commit();
    return deleted;
}

int setExpenseActive(AppDatabase& store, qint64 id, bool active, qint64 updatedAt)
{
    return store.database().execute(QStringLiteral("UPDATE expenses SET isActive = ?, updatedAt = ? WHERE id = ?"),
                                    {active, updatedAt, id});
}

} // namespace ExpenseStore
