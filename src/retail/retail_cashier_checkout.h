#pragma once

#include "data/retail_records.h"
#include "retail/retail_operations.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class RetailCashierState;

// The checkout sheet's inputs: the customer, the discount typed or taken from a coupon, the
// amount paid now and the notes. They stay as typed while the sheet is shut and go with the
// sale once it is recorded.
class RetailCashierCheckout : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName NOTIFY changed)
    Q_PROPERTY(QString customerPhone READ customerPhone WRITE setCustomerPhone NOTIFY changed)
    Q_PROPERTY(QString discountInput READ discountInput WRITE setDiscountInput NOTIFY changed)
    Q_PROPERTY(bool percentMode READ percentMode WRITE setPercentMode NOTIFY changed)
    Q_PROPERTY(QString paidInput READ paidInput WRITE setPaidInput NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(QVariantMap couponOffer READ couponOffer NOTIFY changed)
    Q_PROPERTY(bool hasCouponOffer READ hasCouponOffer NOTIFY changed)

public:
    RetailCashierCheckout(RetailCashierState& cashier, QObject* parent);

    QString customerName() const { return m_customerName; }
    void setCustomerName(const QString& name);
    QString customerPhone() const { return m_customerPhone; }
    void setCustomerPhone(const QString& phone);
    QString discountInput() const { return m_discountInput; }
    void setDiscountInput(const QString& text);
    bool percentMode() const { return m_percentMode; }
    void setPercentMode(bool percent);
    QString paidInput() const { return m_paidInput; }
    void setPaidInput(const QString& text);
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes);
    std::optional<RetailCouponOffer> currentCouponOffer() const;
    QVariantMap couponOffer() const;
    bool hasCouponOffer() const;
    std::optional<qint64> appliedCouponId() const { return m_appliedCouponId; }

    Q_INVOKABLE void applyCouponOffer();
    Q_INVOKABLE void ignoreCouponOffer();
    // False with a notice when there are no saved customers: the picker stays shut.
    Q_INVOKABLE bool canPickCustomer();
    Q_INVOKABLE void pickCustomer(const QString& name, const QString& phone);

Q_SIGNALS:
    void changed();

private:
    // The cashier keeps the applied coupon in step with the cart and clears the sheet after a sale.
    friend class RetailCashierState;

    // These inputs changed, and with them the figures.
    void changedWithFigures();
    void customerChanged();
    void syncAppliedCoupon();
    std::optional<DiscountCouponModel> appliedCoupon() const;
    void clear();

    RetailCashierState& m_cashier;
    QString m_customerName;
    QString m_customerPhone;
    QString m_discountInput;
    bool m_percentMode = false;
    QString m_paidInput;
    QString m_notes;
    std::optional<qint64> m_appliedCouponId;
    QSet<qint64> m_ignoredCouponIds;
};
