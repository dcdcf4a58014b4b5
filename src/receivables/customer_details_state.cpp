/*
 * Keeps the figures and lists of one customer's page and passes the page's actions on to
 * CustomerOperations. open stores who was asked for; rebuild finds that customer again, then
 * recomputes each text, count and list from one reading of the lists and emits changed once at the
 * end. It runs on open, on a change of operations and whenever customersChanged arrives. The
 * actions work on the live customer, not on the one opened, and do nothing while no operations
 * object is set. A collection goes from startCollection through the sheet's draft to
 * createReceipt, then to printReceipt.
 */
#include "receivables/customer_details_state.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "receivables/customer_operations.h"
#include "tickets/devices_list_model.h"
#include "tickets/rules/ticket_rules.h"

#include <algorithm>

CustomerDetailsState::CustomerDetailsState(QObject* parent) : QObject(parent) {}

void CustomerDetailsState::setOperations(CustomerOperations* operations)
{
    if (m_operations == operations)
        return;
    // The old object must be cut off first, or its customersChanged would go on triggering
    // rebuilds here. The equality test above keeps the same object from being connected twice.
    if (m_operations)
        disconnect(m_operations, nullptr, this, nullptr);
    m_operations = operations;
    if (m_operations)
        connect(m_operations, &CustomerOperations::customersChanged, this, &CustomerDetailsState::rebuild);
    Q_EMIT operationsChanged();
    // Also runs when operations became null, so that the lists of the previous object do not stay
    // on the page.
    rebuild();
}

void CustomerDetailsState::open(double customerId, const QString& name, const QString& phone)
{
    // Starts from an empty record so that nothing of the previous customer remains. The id is set
    // only when positive; without it rebuild goes straight to the search by phone.
    m_opened = {};
    if (customerId > 0)
        m_opened.id = qint64(customerId);
    m_opened.name = name;
    m_opened.phone = phone;
    rebuild();
}

int CustomerDetailsState::ticketsPerRow(double width)
{
    return width >= 1120 ? 2 : 1;
}

double CustomerDetailsState::ticketCardWidth(double width)
{
    const int perRow = ticketsPerRow(width);
    // The 12 is the gap between cards. A width of 1120 gives (1120 - 12) / 2 = 554 each; 1400
    // gives 694, cut to 640; 300 gives one card, raised to 320 and so wider than the space given.
    return std::clamp((width - 12.0 * (perRow - 1)) / perRow, 320.0, 640.0);
}

void CustomerDetailsState::rebuild()
{
    // The opened customer is the fallback: when neither search below succeeds, the page still
    // shows the name and phone it was given.
    m_live = m_opened;
    m_receipts.clear();
    m_sales.clear();
    m_tickets.clear();
    if (!m_operations) {
        Q_EMIT changed();
        return;
    }
    const WorkshopController& w = m_operations->workshop();
    bool found = false;
    // The id comes first because it survives a change of phone or name. The phone search is for
    // customers opened without an id, or whose id is no longer found; the first match wins.
    if (m_opened.id) {
        if (const auto byId = m_operations->customerById(*m_opened.id)) {
            m_live = *byId;
            found = true;
        }
    }
    if (!found) {
        for (const CustomerModel& c : w.lists().tickets().customers()) {
            if (c.phone == m_opened.phone) {
                m_live = c;
                break;
            }
        }
    }
    const CustomerLists lists = m_operations->lists();
    // Taken after the search, since all figures below are matched by phone: once a number was
    // edited, the opened one may no longer fit. It refers into m_live, so m_live must not be
    // reassigned further down.
    const QString& phone = m_live.phone;
    const std::vector<DeviceModel> devices = devicesForCustomer(phone, lists.devices);
    const std::vector<RetailSaleModel> sales = retailSalesForCustomer(phone, lists);
    const double remaining = totalRemainingForCustomer(phone, lists);
    double purchases = 0;
    for (const RetailSaleModel& s : sales)
        purchases += s.total;
    m_ticketsCount = int(devices.size());
    m_purchasesCount = int(sales.size());
    m_totalPaidText = w.regional()->formatMoney(totalPaidForCustomer(phone, lists));
    m_totalPurchasesText = w.regional()->formatMoney(purchases);
    m_remainingText = w.regional()->formatMoney(remaining);
    // The tolerance keeps a rounding remainder from marking the customer as owing.
    m_isDue = remaining > kMoneyTolerance;

    for (const CustomerCollectionReceiptModel& r : collectionReceiptsForCustomer(phone, lists)) {
        // A method other than equal is labelled manual.
        const bool equal = r.distributionMethod == CustomerCollectionDistributionMethod::Equal;
        m_receipts.append(QVariantMap{
            {QStringLiteral("receiptNo"), r.receiptNo},
            {QStringLiteral("dateText"), w.regional()->formatDateTimeFromMillis(r.createdAt)},
            {QStringLiteral("amountText"), w.regional()->formatMoney(r.totalAmount)},
            {QStringLiteral("devicesCount"), int(r.items.size())},
            {QStringLiteral("methodText"), equal ? w.tr(QStringLiteral("توزيع بالتساوي"), QStringLiteral("Equal distribution"))
                                                 : w.tr(QStringLiteral("توزيع يدوي"), QStringLiteral("Manual distribution"))}});
    }
    for (const RetailSaleModel& s : sales) {
        m_sales.append(QVariantMap{{QStringLiteral("receiptNo"), s.receiptNo},
                                   {QStringLiteral("dateText"), w.regional()->formatDateTimeFromMillis(s.createdAt)},
                                   {QStringLiteral("itemsCount"), int(s.itemsCount)},
                                   {QStringLiteral("totalText"), w.regional()->formatMoney(s.total)},
                                   {QStringLiteral("discountText"), w.regional()->formatMoney(s.discount)}});
    }
    // Uses the payments from the same lists as the totals, so the cards and the remaining sum
    // agree on what was paid.
    for (const DeviceModel& d : devices)
        m_tickets.append(DevicesListModel::cardTexts(w, d, remainingForDevice(d, lists.payments)));
    Q_EMIT changed();
}

void CustomerDetailsState::call()
{
    if (m_operations)
        m_operations->callCustomer(m_live.phone);
}

void CustomerDetailsState::greetOnWhatsApp()
{
    if (m_operations)
        m_operations->greetCustomerOnWhatsApp(m_live.phone, m_live.name);
}

void CustomerDetailsState::printReport()
{
    if (m_operations)
        m_operations->printCustomerReport(m_live);
}

// The number of tickets is asked for at the moment of the question, not taken from m_ticketsCount.
QString CustomerDetailsState::deleteQuestion() const
{
    if (!m_operations)
        return {};
    return m_operations->workshop()
        .tr(QStringLiteral("سيتم حذف هذا العميل وكل أجهزته (%1). هل تريد المتابعة؟"),
            QStringLiteral("This customer and all devices (%1) will be deleted. Continue?"))
        .arg(m_operations->ticketsRemovedWithCustomer(m_live));
}

bool CustomerDetailsState::deleteCustomer()
{
    // Refused while the workshop is busy; false keeps the page open.
    if (!m_operations || m_operations->workshop().status().isBusy())
        return false;
    return m_operations->deleteCustomer(m_live);
}

bool CustomerDetailsState::startCollection()
{
    if (!m_operations)
        return false;
    // Looks the pending tickets up afresh by the live phone, so a customer who has paid everything
    // in the meantime gets the notice, not an empty sheet.
    if (!m_operations->customerPendingDevices(m_live.phone).empty())
        return true;
    WorkshopController& w = m_operations->workshop();
    w.showSnack(w.tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                w.tr(QStringLiteral("لا توجد مبالغ متبقية على أجهزة هذا العميل"),
                     QStringLiteral("No remaining dues for this customer devices")),
                false);
    return false;
}

QString CustomerDetailsState::createReceipt(const QVariantMap& draft)
{
    if (!m_operations || m_operations->workshop().status().isBusy())
        return {};
    CollectionAllocations allocations;
    // Unpacks the map written by CustomerCollectionState::submit. Ids come back from doubles,
    // which hold whole numbers exactly up to 2^53. The amounts are not checked again here.
    for (const QVariant& entry : draft.value(QStringLiteral("allocations")).toList()) {
        const QVariantMap map = entry.toMap();
        allocations.emplace_back(qint64(map.value(QStringLiteral("id")).toDouble()), map.value(QStringLiteral("amount")).toDouble());
    }
    // A draft without a method reads as 0 and so counts as equal.
    const auto method = draft.value(QStringLiteral("method")).toInt() == 0 ? CustomerCollectionDistributionMethod::Equal
                                                                           : CustomerCollectionDistributionMethod::Manual;
    const auto receipt = m_operations->createCustomerCollectionReceipt(m_live, allocations, method,
                                                                       draft.value(QStringLiteral("amount")).toDouble());
    if (!receipt)
        return {};
    // Kept so that printReceipt can print this receipt directly, without searching the list. A
    // refused draft returns earlier and leaves the previous one in place.
    m_created = receipt;
    return receipt->receiptNo;
}

QString CustomerDetailsState::printPrompt(const QString& receiptNo) const
{
    if (!m_operations)
        return {};
    return m_operations->workshop()
        .tr(QStringLiteral("تم إنشاء سند قبض رقم %1. هل تريد طباعته الآن؟"),
            QStringLiteral("Collection receipt #%1 has been created. Print now?"))
        .arg(receiptNo);
}

QString CustomerDetailsState::reprintQuestion(const QString& receiptNo) const
{
    if (!m_operations)
        return {};
    return m_operations->workshop()
        .tr(QStringLiteral("هل تريد إعادة طباعة سند القبض رقم %1؟"), QStringLiteral("Do you want to reprint collection receipt #%1?"))
        .arg(receiptNo);
}

// The receipt number decides the source: the one just created is printed from memory, others are
// looked up among the live customer's receipts. A number found in neither prints nothing.
void CustomerDetailsState::printReceipt(const QString& receiptNo)
{
    if (!m_operations)
        return;
    if (m_created && m_created->receiptNo == receiptNo) {
        m_operations->printCustomerCollectionReceipt(*m_created);
        return;
    }
    for (const CustomerCollectionReceiptModel& r : m_operations->collectionReceiptsForCustomer(m_live.phone)) {
        if (r.receiptNo == receiptNo) {
            m_operations->printCustomerCollectionReceipt(r);
            return;
        }
    }
}
