/*
 * Builds the list of raffle cards and the four counts above it. rebuild() takes the loaded
 * campaigns, has cardFor() turn each into a card of finished values, hands the whole vector to
 * RaffleCardsModel and then announces the figures. The model only stores these cards and serves
 * their fields by role, so a change of data or locale reaches the view through a full rebuild
 * rather than an edit of single rows.
 */
#include "promotions/raffles_page_state.h"

#include "core/held_operations.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "promotions/rules/promotion_figures.h"

#include <QtGui/QColor>

QVariant RaffleCardsModel::data(const QModelIndex& index, int role) const
{
    // Must come before the row is used as an index: an invalid index may carry row -1, which the
    // cast would turn into a huge position.
    if (!holdsRow(index))
        return {};
    const Card& c = m_cards[size_t(index.row())];
    switch (role) {
    case CampaignIdRole: return c.campaignId;
    case TitleRole: return c.title;
    case PrizeRole: return c.prize;
    case StatusTextRole: return c.statusText;
    // The card keeps its colour as a string; it becomes a QColor only when read.
    case StatusColorRole: return QColor(c.statusColor);
    case PeriodTextRole: return c.periodText;
    case EligibleTextRole: return c.eligibleText;
    case WinnersCountTextRole: return c.winnersCountText;
    case SendWhatsappRole: return c.sendWhatsapp;
    case RepairsRuleRole: return c.repairsRule;
    case PurchasesRuleRole: return c.purchasesRule;
    case NoteRole: return c.note;
    case WinnerNamesRole: return c.winnerNames;
    case IsDrawnRole: return c.isDrawn;
    case CanOpenWheelRole: return c.canOpenWheel;
    default: return {};
    }
}

QHash<int, QByteArray> RaffleCardsModel::roleNames() const
{
    // Delegates bind to these names. A role served by data() but absent here cannot be reached by
    // name from QML.
    return {{CampaignIdRole, "campaignId"},       {TitleRole, "title"},
            {PrizeRole, "prize"},                 {StatusTextRole, "statusText"},
            {StatusColorRole, "statusColor"},     {PeriodTextRole, "periodText"},
            {EligibleTextRole, "eligibleText"},   {WinnersCountTextRole, "winnersCountText"},
            {SendWhatsappRole, "sendWhatsapp"},   {RepairsRuleRole, "repairsRule"},
            {PurchasesRuleRole, "purchasesRule"}, {NoteRole, "note"},
            {WinnerNamesRole, "winnerNames"},     {IsDrawnRole, "isDrawn"},
            {CanOpenWheelRole, "canOpenWheel"}};
}

void RaffleCardsModel::reset(std::vector<Card> cards)
{
    // The size is read before the callback runs and empties `cards`. The swap sits inside the
    // callback so that resetRows() decides when the rows change.
    resetRows(cards.size(), [&] { m_cards = std::move(cards); });
}

// The model is a member that also gets this object as parent. Members are destroyed before the
// QObject base deletes its children, so it is not deleted twice.
RafflesPageState::RafflesPageState(QObject* parent) : QObject(parent), m_cards(this) {}

void RafflesPageState::setOperations(PromotionOperations* operations)
{
    if (!holdOperations(*this, m_operations, operations, [](PromotionOperations& o) { return &o.raffles(); }))
        return;
    // The drawing signal is not connected here, since no card field depends on a running spin.
    if (m_operations) {
        connect(&m_operations->raffles(), &RaffleOperations::rafflesChanged, this, &RafflesPageState::rebuild);
        connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, &RafflesPageState::rebuild);
    }
    Q_EMIT operationsChanged();
    rebuild();
}

// Uses only its arguments, with the time passed in, so one list can be judged at a single moment
// and the function works without a page.
RaffleCardsModel::Card RafflesPageState::cardFor(const PromotionOperations& operations, const RaffleCampaignModel& campaign,
                                                 qint64 nowMs)
{
    const WorkshopController& w = operations.workshop();
    auto money = [&w](double amount) { return w.regional()->formatMoney(amount); };
    const RaffleStatus status = raffleCampaignStatus(campaign, nowMs);
    RaffleCardsModel::Card card;
    // A campaign without an id gets 0, which the wheel's state treats as not found.
    card.campaignId = campaign.id ? double(*campaign.id) : 0;
    card.title = campaign.displayTitle();
    card.prize = campaign.prizeName.trimmed();
    card.statusText = operations.tr(raffleStatusText(status));
    card.statusColor = raffleStatusColor(status);
    card.periodText = w.regional()->formatDateTimeFromMillis(campaign.startAt) + QStringLiteral(" - ") + w.regional()->formatDateTimeFromMillis(campaign.endAt);
    // Works out the campaign's participants just to count them, once per card in each rebuild.
    card.eligibleText = operations.tr(QStringLiteral("%1 مؤهل"), QStringLiteral("%1 eligible"))
                            .arg(operations.raffles().raffleParticipantsFor(campaign).size());
    card.winnersCountText = operations.tr(QStringLiteral("%1 فائز"), QStringLiteral("%1 winners")).arg(campaign.winnersCount);
    card.sendWhatsapp = campaign.sendWhatsapp;
    // tr() is overloaded; the lambda settles on the PromotionText form so it can be passed as a
    // callback.
    auto tr = [&operations](const PromotionText& text) { return operations.tr(text); };
    // The flag picks the side of the rules: true for repairs, false for purchases in the next
    // call.
    card.repairsRule = raffleCriterionText(campaign, true, money, tr);
    card.purchasesRule = raffleCriterionText(campaign, false, money, tr);
    card.note = campaign.conditionsNote.trimmed();
    for (const RaffleWinnerModel& winner : campaign.winners())
        card.winnerNames << winner.customerName;
    card.isDrawn = campaign.isDrawn();
    // A drawn campaign stays open for viewing whatever its period says; an undrawn one must have
    // ended first.
    card.canOpenWheel = card.isDrawn || campaign.isEnded(nowMs);
    return card;
}

void RafflesPageState::rebuild()
{
    // Stays empty without operations, so the reset below then clears the list.
    std::vector<RaffleCardsModel::Card> cards;
    if (m_operations) {
        // One reading of the clock serves the cards and the counts; separate readings could put a
        // campaign that ends in between under two statuses.
        const qint64 now = Clock::instance().nowMs();
        const auto& campaigns = m_operations->workshop().lists().promotions().raffleCampaigns();
        cards.reserve(campaigns.size());
        for (const RaffleCampaignModel& c : campaigns)
            cards.push_back(cardFor(*m_operations, c, now));
        // The total is the list's own size, not the sum of the other three counts.
        m_all = int(campaigns.size());
        m_active = activeRaffleCampaignCount(campaigns, now);
        m_ready = endedRaffleCampaignCount(campaigns, now);
        m_completed = completedRaffleCampaignCount(campaigns);
    }
    m_cards.reset(std::move(cards));
    // Sent after the model's reset, so a listener that reads the cards finds those the figures
    // belong to.
    Q_EMIT figuresChanged();
}
