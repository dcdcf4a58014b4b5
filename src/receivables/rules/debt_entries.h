#pragma once

#include "data/debt_records.h"
#include "data/record_rows.h"
#include "data/ticket_paid_sums.h"
#include "inventory/rules/sale_money.h"
#include "receivables/rules/customer_figures.h"
#include "retail/engine/retail_sale_figures.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <compare>
#include <iterator>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The debts list and its figures, over the loaded lists. Everything still owed outside the
// installment plans: delivered tickets not fully paid (unless an active plan finances them),
// part sales and cashier sales with an open balance (returns and refunds counted), and the
// active external debts. Built once per reload; the pages, badges and reports read the result.

using DebtTranslate = std::function<QString(const QString& ar, const QString& en)>;

// The lists the debts are read from, as the controller holds them.
struct DebtSources
{
    std::span<const DeviceModel> devices;
    std::span<const DevicePaymentModel> devicePayments;
    std::span<const InstallmentPlanModel> installmentPlans;
    std::span<const InventorySaleModel> inventorySales;
    std::span<const InventorySaleReturnModel> inventorySaleReturns;
    std::span<const RetailSaleModel> retailSales;
    std::span<const RetailSaleReturnModel> retailSaleReturns;
    std::span<const ExternalDebtModel> externalDebts;
    std::span<const ExternalDebtPaymentModel> externalDebtPayments;
    DebtTranslate tr;
    // The ticket payments summed per ticket, when the caller holds them for the current list
    // (the controller's table); else the ledger sums `devicePayments` itself.
    const TicketPaidSums* ticketPaidSums = nullptr;
};

// The long label of a source, as reports and reminders name it.
QString debtSourceLabel(DebtSourceType type, const DebtTranslate& tr);

// Every open balance, more owed first, then newer first. The payments and returns are
// grouped once for the whole list.
std::vector<DebtEntry> debtEntries(const DebtSources& sources);
// The sum of the entries' remaining amounts (not rounded), and their number.
double totalDebtAmount(const std::vector<DebtEntry>& entries);
int debtsCount(const std::vector<DebtEntry>& entries);
// The entries of one source kind.
int debtCountForSource(const std::vector<DebtEntry>& entries, DebtSourceType type);

// The in-order sum of a list of amounts that changes in a few places between two reads: the
// exact sums of its runs of 64 whole amounts are kept, and a read adds each run at once where
// no step of adding it one by one would round, so only the runs changed are walked again.
class KeptInOrderSum
{
public:
    // The amounts from `from` to `to` (positions of the list as it is now) changed; an amount
    // put in or taken out changes every position after it.
    void changed(size_t from, size_t to);
    void changedFrom(size_t from) { changed(from, size_t(-1)); }
    // The sum of `amounts`, the list as it is now, as adding them one after the other from
    // 0.0 gives it, to the last bit.
    double sum(std::span<const double> amounts);

private:
    static constexpr size_t kRun = 64;
    static constexpr size_t kBlock = 64;  // runs
    struct Run
    {
        double sum = 0.0;   // exact when whole
        double size = 0.0;  // the sum of the amounts' sizes, exact when whole
        bool whole = false; // every amount a whole number no larger than 2^40
    };
    // Whether amounts of sizes adding up to `size`, every one whole, can be added to `sum`
    // at once: no step of adding them one by one would round.
    static bool addsAtOnce(double sum, double size);
    std::vector<Run> m_runs;
    // The runs by 64, each as one run of their amounts.
    std::vector<Run> m_blocks;
    // The running sum before each block (and before the runs past the last whole block), as
    // the last read added it up.
    std::vector<double> m_sumBefore = {0.0};
    // The runs to work out again at the next read.
    size_t m_staleFrom = 0;
    size_t m_staleTo = size_t(-1);
};

// The number of entries of the list and their total, as a ledger built from the same
// sources gives them (the total to the last bit), without building the list.
struct DebtFigures
{
    int count = 0;
    double total = 0.0;
};
DebtFigures debtFigures(const DebtSources& sources);

// An external debt's payments and balance.
double paidForExternalDebt(const ExternalDebtModel& debt, RecordSpan<ExternalDebtPaymentModel> payments);
double remainingForExternalDebt(const ExternalDebtModel& debt, RecordSpan<ExternalDebtPaymentModel> payments);
// Newest first; none for an absent id.
std::vector<ExternalDebtPaymentModel> paymentsForExternalDebt(std::optional<qint64> debtId,
                                                              RecordSpan<ExternalDebtPaymentModel> payments);

// What a reload changed in the lists the debts are read from, per kind of entry (tickets,
// part sales, cashier sales, external debts), as the lists' patches name it.
struct DebtChanges
{
    // The kinds whose lists could not be followed row by row: built again whole.
    std::array<bool, 4> whole{};
    // Rows changed or put in, at their positions in the lists as they are now.
    std::array<std::vector<size_t>, 4> positions;
    // Rows named by id whose entries are worked out again wherever the rows stand (the ticket
    // of a new payment, the sale of a new return).
    std::array<std::vector<qint64>, 4> ids;
    // Rows deleted: their entries leave the list.
    std::array<std::vector<qint64>, 4> deleted;
    // Ticket payments put in, at their positions in the payments list now (the ledger counts
    // them where the sources hold no sums of their own).
    std::vector<size_t> newPayments;
    // Cashier sale returns put in, at their positions in the returns list now.
    std::vector<size_t> newCashierReturns;
    // The installment plans changed: the tickets whose financing changed are worked out again.
    bool plans = false;
};

// The entries of the debts list in its order. Each entry keeps its place in memory while the
// list changes: an entry put in or taken out moves the positions after it (a number each), not
// the entries themselves, each of which carries five texts. A slot an entry left is taken by
// the next entry put in.
class DebtList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = DebtEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const DebtEntry*;
        using reference = const DebtEntry&;

        const_iterator() = default;
        const_iterator(const DebtList* list, size_t at) : m_list(list), m_at(at) {}
        reference operator*() const { return (*m_list)[m_at]; }
        pointer operator->() const { return &(*m_list)[m_at]; }
        reference operator[](difference_type n) const { return (*m_list)[size_t(difference_type(m_at) + n)]; }
        const_iterator& operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_at; return was; }
        const_iterator& operator--() { --m_at; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --m_at; return was; }
        const_iterator& operator+=(difference_type n) { m_at = size_t(difference_type(m_at) + n); return *this; }
        const_iterator& operator-=(difference_type n) { m_at = size_t(difference_type(m_at) - n); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return difference_type(a.m_at) - difference_type(b.m_at);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_at <=> b.m_at; }

    private:
        const DebtList* m_list = nullptr;
        size_t m_at = 0;
    };
    using iterator = const_iterator;
    using value_type = DebtEntry;
    using size_type = size_t;

    size_t size() const { return m_order.size(); }
    bool empty() const { return m_order.empty(); }
    const DebtEntry& operator[](size_t at) const { return m_slots[m_order[at]]; }
    const DebtEntry& front() const { return (*this)[0]; }
    const DebtEntry& back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    std::vector<DebtEntry> toVector() const { return std::vector<DebtEntry>(begin(), end()); }

    // Changing the list: for the ledger that owns it.
    DebtEntry& at(size_t at) { return m_slots[m_order[at]]; }
    // The list becomes `ordered`, its entries kept where they are (and the room it has).
    void assign(std::vector<DebtEntry> ordered);
    // The entries moved out in the list's order; the list is left empty.
    std::vector<DebtEntry> take();
    void insert(size_t at, DebtEntry entry);
    void erase(size_t at);
    // The entry at `from` goes to `to` (a position of the list after the move): only the
    // positions between the two move.
    void move(size_t from, size_t to);
    void clear();

private:
    std::vector<DebtEntry> m_slots;
    std::vector<quint32> m_order;  // the slot of each entry, in the list's order
    std::vector<quint32> m_free;   // the slots no entry holds
};

// The debts list of the last reload with the figures read from it, so that a tab count, a
// badge or a total never walks the lists again.
class DebtLedger
{
public:
    // Builds the whole list.
    void rebuild(const DebtSources& sources);
    // Builds again only the kinds of entry that the named tables feed (a reload's tables), and
    // keeps the others as they are.
    void rebuild(const DebtSources& sources, const QStringList& tables);
    // After a reload that patched its lists: the entries of the rows it names alone are
    // worked out again and moved to their places, and the kinds marked whole are built again;
    // the list is then the one a whole build would give. False, with nothing changed, when it
    // cannot be followed so (no list built yet, rows it cannot find); a rebuild then follows.
    bool patch(const DebtSources& sources, const DebtChanges& changes);
    const DebtList& entries() const { return m_entries; }
    // The in-order sum of the entries' remaining amounts. While every amount is a whole
    // number (whole dinars) the sum is kept as the entries change: each partial sum of such
    // amounts is exact, so any order of adding them gives the in-order sum to the last bit.
    // Otherwise it is added up on the first read after a patch, where only the runs of
    // amounts a patch changed are walked again (KeptInOrderSum).
    double totalDebtAmount() const;
    int debtsCount() const { return int(m_entries.size()); }
    int countFor(DebtSourceType type) const { return m_counts[size_t(type)]; }

private:
    // Builds again the kinds marked fresh (tickets, part sales, cashier sales, external debts).
    void rebuild(const DebtSources& sources, const std::array<bool, 4>& fresh);
    void appendDeviceEntries(const DebtSources& sources, std::vector<DebtEntry>& out);
    std::optional<DebtEntry> deviceEntry(const DeviceModel& device) const;
    // The entries of one kind worked out again for the rows at `positions` and named by `ids`.
    void patchKind(const DebtSources& sources, int kind, std::vector<size_t> positions, const std::vector<qint64>& ids,
                   const std::vector<qint64>& deleted, const std::vector<size_t>& newReturns);
    // Where an entry of `kind` stands in its list now, or size_t(-1).
    size_t listPosition(const DebtSources& sources, int kind, const DebtEntry& entry) const;
    // Puts `entry` (of the row at `position` of its list) where a whole build puts it.
    void place(const DebtSources& sources, DebtEntry entry, size_t position);
    // Counts, sums and indexes the whole list (after a build).
    void countAndTotal();
    // The position of the entry of row `id` of a kind, or size_t(-1).
    size_t entryAt(int kind, qint64 id) const;
    // Whether the entry at `at` (a place of the list with any vacant slot in it) comes before,
    // or after, an entry owing `amount` of time `dateMs` in the list's order.
    bool listedBefore(size_t at, double amount, qint64 dateMs) const;
    bool listedAfter(size_t at, double amount, qint64 dateMs) const;
    void eraseAt(size_t at);
    // Takes the entry at `at` out of the counts and the index but leaves its slot in the list
    // for the next insertAt to move (a patch of one row), or for dropVacant to remove.
    void vacate(size_t at);
    void dropVacant();
    // Puts `entry` at `at` of the list as it reads less a vacant slot.
    void insertAt(size_t at, DebtEntry entry);

    // What the ticket entries were worked out from, kept for a patch after a payment.
    struct DeviceSide
    {
        std::optional<FinancedTicketIndex> financed;
        std::optional<TicketPaidSums> ownPaid;  // where the sources hold no sums
        const TicketPaidSums* paid = nullptr;   // the sums of the current build or patch
        QString subtitle;
    };
    std::optional<DeviceSide> m_device;
    bool m_built = false;
    // The cashier sales' returns summed per sale, from the last build of that kind and the
    // patches since that named new returns: a patch of sales whose returns did not change (a
    // payment, a new sale) reads their sums here rather than walking every return.
    std::optional<RetailSaleFigures::ReturnSumsBySale> m_cashierReturns;
    // Each of those sales' returns by its time and id (the returns list's order), so that a
    // new return's sale is summed again from its own returns, found where they stand in the
    // list, rather than by a walk of every return.
    QHash<qint64, std::vector<std::pair<qint64, qint64>>> m_cashierReturnRows;
    void noteCashierReturnRows(const DebtSources& s);
    bool sumCashierReturnsAgain(const DebtSources& s, const std::vector<size_t>& newReturns,
                                const std::vector<qint64>& sales);

    // Tickets, part sales, cashier sales and external debts merged in the list's order.
    DebtList m_entries;
    mutable double m_total = 0.0;
    mutable bool m_totalKnown = true;
    std::array<int, 6> m_counts{};  // by DebtSourceType
    // The entries' remaining amounts in the list's order (the total adds them up), and the
    // amount and time of each row's entry, by kind and id, which find it in the list.
    std::vector<double> m_amounts;
    mutable KeptInOrderSum m_keptTotal;
    // The whole amounts of m_amounts added up exactly, with their magnitudes, and how many
    // amounts are not whole (or too large to add up so).
    void countAmount(double amount, int sign);
    quint64 m_wholeSum = 0;  // modulo 2^64, as the magnitudes
    quint64 m_wholeMagnitude = 0;
    size_t m_notWhole = 0;
    QHash<quint64, std::pair<double, qint64>> m_where;
    static constexpr size_t kNoEntry = size_t(-1);
    // The slot of the entry a one-row patch took out, until its new entry is placed.
    size_t m_vacant = kNoEntry;
};
