#pragma once

#include "data/record_rows.h"
#include "data/ticket_records.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <span>
#include <vector>

// The saved customers a search lists: the query (trimmed, lower-cased) found in the name, a
// blank and the phone; by name, comparing character codes.
std::vector<CustomerModel> filterPickerCustomers(RecordSpan<CustomerModel> customers, const QString& query);

// The state of the saved-customer sheet every form opens: a copy of the customers taken when
// it opens (customers saved meanwhile show at the next opening) and its own search.
class CustomerPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit CustomerPickerState(QObject* parent = nullptr);

    // Starts a picking over the workshop's saved customers with an empty search.
    Q_INVOKABLE void openWithWorkshopCustomers();
    void open(std::vector<CustomerModel> customers);
    // Taking a customer from the system's address book: this platform has none, so a notice
    // says so and nothing is picked.
    Q_INVOKABLE void pickContactFromAddressBook();

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const;

Q_SIGNALS:
    void changed();

private:
    std::vector<CustomerModel> m_customers;
    QString m_query;
};
