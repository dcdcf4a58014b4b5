/*
 * Collects one supplier purchase of a retail product and hands it to the supplier operations.
 * rebuildChoices turns the workshop's products and known suppliers into lists for the page, while
 * the selection is kept as a product id and looked up again when needed. load resets the form and
 * fills in a starting product, and pickProduct later fills only what is still empty. save checks
 * every field before it writes, and a saved form refuses further saves until load runs again.
 */
#include "retail/retail_purchase_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace {

// Goes through the same formatter as setUnitCostText, so a prefilled cost looks like a typed one.
QString twoDecimals(double amount)
{
    return MoneyInputFormatter::format(QString::number(amount, 'f', 2));
}

} // namespace

// Starts with the same quantity and day that load sets, so the form is usable before the first
// load.
RetailPurchaseFormState::RetailPurchaseFormState(QObject* parent)
    : PageState(parent), m_quantityText(QStringLiteral("1")), m_day(Clock::instance().nowLocal().date())
{
}

void RetailPurchaseFormState::setOperations(RetailOperations* operations)
{
    if (watchOperations(m_operations, operations, &RetailPurchaseFormState::operationsChanged))
        rebuildChoices();
}

void RetailPurchaseFormState::rebuild()
{
    rebuildChoices();
    // The chosen id stays, but its place in the rebuilt list may differ, so the page has to read
    // productIndex again.
    Q_EMIT selectionChanged();
}

void RetailPurchaseFormState::retranslate()
{
    // The choices contain translated words ("Stock", "No phone"), so they are built anew in the
    // new language.
    rebuildChoices();
    Q_EMIT dateChanged();
}

void RetailPurchaseFormState::rebuildChoices()
{
    // Cleared before the check, so a form without operations shows empty lists.
    m_choices.clear();
    m_suppliers.clear();
    if (m_operations) {
        const WorkshopController& w = m_operations->workshop();
        // Points into the workshop's own list to sort without copying the records; the pointers
        // are used only within this method. Products without an id are left out, because the id is
        // dereferenced below.
        std::vector<const RetailProductModel*> products;
        for (const RetailProductModel& p : w.lists().retail().retailProducts())
            if (p.id)
                products.push_back(&p);
        std::stable_sort(products.begin(), products.end(), [](const RetailProductModel* a, const RetailProductModel* b) {
            return a->name.toLower() < b->name.toLower();
        });
        const QString stock = tr(QStringLiteral("متاح"), QStringLiteral("Stock"));
        // The id goes out as a double, the type pickProduct takes it back in. A product "Filter"
        // with 4 in stock reads "Filter (Stock: 4)".
        for (const RetailProductModel* p : products)
            m_choices.append(QVariantMap{{QStringLiteral("id"), double(*p->id)},
                                         {QStringLiteral("text"), p->name + QStringLiteral(" (") + stock + QStringLiteral(": ")
                                                                      + QString::number(p->quantity) + QStringLiteral(")")}});
        const QString noPhone = tr(QStringLiteral("بدون رقم"), QStringLiteral("No phone"));
        // phone stays as stored for pickSupplier to copy; the "No phone" words go only into
        // phoneText, so they never reach the field.
        for (const InventorySupplierProfile& s : m_operations->suppliers().knownRetailSuppliers())
            m_suppliers.append(QVariantMap{{QStringLiteral("name"), s.name},
                                           {QStringLiteral("phone"), s.phone},
                                           {QStringLiteral("phoneText"), s.phone.trimmed().isEmpty() ? noPhone : s.phone},
                                           {QStringLiteral("usageCount"), int(s.usageCount)}});
    }
    Q_EMIT choicesChanged();
}

void RetailPurchaseFormState::load(double initialProductId)
{
    m_selectedId.reset();
    m_done = false;
    m_day = Clock::instance().nowLocal().date();
    m_supplierName.clear();
    m_supplierPhone.clear();
    m_invoiceNo.clear();
    m_quantityText = QStringLiteral("1");
    m_unitCostText.clear();
    m_note.clear();
    m_productError.clear();
    m_supplierError.clear();
    m_quantityError.clear();
    m_unitCostError.clear();
    if (m_operations) {
        const RetailProductModel* initial =
            initialProductId >= 1 ? m_operations->catalogue().retailProductById(qint64(initialProductId)) : nullptr;
        const auto& products = m_operations->workshop().lists().retail().retailProducts();
        // Runs only when no product was asked for or the asked one was not found. It takes the
        // first product in the workshop's order, which need not be the first of the sorted
        // choices.
        for (size_t i = 0; !initial && i < products.size(); ++i)
            if (products[i].id)
                initial = &products[i];
        if (initial) {
            m_selectedId = initial->id;
            applyProduct(*initial, true);
        }
    }
    // The list has to be ready before selectionChanged goes out, because productIndex searches
    // m_choices for the chosen id.
    rebuildChoices();
    Q_EMIT textsChanged();
    Q_EMIT selectionChanged();
    Q_EMIT errorsChanged();
    Q_EMIT dateChanged();
}

// Fills cost and supplier from the product and its latest purchase. With `initial` it sets the
// cost whatever the field held, as load has just reset the form. It emits nothing: load and
// pickProduct announce the fields afterwards.
void RetailPurchaseFormState::applyProduct(const RetailProductModel& product, bool initial)
{
    if (initial) {
        const auto purchases = m_operations->suppliers().purchasesForRetailProduct(product.id);
        if (!purchases.empty()) {
            m_supplierName = purchases.front().supplierName;
            m_supplierPhone = purchases.front().supplierPhone;
        }
        m_unitCostText = product.costPrice > 0 ? twoDecimals(product.costPrice) : QString();
        return;
    }
    // A value already in a field is the user's: choosing another product keeps it.
    if (product.costPrice > 0 && parseMoneyText(m_unitCostText) <= 0)
        m_unitCostText = twoDecimals(product.costPrice);
    const auto purchases = m_operations->suppliers().purchasesForRetailProduct(product.id);
    if (!purchases.empty()) {
        const RetailSupplierPurchaseModel& latest = purchases.front();
        if (m_supplierName.trimmed().isEmpty())
            m_supplierName = latest.supplierName;
        if (m_supplierPhone.trimmed().isEmpty() && !latest.supplierPhone.trimmed().isEmpty())
            m_supplierPhone = latest.supplierPhone;
    }
}

int RetailPurchaseFormState::productIndex() const
{
    // -1 stands for no selection, and also for a chosen product that is no longer among the
    // choices.
    if (!m_selectedId)
        return -1;
    for (int i = 0; i < m_choices.size(); ++i)
        if (qint64(m_choices[i].toMap().value(QStringLiteral("id")).toDouble()) == *m_selectedId)
            return i;
    return -1;
}

const RetailProductModel* RetailPurchaseFormState::selectedProduct() const
{
    // Looked up on each call, so no pointer is held across a reload; null when nothing is chosen
    // or the product is gone.
    return m_operations && m_selectedId ? m_operations->catalogue().retailProductById(m_selectedId) : nullptr;
}

void RetailPurchaseFormState::setSupplierName(const QString& name)
{
    if (m_supplierName == name)
        return;
    m_supplierName = name;
    Q_EMIT textsChanged();
}

void RetailPurchaseFormState::setSupplierPhone(const QString& phone)
{
    if (m_supplierPhone == phone)
        return;
    m_supplierPhone = phone;
    Q_EMIT textsChanged();
}

void RetailPurchaseFormState::setQuantityText(const QString& text)
{
    if (m_quantityText == text)
        return;
    m_quantityText = text;
    Q_EMIT textsChanged();
    // Only the whole-number note follows the typing; the message for a quantity below 1 is set by
    // save.
    if (followWholeNumberNote(m_quantityError, m_quantityText, wholeNumberNote()))
        Q_EMIT errorsChanged();
}

QString RetailPurchaseFormState::wholeNumberNote() const
{
    return wholeNumberMessage([this](const QString& ar, const QString& en) { return tr(ar, en); });
}

void RetailPurchaseFormState::setUnitCostText(const QString& text)
{
    // Compared after formatting, so an edit that formats to the same text changes nothing and
    // emits nothing.
    const QString formatted = MoneyInputFormatter::format(text);
    if (m_unitCostText == formatted)
        return;
    m_unitCostText = formatted;
    Q_EMIT textsChanged();
}

QString RetailPurchaseFormState::dateText() const
{
    // Noon keeps the moment inside the picked day, clear of midnight, which a clock change can
    // skip in some time zones.
    const QDateTime at(m_day, QTime(12, 0));
    return m_operations ? m_operations->workshop().regional()->formatDateTimeFromMillis(at.toMSecsSinceEpoch())
                        : m_day.toString(QStringLiteral("yyyy/MM/dd"));
}

int RetailPurchaseFormState::firstYear() const
{
    return Clock::instance().nowLocal().date().year() - 10;
}

void RetailPurchaseFormState::pickProduct(double productId)
{
    const RetailProductModel* product = m_operations ? m_operations->catalogue().retailProductById(qint64(productId)) : nullptr;
    // An unknown id keeps the present selection, and picking the same product again does not fill
    // fields the user has emptied.
    if (!product || product->id == m_selectedId)
        return;
    m_selectedId = product->id;
    m_productError.clear();
    applyProduct(*product, false);
    Q_EMIT selectionChanged();
    Q_EMIT textsChanged();
    Q_EMIT errorsChanged();
}

bool RetailPurchaseFormState::canPickSupplier() const
{
    // More than a query: with no suppliers it also shows a notice, so it belongs to a press, not
    // to a binding.
    if (!m_suppliers.isEmpty())
        return true;
    if (m_operations)
        m_operations->workshop().showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                           tr(QStringLiteral("لا يوجد موردون مسجلون بعد"), QStringLiteral("No saved suppliers yet")), false);
    return false;
}

void RetailPurchaseFormState::pickSupplier(int index)
{
    if (index < 0 || index >= m_suppliers.size())
        return;
    const QVariantMap supplier = m_suppliers[index].toMap();
    // Picking a supplier replaces a typed name, unlike picking a product; a supplier without a
    // phone leaves the phone field as it is.
    m_supplierName = supplier.value(QStringLiteral("name")).toString();
    const QString phone = supplier.value(QStringLiteral("phone")).toString();
    if (!phone.trimmed().isEmpty())
        m_supplierPhone = phone;
    Q_EMIT textsChanged();
}

void RetailPurchaseFormState::pickDay(int year, int month, int day)
{
    const QDate picked(year, month, day);
    // A day that does not exist, such as 31 April, is ignored and the former day stays.
    if (!picked.isValid() || picked == m_day)
        return;
    m_day = picked;
    Q_EMIT dateChanged();
}

qint64 RetailPurchaseFormState::chosenTimeMs() const
{
    // Joins the picked day with the present hour and minute, seconds dropped: 3 May picked at
    // 14:25:40 gives 3 May 14:25:00.
    const QTime now = Clock::instance().nowLocal().time();
    return QDateTime(m_day, QTime(now.hour(), now.minute())).toMSecsSinceEpoch();
}

void RetailPurchaseFormState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

bool RetailPurchaseFormState::save()
{
    // Checked before any message is touched, so a second press during or after a save changes
    // nothing.
    if (!m_operations || m_saving || m_done)
        return false;
    m_productError = m_selectedId ? QString() : tr(QStringLiteral("اختر منتجاً"), QStringLiteral("Select a product"));
    m_supplierError = m_supplierName.trimmed().isEmpty()
                          ? tr(QStringLiteral("اسم المورد مطلوب"), QStringLiteral("Supplier name is required"))
                          : QString();
    // A blank field counts as 0; a text that is not a whole number is refused, never read as
    // its digits alone.
    const std::optional<qint64> typed = m_quantityText.trimmed().isEmpty() ? std::optional<qint64>(0) : tryParseWholeNumberText(m_quantityText);
    const qint64 quantity = typed.value_or(0);
    // A text that is no whole number gets the whole-number note; blank and "0" both arrive as 0
    // and get the other message; "3" clears the error.
    if (!typed)
        m_quantityError = wholeNumberNote();
    else if (quantity < 1)
        m_quantityError = tr(QStringLiteral("أدخل كمية أكبر من صفر"), QStringLiteral("Enter quantity greater than zero"));
    else
        m_quantityError.clear();
    // A cost of 0 is accepted; a negative or unreadable one is refused.
    const std::optional<double> cost = tryParseMoneyText(m_unitCostText);
    m_unitCostError = cost && *cost >= 0 ? QString() : tr(QStringLiteral("أدخل تكلفة صحيحة"), QStringLiteral("Enter a valid unit cost"));
    // Sent once all four fields are checked, so the page shows every error at once and not only
    // the first.
    Q_EMIT errorsChanged();
    if (!m_productError.isEmpty() || !m_supplierError.isEmpty() || !m_quantityError.isEmpty() || !m_unitCostError.isEmpty())
        return false;
    // The id can outlive its product, so a selection that passed the check above may still find
    // nothing; that is told in a notice, not at the field.
    const RetailProductModel* product = selectedProduct();
    if (!product) {
        m_operations->workshop().showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                           tr(QStringLiteral("اختر منتجاً صالحاً"), QStringLiteral("Select a valid product")));
        return false;
    }
    setSaving(true);
    const bool ok = m_operations->suppliers().addRetailSupplierPurchase(*product->id, quantity, parseMoneyText(m_unitCostText), m_supplierName,
                                                            m_supplierPhone, m_invoiceNo, m_note, chosenTimeMs());
    setSaving(false);
    if (ok) {
        // Set only on success: a failed save can be tried again, while a second press after a
        // written one cannot add the purchase twice.
        m_done = true;
        Q_EMIT saved();
    }
    return ok;
}
