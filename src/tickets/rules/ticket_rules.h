#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/ticket_paid_sums.h"
#include "data/ticket_records.h"

#include <QtCore/QString>
#include <QtGui/QRgb>

#include <span>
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
// 1 pattern, 2 passcode; anything else (or none) is unspecified.
TextPair deviceLockTypeLabel(std::optional<qint64> code);
// 1 working, 0 not working; anything else (or none) is unspecified.
TextPair intakePowerStateLabel(std::optional<qint64> code);

// Money on one ticket, in the currency's main unit; nothing is rounded.
double paymentTotalForDevice(std::optional<qint64> deviceId, RecordSpan<DevicePaymentModel> payments);
double totalPaidForDevice(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments);
double remainingForDevice(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments);
// The same over the payments summed per ticket.
double totalPaidFromSums(const DeviceModel& device, const TicketPaidSums& paid);
double remainingFromSums(const DeviceModel& device, const TicketPaidSums& paid);
// The ticket's payments, newest first; none for a ticket not yet stored.
std::vector<DevicePaymentModel> paymentsForDevice(std::optional<qint64> deviceId,
                                                  RecordSpan<DevicePaymentModel> payments);
// The ticket's damaged parts, newest first, then the higher row id first.
std::vector<InventoryDamageModel> damagesForDevice(std::optional<qint64> deviceId,
                                                   RecordSpan<InventoryDamageModel> damages);
// What the workshop lost on the ticket's damaged parts (returns to the supplier cost nothing).
double deviceDamageLoss(const DeviceModel& device, RecordSpan<InventoryDamageModel> damages);
// Paid so far less the part cost (none counts 0); not rounded.
double deviceGrossProfit(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments);
double grossProfitFromSums(const DeviceModel& device, const TicketPaidSums& paid);
// Paid so far less the part cost, less the damage loss.
double deviceNetProfit(const DeviceModel& device, RecordSpan<DevicePaymentModel> payments,
                       RecordSpan<InventoryDamageModel> damages);
double netProfitFromSums(const DeviceModel& device, const TicketPaidSums& paid, RecordSpan<InventoryDamageModel> damages);

// The warranty of N days counted from the received day as day 1 ends at the last millisecond
// of the N-th calendar day (local time); none for N below 1. Counted in calendar days, so a
// clock change inside the warranty does not move the end by an hour.
std::optional<qint64> warrantyUntilFromDays(qint64 createdAtMs, qint64 days);
// The number of days an end reads back as: calendar days from the received day to the end's
// day, counting both, at least 1.
qint64 warrantyDaysFromUntil(qint64 createdAtMs, qint64 warrantyUntilMs);
// The technician's slot runs from the start of the received day to the end of the expected
// delivery day: whole minutes, none when not above 0.
std::optional<qint64> technicianDurationMinutes(qint64 createdAtMs, std::optional<qint64> expectedDeliveryMs);
// Local midnight of the calendar day of `ms`.
qint64 startOfLocalDayMs(qint64 ms);

// Open and more than 5 whole days old at `nowMs`.
bool isDeviceOverdue(const DeviceModel& device, qint64 nowMs);
// Open with a technician slot on the local calendar day of `nowMs`.
bool isDeviceScheduledToday(const DeviceModel& device, qint64 nowMs);
// The local calendar day that holds `nowMs`, as the instants from `startMs` up to (not
// including) `endMs`: worked out once for a walk over many tickets.
struct LocalDaySpan
{
    qint64 startMs = 0;
    qint64 endMs = 0;
};
LocalDaySpan localDaySpanOf(qint64 nowMs);
// Open with a technician slot within `day`.
bool isDeviceScheduledWithin(const DeviceModel& device, const LocalDaySpan& day);
bool hasTechnician(const DeviceModel& device);

// The open tickets with a technician slot no earlier than 48 hours before `nowMs`, earliest
// slot first (tickets with the same slot keep their list order).
std::vector<DeviceModel> upcomingTechnicianTasks(RecordSpan<DeviceModel> devices, qint64 nowMs);

// Warranties: they count as active or expired only once the device was delivered.
bool hasWarranty(const DeviceModel& device);
bool isWarrantyActive(const DeviceModel& device, qint64 nowMs);
qint64 warrantyDaysLeft(const DeviceModel& device, qint64 nowMs);
bool isWarrantyExpiringSoon(const DeviceModel& device, qint64 nowMs);
bool isWarrantyExpired(const DeviceModel& device, qint64 nowMs);
int warrantyTotalCount(RecordSpan<DeviceModel> devices);
int warrantyExpiredCount(RecordSpan<DeviceModel> devices, qint64 nowMs);
int warrantyExpiringSoonCount(RecordSpan<DeviceModel> devices, qint64 nowMs);
// Those expiring soon and those expired together (the warranties' badge), in one walk.
int warrantiesNeedingAttentionCount(RecordSpan<DeviceModel> devices, qint64 nowMs);
// The warranty's state as the warranties list names it.
TextPair warrantyStatusLabel(const DeviceModel& device, qint64 nowMs);
// The list opens with the warranties about to end (0), then the running ones (1), those of
// devices not delivered yet (2), and the ended ones (3).
int warrantySortGroup(const DeviceModel& device, qint64 nowMs);
// Earliest end first in groups 0 to 2, the most recently ended first in group 3, then the
// most recently updated first.
bool warrantyOrderLess(const DeviceModel& a, const DeviceModel& b, qint64 nowMs);

// The warranties list's four views; Active includes the warranties about to end.
enum class WarrantyView { All, Active, ExpiringSoon, Expired };
bool isInWarrantyView(const DeviceModel& device, WarrantyView view, qint64 nowMs);
// The tickets with a warranty, in warranty order.
std::vector<DeviceModel> warrantyDevices(RecordSpan<DeviceModel> devices, qint64 nowMs);

// The lower-case texts the lists search. Labels enter in the language `pick` chooses, so a
// key is rebuilt when the language changes. The general note is not part of a ticket's key.
using LabelPicker = QString (*)(const TextPair& label, const void* context);
QString deviceSearchKey(const DeviceModel& device, LabelPicker pick, const void* context);
// `warrantyEndText` is the end date as the list shows it (empty without a warranty).
QString warrantySearchKey(const DeviceModel& device, qint64 nowMs, const QString& warrantyEndText,
                          LabelPicker pick, const void* context);

// How a damaged part was settled: back to the supplier costs nothing, a workshop loss costs
// its total.
TextPair inventoryDamageResolutionLabel(InventoryDamageResolution resolution);
// A technician's estimated duration in the largest whole unit, rounded up: days from 1,440
// minutes, hours from 60, minutes below that.
TextPair technicianDurationText(qint64 minutes);
