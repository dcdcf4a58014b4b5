/*
 * Carries out the writes for discount coupons and raffle campaigns on the store's connection.
 * Single inserts, updates and deletes open no transaction here, so they can run inside a caller's;
 * markDiscountCouponUsed() and insertDiscountCoupons() wrap such steps in one of their own.
 * Inserts drop the record's id and answer the one the database gave.
 */
#include "data/app_database.h"

#include "data/row_writes.h"
#include "data/store_error.h"

void PromotionWrites::useDiscountCoupon(qint64 couponId, qint64 timeMs)
{
    // Relative and guarded: a use another writer spent since the form read the coupon is
    // counted, and the last use can be spent only once however many installations try.
    const int changed = m_store.database().execute(QStringLiteral("UPDATE discount_coupons SET usedCount = usedCount + 1, "
                                                                  "updatedAt = ? WHERE id = ? AND usedCount < usageLimit"),
                                                   {timeMs, couponId});
    // No row changes when the id is gone or the limit is reached, and both give the same code.
    // With a limit of 1, the first use raises the count to 1 and the second finds 1 < 1 false.
    if (changed != 1)
        throw StoreError(kCouponNotUsableCode);
}

void PromotionWrites::markDiscountCouponUsed(qint64 couponId, qint64 timeMs)
{
    SqlTransaction transaction(m_store.database());
    useDiscountCoupon(couponId, timeMs);
    transaction.commit();
}

int PromotionWrites::deleteDiscountCouponById(qint64 id)
{
    return m_store.database().execute(QStringLiteral("DELETE FROM discount_coupons WHERE id = ?"), {id});
}

int PromotionWrites::updateDiscountCoupon(const DiscountCouponModel& coupon)
{
    // A coupon without an id passes a null value here instead of reading an empty optional.
    const SqlValue id = coupon.id ? SqlValue(*coupon.id) : SqlValue();
    return updateRow(m_store.database(), Schema::table(u"discount_coupons"), withoutId(coupon.toMap()), id);
}

qint64 PromotionWrites::insertDiscountCoupon(const DiscountCouponModel& coupon)
{
    return insertRow(m_store.database(), Schema::table(u"discount_coupons"), withoutId(coupon.toMap()));
}

std::vector<qint64> PromotionWrites::insertDiscountCoupons(const std::vector<DiscountCouponModel>& coupons)
{
    SqlConnection& db = m_store.database();
    SqlTransaction transaction(db);
    std::vector<qint64> ids;
    ids.reserve(coupons.size());
    for (const DiscountCouponModel& coupon : coupons)
        ids.push_back(insertDiscountCoupon(coupon));
    // Reached only when each insert succeeded, so the ids answered belong to committed rows and
    // stand in the order of the coupons.
    transaction.commit();
    return ids;
}

int PromotionWrites::deleteRaffleCampaignById(qint64 id)
{
    return m_store.database().execute(QStringLiteral("DELETE FROM raffle_campaigns WHERE id = ?"), {id});
}

qint64 PromotionWrites::insertRaffleCampaign(const RaffleCampaignModel& campaign)
{
    return insertRow(m_store.database(), Schema::table(u"raffle_campaigns"), withoutId(campaign.toMap()));
}

int PromotionWrites::updateRaffleCampaign(const RaffleCampaignModel& campaign)
{
    return updateRow(m_store.database(), Schema::table(u"raffle_campaigns"), withoutId(campaign.toMap()),
                     idValue(campaign.id));
}
