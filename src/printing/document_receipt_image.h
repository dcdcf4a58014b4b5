#pragma once

#include "data/ticket_records.h"

#include <QCoro/QCoroTask>

#include <QtGui/QImage>

#include <optional>

class WorkshopController;

// The A5/A4 service receipt drawn straight onto a canvas of the page's raster size (1008 ×
// 1430 px on A5, 1428 × 2020 px on A4), in the interface language: the last resort of the
// image print when the receipt PDF gives no page image.
QCoro::Task<std::optional<QImage>> buildDocumentReceiptImage(const WorkshopController& workshop, DeviceModel ticket,
                                                             int paperWidthMm);
QImage drawDocumentReceiptImage(const WorkshopController& workshop, const DeviceModel& ticket, int paperWidthMm,
                                const std::optional<QImage>& logo);
