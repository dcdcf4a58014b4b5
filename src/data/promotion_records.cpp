/*
 * Converts discount coupons, raffle campaigns and drawn winners to and from database rows. Each
 * record has one column table, given out by columns(), while fromMap and toMap go through the
 * shared recordFromRow and recordToRow. Coupons and campaigns carry SQL declarations; winners have
 * none, because they are stored as a JSON array in the campaign's winnersJson, written by
 * winnersToJson() and read back by winners(). The time getters without an argument pass the
 * clock's present time to the overloads in the header.
 */
#include "data/promotion_records.h"
#include "data/json_limits.h"

#include "data/record_codes.h"
#include "data/record_columns.h"
#include "data/record_fields.h"
#include "platform/clock.h"

#include <nlohmann/json.hpp>

namespace {

// Each entry ties a member to its SQL declaration, so a new stored member needs an entry here. The
// UNIQUE on code is what makes a second coupon with the same code fail to insert. startsAt,
// expiresAt, createdAt and updatedAt are NOT NULL without a default, so an insert has to supply
// them. The fallback of 1 for usageLimit and isActive agrees with their SQL default and with the
// member's initial value.
const RecordColumn<DiscountCouponModel> kDiscountCouponColumns[] = {
    KORVANTA_COLUMN(DiscountCouponModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(DiscountCouponModel, code, "TEXT NOT NULL UNIQUE"),
    KORVANTA_COLUMN(DiscountCouponModel, title, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(DiscountCouponModel, customerName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(DiscountCouponModel, customerPhone, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_CODE_COLUMN(DiscountCouponModel, target, "TEXT NOT NULL DEFAULT 'both'", normalizeDiscountTarget, normalizeDiscountTarget),
    KORVANTA_CODE_COLUMN(DiscountCouponModel, discountType, "TEXT NOT NULL DEFAULT 'fixed'", normalizeDiscountType, normalizeDiscountType),
    KORVANTA_COLUMN(DiscountCouponModel, discountValue, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(DiscountCouponModel, minAmount, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(DiscountCouponModel, startsAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(DiscountCouponModel, expiresAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(DiscountCouponModel, usageLimit, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(DiscountCouponModel, usedCount, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(DiscountCouponModel, isActive, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(DiscountCouponModel, note, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(DiscountCouponModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(DiscountCouponModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<DiscountCouponModel>> DiscountCouponModel::columns()
{
    return kDiscountCouponColumns;
}

DiscountCouponModel DiscountCouponModel::fromMap(const SqlRow& row)
{
    return recordFromRow<DiscountCouponModel>(row);
}

SqlRow DiscountCouponModel::toMap() const
{
    return recordToRow(*this);
}

bool DiscountCouponModel::hasStarted() const
{
    return hasStarted(Clock::instance().nowMs());
}

bool DiscountCouponModel::isExpired() const
{
    return isExpired(Clock::instance().nowMs());
}

// The clock is read once and that instant serves both the start and the expiry check, so the two
// cannot disagree about the present.
bool DiscountCouponModel::isUsable() const
{
    return isUsable(Clock::instance().nowMs());
}

// A title of blanks counts as missing, so a coupon titled "  " with the code "AB12" is shown as
// "AB12".
QString DiscountCouponModel::displayTitle() const
{
    const QString t = title.trimmed();
    return t.isEmpty() ? code.trimmed() : t;
}

namespace {

// The SQL declarations are null because a winner is no table row of its own: these columns only
// shape the objects inside winnersJson.
const RecordColumn<RaffleWinnerModel> kRaffleWinnerColumns[] = {
    KORVANTA_COLUMN(RaffleWinnerModel, customerName, nullptr),
    KORVANTA_COLUMN(RaffleWinnerModel, customerPhone, nullptr),
    KORVANTA_COLUMN(RaffleWinnerModel, maintenanceVisits, nullptr),
    KORVANTA_COLUMN(RaffleWinnerModel, maintenanceAmount, nullptr),
    KORVANTA_COLUMN(RaffleWinnerModel, purchaseVisits, nullptr),
    KORVANTA_COLUMN(RaffleWinnerModel, purchaseAmount, nullptr),
    KORVANTA_COLUMN(RaffleWinnerModel, wonAt, nullptr),
};

} // namespace

std::span<const RecordColumn<RaffleWinnerModel>> RaffleWinnerModel::columns()
{
    return kRaffleWinnerColumns;
}

RaffleWinnerModel RaffleWinnerModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RaffleWinnerModel>(row);
}

SqlRow RaffleWinnerModel::toMap() const
{
    return recordToRow(*this);
}

namespace {

// drawnAt is the one column besides the id without NOT NULL, so a campaign not yet drawn can be
// stored with NULL there, matching the optional member. Both criteria go through the same
// normalizer and share the default 'visits'.
const RecordColumn<RaffleCampaignModel> kRaffleCampaignColumns[] = {
    KORVANTA_COLUMN(RaffleCampaignModel, id, "INTEGER PRIMARY KEY AUTOINCREMENT"),
    KORVANTA_COLUMN(RaffleCampaignModel, title, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RaffleCampaignModel, prizeName, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RaffleCampaignModel, conditionsNote, "TEXT NOT NULL DEFAULT ''"),
    KORVANTA_COLUMN(RaffleCampaignModel, startAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RaffleCampaignModel, endAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RaffleCampaignModel, includeMaintenance, "INTEGER NOT NULL DEFAULT 1"),
    KORVANTA_CODE_COLUMN(RaffleCampaignModel, maintenanceCriterion, "TEXT NOT NULL DEFAULT 'visits'", normalizeRaffleCriterion, normalizeRaffleCriterion),
    KORVANTA_COLUMN(RaffleCampaignModel, maintenanceVisitThreshold, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(RaffleCampaignModel, maintenanceAmountThreshold, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RaffleCampaignModel, includePurchases, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_CODE_COLUMN(RaffleCampaignModel, purchaseCriterion, "TEXT NOT NULL DEFAULT 'visits'", normalizeRaffleCriterion, normalizeRaffleCriterion),
    KORVANTA_COLUMN(RaffleCampaignModel, purchaseVisitThreshold, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(RaffleCampaignModel, purchaseAmountThreshold, "REAL NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RaffleCampaignModel, winnersCount, "INTEGER NOT NULL DEFAULT 1", .fallback = 1),
    KORVANTA_COLUMN(RaffleCampaignModel, sendWhatsapp, "INTEGER NOT NULL DEFAULT 0"),
    KORVANTA_COLUMN(RaffleCampaignModel, winnersJson, "TEXT NOT NULL DEFAULT '[]'", .emptyListText = true),
    KORVANTA_COLUMN(RaffleCampaignModel, drawnAt, "INTEGER"),
    KORVANTA_COLUMN(RaffleCampaignModel, createdAt, "INTEGER NOT NULL"),
    KORVANTA_COLUMN(RaffleCampaignModel, updatedAt, "INTEGER NOT NULL"),
};

} // namespace

std::span<const RecordColumn<RaffleCampaignModel>> RaffleCampaignModel::columns()
{
    return kRaffleCampaignColumns;
}

RaffleCampaignModel RaffleCampaignModel::fromMap(const SqlRow& row)
{
    return recordFromRow<RaffleCampaignModel>(row);
}

SqlRow RaffleCampaignModel::toMap() const
{
    return recordToRow(*this);
}

bool RaffleCampaignModel::isEnded() const
{
    return isEnded(Clock::instance().nowMs());
}

bool RaffleCampaignModel::isActiveNow() const
{
    return isActiveNow(Clock::instance().nowMs());
}

// Falls back to the prize name when the title is blank; if both are blank the result is empty, so
// a caller must be ready for that.
QString RaffleCampaignModel::displayTitle() const
{
    const QString t = title.trimmed();
    return t.isEmpty() ? prizeName.trimmed() : t;
}

// Parses the text anew on each call, so a caller that needs the list repeatedly should keep the
// result.
std::vector<RaffleWinnerModel> RaffleCampaignModel::winners() const
{
    const QString text = winnersJson.trimmed();
    if (text.isEmpty())
        return {};
    // Text that gives no value becomes a JSON null, which fails the array test below and so ends
    // in an empty list, just like a valid text whose top value is not a list.
    const auto json = parseJsonTextInValue(text.toStdString()).value_or(nullptr);
    if (!json.is_array())
        return {};
    std::vector<RaffleWinnerModel> list;
    try {
        for (const auto& element : json) {
            // An element that is not an object is passed over and the rest are still read. For a
            // list of one winner with a phone, the number 7 and one winner with a blank phone, the
            // result holds just the first.
            if (!element.is_object())
                continue;
            auto winner = RaffleWinnerModel::fromMap(rowFromJsonObject(element));
            // A winner without a phone number is left out, so the list can be shorter than the
            // stored array.
            if (!winner.customerPhone.trimmed().isEmpty())
                list.push_back(std::move(winner));
        }
    } catch (const RecordError&) {
        // A record error in one element discards the winners already gathered too, so a caller
        // gets no partial list from it.
        return {};
    }
    return list;
}

QString RaffleCampaignModel::winnersToJson(const std::vector<RaffleWinnerModel>& list)
{
    // Starting from an explicit array makes an empty list come out as "[]", the same text a new
    // campaign starts with, rather than as null.
    auto json = nlohmann::ordered_json::array();
    for (const auto& winner : list)
        json.push_back(jsonObjectFromRow(winner.toMap()));
    return QString::fromStdString(json.dump());
}
