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

using PhoneNormalizer = std::function<QString(const QString&)>;

class EligibilityIndex
{
public:
    // What a rebuild reads again: one list's records, the saved customers' names, or
    // everything (the phone rule changed, which every record's phone depends on).
    enum Part : unsigned {
        Repairs = 1,      // the tickets and their payments
        RetailSales = 2,
        PartSales = 4,
        Customers = 8,
        Everything = 0x1F,
    };

    EligibilityIndex() = default;
    // Tickets that were not repaired are left out here, once: they count nowhere.
    EligibilityIndex(const EligibilitySources& sources, const PhoneNormalizer& normalizePhone);

    // Reads the lists of `parts` again in place: the arrays keep their memory, and the phones
    // and names already met keep their ids, so a reload of the tickets reads the tickets
    // alone. The result is the one a new index over the same lists gives.
    void rebuild(const EligibilitySources& sources, const PhoneNormalizer& normalizePhone, unsigned parts);
    bool isBuilt() const { return m_built; }

    // The ranked eligible customers: larger total amount first, then more transactions, then
    // the name in ascending character order. Empty when no source is included.
    std::vector<RaffleParticipant> eligibleCustomers(const EligibilityRule& rule) const;
    // Asked only when eligibleCustomers() gave nobody.
    ZeroEligibleReason zeroEligibleReason(const EligibilityRule& rule) const;
    // The smallest time above 0 among the counted transactions with a phone, whatever source;
    // absent without any.
    std::optional<qint64> earliestTransactionMs() const { return m_earliest; }
    // The parts a rule's answer depends on (a rule that reads no purchases keeps its answer
    // over a reload of the sales); the customers' names count for every rule.
    static unsigned partsReadBy(const EligibilityRule& rule);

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
        int name = -1;   // into m_names; -1 for a blank name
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
        std::optional<qint64> earliest;

        void clear();
        void settle();
        // Every record of the period, in list order, among others when the list is unordered.
        std::span<const Entry> around(qint64 startMs, qint64 endMs) const;
        qint64 phonelessWithin(qint64 startMs, qint64 endMs) const;
    };
    // Distinct texts to dense ids (0, 1, ... in the order met), by open addressing. The
    // characters are copied into one block of the table's own, so a probe compares against
    // memory close at hand rather than against another record's text somewhere in the lists.
    class TextIds
    {
    public:
        void clear(size_t expected);
        // The id of `text`; `added` says whether it was new.
        int idOf(QStringView text, bool& added);
        size_t size() const { return m_count; }

    private:
        struct Slot
        {
            size_t hash = 0;
            quint32 offset = 0;
            quint32 length = 0;
            int id = -1;
        };
        void grow();

        std::vector<Slot> m_slots;
        std::vector<char16_t> m_chars;
        size_t m_count = 0;
    };

    // A record text's block to the id its characters have in a TextIds, within one build: the
    // lists' readers share one block among the rows that hold the same text, so most records
    // are answered by their block's address, with no hashing of characters.
    class BlockIds
    {
    public:
        void clear(size_t expected);
        // Keyed by the characters' address and count (two views of one block that differ in
        // length never meet).
        int* find(QStringView text);  // null when the block is new
        void add(QStringView text, int id);

    private:
        struct Slot
        {
            const void* block = nullptr;
            qsizetype length = 0;
            int id = -1;
        };
        size_t slotOf(const void* block, qsizetype length) const;
        void grow();

        std::vector<Slot> m_slots;
        size_t m_count = 0;
    };

    void clearTexts(size_t expected);
    int phoneOf(QStringView raw, const PhoneNormalizer& normalizePhone);
    int nameOf(QStringView raw);
    int internName(QStringView trimmed);

    Source m_repairs;
    Source m_retailSales;
    Source m_partSales;
    // Raw record texts to their normalised phone and trimmed name (-1: none), and those to ids.
    TextIds m_rawPhones;
    TextIds m_rawNames;
    TextIds m_phoneIds;
    TextIds m_nameIds;
    BlockIds m_phoneBlocks;
    BlockIds m_nameBlocks;
    std::vector<int> m_phoneOfRaw;
    std::vector<int> m_nameOfRaw;
    std::vector<QString> m_phones;
    std::vector<QString> m_names;
    std::vector<int> m_customerName;  // per phone: the saved customer's non-blank name, or -1
    // The ticket's later payments by ticket id (dense ids), reused from one build to the next.
    std::vector<double> m_laterPayments;
    size_t m_textsAtFullBuild = 0;
    std::optional<qint64> m_earliest;
    bool m_built = false;
    // A walk's scratch, kept from one walk to the next: per phone its tally, or -1.
    mutable std::vector<int> m_slotOf;
};
