/*
 * Chooses the text of a customer message, fills in its placeholders and converts the workshop's
 * own texts to and from their stored JSON. A message starts from an id: the edited text in the
 * controller's template map comes first, then the general device text for device ids, then the
 * built-in one, and the result goes through the renderer. Decoding and encoding apply the same
 * filter, so blank texts and unknown ids are dropped in both directions. Both cleaning and
 * rendering turn Windows line ends into plain ones, so line handling deals with a single form.
 * Nothing is cached here except the constant id list and one compiled pattern.
 */
#include "whatsapp/templates/whatsapp_templates.h"

#include "core/workshop_controller.h"

#include <nlohmann/json.hpp>

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace {

// The general "device_status" id is not in this list, so callers that accept it test for it
// separately.
const QStringList& catalogueIds()
{
    static const QStringList ids = {
        QStringLiteral("device_received"),          QStringLiteral("device_status_diagnosing"),
        QStringLiteral("device_status_repairing"),  QStringLiteral("device_status_ready"),
        QStringLiteral("device_status_delivered"),  QStringLiteral("device_status_not_repaired"),
        QStringLiteral("device_follow_up"),         QStringLiteral("debt_reminder"),
        QStringLiteral("installment_reminder"),     QStringLiteral("discount_coupon"),
        QStringLiteral("raffle_winner"),
    };
    return ids;
}

const QString kGeneralDeviceId = QStringLiteral("device_status");

// Takes its own copy, so the caller's string stays as it was. A text of only spaces or line breaks
// comes out empty, which the callers read as "no own text".
QString clean(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

// An id missing from the map yields an invalid QVariant, whose string is empty, so missing and
// blank texts look the same to the caller.
QString editedText(const WorkshopController& w, const QString& id)
{
    return clean(w.whatsappMessageTemplates().value(id).toString());
}

// Keeps the indentation at the start of a line, which QString::trimmed() would strip too: "  a  "
// becomes "  a".
QString trimmedRight(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

} // namespace

bool isKnownWhatsappMessageTemplateId(const QString& id)
{
    const QString trimmed = id.trimmed();
    return trimmed == kGeneralDeviceId || catalogueIds().contains(trimmed);
}

bool isDeviceMaintenanceWhatsappTemplate(const QString& id)
{
    // The trailing underscore keeps the general "device_status" out, and the list check rejects an
    // invented id such as "device_status_lost". "device_follow_up" is no maintenance id either, so
    // it does not fall back to the general device text.
    const QString trimmed = id.trimmed();
    return trimmed == QStringLiteral("device_received")
           || (trimmed.startsWith(QStringLiteral("device_status_")) && catalogueIds().contains(trimmed));
}

QString defaultWhatsappMessageTemplate(const WorkshopController& w, const QString& id)
{
    const QString trimmed = id.trimmed();
    // All device ids share this one text; what differs between them arrives through the status
    // placeholders.
    if (trimmed == kGeneralDeviceId || isDeviceMaintenanceWhatsappTemplate(trimmed)) {
        return w.tr(QStringLiteral("🛠️ *تحديث من {workshop}*\n\nمرحباً {customerName} 👋\n\n{statusTitle}\n{statusBody}\nرقم الوصل: {ticketId}\nالجهاز: {deviceName}\nالحالة: {statusLabel}\nوقت التحديث: {updateTime}\n{supportLine}\n\nشكراً لثقتك بنا 🌟\n*{workshop}*"),
                    QStringLiteral("🛠️ *Update from {workshop}*\n\nHello {customerName} 👋\n\n{statusTitle}\n{statusBody}\nTicket: {ticketId}\nDevice: {deviceName}\nStatus: {statusLabel}\nUpdate time: {updateTime}\n{supportLine}\n\nThank you for trusting us 🌟\n*{workshop}*"));
    }
    // The follow-up, reminder, coupon and raffle texts come with their senders.
    return {};
}

QString whatsappMessageTemplate(const WorkshopController& w, const QString& id)
{
    const QString trimmed = id.trimmed();
    if (const QString own = editedText(w, trimmed); !own.isEmpty())
        return own;
    // For "device_status_ready" without its own text, an edited "device_status" is used before the
    // built-in text. A "debt_reminder" skips this step.
    if (isDeviceMaintenanceWhatsappTemplate(trimmed)) {
        if (const QString general = editedText(w, kGeneralDeviceId); !general.isEmpty())
            return general;
    }
    return defaultWhatsappMessageTemplate(w, trimmed);
}

QString renderTemplateText(QString text, const TemplateValues& values)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const auto& [name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value.trimmed());
    QStringList split = text.split(QLatin1Char('\n'));
    // Trimming has to come before the breaks are counted: a line holding only spaces must become
    // empty, or it would hide a run of line breaks from the pattern below.
    for (QString& line : split)
        line = trimmedRight(line);
    text = split.join(QLatin1Char('\n'));
    // An empty value can leave a gap. With no support line, the built-in text has three breaks
    // between the update time and the thanks; they shrink to two, which is one empty line.
    static const QRegularExpression manyBreaks(QStringLiteral("\n{3,}"));
    text.replace(manyBreaks, QStringLiteral("\n\n"));
    return text.trimmed();
}

QString renderWhatsappMessageTemplate(const WorkshopController& w, const QString& id, const TemplateValues& values)
{
    return renderTemplateText(whatsappMessageTemplate(w, id), values);
}

QVariantMap decodeWhatsappMessageTemplates(const QString& stored)
{
    QVariantMap result;
    if (stored.trimmed().isEmpty())
        return result;
    // The last argument turns exceptions off: malformed input gives a discarded value, which is
    // not an object and so ends in the empty map.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(stored.toStdString(), nullptr, false);
    if (!document.is_object())
        return result;
    for (const auto& [key, value] : document.items()) {
        const QString id = QString::fromStdString(key).trimmed();
        QString text;
        // A value that is not a string is kept as its JSON text, so 12 becomes "12". A null leaves
        // the text empty and the entry is skipped.
        if (value.is_string())
            text = QString::fromStdString(value.get<std::string>());
        else if (!value.is_null())
            text = QString::fromStdString(value.dump());
        text = clean(text);
        if (text.isEmpty() || !isKnownWhatsappMessageTemplateId(id))
            continue;
        // Keys that become equal after trimming share one entry, and the later one wins.
        result.insert(id, text);
    }
    return result;
}

QString encodeWhatsappMessageTemplates(const QVariantMap& templates)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // QVariantMap iterates in ascending key order and ordered_json keeps the order of insertion,
    // so equal maps give equal stored text. With no usable entry the result is "{}", which decodes
    // to an empty map again.
    for (auto it = templates.cbegin(); it != templates.cend(); ++it) {
        const QString id = it.key().trimmed();
        const QString text = clean(it.value().toString());
        if (text.isEmpty() || !isKnownWhatsappMessageTemplateId(id))
            continue;
        object[id.toStdString()] = text.toStdString();
    }
    return QString::fromStdString(object.dump());
}

QString customerWhatsappWorkshopName(const WorkshopController& w)
{
    const QString name = w.workshopName().trimmed();
    return name.isEmpty() ? w.defaultWorkshopName() : name;
}

QString customerWhatsappName(const WorkshopController& w, const QString& customerName)
{
    const QString name = customerName.trimmed();
    return name.isEmpty() ? w.tr(QStringLiteral("عميلنا العزيز"), QStringLiteral("Dear customer")) : name;
}

QString customerWhatsappDeviceName(const WorkshopController& w, const QString& deviceModel)
{
    const QString name = deviceModel.trimmed();
    return name.isEmpty() ? w.tr(QStringLiteral("الجهاز"), QStringLiteral("Device")) : name;
}

QString whatsappSupportLine(const WorkshopController& w)
{
    const QString phone = w.phoneForReceipt(w.workshopPhone()).trimmed();
    // An empty line is a valid value: the renderer closes the gap it leaves.
    if (phone.isEmpty())
        return {};
    return w.tr(QStringLiteral("📞 للاستفسار: %1"), QStringLiteral("📞 Questions: %1")).arg(phone);
}
