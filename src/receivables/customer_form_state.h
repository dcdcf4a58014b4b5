#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "receivables/customer_operations.h"

// The state behind CustomerFormPage: a name and a phone, checked only when submitted, saved
// through saveCustomer. With a customer (edit mode) its stored phone is the one it had.
class CustomerFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CustomerOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY errorsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit CustomerFormState(QObject* parent = nullptr);

    CustomerOperations* operations() const { return m_operations; }
    void setOperations(CustomerOperations* operations);
    bool isEdit() const { return m_storedPhone.has_value(); }
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& phone() const { return m_phone; }
    void setPhone(const QString& phone);
    const QString& nameError() const { return m_nameError; }
    const QString& phoneError() const { return m_phoneError; }
    bool busy() const;

    // Edit mode for a stored customer (its name and phone as given); add mode without.
    Q_INVOKABLE void loadCustomer(const QString& name, const QString& phone);
    Q_INVOKABLE void loadNew();
    // False with "Required" under an empty field, or after saveCustomer refused (its message
    // said why); nothing happens while a save runs.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void nameChanged();
    void phoneChanged();
    void errorsChanged();
    // A save was refused by the field checks; the page shows the first field in error.
    void refused();
    void busyChanged();
    void saved();

private:
    QPointer<CustomerOperations> m_operations;
    std::optional<QString> m_storedPhone;
    QString m_name;
    QString m_phone;
    QString m_nameError;
    QString m_phoneError;
};
