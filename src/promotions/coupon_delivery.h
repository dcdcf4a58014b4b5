#pragma once

#include "data/promotion_records.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>

#include <vector>

class PromotionOperations;

// The delivery of a distribution's coupons on WhatsApp: each coupon's message and request, and
// the run that sends them through the promotions' one WhatsApp seam. Owned by the promotions'
// operations and lives as long as they do.
class CouponDelivery
{
public:
    explicit CouponDelivery(PromotionOperations& promotions) : m_promotions(promotions) {}
    CouponDelivery(const CouponDelivery&) = delete;
    CouponDelivery& operator=(const CouponDelivery&) = delete;

    // One send_status_notification request per coupon, one after another without a pause,
    // one report at the end.
    QCoro::Task<void> send(std::vector<DiscountCouponModel> coupons);
    QString buildMessage(const DiscountCouponModel& coupon) const;
    // The body of one coupon's request at the run's send time.
    nlohmann::ordered_json notificationBody(const DiscountCouponModel& coupon, const QString& phoneDigits,
                                            qint64 sendMs) const;

private:
    PromotionOperations& m_promotions;
};
