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

// The generators below append a kind's entries to `out` in the order of its list; the ledger
// orders the whole list once.
void appendPartSaleEntries(const DebtSources& s, std::vector<DebtEntry>& out)
{
    const SaleReturnsIndex returns(s.inventorySaleReturns);
    const QString subtitle = s.tr(QStringLiteral("بيع قطعة غيار بالآجل"), QStringLiteral("Spare-part credit sale"));
    for (const InventorySaleModel& sale : s.inventorySales) {
        const double remaining = std::max(0.0, returns.netTotal(sale) - returns.effectivePaid(sale));
        if (!(remaining > kOwed))
            continue;
        out.push_back({DebtSourceType::InventorySale, sale.receiptNo, sale.buyerName, sale.buyerPhone, sale.itemName,
                       subtitle, sale.totalAmount, sale.paidAmount, remaining, sale.soldAt, sale.id.value_or(0)});
    }
}

void appendCashierSaleEntries(const DebtSources& s, std::vector<DebtEntry>& out)
{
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
}

void appendExternalEntries(const DebtSources& s, std::vector<DebtEntry>& out)
{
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
}

// Orders `entries` by entryLess; ties keep their order. The entries are put in place by
// moving each once within the list: a sorted copy of a large list would be as large again in
// fresh memory, which costs more than the sort.
void orderEntries(std::vector<DebtEntry>& entries)
{
    struct Key
    {
        double remaining;
        qint64 dateMs;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        keys.push_back({entries[i].remainingAmount, entries[i].dateMs, i});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.remaining != b.remaining)
            return a.remaining > b.remaining;
        if (a.dateMs != b.dateMs)
            return a.dateMs > b.dateMs;
        return a.index < b.index;
    });
    // Position i takes the entry at keys[i].index; each cycle of that permutation is walked
    // once, its positions marked by setting their key's index to i itself.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].index == i)
            continue;
        DebtEntry held = std::move(entries[i]);
        size_t at = i;
        while (keys[at].index != i) {
            const size_t from = keys[at].index;
            entries[at] = std::move(entries[from]);
            keys[at].index = at;
            at = from;
        }
        entries[at] = std::move(held);
        keys[at].index = at;
    }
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
    if (d.status != kDelivered)
        return std::nullopt;
    const double payments = m_device->paid->of(d.id.toOptional());
    const double paid = d.paid + payments;
    const double remaining = std::max(0.0, d.estimatedCost - paid);
    // The plans are asked last: most delivered tickets are paid, and the look-up by ticket id
    // costs more than the sums.
    if (!(remaining > kOwed) || m_device->financed->contains(d))
        return std::nullopt;
    return DebtEntry{DebtSourceType::Device, d.ticketId, d.customerName, d.customerPhone, d.deviceModel,
                     m_device->subtitle, d.estimatedCost, paid, remaining, d.updatedAt, d.id.value_or(0)};
}

void DebtLedger::appendDeviceEntries(const DebtSources& s, std::vector<DebtEntry>& out)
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
    for (const DeviceModel& d : s.devices) {
        if (std::optional<DebtEntry> e = deviceEntry(d))
            out.push_back(std::move(*e));
    }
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
    // Where each delivered ticket stands in the list, for the ties below: asked for by patches
    // alone, so worked out at the first one. The list has only changed in place since the
    // build, so its positions are the build's.
    if (!m_device->positionsKnown) {
        m_device->positionById.reserve(qsizetype(s.devices.size()));
        for (size_t i = 0; i < s.devices.size(); ++i)
            if (s.devices[i].status == kDelivered && s.devices[i].id)
                m_device->positionById.insert(*s.devices[i].id, i);
        m_device->positionsKnown = true;
    }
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
    constexpr std::array<bool, 4> kEveryKind = {true, true, true, true};
    rebuild(sources, kEveryKind);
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
    rebuild(sources, fresh);
}

void DebtLedger::rebuild(const DebtSources& sources, const std::array<bool, 4>& fresh)
{
    // One list for every kind, with room for as many entries as the lists have records (only
    // the entries written take memory): no entry moves while it grows, and the kinds are
    // ordered together in place of sorting each and merging them into a copy.
    const std::array<size_t, 4> records = {sources.devices.size(), sources.inventorySales.size(),
                                           sources.retailSales.size(), sources.externalDebts.size()};
    std::array<size_t, 4> kept{};
    for (const DebtEntry& e : m_entries)
        ++kept[size_t(partOf(e.sourceType))];
    size_t room = 0;
    for (size_t k = 0; k < 4; ++k)
        room += fresh[k] ? records[k] : kept[k];
    std::vector<DebtEntry> all;
    all.reserve(room);
    for (size_t k = 0; k < 4; ++k) {
        if (!fresh[k]) {
            // A kind kept comes back out of the list in its own order.
            for (DebtEntry& e : m_entries)
                if (size_t(partOf(e.sourceType)) == k)
                    all.push_back(std::move(e));
            continue;
        }
        switch (k) {
        case 0: appendDeviceEntries(sources, all); break;
        case 1: appendPartSaleEntries(sources, all); break;
        case 2: appendCashierSaleEntries(sources, all); break;
        default: appendExternalEntries(sources, all); break;
        }
    }
    m_entries.clear();
    // Ties keep the order of `all`: each kind in its list's order, the kinds in the order
    // above.
    orderEntries(all);
    m_entries = std::move(all);
    m_total = ::totalDebtAmount(m_entries);
    m_counts.clear();
    for (const DebtEntry& e : m_entries)
        ++m_counts[int(e.sourceType)];
}
