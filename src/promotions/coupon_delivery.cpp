/*
 * Turns discount coupons into WhatsApp requests. send() pairs each coupon's phone with a callback
 * and hands the list, with the texts for the run, to sendEach() of the promotions. Given a phone
 * and a send time, the callback calls notificationBody(), which takes its wording from
 * buildMessage().
 */
#include "promotions/coupon_delivery.h"

#include "core/workshop_controller.h"
#include "promotions/coupon_rules.h"
#include "promotions/promotion_operations.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json CouponDelivery::notificationBody(const DiscountCouponModel& coupon, const QString& phoneDigits,
                                                        qint64 sendMs) const
{
    StatusNotification n;
    // The id carries the send time and the event key the coupon's last update. Code AB12 updated
    // at 900 and sent at 1000 gives discount_AB12_1000 and discount_coupon_AB12_900; sending it
    // again unchanged alters the id but not the key.
    n.ticketId = QStringLiteral("discount_") + coupon.code + QLatin1Char('_') + QString::number(sendMs);
    n.customerPhone = phoneDigits;
    n.eventKey = QStringLiteral("discount_coupon_") + coupon.code + QLatin1Char('_') + QString::number(coupon.updatedAt);
    n.customerName = coupon.customerName.trimmed();
    n.updateTimestampMs = sendMs;
    n.message = buildMessage(coupon);
    return statusNotificationBody(m_promotions.workshop(), n);
}

QString CouponDelivery::buildMessage(const DiscountCouponModel& coupon) const
{
    const WorkshopController& w = m_promotions.workshop();
    auto money = [&w](double amount) { return w.regional()->formatMoney(amount); };
    const QString name = coupon.customerName.trimmed();
    // Stays empty when the coupon sets no minimum above zero, yet is still passed to the template
    // under its key.
    const QString minimumLine = coupon.minAmount > 0
                                    ? m_promotions.tr(QStringLiteral("الحد الأدنى للعملية: "), QStringLiteral("Minimum transaction: "))
                                          + w.regional()->formatMoney(coupon.minAmount)
                                    : QString();
    return renderWhatsappMessageTemplate(
        w, QStringLiteral("discount_coupon"),
        {{QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
         {QStringLiteral("customerName"), name.isEmpty() ? m_promotions.tr(QStringLiteral("عميلنا العزيز"), QStringLiteral("Dear customer")) : name},
         {QStringLiteral("couponTarget"), m_promotions.tr(discountCouponTargetLabel(coupon.target))},
         {QStringLiteral("couponCode"), coupon.code},
         {QStringLiteral("discountValue"), discountCouponValueLabel(coupon, money)},
         {QStringLiteral("minimumLine"), minimumLine},
         {QStringLiteral("expiresAt"), w.regional()->formatDateTimeFromMillis(coupon.expiresAt)},
         {QStringLiteral("supportLine"), whatsappSupportLine(w)}});
}

QCoro::Task<void> CouponDelivery::send(std::vector<DiscountCouponModel> coupons)
{
    std::vector<PromotionOperations::WhatsappMessage> messages;
    // Each callback owns a copy of its coupon, so it doesn't depend on the loop variable or the
    // vector. It holds `this` as a bare pointer, so this object must outlive the run.
    for (const DiscountCouponModel& coupon : coupons)
        messages.push_back({coupon.customerPhone, [this, coupon](const QString& phone, qint64 sendMs) {
                                return notificationBody(coupon, phone, sendMs);
                            }});
    // A named value, not a braced temporary inside the awaited call: the compiler would destroy
    // such a temporary a second time.
    PromotionOperations::WhatsappRunTexts texts{
        "Discount coupon WhatsApp notification",
        m_promotions.tr(QStringLiteral("اربط واتساب أولاً لإرسال كوبونات الخصم تلقائياً."),
                        QStringLiteral("Link WhatsApp first to send discount coupons automatically.")),
        true,
        m_promotions.tr(QStringLiteral("تم إرسال %1 وتعذر إرسال %2 كوبون."), QStringLiteral("Sent %1 and failed to send %2 coupon(s).")),
        QStringLiteral("%1")
            + m_promotions.tr(QStringLiteral(" كوبون خصم أُرسلت على واتساب."), QStringLiteral(" discount coupon(s) were sent on WhatsApp."))};
    // Both values are moved from here and must not be read afterwards.
    co_await m_promotions.sendEach(std::move(messages), std::move(texts));
}
