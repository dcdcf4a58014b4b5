#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <QtCore/QVariantList>

#include <optional>
#include <vector>

// The spare part of the repair: typed by hand (a name and a cost) or chosen from the stock.
class DeviceFormParts : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool usesInventoryPart READ usesInventoryPart WRITE setUsesInventoryPart NOTIFY changed)
    Q_PROPERTY(QString partName READ partName WRITE setPartName NOTIFY changed)
    Q_PROPERTY(QString partCost READ partCost WRITE setPartCost NOTIFY changed)
    Q_PROPERTY(QVariantList selectedInventoryItemIds READ selectedInventoryItemIdList NOTIFY changed)
    Q_PROPERTY(QVariantList selectedItems READ selectedItems NOTIFY changed)
    Q_PROPERTY(QString appliedCostText READ appliedCostText NOTIFY changed)
    // Whether the workshop holds any stock item; the picker is offered by it.
    Q_PROPERTY(bool hasInventoryItems READ hasInventoryItems NOTIFY changed)

public:
    explicit DeviceFormParts(DeviceFormState& form);

    // An edited ticket starts with the stock items its part name names, whatever its part mode.
    void load(const std::optional<DeviceModel>& device);
    // The part fields of the record the submit saves.
    void fillRecord(DeviceModel& record) const;

    bool usesInventoryPart() const { return m_usesInventoryPart; }
    // false: the manual cost chip; true: the from-inventory chip.
    void setUsesInventoryPart(bool fromInventory);
    const QString& partName() const { return m_partName; }
    void setPartName(const QString& value);
    const QString& partCost() const { return m_partCost; }
    void setPartCost(const QString& value);

    const std::vector<qint64>& selectedInventoryItemIds() const { return m_selectedInventoryItemIds; }
    QVariantList selectedInventoryItemIdList() const;
    std::vector<InventoryItemModel> selectedInventoryItemModels() const;
    // The unit costs above 0 of the chosen items, summed.
    double selectedUnitCostSum() const;
    Q_INVOKABLE void applyInventoryPartSelections(const QVariantList& ids);
    void applyInventoryPartSelections(const std::vector<qint64>& ids);
    Q_INVOKABLE void clearInventoryPartSelection() { applyInventoryPartSelections(std::vector<qint64>{}); }
    // Before the picker opens: false (and its notice) when the stock list is empty.
    Q_INVOKABLE bool canPickInventoryParts();
    QVariantList selectedItems() const;
    QString appliedCostText() const;
    bool hasInventoryItems() const;

private:
    QString m_partName;
    QString m_partCost;
    bool m_usesInventoryPart = false;
    std::vector<qint64> m_selectedInventoryItemIds;
};
