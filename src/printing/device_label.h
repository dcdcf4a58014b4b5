#pragma once

#include "data/ticket_records.h"
#include "printing/printer_sizes.h"

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtGui/QImage>

class WorkshopController;

// The sticker that goes on a device taken in: workshop, owner, phone, fault and a QR code of
// the bare ticket id. Drawn in a design space 304 units wide and scaled to the label raster.

struct DeviceLabelGeometry
{
    int designHeight = 220;
    int rasterWidth = 304;
    int rasterHeight = 220;
    double scale = 1;           // raster width / 304
    bool tall = false;          // QR above the fields instead of beside them
    QRectF qrBox;               // design units
    double fieldLeft = 16;
    double fieldRight = 288;
    double fieldTop = 56;
    double fieldHeight = 50;
    int issueLines = 1;
};

DeviceLabelGeometry deviceLabelGeometry(const PrinterLabelSizePreset& label);

struct DeviceLabelValues
{
    QString workshop;
    QString owner;
    QString phone;
    QString issue;
    QString ticketId;
};

// The printed values, each trimmed and replaced by its "none" text when empty.
DeviceLabelValues deviceLabelValues(const WorkshopController& workshop, const DeviceModel& ticket);

// The label at the raster size, black and white.
QImage drawDeviceLabelImage(const WorkshopController& workshop, const DeviceModel& ticket,
                            const PrinterLabelSizePreset& label);
