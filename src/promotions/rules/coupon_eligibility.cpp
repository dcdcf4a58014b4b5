#include "promotions/rules/coupon_eligibility.h"

#include "data/record_codes.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

constexpr qint64 kNotRepaired = 4;

// One candidate's figures within a walk, in the order its phone was first met.
struct Tally
{
    int phone = -1;
    int name = -1;  // the last non-blank name met; -1 while the phone stands for it
    qint64 maintenanceVisits = 0;
    double maintenanceAmount = 0.0;
    qint64 purchaseVisits = 0;
    double purchaseAmount = 0.0;
};

// A condition with its criterion read once per walk rather than once per candidate.
struct Threshold
{
    explicit Threshold(const EligibilityCondition& c)
        : included(c.included),
          byAmount(normalizeRaffleCriterion(c.criterion) == QLatin1String("amount")),
          minVisits(c.minTransactions),
          minAmount(c.minAmount)
    {
    }
    bool metBy(qint64 visits, double amount) const
    {
        if (!included)
            return false;
        return byAmount ? amount >= minAmount : visits >= minVisits;
    }

    bool included;
    bool byAmount;
    qint64 minVisits;
    double minAmount;
};

bool inPeriod(qint64 timeMs, const EligibilityRule& rule)
{
    return timeMs >= rule.startMs && timeMs <= rule.endMs;
}

// The record fields are compact texts or plain strings; both are read in place.
QStringView textOf(const RecordText& text)
{
    return text.view();
}
QStringView textOf(const QString& text)
{
    return text;
}

} // namespace

namespace {

// Whether the times of `rows`, in their order, never rise or never fall.
template <typename Order, typename Row, typename TimeOf>
Order timeOrderOf(const std::vector<Row>& rows, TimeOf timeOf)
{
    if (std::is_sorted(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return timeOf(a) > timeOf(b); }))
        return Order::NewestFirst;
    if (std::is_sorted(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return timeOf(a) < timeOf(b); }))
        return Order::OldestFirst;
    return Order::Unordered;
}

// The rows whose time lies in the period, in their order; all of them when unordered.
template <typename Row, typename Order, typename TimeOf>
std::span<const Row> runWithin(const std::vector<Row>& rows, Order order, qint64 startMs, qint64 endMs, TimeOf timeOf)
{
    auto first = rows.begin();
    auto last = rows.end();
    if (order == Order::NewestFirst) {
        first = std::partition_point(rows.begin(), rows.end(), [&](const Row& r) { return timeOf(r) > endMs; });
        last = std::partition_point(first, rows.end(), [&](const Row& r) { return timeOf(r) >= startMs; });
    } else if (order == Order::OldestFirst) {
        first = std::partition_point(rows.begin(), rows.end(), [&](const Row& r) { return timeOf(r) < startMs; });
        last = std::partition_point(first, rows.end(), [&](const Row& r) { return timeOf(r) <= endMs; });
    }
    return {first, last};
}

} // namespace

void EligibilityIndex::TextIds::clear(size_t expected)
{
    size_t slots = 64;
    while (slots < expected * 2)
        slots <<= 1;
    // A table grown by an earlier build keeps its size: the same texts come again.
    if (m_slots.size() < slots)
        m_slots.assign(slots, Slot{});
    else
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_chars.clear();
    m_count = 0;
}

int EligibilityIndex::TextIds::idOf(QStringView text, bool& added)
{
    const size_t hash = qHash(text);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.id < 0) {
            const int id = int(m_count++);
            slot = {hash, quint32(m_chars.size()), quint32(text.size()), id};
            m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
            added = true;
            if (m_count * 2 > m_slots.size())
                grow();
            return id;
        }
        if (slot.hash == hash && slot.length == size_t(text.size())
            && std::equal(text.utf16(), text.utf16() + text.size(), m_chars.data() + slot.offset))
            return slot.id;
    }
}

void EligibilityIndex::TextIds::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.id < 0)
            continue;
        size_t at = slot.hash & mask;
        while (m_slots[at].id >= 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void EligibilityIndex::BlockIds::clear(size_t expected)
{
    size_t slots = 64;
    while (slots < expected * 2)
        slots <<= 1;
    if (m_slots.size() < slots)
        m_slots.assign(slots, Slot{});
    else
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
}

size_t EligibilityIndex::BlockIds::slotOf(const void* block, qsizetype length) const
{
    const size_t mask = m_slots.size() - 1;
    size_t at = size_t((quintptr(block) >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (m_slots[at].block && (m_slots[at].block != block || m_slots[at].length != length))
        at = (at + 1) & mask;
    return at;
}

int* EligibilityIndex::BlockIds::find(QStringView text)
{
    Slot& slot = m_slots[slotOf(text.utf16(), text.size())];
    return slot.block ? &slot.id : nullptr;
}

void EligibilityIndex::BlockIds::add(QStringView text, int id)
{
    m_slots[slotOf(text.utf16(), text.size())] = {text.utf16(), text.size(), id};
    if (++m_count * 2 > m_slots.size())
        grow();
}

void EligibilityIndex::BlockIds::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.block)
            m_slots[slotOf(slot.block, slot.length)] = slot;
}

void EligibilityIndex::Source::clear()
{
    entries.clear();
    phonelessTimes.clear();
    entriesOrder = phonelessOrder = Order::Unordered;
    earliest.reset();
}

// Each vector holds its records in list order, so each one's period is a run of its own even
// when the other is not in time order.
void EligibilityIndex::Source::settle()
{
    entriesOrder = timeOrderOf<Order>(entries, [](const Entry& e) { return e.timeMs; });
    phonelessOrder = timeOrderOf<Order>(phonelessTimes, [](qint64 t) { return t; });
    earliest.reset();
    for (const Entry& e : entries)
        if (e.timeMs > 0 && (!earliest || e.timeMs < *earliest))
            earliest = e.timeMs;
}

std::span<const EligibilityIndex::Entry> EligibilityIndex::Source::around(qint64 startMs, qint64 endMs) const
{
    return runWithin(entries, entriesOrder, startMs, endMs, [](const Entry& e) { return e.timeMs; });
}

qint64 EligibilityIndex::Source::phonelessWithin(qint64 startMs, qint64 endMs) const
{
    const std::span<const qint64> run = runWithin(phonelessTimes, phonelessOrder, startMs, endMs, [](qint64 t) { return t; });
    return std::count_if(run.begin(), run.end(), [&](qint64 t) { return t >= startMs && t <= endMs; });
}

EligibilityIndex::EligibilityIndex(const EligibilitySources& sources, const PhoneNormalizer& normalizePhone)
{
    rebuild(sources, normalizePhone, Everything);
}

unsigned EligibilityIndex::partsReadBy(const EligibilityRule& rule)
{
    return unsigned(Everything & ~unsigned(Repairs | RetailSales | PartSales))
           | (rule.maintenance.included ? unsigned(Repairs) : 0u)
           | (rule.purchases.included ? unsigned(RetailSales | PartSales) : 0u);
}

void EligibilityIndex::clearTexts(size_t expected)
{
    for (TextIds* ids : {&m_rawPhones, &m_rawNames, &m_phoneIds, &m_nameIds})
        ids->clear(expected);
    m_phoneOfRaw.clear();
    m_nameOfRaw.clear();
    m_phones.clear();
    m_names.clear();
    m_customerName.clear();
}

// Phone and name texts repeat from record to record: each distinct raw phone text is
// normalised once and each distinct raw name trimmed once.
int EligibilityIndex::phoneOf(QStringView raw, const PhoneNormalizer& normalizePhone)
{
    const bool block = raw.utf16() != nullptr;
    if (block) {
        if (const int* known = m_phoneBlocks.find(raw))
            return *known;
    }
    bool added = false;
    const int rawId = m_rawPhones.idOf(raw, added);
    if (!added) {
        const int id = m_phoneOfRaw[size_t(rawId)];
        if (block)
            m_phoneBlocks.add(raw, id);
        return id;
    }
    const QString normalized = normalizePhone(raw.toString());
    int id = -1;
    if (!normalized.isEmpty()) {
        bool newPhone = false;
        id = m_phoneIds.idOf(normalized, newPhone);
        if (newPhone)
            m_phones.push_back(normalized);
    }
    m_phoneOfRaw.push_back(id);
    if (block)
        m_phoneBlocks.add(raw, id);
    return id;
}

int EligibilityIndex::internName(QStringView trimmed)
{
    if (trimmed.isEmpty())
        return -1;
    bool added = false;
    const int id = m_nameIds.idOf(trimmed, added);
    if (added)
        m_names.push_back(trimmed.toString());
    return id;
}

int EligibilityIndex::nameOf(QStringView raw)
{
    const bool block = raw.utf16() != nullptr;
    if (block) {
        if (const int* known = m_nameBlocks.find(raw))
            return *known;
    }
    bool added = false;
    const int rawId = m_rawNames.idOf(raw, added);
    if (added)
        m_nameOfRaw.push_back(internName(raw.trimmed()));
    const int id = m_nameOfRaw[size_t(rawId)];
    if (block)
        m_nameBlocks.add(raw, id);
    return id;
}

void EligibilityIndex::rebuild(const EligibilitySources& sources, const PhoneNormalizer& normalizePhone, unsigned parts)
{
    // The texts met since the last full build are kept; should a long run of partial builds
    // have collected many that no record holds any more, everything is read afresh.
    const size_t texts = m_rawPhones.size() + m_rawNames.size();
    constexpr unsigned kListsAndNames = Repairs | RetailSales | PartSales | Customers;
    if (!m_built || (parts & ~kListsAndNames) != 0 || texts > 2 * m_textsAtFullBuild + 4096)
        parts = Everything;
    m_built = false;  // until every part below is read
    // Blocks are known within one build only: a block freed since may hold another text now.
    m_phoneBlocks.clear(sources.customers.size() + 1024);
    m_nameBlocks.clear(sources.customers.size() + 1024);

    if (parts == Everything)
        clearTexts(sources.customers.size() + 1024);
    if (parts & Customers) {
        // A saved customer's non-blank name goes before the transactions' names (the last one
        // of the list with a phone wins); the walks read it from here, so the records keep
        // their own names whatever is saved. A saved customer adds no participant: a phone
        // without records is never a candidate.
        m_customerName.clear();
        for (const CustomerModel& c : sources.customers) {
            const QStringView name = textOf(c.name).trimmed();
            if (name.isEmpty())
                continue;
            const int phone = phoneOf(textOf(c.phone), normalizePhone);
            if (phone < 0)
                continue;
            if (size_t(phone) >= m_customerName.size())
                m_customerName.resize(m_phones.size(), -1);
            m_customerName[size_t(phone)] = internName(name);
        }
    }

    const auto add = [&](Source& source, qint64 timeMs, double amount, QStringView phoneText, QStringView name) {
        const int phone = phoneOf(phoneText, normalizePhone);
        if (phone < 0) {
            source.phonelessTimes.push_back(timeMs);
            return;
        }
        source.entries.push_back({timeMs, amount, phone, nameOf(name)});
    };

    if (parts & Repairs) {
        m_repairs.clear();
        // A ticket's amount adds its later payments, in the order of their list. Ticket ids
        // are the store's row ids, so they index an array; ids far beyond the lists' sizes
        // (or below 0) go through a hash instead.
        qint64 maxId = -1;
        bool dense = true;
        for (const DevicePaymentModel& p : sources.devicePayments) {
            dense = dense && p.deviceId >= 0;
            maxId = std::max(maxId, p.deviceId);
        }
        dense = dense && maxId < qint64(4 * (sources.devices.size() + sources.devicePayments.size()) + 1024);
        QHash<qint64, double> sparse;
        m_laterPayments.assign(dense ? size_t(maxId + 1) : 0, 0.0);
        if (dense) {
            for (const DevicePaymentModel& p : sources.devicePayments)
                m_laterPayments[size_t(p.deviceId)] += p.amount;
        } else {
            sparse.reserve(qsizetype(sources.devicePayments.size()));
            for (const DevicePaymentModel& p : sources.devicePayments)
                sparse[p.deviceId] += p.amount;
        }
        const auto laterOf = [&](const std::optional<qint64>& id) {
            if (!id)
                return 0.0;
            if (!dense)
                return sparse.value(*id, 0.0);
            return *id >= 0 && size_t(*id) < m_laterPayments.size() ? m_laterPayments[size_t(*id)] : 0.0;
        };
        m_repairs.entries.reserve(sources.devices.size());
        for (const DeviceModel& d : sources.devices) {
            if (d.status == kNotRepaired)
                continue;
            add(m_repairs, d.createdAt, std::max(d.paid + laterOf(d.id), d.estimatedCost), textOf(d.customerPhone),
                textOf(d.customerName));
        }
        m_repairs.settle();
    }
    if (parts & RetailSales) {
        m_retailSales.clear();
        m_retailSales.entries.reserve(sources.retailSales.size());
        for (const RetailSaleModel& s : sources.retailSales)
            add(m_retailSales, s.createdAt, s.total, textOf(s.customerPhone), textOf(s.customerName));
        m_retailSales.settle();
    }
    if (parts & PartSales) {
        m_partSales.clear();
        m_partSales.entries.reserve(sources.inventorySales.size());
        for (const InventorySaleModel& s : sources.inventorySales)
            add(m_partSales, s.soldAt, s.totalAmount, textOf(s.buyerPhone), textOf(s.buyerName));
        m_partSales.settle();
    }
    m_customerName.resize(m_phones.size(), -1);
    if (parts == Everything)
        m_textsAtFullBuild = m_rawPhones.size() + m_rawNames.size();

    m_earliest.reset();
    for (const Source* source : {&m_repairs, &m_retailSales, &m_partSales})
        if (source->earliest && (!m_earliest || *source->earliest < *m_earliest))
            m_earliest = source->earliest;
    m_built = true;
}

std::vector<RaffleParticipant> EligibilityIndex::eligibleCustomers(const EligibilityRule& rule) const
{
    if (!rule.maintenance.included && !rule.purchases.included)
        return {};
    const Threshold maintenance(rule.maintenance);
    const Threshold purchases(rule.purchases);
    // Each source is walked in list order over its period only; the tallies keep the order in
    // which the phones were first met, repairs before purchases.
    std::vector<int>& slotOf = m_slotOf;
    slotOf.resize(m_phones.size(), -1);
    std::vector<Tally> tallies;
    const std::span<const Entry> repairRun = rule.maintenance.included ? m_repairs.around(rule.startMs, rule.endMs)
                                                                       : std::span<const Entry>();
    const std::span<const Entry> retailRun = rule.purchases.included ? m_retailSales.around(rule.startMs, rule.endMs)
                                                                     : std::span<const Entry>();
    const std::span<const Entry> partRun = rule.purchases.included ? m_partSales.around(rule.startMs, rule.endMs)
                                                                   : std::span<const Entry>();
    tallies.reserve(std::min(m_phones.size(), repairRun.size() + retailRun.size() + partRun.size()));
    const auto tallyOf = [&](const Entry& e) -> Tally* {
        if (!inPeriod(e.timeMs, rule))
            return nullptr;
        int& slot = slotOf[size_t(e.phone)];
        if (slot < 0) {
            slot = int(tallies.size());
            tallies.push_back({e.phone, -1, 0, 0.0, 0, 0.0});
        }
        Tally& t = tallies[size_t(slot)];
        if (e.name >= 0)
            t.name = e.name;
        return &t;
    };
    for (const Entry& e : repairRun) {
        if (Tally* t = tallyOf(e)) {
            ++t->maintenanceVisits;
            t->maintenanceAmount += e.amount;
        }
    }
    for (const std::span<const Entry>& run : {retailRun, partRun}) {
        for (const Entry& e : run) {
            if (Tally* t = tallyOf(e)) {
                ++t->purchaseVisits;
                t->purchaseAmount += e.amount;
            }
        }
    }
    // The scratch goes back to all -1 for the next walk, touching only what this one set.
    for (const Tally& t : tallies)
        slotOf[size_t(t.phone)] = -1;

    // The ranking sorts small keys in the order met (stable), the names read only on a tie
    // of both figures; the participants are then made in that order.
    struct Ranked
    {
        double total;
        qint64 visits;
        const QString* name;
        const Tally* tally;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(tallies.size());
    for (const Tally& t : tallies) {
        if (!maintenance.metBy(t.maintenanceVisits, t.maintenanceAmount) && !purchases.metBy(t.purchaseVisits, t.purchaseAmount))
            continue;
        const int saved = m_customerName[size_t(t.phone)];
        const int name = saved >= 0 ? saved : t.name;
        ranked.push_back({t.maintenanceAmount + t.purchaseAmount, t.maintenanceVisits + t.purchaseVisits,
                          name >= 0 ? &m_names[size_t(name)] : &m_phones[size_t(t.phone)], &t});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        if (x.total != y.total)
            return x.total > y.total;
        if (x.visits != y.visits)
            return x.visits > y.visits;
        return *x.name < *y.name;
    });
    std::vector<RaffleParticipant> eligible;
    eligible.reserve(ranked.size());
    for (const Ranked& r : ranked) {
        const Tally& t = *r.tally;
        eligible.push_back({*r.name, m_phones[size_t(t.phone)], t.maintenanceVisits, t.maintenanceAmount, t.purchaseVisits,
                            t.purchaseAmount});
    }
    return eligible;
}

ZeroEligibleReason EligibilityIndex::zeroEligibleReason(const EligibilityRule& rule) const
{
    if (!rule.maintenance.included && !rule.purchases.included)
        return ZeroEligibleReason::NoSourceIncluded;
    qint64 inPeriodCount = 0;
    qint64 withPhone = 0;
    const auto count = [&](const Source& source) {
        for (const Entry& e : source.around(rule.startMs, rule.endMs))
            if (inPeriod(e.timeMs, rule))
                ++withPhone;
        inPeriodCount += source.phonelessWithin(rule.startMs, rule.endMs);
    };
    if (rule.maintenance.included)
        count(m_repairs);
    if (rule.purchases.included) {
        count(m_retailSales);
        count(m_partSales);
    }
    inPeriodCount += withPhone;
    if (inPeriodCount == 0)
        return ZeroEligibleReason::NoTransactionInPeriod;
    if (withPhone == 0)
        return ZeroEligibleReason::NoPhoneInPeriod;
    return ZeroEligibleReason::NoRuleMet;
}
