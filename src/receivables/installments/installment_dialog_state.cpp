/*
 * Holds the inputs of the new installment dialog and derives the plan from them. open() copies the
 * sellable products and the owing tickets out of the workshop's lists and resets the inputs. The
 * setters and choose methods change one input and emit changed, which the constructor passes on to
 * the three sections. Amount, title, reference and draft are not stored but worked out from the
 * inputs at each call, so the preview and save() follow the same rules. The usual order is
 * setOperations, open, edits, requestClose, then save.
 */
#include "receivables/installments/installment_dialog_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "receivables/rules/customer_figures.h"
#include "receivables/installments/installment_operations.h"

#include <QtCore/QVariantMap>

#include <algorithm>

InstallmentDialogState::InstallmentDialogState(QObject* parent) : PageState(parent)
{
    // Every input of the dialog may change any section's texts.
    connect(this, &InstallmentDialogState::changed, &m_selection, &InstallmentDialogSelection::changed);
    connect(this, &InstallmentDialogState::changed, &m_customer, &InstallmentDialogCustomer::changed);
    connect(this, &InstallmentDialogState::changed, &m_preview, &InstallmentDialogPreview::changed);
}

// The pointer is stored before watchLanguage runs, because workshop() reads it; the other order
// would hand over the previous workshop. Setting the same object again does nothing and emits
// nothing.
void InstallmentDialogState::setOperations(InstallmentOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    watchLanguage(workshop());
    Q_EMIT changed();
}

// Null until operations are set, and null again once that object is destroyed, since m_operations
// is a QPointer. Callers test the result before using it.
WorkshopController* InstallmentDialogState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}

// Without a workshop there are no regional settings, so the amount falls back to plain digits with
// two decimals, 12.5 giving 12.50.
QString InstallmentDialogState::money(double amount) const
{
    const WorkshopController* w = workshop();
    return w ? w->regional()->formatMoney(amount) : QString::number(amount, 'f', 2);
}

bool InstallmentDialogState::open()
{
    WorkshopController* w = workshop();
    if (!w)
        return false;
    m_products.clear();
    m_repairs.clear();
    m_remaining.clear();
    // A product needs a row id, stock and a selling price to be offered. The id matters later too:
    // sourceReferenceNo and sourceIdForPlan dereference it without a test.
    for (const RetailProductModel& p : w->lists().retail().retailProducts())
        if (p.id && p.quantity > 0 && p.sellPrice > 0)
            m_products.push_back(p);
    // The sort is stable, so products with equal names keep the order of the workshop's list.
    std::stable_sort(m_products.begin(), m_products.end(),
                     [](const RetailProductModel& a, const RetailProductModel& b) { return a.name < b.name; });
    // What each ticket owes, from one pass over the payments; a ticket an active plan already
    // finances is being paid through that plan and is not offered again.
    QHash<qint64, double> paidByTicket;
    for (const DevicePaymentModel& payment : w->lists().tickets().devicePayments())
        paidByTicket[payment.deviceId] += payment.amount;
    const FinancedTicketIndex financed(w->lists().money().installmentPlans());
    for (const DeviceModel& d : w->lists().tickets().devices()) {
        if (!d.id || financed.contains(d))
            continue;
        // The ticket's own paid figure and its payment rows are added together. An estimate of 300
        // with 50 paid on the ticket and rows of 100 and 30 leaves 120. An overpaid ticket is held
        // at 0 and so is not offered.
        const double remaining = std::max(0.0, d.estimatedCost - (d.paid + paidByTicket.value(*d.id, 0.0)));
        if (remaining > 0) {
            m_repairs.push_back(d);
            // Kept for sourceAmount, so the amount financed is what was owed when the dialog
            // opened, even if a payment arrives while it is open.
            m_remaining.insert(*d.id, remaining);
        }
    }
    // The most recently updated ticket comes first.
    std::stable_sort(m_repairs.begin(), m_repairs.end(),
                     [](const DeviceModel& a, const DeviceModel& b) { return a.updatedAt > b.updatedAt; });
    if (m_products.empty() && m_repairs.empty()) {
        w->feedback()->requestSnack(w->tr(QStringLiteral("لا يوجد مصدر"), QStringLiteral("No source")),
                                    w->tr(QStringLiteral("أضف منتجاً بسعر بيع أو صيانة عليها مبلغ متبقي قبل إنشاء التقسيط."),
                                          QStringLiteral("Add a sellable product or a repair with remaining balance before creating installments.")),
                                    false);
        Q_EMIT changed();
        return false;
    }
    // Products are preferred when both kinds are on offer. At least one list is filled here, so
    // the starting source always has something to choose from.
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
    // Lets requestClose answer true again for this opening.
    m_closing = false;
    Q_EMIT changed();
    return true;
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

// The customer of a repair plan follows the tickets: the first chosen one gives the name and
// phone, and with none chosen both are emptied, so no earlier customer stays behind.
void InstallmentDialogState::syncRepairCustomerFields()
{
    const std::vector<DeviceModel> chosen = m_selection.selectedRepairs();
    if (chosen.empty()) {
        m_name.clear();
        m_phone.clear();
    } else {
        m_name = chosen.front().customerName;
        m_phone = chosen.front().customerPhone;
    }
}

// Only one kind is financed at a time, so the choice of the kind being left is dropped. A switch
// to a kind with nothing on offer is ignored and leaves every input as it was.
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
    // The range is tested before the cast, so a number from QML outside 0 to 2 never becomes a
    // mode.
    if (mode < 0 || mode > 2 || mode == int(m_mode))
        return;
    m_mode = InstallmentCalculationMode(mode);
    Q_EMIT changed();
}

// --- derived values ------------------------------------------------------------------------------

double InstallmentDialogState::sourceAmount() const
{
    double total = 0.0;
    if (repairSource()) {
        for (const DeviceModel& d : m_selection.selectedRepairs())
            total += m_remaining.value(*d.id, 0.0);
    } else {
        for (const RetailProductModel& p : m_selection.selectedProducts())
            total += p.sellPrice * double(m_selection.productQuantity(p));
    }
    return total;
}

// One ticket is titled by its device model, or by its ticket number when the model is blank;
// several are titled by their count. Products are joined by name with a quantity from two up, as
// in "Cable x2 + Charger". Nothing chosen gives an empty title, which also blocks saving.
QString InstallmentDialogState::sourceTitle() const
{
    if (repairSource()) {
        const std::vector<DeviceModel> chosen = m_selection.selectedRepairs();
        if (chosen.empty())
            return {};
        if (chosen.size() == 1) {
            const QString model = chosen.front().deviceModel.trimmed();
            return model.isEmpty() ? chosen.front().ticketId.toString() : model;
        }
        return QString::number(chosen.size()) + tr(QStringLiteral(" أجهزة صيانة"), QStringLiteral(" repair devices"));
    }
    QStringList parts;
    for (const RetailProductModel& p : m_selection.selectedProducts()) {
        const qint64 quantity = m_selection.productQuantity(p);
        parts << (quantity >= 2 ? p.name + QStringLiteral(" x") + QString::number(quantity) : p.name);
    }
    return parts.join(QStringLiteral(" + "));
}

QString InstallmentDialogState::sourceReferenceNo() const
{
    QStringList parts;
    if (repairSource()) {
        for (const DeviceModel& d : m_selection.selectedRepairs())
            parts << d.ticketId;
    } else {
        for (const RetailProductModel& p : m_selection.selectedProducts()) {
            const QString sku = p.sku.trimmed();
            // A product without a SKU is referred to by its row id, so id 17 gives PRD-17.
            parts << (sku.isEmpty() ? QStringLiteral("PRD-") + QString::number(*p.id) : sku);
        }
    }
    return parts.join(QStringLiteral(", "));
}

// A plan carries a single source id, so the first chosen row stands for the whole choice; the
// others appear only in the reference and, for products, the title. 0 means nothing is chosen.
qint64 InstallmentDialogState::sourceIdForPlan() const
{
    if (repairSource()) {
        const std::vector<DeviceModel> chosen = m_selection.selectedRepairs();
        return chosen.empty() ? 0 : *chosen.front().id;
    }
    const std::vector<RetailProductModel> chosen = m_selection.selectedProducts();
    return chosen.empty() ? 0 : *chosen.front().id;
}

std::optional<InstallmentPlanDraft> InstallmentDialogState::buildDraft() const
{
    // Typed with an Arabic keyboard too; a blank term is one month, and a text that is not a
    // whole number draws no plan rather than one from its digits alone.
    if (isRefusedWholeNumberText(m_term))
        return std::nullopt;
    // The refusal above has to come first: value_or(1) would otherwise turn a refused text into a
    // plan of one month.
    const qint64 months = tryParseWholeNumberText(m_term).value_or(1);
    return buildInstallmentPlanDraft(m_mode, months, ::parseMoneyText(m_interest), sourceAmount(), ::parseMoneyText(m_percent));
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

// m_closing works as a latch: a second press while the dialog is closing gets false, and only
// open() releases it.
bool InstallmentDialogState::requestClose()
{
    if (m_closing)
        return false;
    m_closing = true;
    Q_EMIT changed();
    return true;
}

// The draft is built again from the current inputs, so they must stay untouched between the
// closing of the dialog and this call.
bool InstallmentDialogState::save()
{
    WorkshopController* w = workshop();
    const auto draft = buildDraft();
    if (!w || !draft)
        return false;
    return createInstallmentPlanForSource(*w, m_name, m_phone, *draft, sourceReferenceNo(), sourceIdForPlan(), m_source,
                                          sourceTitle());
}
