#pragma once

#include <QtCore/QString>

// Codes kept as text in the store. The readers accept the older spellings of each word and
// never fail: an unknown text takes the fallback value. They compare letter case exactly;
// the normalisers of the coupon and raffle texts ignore it.

// What an installment plan is for.
enum class DebtSourceType { Standalone, Device, RetailProduct, InventorySale, RetailSale, External };
DebtSourceType debtSourceTypeFromStorage(const QString& text);
QString toStorage(DebtSourceType value);

// How a plan's monthly amount was found.
enum class InstallmentCalculationMode { Duration, Percent, ManualPerAmount };
InstallmentCalculationMode installmentCalculationModeFromStorage(const QString& text);
QString toStorage(InstallmentCalculationMode value);

// The period of a recurring expense; None for a one-off expense.
enum class ExpenseRecurrenceUnit { None, Day, Week, Month, Year };
ExpenseRecurrenceUnit expenseRecurrenceUnitFromStorage(const QString& text);
QString toStorage(ExpenseRecurrenceUnit value);

// Who bears a damaged spare part.
enum class InventoryDamageResolution { ReturnToSupplier, WorkshopLoss };
InventoryDamageResolution inventoryDamageResolutionFromStorage(const QString& text);
QString toStorage(InventoryDamageResolution value);

// "percent" or "fixed".
QString normalizeDiscountType(const QString& text);
// "maintenance", "purchases" or "both".
QString normalizeDiscountTarget(const QString& text);
// "amount" or "visits".
QString normalizeRaffleCriterion(const QString& text);

// The stored text of a code, as one function per code type (for tables of columns).
template <typename Code>
QString storedCode(Code value)
{
    return toStorage(value);
}
