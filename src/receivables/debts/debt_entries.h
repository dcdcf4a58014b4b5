#pragma once

#include "data/debt_records.h"
#include "data/record_rows.h"
#include "data/ticket_paid_sums.h"
#include "inventory/sale_money.h"
#include "receivables/customer_figures.h"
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
    // After a reload that only added ticket payments (at `newPayments` of the payments list)
    // and changed tickets in place (at `changedTickets` of the tickets list): the entries of
    // those tickets alone are worked out again and moved to their places. False, with nothing
    // changed, when the list cannot be patched so; a rebuild then follows.
    bool patchTickets(const DebtSources& sources, const std::vector<size_t>& newPayments,
                      const std::vector<size_t>& changedTickets);
    const std::vector<DebtEntry>& entries() const { return m_entries; }
    double totalDebtAmount() const { return m_total; }
    int debtsCount() const { return int(m_entries.size()); }
    int countFor(DebtSourceType type) const { return m_counts.value(int(type), 0); }

private:
    // Builds again the kinds marked fresh (tickets, part sales, cashier sales, external debts).
    void rebuild(const DebtSources& sources, const std::array<bool, 4>& fresh);
    void appendDeviceEntries(const DebtSources& sources, std::vector<DebtEntry>& out);
    std::optional<DebtEntry> deviceEntry(const DeviceModel& device) const;
    size_t devicePosition(qint64 id) const;

    // What the ticket entries were worked out from, kept for a patch after a payment.
    struct DeviceSide
    {
        std::optional<FinancedTicketIndex> financed;
        std::optional<TicketPaidSums> ownPaid;  // where the sources hold no sums
        const TicketPaidSums* paid = nullptr;   // the sums of the current build or patch
        QHash<qint64, size_t> positionById;  // delivered tickets, from the first patch on
        bool positionsKnown = false;
        QString subtitle;
        size_t payments = 0;
        size_t devices = 0;
    };
    std::optional<DeviceSide> m_device;

    // Tickets, part sales, cashier sales and external debts merged in the list's order.
    std::vector<DebtEntry> m_entries;
    double m_total = 0.0;
    QHash<int, int> m_counts;
};
