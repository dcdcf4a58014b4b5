#pragma once

#include "inventory/part_form_state.h"

// The state behind InventoryDamageFormPage: one damaged part written off, either from stock
// (a spare part's units leave with the row) or, for a ticket that names a part of its own,
// that part (no stock moves). The summary follows every keystroke; checks run on Save.
class InventoryDamageFormState : public PartFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY textsChanged)
    Q_PROPERTY(QString unitCostText READ unitCostText WRITE setUnitCostText NOTIFY textsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY textsChanged)
    // 0: return to supplier, 1: workshop loss.
    Q_PROPERTY(int resolution READ resolution WRITE setResolution NOTIFY textsChanged)
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY modeChanged)
    Q_PROPERTY(bool canUseManualPart READ canUseManualPart NOTIFY modeChanged)
    Q_PROPERTY(bool canUseStock READ canUseStock NOTIFY modeChanged)
    Q_PROPERTY(bool manualMode READ manualMode NOTIFY modeChanged)
    Q_PROPERTY(QString manualPartName READ manualPartName NOTIFY modeChanged)
    Q_PROPERTY(QString manualPartDetail READ manualPartDetail NOTIFY modeChanged)
    Q_PROPERTY(QString linkedDeviceText READ linkedDeviceText NOTIFY modeChanged)
    Q_PROPERTY(QString availableText READ availableText NOTIFY selectionChanged)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY errorsChanged)
    Q_PROPERTY(QString unitCostError READ unitCostError NOTIFY errorsChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY summaryChanged)

public:
    explicit InventoryDamageFormState(QObject* parent = nullptr);

    // Starts the form for a part (0: none) and a ticket's row id (0: no ticket).
    Q_INVOKABLE void loadFor(double initialItemId, double deviceRowId);

    QString quantityText() const { return m_quantityText; }
    void setQuantityText(const QString& text);
    QString unitCostText() const { return m_unitCostText; }
    void setUnitCostText(const QString& text);
    int resolution() const { return m_resolution == InventoryDamageResolution::WorkshopLoss ? 1 : 0; }
    void setResolution(int resolution);
    bool hasDevice() const { return relatedDevice() != nullptr; }
    bool canUseManualPart() const;
    bool canUseStock() const;
    bool manualMode() const { return m_manualSelected && canUseManualPart(); }
    QString manualPartName() const;
    QString manualPartDetail() const;
    QString linkedDeviceText() const;
    QString availableText() const;
    QString quantityError() const { return m_quantityError; }
    QString unitCostError() const { return m_unitCostError; }
    QString totalText() const;

    // The ticket's own part as the source.
    Q_INVOKABLE void useManualDevicePart();
    // Stock as the source; a part still chosen stays, else the first one in stock.
    Q_INVOKABLE void useStock();

    qint64 effectiveQuantity() const;
    double effectiveUnitCost() const;
    double totalCost() const { return effectiveUnitCost() * double(effectiveQuantity()); }

    // The checks, then the damage; true when it was recorded (the page closes).
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void textsChanged();
    void modeChanged();
    void summaryChanged();

protected:
    const InventoryItemModel* initialItem(double initialItemId) const override;
    void applyItem(const InventoryItemModel& item, bool initial) override;
    void reset() override;
    using PageState::tr;

private:
    const DeviceModel* relatedDevice() const;
    double manualDeviceUnitCost() const;
    const InventoryItemModel* firstStockedOrAny() const;

    qint64 m_deviceRowId = 0;
    bool m_manualSelected = false;
    QString m_quantityText, m_unitCostText, m_note;
    InventoryDamageResolution m_resolution = InventoryDamageResolution::ReturnToSupplier;
    QString m_quantityError, m_unitCostError;
};
