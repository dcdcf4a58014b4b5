#pragma once

#include "data/inventory_records.h"
#include "data/ticket_records.h"
#include "technicians/technician_directory.h"

#include <QtCore/QHash>

#include <optional>
#include <vector>

// How each known technician is doing: tickets received, delivered, in work and past their
// slot, money paid and still owed on them, parts cost and the profit of the delivered ones.
struct TechnicianPerformanceSummary
{
    TechnicianProfile profile;                     // usageCount: the technician's tickets
    std::vector<DeviceModel> technicianDevices;    // most recently updated first
    int activeCount = 0;                           // neither Delivered nor Not repaired
    int deliveredCount = 0;
    int overdueCount = 0;                          // slot ended while diagnosing or repairing
    double paidTotal = 0.0;                        // money, rounded to the cent
    double remainingTotal = 0.0;                   // overpaid tickets count 0
    double partsCostTotal = 0.0;
    double deliveredProfit = 0.0;                  // may be below 0

    // Delivered of all tickets; 0 without tickets.
    double completionRate() const;
};

// The tickets of every technician and the payments and damaged parts of every ticket, grouped
// once per reload of their lists, so that the summaries read each ticket's own rows only.
class TechnicianPerformanceIndex
{
public:
    void rebuild(const std::vector<DeviceModel>& devices, const std::vector<DevicePaymentModel>& payments,
                 const std::vector<InventoryDamageModel>& damages);

    // The tickets whose trimmed, lower-cased technician equals the name's; latest update
    // first, then latest creation.
    std::vector<DeviceModel> devicesForTechnician(const QString& name) const;
    TechnicianPerformanceSummary performanceFor(const TechnicianProfile& profile, qint64 nowMs) const;
    // One summary per known technician, in that list's order.
    std::vector<TechnicianPerformanceSummary> summaries(const std::vector<TechnicianProfile>& known, qint64 nowMs) const;

    const std::vector<DevicePaymentModel>& paymentsOf(std::optional<qint64> deviceId) const;
    const std::vector<InventoryDamageModel>& damagesOf(std::optional<qint64> deviceId) const;

private:
    std::vector<DeviceModel> m_devices;
    QHash<QString, std::vector<size_t>> m_byTechnician;  // positions, in summary order
    QHash<qint64, std::vector<DevicePaymentModel>> m_payments;
    QHash<qint64, std::vector<InventoryDamageModel>> m_damages;
};
