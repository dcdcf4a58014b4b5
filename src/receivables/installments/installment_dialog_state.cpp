#include "receivables/installments/installment_dialog_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "receivables/rules/customer_figures.h"
#include "receivables/installments/installment_operations.h"

#include <QtCore/QVariantMap>

#include <algorithm>

namespace {
constexpr int kSummaryRows = 5;
}

InstallmentDialogState::InstallmentDialogState(QObject* parent) : PageState(parent)
{
}

void InstallmentDialogState::setOperations(InstallmentOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    watchLanguage(workshop());
    Q_EMIT changed();
}

WorkshopController* InstallmentDialogState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}

QString InstallmentDialogState::money(double amount) const
{
    const WorkshopController* w = workshop();
    return w ? w->formatMoney(amount) : QString::number(amount, 'f', 2);
}

bool InstallmentDialogState::open()
{
    WorkshopController* w = workshop();
    if (!w)
        return false;
    m_products.clear();
    m_repairs.clear();
    m_remaining.clear();
    for (const RetailProductModel& p : w->retailProducts())
        if (p.id && p.quantity > 0 && p.sellPrice > 0)
            m_products.push_back(p);
    std::stable_sort(m_products.begin(), m_products.end(),
                     [](const RetailProductModel& a, const RetailProductModel& b) { return a.name < b.name; });
    // What each ticket owes, from one pass over the payments; a ticket an active plan already
    // finances is being paid through that plan and is not offered again.
    QHash<qint64, double> paidByTicket;
    for (const DevicePaymentModel& payment : w->devicePayments())
        paidByTicket[payment.deviceId] += payment.amount;
    const FinancedTicketIndex financed(w->installmentPlans());
    for (const DeviceModel& d : w->devices()) {
        if (!d.id || financed.contains(d))
            continue;
        const double remaining = std::max(0.0, d.estimatedCost - (d.paid + paidByTicket.value(*d.id, 0.0)));
        if (remaining > 0) {
            m_repairs.push_back(d);
            m_remaining.insert(*d.id, remaining);
        }
    }
    std::stable_sort(m_repairs.begin(), m_repairs.end(),
                     [](const DeviceModel& a, const DeviceModel& b) { return a.updatedAt > b.updatedAt; });
    if (m_products.empty() && m_repairs.empty()) {
        w->requestSnack(w->tr(QStringLiteral("لا يوجد مصدر"), QStringLiteral("No source")),
                        w->tr(QStringLiteral("أضف منتجاً بسعر بيع أو صيانة عليها مبلغ متبقي قبل إنشاء التقسيط."),
                              QStringLiteral("Add a sellable product or a repair with remaining balance before creating installments.")),
                        false);
        Q_EMIT changed();
        return false;
    }
    m_source = m_products.empty() ? DebtSourceType::Device : DebtSourceType::RetailProduct;
    m_mode = InstallmentCalculationMode::Duration;
    m_saved = false;
    m_name.clear();
    m_phone.clear();
    m_term = QStringLiteral("4");
    m_percent = QStringLiteral("0");
    m_interest = QStringLiteral("0");
    m_quantities.clear();
    m_repairIds.clear();
    m_closing = false;
    Q_EMIT changed();
    return true;
}

void InstallmentDialogState::setCustomerName(const QString& text)
{
    if (m_name == text)
        return;
    m_name = text;
    if (!repairSource())
        m_saved = false;
    Q_EMIT changed();
}

void InstallmentDialogState::setCustomerPhone(const QString& text)
{
    if (m_phone == text)
        return;
    m_phone = text;
    if (!repairSource())
        m_saved = false;
    Q_EMIT changed();
}

void InstallmentDialogState::setTermText(const QString& text)
{
    if (m_term == text)
        return;
    m_term = text;
    Q_EMIT changed();
}

QString InstallmentDialogState::termError() const
{
    return isRefusedWholeNumberText(m_term) ? wholeNumberMessage([this](const QString& ar, const QString& en) { return tr(ar, en); })
                                            : QString();
}

void InstallmentDialogState::setPercentText(const QString& text)
{
    if (m_percent == text)
        return;
    m_percent = text;
    Q_EMIT changed();
}

void InstallmentDialogState::setInterestText(const QString& text)
{
    if (m_interest == text)
        return;
    m_interest = text;
    Q_EMIT changed();
}

void InstallmentDialogState::syncRepairCustomerFields()
{
    const std::vector<DeviceModel> chosen = selectedRepairs();
    if (chosen.empty()) {
        m_name.clear();
        m_phone.clear();
    } else {
        m_name = chosen.front().customerName;
        m_phone = chosen.front().customerPhone;
    }
}

void InstallmentDialogState::chooseRepairSource(bool repair)
{
    if (repair == repairSource())
        return;
    if (repair) {
        if (m_repairs.empty())
            return;
        m_source = DebtSourceType::Device;
        m_quantities.clear();
        syncRepairCustomerFields();
    } else {
        if (m_products.empty())
            return;
        m_source = DebtSourceType::RetailProduct;
        m_repairIds.clear();
        m_name.clear();
        m_phone.clear();
        m_saved = false;
    }
    Q_EMIT changed();
}

void InstallmentDialogState::chooseMode(int mode)
{
    if (mode < 0 || mode > 2 || mode == int(m_mode))
        return;
    m_mode = InstallmentCalculationMode(mode);
    Q_EMIT changed();
}

void InstallmentDialogState::chooseManualEntry()
{
    if (!m_saved)
        return;
    m_saved = false;
    Q_EMIT changed();
}

bool InstallmentDialogState::canPickSavedCustomer() const
{
    WorkshopController* w = workshop();
    if (!w)
        return false;
    if (!w->customers().empty())
        return true;
    w->requestSnack(w->tr(QStringLiteral("لا يوجد عملاء"), QStringLiteral("No customers")),
                    w->tr(QStringLiteral("لا يوجد عملاء مسجلون بعد. يمكنك إدخال بيانات العميل يدوياً."),
                          QStringLiteral("No saved customers yet. You can enter the customer manually.")),
                    false);
    return false;
}

void InstallmentDialogState::takeSavedCustomer(const QString& name, const QString& phone)
{
    m_name = name;
    m_phone = phone;
    m_saved = true;
    Q_EMIT changed();
}

bool InstallmentDialogState::openProductsPicker()
{
    return m_productsPicker.open(
        m_products, m_quantities, [this](double amount) { return money(amount); },
        [this](const QString& ar, const QString& en) { return tr(ar, en); });
}

bool InstallmentDialogState::openRepairsPicker()
{
    return m_repairsPicker.open(
        m_repairs, std::vector<qint64>(m_repairIds.cbegin(), m_repairIds.cend()), m_remaining,
        [this](double amount) { return money(amount); }, [this](const QString& ar, const QString& en) { return tr(ar, en); });
}

void InstallmentDialogState::applyProductsPicker()
{
    if (!m_productsPicker.canConfirm())
        return;
    m_quantities = m_productsPicker.quantities();
    Q_EMIT changed();
}

void InstallmentDialogState::applyRepairsPicker()
{
    if (!m_repairsPicker.canConfirm())
        return;
    std::vector<qint64> ids;
    for (const DeviceModel& t : m_repairsPicker.selectedRepairs())
        ids.push_back(*t.id);
    setSelectedRepairIds(ids);
}

void InstallmentDialogState::setProductQuantities(const QHash<qint64, qint64>& quantities)
{
    m_quantities = quantities;
    Q_EMIT changed();
}

void InstallmentDialogState::setSelectedRepairIds(const std::vector<qint64>& ids)
{
    m_repairIds = QSet<qint64>(ids.begin(), ids.end());
    syncRepairCustomerFields();
    Q_EMIT changed();
}

void InstallmentDialogState::clearSelection()
{
    if (repairSource()) {
        m_repairIds.clear();
        syncRepairCustomerFields();
    } else {
        m_quantities.clear();
    }
    Q_EMIT changed();
}

// --- derived values ------------------------------------------------------------------------------

std::vector<RetailProductModel> InstallmentDialogState::selectedProducts() const
{
    std::vector<RetailProductModel> out;
    for (const RetailProductModel& p : m_products)
        if (m_quantities.contains(*p.id))
            out.push_back(p);
    return out;
}

std::vector<DeviceModel> InstallmentDialogState::selectedRepairs() const
{
    std::vector<DeviceModel> out;
    for (const DeviceModel& d : m_repairs)
        if (m_repairIds.contains(*d.id))
            out.push_back(d);
    return out;
}

qint64 InstallmentDialogState::productQuantity(const RetailProductModel& product) const
{
    return product.id ? m_quantities.value(*product.id, 0) : 0;
}

double InstallmentDialogState::sourceAmount() const
{
    double total = 0.0;
    if (repairSource()) {
        for (const DeviceModel& d : selectedRepairs())
            total += m_remaining.value(*d.id, 0.0);
    } else {
        for (const RetailProductModel& p : selectedProducts())
            total += p.sellPrice * double(productQuantity(p));
    }
    return total;
}

QString InstallmentDialogState::sourceTitle() const
{
    if (repairSource()) {
        const std::vector<DeviceModel> chosen = selectedRepairs();
        if (chosen.empty())
            return {};
        if (chosen.size() == 1) {
            const QString model = chosen.front().deviceModel.trimmed();
            return model.isEmpty() ? chosen.front().ticketId.toString() : model;
        }
        return QString::number(chosen.size()) + tr(QStringLiteral(" أجهزة صيانة"), QStringLiteral(" repair devices"));
    }
    QStringList parts;
    for (const RetailProductModel& p : selectedProducts()) {
        const qint64 quantity = productQuantity(p);
        parts << (quantity >= 2 ? p.name + QStringLiteral(" x") + QString::number(quantity) : p.name);
    }
    return parts.join(QStringLiteral(" + "));
}

QString InstallmentDialogState::sourceReferenceNo() const
{
    QStringList parts;
    if (repairSource()) {
        for (const DeviceModel& d : selectedRepairs())
            parts << d.ticketId;
    } else {
        for (const RetailProductModel& p : selectedProducts()) {
            const QString sku = p.sku.trimmed();
            parts << (sku.isEmpty() ? QStringLiteral("PRD-") + QString::number(*p.id) : sku);
        }
    }
    return parts.join(QStringLiteral(", "));
}

qint64 InstallmentDialogState::sourceIdForPlan() const
{
    if (repairSource()) {
        const std::vector<DeviceModel> chosen = selectedRepairs();
        return chosen.empty() ? 0 : *chosen.front().id;
    }
    const std::vector<RetailProductModel> chosen = selectedProducts();
    return chosen.empty() ? 0 : *chosen.front().id;
}

std::optional<InstallmentPlanDraft> InstallmentDialogState::buildDraft() const
{
    // Typed with an Arabic keyboard too; a blank term is one month, and a text that is not a
    // whole number draws no plan rather than one from its digits alone.
    if (isRefusedWholeNumberText(m_term))
        return std::nullopt;
    const qint64 months = tryParseWholeNumberText(m_term).value_or(1);
    return buildInstallmentPlanDraft(m_mode, months, ::parseMoneyText(m_interest), sourceAmount(), ::parseMoneyText(m_percent));
}

QString InstallmentDialogState::pickerButtonText() const
{
    if (repairSource())
        return hasSelection() ? tr(QStringLiteral("تغيير أجهزة الصيانة المختارة"), QStringLiteral("Change selected repair devices"))
                              : tr(QStringLiteral("بحث واختيار أجهزة صيانة"), QStringLiteral("Search and choose repair devices"));
    return hasSelection() ? tr(QStringLiteral("تغيير المنتجات المختارة"), QStringLiteral("Change selected products"))
                          : tr(QStringLiteral("بحث واختيار منتجات"), QStringLiteral("Search and choose products"));
}

bool InstallmentDialogState::hasSelection() const
{
    return repairSource() ? !selectedRepairs().empty() : !selectedProducts().empty();
}

QString InstallmentDialogState::selectionEmptyText() const
{
    return repairSource()
               ? tr(QStringLiteral("اختر جهاز صيانة أو أكثر لنفس العميل من نافذة البحث."),
                    QStringLiteral("Choose one or more repair devices for the same customer from search."))
               : tr(QStringLiteral("اختر منتجاً أو أكثر من نافذة البحث. لن يتم عرض كل المنتجات هنا."),
                    QStringLiteral("Choose one or more products from search. Products are not listed here."));
}

QString InstallmentDialogState::selectionHeading() const
{
    if (repairSource())
        return QString::number(selectedRepairs().size())
               + tr(QStringLiteral(" أجهزة صيانة مختارة"), QStringLiteral(" selected repair devices"));
    return QString::number(selectedProducts().size()) + tr(QStringLiteral(" منتجات مختارة"), QStringLiteral(" selected products"));
}

QString InstallmentDialogState::selectionLine() const
{
    if (repairSource()) {
        const std::vector<DeviceModel> chosen = selectedRepairs();
        return (chosen.empty() ? QString() : chosen.front().customerName.toString()) + QStringLiteral(" • ") + money(sourceAmount());
    }
    qint64 quantity = 0;
    for (const RetailProductModel& p : selectedProducts())
        quantity += productQuantity(p);
    return tr(QStringLiteral("الكمية: "), QStringLiteral("Qty: ")) + QString::number(quantity) + QStringLiteral(" • ")
           + money(sourceAmount());
}

QVariantList InstallmentDialogState::selectionRows() const
{
    QVariantList rows;
    auto add = [&rows](const QString& name, const QString& amount) {
        QVariantMap row;
        row.insert(QStringLiteral("name"), name);
        row.insert(QStringLiteral("amountText"), amount);
        rows.append(row);
    };
    if (repairSource()) {
        for (const DeviceModel& d : selectedRepairs()) {
            if (rows.size() == kSummaryRows)
                break;
            add(d.ticketId + QStringLiteral(" • ") + d.deviceModel, money(m_remaining.value(*d.id, 0.0)));
        }
    } else {
        for (const RetailProductModel& p : selectedProducts()) {
            if (rows.size() == kSummaryRows)
                break;
            const qint64 quantity = productQuantity(p);
            add(p.name + QStringLiteral(" x") + QString::number(quantity), money(p.sellPrice * double(quantity)));
        }
    }
    return rows;
}

QString InstallmentDialogState::selectionMoreText() const
{
    const int count = int(repairSource() ? selectedRepairs().size() : selectedProducts().size());
    if (count <= kSummaryRows)
        return {};
    return QStringLiteral("+ ") + QString::number(count - kSummaryRows)
           + (repairSource() ? tr(QStringLiteral(" أجهزة أخرى"), QStringLiteral(" more devices"))
                             : tr(QStringLiteral(" منتجات أخرى"), QStringLiteral(" more products")));
}

QString InstallmentDialogState::customerHint() const
{
    return m_saved ? tr(QStringLiteral("تم اختيار عميل مسجل. لن يتم إنشاء سجل عميل مكرر."),
                        QStringLiteral("A saved customer is selected. No duplicate customer will be created."))
                   : tr(QStringLiteral("اكتب اسم العميل ورقم هاتفه يدوياً."),
                        QStringLiteral("Enter the customer name and phone number manually."));
}

QString InstallmentDialogState::previewAmount() const
{
    const auto draft = buildDraft();
    return draft ? tr(QStringLiteral("المبلغ"), QStringLiteral("Amount")) + QStringLiteral(": ") + money(draft->baseAmount) : QString();
}

QString InstallmentDialogState::previewInterest() const
{
    const auto draft = buildDraft();
    return draft ? tr(QStringLiteral("الفائدة"), QStringLiteral("Interest")) + QStringLiteral(": ")
                       + money(draft->totalAmount - draft->baseAmount)
                 : QString();
}

QString InstallmentDialogState::previewTotal() const
{
    const auto draft = buildDraft();
    return draft ? tr(QStringLiteral("الإجمالي"), QStringLiteral("Total")) + QStringLiteral(": ") + money(draft->totalAmount) : QString();
}

QString InstallmentDialogState::previewMonthly() const
{
    const auto draft = buildDraft();
    return draft ? tr(QStringLiteral("القسط الشهري"), QStringLiteral("Monthly payment")) + QStringLiteral(": ")
                       + money(draft->monthlyAmount) + QStringLiteral(" × ") + QString::number(draft->months)
                 : QString();
}

bool InstallmentDialogState::canSave() const
{
    return buildDraft().has_value() && !m_name.trimmed().isEmpty() && !sourceTitle().trimmed().isEmpty()
           && sourceAmount() > 0;
}

QString InstallmentDialogState::formatMoneyInput(const QString& text) const
{
    return MoneyInputFormatter::format(text);
}

bool InstallmentDialogState::requestClose()
{
    if (m_closing)
        return false;
    m_closing = true;
    Q_EMIT changed();
    return true;
}

bool InstallmentDialogState::save()
{
    WorkshopController* w = workshop();
    const auto draft = buildDraft();
    if (!w || !draft)
        return false;
    return createInstallmentPlanForSource(*w, m_name, m_phone, *draft, sourceReferenceNo(), sourceIdForPlan(), m_source,
                                          sourceTitle());
}
