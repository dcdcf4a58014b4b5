/*
 * Declares a list model of prepared raffle cards and the page object that owns and fills it. Data
 * flows one way: the page holds the operations weakly, builds a fresh vector of cards on each
 * change and moves it into the model, while QML reads rows by role and counts by property.
 */
#pragma once

#include "core/counted_list_model.h"
#include "promotions/promotion_operations.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The cards of the Prizes pane, one per campaign in the order of the loaded list (latest
// change first), every text worked out here.
class RaffleCardsModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    // Values follow on from Qt::UserRole + 1, clear of Qt's built-in roles. A new role also needs
    // a case in data() and an entry in roleNames().
    enum Role {
        CampaignIdRole = Qt::UserRole + 1,
        TitleRole,
        PrizeRole,
        StatusTextRole,
        StatusColorRole,
        PeriodTextRole,
        EligibleTextRole,
        WinnersCountTextRole,
        SendWhatsappRole,
        RepairsRuleRole,
        PurchasesRuleRole,
        NoteRole,
        WinnerNamesRole,
        IsDrawnRole,
        CanOpenWheelRole,
    };
    // A snapshot taken at build time: status, period and flags do not move on by themselves as
    // time passes, only with the next rebuild.
    struct Card
    {
        // A double because QML numbers are doubles; whole ids stay exact up to 2^53.
        double campaignId = 0;
        QString title;
        QString prize;
        QString statusText;
        QString statusColor;
        QString periodText;
        QString eligibleText;
        QString winnersCountText;
        bool sendWhatsapp = false;
        QString repairsRule;
        QString purchasesRule;
        QString note;
        QStringList winnerNames;
        bool isDrawn = false;
        bool canOpenWheel = false;
    };

    using CountedListModel::CountedListModel;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Replaces all rows at once; the vector is taken by value so the caller can move it in.
    void reset(std::vector<Card> cards);
    // The reference shows the new cards after a reset(), but iterators and references to single
    // cards do not survive one.
    const std::vector<Card>& cards() const { return m_cards; }

private:
    std::vector<Card> m_cards;
};

// Behind RafflesPage: the four tiles and the cards, built again whenever the campaigns, a
// list their participants come from, or the language change.
class RafflesPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PromotionOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(RaffleCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(int allCount READ allCount NOTIFY figuresChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY figuresChanged)
    Q_PROPERTY(int readyCount READ readyCount NOTIFY figuresChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY figuresChanged)

public:
    explicit RafflesPageState(QObject* parent = nullptr);

    PromotionOperations* operations() const { return m_operations; }
    void setOperations(PromotionOperations* operations);
    // Points at a member, so it lives exactly as long as the page. The property can be CONSTANT
    // because only the rows change, not the pointer.
    RaffleCardsModel* cards() { return &m_cards; }
    int allCount() const { return m_all; }
    int activeCount() const { return m_active; }
    int readyCount() const { return m_ready; }
    int completedCount() const { return m_completed; }

    // The card of one campaign at `nowMs`.
    static RaffleCardsModel::Card cardFor(const PromotionOperations& operations, const RaffleCampaignModel& campaign, qint64 nowMs);

Q_SIGNALS:
    void operationsChanged();
    // Sent after each rebuild, even when the counts come out the same.
    void figuresChanged();

private:
    void rebuild();

    // Becomes null by itself when the operations are destroyed, hence the test in rebuild().
    QPointer<PromotionOperations> m_operations;
    RaffleCardsModel m_cards;
    int m_all = 0;
    int m_active = 0;
    int m_ready = 0;
    int m_completed = 0;
};
