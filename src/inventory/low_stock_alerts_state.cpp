/*
 * Builds the low-stock rows and their header line from the loaded spare parts and retail products.
 * A rebuild replaces everything at once and then signals, so QML reads the rows, count and
 * subtitle from the same pass. The texts are composed here in the current language and stored, not
 * worked out on reading.
 */
#include "inventory/low_stock_alerts_state.h"

#include "core/workshop_controller.h"
#include "inventory/rules/stock_alerts.h"

#include <algorithm>

LowStockAlertsState::LowStockAlertsState(QObject* parent) : PageState(parent) {}

void LowStockAlertsState::setOperations(InventoryOperations* operations)
{
    if (watchOperations(m_operations, operations, &LowStockAlertsState::operationsChanged))
        rebuild();
}

void LowStockAlertsState::rebuild()
{
    // Cleared before the check on operations, so that without operations the sheet has no rows and
    // a blank subtitle.
    m_rows.clear();
    m_subtitle.clear();
    if (m_operations) {
        const WorkshopController& w = m_operations->workshop();
        const QString sep = QStringLiteral(" • ");
        for (const LowStockAlertModel& a : lowStockAlerts(w.lists().stock().inventoryItems(), w.lists().retail().retailProducts())) {
            const QString left = tr(QStringLiteral("المتبقي: "), QStringLiteral("Left: ")) + QString::number(a.quantity);
            const QString min = tr(QStringLiteral("الحد الأدنى: "), QStringLiteral("Min: ")) + QString::number(a.minQuantity);
            // A part with SKU A1, 2 left and a minimum of 5 reads "A1 • Left: 2 • Min: 5"; a blank
            // SKU drops its separator too.
            const QString line = (a.sku.trimmed().isEmpty() ? QString() : a.sku + sep) + left + sep + min;
            // A shortage of zero or less keeps the row but leaves needText empty. The 9,999,999
            // cap limits only the number shown.
            const qint64 shortage = lowStockShortage(a);
            m_rows.append(QVariantMap{
                {QStringLiteral("name"), a.name},
                {QStringLiteral("isRetail"), a.isRetailProduct},
                {QStringLiteral("kindText"), a.isRetailProduct ? tr(QStringLiteral("مخزون المنتجات"), QStringLiteral("Retail Products"))
                                                               : tr(QStringLiteral("قطع الغيار"), QStringLiteral("Spare Parts"))},
                {QStringLiteral("line"), line},
                {QStringLiteral("needText"), shortage > 0 ? tr(QStringLiteral("ناقص %1"), QStringLiteral("Need %1"))
                                                                .arg(std::min<qint64>(shortage, 9'999'999))
                                                          : QString()}});
        }
        m_subtitle = m_rows.isEmpty()
                         ? tr(QStringLiteral("لا توجد مواد ناقصة حالياً"), QStringLiteral("No low-stock items right now"))
                         : QString::number(m_rows.size())
                               + tr(QStringLiteral(" عنصر بحاجة لإعادة تعبئة"), QStringLiteral(" items need restock"));
    }
    // Sent outside the check above, so bindings also learn that the list was emptied.
    Q_EMIT alertsChanged();
}
