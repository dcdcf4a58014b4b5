#pragma once

#include "data/inventory_records.h"
#include "data/record_rows.h"
#include "data/ticket_records.h"
#include "inventory/rules/spare_parts_rules.h"  // lowStockItems

#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

// The dashboard counters that are plain walks of the in-memory lists; computed at each read.
int inRepairCount(RecordSpan<DeviceModel> devices);
int readyCount(RecordSpan<DeviceModel> devices);
int overdueCount(RecordSpan<DeviceModel> devices, qint64 nowMs);
int warrantyActiveCount(RecordSpan<DeviceModel> devices, qint64 nowMs);
int scheduledTodayCount(RecordSpan<DeviceModel> devices, qint64 nowMs);

double inventoryStockValue(RecordSpan<InventoryItemModel> items);

// A grouped ticket text (a device model or an issue), trimmed, and how many tickets carry it.
struct TopStat
{
    QString label;
    int count = 0;
};
// The most frequent trimmed, non-empty texts among all tickets, highest count first; equal
// counts keep the order in which their text was first met (the list is newest first). Texts
// are compared exactly: case and inner spaces are not folded.
std::vector<TopStat> topIssues(RecordSpan<DeviceModel> devices, int limit = 5);
std::vector<TopStat> topDeviceModels(RecordSpan<DeviceModel> devices, int limit = 5);

// The technician slot's end: start plus the planned minutes (0..1440); none without a slot.
std::optional<qint64> technicianScheduledEndAt(const DeviceModel& device);
// Diagnosing or Repairing tickets whose slot has ended; a Ready ticket is never late.
bool isTechnicianTaskOverdue(const DeviceModel& device, qint64 nowMs);
