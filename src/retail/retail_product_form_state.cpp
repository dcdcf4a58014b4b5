/*
 * Keeps the product form's fields as the typed texts and turns them into a record only when a save
 * has passed its checks. load fills the fields from the stored product, and each setter announces
 * its edit and calls recheck. save and saveConfirmed both run validate and end in write; save
 * alone stops first to ask about a code in use. m_saving and m_done guard both, so one opened form
 * is written at most once until load runs again.
 */
#include "retail/retail_product_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/whole_number_input.h"
#include "core/workshop_controller.h"
#include "retail/engine/retail_sale_figures.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace {

QString priceText(double price)
{
    // A price of 0 opens as an empty field; 12.5 opens as "12.50".
    return price > 0 ? QString::number(price, 'f', 2) : QString();
}

} // namespace

RetailProductFormState::RetailProductFormState(QObject* parent)
    : PageState(parent), m_category(new RetailProductFormCategory(*this))
{
}

void RetailProductFormState::setOperations(RetailOperations* operations)
{
    if (m_operations == operations)
        return;
    m_operations = operations;
    speakFor(m_operations ? &m_operations->workshop() : nullptr);
    Q_EMIT operationsChanged();
}

void RetailProductFormState::load(double productId)
{
    if (!m_operations)
        return;
    // An id of 0, or one that is not in the list, leaves this empty record, so the form counts as
    // a new product and its save inserts.
    m_product = {};
    if (productId > 0)
        if (const auto found = RetailSaleFigures::retailProductById(m_operations->workshop().lists().retail().retailProducts(), qint64(productId)))
            m_product = *found;
    m_name = m_product.name;
    m_sku = m_product.sku;
    m_quantity = QString::number(m_product.quantity);
    // Kept as text: quantityNote and write compare the field with it to tell an untouched stock
    // from an edited one.
    m_openedQuantity = m_quantity;
    m_minQuantity = QString::number(m_product.minQuantity);
    m_cost = priceText(m_product.costPrice);
    m_sell = priceText(m_product.sellPrice);
    m_note = m_product.note;

    QStringList names;
    for (const CategoryUsageProfile& entry : m_operations->products().knownRetailCategories()) {
        const QString name = entry.name.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    // The category announces its own change here, before loaded goes out for the form.
    m_category->load(m_product.category, names);
    m_nameError.clear();
    m_costError.clear();
    m_sellError.clear();
    m_quantityError.clear();
    m_minQuantityError.clear();
    // A finished form refuses to save, so this has to be cleared for the next product.
    m_done = false;
    Q_EMIT loaded();
    Q_EMIT fieldsChanged();
    Q_EMIT errorsChanged();
}

void RetailProductFormState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT fieldsChanged();
    recheck();
}

void RetailProductFormState::setQuantity(const QString& quantity)
{
    if (quantity == m_quantity)
        return;
    m_quantity = quantity;
    Q_EMIT fieldsChanged();
    recheck();
}

void RetailProductFormState::setMinQuantity(const QString& quantity)
{
    if (quantity == m_minQuantity)
        return;
    m_minQuantity = quantity;
    Q_EMIT fieldsChanged();
    recheck();
}

void RetailProductFormState::setCost(const QString& cost)
{
    if (cost == m_cost)
        return;
    m_cost = cost;
    Q_EMIT fieldsChanged();
    recheck();
}

void RetailProductFormState::setSell(const QString& sell)
{
    if (sell == m_sell)
        return;
    m_sell = sell;
    Q_EMIT fieldsChanged();
    recheck();
}

QString RetailProductFormState::quantityNote(const QString& text, const QString& opened) const
{
    if (isRefusedWholeNumberText(text))
        return tr(QStringLiteral("أدخل عدداً صحيحاً بالأرقام فقط"), QStringLiteral("Enter a whole number, digits only"));
    // Past the limit only as typed: a stock the returns took past it and the form left alone
    // is the product's own.
    if (exceedsStockQuantityLimit(text) && !(m_product.id && text.trimmed() == opened))
        return stockLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); });
    return {};
}

namespace {

bool isValidPrice(const QString& text)
{
    const auto amount = tryParseMoneyText(text);
    return amount && *amount >= 0 && !MoneyInputFormatter::exceedsLimit(text);
}

// The message a price text earns: none, the field's own, or the bound's.
template <typename Translate>
QString priceError(const QString& text, const QString& invalid, const Translate& tr)
{
    if (isValidPrice(text))
        return {};
    return MoneyInputFormatter::exceedsLimit(text) ? moneyLimitMessage(tr) : invalid;
}

} // namespace

void RetailProductFormState::recheck()
{
    // Compared at the end, so errorsChanged goes out only when a message really changed. Name and
    // price errors are only cleared here, never set: a field emptied while typing is not flagged
    // until the next save.
    const QStringList before{m_nameError, m_costError, m_sellError, m_quantityError, m_minQuantityError};
    if (!m_name.trimmed().isEmpty())
        m_nameError.clear();
    if (isValidPrice(m_cost))
        m_costError.clear();
    if (isValidPrice(m_sell))
        m_sellError.clear();
    m_quantityError = quantityNote(m_quantity, m_openedQuantity);
    // The threshold is no stock: past the limit it is refused however it came.
    m_minQuantityError = quantityNote(m_minQuantity, QString());
    if (before != QStringList{m_nameError, m_costError, m_sellError, m_quantityError, m_minQuantityError})
        Q_EMIT errorsChanged();
}

bool RetailProductFormState::validate()
{
    const auto translate = [this](const QString& ar, const QString& en) { return tr(ar, en); };
    m_nameError = m_name.trimmed().isEmpty() ? tr(QStringLiteral("اسم المنتج مطلوب"), QStringLiteral("Product name is required")) : QString();
    m_costError = priceError(m_cost, tr(QStringLiteral("أدخل تكلفة صحيحة"), QStringLiteral("Enter a valid unit cost")), translate);
    m_sellError = priceError(m_sell, tr(QStringLiteral("أدخل سعر بيع صحيح"), QStringLiteral("Enter a valid sell price")), translate);
    m_quantityError = quantityNote(m_quantity, m_openedQuantity);
    m_minQuantityError = quantityNote(m_minQuantity, QString());
    // Goes out before refused, so the page already has the new messages when it looks for the
    // first field in error.
    Q_EMIT errorsChanged();
    const bool valid = m_nameError.isEmpty() && m_costError.isEmpty() && m_sellError.isEmpty()
                       && m_quantityError.isEmpty() && m_minQuantityError.isEmpty();
    if (!valid)
        Q_EMIT refused();
    return valid;
}

bool RetailProductFormState::save()
{
    // validate comes last because it rewrites the messages and emits signals; a form that is
    // saving or done is left untouched.
    if (!m_operations || m_saving || m_done || !validate())
        return false;
    // A scanner reads the first product carrying a code: a second one would never be sold by
    // scan, so a shared code is asked about, never saved silently.
    const QString owner = m_operations->products().productCodeOwner(m_sku, m_product.id);
    // The product's own id went into the search, so keeping its code unchanged raises no question.
    if (!owner.isEmpty()) {
        Q_EMIT codeConflict(tr(QStringLiteral("هذا الباركود مستخدم للصنف \"%1\". هل تريد الحفظ به رغم ذلك؟"),
                               QStringLiteral("This barcode is already used by \"%1\". Save with it anyway?"))
                                .arg(owner));
        return false;
    }
    return write();
}

bool RetailProductFormState::saveConfirmed()
{
    // The fields are checked again, as they can have been edited since the question was asked;
    // only the search for the code's owner is left out.
    if (!m_operations || m_saving || m_done || !validate())
        return false;
    return write();
}

bool RetailProductFormState::write()
{
    // Starting from the opened record carries over what the form does not edit, such as the id and
    // the creation time.
    RetailProductModel record = m_product;
    record.name = m_name.trimmed();
    record.sku = m_sku.trimmed();
    record.category = m_category->text().trimmed();
    record.note = m_note.trimmed();
    record.quantity = tryParseWholeNumberText(m_quantity).value_or(0);
    record.minQuantity = tryParseWholeNumberText(m_minQuantity).value_or(0);
    record.costPrice = parseMoneyText(m_cost);
    record.sellPrice = parseMoneyText(m_sell);
    // A new product always writes its quantity. For an edit opened at "5", " 5 " is unchanged and
    // "6" is changed. Writing an untouched field would put the opened number over a stock that
    // moved meanwhile. quantityNote makes the same comparison to let an old stock pass the limit,
    // so the two have to agree.
    const bool quantityChanged = !m_product.id || m_quantity.trimmed() != m_openedQuantity;
    // Set before the signal and before the write, so a save called from a handler of either is
    // refused.
    m_saving = true;
    Q_EMIT savingChanged();
    bool ok = false;
    try {
        ok = m_operations->products().saveRetailProduct(record, quantityChanged);
    } catch (const std::exception& e) {
        // An exception counts as a failed save: ok stays false, the saving flag is still reset
        // below, and the form can be saved again.
        qWarning().noquote() << "Product save failed:" << e.what();
    }
    m_saving = false;
    Q_EMIT savingChanged();
    if (ok) {
        m_done = true;
        Q_EMIT saved();
    }
    return ok;
}
