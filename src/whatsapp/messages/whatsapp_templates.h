#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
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
// The text in force with every "{name}" of `values` replaced by the trimmed value; lines
// trimmed at their end, no more than one empty line anywhere, trimmed as a whole. The text is
// read once from start to end: an inserted value is never searched for placeholders again (a
// customer named "{couponCode}" keeps that name). Placeholders that name no value stay as
// written; a name given twice takes its first value.
QString renderWhatsappMessageTemplate(const WorkshopController& workshop, const QString& id, const TemplateValues& values);
// The rendering on a given text, for the editor's preview and the tests.
QString renderTemplateText(QString text, const TemplateValues& values);

// The stored form (a JSON object of id to text): only known ids with a non-blank text, in
// their order. Reading never throws: anything but an object gives an empty map.
QVariantMap decodeWhatsappMessageTemplates(const QString& stored);
QString encodeWhatsappMessageTemplates(const QVariantMap& templates);

// One entry of the catalogue the template editor lists, in its order.
struct WhatsappMessageTemplateDefinition
{
    QString id;
    QString titleAr;
    QString titleEn;
    QString descriptionAr;
    QString descriptionEn;
    QStringList variables;
};
const std::vector<WhatsappMessageTemplateDefinition>& whatsappMessageTemplateCatalogue();

// The variables the senders of the id fill: the catalogue's, the device set for the general
// "device_status"; empty for an id outside the known ones.
QStringList whatsappTemplateVariables(const QString& id);
// The placeholders of a text, as written ("{pickupCode}", "{ workshop }"), that no sender of the
// id fills and that would reach the customer raw; in their order, each once.
QStringList unknownWhatsappTemplatePlaceholders(const QString& id, const QString& text);
// Why the editor refuses the text, naming its unknown placeholders and the ones the id knows;
// empty when every placeholder is known.
QString whatsappTemplatePlaceholderProblem(const WorkshopController& workshop, const QString& id, const QString& text);

// What a variable holds, in the current language; a general line for a name it does not know.
QString whatsappTemplateVariableDescription(const WorkshopController& workshop, const QString& name);

// The pieces every message uses.
QString customerWhatsappWorkshopName(const WorkshopController& workshop);
QString customerWhatsappName(const WorkshopController& workshop, const QString& customerName);
QString customerWhatsappDeviceName(const WorkshopController& workshop, const QString& deviceModel);
QString whatsappSupportLine(const WorkshopController& workshop);
