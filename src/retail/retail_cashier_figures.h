#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class RetailCashierState;

// The cashier's money as the cart and the checkout's inputs stand: the totals, the discount,
// what is paid now and what stays owed, the profit. Worked out at each read; nothing is kept.
class RetailCashierFigures : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int cartItemsCount READ cartItemsCount NOTIFY changed)
    Q_PROPERTY(bool cartEmpty READ cartEmpty NOTIFY changed)
    Q_PROPERTY(QString cartTotalText READ cartTotalText NOTIFY changed)
    Q_PROPERTY(QString subtotalText READ subtotalText NOTIFY changed)
    Q_PROPERTY(QString discountLabel READ discountLabel NOTIFY changed)
    Q_PROPERTY(QString discountAmountText READ discountAmountText NOTIFY changed)
    Q_PROPERTY(QString paidNowText READ paidNowText NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(bool hasRemainingDebt READ hasRemainingDebt NOTIFY changed)
    Q_PROPERTY(QString profitText READ profitText NOTIFY changed)
    Q_PROPERTY(bool profitNegative READ profitNegative NOTIFY changed)

public:
    // Amounts closer than this are the same amount.
    static constexpr double kEpsilon = 0.001;

    RetailCashierFigures(RetailCashierState& cashier, QObject* parent);

    int cartItemsCount() const;
    bool cartEmpty() const;
    double cartSubtotal() const;
    double cartCostTotal() const;
    double discountValue() const;
    double cartFinalTotal() const;
    double cartProfit() const;
    double effectivePaidAmount() const;  // -1 when the typed text is not a number
    double remainingCreditAmount() const;
    QString cartTotalText() const;
    QString subtotalText() const;
    QString discountLabel() const;
    QString discountAmountText() const;
    QString paidNowText() const;
    QString remainingText() const;
    bool hasRemainingDebt() const;
    QString profitText() const;
    bool profitNegative() const;

Q_SIGNALS:
    void changed();

private:
    QString money(double amount) const;

    RetailCashierState& m_cashier;
};
