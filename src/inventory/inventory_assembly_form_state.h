#pragma once

#include "core/page_state.h"
#include "inventory/inventory_assembly_form_sections.h"
#include "inventory/inventory_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The state behind InventoryAssemblyFormPage: the final retail product, the spare parts with
// their quantity per produced unit, the produced quantity and the money fields, with the live
// figures and short-part marks as properties. An edit counts what reverting the stored
// assembly gives back as available. Field checks run when Save is pressed; a produced quantity
// that is not a whole number shows its note as it is typed.
class InventoryAssemblyFormState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InventoryOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool editMode READ editMode NOTIFY loaded)
    Q_PROPERTY(bool canReverse READ canReverse NOTIFY figuresChanged)
    Q_PROPERTY(QString finalName READ finalName WRITE setFinalName NOTIFY textsChanged)
    Q_PROPERTY(QString sku READ sku WRITE setSku NOTIFY textsChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY textsChanged)
    Q_PROPERTY(QString producedText READ producedText WRITE setProducedText NOTIFY textsChanged)
    Q_PROPERTY(QString extraCostText READ extraCostText WRITE setExtraCostText NOTIFY textsChanged)
    Q_PROPERTY(QString sellPriceText READ sellPriceText WRITE setSellPriceText NOTIFY textsChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY textsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString producedError READ producedError NOTIFY errorsChanged)
    Q_PROPERTY(QString extraCostError READ extraCostError NOTIFY errorsChanged)
    Q_PROPERTY(QString sellPriceError READ sellPriceError NOTIFY errorsChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY figuresChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY figuresChanged)
    // The form's sections, each read by name (`form.figures.unitCostText`).
    Q_PROPERTY(InventoryAssemblyProduct* product READ product CONSTANT)
    Q_PROPERTY(InventoryAssemblyComponents* components READ components CONSTANT)
    Q_PROPERTY(InventoryAssemblyFigures* figures READ figures CONSTANT)

public:
    static constexpr qint64 kMaxPerUnit = 999;

    explicit InventoryAssemblyFormState(QObject* parent = nullptr);

    InventoryOperations* operations() const { return m_operations; }
    void setOperations(InventoryOperations* operations);
    // Starts the form: empty for 0, else the stored assembly with that id.
    Q_INVOKABLE void load(double assemblyId);

    bool editMode() const { return m_stored.has_value(); }
    bool canReverse() const;
    QString finalName() const { return m_finalName; }
    void setFinalName(const QString& v);
    QString sku() const { return m_sku; }
    void setSku(const QString& v);
    QString category() const { return m_category; }
    void setCategory(const QString& v);
    QString producedText() const { return m_producedText; }
    void setProducedText(const QString& v);
    QString extraCostText() const { return m_extraCostText; }
    void setExtraCostText(const QString& v);
    QString sellPriceText() const { return m_sellPriceText; }
    void setSellPriceText(const QString& v);
    QString note() const { return m_note; }
    void setNote(const QString& v);
    QString nameError() const { return m_nameError; }
    QString producedError() const { return m_producedError; }
    QString extraCostError() const { return m_extraCostError; }
    QString sellPriceError() const { return m_sellPriceError; }

    InventoryAssemblyProduct* product() { return &m_productSection; }
    InventoryAssemblyComponents* components() { return &m_componentsSection; }
    const InventoryAssemblyComponents* components() const { return &m_componentsSection; }
    InventoryAssemblyFigures* figures() { return &m_figuresSection; }
    const InventoryAssemblyFigures* figures() const { return &m_figuresSection; }

    bool canSave() const;
    bool saving() const { return m_saving; }

    // The checks, then the write; true when stored (the page closes).
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void productChanged();
    void textsChanged();
    void errorsChanged();
    void figuresChanged();
    void saved();

private:
    friend class InventoryAssemblyFormSection;
    friend class InventoryAssemblyProduct;
    friend class InventoryAssemblyComponents;
    friend class InventoryAssemblyFigures;

    struct Entry
    {
        InventoryItemModel item;
        qint64 perUnit = 1;
    };
    using PageState::tr;
    void retranslate() override;
    QString money(double amount) const;
    // The note of a produced quantity that is not a whole number.
    QString wholeNumberNote() const;
    void setSaving(bool saving);

    QPointer<InventoryOperations> m_operations;
    std::optional<InventoryAssemblyModel> m_stored;
    std::optional<RetailProductModel> m_product;
    std::vector<Entry> m_entries;
    QString m_finalName, m_sku, m_category, m_producedText, m_extraCostText, m_sellPriceText, m_note;
    QString m_nameError, m_producedError, m_extraCostError, m_sellPriceError;
    bool m_saving = false;
    // Set once a save has written: a second press can never assemble again.
    bool m_done = false;
    InventoryAssemblyProduct m_productSection{*this};
    InventoryAssemblyComponents m_componentsSection{*this};
    InventoryAssemblyFigures m_figuresSection{*this};
};
