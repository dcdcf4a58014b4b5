/*
 * Works out what a customer owes, has paid and has bought by scanning the loaded record lists, and
 * builds collection splits and receipts from the same records. The per-customer functions filter a
 * list by phone, then sort or add up; none of them keeps anything between calls. Ticket debts in
 * the split, the pending list and the card figures go through one helper that sets the deposit and
 * the summed payments against the cost. CustomerFiguresIndex is the exception that holds state:
 * rebuild() must run after the lists change, and figuresFor() then answers from its two hashes.
 */
#include "receivables/rules/customer_figures.h"

#include "tickets/rules/ticket_rules.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace {

// The status left out of debts, payments and repair counts; receipts and the plain ticket count
// still include such tickets.
constexpr qint64 kNotRepaired = 4;

// Splitting money in whole cents keeps repeated subtraction exact: 0.1 + 0.2 gives 30 cents, not a
// hair more.
qint64 toCents(double amount)
{
    return std::llround(amount * 100.0);  // half away from zero
}

// Every ticket's payments summed once: the caller's table where the lists come with one, else
// summed here into `own`, so a customer's figures cost at most one walk of the payments.
const TicketPaidSums& paymentTotals(const CustomerLists& lists, std::optional<TicketPaidSums>& own)
{
    if (lists.paidSums)
        return *lists.paidSums;
    // The reference returned points into the caller's optional, so that optional must outlive
    // every use of the totals.
    return own.emplace(lists.payments);
}

// An overpaid ticket owes 0, never a negative sum that would lower the customer's other debts:
// cost 100, deposit 30 and payments of 80 give 0, not -10.
double remainingWith(const DeviceModel& d, const TicketPaidSums& totals)
{
    return std::max(0.0, d.estimatedCost - (d.paid + totals.of(d.id.toOptional())));
}

// Ties on time fall back to the row id, so the order does not depend on how the list was loaded. A
// ticket without an id counts as 0.
bool newerFirst(const DeviceModel& a, const DeviceModel& b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt > b.createdAt;
    return a.id.value_or(0) > b.id.value_or(0);
}

// Oldest first, the order in which payments reduce a balance. Payments without an id compare equal
// at the same time, so the callers' stable sort leaves them in list order.
bool paymentOrderLess(const DevicePaymentModel& a, const DevicePaymentModel& b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt < b.createdAt;
    return a.id.value_or(0) < b.id.value_or(0);
}

// Stands in for the row id of a payment that has none. Two payments alike in all five fields share
// a key, which is why the balances under a key are kept in a queue and not as a single value.
QString queueKey(const DevicePaymentModel& p)
{
    return QString::number(p.deviceId) + QLatin1Char('|') + QString::number(p.createdAt) + QLatin1Char('|')
           + QString::number(p.amount, 'f', 2) + QLatin1Char('|') + p.receiptNo.trimmed() + QLatin1Char('|')
           + p.distributionMethod.trimmed();
}

// An empty rounder falls back to whole cents; calling an empty std::function would throw.
double roundWith(const MoneyRounder& round, double amount)
{
    return round ? round(amount) : std::round(amount * 100.0) / 100.0;
}

} // namespace

// --- one customer's records -------------------------------------------------------------------

std::vector<DeviceModel> devicesForCustomer(const QString& phone, RecordSpan<DeviceModel> devices)
{
    std::vector<DeviceModel> out;
    for (const DeviceModel& d : devices)
        if (d.customerPhone == phone)
            out.push_back(d);
    // Tickets created at the same time keep their order in the list.
    std::stable_sort(out.begin(), out.end(), [](const DeviceModel& a, const DeviceModel& b) { return a.createdAt > b.createdAt; });
    return out;
}

// Reads the payments list itself for each ticket; the caller's summed table, if any, is not used
// here.
double totalRemainingForCustomer(const QString& phone, const CustomerLists& lists)
{
    double total = 0;
    for (const DeviceModel& d : lists.devices)
        if (d.customerPhone == phone && d.status != kNotRepaired)
            total += remainingForDevice(d, lists.payments);
    return total;
}

// Skips the same tickets as totalRemainingForCustomer, so the two totals describe one set of
// tickets.
double totalPaidForCustomer(const QString& phone, const CustomerLists& lists)
{
    double total = 0;
    for (const DeviceModel& d : lists.devices)
        if (d.customerPhone == phone && d.status != kNotRepaired)
            total += totalPaidForDevice(d, lists.payments);
    return total;
}

int repairsCountForCustomer(const QString& phone, RecordSpan<DeviceModel> devices)
{
    return int(std::count_if(devices.begin(), devices.end(), [&](const DeviceModel& d) {
        return d.customerPhone == phone && d.status != kNotRepaired;
    }));
}

std::vector<RetailSaleModel> retailSalesForCustomer(const QString& phone, const CustomerLists& lists)
{
    std::vector<RetailSaleModel> out;
    // The normaliser is called unchecked here and in the two functions for plans and external
    // debts, so the lists must carry one.
    const QString wanted = lists.normalizePhone(phone);
    // Without this stop, a phone that normalises to nothing would match every sale whose own phone
    // does too.
    if (wanted.isEmpty())
        return out;
    for (const RetailSaleModel& s : lists.retailSales)
        if (lists.normalizePhone(s.customerPhone) == wanted)
            out.push_back(s);
    std::stable_sort(out.begin(), out.end(), [](const RetailSaleModel& a, const RetailSaleModel& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        // Receipt numbers compare as text, so at equal times "9" comes before "10".
        return a.receiptNo > b.receiptNo;
    });
    return out;
}

// Adds each sale's total field as it stands, over the sales matched by normalised phone.
double totalPurchasesForCustomer(const QString& phone, const CustomerLists& lists)
{
    double total = 0;
    for (const RetailSaleModel& s : retailSalesForCustomer(phone, lists))
        total += s.total;
    return total;
}

std::vector<InstallmentPlanModel> installmentPlansForCustomer(const QString& phone, const CustomerLists& lists)
{
    std::vector<InstallmentPlanModel> out;
    const QString wanted = lists.normalizePhone(phone);
    if (wanted.isEmpty())
        return out;
    for (const InstallmentPlanModel& p : lists.plans)
        if (lists.normalizePhone(p.customerPhone) == wanted)
            out.push_back(p);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.createdAtMs > b.createdAtMs; });
    return out;
}

std::vector<ExternalDebtModel> externalDebtsForCustomer(const QString& phone, const CustomerLists& lists)
{
    std::vector<ExternalDebtModel> out;
    const QString wanted = lists.normalizePhone(phone);
    if (wanted.isEmpty())
        return out;
    // The phone compared is the creditorPhone field, the one debt_entries.cpp also shows as the
    // phone of an external debt's entry.
    for (const ExternalDebtModel& d : lists.externalDebts)
        if (lists.normalizePhone(d.creditorPhone) == wanted)
            out.push_back(d);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    return out;
}

// --- collections ----------------------------------------------------------------------------

FinancedTicketIndex::FinancedTicketIndex(RecordSpan<InstallmentPlanModel> plans)
{
    for (const InstallmentPlanModel& plan : plans) {
        // A sourceId names a ticket row only when the source is a device; for another source type
        // the same number could belong to an unrelated record and hide a ticket that is still to
        // be collected.
        if (!plan.isActive || plan.sourceType != DebtSourceType::Device)
            continue;
        m_rowIds.insert(plan.sourceId);
        // A plan may cover several tickets: "T-1, T-2" adds both. The separator is a comma with a
        // space, so "T-1,T-2" stays one reference.
        for (const QString& reference : plan.referenceNo.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            if (!reference.trimmed().isEmpty())
                m_ticketIds.insert(reference.trimmed());
    }
}

bool FinancedTicketIndex::contains(const DeviceModel& device) const
{
    // Either match is enough. The row id goes first as it needs no text work, and a ticket without
    // one can still be found by its ticket id.
    if (device.id && m_rowIds.contains(*device.id))
        return true;
    const QString ticket = device.ticketId.trimmed();
    return !ticket.isEmpty() && m_ticketIds.contains(ticket);
}

bool isDeviceFinancedByActivePlan(const DeviceModel& device, RecordSpan<InstallmentPlanModel> plans)
{
    // Builds the whole index for a single answer. To test many tickets, build one
    // FinancedTicketIndex and ask it repeatedly, as customerPendingDevices does.
    return FinancedTicketIndex(plans).contains(device);
}

std::vector<DeviceModel> customerPendingDevices(const QString& phone, const CustomerLists& lists)
{
    std::vector<DeviceModel> out;
    // Pointers into the caller's list, copied out only for the tickets that pass. Gathering them
    // first means a customer with no candidates costs neither a sum of the payments nor a read of
    // the plans.
    std::vector<const DeviceModel*> mine;
    for (const DeviceModel& d : lists.devices)
        if (d.customerPhone == phone && d.id && d.status != kNotRepaired)
            mine.push_back(&d);
    if (mine.empty())
        return out;
    std::optional<TicketPaidSums> ownTotals;
    const TicketPaidSums& totals = paymentTotals(lists, ownTotals);
    const FinancedTicketIndex financed(lists.plans);
    // The tolerance drops tickets whose debt is only a floating-point remainder. The plan look-up
    // runs second, for tickets that still owe.
    for (const DeviceModel* d : mine)
        if (remainingWith(*d, totals) > kMoneyTolerance && !financed.contains(*d))
            out.push_back(*d);
    std::stable_sort(out.begin(), out.end(), newerFirst);
    return out;
}

CollectionAllocations suggestEqualCollectionAllocations(RecordSpan<DeviceModel> tickets, double amount,
                                                        RecordSpan<DevicePaymentModel> payments)
{
    CollectionAllocations result;
    // Written as a negation so that NaN is refused along with zero and negative amounts.
    if (!(amount > 0) || tickets.empty())
        return result;
    const TicketPaidSums totals(payments);
    struct Candidate
    {
        qint64 id;
        qint64 debt;
        qint64 given = 0;
    };
    std::vector<Candidate> candidates;
    qint64 owed = 0;
    for (const DeviceModel& d : tickets) {
        if (!d.id)
            continue;
        // A debt that rounds to 0 cents, such as 0.004, cannot take a share and is left out.
        const qint64 debt = toCents(remainingWith(d, totals));
        if (debt >= 1) {
            candidates.push_back({*d.id, debt});
            owed += debt;
        }
    }
    if (candidates.empty())
        return result;
    // Capped at the total debt: 100 offered against 60 owed shares out 60, and the caller sees the
    // difference only by adding up the result.
    qint64 budget = std::min(toCents(amount), owed);
    if (budget <= 0)
        return result;

    // Indexes into candidates of the tickets that still have room, kept in the order the tickets
    // were given.
    std::vector<size_t> open(candidates.size());
    for (size_t i = 0; i < open.size(); ++i)
        open[i] = i;
    // Each pass divides what is left among the tickets still open. With 10000 cents over debts of
    // 2000, 5000 and 9000, the share is 3333: the first takes 2000 and closes, the others take
    // 3333 each. The 1334 left gives 667 to each of those two, so the result is 20, 40 and 40.
    while (budget > 0 && !open.empty()) {
        // At least one cent, or a budget smaller than the number of open tickets would give shares
        // of 0. With 2 cents over three tickets, the first two get one each.
        const qint64 share = std::max<qint64>(1, budget / qint64(open.size()));
        // A copy is walked because tickets paid in full are erased from open during the pass.
        const std::vector<size_t> walk = open;
        bool gaveAny = false;
        for (size_t i : walk) {
            if (budget < 1)
                break;
            Candidate& c = candidates[i];
            const qint64 room = c.debt - c.given;
            if (room <= 0) {
                open.erase(std::find(open.begin(), open.end(), i));
                continue;
            }
            const qint64 give = std::min({room, share, budget});
            c.given += give;
            budget -= give;
            gaveAny = gaveAny || give > 0;
            if (c.given >= c.debt)
                open.erase(std::find(open.begin(), open.end(), i));
        }
        // A pass that hands out nothing would repeat unchanged for ever.
        if (!gaveAny)
            break;
    }
    for (Candidate& c : candidates) {
        if (budget <= 0)
            break;
        const qint64 give = std::min(c.debt - c.given, budget);
        c.given += give;
        budget -= give;
    }
    // Tickets that got nothing are left out, so the result may be shorter than the ticket list: 1
    // cent over three tickets gives one pair of 0.01.
    for (const Candidate& c : candidates)
        if (c.given >= 1)
            result.emplace_back(c.id, double(c.given) / 100.0);
    return result;
}

CustomerCollectionDistributionMethod collectionMethodFromText(const QString& stored)
{
    // Case and surrounding spaces are ignored. Any other text, the empty one included, reads as
    // Manual.
    return stored.trimmed().toLower() == QLatin1String("equal") ? CustomerCollectionDistributionMethod::Equal
                                                                 : CustomerCollectionDistributionMethod::Manual;
}

// Writes the texts that collectionMethodFromText reads back to the same value.
QString collectionMethodText(CustomerCollectionDistributionMethod method)
{
    return method == CustomerCollectionDistributionMethod::Equal ? QStringLiteral("equal") : QStringLiteral("manual");
}

namespace {

void finishReceipt(CustomerCollectionReceiptModel& receipt, const MoneyRounder& round)
{
    // Ordered by ticket id as text; several payments on one ticket keep the order they were added
    // in. Both ways of building a receipt end here, so their items and totals agree in order and
    // rounding.
    std::stable_sort(receipt.items.begin(), receipt.items.end(),
                     [](const CustomerCollectionReceiptItem& a, const CustomerCollectionReceiptItem& b) {
                         return a.ticketId < b.ticketId;
                     });
    double total = 0, before = 0, after = 0;
    for (const CustomerCollectionReceiptItem& item : receipt.items) {
        total += item.amount;
        before += item.remainingBefore;
        after += item.remainingAfter;
    }
    receipt.totalAmount = roundWith(round, total);
    receipt.remainingBefore = roundWith(round, before);
    receipt.remainingAfter = roundWith(round, after);
}

} // namespace

// Works in two steps: it replays every ticket's payments from oldest to newest to learn the
// balance around each one, then groups the payments by receipt number and looks those balances up.
std::vector<CustomerCollectionReceiptModel> collectionReceiptsForCustomer(const QString& phone, const CustomerLists& lists)
{
    std::vector<CustomerCollectionReceiptModel> receipts;
    QHash<qint64, const DeviceModel*> tickets;
    for (const DeviceModel& d : lists.devices)
        if (d.id && d.customerPhone == phone)
            tickets.insert(*d.id, &d);
    if (tickets.isEmpty())
        return receipts;

    std::map<QString, std::vector<DevicePaymentModel>> groups;
    QHash<qint64, std::vector<DevicePaymentModel>> perTicket;
    for (const DevicePaymentModel& p : lists.payments) {
        // A payment on another customer's ticket is ignored even if it carries the same receipt
        // number, so the receipt shows this customer's part only.
        if (!tickets.contains(p.deviceId))
            continue;
        // Payments without a receipt number are kept here too: they form no receipt, but they
        // lower the balance that later receipts start from.
        perTicket[p.deviceId].push_back(p);
        const QString no = p.receiptNo.trimmed();
        if (!no.isEmpty())
            groups[no].push_back(p);
    }
    if (groups.empty())
        return receipts;

    const MoneyRounder& round = lists.roundMoney;
    struct Balance
    {
        double before;
        double after;
    };
    QHash<qint64, Balance> byId;
    QHash<QString, std::deque<Balance>> queued;
    for (auto it = perTicket.begin(); it != perTicket.end(); ++it) {
        const DeviceModel& d = *tickets.value(it.key());
        std::vector<DevicePaymentModel>& list = it.value();
        std::stable_sort(list.begin(), list.end(), paymentOrderLess);
        // The replay starts from the cost less the deposit. With cost 300 and deposit 50, payments
        // of 100 and 200 run 250 to 150, then 150 to 0, the last one held at 0 instead of -50.
        double balance = std::max(0.0, roundWith(round, d.estimatedCost - d.paid));
        for (const DevicePaymentModel& p : list) {
            const Balance b{balance, std::max(0.0, roundWith(round, balance - p.amount))};
            // Each payment's balances are filed under its id, or queued under its content when it
            // has none.
            if (p.id)
                byId.insert(*p.id, b);
            else
                queued[queueKey(p)].push_back(b);
            // The next payment starts from the rounded and clamped figure, so each balance begins
            // where the one before it ended.
            balance = b.after;
        }
    }

    std::optional<TicketPaidSums> ownTotals;
    const TicketPaidSums& totals = paymentTotals(lists, ownTotals);
    for (auto& [no, rows] : groups) {
        // The same order as the replay, so payments with equal keys leave the queue in the order
        // they entered it. It also puts the earliest payment first, which dates the receipt.
        std::stable_sort(rows.begin(), rows.end(), paymentOrderLess);
        CustomerCollectionReceiptModel receipt;
        receipt.receiptNo = no;
        receipt.createdAt = rows.front().createdAt;
        receipt.distributionMethod = CustomerCollectionDistributionMethod::Manual;
        // The first payment that names a method decides for the whole receipt; with none named it
        // stays Manual.
        for (const DevicePaymentModel& p : rows) {
            if (!p.distributionMethod.trimmed().isEmpty()) {
                receipt.distributionMethod = collectionMethodFromText(p.distributionMethod);
                break;
            }
        }
        for (const DevicePaymentModel& p : rows) {
            const DeviceModel& d = *tickets.value(p.deviceId);
            CustomerCollectionReceiptItem item;
            item.deviceId = p.deviceId;
            item.ticketId = d.ticketId;
            item.deviceModel = d.deviceModel;
            item.amount = roundWith(round, p.amount);
            std::optional<Balance> b;
            if (p.id && byId.contains(*p.id)) {
                b = byId.value(*p.id);
            } else {
                auto q = queued.find(queueKey(p));
                if (q != queued.end() && !q->empty()) {
                    b = q->front();
                    // Taken off the queue so that the next identical payment gets its own balances
                    // and not these again.
                    q->pop_front();
                }
            }
            if (b) {
                item.remainingBefore = roundWith(round, b->before);
                item.remainingAfter = roundWith(round, b->after);
            } else {
                const double current = remainingWith(d, totals);
                item.remainingBefore = roundWith(round, p.amount + current);
                item.remainingAfter = roundWith(round, current);
            }
            receipt.items.push_back(item);
        }
        finishReceipt(receipt, round);
        // Read after finishReceipt has sorted the items, so the name comes from the lowest ticket
        // id. A group exists only once a payment is in it, so there is a first item.
        const DeviceModel& first = *tickets.value(receipt.items.front().deviceId);
        receipt.customerName = first.customerName;
        receipt.customerPhone = first.customerPhone;
        receipts.push_back(std::move(receipt));
    }
    std::stable_sort(receipts.begin(), receipts.end(), [](const auto& a, const auto& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt > b.createdAt;
        return a.receiptNo > b.receiptNo;
    });
    return receipts;
}

// Applies the same ticket and receipt-number filters as collectionReceiptsForCustomer without
// building anything; keep the two in step, or the count and the list will differ.
int collectionReceiptsCountForCustomer(const QString& phone, RecordSpan<DeviceModel> devices,
                                       RecordSpan<DevicePaymentModel> payments)
{
    QSet<qint64> tickets;
    for (const DeviceModel& d : devices)
        if (d.id && d.customerPhone == phone)
            tickets.insert(*d.id);
    if (tickets.isEmpty())
        return 0;
    QSet<QString> numbers;
    for (const DevicePaymentModel& p : payments) {
        if (!tickets.contains(p.deviceId))
            continue;
        const QString no = p.receiptNo.trimmed();
        if (!no.isEmpty())
            numbers.insert(no);
    }
    return int(numbers.size());
}

CustomerCollectionReceiptModel collectionReceiptAtCreation(const QString& receiptNo, const CustomerModel& customer,
                                                           qint64 createdAt, CustomerCollectionDistributionMethod method,
                                                           RecordSpan<DeviceModel> tickets,
                                                           const CollectionAllocations& shares,
                                                           const QHash<qint64, double>& before,
                                                           const MoneyRounder& roundMoney)
{
    CustomerCollectionReceiptModel receipt;
    receipt.receiptNo = receiptNo;
    receipt.createdAt = createdAt;
    receipt.distributionMethod = method;
    // The customer record's name and phone stand only when no share yields an item; otherwise the
    // first ticket's replace them below.
    receipt.customerName = customer.name;
    receipt.customerPhone = customer.phone;
    for (const auto& [id, amount] : shares) {
        const auto ticket = std::find_if(tickets.begin(), tickets.end(), [id = id](const DeviceModel& d) { return d.id == id; });
        // A share for a ticket that is not in the list gets no item, so its amount is missing from
        // the totals as well.
        if (ticket == tickets.end())
            continue;
        CustomerCollectionReceiptItem item;
        item.deviceId = id;
        item.ticketId = ticket->ticketId;
        item.deviceModel = ticket->deviceModel;
        item.amount = roundWith(roundMoney, amount);
        // The rebuild starts from the stored figures rounded to cents: so does this.
        item.remainingBefore = roundWith(roundMoney, before.value(id, 0.0));
        item.remainingAfter = std::max(0.0, roundWith(roundMoney, item.remainingBefore - item.amount));
        receipt.items.push_back(item);
    }
    finishReceipt(receipt, roundMoney);
    if (!receipt.items.empty()) {
        // This search cannot fail: each item was made from a ticket found in the same list. Taking
        // the name from the first sorted item is also what the rebuild does.
        const auto first = std::find_if(tickets.begin(), tickets.end(),
                                        [&](const DeviceModel& d) { return d.id == receipt.items.front().deviceId; });
        receipt.customerName = first->customerName;
        receipt.customerPhone = first->customerPhone;
    }
    return receipt;
}

// --- the customers page's figures -------------------------------------------------------------

void CustomerFiguresIndex::rebuild(const CustomerLists& lists)
{
    m_byTicketPhone.clear();
    m_bySalePhone.clear();
    // Kept so that figuresFor() normalises a phone exactly as the sales were keyed.
    m_normalize = lists.normalizePhone;
    std::optional<TicketPaidSums> ownTotals;
    const TicketPaidSums& totals = paymentTotals(lists, ownTotals);
    QHash<qint64, QString> phoneOfTicket;
    phoneOfTicket.reserve(int(lists.devices.size()));
    for (const DeviceModel& d : lists.devices) {
        // This reference is good only until the next insertion into the same hash, so nothing else
        // may be added to it within this pass.
        TicketFigures& f = m_byTicketPhone[d.customerPhone];
        ++f.ticketsCount;
        // Recorded before the status check, so receipts on Not repaired tickets are counted, as in
        // collectionReceiptsCountForCustomer.
        if (d.id)
            phoneOfTicket.insert(*d.id, d.customerPhone);
        if (d.status == kNotRepaired)
            continue;
        ++f.repairsCount;
        // What was paid is not capped at the cost, while the remaining amount stops at 0; for an
        // overpaid ticket the two add up to more than its cost.
        f.totalPaid += d.paid + totals.of(d.id.toOptional());
        f.totalRemaining += remainingWith(d, totals);
    }
    // Sets of numbers, as one receipt may pay several tickets: three payments under one number
    // count once for that phone.
    QHash<QString, QSet<QString>> receipts;
    for (const DevicePaymentModel& p : lists.payments) {
        const QString no = p.receiptNo.trimmed();
        if (no.isEmpty())
            continue;
        const auto phone = phoneOfTicket.constFind(p.deviceId);
        if (phone != phoneOfTicket.constEnd())
            receipts[*phone].insert(no);
    }
    // Each key here came from a ticket in the first pass, so this fills in existing entries and
    // creates none.
    for (auto it = receipts.cbegin(); it != receipts.cend(); ++it)
        m_byTicketPhone[it.key()].receiptsCount = int(it.value().size());
    for (const RetailSaleModel& s : lists.retailSales) {
        // Sales under different spellings of a phone come together when they normalise alike;
        // those with no usable phone belong to no card.
        const QString phone = m_normalize(s.customerPhone);
        if (phone.isEmpty())
            continue;
        SaleFigures& f = m_bySalePhone[phone];
        ++f.count;
        f.total += s.total;
    }
}

CustomerCardFigures CustomerFiguresIndex::figuresFor(const QString& phone) const
{
    CustomerCardFigures out;
    // A phone with no tickets leaves these figures at 0. The look-up does not insert, so asking
    // for unknown phones does not grow the index.
    const auto t = m_byTicketPhone.constFind(phone);
    if (t != m_byTicketPhone.constEnd()) {
        out.repairsCount = t->repairsCount;
        out.ticketsCount = t->ticketsCount;
        out.totalPaid = t->totalPaid;
        out.totalRemaining = t->totalRemaining;
        out.receiptsCount = t->receiptsCount;
    }
    // Before the first rebuild() there is no normaliser, and calling an empty one would throw; the
    // purchases then stay 0.
    if (m_normalize) {
        const QString normalized = m_normalize(phone);
        const auto s = normalized.isEmpty() ? m_bySalePhone.constEnd() : m_bySalePhone.constFind(normalized);
        if (s != m_bySalePhone.constEnd()) {
            out.purchasesCount = s->count;
            out.totalPurchases = s->total;
        }
    }
    return out;
}
