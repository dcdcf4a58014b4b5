#pragma once

// Settings rows of WhatsApp messaging (see appearance_fields.h). The templates are decoded
// and encoded by the codec the WhatsApp module contributes. The link's state and number are
// rows of the WhatsApp link itself.
#define KORVANTA_WHATSAPP_SETTINGS(X)                                                                            \
    X(bool, whatsappNotificationsEnabled, WhatsappNotificationsEnabled, false, "whatsappNotificationsEnabled",   \
      FlagCodec)                                                                                                 \
    X(QString, whatsappCountryCode, WhatsappCountryCode, QString(), "whatsappCountryCode", WhatsappCountryCodec) \
    X(QVariantMap, whatsappMessageTemplates, WhatsappMessageTemplates, QVariantMap(),                            \
      "whatsappMessageTemplatesJsonV1", FeatureMapCodec)                                                         \
    X(bool, whatsappDeviceFollowUpEnabled, WhatsappDeviceFollowUpEnabled, false, "whatsappDeviceFollowUpEnabled", \
      FlagCodec)                                                                                                 \
    X(int, whatsappDeviceFollowUpDelayDays, WhatsappDeviceFollowUpDelayDays, 7, "whatsappDeviceFollowUpDelayDays", \
      ClampedIntegerCodec<normalizeWhatsappFollowUpDays>)                                                        \
    X(QStringList, whatsappDeviceFollowUpSentTickets, WhatsappDeviceFollowUpSentTickets, QStringList(),          \
      "whatsappDeviceFollowUpSentTicketsJsonV1", SentTicketsCodec)
