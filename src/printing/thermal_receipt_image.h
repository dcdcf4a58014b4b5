#pragma once

#include "data/ticket_records.h"

#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <optional>
#include <vector>

class WorkshopController;

// The service receipt drawn as one strip as wide as a thermal print head (360 px below 80 mm,
// 544 px from 80 mm): header, title box, the customer, device and money tables, the tracking
// QR, the receipt note and the closing lines, right to left except in English.

inline constexpr int kThermalReceiptMinHeightPx = 220;

// The strip is as tall as what it holds (at least 220 px): a long issue or list of
// attachments never pushes the money table, the QR or the footer off the paper.
QImage drawThermalReceiptImage(const WorkshopController& workshop, const DeviceModel& ticket, int widthPx,
                               const std::optional<QImage>& logo);
// A framed block of the strip: its frame and the boxes its texts took, in pixels.
struct ThermalReceiptBlock
{
    QRectF frame;
    std::vector<QRectF> texts;
};

// Where the strip's closing blocks lie, as drawThermalReceiptImage places them: the receipt
// note in its dashed frame (when the ticket's receipt has one) and the footer lines inside
// their solid frame, itself inside a dashed one.
struct ThermalReceiptBlocks
{
    std::optional<ThermalReceiptBlock> note;
    ThermalReceiptBlock footer;
    QRectF footerDashed;
    double height = 0;
};
ThermalReceiptBlocks thermalReceiptBlocks(const WorkshopController& workshop, const DeviceModel& ticket, int widthPx,
                                          const std::optional<QImage>& logo);
// The thermal width for a paper width: 360 px below 80 mm, 544 px from it.
int thermalReceiptWidthPx(int paperWidthMm);
