/*
 * Translates between enum values and the words kept in text columns. Each reader trims the text,
 * tests the known spellings and ends in a fallback, while each toStorage overload writes a single
 * spelling per value. Loading and saving a record thus replaces an older spelling with the current
 * one. The normalisers at the end do the same for settings that stay text, and also ignore letter
 * case.
 */
#include "data/record_codes.h"

DebtSourceType debtSourceTypeFromStorage(const QString& text)
{
    const QString t = text.trimmed();
    // "installment" shares a value with "standalone", so it is written back as "standalone".
    if (t == u"standalone" || t == u"installment")
        return DebtSourceType::Standalone;
    if (t == u"product" || t == u"retail_product" || t == u"retailProduct")
        return DebtSourceType::RetailProduct;
    if (t == u"inventory_sale" || t == u"inventorySale")
        return DebtSourceType::InventorySale;
    if (t == u"retail_sale" || t == u"retailSale")
        return DebtSourceType::RetailSale;
    if (t == u"external" || t == u"external_debt" || t == u"externalDebt")
        return DebtSourceType::External;
    // "device" has no test of its own and arrives here together with empty and unknown texts.
    // Saving such a record stores "device" over the unknown word.
    return DebtSourceType::Device;
}

QString toStorage(DebtSourceType value)
{
    // With no default label, a compiler that checks switches over enums can point out a newly
    // added value that has no word yet.
    switch (value) {
    case DebtSourceType::Standalone:
        return QStringLiteral("standalone");
    case DebtSourceType::Device:
        return QStringLiteral("device");
    case DebtSourceType::RetailProduct:
        return QStringLiteral("retail_product");
    case DebtSourceType::InventorySale:
        return QStringLiteral("inventory_sale");
    case DebtSourceType::RetailSale:
        return QStringLiteral("retail_sale");
    case DebtSourceType::External:
        return QStringLiteral("external");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it
    // matches the reader's fallback.
    return QStringLiteral("device");
}

InstallmentCalculationMode installmentCalculationModeFromStorage(const QString& text)
{
    const QString t = text.trimmed();
    if (t == u"percent")
        return InstallmentCalculationMode::Percent;
    if (t == u"manual_per_amount" || t == u"manualPerAmount")
        return InstallmentCalculationMode::ManualPerAmount;
    // Also the path for "duration" itself. Case counts, so "Percent" ends up here too.
    return InstallmentCalculationMode::Duration;
}

QString toStorage(InstallmentCalculationMode value)
{
    switch (value) {
    case InstallmentCalculationMode::Duration:
        return QStringLiteral("duration");
    case InstallmentCalculationMode::Percent:
        return QStringLiteral("percent");
    case InstallmentCalculationMode::ManualPerAmount:
        return QStringLiteral("manual_per_amount");
    }
    return QStringLiteral("duration");
}

ExpenseRecurrenceUnit expenseRecurrenceUnitFromStorage(const QString& text)
{
    const QString t = text.trimmed();
    // Any word written by toStorage must stay accepted here, or stored expenses would turn into
    // one-off ones.
    if (t == u"day" || t == u"daily")
        return ExpenseRecurrenceUnit::Day;
    if (t == u"week" || t == u"weekly")
        return ExpenseRecurrenceUnit::Week;
    if (t == u"month" || t == u"monthly")
        return ExpenseRecurrenceUnit::Month;
    if (t == u"year" || t == u"yearly" || t == u"annual")
        return ExpenseRecurrenceUnit::Year;
    // Covers "none", empty and unknown texts, so an unreadable unit never makes an expense recur.
    return ExpenseRecurrenceUnit::None;
}

QString toStorage(ExpenseRecurrenceUnit value)
{
    switch (value) {
    case ExpenseRecurrenceUnit::None:
        return QStringLiteral("none");
    case ExpenseRecurrenceUnit::Day:
        return QStringLiteral("day");
    case ExpenseRecurrenceUnit::Week:
        return QStringLiteral("week");
    case ExpenseRecurrenceUnit::Month:
        return QStringLiteral("month");
    case ExpenseRecurrenceUnit::Year:
        return QStringLiteral("year");
    }
    return QStringLiteral("none");
}

InventoryDamageResolution inventoryDamageResolutionFromStorage(const QString& text)
{
    const QString t = text.trimmed();
    if (t == u"return_to_supplier" || t == u"returnToSupplier")
        return InventoryDamageResolution::ReturnToSupplier;
    // "workshop_loss" is not tested for; it and every unknown text give this value.
    return InventoryDamageResolution::WorkshopLoss;
}

QString toStorage(InventoryDamageResolution value)
{
    // A third resolution would be stored as "workshop_loss" until this choice is extended.
    return value == InventoryDamageResolution::ReturnToSupplier ? QStringLiteral("return_to_supplier")
                                                                : QStringLiteral("workshop_loss");
}

// Only ASCII letters are folded: the stored words are English, and a Turkish-style locale
// must not turn "I" into a dotless i.
static QString asciiLower(const QString& text)
{
    QString out = text.trimmed();
    for (QChar& c : out) {
        // Capitals lie 32 below their small letters: 'P' is 80 and becomes 112, 'p'. Other
        // characters pass unchanged.
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QString normalizeDiscountType(const QString& text)
{
    // " PERCENT " gives "percent"; an empty text or "percentage" gives "fixed", as the whole word
    // must match.
    return asciiLower(text) == u"percent" ? QStringLiteral("percent") : QStringLiteral("fixed");
}

QString normalizeDiscountTarget(const QString& text)
{
    const QString t = asciiLower(text);
    // The folded text is returned, not the input, so "Both " comes back as "both".
    if (t == u"maintenance" || t == u"purchases" || t == u"both")
        return t;
    return QStringLiteral("both");
}

QString normalizeRaffleCriterion(const QString& text)
{
    // Anything but "amount" counts visits, an empty text included.
    return asciiLower(text) == u"amount" ? QStringLiteral("amount") : QStringLiteral("visits");
}
