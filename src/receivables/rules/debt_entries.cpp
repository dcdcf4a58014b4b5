#include "receivables/rules/debt_entries.h"

#include "receivables/rules/customer_figures.h"

#include "core/newest_first.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>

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

// What an entry of each kind is worked out from besides its row, built once for a whole
// build or a patch: the kinds' returns and payments grouped by their sale or debt.
// The rows of `rows` whose `owner` is among `ids` (ascending), in their order: what a patch
// needs of a returns or payments list for the few sales or debts it works out again.
template <typename T, typename Owner>
std::vector<T> rowsOf(std::span<const T> rows, const std::vector<qint64>* ids, Owner owner)
{
    std::vector<T> out;
    if (ids)
        for (const T& row : rows)
            if (std::binary_search(ids->begin(), ids->end(), owner(row)))
                out.push_back(row);
    return out;
}

// What a delivered ticket still owes beside what it was paid, when it is an entry of the list.
std::optional<std::pair<double, double>> deviceOwed(const DeviceModel& d, const TicketPaidSums& paidSums,
                                                    const FinancedTicketIndex& financed)
{
    if (d.status != kDelivered)
        return std::nullopt;
    const double payments = paidSums.of(d.id.toOptional());
    const double paid = d.paid + payments;
    const double remaining = std::max(0.0, d.estimatedCost - paid);
    // The plans are asked last: most delivered tickets are paid, and the look-up by ticket id
    // costs more than the sums.
    if (!(remaining > kOwed) || financed.contains(d))
        return std::nullopt;
    return std::pair{remaining, paid};
}

struct PartSaleSide
{
    SaleReturnsIndex returns;
    QString subtitle;
    // `only` (ascending): the sales the entries are worked out for, when not every sale.
    explicit PartSaleSide(const DebtSources& s, const std::vector<qint64>* only = nullptr)
        : returns(only ? SaleReturnsIndex(rowsOf(s.inventorySaleReturns, only, [](const InventorySaleReturnModel& r) { return r.saleId; }))
                       : SaleReturnsIndex(s.inventorySaleReturns)),
          subtitle(s.tr(QStringLiteral("بيع قطعة غيار بالآجل"), QStringLiteral("Spare-part credit sale")))
    {
    }
    // What the sale still owes, when it is an entry of the list.
    std::optional<double> owed(const InventorySaleModel& sale) const
    {
        const double remaining = std::max(0.0, returns.netTotal(sale) - returns.effectivePaid(sale));
        if (!(remaining > kOwed))
            return std::nullopt;
        return remaining;
    }
    std::optional<DebtEntry> entry(const InventorySaleModel& sale) const
    {
        const std::optional<double> remaining = owed(sale);
        if (!remaining)
            return std::nullopt;
        return DebtEntry{DebtSourceType::InventorySale, sale.receiptNo, sale.buyerName, sale.buyerPhone, sale.itemName,
                         subtitle, sale.totalAmount, sale.paidAmount, *remaining, sale.soldAt, sale.id.value_or(0)};
    }
};

struct CashierSaleSide
{
    RetailSaleFigures::ReturnSumsBySale returns;
    QString title;
    QString subtitle;
    explicit CashierSaleSide(const DebtSources& s, const std::vector<qint64>* only = nullptr)
        : returns(only ? RetailSaleFigures::returnSumsBySale(
                             rowsOf(s.retailSaleReturns, only, [](const RetailSaleReturnModel& r) { return r.saleId; }))
                       : RetailSaleFigures::returnSumsBySale(s.retailSaleReturns)),
          title(s.tr(QStringLiteral("بيع كاشير"), QStringLiteral("Cashier sale"))),
          subtitle(s.tr(QStringLiteral("بيع كاشير بالآجل"), QStringLiteral("Cashier credit sale")))
    {
    }
    // Over sums kept from earlier (shared, not copied).
    CashierSaleSide(const DebtSources& s, RetailSaleFigures::ReturnSumsBySale sums)
        : returns(std::move(sums)),
          title(s.tr(QStringLiteral("بيع كاشير"), QStringLiteral("Cashier sale"))),
          subtitle(s.tr(QStringLiteral("بيع كاشير بالآجل"), QStringLiteral("Cashier credit sale")))
    {
    }
    std::optional<double> owed(const RetailSaleModel& sale) const
    {
        static const RetailSaleFigures::ReturnSums none;
        const auto found = sale.id ? returns.constFind(*sale.id) : returns.constEnd();
        const RetailSaleFigures::ReturnSums& sums = found == returns.constEnd() ? none : found.value();
        const double remaining = std::max(0.0, RetailSaleFigures::netTotal(sale, sums)
                                                   - RetailSaleFigures::effectivePaid(sale, sums));
        if (!(remaining > kOwed))
            return std::nullopt;
        return remaining;
    }
    std::optional<DebtEntry> entry(const RetailSaleModel& sale) const
    {
        const std::optional<double> remaining = owed(sale);
        if (!remaining)
            return std::nullopt;
        return DebtEntry{DebtSourceType::RetailSale, sale.receiptNo, sale.customerName, sale.customerPhone, title,
                         subtitle, sale.total, sale.paidAmount, *remaining, sale.createdAt, sale.id.value_or(0)};
    }
};

struct ExternalDebtSide
{
    QHash<qint64, double> paidByDebt;
    QString fallbackTitle;
    QString subtitle;
    explicit ExternalDebtSide(const DebtSources& s, const std::vector<qint64>* only = nullptr)
        : fallbackTitle(s.tr(QStringLiteral("دين خارجي"), QStringLiteral("External debt"))),
          subtitle(s.tr(QStringLiteral("دين للمركز على جهة خارجية"),
                        QStringLiteral("Debt owed to the workshop by an external party")))
    {
        for (const ExternalDebtPaymentModel& p : s.externalDebtPayments)
            if (!only || std::binary_search(only->begin(), only->end(), p.externalDebtId))
                paidByDebt[p.externalDebtId] += p.amount;
    }
    double paidOf(const ExternalDebtModel& debt) const { return debt.id ? paidByDebt.value(*debt.id, 0.0) : 0.0; }
    std::optional<double> owed(const ExternalDebtModel& debt) const
    {
        if (!debt.isActive)
            return std::nullopt;
        const double remaining = std::max(0.0, debt.totalAmount - paidOf(debt));
        if (!(remaining > kOwed))
            return std::nullopt;
        return remaining;
    }
    std::optional<DebtEntry> entry(const ExternalDebtModel& debt) const
    {
        const std::optional<double> owes = owed(debt);
        if (!owes)
            return std::nullopt;
        const double paid = paidOf(debt);
        const double remaining = *owes;
        const QString reference = QStringLiteral("EXT-") + QString::number(debt.id ? *debt.id : debt.createdAt);
        const QString title = debt.title.trimmed().isEmpty() ? fallbackTitle : debt.title.trimmed();
        return DebtEntry{DebtSourceType::External, reference, debt.creditorName, debt.creditorPhone, title, subtitle,
                         debt.totalAmount, paid, remaining, debt.updatedAt, debt.id.value_or(0)};
    }
};

// The generators below append a kind's entries to `out` in the order of its list; the ledger
// orders the whole list once.
template <typename Side, typename T>
void appendEntries(const Side& side, std::span<const T> rows, std::vector<DebtEntry>& out)
{
    for (const T& row : rows)
        if (std::optional<DebtEntry> e = side.entry(row))
            out.push_back(std::move(*e));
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

void DebtList::assign(std::vector<DebtEntry> ordered)
{
    m_slots = std::move(ordered);
    m_order.resize(m_slots.size());
    std::iota(m_order.begin(), m_order.end(), quint32(0));
    m_free.clear();
}

std::vector<DebtEntry> DebtList::take()
{
    std::vector<DebtEntry> out;
    bool inPlace = m_free.empty();
    for (size_t i = 0; inPlace && i < m_order.size(); ++i)
        inPlace = m_order[i] == i;
    if (inPlace) {
        out = std::move(m_slots);
    } else {
        out.reserve(m_order.size());
        for (quint32 slot : m_order)
            out.push_back(std::move(m_slots[slot]));
    }
    clear();
    return out;
}

void DebtList::insert(size_t at, DebtEntry entry)
{
    quint32 slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
        m_slots[slot] = std::move(entry);
    } else {
        slot = quint32(m_slots.size());
        m_slots.push_back(std::move(entry));
    }
    m_order.insert(m_order.begin() + std::ptrdiff_t(at), slot);
}

void DebtList::erase(size_t at)
{
    const quint32 slot = m_order[at];
    m_order.erase(m_order.begin() + std::ptrdiff_t(at));
    if (slot + 1 == m_slots.size()) {
        m_slots.pop_back();
    } else {
        // The slot's texts are let go now; the slot itself waits for the next entry.
        m_slots[slot] = DebtEntry();
        m_free.push_back(slot);
    }
}

void DebtList::move(size_t from, size_t to)
{
    const auto begin = m_order.begin();
    if (to <= from)
        std::rotate(begin + std::ptrdiff_t(to), begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(from + 1));
    else
        std::rotate(begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(from + 1), begin + std::ptrdiff_t(to + 1));
}

void DebtList::clear()
{
    m_slots.clear();
    m_order.clear();
    m_free.clear();
}

std::vector<DebtEntry> debtEntries(const DebtSources& s)
{
    DebtLedger ledger;
    ledger.rebuild(s);
    return ledger.entries().toVector();
}

double totalDebtAmount(const std::vector<DebtEntry>& entries)
{
    double sum = 0.0;
    for (const DebtEntry& e : entries)
        sum += e.remainingAmount;
    return sum;
}

namespace {

// The largest power of two no greater than 1 of which `sum` is a whole multiple (1 for 0).
double unitOf(double sum)
{
    if (sum == 0.0)
        return 1.0;
    const quint64 bits = std::bit_cast<quint64>(sum);
    const int biased = int((bits >> 52) & 0x7FF);
    quint64 significand = bits & ((quint64(1) << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        significand |= quint64(1) << 52;
        exponent = biased - 1075;
    }
    // 2^e for e in [-1074, 0], its bits written straight (a subnormal below 2^-1022).
    const int e = std::min(0, exponent + std::countr_zero(significand));
    return std::bit_cast<double>(e >= -1022 ? quint64(e + 1023) << 52 : quint64(1) << (e + 1074));
}

} // namespace

void KeptInOrderSum::changed(size_t from, size_t to)
{
    const size_t first = from / kRun;
    const size_t last = to == size_t(-1) ? size_t(-1) : to / kRun + 1;
    if (m_staleFrom >= m_staleTo) {
        m_staleFrom = first;
        m_staleTo = last;
    } else {
        m_staleFrom = std::min(m_staleFrom, first);
        m_staleTo = std::max(m_staleTo, last);
    }
}

bool KeptInOrderSum::addsAtOnce(double sum, double size)
{
    // Both sides exact: `sum` is a multiple of `unit` below 2^53 of them.
    constexpr double kExactUnits = 9007199254740992.0;  // 2^53
    if (!(std::abs(sum) < kExactUnits))
        return false;
    const double unit = sum == std::trunc(sum) ? 1.0 : unitOf(sum);
    return size < kExactUnits * unit - std::abs(sum);
}

double KeptInOrderSum::sum(std::span<const double> amounts)
{
    // Added one by one, each step rounds to the double nearest the sum. Where the running sum
    // is a whole multiple of a power of two `unit` no greater than 1, every amount of a run is
    // a whole number, and the sum's size plus the run's sizes stays below 2^53 units, every
    // partial sum of the run is a multiple of `unit` a double holds exactly: no step rounds,
    // and the run's exact sum, added at once, gives the same bits. Whole amounts up to 2^40,
    // 64 to a run, add up exactly in any order; so do a block's 64 runs (up to 2^52 in all),
    // which is added at once on the same terms, or else run by run.
    constexpr double kLargestWhole = 1099511627776.0;   // 2^40
    constexpr double kRounder = 6755399441055744.0;     // 3 * 2^51: x + it - it rounds x to whole
    const size_t runs = amounts.size() / kRun;
    if (m_runs.size() != runs) {
        m_staleFrom = std::min(m_staleFrom >= m_staleTo ? m_runs.size() : m_staleFrom, std::min(m_runs.size(), runs));
        m_staleTo = size_t(-1);
        m_runs.resize(runs);
    }
    const size_t blocks = runs / kBlock;
    if (m_blocks.size() != blocks) {
        m_blocks.resize(blocks);
        m_sumBefore.resize(blocks + 1);
    }
    const bool stale = m_staleFrom < m_staleTo;
    const size_t firstStale = stale ? std::min(m_staleFrom, runs) : runs;
    const size_t endStale = stale ? std::min(m_staleTo, runs) : runs;
    for (size_t r = firstStale; r < endStale; ++r) {
        const double* run = amounts.data() + r * kRun;
        Run kept;
        bool whole = true;
        for (size_t i = 0; i < kRun; ++i) {
            const double a = run[i];
            whole = whole && std::abs(a) <= kLargestWhole && (a + kRounder) - kRounder == a;
            kept.sum += a;
            kept.size += std::abs(a);
        }
        kept.whole = whole;
        m_runs[r] = kept;
    }
    for (size_t b = firstStale / kBlock; b < std::min(blocks, (endStale + kBlock - 1) / kBlock); ++b) {
        Run kept;
        kept.whole = true;
        for (size_t r = b * kBlock; r < (b + 1) * kBlock; ++r) {
            kept.whole = kept.whole && m_runs[r].whole;
            kept.sum += m_runs[r].sum;
            kept.size += m_runs[r].size;
        }
        m_blocks[b] = kept;
    }
    m_staleFrom = 0;
    m_staleTo = 0;
    const auto addRun = [&](double sum, size_t r) {
        const Run& run = m_runs[r];
        // A sum that starts at 0.0 is never -0.0, and neither is one added at once.
        if (run.whole && addsAtOnce(sum, run.size))
            return sum + run.sum;
        for (size_t i = r * kRun; i < (r + 1) * kRun; ++i)
            sum += amounts[i];
        return sum;
    };
    // The running sum before the first block changed is the one the last read reached there:
    // every amount, run and block before it is as it was.
    const size_t startBlock = std::min(firstStale / kBlock, blocks);
    double sum = m_sumBefore[startBlock];
    for (size_t b = startBlock; b < blocks; ++b) {
        m_sumBefore[b] = sum;
        const Run& block = m_blocks[b];
        if (block.whole && addsAtOnce(sum, block.size)) {
            sum += block.sum;
        } else {
            for (size_t r = b * kBlock; r < (b + 1) * kBlock; ++r)
                sum = addRun(sum, r);
        }
    }
    m_sumBefore[blocks] = sum;
    for (size_t r = blocks * kBlock; r < runs; ++r)
        sum = addRun(sum, r);
    for (size_t at = runs * kRun; at < amounts.size(); ++at)
        sum += amounts[at];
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

DebtFigures debtFigures(const DebtSources& s)
{
    // The remaining amounts alone: the list adds them up in its order, more owed first, and
    // entries owing the same add the same whatever their order, so adding them up largest
    // first gives its total to the last bit.
    std::vector<double> amounts;
    const auto add = [&amounts](std::optional<double> owed) {
        if (owed)
            amounts.push_back(*owed);
    };
    {
        const FinancedTicketIndex financed(s.installmentPlans);
        std::optional<TicketPaidSums> ownPaid;
        if (!s.ticketPaidSums)
            ownPaid.emplace(s.devicePayments);
        const TicketPaidSums& paid = s.ticketPaidSums ? *s.ticketPaidSums : *ownPaid;
        for (const DeviceModel& d : s.devices)
            if (const std::optional<std::pair<double, double>> owed = deviceOwed(d, paid, financed))
                amounts.push_back(owed->first);
    }
    {
        const PartSaleSide side(s);
        for (const InventorySaleModel& sale : s.inventorySales)
            add(side.owed(sale));
    }
    {
        const CashierSaleSide side(s);
        for (const RetailSaleModel& sale : s.retailSales)
            add(side.owed(sale));
    }
    {
        const ExternalDebtSide side(s);
        for (const ExternalDebtModel& debt : s.externalDebts)
            add(side.owed(debt));
    }
    std::sort(amounts.begin(), amounts.end(), std::greater<double>());
    DebtFigures figures;
    figures.count = int(amounts.size());
    for (double amount : amounts)
        figures.total += amount;
    return figures;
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
    const std::optional<std::pair<double, double>> owed = deviceOwed(d, *m_device->paid, *m_device->financed);
    if (!owed)
        return std::nullopt;
    return DebtEntry{DebtSourceType::Device, d.ticketId, d.customerName, d.customerPhone, d.deviceModel,
                     m_device->subtitle, d.estimatedCost, owed->second, owed->first, d.updatedAt, d.id.value_or(0)};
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
    for (const DeviceModel& d : s.devices) {
        if (std::optional<DebtEntry> e = deviceEntry(d))
            out.push_back(std::move(*e));
    }
}

namespace {

// The position of the row with `id` in a list kept newest first by `time` (equal times: the
// larger id first), found by its time; size_t(-1) when it is not there.
template <typename T, typename Time>
size_t findByTime(std::span<const T> rows, Time time, qint64 at, qint64 id)
{
    const auto it = std::partition_point(rows.begin(), rows.end(), [&](const T& row) {
        const qint64 t = time(row);
        return t > at || (t == at && row.id.value_or(0) > id);
    });
    if (it != rows.end() && time(*it) == at && it->id.value_or(0) == id)
        return size_t(it - rows.begin());
    return size_t(-1);
}

// The position of the row with `id`, looked for row by row: for the few rows no order finds.
template <typename T>
size_t findById(std::span<const T> rows, qint64 id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id && *rows[i].id == id)
            return i;
    return size_t(-1);
}

size_t listSize(const DebtSources& s, int kind)
{
    switch (kind) {
    case 0: return s.devices.size();
    case 1: return s.inventorySales.size();
    case 2: return s.retailSales.size();
    default: return s.externalDebts.size();
    }
}

qint64 rowIdAt(const DebtSources& s, int kind, size_t at)
{
    switch (kind) {
    case 0: return s.devices[at].id.value_or(0);
    case 1: return s.inventorySales[at].id.value_or(0);
    case 2: return s.retailSales[at].id.value_or(0);
    default: return s.externalDebts[at].id.value_or(0);
    }
}

} // namespace

size_t DebtLedger::listPosition(const DebtSources& s, int kind, const DebtEntry& e) const
{
    // The sales lists are kept by the time their entries carry; tickets and external debts
    // are ordered by other times, and looked for by id.
    switch (kind) {
    case 0: return findById(s.devices, e.sourceId);
    case 1: return findByTime(s.inventorySales, [](const InventorySaleModel& r) { return r.soldAt; }, e.dateMs, e.sourceId);
    case 2: return findByTime(s.retailSales, [](const RetailSaleModel& r) { return r.createdAt; }, e.dateMs, e.sourceId);
    default: return findById(s.externalDebts, e.sourceId);
    }
}

void DebtLedger::place(const DebtSources& s, DebtEntry entry, size_t position)
{
    // The list as it reads less the entry a patch took out and has not moved yet (see vacate).
    const size_t vacant = m_vacant;
    const size_t count = m_entries.size() - (vacant != kNoEntry ? 1 : 0);
    const auto slotOf = [&](size_t i) { return vacant != kNoEntry && i >= vacant ? i + 1 : i; };
    const auto listed = [&](size_t i) -> const DebtEntry& { return m_entries[slotOf(i)]; };
    // The first of [from, count) for which `before` no longer holds.
    const auto bound = [&](size_t from, const auto& before) {
        size_t low = from;
        size_t high = count;
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (before(slotOf(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    // Entries equal in amount and time keep the order of a whole build: the kinds in their
    // order, and within a kind the order of its list.
    const size_t first = bound(0, [&](size_t at) { return listedBefore(at, entry.remainingAmount, entry.dateMs); });
    const size_t last = bound(first, [&](size_t at) { return !listedAfter(at, entry.remainingAmount, entry.dateMs); });
    const int kind = partOf(entry.sourceType);
    size_t at = first;
    for (; at != last; ++at) {
        const DebtEntry& l = listed(at);
        const int listedKind = partOf(l.sourceType);
        if (listedKind > kind || (listedKind == kind && listPosition(s, kind, l) > position))
            break;
    }
    insertAt(at, std::move(entry));
}

bool DebtLedger::listedBefore(size_t at, double amount, qint64 dateMs) const
{
    // entryLess(m_entries[at], {amount, dateMs}); the entry itself is read only on a tie.
    const double listed = m_amounts[at];
    if (listed != amount)
        return listed > amount;
    return m_entries[at].dateMs > dateMs;
}

bool DebtLedger::listedAfter(size_t at, double amount, qint64 dateMs) const
{
    // entryLess({amount, dateMs}, m_entries[at]), read as listedBefore reads.
    const double listed = m_amounts[at];
    if (amount != listed)
        return amount > listed;
    return dateMs > m_entries[at].dateMs;
}

namespace {

quint64 entryKey(int kind, qint64 id)
{
    return (quint64(kind) << 56) ^ quint64(id);
}

} // namespace

size_t DebtLedger::entryAt(int kind, qint64 id) const
{
    // Found by its amount and time, then among the entries equal in both.
    const auto where = m_where.constFind(entryKey(kind, id));
    if (where == m_where.constEnd())
        return size_t(-1);
    // Halved over the kept amounts, which lie side by side, rather than over the entries.
    const double amount = where->first;
    const qint64 dateMs = where->second;
    size_t low = 0;
    size_t high = m_entries.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (listedBefore(middle, amount, dateMs))
            low = middle + 1;
        else
            high = middle;
    }
    for (size_t at = low; at < m_entries.size() && !listedAfter(at, amount, dateMs); ++at) {
        const DebtEntry& listed = m_entries[at];
        if (partOf(listed.sourceType) == kind && listed.sourceId == id)
            return at;
    }
    return size_t(-1);
}

void DebtLedger::eraseAt(size_t at)
{
    const DebtEntry& e = m_entries[at];
    m_where.remove(entryKey(partOf(e.sourceType), e.sourceId));
    --m_counts[size_t(e.sourceType)];
    m_entries.erase(at);
    countAmount(m_amounts[at], -1);
    m_amounts.erase(m_amounts.begin() + std::ptrdiff_t(at));
    m_keptTotal.changedFrom(at);
}

void DebtLedger::vacate(size_t at)
{
    const DebtEntry& e = m_entries[at];
    m_where.remove(entryKey(partOf(e.sourceType), e.sourceId));
    --m_counts[size_t(e.sourceType)];
    m_vacant = at;
}

void DebtLedger::dropVacant()
{
    if (m_vacant == kNoEntry)
        return;
    const size_t at = std::exchange(m_vacant, kNoEntry);
    m_entries.erase(at);
    countAmount(m_amounts[at], -1);
    m_amounts.erase(m_amounts.begin() + std::ptrdiff_t(at));
    m_keptTotal.changedFrom(at);
}

void DebtLedger::insertAt(size_t at, DebtEntry entry)
{
    m_where.insert(entryKey(partOf(entry.sourceType), entry.sourceId), {entry.remainingAmount, entry.dateMs});
    ++m_counts[size_t(entry.sourceType)];
    if (m_vacant != kNoEntry) {
        // The vacant slot moves to `at` (a place in the list less that slot) past only the
        // entries between the two: a payment moves its entry a little way, where taking it out
        // and putting it back in would move every entry after either place twice.
        const size_t from = std::exchange(m_vacant, kNoEntry);
        m_entries.move(from, at);
        countAmount(m_amounts[from], -1);
        countAmount(entry.remainingAmount, 1);
        const auto begin = m_amounts.begin();
        if (at <= from)
            std::rotate(begin + std::ptrdiff_t(at), begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(from + 1));
        else
            std::rotate(begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(from + 1), begin + std::ptrdiff_t(at + 1));
        m_amounts[at] = entry.remainingAmount;
        m_keptTotal.changed(std::min(from, at), std::max(from, at));
        m_entries.at(at) = std::move(entry);
        return;
    }
    countAmount(entry.remainingAmount, 1);
    m_amounts.insert(m_amounts.begin() + std::ptrdiff_t(at), entry.remainingAmount);
    m_keptTotal.changedFrom(at);
    m_entries.insert(at, std::move(entry));
}

namespace {

// Past this many rows of one kind, a patch takes their entries out and puts them back in one
// pass over the list each.
constexpr size_t kManyRows = 32;

} // namespace

void DebtLedger::noteCashierReturnRows(const DebtSources& s)
{
    m_cashierReturnRows.clear();
    for (const RetailSaleReturnModel& r : s.retailSaleReturns)
        m_cashierReturnRows[r.saleId].emplace_back(r.returnedAt, r.id.value_or(0));
}

bool DebtLedger::sumCashierReturnsAgain(const DebtSources& s, const std::vector<size_t>& newReturns,
                                        const std::vector<qint64>& sales)
{
    const auto& list = s.retailSaleReturns;
    for (size_t at : newReturns) {
        if (at >= list.size())
            return false;
        const RetailSaleReturnModel& r = list[at];
        std::vector<std::pair<qint64, qint64>>& rows = m_cashierReturnRows[r.saleId];
        const std::pair<qint64, qint64> key{r.returnedAt, r.id.value_or(0)};
        if (std::find(rows.begin(), rows.end(), key) == rows.end())
            rows.push_back(key);
    }
    const auto returnedAt = [](const RetailSaleReturnModel& r) { return r.returnedAt; };
    std::vector<size_t> places;
    for (qint64 sale : sales) {
        const auto rows = m_cashierReturnRows.constFind(sale);
        if (rows == m_cashierReturnRows.constEnd() || rows->empty()) {
            m_cashierReturns->remove(sale);
            continue;
        }
        places.clear();
        for (const auto& [at, id] : *rows) {
            const std::optional<size_t> place = newestFirstPosition(list, returnedAt, at, id);
            if (!place || list[*place].saleId != sale)
                return false;
            places.push_back(*place);
        }
        // Added in the list's order, as a sum over the whole list adds each sale's returns.
        std::sort(places.begin(), places.end());
        RetailSaleFigures::ReturnSums sums;
        for (size_t place : places) {
            sums.refund += list[place].refundAmount;
            sums.cashRefund += list[place].cashRefundAmount;
            sums.profitImpact += list[place].profitImpact;
        }
        m_cashierReturns->insert(sale, sums);
    }
    return true;
}

void DebtLedger::patchKind(const DebtSources& s, int kind, std::vector<size_t> positions, const std::vector<qint64>& ids,
                           const std::vector<qint64>& deleted, const std::vector<size_t>& newReturns)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<qint64> affected;
    for (size_t at : positions)
        affected.push_back(rowIdAt(s, kind, at));
    std::sort(affected.begin(), affected.end());
    // A row named by id that is not among the positions is found where its entry says it
    // stands, or row by row; one not found has left its list.
    for (qint64 id : ids) {
        if (std::binary_search(affected.begin(), affected.end(), id) || std::find(deleted.begin(), deleted.end(), id) != deleted.end())
            continue;
        size_t at = size_t(-1);
        if (const size_t listed = entryAt(kind, id); listed != size_t(-1))
            at = listPosition(s, kind, m_entries[listed]);
        else if (kind == 0 || kind == 3)
            at = kind == 0 ? findById(s.devices, id) : findById(s.externalDebts, id);
        // A sale without an entry owes nothing; a return put in only lowers what a sale owes
        // (its refund is set against the debt before any cash goes back), so it stays so.
        if (at != size_t(-1))
            positions.push_back(at);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // Every entry of those rows comes out; the rows still listed go back in at their places.
    std::vector<qint64> taken = deleted;
    taken.insert(taken.end(), ids.begin(), ids.end());
    for (size_t at : positions)
        taken.push_back(rowIdAt(s, kind, at));
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    // Many rows (a rename over thousands of tickets) are taken out in one pass and merged
    // back in one; a few are each found and moved on their own.
    const bool many = taken.size() > kManyRows;
    std::vector<DebtEntry> kept;
    if (many) {
        kept = m_entries.take();
        std::erase_if(kept, [&](const DebtEntry& e) {
            return partOf(e.sourceType) == kind && std::binary_search(taken.begin(), taken.end(), e.sourceId);
        });
    } else if (taken.size() == 1) {
        // One row (a payment, an edit): its entry stays in the list until its new one takes
        // its slot, or goes when the row owes nothing any more.
        if (const size_t at = entryAt(kind, taken.front()); at != size_t(-1))
            vacate(at);
    } else {
        for (qint64 id : taken)
            if (const size_t at = entryAt(kind, id); at != size_t(-1))
                eraseAt(at);
    }

    // The returns and payments of the rows placed alone are grouped.
    std::vector<qint64> placed;
    for (size_t at : positions)
        placed.push_back(rowIdAt(s, kind, at));
    std::sort(placed.begin(), placed.end());
    std::vector<std::pair<DebtEntry, size_t>> fresh;
    const auto placeAll = [&](const auto& side, const auto& list) {
        for (size_t at : positions) {
            if (std::optional<DebtEntry> e = side.entry(list[at])) {
                if (many)
                    fresh.emplace_back(std::move(*e), at);
                else
                    place(s, std::move(*e), at);
            }
        }
    };
    switch (kind) {
    case 0: {
        struct Tickets
        {
            const DebtLedger& ledger;
            std::optional<DebtEntry> entry(const DeviceModel& d) const { return ledger.deviceEntry(d); }
        };
        placeAll(Tickets{*this}, s.devices);
        break;
    }
    case 1: placeAll(PartSaleSide(s, &placed), s.inventorySales); break;
    case 2:
        if (m_cashierReturns) {
            // Only the sales a new return names are summed again, from their returns alone;
            // the others' returns are as they were (a change or removal of a return builds
            // the kind again).
            if (!ids.empty()) {
                std::vector<qint64> named = ids;
                std::sort(named.begin(), named.end());
                named.erase(std::unique(named.begin(), named.end()), named.end());
                // A return not where its time and id place it (the list out of that order)
                // sums those sales over the whole list, and notes every sale's returns again.
                if (!sumCashierReturnsAgain(s, newReturns, named)) {
                    noteCashierReturnRows(s);
                    const RetailSaleFigures::ReturnSumsBySale fresh = RetailSaleFigures::returnSumsBySale(
                        rowsOf(s.retailSaleReturns, &named, [](const RetailSaleReturnModel& r) { return r.saleId; }));
                    for (qint64 id : named) {
                        const auto found = fresh.constFind(id);
                        if (found == fresh.constEnd())
                            m_cashierReturns->remove(id);
                        else
                            m_cashierReturns->insert(id, found.value());
                    }
                }
            }
            placeAll(CashierSaleSide(s, *m_cashierReturns), s.retailSales);
        } else {
            placeAll(CashierSaleSide(s, &placed), s.retailSales);
        }
        break;
    default: placeAll(ExternalDebtSide(s, &placed), s.externalDebts); break;
    }
    if (!many) {
        dropVacant();
        return;
    }
    // The new entries in the list's order (rows of one kind: equal ones by their rows'
    // order), then merged with the rest as a whole build orders them.
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) {
        if (entryLess(a.first, b.first))
            return true;
        return !entryLess(b.first, a.first) && a.second < b.second;
    });
    std::vector<DebtEntry> merged;
    merged.reserve(kept.size() + fresh.size());
    size_t j = 0;
    for (DebtEntry& listed : kept) {
        while (j < fresh.size()) {
            const DebtEntry& next = fresh[j].first;
            const bool listedFirst = entryLess(listed, next)
                                     || (!entryLess(next, listed)
                                         && (partOf(listed.sourceType) < kind
                                             || (partOf(listed.sourceType) == kind && listPosition(s, kind, listed) < fresh[j].second)));
            if (listedFirst)
                break;
            merged.push_back(std::move(fresh[j++].first));
        }
        merged.push_back(std::move(listed));
    }
    for (; j < fresh.size(); ++j)
        merged.push_back(std::move(fresh[j].first));
    kept = {};
    m_entries.assign(std::move(merged));
    countAndTotal();
}

bool DebtLedger::patch(const DebtSources& s, const DebtChanges& changes)
{
    if (!m_built || !m_device)
        return false;
    std::array<bool, 4> whole = changes.whole;
    // Past a few thousand rows, building the kind again costs less than working out each.
    constexpr size_t kMaxPatchedRows = 8192;
    for (int kind = 0; kind < 4; ++kind)
        if (changes.positions[size_t(kind)].size() + changes.ids[size_t(kind)].size() + changes.deleted[size_t(kind)].size()
            > kMaxPatchedRows)
            whole[size_t(kind)] = true;
    if (changes.newPayments.size() > kMaxPatchedRows)
        whole[0] = true;
    for (int kind = 0; kind < 4; ++kind) {
        const size_t rows = listSize(s, kind);
        for (size_t at : changes.positions[size_t(kind)])
            if (!whole[size_t(kind)] && (at >= rows || rowIdAt(s, kind, at) <= 0))
                return false;
    }
    for (size_t at : changes.newPayments)
        if (at >= s.devicePayments.size())
            return false;
    // The ticket payments: held by the sources (which count the new ones already) or by the
    // ledger, which adds them.
    if (s.ticketPaidSums) {
        m_device->ownPaid.reset();
        m_device->paid = s.ticketPaidSums;
    } else if (!m_device->ownPaid) {
        whole[0] = true;
    } else {
        m_device->paid = &*m_device->ownPaid;
    }
    std::vector<qint64> ticketIds = changes.ids[0];
    for (size_t at : changes.newPayments)
        ticketIds.push_back(s.devicePayments[at].deviceId);
    if (changes.plans) {
        FinancedTicketIndex financed(s.installmentPlans);
        // A plan that finances other tickets than before (a new plan, one cancelled) moves
        // tickets on or off the list wherever they stand: they are all read again.
        if (!(financed == *m_device->financed))
            whole[0] = true;
        m_device->financed = std::move(financed);
    }
    if (!whole[0] && m_device->ownPaid)
        for (size_t at : changes.newPayments)
            m_device->ownPaid->add(s.devicePayments[at].deviceId, s.devicePayments[at].amount);
    for (int kind = 0; kind < 4; ++kind) {
        if (whole[size_t(kind)])
            continue;
        const std::vector<qint64>& ids = kind == 0 ? ticketIds : changes.ids[size_t(kind)];
        // A kind the write left alone keeps its entries as they stand: working it out would
        // still walk every return of its sales for none of them.
        if (changes.positions[size_t(kind)].empty() && ids.empty() && changes.deleted[size_t(kind)].empty())
            continue;
        patchKind(s, kind, changes.positions[size_t(kind)], ids, changes.deleted[size_t(kind)], changes.newCashierReturns);
    }
    if (std::find(whole.begin(), whole.end(), true) != whole.end()) {
        rebuild(s, whole);
    } else {
        m_totalKnown = false;
    }
    return true;
}

namespace {

// Whole amounts up to 2^40 each, fewer than 2^23 of them: their magnitudes add up without
// overflow, and a sum of magnitudes up to 2^53 bounds every partial sum, which a double
// then holds exactly.
constexpr double kLargestWholeAmount = 1099511627776.0;  // 2^40
constexpr size_t kMostWholeAmounts = size_t(1) << 23;
constexpr quint64 kExactMagnitude = quint64(1) << 53;

} // namespace

void DebtLedger::countAmount(double amount, int sign)
{
    if (std::isfinite(amount) && amount == std::trunc(amount) && std::abs(amount) <= kLargestWholeAmount) {
        const qint64 whole = qint64(amount);
        m_wholeSum += quint64(sign) * quint64(whole);
        // Modulo 2^64, which gives the true magnitude back while fewer than 2^24 amounts hold.
        m_wholeMagnitude += quint64(sign) * quint64(whole < 0 ? -whole : whole);
    } else if (sign > 0) {
        ++m_notWhole;
    } else {
        --m_notWhole;
    }
}

double DebtLedger::totalDebtAmount() const
{
    if (!m_totalKnown) {
        if (m_notWhole == 0 && m_amounts.size() < kMostWholeAmounts && m_wholeMagnitude <= kExactMagnitude) {
            // 0.0 as the in-order sum gives it: no sum that starts at 0.0 is ever -0.0.
            m_total = double(qint64(m_wholeSum));
        } else {
            // Added up in the list's order, as a whole build adds them.
            m_total = m_keptTotal.sum(m_amounts);
        }
        m_totalKnown = true;
    }
    return m_total;
}

void DebtLedger::countAndTotal()
{
    m_counts.fill(0);
    m_amounts.clear();
    m_amounts.reserve(m_entries.size());
    m_keptTotal.changedFrom(0);
    m_where.clear();
    m_where.reserve(qsizetype(m_entries.size()));
    m_wholeSum = 0;
    m_wholeMagnitude = 0;
    m_notWhole = 0;
    // Added up in the list's order, as totalDebtAmount() adds a list.
    double total = 0.0;
    for (const DebtEntry& e : m_entries) {
        total += e.remainingAmount;
        countAmount(e.remainingAmount, 1);
        ++m_counts[size_t(e.sourceType)];
        m_amounts.push_back(e.remainingAmount);
        m_where.insert(entryKey(partOf(e.sourceType), e.sourceId), {e.remainingAmount, e.dateMs});
    }
    m_total = total;
    m_totalKnown = true;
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
    {
        std::vector<DebtEntry> old = m_entries.take();
        for (size_t k = 0; k < 4; ++k) {
            if (!fresh[k]) {
                // A kind kept comes back out of the list in its own order.
                for (DebtEntry& e : old)
                    if (size_t(partOf(e.sourceType)) == k)
                        all.push_back(std::move(e));
                continue;
            }
            switch (k) {
            case 0: appendDeviceEntries(sources, all); break;
            case 1: appendEntries(PartSaleSide(sources), sources.inventorySales, all); break;
            case 2: {
                CashierSaleSide side(sources);
                appendEntries(side, sources.retailSales, all);
                m_cashierReturns = std::move(side.returns);
                noteCashierReturnRows(sources);
                break;
            }
            default: appendEntries(ExternalDebtSide(sources), sources.externalDebts, all); break;
            }
        }
    }
    // Ties keep the order of `all`: each kind in its list's order, the kinds in the order
    // above.
    orderEntries(all);
    m_entries.assign(std::move(all));
    m_built = m_built || std::find(fresh.begin(), fresh.end(), false) == fresh.end();
    countAndTotal();
}
