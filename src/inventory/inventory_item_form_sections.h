#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class InventoryItemFormState;

// A part of the spare-part form's state that the page reads by section (`form.supplier.supplierName`).
// It holds no data of its own: it reads and writes the form's, and says `changed` when the
// form's signals for its values do.
class InventoryItemFormSection : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit InventoryItemFormSection(InventoryItemFormState& form);

Q_SIGNALS:
    void changed();

protected:
    InventoryItemFormState& m_form;
};

// The part's category: typed, or chosen from the saved ones.
class InventoryItemCategoryField : public InventoryItemFormSection
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)
    Q_PROPERTY(QStringList offeredCategories READ offeredCategories NOTIFY changed)
    Q_PROPERTY(bool useSavedCategory READ useSavedCategory WRITE setUseSavedCategory NOTIFY changed)
    Q_PROPERTY(int savedCategoryIndex READ savedCategoryIndex WRITE setSavedCategoryIndex NOTIFY changed)

public:
    explicit InventoryItemCategoryField(InventoryItemFormState& form);

    QString category() const;
    void setCategory(const QString& category);
    QStringList offeredCategories() const;
    bool useSavedCategory() const;
    // Segment 0 (saved) overwrites the text with the saved choice; segment 1 keeps the text,
    // or starts it from the saved choice when it is blank.
    void setUseSavedCategory(bool useSaved);
    // 0: "No category"; i: the (i-1)th offered name.
    int savedCategoryIndex() const;
    void setSavedCategoryIndex(int index);
};

// The part's supplier: typed, or chosen from the known ones.
class InventoryItemSupplierField : public InventoryItemFormSection
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString supplierName READ supplierName WRITE setSupplierName NOTIFY changed)
    Q_PROPERTY(QString supplierPhone READ supplierPhone WRITE setSupplierPhone NOTIFY changed)
    Q_PROPERTY(QString supplierError READ supplierError NOTIFY changed)
    Q_PROPERTY(QVariantList knownSuppliers READ knownSuppliers NOTIFY changed)

public:
    explicit InventoryItemSupplierField(InventoryItemFormState& form);

    QString supplierName() const;
    void setSupplierName(const QString& name);
    QString supplierPhone() const;
    void setSupplierPhone(const QString& phone);
    QString supplierError() const;
    QVariantList knownSuppliers() const;
    // The supplier chosen from the known ones: its name, and its phone unless it has none.
    Q_INVOKABLE void chooseSupplier(int index);
};
