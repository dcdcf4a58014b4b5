#pragma once

#include "inventory/rules/product_location_rules.h"

#include <QtCore/QVariantMap>

class WorkshopController;

// The display texts every location view shares, in the current language.
namespace LocationTexts {
QString kindLabel(const WorkshopController& w, bool isRetail);
QString priceLabel(const WorkshopController& w, bool isRetail);
// The trimmed barcode, or "No barcode".
QString barcodeText(const WorkshopController& w, const QString& sku);
QString codeText(const WorkshopController& w, const QString& code);
// One product row of the finder and the details sheet: name, kind, barcode, quantity and
// price texts, and where it is kept.
QVariantMap productRow(const WorkshopController& w, const LocatedProduct& p);
} // namespace LocationTexts
