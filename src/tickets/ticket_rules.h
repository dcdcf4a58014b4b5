#pragma once

#include "data/ticket_records.h"

#include <QtCore/QString>
#include <QtGui/QRgb>

#include <vector>

// Read-only rules about tickets that every screen, receipt and report shares. They read the
// ticket and the in-memory lists they are given and never the store.

struct TextPair
{
    QString ar;
    QString en;
};

constexpr qint64 kTechnicianAgendaLookBackMs = 172'800'000;  // 48 hours
constexpr qint64 kMsPerDay = 86'400'000;

// A ticket is open while it is neither Delivered (3) nor Not repaired (4); unknown codes are open.
bool isDeviceOpen(qint64 status);
TextPair deviceStatusLabel(qint64 status);
QRgb deviceStatusColor(qint64 status);
// The lock type of a ticket: 1 Pattern, 2 Passcode, anything else or none Unspecified.
TextPair deviceLockTypeLabel(std::optional<qint64> lockType);
// The power state at intake: 0 Not Working, 1 Working, any other code Unspecified.
TextPair intakePowerStateLabel(qint64 state);

// Money on one ticket, in the currency's main unit; nothing is rounded.
double paymentTotalForDevice(std::optional<qint64> deviceId, const std::vector<DevicePaymentModel>& payments);
double totalPaidForDevice(const DeviceModel& device, const std::vector<DevicePaymentModel>& payments);
double remainingForDevice(const DeviceModel& device, const std::vector<DevicePaymentModel>& payments);

// Open and more than 5 whole days old at `nowMs`.
bool isDeviceOverdue(const DeviceModel& device, qint64 nowMs);
// Open with a technician slot on the local calendar day of `nowMs`.
bool isDeviceScheduledToday(const DeviceModel& device, qint64 nowMs);
bool hasTechnician(const DeviceModel& device);

// The open tickets with a technician slot no earlier than 48 hours before `nowMs`, earliest
// slot first (tickets with the same slot keep their list order).
std::vector<DeviceModel> upcomingTechnicianTasks(const std::vector<DeviceModel>& devices, qint64 nowMs);

// Warranties: they count as active or expired only once the device was delivered.
bool hasWarranty(const DeviceModel& device);
bool isWarrantyActive(const DeviceModel& device, qint64 nowMs);
qint64 warrantyDaysLeft(const DeviceModel& device, qint64 nowMs);
bool isWarrantyExpiringSoon(const DeviceModel& device, qint64 nowMs);
bool isWarrantyExpired(const DeviceModel& device, qint64 nowMs);
int warrantyTotalCount(const std::vector<DeviceModel>& devices);
int warrantyExpiredCount(const std::vector<DeviceModel>& devices, qint64 nowMs);
int warrantyExpiringSoonCount(const std::vector<DeviceModel>& devices, qint64 nowMs);
