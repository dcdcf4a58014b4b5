#pragma once

#include "core/page_state.h"
#include "retail/retail_operations.h"

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state behind RetailSupplierPurchaseFormPage: a restocking purchase of one retail
// product. It starts from the product and its latest purchase; choosing another product fills
// only the fields still empty (or a unit cost of 0); the checks run when Save is pressed.
class RetailPurchaseFormState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    // [{id, text}] of every product with an id, by name without regard to case.
    Q_PROPERTY(QVariantList productChoices READ productChoices NOTIFY choicesChanged)
    Q_PROPERTY(int productIndex READ productIndex NOTIFY selectionChanged)
    Q_PROPERTY(double selectedProductId READ selectedProductId NOTIFY selectionChanged)
    Q_PROPERTY(QString supplierName READ supplierName WRITE setSupplierName NOTIFY textsChanged)
    Q_PROPERTY(QString supplierPhone READ supplierPhone WRITE setSupplierPhone NOTIFY textsChanged)
    Q_PROPERTY(QString invoiceNo MEMBER m_invoiceNo NOTIFY textsChanged)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY textsChanged)
    Q_PROPERTY(QString unitCostText READ unitCostText WRITE setUnitCostText NOTIFY textsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY textsChanged)
    Q_PROPERTY(QString productError READ productError NOTIFY errorsChanged)
    Q_PROPERTY(QString supplierError READ supplierError NOTIFY errorsChanged)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY errorsChanged)
    Q_PROPERTY(QString unitCostError READ unitCostError NOTIFY errorsChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(QString dateIso READ dateIso NOTIFY dateChanged)
    Q_PROPERTY(int firstYear READ firstYear CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // The known suppliers for the saved-supplier sheet: [{name, phone, phoneText, usageCount}].
    Q_PROPERTY(QVariantList suppliers READ suppliers NOTIFY choicesChanged)

public:
    explicit RetailPurchaseFormState(QObject* parent = nullptr);

    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);
    // Starts the form: the product `initialProductId` when loaded, else the first loaded
    // product (the list is newest update first); the day is today.
    Q_INVOKABLE void load(double initialProductId);

    QVariantList productChoices() const { return m_choices; }
    int productIndex() const;
    double selectedProductId() const { return m_selectedId ? double(*m_selectedId) : 0.0; }
    QString supplierName() const { return m_supplierName; }
    void setSupplierName(const QString& name);
    QString supplierPhone() const { return m_supplierPhone; }
    void setSupplierPhone(const QString& phone);
    QString invoiceNo() const { return m_invoiceNo; }
    QString quantityText() const { return m_quantityText; }
    // Kept as typed; a text that is not a whole number shows its note at once.
    void setQuantityText(const QString& text);
    QString unitCostText() const { return m_unitCostText; }
    // Typed money is rewritten as the money fields show it.
    void setUnitCostText(const QString& text);
    QString note() const { return m_note; }
    QString productError() const { return m_productError; }
    QString supplierError() const { return m_supplierError; }
    QString quantityError() const { return m_quantityError; }
    QString unitCostError() const { return m_unitCostError; }
    QString dateText() const;
    QString dateIso() const { return m_day.toString(Qt::ISODate); }
    int firstYear() const;
    bool saving() const { return m_saving; }
    QVariantList suppliers() const { return m_suppliers; }

    // Another product chosen in the product field (an unknown id: nothing happens).
    Q_INVOKABLE void pickProduct(double productId);
    // True when the supplier sheet may open; otherwise the notice says there is none.
    Q_INVOKABLE bool canPickSupplier() const;
    // A supplier of the sheet: its name, and its phone unless that is blank.
    Q_INVOKABLE void pickSupplier(int index);
    Q_INVOKABLE void pickDay(int year, int month, int day);
    // The checks, then the purchase; true when it was recorded (the page closes). On false
    // every input stays.
    Q_INVOKABLE bool save();

    // The chosen day at the present hour and minute, local time.
    qint64 chosenTimeMs() const;

Q_SIGNALS:
    void operationsChanged();
    void choicesChanged();
    void selectionChanged();
    void textsChanged();
    void errorsChanged();
    void dateChanged();
    void savingChanged();
    void saved();

private:
    using PageState::tr;
    // The choices show the current stock; a product deleted meanwhile leaves the field.
    void rebuild() override;
    void retranslate() override;
    // The note of a quantity that is not a whole number.
    QString wholeNumberNote() const;
    const RetailProductModel* selectedProduct() const;
    void rebuildChoices();
    void applyProduct(const RetailProductModel& product, bool initial);
    void setSaving(bool saving);

    QPointer<RetailOperations> m_operations;
    QVariantList m_choices;
    QVariantList m_suppliers;
    std::optional<qint64> m_selectedId;
    QString m_supplierName, m_supplierPhone, m_invoiceNo, m_quantityText, m_unitCostText, m_note;
    QString m_productError, m_supplierError, m_quantityError, m_unitCostError;
    QDate m_day;
    bool m_saving = false;
    bool m_done = false;
};
