/*
 * Keeps the typed texts of a part sale, derives live figures from them and records the sale. The
 * effective methods turn each text into a usable number even while it is incomplete, and the
 * summary texts are built on those numbers. Each textsChanged or selectionChanged also raises
 * summaryChanged, so the summary follows edits and a change of part. On save the raw texts are
 * judged strictly first; only then do the same effective figures fill the InventorySaleInput,
 * which keeps the recorded sale in line with the summary shown.
 */
#include "inventory/inventory_sale_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/workshop_controller.h"

#include <algorithm>

InventorySaleFormState::InventorySaleFormState(QObject* parent) : PartFormState(parent)
{
    // Runs before the connections below, so the textsChanged it emits does not yet raise
    // summaryChanged.
    reset();
    // Choosing another part changes the fallback cost the summary reads.
    connect(this, &PartFormState::selectionChanged, this, &InventorySaleFormState::summaryChanged);
    connect(this, &InventorySaleFormState::textsChanged, this, &InventorySaleFormState::summaryChanged);
}

void InventorySaleFormState::reset()
{
    m_buyerName.clear();
    m_buyerPhone.clear();
    m_invoiceNo.clear();
    m_note.clear();
    m_quantityText = QStringLiteral("1");
    m_unitCostText.clear();
    m_profitText.clear();
    m_paidText.clear();
    m_addProfit = false;
    m_buyerError.clear();
    m_quantityError.clear();
    m_unitCostError.clear();
    m_profitError.clear();
    m_paidError.clear();
    Q_EMIT textsChanged();
}

void InventorySaleFormState::setQuantityText(const QString& text)
{
    if (m_quantityText == text)
        return;
    m_quantityText = text;
    Q_EMIT textsChanged();
    followQuantityNote(m_quantityError, m_quantityText);
}

void InventorySaleFormState::setUnitCostText(const QString& text)
{
    const QString formatted = MoneyInputFormatter::format(text);
    if (m_unitCostText == formatted)
        return;
    m_unitCostText = formatted;
    Q_EMIT textsChanged();
}

void InventorySaleFormState::setProfitText(const QString& text)
{
    const QString formatted = MoneyInputFormatter::format(text);
    if (m_profitText == formatted)
        return;
    m_profitText = formatted;
    Q_EMIT textsChanged();
}

void InventorySaleFormState::setPaidText(const QString& text)
{
    const QString formatted = MoneyInputFormatter::format(text);
    if (m_paidText == formatted)
        return;
    m_paidText = formatted;
    Q_EMIT textsChanged();
}

// Switching profit off clears its error but keeps the typed profit, so switching it on again
// brings the old value back. Both signals are needed: the summary hangs on textsChanged, the error
// on errorsChanged.
void InventorySaleFormState::setAddProfit(bool on)
{
    if (m_addProfit == on)
        return;
    m_addProfit = on;
    if (!on)
        m_profitError.clear();
    Q_EMIT textsChanged();
    Q_EMIT errorsChanged();
}

// With initial set, a positive part cost replaces whatever the field holds. Otherwise it only
// fills a field whose amount is 0 or less, so a typed 0 is replaced too.
void InventorySaleFormState::applyItem(const InventoryItemModel& item, bool initial)
{
    // A cost typed or filled earlier stays, also when another part is chosen.
    if (item.unitCost > 0 && (initial || parseMoneyText(m_unitCostText) <= 0))
        m_unitCostText = MoneyInputFormatter::format(QString::number(item.unitCost, 'f', 2));
    Q_EMIT textsChanged();
}

QString InventorySaleFormState::availableText() const
{
    const InventoryItemModel* item = selectedItem();
    return item ? tr(QStringLiteral("المتوفر حالياً: %1 قطعة"), QStringLiteral("Available now: %1 pcs")).arg(item->quantity) : QString();
}

// Unreadable text counts as 0 and the result is never negative, so the summary has a number to
// work with during typing.
qint64 InventorySaleFormState::effectiveQuantity() const
{
    return std::max<qint64>(0, parseQuantityText(m_quantityText).value_or(0));
}

// A readable cost of 0 or more wins, so a typed 0 stays 0 and does not fall back. Otherwise the
// selected part's cost stands in, or 0 without a part. The fallback serves the summary only, since
// save refuses a cost text that is unreadable or negative.
double InventorySaleFormState::effectiveUnitCost() const
{
    const std::optional<double> typed = tryParseMoneyText(m_unitCostText);
    if (typed && *typed >= 0)
        return *typed;
    const InventoryItemModel* item = selectedItem();
    return item && item->unitCost >= 0 ? item->unitCost : 0.0;
}

double InventorySaleFormState::effectiveProfitPerUnit() const
{
    if (!m_addProfit)
        return 0.0;
    const std::optional<double> typed = tryParseMoneyText(m_profitText);
    return typed && *typed >= 0 ? *typed : 0.0;
}

// A blank field means paid in full: with a total of 150 it yields 150, and nothing stays owed.
// Unreadable text yields -1, a marker that callers must test for or clamp; a readable negative
// amount is passed on as it is.
double InventorySaleFormState::effectivePaidAmount() const
{
    if (m_paidText.trimmed().isEmpty())
        return totalAmount();
    const std::optional<double> typed = tryParseMoneyText(m_paidText);
    return typed ? *typed : -1.0;
}

// With a total of 150, paying 100 leaves 50 and paying 200 leaves 0, not -50. A negative paid
// amount, including the -1 marker, shows 0 instead of adding to the debt.
double InventorySaleFormState::remainingCreditAmount() const
{
    const double paid = effectivePaidAmount();
    if (paid < 0)
        return 0.0;
    return std::max(0.0, totalAmount() - paid);
}

// Before operations are set there are no regional settings to ask, so the amount is shown as a
// plain number with two decimals.
QString InventorySaleFormState::money(double amount) const
{
    return m_operations ? m_operations->workshop().regional()->formatMoney(amount) : QString::number(amount, 'f', 2);
}

QString InventorySaleFormState::sellPriceText() const { return money(sellUnitPrice()); }
QString InventorySaleFormState::totalCostText() const { return money(totalCost()); }
QString InventorySaleFormState::totalText() const { return money(totalAmount()); }
// The clamp keeps the -1 marker of an unreadable paid text from being shown as money.
QString InventorySaleFormState::paidNowText() const { return money(std::max(0.0, effectivePaidAmount())); }
QString InventorySaleFormState::remainingText() const { return money(remainingCreditAmount()); }
QString InventorySaleFormState::totalProfitText() const { return money(totalAmount() - totalCost()); }

// Judges all fields before returning, so every error shows together. The recording call runs only
// when all six errors are empty, and a refused sale leaves the inputs as they were.
bool InventorySaleFormState::save()
{
    if (!m_operations || saving() || m_done)
        return false;
    const InventoryItemModel* item = selectedItem();
    m_itemError = item ? QString() : tr(QStringLiteral("اختر قطعة"), QStringLiteral("Select an item"));
    m_buyerError = m_buyerName.trimmed().isEmpty() ? tr(QStringLiteral("اسم المشتري مطلوب"), QStringLiteral("Buyer name is required"))
                                                   : QString();
    const std::optional<qint64> typed = parseQuantityText(m_quantityText);
    const qint64 quantity = typed.value_or(0);
    // The order matters: unreadable text also gives quantity 0, so it is caught first to get its
    // own note. The stock test needs a selected part, hence the null guard; asking for 5 with 3 in
    // stock fails here.
    if (!typed)
        m_quantityError = wholeNumberNote();
    else if (quantity < 1)
        m_quantityError = tr(QStringLiteral("أدخل كمية أكبر من صفر"), QStringLiteral("Enter quantity greater than zero"));
    else if (item && quantity > item->quantity)
        m_quantityError = tr(QStringLiteral("الكمية أكبر من المتاح"), QStringLiteral("Quantity exceeds available stock"));
    else
        m_quantityError.clear();
    const std::optional<double> cost = tryParseMoneyText(m_unitCostText);
    m_unitCostError = cost && *cost >= 0 ? QString() : tr(QStringLiteral("أدخل تكلفة صحيحة"), QStringLiteral("Enter a valid unit cost"));
    const std::optional<double> profit = tryParseMoneyText(m_profitText);
    // The profit text is judged only while the switch is on, so leftover text behind a
    // switched-off field cannot block the sale.
    m_profitError = !m_addProfit || (profit && *profit >= 0)
                        ? QString()
                        : tr(QStringLiteral("أدخل قيمة ربح صحيحة"), QStringLiteral("Enter a valid profit value"));
    m_paidError.clear();
    // Blank is skipped because effectivePaidAmount reads it as the full total.
    if (!m_paidText.trimmed().isEmpty()) {
        const std::optional<double> paid = tryParseMoneyText(m_paidText);
        if (!paid || *paid < 0)
            m_paidError = tr(QStringLiteral("أدخل مبلغاً صحيحاً"), QStringLiteral("Enter a valid amount"));
        else if (*paid > totalAmount() + 0.001)
            m_paidError = tr(QStringLiteral("المدفوع أكبر من الإجمالي"), QStringLiteral("Paid amount exceeds total"));
    }
    Q_EMIT errorsChanged();
    for (const QString* error : {&m_itemError, &m_buyerError, &m_quantityError, &m_unitCostError, &m_profitError, &m_paidError}) {
        if (!error->isEmpty())
            return false;
    }
    if (item->quantity < effectiveQuantity()) {
        m_operations->workshop().showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                           tr(QStringLiteral("الكمية المطلوبة أكبر من المتاح في المخزون"),
                                              QStringLiteral("Requested quantity is larger than available stock")),
                                           false);
        return false;
    }

    InventorySaleInput input;
    input.buyerName = m_buyerName;
    input.buyerPhone = m_buyerPhone;
    input.invoiceNo = m_invoiceNo;
    input.note = m_note;
    // A missing part has already returned through m_itemError, so item is not null here.
    input.itemId = *item->id;
    input.quantity = effectiveQuantity();
    input.unitCost = effectiveUnitCost();
    input.profitPerUnit = effectiveProfitPerUnit();
    // The checks above have ruled out the -1 marker, so this is the typed amount or, for a blank
    // field, the full total.
    input.paidAmount = effectivePaidAmount();
    input.soldAt = chosenTimeMs();
    input.addProfit = m_addProfit;

    setSaving(true);
    const bool ok = m_operations->partSales().addInventorySale(input);
    setSaving(false);
    if (ok) {
        // Set ahead of the signal, so a save triggered from a saved handler is refused and the
        // stock is not sold twice.
        m_done = true;
        Q_EMIT saved();
    }
    return ok;
}
