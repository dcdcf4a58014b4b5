#pragma once

#include "inventory/part_form_state.h"

// The state behind InventoryPurchaseFormPage: a restocking purchase from a supplier. Choosing
// a part fills the supplier and the cost only where the fields are still empty.
class InventoryPurchaseFormState : public PartFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString supplierName READ supplierName WRITE setSupplierName NOTIFY textsChanged)
    Q_PROPERTY(QString supplierPhone READ supplierPhone WRITE setSupplierPhone NOTIFY textsChanged)
    Q_PROPERTY(QString invoiceNo MEMBER m_invoiceNo NOTIFY textsChanged)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY textsChanged)
    Q_PROPERTY(QString unitCostText READ unitCostText WRITE setUnitCostText NOTIFY textsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY textsChanged)
    Q_PROPERTY(QString supplierError READ supplierError NOTIFY errorsChanged)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY errorsChanged)
    Q_PROPERTY(QString unitCostError READ unitCostError NOTIFY errorsChanged)

public:
    explicit InventoryPurchaseFormState(QObject* parent = nullptr);

    QString supplierName() const { return m_supplierName; }
    void setSupplierName(const QString& name);
    QString supplierPhone() const { return m_supplierPhone; }
    void setSupplierPhone(const QString& phone);
    QString quantityText() const { return m_quantityText; }
    // Kept as typed; a text that is not a whole number shows its note at once.
    void setQuantityText(const QString& text);
    QString unitCostText() const { return m_unitCostText; }
    // Typed money is rewritten as the money fields show it ("1,250.5").
    void setUnitCostText(const QString& text);
    QString supplierError() const { return m_supplierError; }
    QString quantityError() const { return m_quantityError; }
    QString unitCostError() const { return m_unitCostError; }

    // The checks, then the purchase; true when it was recorded (the page closes). On false
    // every input stays for a correction.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void textsChanged();

protected:
    void applyItem(const InventoryItemModel& item, bool initial) override;
    void reset() override;
    using PageState::tr;

private:
    QString m_supplierName, m_supplierPhone, m_invoiceNo, m_quantityText, m_unitCostText, m_note;
    QString m_supplierError, m_quantityError, m_unitCostError;
};
