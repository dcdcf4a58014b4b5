/*
 * Previews and records the return of units from one sale. load() fixes the sale and a starting
 * quantity, setQuantity() moves it within what can still go back, and confirm() hands the sale,
 * quantity and note to the part sales. Only the sale's id is kept, so the getters look the row up
 * again and follow a reload once changed() is sent. The operations have to be set before load(),
 * or the quantity starts at 0.
 */
#include "inventory/inventory_sale_return_state.h"

#include "core/workshop_controller.h"

#include <algorithm>

InventorySaleReturnState::InventorySaleReturnState(QObject* parent) : QObject(parent) {}

void InventorySaleReturnState::setOperations(InventoryOperations* operations)
{
    if (m_operations == operations)
        return;
    // Without this the former operations would go on triggering changed() here.
    disconnect(m_reloaded);
    m_operations = operations;
    if (m_operations)
        m_reloaded = connect(m_operations, &InventoryOperations::sparePartsChanged, this, &InventorySaleReturnState::changed);
    Q_EMIT operationsChanged();
}

void InventorySaleReturnState::load(double saleId)
{
    m_saleId = qint64(saleId);
    m_note.clear();
    m_done = false;
    // maxQuantity() finds the sale through m_saleId, so the id is set first. With nothing
    // returnable the quantity is 0, which confirm() refuses.
    m_quantity = maxQuantity() > 0 ? 1 : 0;
    Q_EMIT changed();
}

const InventorySaleModel* InventorySaleReturnState::sale() const
{
    return m_operations ? m_operations->partSales().inventorySaleById(m_saleId) : nullptr;
}

QString InventorySaleReturnState::money(double amount) const
{
    return m_operations ? m_operations->workshop().regional()->formatMoney(amount) : QString::number(amount, 'f', 2);
}

QString InventorySaleReturnState::subtitle() const
{
    const InventorySaleModel* s = sale();
    return s ? QStringLiteral("#") + s->receiptNo + QStringLiteral(" • ") + s->itemName : QString();
}

int InventorySaleReturnState::maxQuantity() const
{
    const InventorySaleModel* s = sale();
    return s ? int(m_operations->partSales().saleReturns().returnableQuantity(*s)) : 0;
}

QString InventorySaleReturnState::returnableText() const
{
    if (!m_operations)
        return {};
    return m_operations->workshop().tr(QStringLiteral("المتبقي للإرجاع: "), QStringLiteral("Returnable: ")) + QString::number(maxQuantity());
}

SaleReturnFigures InventorySaleReturnState::figures() const
{
    const InventorySaleModel* s = sale();
    if (!s)
        return {};
    return saleReturnFigures(*s, m_quantity, m_operations->partSales().saleReturns().remaining(*s));
}

QString InventorySaleReturnState::refundText() const { return money(figures().refundAmount); }
QString InventorySaleReturnState::debtReductionText() const { return money(figures().debtReduction); }
QString InventorySaleReturnState::cashRefundText() const { return money(figures().cashRefund); }
QString InventorySaleReturnState::profitImpactText() const { return money(figures().profitImpact); }

void InventorySaleReturnState::setQuantity(qint64 quantity)
{
    // std::clamp needs low <= high, so the upper bound is at least 1. With 3 returnable, 5 becomes
    // 3 and 0 becomes 1.
    const qint64 held = std::clamp<qint64>(quantity, 1, std::max(maxQuantity(), 1));
    if (held == m_quantity)
        return;
    m_quantity = held;
    Q_EMIT changed();
}

bool InventorySaleReturnState::confirm()
{
    const InventorySaleModel* s = sale();
    if (!s || m_saving || m_done || m_quantity < 1 || m_quantity > maxQuantity())
        return false;
    // The pointer leads into the loaded lists, which a signal handler or the return could replace,
    // so the row is copied first.
    const InventorySaleModel copy = *s;
    m_saving = true;
    Q_EMIT savingChanged();
    Q_EMIT changed();
    const bool ok = m_operations->partSales().returnInventorySale(copy, m_quantity, m_note);
    m_saving = false;
    Q_EMIT savingChanged();
    Q_EMIT changed();
    if (ok) {
        m_done = true;
        Q_EMIT saved();
    }
    return ok;
}
