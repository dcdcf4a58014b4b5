#pragma once

#include "inventory/part_form_state.h"

// The state behind InventorySaleFormPage: a sale of a spare part from stock to a buyer, with
// the live summary of what it is worth, what is paid now and what stays owed.
class InventorySaleFormState : public PartFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString buyerName MEMBER m_buyerName NOTIFY textsChanged)
    Q_PROPERTY(QString buyerPhone MEMBER m_buyerPhone NOTIFY textsChanged)
    Q_PROPERTY(QString invoiceNo MEMBER m_invoiceNo NOTIFY textsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY textsChanged)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY textsChanged)
    Q_PROPERTY(QString unitCostText READ unitCostText WRITE setUnitCostText NOTIFY textsChanged)
    Q_PROPERTY(QString profitText READ profitText WRITE setProfitText NOTIFY textsChanged)
    Q_PROPERTY(QString paidText READ paidText WRITE setPaidText NOTIFY textsChanged)
    Q_PROPERTY(bool addProfit READ addProfit WRITE setAddProfit NOTIFY textsChanged)
    Q_PROPERTY(QString availableText READ availableText NOTIFY selectionChanged)
    Q_PROPERTY(QString buyerError READ buyerError NOTIFY errorsChanged)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY errorsChanged)
    Q_PROPERTY(QString unitCostError READ unitCostError NOTIFY errorsChanged)
    Q_PROPERTY(QString profitError READ profitError NOTIFY errorsChanged)
    Q_PROPERTY(QString paidError READ paidError NOTIFY errorsChanged)
    // The summary, redrawn on every keystroke in the figures.
    Q_PROPERTY(QString sellPriceText READ sellPriceText NOTIFY summaryChanged)
    Q_PROPERTY(QString totalCostText READ totalCostText NOTIFY summaryChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY summaryChanged)
    Q_PROPERTY(QString paidNowText READ paidNowText NOTIFY summaryChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY summaryChanged)
    Q_PROPERTY(bool remainingIsDebt READ remainingIsDebt NOTIFY summaryChanged)
    Q_PROPERTY(QString totalProfitText READ totalProfitText NOTIFY summaryChanged)
    Q_PROPERTY(bool profitPositive READ profitPositive NOTIFY summaryChanged)

public:
    explicit InventorySaleFormState(QObject* parent = nullptr);

    QString quantityText() const { return m_quantityText; }
    void setQuantityText(const QString& text);
    QString unitCostText() const { return m_unitCostText; }
    void setUnitCostText(const QString& text);
    QString profitText() const { return m_profitText; }
    void setProfitText(const QString& text);
    QString paidText() const { return m_paidText; }
    void setPaidText(const QString& text);
    bool addProfit() const { return m_addProfit; }
    // Off hides the profit field and sells at cost; the typed profit is kept for later.
    void setAddProfit(bool on);
    QString availableText() const;
    QString buyerError() const { return m_buyerError; }
    QString quantityError() const { return m_quantityError; }
    QString unitCostError() const { return m_unitCostError; }
    QString profitError() const { return m_profitError; }
    QString paidError() const { return m_paidError; }

    // The live figures, unrounded; the stored ones are rounded by the sale.
    qint64 effectiveQuantity() const;
    double effectiveUnitCost() const;
    double effectiveProfitPerUnit() const;
    double sellUnitPrice() const { return effectiveUnitCost() + effectiveProfitPerUnit(); }
    double totalCost() const { return effectiveUnitCost() * double(effectiveQuantity()); }
    double totalAmount() const { return sellUnitPrice() * double(effectiveQuantity()); }
    // An empty paid field is a full payment; an unreadable one is -1.
    double effectivePaidAmount() const;
    double remainingCreditAmount() const;

    QString sellPriceText() const;
    QString totalCostText() const;
    QString totalText() const;
    QString paidNowText() const;
    QString remainingText() const;
    bool remainingIsDebt() const { return remainingCreditAmount() > 0.001; }
    QString totalProfitText() const;
    bool profitPositive() const { return totalAmount() - totalCost() > 0; }

    // The checks, then the sale; true when it was recorded (the page closes).
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void textsChanged();
    void summaryChanged();

protected:
    void applyItem(const InventoryItemModel& item, bool initial) override;
    void reset() override;
    using PageState::tr;

private:
    QString money(double amount) const;

    QString m_buyerName, m_buyerPhone, m_invoiceNo, m_note;
    QString m_quantityText, m_unitCostText, m_profitText, m_paidText;
    bool m_addProfit = false;
    QString m_buyerError, m_quantityError, m_unitCostError, m_profitError, m_paidError;
};
