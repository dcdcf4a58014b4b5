#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <utility>
#include <vector>

class WorkshopController;

// The ids a workshop may keep its own text for: the catalogue's and the general
// "device_status", which stands in for every device id without a text of its own.
bool isKnownWhatsappMessageTemplateId(const QString& id);
// "device_received" and the five "device_status_" ids.
bool isDeviceMaintenanceWhatsappTemplate(const QString& id);

// The built-in text of an id in the current language; empty for an id without one.
QString defaultWhatsappMessageTemplate(const WorkshopController& workshop, const QString& id);
// The workshop's own text of the id, else (for a device id) its own general device text, else
// the built-in one.
QString whatsappMessageTemplate(const WorkshopController& workshop, const QString& id);

using TemplateValues = std::vector<std::pair<QString, QString>>;
// The text in force with every "{name}" of `values` replaced, in their order, by the trimmed
// value; lines trimmed at their end, no more than one empty line anywhere, trimmed as a whole.
// Placeholders that name no value stay as written.
QString renderWhatsappMessageTemplate(const WorkshopController& workshop, const QString& id, const TemplateValues& values);
// The rendering on a given text, for the editor's preview and the tests.
QString renderTemplateText(QString text, const TemplateValues& values);

// The stored form (a JSON object of id to text): only known ids with a non-blank text, in
// their order. Reading never throws: anything but an object gives an empty map.
QVariantMap decodeWhatsappMessageTemplates(const QString& stored);
QString encodeWhatsappMessageTemplates(const QVariantMap& templates);

// The pieces every message uses.
QString customerWhatsappWorkshopName(const WorkshopController& workshop);
QString customerWhatsappName(const WorkshopController& workshop, const QString& customerName);
QString customerWhatsappDeviceName(const WorkshopController& workshop, const QString& deviceModel);
QString whatsappSupportLine(const WorkshopController& workshop);
