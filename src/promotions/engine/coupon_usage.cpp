/*
 * Spends a coupon use either in a write of its own or as part of another write. In both cases the
 * record in hand is tested first, which spares a pointless write, but that record may be older
 * than the store. The store can therefore still refuse, and then the lists are read again before
 * the notice appears.
 */
#include "promotions/engine/coupon_usage.h"

#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

void showCouponNotUsable(WorkshopController& workshop)
{
    workshop.showSnack(workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                       workshop.tr(QStringLiteral("الكوبون غير قابل للاستخدام الآن"), QStringLiteral("Coupon is not usable now")));
}

void refuseCouponSpentMeanwhile(WorkshopController& workshop)
{
    // A failed reload is only logged, so the user gets the notice either way.
    try {
        workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after a coupon refusal failed:" << e.what();
    }
    showCouponNotUsable(workshop);
}

bool spendCouponAlongside(WorkshopController& workshop, const DiscountCouponModel& coupon, qint64 nowMs,
                          WriteAlongside& alongside)
{
    // Nothing is stored here: on success the id and the time are only noted in `alongside`, and
    // the caller still has to run the write.
    if (!coupon.id || !coupon.isUsable(nowMs)) {
        showCouponNotUsable(workshop);
        return false;
    }
    alongside.couponId = coupon.id;
    alongside.couponUsedAt = nowMs;
    return true;
}

bool markDiscountCouponUsed(WorkshopController& workshop, const DiscountCouponModel& coupon, bool showSnack)
{
    if (!coupon.id)
        return false;
    // One reading of the clock serves the usability test, the data version and the recorded time
    // of use.
    const qint64 now = Clock::instance().nowMs();
    if (!coupon.isUsable(now)) {
        if (showSnack)
            showCouponNotUsable(workshop);
        return false;
    }
    try {
        // The data version rides in the use's own commit.
        OperationSupport::VersionedWrite::run(workshop, now, "a coupon use",
                                              [&] { workshop.db().promotions().markDiscountCouponUsed(*coupon.id, now); });
    } catch (const StoreError& e) {
        // The store's code separates a coupon spent meanwhile from other failures. With showSnack
        // false, neither the notice nor the reload that goes with it happens, and the caller only
        // gets false.
        qWarning().noquote() << "Marking a coupon used refused:" << e.code();
        if (showSnack) {
            if (e.code() == kCouponNotUsableCode)
                refuseCouponSpentMeanwhile(workshop);
            else
                workshop.showSnack(workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                   workshop.tr(QStringLiteral("تعذر تحديث الكوبون"), QStringLiteral("Could not update coupon"))
                                       + QStringLiteral(": ") + e.code());
        }
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Marking a coupon used failed:" << e.what();
        if (showSnack)
            workshop.showSnack(workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                               workshop.tr(QStringLiteral("تعذر تحديث الكوبون"), QStringLiteral("Could not update coupon"))
                                   + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
    // Written: a failing reload is logged and the use stays written.
    try {
        workshop.loadData();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Reload after marking a coupon used failed:" << e.what();
    }
    if (showSnack)
        workshop.showSnack(workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                           workshop.tr(QStringLiteral("تم تعليم الكوبون كمستخدم"), QStringLiteral("Coupon marked as used")), false);
    return true;
}
