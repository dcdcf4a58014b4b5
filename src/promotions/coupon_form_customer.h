#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class PromotionOperations;

// Whom a coupon is for: typed by hand or picked from the saved customers. Blank for a coupon
// anyone may use.
class CouponFormCustomer : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)

public:
    explicit CouponFormCustomer(QObject* parent = nullptr);

    // The operations whose saved customers the picker offers.
    void setOperations(PromotionOperations* operations) { m_operations = operations; }

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& phone() const { return m_phone; }
    void setPhone(const QString& phone);

    // A customer picked in the sheet, or the coupon's own as the form opens.
    Q_INVOKABLE void pick(const QString& name, const QString& phone);
    // Whether the workshop has saved customers to pick from.
    Q_INVOKABLE bool hasSaved() const;

Q_SIGNALS:
    void changed();

private:
    QPointer<PromotionOperations> m_operations;
    QString m_name;
    QString m_phone;
};
