#pragma once

#include "data/ticket_records.h"

#include <QtGui/QImage>

#include <optional>

class WorkshopController;

// The service receipt drawn as one strip as wide as a thermal print head (360 px below 80 mm,
// 544 px from 80 mm): header, title box, the customer, device and money tables, the tracking
// QR, the receipt note and the closing lines, right to left except in English.

inline constexpr int kThermalReceiptMinHeightPx = 220;

// The strip is as tall as what it holds (at least 220 px): a long issue or list of
// attachments never pushes the money table, the QR or the footer off the paper.
QImage drawThermalReceiptImage(const WorkshopController& workshop, const DeviceModel& ticket, int widthPx,
                               const std::optional<QImage>& logo);
// The thermal width for a paper width: 360 px below 80 mm, 544 px from it.
int thermalReceiptWidthPx(int paperWidthMm);
