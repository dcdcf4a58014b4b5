#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

// What the reports read of the debts ledger and the installment plans. Those figures belong to
// the receivables; the reports never compute them, they are handed over by a provider that the
// application installs. Until one is installed, every figure built on them shows as
// unavailable, never as 0.

enum class ReportDebtSource { Standalone, Device, RetailProduct, InventorySale, RetailSale, External };

// One entry of the debts ledger.
struct ReportDebtEntry
{
    ReportDebtSource source = ReportDebtSource::Standalone;
    QString partyName;   // the customer or party, as stored
    QString title;       // the entry's own title ("Cashier sale" ...), shown when the name is blank
    QString reference;   // a ticket id, a receipt number ...; may be blank
    qint64 dateMs = 0;   // the entry's date
    double remaining = 0.0;
};

// One installment plan's progress.
struct ReportInstallmentProgress
{
    QString title;
    QString referenceNo;
    QString customerName;
    qint64 paidMonths = 0;
    qint64 months = 0;
    double principal = 0.0;
    double paidAmount = 0.0;
    double remaining = 0.0;
    double dueNow = 0.0;
};

struct ReportReceivables
{
    // Every open debt entry, in the ledger's order (remaining amount descending, then newest).
    std::vector<ReportDebtEntry> debtEntries;
    // Every plan's progress, in the plans' order (due-now amount descending, then next due).
    std::vector<ReportInstallmentProgress> installmentProgresses;
    // The sums the plans' page shows: what is left on every plan, and what is due now.
    double totalInstallmentRemainingAmount = 0.0;
    double totalInstallmentDueNow = 0.0;
};

// Called after a reload of any table the ledger reads (tickets and their payments, customers,
// part and cashier sales with their returns, external debts and their payments, installment
// plans and their payments) and when the local date changes. None: not available.
using ReportReceivablesProvider = std::function<std::optional<ReportReceivables>()>;
