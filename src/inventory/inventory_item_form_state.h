#pragma once

#include "core/page_state.h"
#include "inventory/inventory_item_form_sections.h"
#include "inventory/inventory_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state behind InventoryItemFormPage: the texts of a new or edited spare part, the
// saved-or-new category choice, the known suppliers, the checks made on save and the save.
class InventoryItemFormState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString sku MEMBER m_sku NOTIFY loaded)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY fieldsChanged)
    Q_PROPERTY(QString minQuantityText READ minQuantityText WRITE setMinQuantityText NOTIFY fieldsChanged)
    Q_PROPERTY(QString unitCostText READ unitCostText WRITE setUnitCostText NOTIFY fieldsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY loaded)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    // Shown while the field holds anything but a whole number (or an amount the store cannot
    // keep), and refused on save.
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY errorsChanged)
    Q_PROPERTY(QString minQuantityError READ minQuantityError NOTIFY errorsChanged)
    Q_PROPERTY(QString unitCostError READ unitCostError NOTIFY errorsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // The form's sections, each read by name (`form.supplier.supplierName`).
    Q_PROPERTY(InventoryItemCategoryField* categoryField READ categoryField CONSTANT)
    Q_PROPERTY(InventoryItemSupplierField* supplier READ supplier CONSTANT)

public:
    explicit InventoryItemFormState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    // 0: a new part.
    Q_INVOKABLE void load(double itemId);
    bool isEdit() const { return m_item.id.has_value(); }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString quantityText() const { return m_quantityText; }
    void setQuantityText(const QString& text);
    QString minQuantityText() const { return m_minQuantityText; }
    void setMinQuantityText(const QString& text);
    QString unitCostText() const { return m_unitCostText; }
    void setUnitCostText(const QString& text);
    QString nameError() const { return m_nameError; }
    QString quantityError() const { return m_quantityError; }
    QString minQuantityError() const { return m_minQuantityError; }
    QString unitCostError() const { return m_unitCostError; }
    bool saving() const { return m_saving; }
    InventoryItemCategoryField* categoryField() { return &m_categoryField; }
    InventoryItemSupplierField* supplier() { return &m_supplierField; }

    // The field checks, then the save; true when the part was written (the page closes).
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void fieldsChanged();
    // A save was refused by the field checks; the page shows the first field in error.
    void refused();
    void categoryChanged();
    void supplierChanged();
    void errorsChanged();
    void categoriesChanged();
    void savingChanged();
    void saved();

private:
    friend class InventoryItemCategoryField;
    friend class InventoryItemSupplierField;

    // The offered categories again, after a reload; they are the stored names, the same in
    // every language, so a language change leaves the list (and the field's choice) alone.
    void rebuild() override;
    void retranslate() override {}
    // The notes that follow the typed text at once (counts, the money bound); an error of a
    // refused save clears as soon as its field passes.
    void recheck();
    // The note of a count field; `stored` is the value the form opened with.
    QString countNote(const QString& text, qint64 stored) const;
    QString unitCostNote() const;
    using PageState::tr;

    QPointer<InventoryOperations> m_operations;
    InventoryItemModel m_item;
    QString m_name, m_sku, m_category, m_supplierName, m_supplierPhone;
    QString m_quantityText, m_minQuantityText, m_unitCostText, m_note;
    QString m_nameError, m_supplierError, m_quantityError, m_minQuantityError, m_unitCostError;
    QStringList m_offered;
    bool m_useSaved = false;
    QString m_selectedSaved;
    bool m_saving = false;
    InventoryItemCategoryField m_categoryField{*this};
    InventoryItemSupplierField m_supplierField{*this};
};
