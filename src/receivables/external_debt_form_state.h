#pragma once

#include "receivables/debt_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

// Behind ExternalDebtFormPage: the five fields of a new or edited external debt, what is paid
// and remaining on an edited one with its four latest payments, save and delete.
class ExternalDebtFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DebtOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString creditorName MEMBER m_name NOTIFY loaded)
    Q_PROPERTY(QString creditorPhone MEMBER m_phone NOTIFY loaded)
    Q_PROPERTY(QString debtTitle MEMBER m_title NOTIFY loaded)
    Q_PROPERTY(QString amountText MEMBER m_amount NOTIFY loaded)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY loaded)
    Q_PROPERTY(QString paidText READ paidText NOTIFY loaded)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY loaded)
    // date, amount of the four newest payments.
    Q_PROPERTY(QVariantList latestPayments READ latestPayments NOTIFY loaded)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit ExternalDebtFormState(QObject* parent = nullptr);

    DebtOperations* operations() const { return m_operations; }
    void setOperations(DebtOperations* operations);
    bool isEdit() const { return m_debt.id.has_value(); }
    QString paidText() const { return m_paidText; }
    QString remainingText() const { return m_remainingText; }
    QVariantList latestPayments() const { return m_payments; }
    bool saving() const { return m_saving; }

    // 0: a new debt.
    Q_INVOKABLE void load(double debtId);
    // True when stored; the page then closes. False keeps every field.
    Q_INVOKABLE bool save();
    Q_INVOKABLE bool deleteDebt();

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void savingChanged();

private:
    QPointer<DebtOperations> m_operations;
    ExternalDebtModel m_debt;
    QString m_name;
    QString m_phone;
    QString m_title;
    QString m_amount;
    QString m_note;
    QString m_paidText;
    QString m_remainingText;
    QVariantList m_payments;
    bool m_saving = false;
};
