#pragma once

#include "data/inventory_records.h"
#include "data/ticket_records.h"
#include "inventory/inventory_section.h"

#include <QtCore/QString>

#include <optional>

// The damaged parts: written off from stock or from the part a ticket names, the damage
// form's opening checks and the ticket details page's opener.
class InventoryDamages : private InventorySection
{
public:
    explicit InventoryDamages(InventoryOperations& operations) : InventorySection(operations) {}

    // A damage of a stocked part: its units leave stock with the row. `deviceId` below 1 or
    // none links no ticket. False, with its message and nothing written, for a refused check,
    // a part gone or stock that fell short in the store.
    bool addInventoryDamage(qint64 damagedAt, std::optional<qint64> deviceId, const QString& ticketId, qint64 itemId,
                            const QString& note, double unitCost, qint64 quantity, InventoryDamageResolution resolution);
    // A damage of the part a ticket names without a spare part behind it: no stock moves.
    bool addManualDeviceDamage(qint64 damagedAt, std::optional<qint64> deviceId, const QString& ticketId,
                               const QString& partName, const QString& note, double unitCost, qint64 quantity,
                               InventoryDamageResolution resolution);
    // The damage form's opening checks: false, with the notice shown, when there is nothing
    // to write off (no part loaded, or none in stock, and no part of the ticket).
    bool canOpenDamageForm(const DeviceModel* relatedDevice) const;
    // Whether the ticket names a part of its own the form can write off.
    static bool canUseManualDevicePart(const DeviceModel& device);
    // The loaded part a ticket's stocked part names point to (none for a manual part).
    const InventoryItemModel* matchDevicePart(const DeviceModel& device) const;
    const DeviceModel* deviceById(qint64 rowId) const;
    // The ticket details page's opener: the form for `device` with its matched part, asked of
    // whoever shows pages (the operations' damageFormRequested). False when the checks refused
    // it or nobody shows pages; otherwise damageFormClosed follows when the form closes.
    bool requestDeviceDamageForm(const DeviceModel& device);
    QString inventoryDamageResolutionLabel(InventoryDamageResolution resolution) const;
    double totalInventoryDamageLoss() const;
};
