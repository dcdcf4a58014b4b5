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
    // The installment plans changed: the tickets whose financing changed are worked out again.
    bool plans = false;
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
    const std::vector<DebtEntry>& entries() const { return m_entries; }
    // Added up on the first read after a patch: a write that no page showing the total
    // follows does not walk every entry for it.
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
                   const std::vector<qint64>& deleted);
    // Where an entry of `kind` stands in its list now, or size_t(-1).
    size_t listPosition(const DebtSources& sources, int kind, const DebtEntry& entry) const;
    // Puts `entry` (of the row at `position` of its list) where a whole build puts it.
    void place(const DebtSources& sources, DebtEntry entry, size_t position);
    // Counts, sums and indexes the whole list (after a build).
    void countAndTotal();
    // The position of the entry of row `id` of a kind, or size_t(-1).
    size_t entryAt(int kind, qint64 id) const;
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

    // Tickets, part sales, cashier sales and external debts merged in the list's order.
    std::vector<DebtEntry> m_entries;
    mutable double m_total = 0.0;
    mutable bool m_totalKnown = true;
    std::array<int, 6> m_counts{};  // by DebtSourceType
    // The entries' remaining amounts in the list's order (the total adds them up), and the
    // amount and time of each row's entry, by kind and id, which find it in the list.
    std::vector<double> m_amounts;
    QHash<quint64, std::pair<double, qint64>> m_where;
    static constexpr size_t kNoEntry = size_t(-1);
    // The slot of the entry a one-row patch took out, until its new entry is placed.
    size_t m_vacant = kNoEntry;
};
