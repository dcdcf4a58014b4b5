/*
 * Builds the WhatsApp reminder texts for debts and installments and passes sends, status checks
 * and chats on to the WhatsApp service. Each text builder asks the reminder texts first and falls
 * back to a built-in bilingual message when none are set. A send turns the notification into a
 * JSON body, posts it and then applies the session found in the reply. The service, link and texts
 * are borrowed pointers that may be null, so the methods test them or hand them to code that takes
 * the null case.
 */
#include "receivables/debt_messaging.h"

#include "core/workshop_controller.h"
#include "receivables/rules/debt_entries.h"
#include "whatsapp/messages/reminder_texts.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "whatsapp/messages/whatsapp_service.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// Up to four references, then " + " and how many more.
QString referenceList(const QStringList& references, const WorkshopController& w)
{
    // Seven references A to G give "A, B, C, D + 3 more"; four or fewer are only joined, and none
    // gives an empty text.
    QStringList shown = references.mid(0, 4);
    QString text = shown.join(QStringLiteral(", "));
    if (references.size() > 4)
        text += QStringLiteral(" + ") + QString::number(references.size() - 4)
                + w.tr(QStringLiteral(" أخرى"), QStringLiteral(" more"));
    return text;
}

} // namespace

QString DebtMessaging::countryCode() const
{
    return whatsappCountryIsoCode(m_workshop);
}

QString DebtMessaging::dialCode() const
{
    return whatsappDialCode(m_workshop);
}

nlohmann::ordered_json DebtMessaging::notificationBody(const Notification& n) const
{
    StatusNotification notification;
    notification.ticketId = n.ticketId;
    notification.customerPhone = n.customerPhone;
    notification.eventKey = n.eventKey;
    notification.customerName = n.customerName.trimmed();
    notification.amountLabel = n.amountLabel;
    notification.remainingAmountLabel = n.remainingAmountLabel;
    notification.updateTimestampMs = n.updateTimestampMs;
    notification.message = n.message;
    return statusNotificationBody(m_workshop, notification);
}

QCoro::Task<void> DebtMessaging::sendStatusNotification(Notification notification)
{
    // The notification is taken by value, so it lives in the coroutine and does not depend on the
    // caller's object while the post is awaited.
    const nlohmann::ordered_json body = notificationBody(notification);
    // One pointer is used on both sides of the await, so the reply's session goes to the service
    // that sent the post even if setService() is called in between.
    const WhatsappService* service = m_service;
    if (!service)
        throw std::runtime_error("whatsapp_api_url_missing");
    const nlohmann::ordered_json reply = co_await service->post(body, kReminderSendTimeoutMs);
    // Reached only when the post returned a reply; an exception from it goes to the awaiting
    // caller and leaves the session as it was.
    service->applySession(reply);
}

std::function<void()> DebtMessaging::openWhatsappCenterAction() const
{
    // The empty function lets a caller test whether there is a center to open before it offers the
    // action.
    if (!m_service)
        return {};
    // The service pointer is captured instead of this, so the action depends on the service's
    // lifetime and not on that of this object.
    return [service = m_service] { service->openCenter(); };
}

bool DebtMessaging::isLinked() const
{
    return WhatsappLink::isConnected(m_link);
}

QString DebtMessaging::connectionStatus() const
{
    return m_link ? m_link->connectionStatus() : QString();
}

QCoro::Task<void> DebtMessaging::refreshConnectionStatus()
{
    const WhatsappService* service = m_service;
    if (!service)
        co_return;
    try {
        co_await service->refreshConnection();
    } catch (const std::exception& e) {
        qWarning().noquote() << "WhatsApp status error:" << e.what();
    }
}

QString DebtMessaging::buildDebtWhatsAppMessage(const DebtEntry& entry) const
{
    if (m_texts)
        return m_texts->debtMessage(entry);
    const WorkshopController& w = m_workshop;
    const QString name = customerWhatsappName(w, entry.partyName);
    const QString source = debtSourceLabel(entry.sourceType, [&w](const QString& ar, const QString& en) { return w.tr(ar, en); });
    // All five values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a customer name that contains "%3" would be filled in as a marker.
    return w.tr(QStringLiteral("*%1*\n\nمرحباً %2،\nنذكّرك بالمبلغ المتبقي على %3 (%4).\nالمتبقي: %5"),
                QStringLiteral("*%1*\n\nHello %2,\nThis is a reminder of the balance on your %3 (%4).\nRemaining: %5"))
        .arg(customerWhatsappWorkshopName(w), name, source, entry.reference, w.regional()->formatMoney(entry.remainingAmount));
}

QString DebtMessaging::buildDebtReminderTargetWhatsAppMessage(const DebtReminderTarget& target) const
{
    if (m_texts)
        return m_texts->debtTargetMessage(target);
    // Amounts up to 0.001 count as settled. For entries with 0, 50 and 0.0005 remaining, owing
    // ends at 1 and single points to the entry of 50, so the detailed one-debt message is sent.
    // With two or more owing, single is not used.
    int owing = 0;
    const DebtEntry* single = nullptr;
    QStringList references;
    for (const DebtEntry& e : target.entries) {
        references.append(e.reference);
        if (e.remainingAmount > 0.001) {
            ++owing;
            single = &e;
        }
    }
    if (owing == 1 && single)
        return buildDebtWhatsAppMessage(*single);
    const WorkshopController& w = m_workshop;
    return w.tr(QStringLiteral("*%1*\n\nمرحباً %2،\nلديك %3 معاملات غير مسددة: %4\nإجمالي المتبقي: %5"),
                QStringLiteral("*%1*\n\nHello %2,\nYou have %3 unpaid transactions: %4\nTotal remaining: %5"))
        .arg(customerWhatsappWorkshopName(w), customerWhatsappName(w, target.customerName),
             QString::number(target.entries.size()), referenceList(references, w),
             w.regional()->formatMoney(target.remainingAmount()));
}

QString DebtMessaging::buildInstallmentReminderTargetWhatsAppMessage(const InstallmentReminderTarget& target) const
{
    if (m_texts)
        return m_texts->installmentTargetMessage(target);
    const WorkshopController& w = m_workshop;
    QStringList references;
    // A plan whose reference is blank or only spaces is listed by its title, so the customer does
    // not see a gap between the commas.
    for (const InstallmentPlanProgress& p : target.progresses)
        references.append(p.plan.referenceNo.trimmed().isEmpty() ? p.plan.title : p.plan.referenceNo);
    return w.tr(QStringLiteral("*%1*\n\nمرحباً %2،\nتذكير بأقساطك (%3): %4\nالمستحق الآن: %5\nالمتبقي: %6"),
                QStringLiteral("*%1*\n\nHello %2,\nA reminder of your installments (%3): %4\nDue now: %5\nRemaining: %6"))
        .arg(customerWhatsappWorkshopName(w), customerWhatsappName(w, target.customerName),
             QString::number(target.progresses.size()), referenceList(references, w),
             w.regional()->formatMoney(target.dueNowAmount()), w.regional()->formatMoney(target.remainingAmount()));
}

void DebtMessaging::contactCustomerWhatsApp(const QString& phone, const QString& message) const
{
    if (!m_service) {
        m_workshop.feedback()->requestSnack(m_workshop.tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                                            m_workshop.tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                                                          QStringLiteral("This feature is not available in this version yet")),
                                            false);
        return;
    }
    try {
        m_service->openChat(phone, message);
    } catch (const std::exception& e) {
        // A chat that fails to open is only logged. The method returns nothing, so a caller cannot
        // tell this case from an opened chat.
        qWarning().noquote() << "Opening the WhatsApp chat failed:" << e.what();
    }
}
