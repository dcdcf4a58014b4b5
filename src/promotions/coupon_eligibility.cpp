#include "promotions/coupon_eligibility.h"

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

// Distinct texts to dense ids (0, 1, ... in the order met), by open addressing. The
// characters are copied into one block of the table's own, so a probe compares against memory
// close at hand rather than against another record's text somewhere in the lists.
class TextIds
{
public:
    explicit TextIds(size_t expected)
    {
        size_t slots = 64;
        while (slots < expected * 2)
            slots <<= 1;
        m_slots.resize(slots);
    }
    // The id of `text`, or -1 when it is new and `add` is false; `added` says whether it was new.
    int idOf(QStringView text, bool add, bool* added = nullptr)
    {
        const size_t hash = qHash(text);
        const size_t mask = m_slots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = m_slots[at];
            if (slot.id < 0) {
                if (!add)
                    return -1;
                const int id = int(m_count++);
                slot = {hash, quint32(m_chars.size()), quint32(text.size()), id};
                m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
                if (added)
                    *added = true;
                if (m_count * 2 > m_slots.size())
                    grow();
                return id;
            }
            if (slot.hash == hash && slot.length == size_t(text.size())
                && std::equal(text.utf16(), text.utf16() + text.size(), m_chars.data() + slot.offset))
                return slot.id;
        }
    }

private:
    struct Slot
    {
        size_t hash = 0;
        quint32 offset = 0;
        quint32 length = 0;
        int id = -1;
    };
    void grow()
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

    std::vector<Slot> m_slots;
    std::vector<char16_t> m_chars;
    size_t m_count = 0;
};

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

// Each vector holds its records in list order, so each one's period is a run of its own even
// when the other is not in time order.
void EligibilityIndex::Source::settleOrder()
{
    entriesOrder = timeOrderOf<Order>(entries, [](const Entry& e) { return e.timeMs; });
    phonelessOrder = timeOrderOf<Order>(phonelessTimes, [](qint64 t) { return t; });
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

EligibilityIndex::EligibilityIndex(const EligibilitySources& sources,
                                   const std::function<QString(const QString&)>& normalizePhone)
{
    // Phone and name texts repeat from record to record: each distinct raw phone text is
    // normalised once and each distinct raw name trimmed once.
    const size_t expected = sources.customers.size() + 1024;
    TextIds rawPhones(expected);
    TextIds rawNames(expected);
    TextIds phoneTexts(expected);
    TextIds nameTexts(expected);
    std::vector<int> phoneOfRaw;
    std::vector<int> nameOfRaw;

    const auto internPhone = [&](QString normalized) {
        if (normalized.isEmpty())
            return -1;
        bool added = false;
        const int id = phoneTexts.idOf(normalized, true, &added);
        if (added)
            m_phones.push_back(std::move(normalized));
        return id;
    };
    const auto internName = [&](QStringView trimmed) {
        if (trimmed.isEmpty())
            return -1;
        bool added = false;
        const int id = nameTexts.idOf(trimmed, true, &added);
        if (added)
            m_names.push_back(trimmed.toString());
        return id;
    };
    const auto phoneOf = [&](QStringView raw) {
        bool added = false;
        const int id = rawPhones.idOf(raw, true, &added);
        if (added)
            phoneOfRaw.push_back(internPhone(normalizePhone(raw.toString())));
        return phoneOfRaw[size_t(id)];
    };

    // A saved customer's non-blank name goes before the transactions' names (the last one of
    // the list with a phone wins), so a record of a saved phone needs no name of its own. A
    // saved customer adds no participant: a phone without records is never a candidate.
    for (const CustomerModel& c : sources.customers) {
        const QStringView name = textOf(c.name).trimmed();
        if (name.isEmpty())
            continue;
        const int phone = phoneOf(textOf(c.phone));
        if (phone < 0)
            continue;
        if (size_t(phone) >= m_customerName.size())
            m_customerName.resize(m_phones.size(), -1);
        m_customerName[size_t(phone)] = internName(name);
    }

    const auto add = [&](Source& source, qint64 timeMs, double amount, QStringView phoneText, QStringView name) {
        const int phone = phoneOf(phoneText);
        if (phone < 0) {
            source.phonelessTimes.push_back(timeMs);
            return;
        }
        int nameId = -1;
        if (size_t(phone) >= m_customerName.size() || m_customerName[size_t(phone)] < 0) {
            bool added = false;
            const int rawName = rawNames.idOf(name, true, &added);
            if (added)
                nameOfRaw.push_back(internName(name.trimmed()));
            nameId = nameOfRaw[size_t(rawName)];
        }
        source.entries.push_back({timeMs, amount, phone, nameId});
    };

    // A ticket's amount adds its later payments, in the order of their list.
    QHash<qint64, double> laterPayments;
    laterPayments.reserve(qsizetype(sources.devicePayments.size()));
    for (const DevicePaymentModel& p : sources.devicePayments)
        laterPayments[p.deviceId] += p.amount;

    m_repairs.entries.reserve(sources.devices.size());
    for (const DeviceModel& d : sources.devices) {
        if (d.status == kNotRepaired)
            continue;
        const double later = d.id ? laterPayments.value(*d.id, 0.0) : 0.0;
        add(m_repairs, d.createdAt, std::max(d.paid + later, d.estimatedCost), textOf(d.customerPhone), textOf(d.customerName));
    }
    m_retailSales.entries.reserve(sources.retailSales.size());
    for (const RetailSaleModel& s : sources.retailSales)
        add(m_retailSales, s.createdAt, s.total, textOf(s.customerPhone), textOf(s.customerName));
    m_partSales.entries.reserve(sources.inventorySales.size());
    for (const InventorySaleModel& s : sources.inventorySales)
        add(m_partSales, s.soldAt, s.totalAmount, textOf(s.buyerPhone), textOf(s.buyerName));
    m_customerName.resize(m_phones.size(), -1);

    for (Source* source : {&m_repairs, &m_retailSales, &m_partSales}) {
        source->settleOrder();
        for (const Entry& e : source->entries)
            if (e.timeMs > 0 && (!m_earliest || e.timeMs < *m_earliest))
                m_earliest = e.timeMs;
    }
}

std::vector<RaffleParticipant> EligibilityIndex::eligibleCustomers(const EligibilityRule& rule) const
{
    if (!rule.maintenance.included && !rule.purchases.included)
        return {};
    const Threshold maintenance(rule.maintenance);
    const Threshold purchases(rule.purchases);
    // Each source is walked in list order over its period only; the tallies keep the order in
    // which the phones were first met, repairs before purchases.
    std::vector<int> slotOf(m_phones.size(), -1);
    std::vector<Tally> tallies;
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
    if (rule.maintenance.included) {
        for (const Entry& e : m_repairs.around(rule.startMs, rule.endMs)) {
            if (Tally* t = tallyOf(e)) {
                ++t->maintenanceVisits;
                t->maintenanceAmount += e.amount;
            }
        }
    }
    if (rule.purchases.included) {
        for (const Source* source : {&m_retailSales, &m_partSales}) {
            for (const Entry& e : source->around(rule.startMs, rule.endMs)) {
                if (Tally* t = tallyOf(e)) {
                    ++t->purchaseVisits;
                    t->purchaseAmount += e.amount;
                }
            }
        }
    }
    std::vector<RaffleParticipant> eligible;
    for (const Tally& t : tallies) {
        if (!maintenance.metBy(t.maintenanceVisits, t.maintenanceAmount) && !purchases.metBy(t.purchaseVisits, t.purchaseAmount))
            continue;
        const int saved = m_customerName[size_t(t.phone)];
        const int name = saved >= 0 ? saved : t.name;
        eligible.push_back({name >= 0 ? m_names[size_t(name)] : m_phones[size_t(t.phone)], m_phones[size_t(t.phone)],
                            t.maintenanceVisits, t.maintenanceAmount, t.purchaseVisits, t.purchaseAmount});
    }
    std::stable_sort(eligible.begin(), eligible.end(), [](const RaffleParticipant& x, const RaffleParticipant& y) {
        if (x.totalAmount() != y.totalAmount())
            return x.totalAmount() > y.totalAmount();
        if (x.totalVisits() != y.totalVisits())
            return x.totalVisits() > y.totalVisits();
        return x.customerName < y.customerName;
    });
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
