#include "promotions/coupon_eligibility.h"

#include "data/record_codes.h"
#include "tickets/device_runs.h"

#include <algorithm>

namespace {

constexpr qint64 kNotRepaired = 4;

struct Tally
{
    qint64 maintenanceVisits = 0;
    double maintenanceAmount = 0.0;
    qint64 purchaseVisits = 0;
    double purchaseAmount = 0.0;
    int name = -1;       // the name entry; -1 while the phone stands for it
    bool seen = false;
};

bool meets(const EligibilityCondition& c, qint64 visits, double amount)
{
    if (!c.included)
        return false;
    if (normalizeRaffleCriterion(c.criterion) == QLatin1String("amount"))
        return amount >= c.minAmount;
    return visits >= c.minTransactions;
}

bool inPeriod(qint64 timeMs, const EligibilityRule& rule)
{
    return timeMs >= rule.startMs && timeMs <= rule.endMs;
}

} // namespace

int EligibilityIndex::internPhone(const QString& normalized)
{
    if (normalized.isEmpty())
        return -1;
    const auto it = m_phoneIds.constFind(normalized);
    if (it != m_phoneIds.cend())
        return *it;
    const int id = int(m_phones.size());
    m_phones.push_back(normalized);
    m_phoneIds.insert(normalized, id);
    return id;
}

int EligibilityIndex::internName(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return -1;
    const auto it = m_nameIds.constFind(trimmed);
    if (it != m_nameIds.cend())
        return *it;
    const int id = int(m_names.size());
    m_names.push_back(trimmed);
    m_nameIds.insert(trimmed, id);
    return id;
}

EligibilityIndex::EligibilityIndex(const EligibilitySources& sources,
                                   const std::function<QString(const QString&)>& normalizePhone)
{
    // Many records share a phone text: each distinct raw text is normalised once.
    QHash<QString, int> rawPhones;
    auto phoneOf = [&](const QString& raw) {
        const auto it = rawPhones.constFind(raw);
        if (it != rawPhones.cend())
            return *it;
        const int id = internPhone(normalizePhone(raw));
        rawPhones.insert(raw, id);
        return id;
    };
    // The ticket's amount adds its later payments, gathered ticket by ticket once.
    const DeviceRuns<DevicePaymentModel> payments = paymentRuns(sources.devicePayments);
    m_repairs.reserve(sources.devices.size());
    for (const DeviceModel& d : sources.devices) {
        if (d.status == kNotRepaired)
            continue;
        double later = 0.0;
        for (const DevicePaymentModel& p : payments.of(d.id))
            later += p.amount;
        m_repairs.push_back({d.createdAt, std::max(d.paid + later, d.estimatedCost), phoneOf(d.customerPhone),
                             internName(QString(d.customerName).trimmed())});
    }
    m_purchases.reserve(sources.retailSales.size() + sources.inventorySales.size());
    for (const RetailSaleModel& s : sources.retailSales)
        m_purchases.push_back({s.createdAt, s.total, phoneOf(s.customerPhone), internName(QString(s.customerName).trimmed())});
    for (const InventorySaleModel& s : sources.inventorySales)
        m_purchases.push_back({s.soldAt, s.totalAmount, phoneOf(s.buyerPhone), internName(QString(s.buyerName).trimmed())});
    // A saved customer's non-blank name goes before the transactions' names; the last one of
    // the list with a phone wins.
    m_customerName.assign(m_phones.size(), -1);
    for (const CustomerModel& c : sources.customers) {
        const QString name = c.name.trimmed();
        if (name.isEmpty())
            continue;
        const auto it = rawPhones.constFind(c.phone);
        const int phone = it != rawPhones.cend() ? *it : m_phoneIds.value(normalizePhone(c.phone), -1);
        if (phone >= 0)
            m_customerName[size_t(phone)] = internName(name);
    }
}

std::vector<RaffleParticipant> EligibilityIndex::eligibleCustomers(const EligibilityRule& rule) const
{
    if (!rule.maintenance.included && !rule.purchases.included)
        return {};
    std::vector<Tally> tallies(m_phones.size());
    std::vector<int> order;  // first-seen order of the candidates
    auto record = [&](const Entry& e) -> Tally* {
        if (e.phone < 0 || !inPeriod(e.timeMs, rule))
            return nullptr;
        Tally& t = tallies[size_t(e.phone)];
        if (!t.seen) {
            t.seen = true;
            order.push_back(e.phone);
        }
        if (e.name >= 0)
            t.name = e.name;
        return &t;
    };
    if (rule.maintenance.included) {
        for (const Entry& e : m_repairs) {
            if (Tally* t = record(e)) {
                ++t->maintenanceVisits;
                t->maintenanceAmount += e.amount;
            }
        }
    }
    if (rule.purchases.included) {
        for (const Entry& e : m_purchases) {
            if (Tally* t = record(e)) {
                ++t->purchaseVisits;
                t->purchaseAmount += e.amount;
            }
        }
    }
    std::vector<RaffleParticipant> eligible;
    for (const int phone : order) {
        const Tally& t = tallies[size_t(phone)];
        if (!meets(rule.maintenance, t.maintenanceVisits, t.maintenanceAmount)
            && !meets(rule.purchases, t.purchaseVisits, t.purchaseAmount))
            continue;
        const int name = m_customerName[size_t(phone)] >= 0 ? m_customerName[size_t(phone)] : t.name;
        eligible.push_back({name >= 0 ? m_names[size_t(name)] : m_phones[size_t(phone)], m_phones[size_t(phone)],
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
    auto count = [&](const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            if (!inPeriod(e.timeMs, rule))
                continue;
            ++inPeriodCount;
            if (e.phone >= 0)
                ++withPhone;
        }
    };
    if (rule.maintenance.included)
        count(m_repairs);
    if (rule.purchases.included)
        count(m_purchases);
    if (inPeriodCount == 0)
        return ZeroEligibleReason::NoTransactionInPeriod;
    if (withPhone == 0)
        return ZeroEligibleReason::NoPhoneInPeriod;
    return ZeroEligibleReason::NoRuleMet;
}

std::optional<qint64> EligibilityIndex::earliestTransactionMs() const
{
    std::optional<qint64> earliest;
    for (const auto* entries : {&m_repairs, &m_purchases}) {
        for (const Entry& e : *entries) {
            if (e.phone >= 0 && e.timeMs > 0 && (!earliest || e.timeMs < *earliest))
                earliest = e.timeMs;
        }
    }
    return earliest;
}
