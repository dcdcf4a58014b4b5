#pragma once

#include "data/debt_records.h"
#include "receivables/rules/installment_progress.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <functional>

class ReminderTexts;
class WorkshopController;
class WhatsappService;
class WhatsappLink;

// What the debts and installment reminders need of WhatsApp messaging: the send of one
// reminder to the vendor's service, the link's state, the reminder texts and the chat link.
// The WhatsApp feature provides the service and the texts (taken by the receivables' module);
// without the service a send fails with "whatsapp_api_url_missing" and a chat button says the
// feature is not available, and without the texts the plain built-in ones are sent.
class DebtMessaging
{
public:
    explicit DebtMessaging(WorkshopController& workshop) : m_workshop(workshop) {}
    // The application's WhatsApp service and the reminders' texts; they outlive the messaging.
    void setService(const WhatsappService* service) { m_service = service; }
    const WhatsappService* service() const { return m_service; }
    // The WhatsApp link, which outlives the messaging; without it the link reads as down.
    void setLink(const WhatsappLink* link) { m_link = link; }
    bool isLinked() const;
    // The state the WhatsApp service last reported; empty without the link (never checked).
    QString connectionStatus() const;
    void setTexts(const ReminderTexts* texts) { m_texts = texts; }
    const ReminderTexts* texts() const { return m_texts; }

    static constexpr int kReminderSendTimeoutMs = 35'000;

    // The fields of one reminder, in the order the service reads them.
    struct Notification
    {
        QString ticketId;
        QString customerPhone;  // digits
        QString eventKey;
        QString customerName;
        QString amountLabel;
        QString remainingAmountLabel;
        qint64 updateTimestampMs = 0;
        QString message;
    };
    nlohmann::ordered_json notificationBody(const Notification& n) const;
    // Posts the reminder (35 s), applies the session of the reply; throws the reply's error.
    QCoro::Task<void> sendStatusNotification(Notification notification);
    // Asks the service for the link's state once; never throws.
    QCoro::Task<void> refreshConnectionStatus();

    QString buildDebtWhatsAppMessage(const DebtEntry& entry) const;
    QString buildDebtReminderTargetWhatsAppMessage(const DebtReminderTarget& target) const;
    QString buildInstallmentReminderTargetWhatsAppMessage(const InstallmentReminderTarget& target) const;
    // Opens the chat with the customer on the text; without WhatsApp, the notice.
    void contactCustomerWhatsApp(const QString& phone, const QString& message) const;

    // Opens the WhatsApp center where the number is linked; empty without WhatsApp.
    std::function<void()> openWhatsappCenterAction() const;

    // The WhatsApp country's code and its dial code's digits.
    QString countryCode() const;
    QString dialCode() const;

private:
    WorkshopController& m_workshop;
    const WhatsappService* m_service = nullptr;
    const WhatsappLink* m_link = nullptr;
    const ReminderTexts* m_texts = nullptr;
};
