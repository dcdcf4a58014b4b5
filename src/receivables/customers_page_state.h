#pragma once

#include "data/ticket_records.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "receivables/customer_operations.h"

// The customer cards of the customers page, in name order, filtered by the operations'
// customerSearchQuery. The search keys are built once per reload and a query that extends the
// last one filters only the last result; a card's six figures come from the operations'
// per-reload index, read only for the rows the grid shows.
class CustomersListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The customers page's state owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        NameRole,
        PhoneRole,
        RepairsCountRole,
        PurchasesCountRole,
        ReceiptsCountRole,
        PaidTextRole,
        PurchasesTextRole,
        RemainingTextRole,
        IsDueRole,
    };

    explicit CustomersListModel(QObject* parent = nullptr);

    void setOperations(CustomerOperations* operations);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_shown.size()); }
    const CustomerModel& customerAt(int row) const;
    // Reads the lists again (after a reload) or only the query (a keystroke).
    void reload();
    void refilter();

Q_SIGNALS:
    void countChanged();

private:
    QPointer<CustomerOperations> m_operations;
    std::vector<CustomerModel> m_sorted;  // every customer, by name
    std::vector<QString> m_keys;          // their lower-case search keys
    std::vector<int> m_shown;             // indexes into m_sorted
    QString m_lastQuery;
};

// The state behind CustomersPage: the search, the cards, the delete confirmation.
class CustomersPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CustomerOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(CustomersListModel* customers READ customers CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    explicit CustomersPageState(QObject* parent = nullptr);

    CustomerOperations* operations() const { return m_operations; }
    void setOperations(CustomerOperations* operations);
    CustomersListModel* customers() const { return m_model; }
    QString query() const;
    void setQuery(const QString& query);
    bool isEmpty() const { return m_model->count() == 0; }

    // Grid geometry: 3 columns from 1340 wide, else 2; cells 3.35 or 2.75 times as wide as high.
    Q_INVOKABLE static int columnsForWidth(double width);
    Q_INVOKABLE static double cellAspectForWidth(double width);

    // The customer of a row as the pages open it ({customerId, name, phone}).
    Q_INVOKABLE QVariantMap customerAt(int row) const;
    // "Customer and all devices (n) will be deleted. Continue?" with every ticket that goes.
    Q_INVOKABLE QString deleteQuestion(int row) const;
    Q_INVOKABLE bool deleteCustomer(int row);

Q_SIGNALS:
    void operationsChanged();
    void queryChanged();
    void isEmptyChanged();

private:
    QPointer<CustomerOperations> m_operations;
    CustomersListModel* m_model;
    bool m_wasEmpty = true;
};
