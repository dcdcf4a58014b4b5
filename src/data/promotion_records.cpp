#include "data/promotion_records.h"
#include "data/json_limits.h"

#include "data/record_codes.h"
#include "data/record_fields.h"
#include "platform/clock.h"

DiscountCouponModel DiscountCouponModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "DiscountCouponModel");
    DiscountCouponModel c;
    c.id = r.id();
    c.code = r.text(u"code");
    c.title = r.text(u"title");
    c.customerName = r.text(u"customerName");
    c.customerPhone = r.text(u"customerPhone");
    c.target = normalizeDiscountTarget(r.text(u"target"));
    c.discountType = normalizeDiscountType(r.text(u"discountType"));
    c.discountValue = r.real(u"discountValue");
    c.minAmount = r.real(u"minAmount");
    c.startsAt = r.time(u"startsAt");
    c.expiresAt = r.time(u"expiresAt");
    c.usageLimit = r.integer(u"usageLimit", 1);
    c.usedCount = r.integer(u"usedCount");
    c.isActive = r.flag(u"isActive", true);
    c.note = r.text(u"note");
    c.createdAt = r.time(u"createdAt");
    c.updatedAt = r.time(u"updatedAt");
    return c;
}

SqlRow DiscountCouponModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("code"), code);
    m.append(QStringLiteral("title"), title);
    m.append(QStringLiteral("customerName"), customerName);
    m.append(QStringLiteral("customerPhone"), customerPhone);
    m.append(QStringLiteral("target"), normalizeDiscountTarget(target));
    m.append(QStringLiteral("discountType"), normalizeDiscountType(discountType));
    m.append(QStringLiteral("discountValue"), discountValue);
    m.append(QStringLiteral("minAmount"), minAmount);
    m.append(QStringLiteral("startsAt"), startsAt);
    m.append(QStringLiteral("expiresAt"), expiresAt);
    m.append(QStringLiteral("usageLimit"), usageLimit);
    m.append(QStringLiteral("usedCount"), usedCount);
    m.append(QStringLiteral("isActive"), flagValue(isActive));
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}

bool DiscountCouponModel::hasStarted() const
{
    return hasStarted(Clock::instance().nowMs());
}

bool DiscountCouponModel::isExpired() const
{
    return isExpired(Clock::instance().nowMs());
}

bool DiscountCouponModel::isUsable() const
{
    return isUsable(Clock::instance().nowMs());
}

QString DiscountCouponModel::displayTitle() const
{
    const QString t = title.trimmed();
    return t.isEmpty() ? code.trimmed() : t;
}

RaffleWinnerModel RaffleWinnerModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RaffleWinnerModel");
    RaffleWinnerModel w;
    w.customerName = r.text(u"customerName");
    w.customerPhone = r.text(u"customerPhone");
    w.maintenanceVisits = r.integer(u"maintenanceVisits");
    w.maintenanceAmount = r.real(u"maintenanceAmount");
    w.purchaseVisits = r.integer(u"purchaseVisits");
    w.purchaseAmount = r.real(u"purchaseAmount");
    w.wonAt = r.time(u"wonAt");
    return w;
}

SqlRow RaffleWinnerModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("customerName"), customerName);
    m.append(QStringLiteral("customerPhone"), customerPhone);
    m.append(QStringLiteral("maintenanceVisits"), maintenanceVisits);
    m.append(QStringLiteral("maintenanceAmount"), maintenanceAmount);
    m.append(QStringLiteral("purchaseVisits"), purchaseVisits);
    m.append(QStringLiteral("purchaseAmount"), purchaseAmount);
    m.append(QStringLiteral("wonAt"), wonAt);
    return m;
}

RaffleCampaignModel RaffleCampaignModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "RaffleCampaignModel");
    RaffleCampaignModel c;
    c.id = r.id();
    c.title = r.text(u"title");
    c.prizeName = r.text(u"prizeName");
    c.conditionsNote = r.text(u"conditionsNote");
    c.startAt = r.time(u"startAt");
    c.endAt = r.time(u"endAt");
    c.includeMaintenance = r.flag(u"includeMaintenance", false);
    c.maintenanceCriterion = normalizeRaffleCriterion(r.text(u"maintenanceCriterion"));
    c.maintenanceVisitThreshold = r.integer(u"maintenanceVisitThreshold", 1);
    c.maintenanceAmountThreshold = r.real(u"maintenanceAmountThreshold");
    c.includePurchases = r.flag(u"includePurchases", false);
    c.purchaseCriterion = normalizeRaffleCriterion(r.text(u"purchaseCriterion"));
    c.purchaseVisitThreshold = r.integer(u"purchaseVisitThreshold", 1);
    c.purchaseAmountThreshold = r.real(u"purchaseAmountThreshold");
    c.winnersCount = r.integer(u"winnersCount", 1);
    c.sendWhatsapp = r.flag(u"sendWhatsapp", false);
    c.winnersJson = r.has(u"winnersJson") ? r.text(u"winnersJson") : QStringLiteral("[]");
    c.drawnAt = r.optionalTime(u"drawnAt");
    c.createdAt = r.time(u"createdAt");
    c.updatedAt = r.time(u"updatedAt");
    return c;
}

SqlRow RaffleCampaignModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("title"), title);
    m.append(QStringLiteral("prizeName"), prizeName);
    m.append(QStringLiteral("conditionsNote"), conditionsNote);
    m.append(QStringLiteral("startAt"), startAt);
    m.append(QStringLiteral("endAt"), endAt);
    m.append(QStringLiteral("includeMaintenance"), flagValue(includeMaintenance));
    m.append(QStringLiteral("maintenanceCriterion"), normalizeRaffleCriterion(maintenanceCriterion));
    m.append(QStringLiteral("maintenanceVisitThreshold"), maintenanceVisitThreshold);
    m.append(QStringLiteral("maintenanceAmountThreshold"), maintenanceAmountThreshold);
    m.append(QStringLiteral("includePurchases"), flagValue(includePurchases));
    m.append(QStringLiteral("purchaseCriterion"), normalizeRaffleCriterion(purchaseCriterion));
    m.append(QStringLiteral("purchaseVisitThreshold"), purchaseVisitThreshold);
    m.append(QStringLiteral("purchaseAmountThreshold"), purchaseAmountThreshold);
    m.append(QStringLiteral("winnersCount"), winnersCount);
    m.append(QStringLiteral("sendWhatsapp"), flagValue(sendWhatsapp));
    m.append(QStringLiteral("winnersJson"), winnersJson);
    m.append(QStringLiteral("drawnAt"), optionalValue(drawnAt));
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}

bool RaffleCampaignModel::isEnded() const
{
    return isEnded(Clock::instance().nowMs());
}

bool RaffleCampaignModel::isActiveNow() const
{
    return isActiveNow(Clock::instance().nowMs());
}

QString RaffleCampaignModel::displayTitle() const
{
    const QString t = title.trimmed();
    return t.isEmpty() ? prizeName.trimmed() : t;
}

std::vector<RaffleWinnerModel> RaffleCampaignModel::winners() const
{
    const QString text = winnersJson.trimmed();
    if (text.isEmpty())
        return {};
    const auto json = parseJsonWithinDepth(text.toStdString()).value_or(nullptr);
    if (!json.is_array())
        return {};
    std::vector<RaffleWinnerModel> list;
    try {
        for (const auto& element : json) {
            if (!element.is_object())
                continue;
            auto winner = RaffleWinnerModel::fromMap(rowFromJsonObject(element));
            if (!winner.customerPhone.trimmed().isEmpty())
                list.push_back(std::move(winner));
        }
    } catch (const RecordError&) {
        return {};
    }
    return list;
}

QString RaffleCampaignModel::winnersToJson(const std::vector<RaffleWinnerModel>& list)
{
    auto json = nlohmann::ordered_json::array();
    for (const auto& winner : list)
        json.push_back(jsonObjectFromRow(winner.toMap()));
    return QString::fromStdString(json.dump());
}
