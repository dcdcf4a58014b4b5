#include "receivables/debts/debt_entries.h"

#include "receivables/customer_figures.h"

#include <algorithm>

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

namespace {

// More owed first, then newer first.
bool entryLess(const DebtEntry& a, const DebtEntry& b)
{
    if (a.remainingAmount != b.remainingAmount)
        return a.remainingAmount > b.remainingAmount;
    return a.dateMs > b.dateMs;
}

void sortEntries(std::vector<DebtEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), entryLess);
}

std::vector<DebtEntry> partSaleEntries(const DebtSources& s)
{
    std::vector<DebtEntry> out;
    const SaleReturnsIndex returns(s.inventorySaleReturns);
    const QString subtitle = s.tr(QStringLiteral("بيع قطعة غيار بالآجل"), QStringLiteral("Spare-part credit sale"));
    for (const InventorySaleModel& sale : s.inventorySales) {
        const double remaining = std::max(0.0, returns.netTotal(sale) - returns.effectivePaid(sale));
        if (!(remaining > kOwed))
            continue;
        out.push_back({DebtSourceType::InventorySale, sale.receiptNo, sale.buyerName, sale.buyerPhone, sale.itemName,
                       subtitle, sale.totalAmount, sale.paidAmount, remaining, sale.soldAt, sale.id.value_or(0)});
    }
    sortEntries(out);
    return out;
}

std::vector<DebtEntry> cashierSaleEntries(const DebtSources& s)
{
    std::vector<DebtEntry> out;
    const RetailSaleFigures::ReturnSumsBySale returns = RetailSaleFigures::returnSumsBySale(s.retailSaleReturns);
    const RetailSaleFigures::ReturnSums none;
    const QString title = s.tr(QStringLiteral("بيع كاشير"), QStringLiteral("Cashier sale"));
    const QString subtitle = s.tr(QStringLiteral("بيع كاشير بالآجل"), QStringLiteral("Cashier credit sale"));
    for (const RetailSaleModel& sale : s.retailSales) {
        const auto found = sale.id ? returns.constFind(*sale.id) : returns.constEnd();
        const RetailSaleFigures::ReturnSums& sums = found == returns.constEnd() ? none : found.value();
        const double remaining = std::max(0.0, RetailSaleFigures::netTotal(sale, sums)
                                                   - RetailSaleFigures::effectivePaid(sale, sums));
        if (!(remaining > kOwed))
            continue;
        out.push_back({DebtSourceType::RetailSale, sale.receiptNo, sale.customerName, sale.customerPhone, title,
                       subtitle, sale.total, sale.paidAmount, remaining, sale.createdAt, sale.id.value_or(0)});
    }
    sortEntries(out);
    return out;
}

std::vector<DebtEntry> externalEntries(const DebtSources& s)
{
    std::vector<DebtEntry> out;
    QHash<qint64, double> paidByDebt;
    for (const ExternalDebtPaymentModel& p : s.externalDebtPayments)
        paidByDebt[p.externalDebtId] += p.amount;
    const QString fallbackTitle = s.tr(QStringLiteral("دين خارجي"), QStringLiteral("External debt"));
    const QString subtitle = s.tr(QStringLiteral("دين للمركز على جهة خارجية"),
                                  QStringLiteral("Debt owed to the workshop by an external party"));
    for (const ExternalDebtModel& debt : s.externalDebts) {
        if (!debt.isActive)
            continue;
        const double paid = debt.id ? paidByDebt.value(*debt.id, 0.0) : 0.0;
        const double remaining = std::max(0.0, debt.totalAmount - paid);
        if (!(remaining > kOwed))
            continue;
        const QString reference = QStringLiteral("EXT-") + QString::number(debt.id ? *debt.id : debt.createdAt);
        const QString title = debt.title.trimmed().isEmpty() ? fallbackTitle : debt.title.trimmed();
        out.push_back({DebtSourceType::External, reference, debt.creditorName, debt.creditorPhone, title, subtitle,
                       debt.totalAmount, paid, remaining, debt.updatedAt, debt.id.value_or(0)});
    }
    sortEntries(out);
    return out;
}

// The parts, each sorted, merged into one sorted list. Ties go to the earlier part, so the
// result is the stable sort of the parts laid end to end.
std::vector<DebtEntry> mergeParts(std::array<std::vector<DebtEntry>, 4>& parts)
{
    size_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    std::vector<DebtEntry> out;
    out.reserve(total);
    std::array<size_t, 4> at{};
    while (out.size() < total) {
        int best = -1;
        for (int k = 0; k < 4; ++k) {
            if (at[k] == parts[k].size())
                continue;
            if (best < 0 || entryLess(parts[k][at[k]], parts[best][at[best]]))
                best = k;
        }
        out.push_back(std::move(parts[best][at[best]++]));
    }
    return out;
}

// The part of the ledger an entry's kind belongs to: tickets, part sales, cashier sales,
// external debts.
int partOf(DebtSourceType type)
{
    switch (type) {
    case DebtSourceType::Device: return 0;
    case DebtSourceType::InventorySale: return 1;
    case DebtSourceType::RetailSale: return 2;
    default: return 3;
    }
}

} // namespace

std::vector<DebtEntry> debtEntries(const DebtSources& s)
{
    DebtLedger ledger;
    ledger.rebuild(s);
    return ledger.entries();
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

double paidForExternalDebt(const ExternalDebtModel& debt, RecordSpan<ExternalDebtPaymentModel> payments)
{
    if (!debt.id)
        return 0.0;
    double sum = 0.0;
    for (const ExternalDebtPaymentModel& p : payments)
        if (p.externalDebtId == *debt.id)
            sum += p.amount;
    return sum;
}

double remainingForExternalDebt(const ExternalDebtModel& debt, RecordSpan<ExternalDebtPaymentModel> payments)
{
    return std::max(0.0, debt.totalAmount - paidForExternalDebt(debt, payments));
}

std::vector<ExternalDebtPaymentModel> paymentsForExternalDebt(std::optional<qint64> debtId,
                                                              RecordSpan<ExternalDebtPaymentModel> payments)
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

std::optional<DebtEntry> DebtLedger::deviceEntry(const DeviceModel& d) const
{
    if (d.status != kDelivered || m_device->financed->contains(d))
        return std::nullopt;
    const double payments = m_device->paid->of(d.id.toOptional());
    const double paid = d.paid + payments;
    const double remaining = std::max(0.0, d.estimatedCost - paid);
    if (!(remaining > kOwed))
        return std::nullopt;
    return DebtEntry{DebtSourceType::Device, d.ticketId, d.customerName, d.customerPhone, d.deviceModel,
                     m_device->subtitle, d.estimatedCost, paid, remaining, d.updatedAt, d.id.value_or(0)};
}

std::vector<DebtEntry> DebtLedger::deviceEntries(const DebtSources& s)
{
    DeviceSide& side = m_device.emplace();
    // Every ticket an active plan pays for stays off the list while the plan is active, by
    // its row id or by its ticket id among the plan's references.
    side.financed.emplace(s.installmentPlans);
    if (s.ticketPaidSums) {
        side.paid = s.ticketPaidSums;
    } else {
        side.ownPaid.emplace(s.devicePayments);
        side.paid = &*side.ownPaid;
    }
    side.subtitle = s.tr(QStringLiteral("جهاز مسلّم غير مسدد بالكامل"), QStringLiteral("Delivered device due"));
    side.payments = s.devicePayments.size();
    side.devices = s.devices.size();
    // Room for every ticket whose recorded amounts leave something owing (payments only lower
    // that), so the entries are not moved while the list grows.
    size_t bound = 0;
    for (const DeviceModel& d : s.devices)
        bound += d.status == kDelivered && d.estimatedCost - d.paid > 0.0;
    std::vector<DebtEntry> out;
    out.reserve(bound);
    side.positionById.reserve(qsizetype(bound));
    for (size_t i = 0; i < s.devices.size(); ++i) {
        const DeviceModel& d = s.devices[i];
        if (d.status == kDelivered && d.id)
            side.positionById.insert(*d.id, i);
        if (std::optional<DebtEntry> e = deviceEntry(d))
            out.push_back(std::move(*e));
    }
    sortEntries(out);
    return out;
}

size_t DebtLedger::devicePosition(qint64 id) const
{
    return m_device->positionById.value(id, size_t(-1));
}

bool DebtLedger::patchTickets(const DebtSources& s, const std::vector<size_t>& newPayments,
                              const std::vector<size_t>& changedTickets)
{
    if (!m_device || m_device->devices != s.devices.size()
        || m_device->payments + newPayments.size() != s.devicePayments.size())
        return false;
    for (size_t at : newPayments)
        if (at >= s.devicePayments.size())
            return false;
    for (size_t at : changedTickets)
        if (at >= s.devices.size() || !s.devices[at].id)
            return false;
    std::vector<qint64> paidTickets;
    // Sums held by the sources already count the new payments; the ledger's own take them.
    if (s.ticketPaidSums) {
        m_device->ownPaid.reset();
        m_device->paid = s.ticketPaidSums;
    } else if (!m_device->ownPaid) {
        return false;
    } else {
        m_device->paid = &*m_device->ownPaid;
    }
    for (size_t at : newPayments) {
        const DevicePaymentModel& p = s.devicePayments[at];
        if (!s.ticketPaidSums)
            m_device->ownPaid->add(p.deviceId, p.amount);
        paidTickets.push_back(p.deviceId);
    }
    m_device->payments = s.devicePayments.size();
    // A ticket changed in place keeps its position; one delivered just now gains one.
    for (size_t at : changedTickets) {
        const DeviceModel& d = s.devices[at];
        if (d.status == kDelivered)
            m_device->positionById.insert(*d.id, at);
        paidTickets.push_back(*d.id);
    }
    std::sort(paidTickets.begin(), paidTickets.end());
    paidTickets.erase(std::unique(paidTickets.begin(), paidTickets.end()), paidTickets.end());

    // Equal amounts and times keep the order of a whole build: tickets in list order, and
    // tickets before every other kind.
    const auto before = [this](const DebtEntry& listed, const DebtEntry& entry, size_t position) {
        if (entryLess(listed, entry))
            return true;
        if (entryLess(entry, listed))
            return false;
        return listed.sourceType == DebtSourceType::Device && devicePosition(listed.sourceId) < position;
    };
    const auto place = [&](std::vector<DebtEntry>& list, const DebtEntry& entry, size_t position) {
        const auto at = std::partition_point(list.begin(), list.end(), [&](const DebtEntry& listed) {
            return before(listed, entry, position);
        });
        list.insert(at, entry);
    };
    int& ticketCount = m_counts[int(DebtSourceType::Device)];
    const auto takeOut = [&ticketCount](std::vector<DebtEntry>& list, qint64 id) {
        const auto at = std::find_if(list.begin(), list.end(), [id](const DebtEntry& e) {
            return e.sourceType == DebtSourceType::Device && e.sourceId == id;
        });
        if (at != list.end()) {
            list.erase(at);
            --ticketCount;
        }
    };
    for (qint64 id : paidTickets) {
        takeOut(m_entries, id);
        const size_t position = devicePosition(id);
        if (position >= s.devices.size() || s.devices[position].id != id)
            continue;
        if (const std::optional<DebtEntry> entry = deviceEntry(s.devices[position])) {
            place(m_entries, *entry, position);
            ++ticketCount;
        }
    }
    m_total = ::totalDebtAmount(m_entries);
    return true;
}

void DebtLedger::rebuild(const DebtSources& sources)
{
    m_entries.clear();
    publish({deviceEntries(sources), partSaleEntries(sources), cashierSaleEntries(sources), externalEntries(sources)});
}

void DebtLedger::rebuild(const DebtSources& sources, const QStringList& tables)
{
    const auto named = [&tables](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (tables.contains(QLatin1String(name)))
                return true;
        return false;
    };
    const std::array<bool, 4> fresh = {named({"devices", "device_payments", "installment_plans"}),
                                       named({"inventory_sales", "inventory_sale_returns"}),
                                       named({"retail_sales", "retail_sale_returns"}),
                                       named({"external_debts", "external_debt_payments"})};
    std::array<std::vector<DebtEntry>, 4> parts;
    if (fresh[0])
        parts[0] = deviceEntries(sources);
    if (fresh[1])
        parts[1] = partSaleEntries(sources);
    if (fresh[2])
        parts[2] = cashierSaleEntries(sources);
    if (fresh[3])
        parts[3] = externalEntries(sources);
    // The kinds kept come back out of the merged list: it holds each kind in that kind's own
    // order, so the list keeps no second copy of its entries.
    for (DebtEntry& e : m_entries) {
        const int kind = partOf(e.sourceType);
        if (!fresh[size_t(kind)])
            parts[size_t(kind)].push_back(std::move(e));
    }
    m_entries.clear();
    publish(std::move(parts));
}

void DebtLedger::publish(std::array<std::vector<DebtEntry>, 4> parts)
{
    m_entries = mergeParts(parts);
    m_total = ::totalDebtAmount(m_entries);
    m_counts.clear();
    for (const DebtEntry& e : m_entries)
        ++m_counts[int(e.sourceType)];
}
