/*
 * Saves, deletes and draws prize campaigns, and sends the winners their messages. Campaigns are
 * read from the workshop's in-memory lists and written to the database; a reload after a write
 * replaces those lists, so a pointer into them must not be kept across one. The customers who
 * qualify are cached per campaign id together with the rule they were counted by. A wheel spin
 * marks the campaign as drawing and starts a timer, whose end runs the draw, stores the winners,
 * sends the messages if wanted and then clears the mark.
 */
#include "promotions/raffle_operations.h"

#include "core/fire_and_log.h"
#include "core/operation_support.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/clock.h"
#include "promotions/rules/promotion_figures.h"
#include "platform/secure_random.h"
#include "platform/timer.h"
#include "promotions/promotion_operations.h"
#include "whatsapp/messages/status_notification.h"
#include "whatsapp/messages/whatsapp_service.h"
#include "whatsapp/messages/whatsapp_templates.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDebug>
#include <QtCore/QPointer>

#include <stdexcept>

namespace {

using OperationSupport::BusyScope;
using OperationSupport::describe;

// Amounts are compared exactly. A tiny difference only costs a new count, while a tolerance could
// keep a list counted for another threshold.
bool sameCondition(const EligibilityCondition& a, const EligibilityCondition& b)
{
    return a.included == b.included && a.criterion == b.criterion && a.minTransactions == b.minTransactions
           && a.minAmount == b.minAmount;
}

// Decides whether a cached participant list still fits its campaign. A field added to the rule
// that affects who qualifies has to be compared here too, or raffleParticipantsFor would return an
// outdated list.
bool sameRule(const EligibilityRule& a, const EligibilityRule& b)
{
    return a.startMs == b.startMs && a.endMs == b.endMs && sameCondition(a.maintenance, b.maintenance)
           && sameCondition(a.purchases, b.purchases);
}

} // namespace

RaffleOperations::RaffleOperations(PromotionOperations& promotions, WorkshopController& workshop)
    : m_promotions(promotions), m_workshop(workshop)
{
    // The Prizes pane and the wheel read the campaigns and their participants: once per
    // reload, after every list holds its new content.
    connect(&m_workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& tables) {
        // Another table that participants are counted from would have to be named here, or its
        // reloads would not be announced.
        static const QStringList kRead{QStringLiteral("raffle_campaigns"), QStringLiteral("devices"),
                                       QStringLiteral("device_payments"),  QStringLiteral("retail_sales"),
                                       QStringLiteral("inventory_sales"),  QStringLiteral("customers")};
        // The first match ends the loop, so a reload naming both devices and customers emits one
        // signal, not two.
        for (const QString& table : tables)
            if (kRead.contains(table)) {
                Q_EMIT rafflesChanged();
                return;
            }
    });
    // Settings changes come through their own signals and not as table names, so they are
    // connected separately.
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::defaultDialCodeChanged, this,
            &RaffleOperations::rafflesChanged);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &RaffleOperations::rafflesChanged);
}

RaffleOperations::~RaffleOperations() = default;

QString RaffleOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

void RaffleOperations::forgetParticipants(unsigned parts)
{
    // A campaign's participants stay while nothing they are counted from changed.
    for (auto it = m_participants.begin(); it != m_participants.end();) {
        // The parts are bit masks: a rule that reads two parts is dropped as soon as either one
        // changed. Everything is tested on its own, so it empties the cache whatever a rule reads.
        // erase() returns the next entry, which is why only the other branch advances the
        // iterator.
        if (parts == EligibilityIndex::Everything || (EligibilityIndex::partsReadBy(it->rule) & parts) != 0)
            it = m_participants.erase(it);
        else
            ++it;
    }
}

// Refusals come first and write nothing; only a campaign that passes both checks reaches the
// database. An id makes it an update, no id an insert.
bool RaffleOperations::saveRaffleCampaign(const RaffleCampaignModel& campaign)
{
    const QString error = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (const std::optional<PromotionText> refusal = raffleCampaignSaveRefusal(campaign)) {
        m_workshop.showSnack(error, tr(*refusal));
        return false;
    }
    // Both thresholds are checked, even that of a source the campaign does not include.
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {campaign.maintenanceAmountThreshold, campaign.purchaseAmountThreshold}))
        return false;
    const qint64 now = Clock::instance().nowMs();
    RaffleCampaignModel stored = storedRaffleCampaign(campaign, now);
    // This pointer is used only before the write below, since the reload that follows a write
    // would leave it dangling.
    if (const RaffleCampaignModel* current = stored.id ? raffleCampaignById(stored.id) : nullptr) {
        // The draw is final: a form opened before it (or a record synced in meanwhile)
        // keeps the winners stored now.
        stored.winnersJson = current->winnersJson;
        stored.drawnAt = current->drawnAt;
    }
    // The lambda refers to local variables, so it relies on being run before writeAndReport
    // returns.
    return m_promotions.writeAndReport(now, "a prize draw save", "Saving a prize draw",
                          tr(QStringLiteral("تعذر حفظ السحب"), QStringLiteral("Could not save prize draw")),
                          tr(QStringLiteral("تم حفظ السحب بنجاح"), QStringLiteral("Prize draw saved successfully")), [&] {
                              if (!stored.id)
                                  m_workshop.db().promotions().insertRaffleCampaign(stored);
                              else if (m_workshop.db().promotions().updateRaffleCampaign(stored) == 0)
                                  // Deleted meanwhile (here or by a sync): nothing was written.
                                  throw std::runtime_error("RAFFLE_CAMPAIGN_NOT_FOUND");
                          });
}

bool RaffleOperations::deleteRaffleCampaign(const RaffleCampaignModel& campaign)
{
    // A campaign without an id was never stored, so there is nothing to delete and no message is
    // shown.
    if (!campaign.id)
        return false;
    return m_promotions.writeAndReport(Clock::instance().nowMs(), "a prize draw deletion", "Deleting a prize draw",
                          tr(QStringLiteral("تعذر حذف السحب"), QStringLiteral("Could not delete prize draw")),
                          tr(QStringLiteral("تم حذف السحب"), QStringLiteral("Prize draw deleted")),
                          [&] { m_workshop.db().promotions().deleteRaffleCampaignById(*campaign.id); });
}

bool RaffleOperations::deleteRaffle(double campaignId)
{
    const RaffleCampaignModel* campaign = raffleCampaignById(qint64(campaignId));
    if (!campaign)
        return false;
    const RaffleCampaignModel copy = *campaign;  // the list is replaced by the reload
    return deleteRaffleCampaign(copy);
}

// Searches the loaded list, not the database, and returns null for no id or an unknown one. The
// pointer leads into that list and is valid only until the next reload, so callers that go on to
// write or wait copy the record first.
const RaffleCampaignModel* RaffleOperations::raffleCampaignById(std::optional<qint64> id) const
{
    if (!id)
        return nullptr;
    for (const RaffleCampaignModel& c : m_workshop.lists().promotions().raffleCampaigns())
        if (c.id && *c.id == *id)
            return &c;
    return nullptr;
}

// Returns a reference into this object's own storage. A later call or forgetParticipants can
// overwrite or remove what it refers to, so a caller that keeps or reorders the list must copy it,
// as drawRaffleWinners does.
const std::vector<RaffleParticipant>& RaffleOperations::raffleParticipantsFor(const RaffleCampaignModel& campaign) const
{
    const EligibilityRule rule = raffleEligibilityRule(campaign);
    // Without an id there is no cache key: the list is counted on each call and replaces that of
    // the previous unsaved campaign.
    if (!campaign.id) {
        m_unsavedParticipants = m_promotions.eligibilityIndex().eligibleCustomers(rule);
        return m_unsavedParticipants;
    }
    auto it = m_participants.find(*campaign.id);
    // The stored rule guards against edits. If a campaign's end moves from the 8th to the 10th,
    // its entry no longer matches and the new count takes its place under the same id.
    if (it == m_participants.end() || !sameRule(it->rule, rule))
        it = m_participants.emplace(*campaign.id,
                                    CachedParticipants{rule, m_promotions.eligibilityIndex().eligibleCustomers(rule)});
    return it->participants;
}

// True from an accepted spin until finishRaffleDraw. A draw started directly through
// drawRaffleWinners does not set the mark.
bool RaffleOperations::isDrawingRaffle(std::optional<qint64> campaignId) const
{
    return campaignId && m_drawing.contains(*campaignId);
}

int RaffleOperations::allRaffleCampaignCount() const
{
    return int(m_workshop.lists().promotions().raffleCampaigns().size());
}

int RaffleOperations::activeRaffleCampaignCount() const
{
    // The leading :: picks the free function; without it the name would resolve to this member,
    // which takes no arguments.
    return ::activeRaffleCampaignCount(m_workshop.lists().promotions().raffleCampaigns(), Clock::instance().nowMs());
}

int RaffleOperations::endedRaffleCampaignCount() const
{
    return ::endedRaffleCampaignCount(m_workshop.lists().promotions().raffleCampaigns(), Clock::instance().nowMs());
}

int RaffleOperations::completedRaffleCampaignCount() const
{
    return ::completedRaffleCampaignCount(m_workshop.lists().promotions().raffleCampaigns());
}

// Returns the winners, or an empty list when the draw is refused or cannot be stored. The campaign
// is taken by value because a coroutine can outlive its caller's variables across a co_await.
QCoro::Task<std::vector<RaffleWinnerModel>> RaffleOperations::drawRaffleWinners(RaffleCampaignModel given)
{
    // The stored record wins over the one passed in, so an outdated copy cannot hide a draw that
    // has already happened.
    const RaffleCampaignModel* current = raffleCampaignById(given.id);
    const RaffleCampaignModel campaign = current ? *current : given;
    // A repeated call gives back the stored winners; it neither picks again nor sends the messages
    // again.
    if (campaign.isDrawn())
        co_return campaign.winners();
    const QString notice = tr(QStringLiteral("تنبيه"), QStringLiteral("Notice"));
    const qint64 now = Clock::instance().nowMs();
    if (!campaign.isEnded(now)) {
        m_workshop.showSnack(notice, tr(QStringLiteral("لا يمكن اختيار الفائزين إلا بعد انتهاء فترة السحب."),
                                        QStringLiteral("Winners can be picked only after the prize draw period ends.")));
        co_return {};
    }
    // A copy, because shuffling in place would reorder the cached list that other readers share.
    std::vector<RaffleParticipant> shuffled = raffleParticipantsFor(campaign);
    if (shuffled.empty()) {
        m_workshop.showSnack(notice, tr(QStringLiteral("لا يوجد عملاء يطابقون شروط هذا السحب."),
                                        QStringLiteral("No customers match this prize draw conditions.")));
        co_return {};
    }
    std::vector<RaffleWinnerModel> winners;
    RaffleCampaignModel written = campaign;
    {
        // The scope covers picking, storing and reloading, and ends before the messages are sent,
        // so the workshop is not held busy by this draw during the sending.
        BusyScope busy(m_workshop);
        shuffleRaffleParticipants(shuffled, SecureRandom::instance());
        winners = raffleWinnersOf(shuffled, campaign.winnersCount, now);
        // The same moment goes into the winners, the draw time and the update time. The filled
        // record is used again for the messages, whose event key needs drawnAt.
        written.winnersJson = RaffleCampaignModel::winnersToJson(winners);
        written.drawnAt = now;
        written.updatedAt = now;
        try {
            OperationSupport::VersionedWrite::run(m_workshop, now, "the prize draw's winners", [&] {
                // No changed row means the campaign was deleted meanwhile. Throwing leads to the
                // handler below, so winners that were not stored are neither announced nor
                // messaged.
                if (m_workshop.db().promotions().updateRaffleCampaign(written) == 0)
                    throw std::runtime_error("RAFFLE_CAMPAIGN_NOT_FOUND");
            });
        } catch (const std::exception& e) {
            qWarning().noquote() << "Picking prize draw winners failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر اختيار الفائزين"), QStringLiteral("Could not pick winners"))
                                     + QStringLiteral(": ") + describe(e));
            co_return {};
        }
        // From here the list pointer taken at the start is stale; the code below uses only the
        // local copies.
        m_promotions.reloadAfterWrite();
    }
    // The number shown is that of the winners actually picked, not the number the campaign asks
    // for.
    m_workshop.showSnack(tr(QStringLiteral("تم اختيار الفائزين"), QStringLiteral("Winners picked")),
                         tr(QStringLiteral("تم اختيار %1 فائز/فائزين للسحب."), QStringLiteral("%1 winner(s) were picked."))
                             .arg(int(winners.size())),
                         false);
    if (written.sendWhatsapp) {
        // The winners are stored: a failed message is reported by the send, never as a
        // failed draw.
        QPointer<RaffleOperations> self(this);
        try {
            auto send = sendRaffleWinnerWhatsappNotifications(written, winners);
            co_await send;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Raffle WhatsApp notification error:" << e.what();
        }
        // This object may have been destroyed during the wait. Code that touches members has to
        // come after this check.
        if (!self)
            co_return winners;
    }
    co_return winners;
}

// Returns false without a message if the campaign is unknown, already spinning, already drawn, not
// yet ended or has no participants. The null test must stay first because the later ones
// dereference the pointer, and the participant count, possibly the costliest, comes last.
bool RaffleOperations::spinRaffleWheel(double campaignId)
{
    const qint64 id = qint64(campaignId);
    const RaffleCampaignModel* campaign = raffleCampaignById(id);
    if (!campaign || m_drawing.contains(id) || campaign->isDrawn() || !campaign->isEnded(Clock::instance().nowMs())
        || raffleParticipantsFor(*campaign).empty())
        return false;
    // Marked before the timer starts, so a second press during the spin is refused.
    m_drawing.insert(id);
    // One timer per campaign, created on its first spin and reused afterwards, so two campaigns
    // can spin side by side. The callback holds the id and not the pointer, since the list may be
    // reloaded before it fires.
    std::unique_ptr<Timer>& timer = m_spinTimers[id];
    if (!timer)
        timer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [this, id] { fireAndLog(runRaffleDraw(id), QStringLiteral("Prize draw")); });
    timer->start(kRaffleSpinMs);
    Q_EMIT raffleDrawingChanged();
    return true;
}

// The campaign is looked up afresh because it may have been edited or deleted during the spin. If
// it is gone the draw is skipped, but finishRaffleDraw still runs and releases the mark.
QCoro::Task<void> RaffleOperations::runRaffleDraw(qint64 campaignId)
{
    QPointer<RaffleOperations> self(this);
    const RaffleCampaignModel* campaign = raffleCampaignById(campaignId);
    if (campaign) {
        const RaffleCampaignModel copy = *campaign;
        try {
            // An exception is caught here so that it cannot skip finishRaffleDraw and leave the
            // campaign marked as drawing.
            auto draw = drawRaffleWinners(copy);
            co_await draw;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Prize draw error:" << e.what();
        }
        // If the object is gone, so are its mark and its listeners, and finishing would touch
        // freed memory.
        if (!self)
            co_return;
    }
    finishRaffleDraw(campaignId);
}

// Also runs after a failed or refused draw, so the finished signal does not prove that winners
// exist; a listener has to look at the campaign. With messages to send, it comes only after that
// run has ended. The mark is removed first, so handlers see the campaign as no longer drawing.
void RaffleOperations::finishRaffleDraw(qint64 campaignId)
{
    m_drawing.remove(campaignId);
    Q_EMIT raffleDrawingChanged();
    Q_EMIT raffleDrawFinished(double(campaignId));
}

// --- winner messages ---------------------------------------------------------------------------

QString RaffleOperations::buildRaffleWinnerWhatsAppMessage(const RaffleCampaignModel& campaign,
                                                              const RaffleWinnerModel& winner) const
{
    const WorkshopController& w = m_workshop;
    // Values are trimmed before the empty tests, so a name made only of spaces becomes "Dear
    // customer". A blank title also gets a general text, while a blank prize leaves its whole line
    // empty instead of a bare "Prize: " label.
    const QString name = winner.customerName.trimmed();
    const QString title = campaign.displayTitle().trimmed();
    const QString prize = campaign.prizeName.trimmed();
    return renderWhatsappMessageTemplate(
        w, QStringLiteral("raffle_winner"),
        {{QStringLiteral("workshop"), customerWhatsappWorkshopName(w)},
         {QStringLiteral("customerName"), name.isEmpty() ? tr(QStringLiteral("عميلنا العزيز"), QStringLiteral("Dear customer")) : name},
         {QStringLiteral("raffleTitle"), title.isEmpty() ? tr(QStringLiteral("جوائز العملاء"), QStringLiteral("Customer prizes")) : title},
         {QStringLiteral("prizeLine"),
          prize.isEmpty() ? QString() : tr(QStringLiteral("الجائزة: "), QStringLiteral("Prize: ")) + prize},
         {QStringLiteral("supportLine"), whatsappSupportLine(w)}});
}

nlohmann::ordered_json RaffleOperations::raffleWinnerNotificationBody(const RaffleCampaignModel& campaign,
                                                                         const RaffleWinnerModel& winner,
                                                                         const QString& phoneDigits, qint64 sendMs) const
{
    // A campaign without an id is written as 0 in both keys below.
    const QString campaignId = QString::number(campaign.id.value_or(0));
    StatusNotification n;
    // Carries the phone and the send time, so it differs between recipients: campaign 7, digits
    // 5550100 and send time 2000 give raffle_7_5550100_2000.
    n.ticketId = QStringLiteral("raffle_") + campaignId + QLatin1Char('_') + phoneDigits + QLatin1Char('_') + QString::number(sendMs);
    n.customerPhone = phoneDigits;
    // Built from the draw time and without the phone, so it is the same for all winners of one
    // draw and for a later resend: campaign 7 drawn at 1000 gives raffle_winner_7_1000. The send
    // time stands in only if no draw time is set.
    n.eventKey = QStringLiteral("raffle_winner_") + campaignId + QLatin1Char('_')
                 + QString::number(campaign.drawnAt.value_or(sendMs));
    n.customerName = winner.customerName.trimmed();
    n.updateTimestampMs = sendMs;
    n.message = buildRaffleWinnerWhatsAppMessage(campaign, winner);
    return statusNotificationBody(m_workshop, n);
}

// Both arguments are taken by value so that they live in the coroutine for as long as it is
// suspended.
QCoro::Task<void> RaffleOperations::sendRaffleWinnerWhatsappNotifications(RaffleCampaignModel campaign,
                                                                             std::vector<RaffleWinnerModel> winners)
{
    std::vector<PromotionOperations::WhatsappMessage> messages;
    for (const RaffleWinnerModel& winner : winners)
        messages.push_back({winner.customerPhone, [this, campaign, winner](const QString& phone, qint64 sendMs) {
                                // The body is built when the lambda is called, with the phone and
                                // time passed to it then. Campaign and winner are captured as
                                // copies, but this is a plain pointer, so the object must still
                                // exist at that point.
                                return raffleWinnerNotificationBody(campaign, winner, phone, sendMs);
                            }});
    PromotionOperations::WhatsappRunTexts texts{
        "Raffle WhatsApp notification",
        tr(QStringLiteral("اربط واتساب أولاً لإرسال تهاني الفائزين تلقائياً."),
           QStringLiteral("Link WhatsApp first to send winner congratulations automatically.")),
        false, tr(QStringLiteral("تم إرسال %1 وتعذر إرسال %2 رسالة."), QStringLiteral("Sent %1 and failed to send %2 message(s).")),
        tr(QStringLiteral("تم إرسال التهنئة إلى %1 فائز/فائزين."), QStringLiteral("Winner congratulations were sent to %1 winner(s)."))};
    // Waiting here makes the draw, and with it the end of the wheel's drawing state, last until
    // the whole run is over. Both arguments are moved from and must not be used afterwards.
    co_await m_promotions.sendEach(std::move(messages), std::move(texts));
}
