/*
 * Three helpers that work on the fields of one InstallmentDialogState: one for who pays, one for
 * what is financed, one for the texts of the resulting draft. repairSource() on the dialog decides
 * whether the selection means repair ids or product quantities. Changes are written straight into
 * the dialog and announced with its changed() signal. The pickers keep their own choice until an
 * apply method copies it over, and the preview asks the dialog for a fresh draft at each call.
 */
#include "receivables/installments/installment_dialog_sections.h"

#include "core/workshop_controller.h"
#include "receivables/installments/installment_dialog_state.h"

#include <QtCore/QVariantMap>

namespace {
// Shared by rows(), which stops at this number, and moreText(), which counts what is left over;
// the two must agree for the summary to add up.
constexpr int kSummaryRows = 5;
}

InstallmentDialogSelection::InstallmentDialogSelection(InstallmentDialogState& dialog) : m_dialog(dialog)
{
}

InstallmentDialogCustomer::InstallmentDialogCustomer(InstallmentDialogState& dialog) : m_dialog(dialog)
{
}

InstallmentDialogPreview::InstallmentDialogPreview(InstallmentDialogState& dialog) : m_dialog(dialog)
{
}

// --- who pays ------------------------------------------------------------------------------------

bool InstallmentDialogCustomer::saved() const
{
    return m_dialog.m_saved;
}

const QString& InstallmentDialogCustomer::name() const
{
    return m_dialog.m_name;
}

const QString& InstallmentDialogCustomer::phone() const
{
    return m_dialog.m_phone;
}

void InstallmentDialogCustomer::setName(const QString& text)
{
    // Writing the same text back, as a binding may do, neither drops the saved mark nor emits
    // changed().
    if (m_dialog.m_name == text)
        return;
    m_dialog.m_name = text;
    // Editing the name of a saved customer turns the entry into a manual one. With repairs as the
    // source the mark is left as it is.
    if (!m_dialog.repairSource())
        m_dialog.m_saved = false;
    Q_EMIT m_dialog.changed();
}

void InstallmentDialogCustomer::setPhone(const QString& text)
{
    if (m_dialog.m_phone == text)
        return;
    m_dialog.m_phone = text;
    // Same rule as in setName: an edited phone number no longer counts as the saved customer's,
    // except with repairs as the source.
    if (!m_dialog.repairSource())
        m_dialog.m_saved = false;
    Q_EMIT m_dialog.changed();
}

void InstallmentDialogCustomer::chooseManualEntry()
{
    if (!m_dialog.m_saved)
        return;
    // Only the mark is dropped; name and phone stay as the starting text for manual entry.
    m_dialog.m_saved = false;
    Q_EMIT m_dialog.changed();
}

// Although const, this shows a message when there are no customers, so call it when the user asks
// for the picker and not from a binding that may run at any time. Without a workshop it answers
// false silently.
bool InstallmentDialogCustomer::canPickSaved() const
{
    WorkshopController* w = m_dialog.workshop();
    if (!w)
        return false;
    if (!w->lists().tickets().customers().empty())
        return true;
    w->feedback()->requestSnack(w->tr(QStringLiteral("لا يوجد عملاء"), QStringLiteral("No customers")),
                                w->tr(QStringLiteral("لا يوجد عملاء مسجلون بعد. يمكنك إدخال بيانات العميل يدوياً."),
                                      QStringLiteral("No saved customers yet. You can enter the customer manually.")),
                                false);
    return false;
}

void InstallmentDialogCustomer::takeSaved(const QString& name, const QString& phone)
{
    // The fields are written directly because setName and setPhone could clear the saved mark and
    // would emit changed() one by one; this way listeners see name, phone and mark change
    // together.
    m_dialog.m_name = name;
    m_dialog.m_phone = phone;
    m_dialog.m_saved = true;
    Q_EMIT m_dialog.changed();
}

QString InstallmentDialogCustomer::hint() const
{
    return m_dialog.m_saved ? m_dialog.tr(QStringLiteral("تم اختيار عميل مسجل. لن يتم إنشاء سجل عميل مكرر."),
                                          QStringLiteral("A saved customer is selected. No duplicate customer will be created."))
                            : m_dialog.tr(QStringLiteral("اكتب اسم العميل ورقم هاتفه يدوياً."),
                                          QStringLiteral("Enter the customer name and phone number manually."));
}

// --- what is financed ----------------------------------------------------------------------------

bool InstallmentDialogSelection::openProductsPicker()
{
    // The picker starts from the dialog's present quantities. Money formatting and translation are
    // passed in as lambdas that capture this object, so it must live as long as the picker uses
    // them.
    return m_productsPicker.open(
        m_dialog.m_products, m_dialog.m_quantities, [this](double amount) { return m_dialog.money(amount); },
        [this](const QString& ar, const QString& en) { return m_dialog.tr(ar, en); });
}

bool InstallmentDialogSelection::openRepairsPicker()
{
    // The ids come out of a QSet, so their order in the vector is arbitrary and nothing may depend
    // on it.
    return m_repairsPicker.open(
        m_dialog.m_repairs, std::vector<qint64>(m_dialog.m_repairIds.cbegin(), m_dialog.m_repairIds.cend()), m_dialog.m_remaining,
        [this](double amount) { return m_dialog.money(amount); },
        [this](const QString& ar, const QString& en) { return m_dialog.tr(ar, en); });
}

void InstallmentDialogSelection::applyProductsPicker()
{
    // A choice the picker cannot confirm leaves the dialog's selection as it was, and changed() is
    // not emitted.
    if (!m_productsPicker.canConfirm())
        return;
    // Replaces the whole map instead of merging, so a product that was removed in the picker also
    // leaves the dialog.
    m_dialog.m_quantities = m_productsPicker.quantities();
    Q_EMIT m_dialog.changed();
}

void InstallmentDialogSelection::applyRepairsPicker()
{
    if (!m_repairsPicker.canConfirm())
        return;
    std::vector<qint64> ids;
    // The id is read without a check, so repairs offered by the picker must have one.
    for (const DeviceModel& t : m_repairsPicker.selectedRepairs())
        ids.push_back(*t.id);
    setSelectedRepairIds(ids);
}

void InstallmentDialogSelection::setProductQuantities(const QHash<qint64, qint64>& quantities)
{
    m_dialog.m_quantities = quantities;
    Q_EMIT m_dialog.changed();
}

void InstallmentDialogSelection::setSelectedRepairIds(const std::vector<qint64>& ids)
{
    // An id that occurs twice in the list is kept once.
    m_dialog.m_repairIds = QSet<qint64>(ids.begin(), ids.end());
    // Runs before changed(), so that listeners find customer fields that already belong to the new
    // repairs.
    m_dialog.syncRepairCustomerFields();
    Q_EMIT m_dialog.changed();
}

void InstallmentDialogSelection::clear()
{
    // Only the selection of the current source is cleared; the other one is kept. For repairs the
    // customer fields are synced again, now against an empty selection.
    if (m_dialog.repairSource()) {
        m_dialog.m_repairIds.clear();
        m_dialog.syncRepairCustomerFields();
    } else {
        m_dialog.m_quantities.clear();
    }
    Q_EMIT m_dialog.changed();
}

std::vector<RetailProductModel> InstallmentDialogSelection::selectedProducts() const
{
    std::vector<RetailProductModel> out;
    // Walking the product list instead of the quantities keeps the list's order and leaves out an
    // id whose product is no longer loaded. Each product here needs an id, and it is the presence
    // of the key that counts, not the size of the quantity.
    for (const RetailProductModel& p : m_dialog.m_products)
        if (m_dialog.m_quantities.contains(*p.id))
            out.push_back(p);
    return out;
}

std::vector<DeviceModel> InstallmentDialogSelection::selectedRepairs() const
{
    std::vector<DeviceModel> out;
    // Same approach as selectedProducts(): the set has no order of its own, so the order comes
    // from the loaded repairs.
    for (const DeviceModel& d : m_dialog.m_repairs)
        if (m_dialog.m_repairIds.contains(*d.id))
            out.push_back(d);
    return out;
}

qint64 InstallmentDialogSelection::productQuantity(const RetailProductModel& product) const
{
    // A product without id, or one that is not selected, has quantity 0.
    return product.id ? m_dialog.m_quantities.value(*product.id, 0) : 0;
}

QString InstallmentDialogSelection::pickerButtonText() const
{
    if (m_dialog.repairSource())
        return hasAny() ? m_dialog.tr(QStringLiteral("تغيير أجهزة الصيانة المختارة"), QStringLiteral("Change selected repair devices"))
                        : m_dialog.tr(QStringLiteral("بحث واختيار أجهزة صيانة"), QStringLiteral("Search and choose repair devices"));
    return hasAny() ? m_dialog.tr(QStringLiteral("تغيير المنتجات المختارة"), QStringLiteral("Change selected products"))
                    : m_dialog.tr(QStringLiteral("بحث واختيار منتجات"), QStringLiteral("Search and choose products"));
}

bool InstallmentDialogSelection::hasAny() const
{
    // Asks the filtered lists and not the raw ids, so an id left over from a record that is no
    // longer loaded does not count as a choice.
    return m_dialog.repairSource() ? !selectedRepairs().empty() : !selectedProducts().empty();
}

QString InstallmentDialogSelection::emptyText() const
{
    return m_dialog.repairSource()
               ? m_dialog.tr(QStringLiteral("اختر جهاز صيانة أو أكثر لنفس العميل من نافذة البحث."),
                             QStringLiteral("Choose one or more repair devices for the same customer from search."))
               : m_dialog.tr(QStringLiteral("اختر منتجاً أو أكثر من نافذة البحث. لن يتم عرض كل المنتجات هنا."),
                             QStringLiteral("Choose one or more products from search. Products are not listed here."));
}

QString InstallmentDialogSelection::heading() const
{
    if (m_dialog.repairSource())
        return QString::number(selectedRepairs().size())
               + m_dialog.tr(QStringLiteral(" أجهزة صيانة مختارة"), QStringLiteral(" selected repair devices"));
    return QString::number(selectedProducts().size()) + m_dialog.tr(QStringLiteral(" منتجات مختارة"), QStringLiteral(" selected products"));
}

QString InstallmentDialogSelection::line() const
{
    if (m_dialog.repairSource()) {
        const std::vector<DeviceModel> chosen = selectedRepairs();
        // The first repair's customer name stands for the whole selection, which is meant to
        // belong to one customer. With nothing selected only the separator and the amount remain.
        return (chosen.empty() ? QString() : chosen.front().customerName.toString()) + QStringLiteral(" • ")
               + m_dialog.money(m_dialog.sourceAmount());
    }
    // Adds up pieces, not products: 2 of one and 3 of another give "Qty: 5", while heading()
    // counts 2.
    qint64 quantity = 0;
    for (const RetailProductModel& p : selectedProducts())
        quantity += productQuantity(p);
    return m_dialog.tr(QStringLiteral("الكمية: "), QStringLiteral("Qty: ")) + QString::number(quantity) + QStringLiteral(" • ")
           + m_dialog.money(m_dialog.sourceAmount());
}

QVariantList InstallmentDialogSelection::rows() const
{
    QVariantList rows;
    auto add = [&rows](const QString& name, const QString& amount) {
        QVariantMap row;
        row.insert(QStringLiteral("name"), name);
        row.insert(QStringLiteral("amountText"), amount);
        rows.append(row);
    };
    if (m_dialog.repairSource()) {
        for (const DeviceModel& d : selectedRepairs()) {
            if (rows.size() == kSummaryRows)
                break;
            // The amount is what m_remaining holds for this repair, or 0 when it has no entry.
            add(d.ticketId + QStringLiteral(" • ") + d.deviceModel, m_dialog.money(m_dialog.m_remaining.value(*d.id, 0.0)));
        }
    } else {
        for (const RetailProductModel& p : selectedProducts()) {
            if (rows.size() == kSummaryRows)
                break;
            const qint64 quantity = productQuantity(p);
            // The line shows price times quantity: 3 pieces at 250 give "x3" with the amount 750.
            add(p.name + QStringLiteral(" x") + QString::number(quantity), m_dialog.money(p.sellPrice * double(quantity)));
        }
    }
    return rows;
}

QString InstallmentDialogSelection::moreText() const
{
    // Counts the full selection, not the rows shown: with 7 products rows() lists 5 and this gives
    // "+ 2 more products". With 5 or fewer the text is empty.
    const int count = int(m_dialog.repairSource() ? selectedRepairs().size() : selectedProducts().size());
    if (count <= kSummaryRows)
        return {};
    return QStringLiteral("+ ") + QString::number(count - kSummaryRows)
           + (m_dialog.repairSource() ? m_dialog.tr(QStringLiteral(" أجهزة أخرى"), QStringLiteral(" more devices"))
                                      : m_dialog.tr(QStringLiteral(" منتجات أخرى"), QStringLiteral(" more products")));
}

// --- the preview ---------------------------------------------------------------------------------

bool InstallmentDialogPreview::hasDraft() const
{
    // The draft is built anew here and in each text method below, so they follow the dialog's
    // present fields. While no draft can be built, those texts are empty.
    return m_dialog.buildDraft().has_value();
}

QString InstallmentDialogPreview::amount() const
{
    const auto draft = m_dialog.buildDraft();
    return draft ? m_dialog.tr(QStringLiteral("المبلغ"), QStringLiteral("Amount")) + QStringLiteral(": ") + m_dialog.money(draft->baseAmount)
                 : QString();
}

QString InstallmentDialogPreview::interest() const
{
    const auto draft = m_dialog.buildDraft();
    // Interest is worked out as the total less the base amount: a total of 1100 on a base of 1000
    // shows 100.
    return draft ? m_dialog.tr(QStringLiteral("الفائدة"), QStringLiteral("Interest")) + QStringLiteral(": ")
                       + m_dialog.money(draft->totalAmount - draft->baseAmount)
                 : QString();
}

QString InstallmentDialogPreview::total() const
{
    const auto draft = m_dialog.buildDraft();
    return draft ? m_dialog.tr(QStringLiteral("الإجمالي"), QStringLiteral("Total")) + QStringLiteral(": ") + m_dialog.money(draft->totalAmount)
                 : QString();
}

QString InstallmentDialogPreview::monthly() const
{
    const auto draft = m_dialog.buildDraft();
    // Shows the draft's payment and number of months side by side, as in 250 × 12, without
    // multiplying them; the sum to pay is in total().
    return draft ? m_dialog.tr(QStringLiteral("القسط الشهري"), QStringLiteral("Monthly payment")) + QStringLiteral(": ")
                       + m_dialog.money(draft->monthlyAmount) + QStringLiteral(" × ") + QString::number(draft->months)
                 : QString();
}
