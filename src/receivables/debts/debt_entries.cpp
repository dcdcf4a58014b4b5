#include "receivables/debts/debt_entries.h"

#include "receivables/customer_figures.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr qint64 kDelivered = 3;
constexpr double kOwed = 0.001;

} // namespace

QString debtSourceLabel(DebtSourceType type, const DebtTranslate& tr)
{
    switch (type) {
    case DebtSourceType::Standalone: return tr(QStringLiteral("تقسيط مستقل"), QStringLiteral("Standalone installment"));
    case DebtSourceType::Device: return tr(QStringLiteral("صيانة جهاز"), QStringLiteral("Device repair"));
    case DebtSourceType::RetailProduct: return tr(QStringLiteral("منتج"), QStringLiteral("Product"));
    case DebtSourceType::InventorySale: return tr(QStringLiteral("بيع قطعة غيار"), QStringLiteral("Spare-part sale"));
    case DebtSourceType::RetailSale: return tr(QStringLiteral("بيع كاشير"), QStringLiteral("Cashier sale"));
    case DebtSourceType::External: return tr(QStringLiteral("دين خارجي"), QStringLiteral("External debt"));
    }
    return {};
}

std::vector<DebtEntry> debtEntries(const DebtSources& s)
{
    // Room for every source whose recorded amounts leave something owing (payments and returns
    // only lower that), so the entries are not moved while the list grows.
    size_t bound = 0;
    for (const DeviceModel& d : s.devices)
        bound += d.status == kDelivered && d.estimatedCost - d.paid > 0.0;
    for (const InventorySaleModel& sale : s.inventorySales)
        bound += sale.totalAmount - sale.paidAmount > 0.0;
    for (const RetailSaleModel& sale : s.retailSales)
        bound += sale.total - sale.paidAmount > 0.0;
    std::vector<DebtEntry> out;
    out.reserve(bound + s.externalDebts.size());
    const DebtTranslate& tr = s.tr;

    // Every ticket an active plan pays for stays off the list while the plan is active, by
    // its row id or by its ticket id among the plan's references.
    const FinancedTicketIndex financed(s.installmentPlans);
    QHash<qint64, double> paidByDevice;
    for (const DevicePaymentModel& p : s.devicePayments)
        paidByDevice[p.deviceId] += p.amount;
    const QString deviceSubtitle = tr(QStringLiteral("جهاز مسلّم غير مسدد بالكامل"), QStringLiteral("Delivered device due"));
    for (const DeviceModel& d : s.devices) {
        if (d.status != kDelivered || financed.contains(d))
            continue;
        const double payments = d.id ? paidByDevice.value(*d.id, 0.0) : 0.0;
        const double paid = d.paid + payments;
        const double remaining = std::max(0.0, d.estimatedCost - paid);
        if (!(remaining > kOwed))
            continue;
        out.push_back({DebtSourceType::Device, d.ticketId, d.customerName, d.customerPhone, d.deviceModel,
                       deviceSubtitle, d.estimatedCost, paid, remaining, d.updatedAt, d});
    }

    const SaleReturnsIndex partReturns(s.inventorySaleReturns);
    const QString partSubtitle = tr(QStringLiteral("بيع قطعة غيار بالآجل"), QStringLiteral("Spare-part credit sale"));
    for (const InventorySaleModel& sale : s.inventorySales) {
        const double remaining = std::max(0.0, partReturns.netTotal(sale) - partReturns.effectivePaid(sale));
        if (!(remaining > kOwed))
            continue;
        out.push_back({DebtSourceType::InventorySale, sale.receiptNo, sale.buyerName, sale.buyerPhone, sale.itemName,
                       partSubtitle, sale.totalAmount, sale.paidAmount, remaining, sale.soldAt, sale});
    }

    const RetailSaleFigures::ReturnSumsBySale retailReturns = RetailSaleFigures::returnSumsBySale(s.retailSaleReturns);
    const RetailSaleFigures::ReturnSums none;
    const QString cashierTitle = tr(QStringLiteral("بيع كاشير"), QStringLiteral("Cashier sale"));
    const QString cashierSubtitle = tr(QStringLiteral("بيع كاشير بالآجل"), QStringLiteral("Cashier credit sale"));
    for (const RetailSaleModel& sale : s.retailSales) {
        const auto found = sale.id ? retailReturns.constFind(*sale.id) : retailReturns.constEnd();
        const RetailSaleFigures::ReturnSums& sums = found == retailReturns.constEnd() ? none : found.value();
        const double remaining = std::max(0.0, RetailSaleFigures::netTotal(sale, sums)
                                                   - RetailSaleFigures::effectivePaid(sale, sums));
        if (!(remaining > kOwed))
            continue;
        out.push_back({DebtSourceType::RetailSale, sale.receiptNo, sale.customerName, sale.customerPhone, cashierTitle,
                       cashierSubtitle, sale.total, sale.paidAmount, remaining, sale.createdAt, sale});
    }

    QHash<qint64, double> paidByDebt;
    for (const ExternalDebtPaymentModel& p : s.externalDebtPayments)
        paidByDebt[p.externalDebtId] += p.amount;
    const QString externalTitle = tr(QStringLiteral("دين خارجي"), QStringLiteral("External debt"));
    const QString externalSubtitle = tr(QStringLiteral("دين للمركز على جهة خارجية"),
                                        QStringLiteral("Debt owed to the workshop by an external party"));
    for (const ExternalDebtModel& debt : s.externalDebts) {
        if (!debt.isActive)
            continue;
        const double paid = debt.id ? paidByDebt.value(*debt.id, 0.0) : 0.0;
        const double remaining = std::max(0.0, debt.totalAmount - paid);
        if (!(remaining > kOwed))
            continue;
        const QString reference = QStringLiteral("EXT-") + QString::number(debt.id ? *debt.id : debt.createdAt);
        const QString title = debt.title.trimmed().isEmpty() ? externalTitle : debt.title.trimmed();
        out.push_back({DebtSourceType::External, reference, debt.creditorName, debt.creditorPhone, title,
                       externalSubtitle, debt.totalAmount, paid, remaining, debt.updatedAt, debt});
    }

    // The entries are large (each holds its source): sort their positions, then move each
    // entry once into its place.
    std::vector<size_t> order(out.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&out](size_t a, size_t b) {
        if (out[a].remainingAmount != out[b].remainingAmount)
            return out[a].remainingAmount > out[b].remainingAmount;
        return out[a].dateMs > out[b].dateMs;
    });
    std::vector<DebtEntry> sorted;
    sorted.reserve(out.size());
    for (size_t position : order)
        sorted.push_back(std::move(out[position]));
    return sorted;
}

double totalDebtAmount(const std::vector<DebtEntry>& entries)
{
    double sum = 0.0;
    for (const DebtEntry& e : entries)
        sum += e.remainingAmount;
    return sum;
}

int debtsCount(const std::vector<DebtEntry>& entries)
{
    return int(entries.size());
}

int debtCountForSource(const std::vector<DebtEntry>& entries, DebtSourceType type)
{
    return int(std::count_if(entries.begin(), entries.end(), [type](const DebtEntry& e) { return e.sourceType == type; }));
}

double paidForExternalDebt(const ExternalDebtModel& debt, const std::vector<ExternalDebtPaymentModel>& payments)
{
    if (!debt.id)
        return 0.0;
    double sum = 0.0;
    for (const ExternalDebtPaymentModel& p : payments)
        if (p.externalDebtId == *debt.id)
            sum += p.amount;
    return sum;
}

double remainingForExternalDebt(const ExternalDebtModel& debt, const std::vector<ExternalDebtPaymentModel>& payments)
{
    return std::max(0.0, debt.totalAmount - paidForExternalDebt(debt, payments));
}

std::vector<ExternalDebtPaymentModel> paymentsForExternalDebt(std::optional<qint64> debtId,
                                                              const std::vector<ExternalDebtPaymentModel>& payments)
{
    std::vector<ExternalDebtPaymentModel> out;
    if (!debtId)
        return out;
    for (const ExternalDebtPaymentModel& p : payments)
        if (p.externalDebtId == *debtId)
            out.push_back(p);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    return out;
}

void DebtLedger::rebuild(const DebtSources& sources)
{
    m_entries = debtEntries(sources);
    m_total = ::totalDebtAmount(m_entries);
    m_counts.clear();
    for (const DebtEntry& e : m_entries)
        ++m_counts[int(e.sourceType)];
}
