/*
 * Plain records for discount coupons, raffle campaigns and their winners, with the rules that
 * decide whether a coupon can be used or a campaign is running. A row becomes a record through
 * fromMap() and goes back through toMap(), both set beside the column table that columns() gives
 * out. The rules taking a time are pure comparisons on the members, so one instant can be used for
 * many records.
 */
#pragma once

#include "data/sql_connection.h"

#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

// Declared only, which is enough for the spans that columns() returns; code that reads the entries
// needs the full definition from data/record_columns.h.
template <typename Record>
struct RecordColumn;

// The getters that compare with the present take it as an argument; the overloads without
// one read the application clock (a test's clock when one is installed).

struct DiscountCouponModel
{
    // Empty until the coupon has a stored row; inserts leave it out and the database assigns one.
    std::optional<qint64> id;
    QString code;
    QString title;
    QString customerName;
    QString customerPhone;
    QString target = QStringLiteral("both");         // normalizeDiscountTarget
    QString discountType = QStringLiteral("fixed");  // normalizeDiscountType
    double discountValue = 0.0;
    double minAmount = 0.0;
    qint64 startsAt = 0;
    qint64 expiresAt = 0;  // inclusive
    qint64 usageLimit = 1;
    qint64 usedCount = 0;
    bool isActive = true;
    QString note;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "DiscountCouponModel";
    static std::span<const RecordColumn<DiscountCouponModel>> columns();
    static DiscountCouponModel fromMap(const SqlRow& row);
    SqlRow toMap() const;

    bool hasStarted(qint64 nowMs) const { return nowMs >= startsAt; }
    // The last millisecond still counts: with expiresAt at 1000, a time of 1000 is not expired and
    // 1001 is.
    bool isExpired(qint64 nowMs) const { return nowMs > expiresAt; }
    // A limit of 3 with 2 uses leaves 1 and is not used up. A limit of 0 reads as used up from the
    // start, not as unlimited.
    bool isUsedUp() const { return usageLimit - usedCount <= 0; }
    bool isUsable(qint64 nowMs) const
    {
        return isActive && hasStarted(nowMs) && !isExpired(nowMs) && !isUsedUp();
    }
    bool hasStarted() const;
    bool isExpired() const;
    bool isUsable() const;
    QString displayTitle() const;
};

// One drawn winner; an element of winnersJson.
struct RaffleWinnerModel
{
    QString customerName;
    QString customerPhone;
    qint64 maintenanceVisits = 0;
    double maintenanceAmount = 0.0;
    qint64 purchaseVisits = 0;
    double purchaseAmount = 0.0;
    qint64 wonAt = 0;

    static constexpr const char* kRecordName = "RaffleWinnerModel";
    static std::span<const RecordColumn<RaffleWinnerModel>> columns();
    static RaffleWinnerModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

struct RaffleCampaignModel
{
    std::optional<qint64> id;
    QString title;
    QString prizeName;
    QString conditionsNote;
    qint64 startAt = 0;
    qint64 endAt = 0;  // inclusive
    bool includeMaintenance = false;
    QString maintenanceCriterion = QStringLiteral("visits");  // normalizeRaffleCriterion
    qint64 maintenanceVisitThreshold = 1;
    double maintenanceAmountThreshold = 0.0;
    bool includePurchases = false;
    QString purchaseCriterion = QStringLiteral("visits");
    qint64 purchaseVisitThreshold = 1;
    double purchaseAmountThreshold = 0.0;
    qint64 winnersCount = 1;
    bool sendWhatsapp = false;
    QString winnersJson = QStringLiteral("[]");
    // Kept apart from winnersJson: isDrawn() looks at this time alone, whatever the winners text
    // holds.
    std::optional<qint64> drawnAt;  // absent (or 0) until drawn
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "RaffleCampaignModel";
    static std::span<const RecordColumn<RaffleCampaignModel>> columns();
    static RaffleCampaignModel fromMap(const SqlRow& row);
    SqlRow toMap() const;

    bool isDrawn() const { return drawnAt && *drawnAt >= 1; }
    bool isEnded(qint64 nowMs) const { return nowMs > endAt; }
    // A draw ends the active state even inside the window, whereas isEnded() looks at the time
    // alone, so a campaign drawn early is neither active nor ended.
    bool isActiveNow(qint64 nowMs) const { return nowMs >= startAt && nowMs <= endAt && !isDrawn(); }
    bool isEnded() const;
    bool isActiveNow() const;
    QString displayTitle() const;
    // The winners read from winnersJson; any damage in the text gives none at all.
    std::vector<RaffleWinnerModel> winners() const;
    static QString winnersToJson(const std::vector<RaffleWinnerModel>& list);
};
