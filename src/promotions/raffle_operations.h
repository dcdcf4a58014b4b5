#pragma once

#include "data/promotion_records.h"
#include "promotions/raffle_rules.h"
#include "promotions/rules/coupon_eligibility.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class PromotionOperations;
class Timer;
class WorkshopController;

// The prize draws, a part of PromotionOperations (PromotionOps.raffles in QML): the campaign's
// save and delete, its participants, the draw after the wheel's spin, the counters over every
// campaign and the winners' congratulations on WhatsApp. Its writes, the eligibility index and
// the WhatsApp calls are the promotions' own.
class RaffleOperations : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int allRaffleCampaignCount READ allRaffleCampaignCount NOTIFY rafflesChanged)
    Q_PROPERTY(int activeRaffleCampaignCount READ activeRaffleCampaignCount NOTIFY rafflesChanged)
    Q_PROPERTY(int endedRaffleCampaignCount READ endedRaffleCampaignCount NOTIFY rafflesChanged)
    Q_PROPERTY(int completedRaffleCampaignCount READ completedRaffleCampaignCount NOTIFY rafflesChanged)

public:
    RaffleOperations(PromotionOperations& promotions, WorkshopController& workshop);
    ~RaffleOperations() override;

    // Inserts (no id) or updates the campaign; refused with its message and nothing written.
    // An update keeps the draw stored for the campaign (winners and time), whatever the
    // record carries: a form opened before a draw never undoes it.
    bool saveRaffleCampaign(const RaffleCampaignModel& campaign);
    bool deleteRaffleCampaign(const RaffleCampaignModel& campaign);
    Q_INVOKABLE bool deleteRaffle(double campaignId);
    const RaffleCampaignModel* raffleCampaignById(std::optional<qint64> id) const;
    // Who takes part, best first; worked out once per campaign and reload (the cards and
    // the wheel ask on every rebuild). The reference lives until the next reload.
    const std::vector<RaffleParticipant>& raffleParticipantsFor(const RaffleCampaignModel& campaign) const;
    // Draws once: a drawn campaign answers its stored winners without a write. isBusy covers
    // the write; the messages go out after it, before the task ends. Empty when nothing was
    // drawn (a message said why).
    QCoro::Task<std::vector<RaffleWinnerModel>> drawRaffleWinners(RaffleCampaignModel campaign);
    // The wheel's "Pick winner": the wheel turns for kRaffleSpinMs, then the draw runs here,
    // whether or not the page is still open. False (nothing started) while the campaign's
    // draw runs, or when it cannot be drawn.
    Q_INVOKABLE bool spinRaffleWheel(double campaignId);
    bool isDrawingRaffle(std::optional<qint64> campaignId) const;
    static constexpr int kRaffleSpinMs = 4200;

    int allRaffleCampaignCount() const;
    int activeRaffleCampaignCount() const;
    int endedRaffleCampaignCount() const;
    int completedRaffleCampaignCount() const;

    QCoro::Task<void> sendRaffleWinnerWhatsappNotifications(RaffleCampaignModel campaign,
                                                            std::vector<RaffleWinnerModel> winners);
    QString buildRaffleWinnerWhatsAppMessage(const RaffleCampaignModel& campaign, const RaffleWinnerModel& winner) const;
    nlohmann::ordered_json raffleWinnerNotificationBody(const RaffleCampaignModel& campaign, const RaffleWinnerModel& winner,
                                                        const QString& phoneDigits, qint64 sendMs) const;

Q_SIGNALS:
    // The campaigns or a list their participants come from were read again (or the
    // language): the pane and the wheel are worth building again.
    void rafflesChanged();
    void raffleDrawingChanged();
    void raffleDrawFinished(double campaignId);

private:
    friend class PromotionOperations;

    // A list the eligibility index reads changed: the participants counted from it are worked
    // out again when next asked.
    void forgetParticipants(unsigned parts);
    QCoro::Task<void> runRaffleDraw(qint64 campaignId);
    void finishRaffleDraw(qint64 campaignId);
    QString tr(const QString& ar, const QString& en) const;
    QString tr(const PromotionText& text) const { return tr(text.ar, text.en); }

    struct CachedParticipants
    {
        EligibilityRule rule;
        std::vector<RaffleParticipant> participants;
    };

    PromotionOperations& m_promotions;
    WorkshopController& m_workshop;
    mutable QHash<qint64, CachedParticipants> m_participants;
    mutable std::vector<RaffleParticipant> m_unsavedParticipants;
    QSet<qint64> m_drawing;
    std::map<qint64, std::unique_ptr<Timer>> m_spinTimers;
};
