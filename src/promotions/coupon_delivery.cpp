#include "promotions/coupon_delivery.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "promotions/coupon_rules.h"
#include "promotions/promotion_operations.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QPointer>

nlohmann::ordered_json CouponDelivery::notificationBody(const DiscountCouponModel& coupon, const QString& phoneDigits,
                                                        qint64 sendMs) const
{
    StatusNotification n;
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
    if (coupons.empty())
        co_return;
    WorkshopController& w = m_promotions.workshop();
    QPointer<PromotionOperations> self(&m_promotions);
    if (!m_promotions.isWhatsappConnected()) {
        co_await m_promotions.refreshWhatsappStatus();
        if (!self)
            co_return;
        if (!m_promotions.isWhatsappConnected()) {
            w.showSnack(QStringLiteral("WhatsApp"),
                                 m_promotions.tr(QStringLiteral("اربط واتساب أولاً لإرسال كوبونات الخصم تلقائياً."),
                                    QStringLiteral("Link WhatsApp first to send discount coupons automatically.")),
                                 true, m_promotions.tr(QStringLiteral("ربط واتساب"), QStringLiteral("Link WhatsApp")),
                                 [self] {
                                     if (self)
                                         self->openWhatsAppCenter();
                                 });
            co_return;
        }
    }
    const qint64 sendMs = Clock::instance().nowMs();
    int sent = 0;
    int failed = 0;
    for (const DiscountCouponModel& coupon : coupons) {
        const QString phone = customerWhatsappNumber(w, coupon.customerPhone);
        if (phone.isEmpty()) {
            ++failed;
            continue;
        }
        try {
            co_await m_promotions.postWhatsapp(notificationBody(coupon, phone, sendMs));
            if (!self)
                co_return;
            ++sent;
        } catch (const std::exception& e) {
            if (!self)
                co_return;
            // The client keeps the failure as the last WhatsApp error.
            qWarning().noquote() << "Discount coupon WhatsApp notification error:" << e.what();
            ++failed;
        }
    }
    if (failed > 0)
        w.showSnack(QStringLiteral("WhatsApp"),
                             m_promotions.tr(QStringLiteral("تم إرسال %1 وتعذر إرسال %2 كوبون."), QStringLiteral("Sent %1 and failed to send %2 coupon(s)."))
                                 .arg(sent)
                                 .arg(failed));
    else
        w.showSnack(QStringLiteral("WhatsApp"),
                             QString::number(sent)
                                 + m_promotions.tr(QStringLiteral(" كوبون خصم أُرسلت على واتساب."), QStringLiteral(" discount coupon(s) were sent on WhatsApp.")),
                             false);
}
