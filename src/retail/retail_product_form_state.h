#pragma once

#include "core/page_state.h"
#include "data/retail_records.h"
#include "retail/retail_product_form_category.h"
#include "retail/retail_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The retail product form behind RetailProductFormPage: a new product (id 0) or an edit.
class RetailProductFormState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString sku MEMBER m_sku NOTIFY loaded)
    Q_PROPERTY(QString quantity READ quantity WRITE setQuantity NOTIFY fieldsChanged)
    Q_PROPERTY(QString minQuantity READ minQuantity WRITE setMinQuantity NOTIFY fieldsChanged)
    Q_PROPERTY(QString cost READ cost WRITE setCost NOTIFY fieldsChanged)
    Q_PROPERTY(QString sell READ sell WRITE setSell NOTIFY fieldsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY loaded)
    Q_PROPERTY(RetailProductFormCategory* category READ category CONSTANT)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString costError READ costError NOTIFY errorsChanged)
    Q_PROPERTY(QString sellError READ sellError NOTIFY errorsChanged)
    // Shown while the field holds anything but a whole number, and refused on save.
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY errorsChanged)
    Q_PROPERTY(QString minQuantityError READ minQuantityError NOTIFY errorsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit RetailProductFormState(QObject* parent = nullptr);

    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);

    Q_INVOKABLE void load(double productId);  // 0: a new product
    bool isEdit() const { return m_product.id.has_value(); }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString quantity() const { return m_quantity; }
    void setQuantity(const QString& quantity);
    QString minQuantity() const { return m_minQuantity; }
    void setMinQuantity(const QString& quantity);
    QString cost() const { return m_cost; }
    void setCost(const QString& cost);
    QString sell() const { return m_sell; }
    void setSell(const QString& sell);
    RetailProductFormCategory* category() const { return m_category; }
    QString nameError() const { return m_nameError; }
    QString costError() const { return m_costError; }
    QString sellError() const { return m_sellError; }
    QString quantityError() const { return m_quantityError; }
    QString minQuantityError() const { return m_minQuantityError; }
    bool saving() const { return m_saving; }

    // Checks the fields, then asks (codeConflict) when another product or spare part carries
    // the typed SKU; true when written (the page closes on `saved`).
    Q_INVOKABLE bool save();
    // The same after the cashier confirmed a shared code.
    Q_INVOKABLE bool saveConfirmed();

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void fieldsChanged();
    void errorsChanged();
    // A save was refused by the field checks; the page shows the first field in error.
    void refused();
    void savingChanged();
    void codeConflict(const QString& question);
    void saved();

private:
    // The category's drop-down speaks the form's language.
    friend class RetailProductFormCategory;

    bool validate();
    // After a field edit: the whole-number notes follow the text at once, and an error of a
    // refused save clears as soon as its field holds a valid value.
    void recheck();
    // The note of a quantity field; `opened` is its text when the form opened.
    QString quantityNote(const QString& text, const QString& opened) const;
    bool write();
    using PageState::tr;

    QPointer<RetailOperations> m_operations;
    RetailProductModel m_product;
    QString m_openedQuantity;
    QString m_name, m_sku, m_quantity, m_minQuantity, m_cost, m_sell, m_note;
    RetailProductFormCategory* m_category;
    QString m_nameError, m_costError, m_sellError, m_quantityError, m_minQuantityError;
    bool m_saving = false;
    bool m_done = false;
};
