#pragma once

#include "data/customer_search.h"
#include "data/part_sale_money.h"
#include "data/receivables_records.h"
#include "data/record_rows.h"
#include "data/retail_records.h"
#include "data/ticket_paid_sums.h"
#include "data/ticket_records.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <span>
#include <utility>
#include <vector>

// A customer's records and money, read from the loaded lists. A customer is its phone: tickets
// carry the customer's phone as typed and match it exactly; retail sales, installment plans and
// external debts match it after both sides are normalised. Nothing here touches the store.

using PhoneNormalizer = std::function<QString(const QString&)>;
using MoneyRounder = std::function<double(double)>;

// The lists a customer's figures are read from, as the controller holds them.
struct CustomerLists
{
    std::span<const DeviceModel> devices;
    std::span<const DevicePaymentModel> payments;
    std::span<const RetailSaleModel> retailSales;
    std::span<const InstallmentPlanModel> plans;
    std::span<const ExternalDebtModel> externalDebts;
    PhoneNormalizer normalizePhone;
    MoneyRounder roundMoney;
    // The payments summed per ticket, when the caller holds them for the current lists (the
    // controller's table); else they are summed from `payments` where needed.
    const TicketPaidSums* paidSums = nullptr;
};

// Amounts are owed or due only above kMoneyTolerance (0.001); a share may pass what is owed
// by that much.
// A manual distribution may differ from the amount paid by this much.
constexpr double kManualDistributionTolerance = 0.01;

// --- one customer's records -------------------------------------------------------------------
// Every ticket whose customerPhone is exactly `phone`, newest first.
std::vector<DeviceModel> devicesForCustomer(const QString& phone, RecordSpan<DeviceModel> devices);
// Over those tickets, Not repaired (4) left out: what is still owed, what was paid (deposit and
// payments), how many.
double totalRemainingForCustomer(const QString& phone, const CustomerLists& lists);
double totalPaidForCustomer(const QString& phone, const CustomerLists& lists);
int repairsCountForCustomer(const QString& phone, RecordSpan<DeviceModel> devices);
// Normalised matching; an empty normalised phone matches nothing.
std::vector<RetailSaleModel> retailSalesForCustomer(const QString& phone, const CustomerLists& lists);
double totalPurchasesForCustomer(const QString& phone, const CustomerLists& lists);
std::vector<InstallmentPlanModel> installmentPlansForCustomer(const QString& phone, const CustomerLists& lists);
std::vector<ExternalDebtModel> externalDebtsForCustomer(const QString& phone, const CustomerLists& lists);

// --- collections ----------------------------------------------------------------------------
// Whether an active plan of a ticket pays for this ticket: the plan's sourceId is its row id,
// or its ticket id is one of the plan's ", "-separated references. Such a ticket's debt is
// being paid through the plan and must not be collected a second time.
bool isDeviceFinancedByActivePlan(const DeviceModel& device, RecordSpan<InstallmentPlanModel> plans);

// The same rule over every ticket at once: the active device plans are read once, so a check
// costs two hash look-ups whatever the number of plans.
class FinancedTicketIndex
{
public:
    explicit FinancedTicketIndex(RecordSpan<InstallmentPlanModel> plans);
    bool contains(const DeviceModel& device) const;
    // The same tickets financed.
    bool operator==(const FinancedTicketIndex& other) const = default;

private:
    QSet<qint64> m_rowIds;
    QSet<QString> m_ticketIds;
};
// The tickets of `phone` (exact) that have a row id, are not Not repaired, owe more than 0.001
// and are not financed by an active plan; newest first (equal times: higher row id first).
std::vector<DeviceModel> customerPendingDevices(const QString& phone, const CustomerLists& lists);

using CollectionAllocations = std::vector<std::pair<qint64, double>>;  // ticket row id, amount

// The equal split of `amount` over the tickets in their order, in whole cents: equal shares
// per pass, a ticket that owes less than its share paid in full and the rest shared again,
// left-over cents one each to the first tickets. Never more than a ticket owes, nor in total
// more than is owed.
CollectionAllocations suggestEqualCollectionAllocations(RecordSpan<DeviceModel> tickets, double amount,
                                                        RecordSpan<DevicePaymentModel> payments);

CustomerCollectionDistributionMethod collectionMethodFromText(const QString& stored);
QString collectionMethodText(CustomerCollectionDistributionMethod method);

// The customer's collection receipts rebuilt from their payments, newest first: items and
// totals cover only the tickets a receipt paid, with the running balances of each ticket.
std::vector<CustomerCollectionReceiptModel> collectionReceiptsForCustomer(const QString& phone, const CustomerLists& lists);
int collectionReceiptsCountForCustomer(const QString& phone, RecordSpan<DeviceModel> devices,
                                       RecordSpan<DevicePaymentModel> payments);

// The receipt's figures at creation, by the same definition as the rebuild: one item per
// payment with the ticket's remaining before it (from `before`, by ticket row id), totals over
// the items only.
CustomerCollectionReceiptModel collectionReceiptAtCreation(const QString& receiptNo, const CustomerModel& customer,
                                                           qint64 createdAt, CustomerCollectionDistributionMethod method,
                                                           RecordSpan<DeviceModel> tickets,
                                                           const CollectionAllocations& shares,
                                                           const QHash<qint64, double>& before,
                                                           const MoneyRounder& roundMoney);

// --- the customers page's figures -------------------------------------------------------------
// The figures of every customer card, built once per reload: per exact ticket phone and per
// normalised sales phone, so a card reads its six figures in constant time.
struct CustomerCardFigures
{
    int repairsCount = 0;        // Not repaired left out
    int ticketsCount = 0;        // every status
    double totalPaid = 0.0;      // Not repaired left out
    double totalRemaining = 0.0; // Not repaired left out
    int purchasesCount = 0;
    double totalPurchases = 0.0;
    int receiptsCount = 0;
};

class CustomerFiguresIndex
{
public:
    void rebuild(const CustomerLists& lists);
    CustomerCardFigures figuresFor(const QString& phone) const;

private:
    struct TicketFigures
    {
        int repairsCount = 0;
        int ticketsCount = 0;
        double totalPaid = 0.0;
        double totalRemaining = 0.0;
        int receiptsCount = 0;
    };
    struct SaleFigures
    {
        int count = 0;
        double total = 0.0;
    };
    QHash<QString, TicketFigures> m_byTicketPhone;
    QHash<QString, SaleFigures> m_bySalePhone;
    PhoneNormalizer m_normalize;
};
