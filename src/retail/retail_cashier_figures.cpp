/*
 * Turns the cart's lines and the checkout's typed texts into amounts, and those into the texts the
 * page shows. The amounts build on each other one way: the subtotal feeds a percent discount, the
 * discount feeds the final total and the profit, and the total with the paid text gives what stays
 * owed. The changed signal is not emitted here; the cashier state emits it after a cart change.
 */
#include "retail/retail_cashier_figures.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "retail/engine/retail_sale_totals.h"
#include "retail/retail_cashier_state.h"

#include <algorithm>

namespace {

// The cart's money by the rule the sale is written with.
RetailSaleTotals::Totals cartTotals(const RetailCartModel* cart, double discount)
{
    // These lines point at the cart's own product records, so they hold only while the cart stays
    // unchanged, as it does within this call. A null cart gives no lines.
    std::vector<RetailSaleTotals::CartLine> lines;
    if (cart) {
        lines.reserve(cart->lines().size());
        for (const RetailCartLine& l : cart->lines())
            lines.push_back({&l.product, l.quantity});
    }
    return RetailSaleTotals::saleTotals(lines, discount, 0.0);
}

} // namespace

RetailCashierFigures::RetailCashierFigures(RetailCashierState& cashier, QObject* parent)
    : QObject(parent), m_cashier(cashier)
{
}

QString RetailCashierFigures::money(double amount) const
{
    return m_cashier.operations() ? m_cashier.operations()->workshop().regional()->formatMoney(amount) : QString();
}

int RetailCashierFigures::cartItemsCount() const
{
    qint64 sum = 0;
    if (const RetailCartModel* cart = m_cashier.cart())
        for (const RetailCartLine& l : cart->lines())
            sum += l.quantity;
    return int(sum);
}

bool RetailCashierFigures::cartEmpty() const
{
    return !m_cashier.cart() || m_cashier.cart()->lines().empty();
}

double RetailCashierFigures::cartSubtotal() const
{
    return cartTotals(m_cashier.cart(), 0.0).subtotal;
}

double RetailCashierFigures::cartCostTotal() const
{
    return cartTotals(m_cashier.cart(), 0.0).costTotal;
}

// The percent is taken of the subtotal, which is worked out with a zero discount, so this does not
// loop back through cartFinalTotal.
double RetailCashierFigures::discountValue() const
{
    const RetailCashierCheckout& checkout = *m_cashier.checkout();
    const double value = parseMoneyText(checkout.discountInput());
    // The negated test turns away NaN as well as zero and negative values.
    if (!(value > 0))
        return 0.0;
    if (!checkout.percentMode())
        return roundMoney(value);
    return RetailSaleTotals::percentDiscount(cartSubtotal(), value);
}

double RetailCashierFigures::cartFinalTotal() const
{
    return cartTotals(m_cashier.cart(), discountValue()).total;
}

double RetailCashierFigures::cartProfit() const
{
    return cartTotals(m_cashier.cart(), discountValue()).profit;
}

// A blank field means paid in full: with a total of 80, blank gives 80 and "30" gives 30. Callers
// must check for a negative result before using it as money.
double RetailCashierFigures::effectivePaidAmount() const
{
    const QString paidInput = m_cashier.checkout()->paidInput();
    if (paidInput.trimmed().isEmpty())
        return cartFinalTotal();
    const auto paid = tryParseMoneyText(paidInput);
    return paid ? *paid : -1.0;
}

double RetailCashierFigures::remainingCreditAmount() const
{
    const double paid = effectivePaidAmount();
    if (paid < 0)
        return 0.0;
    // A total of 80 with 30 paid leaves 50; with 90 paid the rest is -10 and 0 is returned.
    const double rest = cartFinalTotal() - paid;
    return rest > 0 ? rest : 0.0;
}

QString RetailCashierFigures::cartTotalText() const
{
    return money(cartFinalTotal());
}

QString RetailCashierFigures::subtotalText() const
{
    return money(cartSubtotal());
}

QString RetailCashierFigures::discountLabel() const
{
    return m_cashier.checkout()->percentMode()
               ? m_cashier.tr(QStringLiteral("الخصم (نسبة)"), QStringLiteral("Discount (percent)"))
               : m_cashier.tr(QStringLiteral("الخصم (ثابت)"), QStringLiteral("Discount (fixed)"));
}

QString RetailCashierFigures::discountAmountText() const
{
    return money(discountValue());
}

QString RetailCashierFigures::paidNowText() const
{
    return money(std::max(0.0, effectivePaidAmount()));
}

QString RetailCashierFigures::remainingText() const
{
    return money(remainingCreditAmount());
}

bool RetailCashierFigures::hasRemainingDebt() const
{
    // The tolerance keeps a floating-point remainder such as 0.0004 from showing as a debt, while
    // 0.01 still counts.
    return remainingCreditAmount() > kEpsilon;
}

QString RetailCashierFigures::profitText() const
{
    return money(cartProfit());
}

bool RetailCashierFigures::profitNegative() const
{
    return cartProfit() < 0;
}
