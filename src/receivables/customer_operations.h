#pragma once

#include "data/record_rows.h"
#include "receivables/rules/customer_figures.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QJSEngine;
class QQmlEngine;
class ReceivablePrints;
class TicketPhotos;
class UrlOpener;
class WorkshopController;
struct TicketEvents;
class WhatsappService;

// The customers and their collection receipts. Every write goes the one road (checks, isBusy,
// one store call, reload, data-version bump, message) and answers at once; a write that has
// committed is the result, and a failure after it (a reload, a push) is a notice of its own.
// The queries read the controller's loaded lists.
class CustomerOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CustomerOps)
    QML_SINGLETON
    // The customers page's search, kept here so that it outlives the page (filteredCustomers reads it).
    Q_PROPERTY(QString customerSearchQuery READ customerSearchQuery WRITE setCustomerSearchQuery NOTIFY customerSearchQueryChanged)

public:
    explicit CustomerOperations(WorkshopController& workshop, QObject* parent = nullptr);
    ~CustomerOperations() override;

    static void setQmlInstance(CustomerOperations* operations);
    static CustomerOperations* qmlInstance();
    static CustomerOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // What the module plugs in: the link opener of the call button, the removal of a deleted
    // ticket's stored photos and the tickets' events (tickets: a customer's payment or
    // deletion writes its tickets), the WhatsApp chat, and the two prints (printing; the
    // customer report also needs its text). A print left out says it is not available in
    // this version. The pointed-to objects outlive these operations.
    void setUrlOpener(UrlOpener* opener) { m_opener = opener; }
    void setTicketPhotos(const TicketPhotos* photos) { m_ticketPhotos = photos; }
    const TicketPhotos* ticketPhotos() const { return m_ticketPhotos; }
    void setTicketEvents(TicketEvents* events) { m_ticketEvents = events; }
    TicketEvents* ticketEvents() const { return m_ticketEvents; }
    void setWhatsapp(const WhatsappService* whatsapp) { m_whatsapp = whatsapp; }
    const WhatsappService* whatsapp() const { return m_whatsapp; }
    void setPrints(ReceivablePrints* prints) { m_prints = prints; }
    ReceivablePrints* prints() const { return m_prints; }

    // --- writes -----------------------------------------------------------------------------
    // Adds or renames (same phone, after normalising) or moves the customer to a new phone
    // with its tickets and retail sales. False after a refused check or write.
    bool saveCustomer(const QString& name, const std::optional<QString>& previousPhone, const QString& phone);
    // The customer with every ticket the deletion finds and their payments, in one transaction.
    bool deleteCustomer(const CustomerModel& customer);
    // The tickets deleteCustomer would remove with this customer, every status counted.
    int ticketsRemovedWithCustomer(const CustomerModel& customer) const;

    // --- queries over the loaded lists --------------------------------------------------------
    CustomerLists lists() const;
    std::vector<CustomerModel> filteredCustomers() const;
    std::optional<CustomerModel> customerById(qint64 id) const;
    // The figures of every customer card, built at most once per reload.
    const CustomerFiguresIndex& cardFigures() const;

    // --- collections ----------------------------------------------------------------------------
    std::vector<DeviceModel> customerPendingDevices(const QString& phone) const;
    CollectionAllocations suggestEqualCollectionAllocations(RecordSpan<DeviceModel> tickets, double amount) const;
    // An 8-digit number no loaded payment carries: 5,000 secure draws, then the stored counter.
    // Throws std::runtime_error("Unable to generate unique collection receipt no").
    QString generateCollectionReceiptNo();
    // The receipt, or none when a check or the write failed (a snackbar said why).
    std::optional<CustomerCollectionReceiptModel> createCustomerCollectionReceipt(
        const CustomerModel& customer, const CollectionAllocations& allocations,
        CustomerCollectionDistributionMethod method, double amount);
    std::vector<CustomerCollectionReceiptModel> collectionReceiptsForCustomer(const QString& phone) const;

    // --- contact and prints ------------------------------------------------------------------------
    void callCustomer(const QString& phone);
    // "Hello " and the name, in a WhatsApp chat with the customer.
    void greetCustomerOnWhatsApp(const QString& phone, const QString& name);
    QCoro::Task<void> printCustomerCollectionReceipt(CustomerCollectionReceiptModel receipt);
    QCoro::Task<void> printCustomerReport(CustomerModel customer);
    // The shell's notice for a feature this version does not have.
    void showNotAvailableNotice() const;

    // The customers page's search, kept here so that it outlives the page (filteredCustomers reads it).
    QString customerSearchQuery() const { return m_customerSearchQuery; }
    void setCustomerSearchQuery(const QString& value)
    {
        if (m_customerSearchQuery == value)
            return;
        m_customerSearchQuery = value;
        Q_EMIT customerSearchQueryChanged();
    }

Q_SIGNALS:
    void customerSearchQueryChanged();
    // The customers, their tickets, payments or sales, the search or the language changed.
    void customersChanged();
    // A reload renewed the customers or their records (a subset of customersChanged).
    void recordsReloaded();

private:
    QString tr(const QString& ar, const QString& en) const;
    // A failed reload after a committed write: a notice, never the write's failure.
    bool reloadAfterWrite();
    // The number generateCollectionReceiptNo draws, with the counter's next value when the
    // counter gave it; nothing is stored.
    QString drawCollectionReceiptNo(std::optional<qint64>& counter) const;

    WorkshopController& m_workshop;
    UrlOpener* m_opener = nullptr;
    TicketEvents* m_ticketEvents = nullptr;
    const WhatsappService* m_whatsapp = nullptr;
    const TicketPhotos* m_ticketPhotos = nullptr;
    ReceivablePrints* m_prints = nullptr;
    mutable CustomerFiguresIndex m_figures;
    mutable bool m_figuresStale = true;
    QString m_customerSearchQuery;
};
