#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// Who came back in a period: the customers whose repairs and/or purchases reach a rule. Every
// counted transaction of the loaded lists is read once per reload into an index (phone
// normalised and interned, time, amount, name), so that a preview over a large workshop walks
// only the period's records in small arrays, with no phone normalising, no payment search and
// no hashing.

// One customer who meets a rule; identified by the normalised phone.
struct RaffleParticipant
{
    QString customerName;  // trimmed; the phone when no name is known
    QString customerPhone;
    qint64 maintenanceVisits = 0;
    double maintenanceAmount = 0.0;
    qint64 purchaseVisits = 0;
    double purchaseAmount = 0.0;

    double totalAmount() const { return maintenanceAmount + purchaseAmount; }
    qint64 totalVisits() const { return maintenanceVisits + purchaseVisits; }
};

// One source's condition: "visits" counts transactions, "amount" adds their amounts.
struct EligibilityCondition
{
    bool included = false;
    QString criterion = QStringLiteral("visits");  // read through normalizeRaffleCriterion
    qint64 minTransactions = 1;
    double minAmount = 0.0;
};

struct EligibilityRule
{
    qint64 startMs = 0;  // both ends included
    qint64 endMs = 0;
    EligibilityCondition maintenance;
    EligibilityCondition purchases;
};

struct EligibilitySources
{
    RecordSpan<DeviceModel> devices;
    RecordSpan<DevicePaymentModel> devicePayments;
    RecordSpan<RetailSaleModel> retailSales;
    RecordSpan<InventorySaleModel> inventorySales;
    RecordSpan<CustomerModel> customers;
};

// Why nobody qualifies, in the order the distribution sheet tells it.
enum class ZeroEligibleReason { NoSourceIncluded, NoTransactionInPeriod, NoPhoneInPeriod, NoRuleMet };

class EligibilityIndex
{
public:
    EligibilityIndex() = default;
    // Tickets that were not repaired are left out here, once: they count nowhere.
    EligibilityIndex(const EligibilitySources& sources, const std::function<QString(const QString&)>& normalizePhone);

    // The ranked eligible customers: larger total amount first, then more transactions, then
    // the name in ascending character order. Empty when no source is included.
    std::vector<RaffleParticipant> eligibleCustomers(const EligibilityRule& rule) const;
    // Asked only when eligibleCustomers() gave nobody.
    ZeroEligibleReason zeroEligibleReason(const EligibilityRule& rule) const;
    // The smallest time above 0 among the counted transactions with a phone, whatever source;
    // absent without any.
    std::optional<qint64> earliestTransactionMs() const { return m_earliest; }

    size_t transactionCount() const
    {
        size_t count = 0;
        for (const Source* source : {&m_repairs, &m_retailSales, &m_partSales})
            count += source->entries.size() + source->phonelessTimes.size();
        return count;
    }

private:
    struct Entry
    {
        qint64 timeMs = 0;
        double amount = 0.0;
        int phone = -1;  // into m_phones
        int name = -1;   // into m_names; -1 for a blank name or one a saved customer's replaces
    };
    // One list's counted records, in the order of the list: those with a usable phone, and the
    // times of the others (which only tell why nobody qualifies). The lists are loaded newest
    // first, so a period's records are one run found by two binary searches; a list out of
    // time order (a row patched in place) is walked whole.
    struct Source
    {
        enum class Order { Unordered, NewestFirst, OldestFirst };
        std::vector<Entry> entries;
        std::vector<qint64> phonelessTimes;
        Order entriesOrder = Order::Unordered;
        Order phonelessOrder = Order::Unordered;

        void settleOrder();
        // Every record of the period, in list order, among others when the list is unordered.
        std::span<const Entry> around(qint64 startMs, qint64 endMs) const;
        qint64 phonelessWithin(qint64 startMs, qint64 endMs) const;
    };

    Source m_repairs;
    Source m_retailSales;
    Source m_partSales;
    std::vector<QString> m_phones;
    std::vector<QString> m_names;
    std::vector<int> m_customerName;  // per phone: the saved customer's non-blank name, or -1
    std::optional<qint64> m_earliest;
};
