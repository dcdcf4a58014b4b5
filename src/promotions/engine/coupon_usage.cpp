#include "promotions/engine/coupon_usage.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

#include <algorithm>

bool markDiscountCouponUsed(WorkshopController& workshop, const DiscountCouponModel& coupon, bool showSnack)
{
    if (!coupon.id)
        return false;
    const qint64 now = Clock::instance().nowMs();
    if (!coupon.isUsable(now)) {
        if (showSnack)
            workshop.showSnack(workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                               workshop.tr(QStringLiteral("الكوبون غير قابل للاستخدام الآن"), QStringLiteral("Coupon is not usable now")));
        return false;
    }
    DiscountCouponModel used = coupon;
    used.usedCount = std::min(std::max<qint64>(coupon.usageLimit, 1), coupon.usedCount + 1);
    used.updatedAt = now;
    try {
        workshop.db().updateDiscountCoupon(used);
        workshop.loadData();
        workshop.touchLocalDataVersion(now);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Marking a coupon used failed:" << e.what();
        if (showSnack)
            workshop.showSnack(workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                               workshop.tr(QStringLiteral("تعذر تحديث الكوبون"), QStringLiteral("Could not update coupon"))
                                   + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
    if (showSnack)
        workshop.showSnack(workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                           workshop.tr(QStringLiteral("تم تعليم الكوبون كمستخدم"), QStringLiteral("Coupon marked as used")), false);
    return true;
}
