#pragma once

#include "core/page_state.h"
#include "data/inventory_records.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <vector>

// The state behind a suppliers page (the spare parts' or the retail products'): one row per
// known supplier, built again after each reload and language change, and the three dialogs'
// writes. A derived state holds its feature's `operations` (watchOperations, then rebuild) and
// says where their suppliers are kept.
class SupplierDirectoryState : public PageState
{
    Q_OBJECT
    Q_PROPERTY(QVariantList suppliers READ suppliers NOTIFY suppliersChanged)

public:
    using PageState::PageState;
    QVariantList suppliers() const { return m_rows; }

    Q_INVOKABLE bool add(const QString& name, const QString& phone);
    Q_INVOKABLE bool save(const QString& newName, const QString& newPhone, const QString& currentName);
    Q_INVOKABLE bool remove(const QString& name);
    Q_INVOKABLE QString deleteQuestion(const QString& name) const;

Q_SIGNALS:
    void suppliersChanged();

protected:
    using PageState::tr;
    void rebuild() override;

    // The derived state's operations' suppliers: the rest is asked only while it has them.
    virtual bool hasOperations() const = 0;
    virtual std::vector<InventorySupplierProfile> knownSuppliers() const = 0;
    virtual bool addSupplier(const QString& name, const QString& phone) = 0;
    virtual bool saveSupplier(const QString& newName, const QString& newPhone, const QString& currentName) = 0;
    virtual bool removeSupplier(const QString& name) = 0;
    // Whether to remove `name`, in the words of the derived page.
    virtual QString removalQuestion(const QString& name) const = 0;

private:
    QVariantList m_rows;
};
