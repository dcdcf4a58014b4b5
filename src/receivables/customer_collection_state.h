#pragma once

#include "core/page_state.h"
#include "receivables/rules/customer_figures.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "receivables/customer_operations.h"

// The collection sheet: one payment of a customer and how it is spread over the pending
// tickets (equal, with a live preview, or typed per ticket). It checks the input and gives a
// draft; it writes nothing. The pending tickets and their total are taken once, when opened.
class CustomerCollectionState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CustomerOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(QString customerLine READ customerLine NOTIFY changed)
    Q_PROPERTY(QString totalLine READ totalLine NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(int method READ method WRITE setMethod NOTIFY changed)  // 0 equal, 1 manual
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString enteredLine READ enteredLine NOTIFY changed)
    Q_PROPERTY(QString distributedLine READ distributedLine NOTIFY changed)
    Q_PROPERTY(bool isBalanced READ isBalanced NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantMap draft READ draft NOTIFY changed)

public:
    explicit CustomerCollectionState(QObject* parent = nullptr);

    CustomerOperations* operations() const { return m_operations; }
    void setOperations(CustomerOperations* operations);

    Q_INVOKABLE void open(const QString& customerName, const QString& customerPhone);
    // The same with the tickets given (tests, and the details page's own list).
    void openWith(const QString& customerName, std::vector<DeviceModel> pending);

    QString customerLine() const;
    QString totalLine() const;
    const QString& amountText() const { return m_amountText; }
    void setAmountText(const QString& text);
    int method() const { return int(m_method); }
    void setMethod(int method);
    QVariantList rows() const;
    QString enteredLine() const;
    QString distributedLine() const;
    bool isBalanced() const;
    const QString& errorText() const { return m_error; }
    const QVariantMap& draft() const { return m_draft; }

    Q_INVOKABLE void setTicketAmount(double rowId, const QString& text);
    Q_INVOKABLE QString ticketAmount(double rowId) const { return m_fields.value(qint64(rowId)); }
    Q_INVOKABLE void suggestEqual();
    // The checks of "Create receipt"; true with the draft ready, else the first complaint is
    // the error text and every entry stays.
    Q_INVOKABLE bool submit();

    double enteredAmount() const;
    CollectionAllocations equalAllocations(double amount) const;
    CollectionAllocations manualAllocations() const;
    // An amount as the fields write it: two decimals only when there are cents, thousands
    // grouped with ",".
    static QString inputMoneyText(double amount);

Q_SIGNALS:
    void operationsChanged();
    void changed();
    // The rows' shares or field texts changed (not a keystroke in a ticket's own field).
    void rowsChanged();

private:
    using PageState::tr;
    double remainingOf(const DeviceModel& d) const;
    void clearError();

    QPointer<CustomerOperations> m_operations;
    QString m_customerName;
    std::vector<DeviceModel> m_pending;
    double m_total = 0.0;
    QString m_amountText;
    CustomerCollectionDistributionMethod m_method = CustomerCollectionDistributionMethod::Equal;
    QHash<qint64, QString> m_fields;
    QString m_error;
    QVariantMap m_draft;
};
