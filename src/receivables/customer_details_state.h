#pragma once

#include "data/receivables_records.h"
#include "data/ticket_records.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "receivables/customer_operations.h"

// The state behind CustomerDetailsPage. The page is opened with a customer; at every reload
// the live customer is found again (by id, else by the exact phone, else the one opened), so
// an edit made meanwhile shows at once and every figure is read afresh.
class CustomerDetailsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CustomerOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(double customerId READ customerId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(int ticketsCount READ ticketsCount NOTIFY changed)
    Q_PROPERTY(int purchasesCount READ purchasesCount NOTIFY changed)
    Q_PROPERTY(QString totalPaidText READ totalPaidText NOTIFY changed)
    Q_PROPERTY(QString totalPurchasesText READ totalPurchasesText NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(bool isDue READ isDue NOTIFY changed)
    Q_PROPERTY(QVariantList receipts READ receipts NOTIFY changed)
    Q_PROPERTY(QVariantList sales READ sales NOTIFY changed)
    Q_PROPERTY(QVariantList tickets READ tickets NOTIFY changed)

public:
    explicit CustomerDetailsState(QObject* parent = nullptr);

    CustomerOperations* operations() const { return m_operations; }
    void setOperations(CustomerOperations* operations);

    // The customer the page was opened with (id 0: none stored).
    Q_INVOKABLE void open(double customerId, const QString& name, const QString& phone);

    double customerId() const { return double(m_live.id.value_or(0)); }
    const QString& name() const { return m_live.name; }
    const QString& phone() const { return m_live.phone; }
    const CustomerModel& liveCustomer() const { return m_live; }
    int ticketsCount() const { return m_ticketsCount; }
    int purchasesCount() const { return m_purchasesCount; }
    const QString& totalPaidText() const { return m_totalPaidText; }
    const QString& totalPurchasesText() const { return m_totalPurchasesText; }
    const QString& remainingText() const { return m_remainingText; }
    bool isDue() const { return m_isDue; }
    const QVariantList& receipts() const { return m_receipts; }
    const QVariantList& sales() const { return m_sales; }
    const QVariantList& tickets() const { return m_tickets; }

    // Ticket cards per row: 2 from 1120 wide, else 1; each card's width kept in 320..640.
    Q_INVOKABLE static int ticketsPerRow(double width);
    Q_INVOKABLE static double ticketCardWidth(double width);

    // --- actions ------------------------------------------------------------------------------
    Q_INVOKABLE void call();
    Q_INVOKABLE void greetOnWhatsApp();
    Q_INVOKABLE void printReport();
    Q_INVOKABLE QString deleteQuestion() const;
    // True when the customer is gone (the page then closes).
    Q_INVOKABLE bool deleteCustomer();
    // True when the customer has pending tickets (the page opens the sheet); otherwise the
    // "Info" notice is shown.
    Q_INVOKABLE bool startCollection();
    // The sheet's draft ({amount, method, allocations: [{id, amount}]}) made a receipt: its
    // number, or empty text when it was refused (a snackbar said why).
    Q_INVOKABLE QString createReceipt(const QVariantMap& draft);
    Q_INVOKABLE QString printPrompt(const QString& receiptNo) const;
    Q_INVOKABLE QString reprintQuestion(const QString& receiptNo) const;
    // Prints the receipt just created, or a listed one rebuilt from its payments.
    Q_INVOKABLE void printReceipt(const QString& receiptNo);

Q_SIGNALS:
    void operationsChanged();
    void changed();

private:
    void rebuild();

    QPointer<CustomerOperations> m_operations;
    CustomerModel m_opened;
    CustomerModel m_live;
    std::optional<CustomerCollectionReceiptModel> m_created;
    int m_ticketsCount = 0;
    int m_purchasesCount = 0;
    QString m_totalPaidText;
    QString m_totalPurchasesText;
    QString m_remainingText;
    bool m_isDue = false;
    QVariantList m_receipts;
    QVariantList m_sales;
    QVariantList m_tickets;
};
