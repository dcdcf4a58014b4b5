/*
 * Holds the rules of a prize draw as free functions that keep no state between calls; those that
 * depend on the time take it as an argument. A form's record is first tested by
 * raffleCampaignSaveRefusal, which changes nothing, and then cleaned by storedRaffleCampaign,
 * which corrects out-of-range numbers instead of refusing them. For a draw, raffleWinnersOf just
 * takes the front of the list, so chance enters only through shuffleRaffleParticipants, which has
 * to run before it. The remaining functions derive the status, texts and counts to display from
 * the record alone.
 */
#include "promotions/raffle_rules.h"

#include "data/record_codes.h"
#include "platform/secure_random.h"

#include <algorithm>

EligibilityRule raffleEligibilityRule(const RaffleCampaignModel& c)
{
    EligibilityRule rule;
    rule.startMs = c.startAt;
    rule.endMs = c.endAt;
    // The criterion is normalised here as well as on saving, so a record that has not passed
    // through storedRaffleCampaign yields the same criterion. The thresholds are passed on as they
    // stand, without the lower limits applied on saving.
    rule.maintenance = {c.includeMaintenance, normalizeRaffleCriterion(c.maintenanceCriterion), c.maintenanceVisitThreshold,
                        c.maintenanceAmountThreshold};
    rule.purchases = {c.includePurchases, normalizeRaffleCriterion(c.purchaseCriterion), c.purchaseVisitThreshold,
                      c.purchaseAmountThreshold};
    return rule;
}

void shuffleRaffleParticipants(std::vector<RaffleParticipant>& participants, SecureRandom& random)
{
    // Each pass settles position n − 1 and leaves it alone afterwards. With three participants, j
    // is drawn from 0 to 2 and then from 0 to 1; a list of none or one draws nothing. j may equal
    // n − 1, which leaves the item in place; excluding that case would make some orders
    // impossible.
    for (size_t n = participants.size(); n >= 2; --n) {
        const size_t j = random.uniform(quint32(n));
        std::swap(participants[n - 1], participants[j]);
    }
}

std::vector<RaffleWinnerModel> raffleWinnersOf(const std::vector<RaffleParticipant>& participants, qint64 winnersCount,
                                               qint64 wonAtMs)
{
    // The lower limit comes before the cast because a negative count would turn into a huge
    // size_t. A count of 0 with five participants gives one winner, 3 with two participants gives
    // two, and an empty list gives none.
    const size_t count = std::min(size_t(std::max<qint64>(winnersCount, 1)), participants.size());
    std::vector<RaffleWinnerModel> winners;
    winners.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const RaffleParticipant& p = participants[i];
        winners.push_back({p.customerName, p.customerPhone, p.maintenanceVisits, p.maintenanceAmount, p.purchaseVisits,
                           p.purchaseAmount, wonAtMs});
    }
    return winners;
}

std::optional<PromotionText> raffleCampaignSaveRefusal(const RaffleCampaignModel& c)
{
    if (c.prizeName.trimmed().isEmpty())
        return PromotionText{QStringLiteral("أدخل الجائزة أولاً"), QStringLiteral("Enter the prize first")};
    if (!c.includeMaintenance && !c.includePurchases)
        return PromotionText{QStringLiteral("فعّل الصيانة أو المشتريات كشرط واحد على الأقل."),
                             QStringLiteral("Enable maintenance or purchases as at least one condition.")};
    // Equal times are refused too, so a window must have some length.
    if (c.startAt >= c.endAt)
        return PromotionText{QStringLiteral("يجب أن يكون تاريخ نهاية السحب بعد تاريخ البدء."),
                             QStringLiteral("Prize draw end date must be after the start date.")};
    return std::nullopt;
}

RaffleCampaignModel storedRaffleCampaign(const RaffleCampaignModel& campaign, qint64 nowMs)
{
    // Works on a copy, so fields not touched below, such as the id and the window, come through
    // unchanged.
    RaffleCampaignModel c = campaign;
    c.title = c.title.trimmed();
    c.prizeName = c.prizeName.trimmed();
    c.conditionsNote = c.conditionsNote.trimmed();
    c.maintenanceCriterion = normalizeRaffleCriterion(c.maintenanceCriterion);
    c.purchaseCriterion = normalizeRaffleCriterion(c.purchaseCriterion);
    c.maintenanceVisitThreshold = std::max<qint64>(c.maintenanceVisitThreshold, 1);
    c.purchaseVisitThreshold = std::max<qint64>(c.purchaseVisitThreshold, 1);
    c.maintenanceAmountThreshold = std::max(c.maintenanceAmountThreshold, 0.0);
    c.purchaseAmountThreshold = std::max(c.purchaseAmountThreshold, 0.0);
    c.winnersCount = std::max<qint64>(c.winnersCount, 1);
    c.updatedAt = nowMs;
    // A record with an id keeps the creation time it arrived with, so the caller must pass that on
    // when updating.
    if (!c.id)
        c.createdAt = nowMs;
    return c;
}

RaffleStatus raffleCampaignStatus(const RaffleCampaignModel& c, qint64 nowMs)
{
    // The order decides: a drawn campaign stays Drawn whatever its window says, and Scheduled is
    // what remains once the other three are ruled out.
    if (c.isDrawn())
        return RaffleStatus::Drawn;
    if (c.isEnded(nowMs))
        return RaffleStatus::ReadyToDraw;
    if (c.isActiveNow(nowMs))
        return RaffleStatus::Active;
    return RaffleStatus::Scheduled;
}

PromotionText raffleStatusText(RaffleStatus status)
{
    switch (status) {
    case RaffleStatus::Drawn: return {QStringLiteral("تم السحب"), QStringLiteral("Drawn")};
    case RaffleStatus::ReadyToDraw: return {QStringLiteral("جاهز للسحب"), QStringLiteral("Ready to draw")};
    case RaffleStatus::Active: return {QStringLiteral("فعال"), QStringLiteral("Active")};
    // Scheduled leaves the switch for the final return, which also gives any value outside the
    // enum a text. Without a default label, compilers that check enum switches can point out a
    // status added later.
    case RaffleStatus::Scheduled: break;
    }
    return {QStringLiteral("مجدول"), QStringLiteral("Scheduled")};
}

QString raffleStatusColor(RaffleStatus status)
{
    switch (status) {
    case RaffleStatus::Drawn: return QStringLiteral("#16A34A");
    case RaffleStatus::ReadyToDraw: return QStringLiteral("#F97316");
    case RaffleStatus::Active: return QStringLiteral("#E11D48");
    case RaffleStatus::Scheduled: break;
    }
    return QStringLiteral("#64748B");
}

QString raffleCriterionText(const RaffleCampaignModel& c, bool repairs, const std::function<QString(double)>& formatMoney,
                            const std::function<QString(const PromotionText&)>& tr)
{
    const bool included = repairs ? c.includeMaintenance : c.includePurchases;
    if (!included)
        return repairs ? tr({QStringLiteral("الصيانة متوقفة"), QStringLiteral("Repairs off")})
                       : tr({QStringLiteral("المشتريات متوقفة"), QStringLiteral("Purchases off")});
    const QString criterion = normalizeRaffleCriterion(repairs ? c.maintenanceCriterion : c.purchaseCriterion);
    // Any normalised criterion other than "amount" is shown as a number of transactions. The value
    // is filled in after tr has picked the language, so both wordings must keep their %1.
    if (criterion == QLatin1String("amount")) {
        const QString money = formatMoney(repairs ? c.maintenanceAmountThreshold : c.purchaseAmountThreshold);
        return (repairs ? tr({QStringLiteral("الصيانة: %1"), QStringLiteral("Repairs: %1")})
                        : tr({QStringLiteral("المشتريات: %1"), QStringLiteral("Purchases: %1")}))
            .arg(money);
    }
    const qint64 visits = repairs ? c.maintenanceVisitThreshold : c.purchaseVisitThreshold;
    return (repairs ? tr({QStringLiteral("الصيانة: %1 معاملات"), QStringLiteral("Repairs: %1 transactions")})
                    : tr({QStringLiteral("المشتريات: %1 معاملات"), QStringLiteral("Purchases: %1 transactions")}))
        .arg(visits);
}

QString raffleAmountFieldText(double amount)
{
    return amount > 0 ? couponNumberFieldText(amount) : QString();
}

int activeRaffleCampaignCount(RecordSpan<RaffleCampaignModel> campaigns, qint64 nowMs)
{
    return int(std::count_if(campaigns.begin(), campaigns.end(),
                             [nowMs](const RaffleCampaignModel& c) { return c.isActiveNow(nowMs); }));
}

int completedRaffleCampaignCount(RecordSpan<RaffleCampaignModel> campaigns)
{
    return int(std::count_if(campaigns.begin(), campaigns.end(), [](const RaffleCampaignModel& c) { return c.isDrawn(); }));
}
