#pragma once

#include "data/promotion_records.h"
#include "promotions/rules/coupon_eligibility.h"
#include "promotions/coupon_rules.h"

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

class SecureRandom;

// The rules of one prize-draw record: who may take part, how the winners are drawn, what a
// savable campaign is and the short texts the Prizes pane shows of a campaign.

// The campaign's conditions as an eligibility rule over its window (both ends included).
EligibilityRule raffleEligibilityRule(const RaffleCampaignModel& campaign);

// Shuffles in place, Fisher–Yates from the end: for n from the size down to 2 a uniform j in
// [0, n) is drawn and the items at n − 1 and j swap.
void shuffleRaffleParticipants(std::vector<RaffleParticipant>& participants, SecureRandom& random);
// The winners of a draw among `participants` (already shuffled): the first winnersCount of
// them (at least one, at most all), each won at `wonAtMs`, in draw order.
std::vector<RaffleWinnerModel> raffleWinnersOf(const std::vector<RaffleParticipant>& participants, qint64 winnersCount,
                                               qint64 wonAtMs);

// The first refusal of a campaign about to be saved; none when it can be saved.
std::optional<PromotionText> raffleCampaignSaveRefusal(const RaffleCampaignModel& campaign);
// The record as stored: texts trimmed, criteria normalised, visit thresholds and winners at
// least 1, amounts at least 0, updated now; a new campaign is created now.
RaffleCampaignModel storedRaffleCampaign(const RaffleCampaignModel& campaign, qint64 nowMs);

enum class RaffleStatus { Drawn, ReadyToDraw, Active, Scheduled };
RaffleStatus raffleCampaignStatus(const RaffleCampaignModel& campaign, qint64 nowMs);
PromotionText raffleStatusText(RaffleStatus status);
QString raffleStatusColor(RaffleStatus status);
// "Repairs off", "Repairs: 25,000 IQD", "Purchases: 2 transactions" (`repairs` picks the part).
QString raffleCriterionText(const RaffleCampaignModel& campaign, bool repairs, const std::function<QString(double)>& formatMoney,
                            const std::function<QString(const PromotionText&)>& tr);

// What the form's amount field shows for a stored threshold: empty for 0 or less, else the
// stored value itself (no decimals when whole, else two), so that saving untouched keeps it.
QString raffleAmountFieldText(double amount);

int activeRaffleCampaignCount(RecordSpan<RaffleCampaignModel> campaigns, qint64 nowMs);
int completedRaffleCampaignCount(RecordSpan<RaffleCampaignModel> campaigns);
