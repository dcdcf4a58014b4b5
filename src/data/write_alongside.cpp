#include "data/app_database.h"

#include "data/store_error.h"

void AppDatabase::useDiscountCoupon(qint64 couponId, qint64 timeMs)
{
    // Relative and guarded: a use another writer spent since the form read the coupon is
    // counted, and the last use can be spent only once however many installations try.
    const int changed = database().execute(QStringLiteral("UPDATE discount_coupons SET usedCount = usedCount + 1, updatedAt = ? "
                                                          "WHERE id = ? AND usedCount < usageLimit"),
                                           {timeMs, couponId});
    if (changed != 1)
        throw StoreError(kCouponNotUsableCode);
}

void AppDatabase::markDiscountCouponUsed(qint64 couponId, qint64 timeMs)
{
    SqlTransaction transaction(database());
    useDiscountCoupon(couponId, timeMs);
    transaction.commit();
}

void AppDatabase::writeAlongside(const WriteAlongside& alongside)
{
    if (alongside.couponId)
        useDiscountCoupon(*alongside.couponId, alongside.couponUsedAt);
    writeSettingRows(alongside.counters);
}
