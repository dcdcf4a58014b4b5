/*
 * Gives the page two narrow views onto the spare-part form's private members, one for the category
 * and one for the supplier. A setter writes straight into the form and emits the form's own
 * signal; the section listens to that signal and answers with `changed`, which makes the page read
 * the properties again. The saved category choice and the category text are separate values on the
 * form, so switching between saved and typed mode can carry one into the other.
 */
#include "inventory/inventory_item_form_sections.h"

#include "inventory/inventory_item_form_state.h"
#include "inventory/inventory_operations.h"

// The form creates its sections as its own members from `*this`, so the reference stays valid for
// as long as the section lives.
InventoryItemFormSection::InventoryItemFormSection(InventoryItemFormState& form) : m_form(form)
{
}

// --- the category -----------------------------------------------------------------------------

InventoryItemCategoryField::InventoryItemCategoryField(InventoryItemFormState& form) : InventoryItemFormSection(form)
{
    connect(&form, &InventoryItemFormState::categoryChanged, this, &InventoryItemFormSection::changed);
    connect(&form, &InventoryItemFormState::categoriesChanged, this, &InventoryItemFormSection::changed);
}

QString InventoryItemCategoryField::category() const
{
    return m_form.m_category;
}

QStringList InventoryItemCategoryField::offeredCategories() const
{
    return m_form.m_offered;
}

bool InventoryItemCategoryField::useSavedCategory() const
{
    return m_form.m_useSaved;
}

void InventoryItemCategoryField::setCategory(const QString& category)
{
    if (m_form.m_category == category)
        return;
    m_form.m_category = category;
    Q_EMIT m_form.categoryChanged();
}

void InventoryItemCategoryField::setUseSavedCategory(bool useSaved)
{
    if (useSaved == m_form.m_useSaved)
        return;
    m_form.m_useSaved = useSaved;
    if (useSaved) {
        // A reload may have dropped the chosen name from the offered list; the choice is then
        // emptied, and the category text with it.
        if (!m_form.m_offered.contains(m_form.m_selectedSaved))
            m_form.m_selectedSaved.clear();
        m_form.m_category = m_form.m_selectedSaved;
    } else if (!m_form.m_selectedSaved.trimmed().isEmpty() && m_form.m_category.trimmed().isEmpty()) {
        m_form.m_category = m_form.m_selectedSaved;
    }
    Q_EMIT m_form.categoryChanged();
}

int InventoryItemCategoryField::savedCategoryIndex() const
{
    // Index 0 is kept for "no category", so positions shift by one: with {"Screens", "Batteries"}
    // offered and "Batteries" chosen, indexOf gives 1 and the result is 2. A choice that is not
    // offered gives 0.
    const qsizetype i = m_form.m_offered.indexOf(m_form.m_selectedSaved);
    return i < 0 ? 0 : int(i) + 1;
}

void InventoryItemCategoryField::setSavedCategoryIndex(int index)
{
    // The reverse shift: index 2 reads entry 1. Zero, a negative index or one past the list gives
    // an empty choice.
    const QString chosen = index >= 1 && index <= m_form.m_offered.size() ? m_form.m_offered.at(index - 1).trimmed() : QString();
    m_form.m_selectedSaved = chosen;
    m_form.m_category = chosen;
    Q_EMIT m_form.categoryChanged();
}

// --- the supplier -----------------------------------------------------------------------------

InventoryItemSupplierField::InventoryItemSupplierField(InventoryItemFormState& form) : InventoryItemFormSection(form)
{
    connect(&form, &InventoryItemFormState::supplierChanged, this, &InventoryItemFormSection::changed);
    connect(&form, &InventoryItemFormState::errorsChanged, this, &InventoryItemFormSection::changed);
    // The known suppliers have no signal of their own. The form's rebuild emits categoriesChanged,
    // and that makes the page read them again too.
    connect(&form, &InventoryItemFormState::categoriesChanged, this, &InventoryItemFormSection::changed);
}

QString InventoryItemSupplierField::supplierName() const
{
    return m_form.m_supplierName;
}

QString InventoryItemSupplierField::supplierPhone() const
{
    return m_form.m_supplierPhone;
}

QString InventoryItemSupplierField::supplierError() const
{
    return m_form.m_supplierError;
}

void InventoryItemSupplierField::setSupplierName(const QString& name)
{
    if (m_form.m_supplierName == name)
        return;
    m_form.m_supplierName = name;
    Q_EMIT m_form.supplierChanged();
    // A name that is no longer blank clears the error left by a refused save. The phone setter
    // skips this because the phone is not checked.
    m_form.recheck();
}

void InventoryItemSupplierField::setSupplierPhone(const QString& phone)
{
    if (m_form.m_supplierPhone == phone)
        return;
    m_form.m_supplierPhone = phone;
    Q_EMIT m_form.supplierChanged();
}

QVariantList InventoryItemSupplierField::knownSuppliers() const
{
    QVariantList rows;
    if (!m_form.m_operations)
        return rows;
    for (const InventorySupplierProfile& p : m_form.m_operations->spareParts().knownInventorySuppliers()) {
        rows.append(QVariantMap{{QStringLiteral("name"), p.name},
                                {QStringLiteral("phone"), p.phone},
                                {QStringLiteral("phoneText"), p.phone.trimmed().isEmpty() ? m_form.tr(QStringLiteral("بدون رقم"), QStringLiteral("No phone")) : p.phone},
                                {QStringLiteral("usageCount"), double(p.usageCount)}});
    }
    return rows;
}

void InventoryItemSupplierField::chooseSupplier(int index)
{
    // The index refers to a list built at this moment, so it is checked against the current size.
    const QVariantList rows = knownSuppliers();
    if (index < 0 || index >= rows.size())
        return;
    const QVariantMap row = rows.at(index).toMap();
    // The members are written directly, not through the setters, so name and phone reach the page
    // with a single signal.
    m_form.m_supplierName = row.value(QStringLiteral("name")).toString();
    const QString phone = row.value(QStringLiteral("phone")).toString().trimmed();
    if (!phone.isEmpty())
        m_form.m_supplierPhone = phone;
    Q_EMIT m_form.supplierChanged();
    m_form.recheck();
}
