#include "whatsapp/templates/whatsapp_templates.h"

#include "core/workshop_controller.h"

#include <nlohmann/json.hpp>

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace {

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

QString lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(QLatin1Char('\n'));
}

QString clean(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

QString editedText(const WorkshopController& w, const QString& id)
{
    return clean(w.whatsappMessageTemplates().value(id).toString());
}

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
    const QString trimmed = id.trimmed();
    return trimmed == QStringLiteral("device_received")
           || (trimmed.startsWith(QStringLiteral("device_status_")) && catalogueIds().contains(trimmed));
}

QString defaultWhatsappMessageTemplate(const WorkshopController& w, const QString& id)
{
    const QString trimmed = id.trimmed();
    if (trimmed == kGeneralDeviceId || isDeviceMaintenanceWhatsappTemplate(trimmed)) {
        return w.tr(lines({"🛠️ *تحديث من {workshop}*", "", "مرحباً {customerName} 👋", "", "{statusTitle}",
                           "{statusBody}", "رقم الوصل: {ticketId}", "الجهاز: {deviceName}", "الحالة: {statusLabel}",
                           "وقت التحديث: {updateTime}", "{supportLine}", "", "شكراً لثقتك بنا 🌟", "*{workshop}*"}),
                    lines({"🛠️ *Update from {workshop}*", "", "Hello {customerName} 👋", "", "{statusTitle}",
                           "{statusBody}", "Ticket: {ticketId}", "Device: {deviceName}", "Status: {statusLabel}",
                           "Update time: {updateTime}", "{supportLine}", "", "Thank you for trusting us 🌟",
                           "*{workshop}*"}));
    }
    if (trimmed == QStringLiteral("device_follow_up")) {
        return w.tr(lines({"🌟 *اطمئنان من {workshop}*", "", "مرحباً {customerName} 👋",
                           "نحب نطمئن عليك بخصوص جهازك: {deviceName}", "رقم الوصل: {ticketId}",
                           "تاريخ التسليم: {deliveredAt}", "",
                           "هل الجهاز يعمل بشكل جيد بعد الاستلام؟ إذا احتجت أي مساعدة نحن بالخدمة.", "{supportLine}", "",
                           "*{workshop}*"}),
                    lines({"🌟 *Follow-up from {workshop}*", "", "Hello {customerName} 👋",
                           "We are checking in about your device: {deviceName}", "Ticket: {ticketId}",
                           "Delivered on: {deliveredAt}", "",
                           "Is the device working well after pickup? If you need any help, we are here.",
                           "{supportLine}", "", "*{workshop}*"}));
    }
    if (trimmed == QStringLiteral("debt_reminder")) {
        return w.tr(lines({"💳 *تذكير من {workshop}*", "", "مرحباً {customerName} 👋", "{debtIntro}", "{referenceLine}",
                           "{amountLine}", "", "للتفاصيل أو التسديد تواصل معنا.", "شكراً لتعاونك 🌟", "{supportLine}",
                           "*{workshop}*"}),
                    lines({"💳 *Reminder from {workshop}*", "", "Hello {customerName} 👋", "{debtIntro}",
                           "{referenceLine}", "{amountLine}", "", "For details or payment, contact us.",
                           "Thank you for your cooperation 🌟", "{supportLine}", "*{workshop}*"}));
    }
    // The texts of the reminders, coupons and raffles come with their senders.
    return {};
}

QString whatsappMessageTemplate(const WorkshopController& w, const QString& id)
{
    const QString trimmed = id.trimmed();
    if (const QString own = editedText(w, trimmed); !own.isEmpty())
        return own;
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
    for (QString& line : split)
        line = trimmedRight(line);
    text = split.join(QLatin1Char('\n'));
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
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(stored.toStdString(), nullptr, false);
    if (!document.is_object())
        return result;
    for (const auto& [key, value] : document.items()) {
        const QString id = QString::fromStdString(key).trimmed();
        QString text;
        if (value.is_string())
            text = QString::fromStdString(value.get<std::string>());
        else if (!value.is_null())
            text = QString::fromStdString(value.dump());
        text = clean(text);
        if (text.isEmpty() || !isKnownWhatsappMessageTemplateId(id))
            continue;
        result.insert(id, text);
    }
    return result;
}

QString encodeWhatsappMessageTemplates(const QVariantMap& templates)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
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
    if (phone.isEmpty())
        return {};
    return w.tr(QStringLiteral("📞 للاستفسار: ") + phone, QStringLiteral("📞 Questions: ") + phone);
}
