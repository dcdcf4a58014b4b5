/*
 * Ties each receivables and expense record to its table through one static column list. The macros
 * take the column name from the member name, so renaming a member also renames its column.
 * columns() hands out the list, fromMap walks it to fill a record from a row, and toMap walks it
 * to build a row, so a new field needs both a member and an entry here. The fallback and minimum
 * rules act on reading only; toMap writes the member as it stands.
 */
#include "data/receivables_records.h"

#include "data/record_columns.h"
#include "data/record_fields.h"

#include <algorithm>

namespace {

// The two code columns hold words, not enum numbers: they are read through the FromStorage
// functions and written through toStorage. `months` has both a fallback and a minimum of 1, so
// NULL, 0 and -3 all read as 1. The fallback on `isActive` makes a plan without that value active,
// in line with the SQL default.
const RecordColumn<InstallmentPlanModel> kInstallmentPlanColumns[] = {
    KORVANTA_COLUMN(InstallmentPlanModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_CODE_COLUMN(InstallmentPlanModel, sourceType, "TEXT NOT NULL", debtSourceTypeFromStorage, storedCode<DebtSourceType>),
    KORVANTA_COLUMN(InstallmentPlanModel, sourceId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InstallmentPlanModel, referenceNo, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InstallmentPlanModel, customerName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InstallmentPlanModel, customerPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InstallmentPlanModel, title, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InstallmentPlanModel, principalAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, monthlyAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, months, "INTEGER NOT NULL DEFAULT 1", .fallback = 1, .minimum = 1),
    KORVANTA_CODE_COLUMN(InstallmentPlanModel, calculationMode, "TEXT NOT NULL DEFAULT 'duration'", installmentCalculationModeFromStorage, storedCode<InstallmentCalculationMode>),
    KORVANTA_COLUMN(InstallmentPlanModel, ratePercent, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, baseAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, amountPerBase, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, firstDueAtMs, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, createdAtMs, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, updatedAtMs, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPlanModel, isActive, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
};

} // namespace

std::span<const RecordColumn<InstallmentPlanModel>> InstallmentPlanModel::columns()
{
    // The span owns nothing; it stays valid because the array has static storage. Callers that
    // look into the entries need record_columns.h, as the records' header only declares
    // RecordColumn.
    return kInstallmentPlanColumns;
}

InstallmentPlanModel InstallmentPlanModel::fromMap(const SqlRow& row)
{
    // The loop runs over the column list, not over the row, so extra columns in a joined query are
    // ignored. A row holding just `id` and `title` gives an active plan with `months` at 1.
    return recordFromRow<InstallmentPlanModel>(row);
}

SqlRow InstallmentPlanModel::toMap() const
{
    // The id is among the entries even when it is empty, which is why the insert and update of a
    // plan strip it first.
    return recordToRow(*this);
}

InstallmentPlanModel InstallmentPlanModel::cancelled(qint64 atMs) const
{
    // Works on a copy, so this plan and its stored row stay as they are. Since the id is kept,
    // passing the result to updateInstallmentPlan addresses the same row.
    InstallmentPlanModel copy = *this;
    copy.isActive = false;
    copy.updatedAtMs = atMs;
    return copy;
}

namespace {

// recordInstallmentPayment spells `planId`, `amount`, `createdAtMs`, `note` and `receiptNo` out in
// its own INSERT, so a renamed or added column must be matched there by hand. `planId` has no SQL
// default: an insert that leaves it out fails on NOT NULL.
const RecordColumn<InstallmentPaymentModel> kInstallmentPaymentColumns[] = {
    KORVANTA_COLUMN(InstallmentPaymentModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(InstallmentPaymentModel, planId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(InstallmentPaymentModel, amount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPaymentModel, createdAtMs, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(InstallmentPaymentModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(InstallmentPaymentModel, receiptNo, "TEXT NOT NULL DEFAULT ''"),
};

} // namespace

std::span<const RecordColumn<InstallmentPaymentModel>> InstallmentPaymentModel::columns()
{
    return kInstallmentPaymentColumns;
}

InstallmentPaymentModel InstallmentPaymentModel::fromMap(const SqlRow& row)
{
    // A row without `planId` is not refused: the field reads as 0, the integer fallback.
    return recordFromRow<InstallmentPaymentModel>(row);
}

SqlRow InstallmentPaymentModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// `createdAt` and `updatedAt` have no SQL default, so an INSERT must name both. Rows from toMap
// do, with 0 for a time that was never set.
const RecordColumn<ExternalDebtModel> kExternalDebtColumns[] = {
    KORVANTA_COLUMN(ExternalDebtModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(ExternalDebtModel, creditorName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExternalDebtModel, creditorPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExternalDebtModel, title, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExternalDebtModel, totalAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(ExternalDebtModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExternalDebtModel, isActive, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(ExternalDebtModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(ExternalDebtModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<ExternalDebtModel>> ExternalDebtModel::columns()
{
    return kExternalDebtColumns;
}

ExternalDebtModel ExternalDebtModel::fromMap(const SqlRow& row)
{
    // A missing `isActive` reads as true, while a missing `totalAmount` or time reads as 0.
    return recordFromRow<ExternalDebtModel>(row);
}

SqlRow ExternalDebtModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// `externalDebtId` refers to the debt by number only; its declaration holds no foreign key, so
// this column by itself does not stop a payment from naming a debt that does not exist.
const RecordColumn<ExternalDebtPaymentModel> kExternalDebtPaymentColumns[] = {
    KORVANTA_COLUMN(ExternalDebtPaymentModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(ExternalDebtPaymentModel, externalDebtId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(ExternalDebtPaymentModel, amount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(ExternalDebtPaymentModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExternalDebtPaymentModel, createdAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<ExternalDebtPaymentModel>> ExternalDebtPaymentModel::columns()
{
    return kExternalDebtPaymentColumns;
}

ExternalDebtPaymentModel ExternalDebtPaymentModel::fromMap(const SqlRow& row)
{
    return recordFromRow<ExternalDebtPaymentModel>(row);
}

SqlRow ExternalDebtPaymentModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// `recurrenceInterval` is raised to at least 1 on reading, so a stored 0 comes back as 1, even for
// a one-off expense; isRecurring therefore looks at the unit and not at the interval. The
// category's name is kept beside its id, so an expense can be shown without a join.
const RecordColumn<ExpenseModel> kExpenseColumns[] = {
    KORVANTA_COLUMN(ExpenseModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(ExpenseModel, categoryId, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(ExpenseModel, categoryName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExpenseModel, title, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExpenseModel, amount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(ExpenseModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_CODE_COLUMN(ExpenseModel, recurrenceUnit, "TEXT NOT NULL DEFAULT 'none'", expenseRecurrenceUnitFromStorage, storedCode<ExpenseRecurrenceUnit>),
    KORVANTA_COLUMN(ExpenseModel, recurrenceInterval, "INTEGER NOT NULL DEFAULT 1", .fallback = 1, .minimum = 1),
    KORVANTA_COLUMN(ExpenseModel, firstDueAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(ExpenseModel, isActive, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(ExpenseModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(ExpenseModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<ExpenseModel>> ExpenseModel::columns()
{
    return kExpenseColumns;
}

ExpenseModel ExpenseModel::fromMap(const SqlRow& row)
{
    // An older unit word is accepted here: "monthly" becomes Month, and toMap later writes it as
    // "month".
    return recordFromRow<ExpenseModel>(row);
}

SqlRow ExpenseModel::toMap() const
{
    // Gives the whole expense, id included; insertExpense and updateExpense remove the id before
    // writing.
    return recordToRow(*this);
}

namespace {

// `name` is the one text here without a default, so an INSERT that omits it fails instead of
// storing an unnamed category.
const RecordColumn<ExpenseCategoryModel> kExpenseCategoryColumns[] = {
    KORVANTA_COLUMN(ExpenseCategoryModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(ExpenseCategoryModel, name, "TEXT NOT NULL"),
    KORVANTA_COLUMN(ExpenseCategoryModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(ExpenseCategoryModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(ExpenseCategoryModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<ExpenseCategoryModel>> ExpenseCategoryModel::columns()
{
    return kExpenseCategoryColumns;
}

ExpenseCategoryModel ExpenseCategoryModel::fromMap(const SqlRow& row)
{
    // No entry has a rule of its own, so missing times read as 0 and a missing id leaves the
    // optional empty.
    return recordFromRow<ExpenseCategoryModel>(row);
}

SqlRow ExpenseCategoryModel::toMap() const
{
    return recordToRow(*this);
}
