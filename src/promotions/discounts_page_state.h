/*
 * Declares a list model of ready-made coupon cards and the page object that owns and fills it.
 * Data flows one way: the page object reads PromotionOperations, builds Card values and hands them
 * to the model's reset(), and QML reads them back through roles. The counts are kept beside the
 * model and refreshed in the same pass.
 */
#pragma once

#include "core/counted_list_model.h"
#include "promotions/promotion_operations.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The cards of the Discounts page, one per coupon in the order of the loaded list (latest
// change first), every text worked out here.
class DiscountCardsModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        // Starts above Qt::UserRole to stay clear of Qt's own roles. A new role needs a case in
        // data() and a name in roleNames() as well.
        CouponIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        StatusTextRole,
        StatusColorRole,
        CodeRole,
        DiscountTextRole,
        TargetTextRole,
        UsesLeftTextRole,
        ValidTextRole,
        MinimumTextRole,
        NoteRole,
        IsUsableRole,
        IsActiveRole,
    };
    struct Card
    {
        // A double because that is QML's number type; 0 stands for a coupon without an id.
        double couponId = 0;
        QString title;
        QString subtitle;
        QString statusText;
        QString statusColor;
        QString code;
        QString discountText;
        QString targetText;
        QString usesLeftText;
        QString validText;
        QString minimumText;
        QString note;
        bool isUsable = false;
        bool isActive = true;
    };

    using CountedListModel::CountedListModel;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Taken by value so the caller can move a freshly built list in without copying the cards.
    void reset(std::vector<Card> cards);
    const std::vector<Card>& cards() const { return m_cards; }

private:
    std::vector<Card> m_cards;
};

// Behind DiscountsPage: the four tiles and the cards, worked out again whenever the coupons
// or the language change.
class DiscountsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PromotionOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(DiscountCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(int allCount READ allCount NOTIFY figuresChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY figuresChanged)
    Q_PROPERTY(int expiredCount READ expiredCount NOTIFY figuresChanged)
    Q_PROPERTY(int usedCount READ usedCount NOTIFY figuresChanged)

public:
    explicit DiscountsPageState(QObject* parent = nullptr);

    PromotionOperations* operations() const { return m_operations; }
    void setOperations(PromotionOperations* operations);
    // The pointer stays the same for the page object's whole life and only the rows change, which
    // is why the property is CONSTANT.
    DiscountCardsModel* cards() { return &m_cards; }
    int allCount() const { return m_all; }
    int activeCount() const { return m_active; }
    int expiredCount() const { return m_expired; }
    int usedCount() const { return m_used; }

    // "Delete discount coupon "KRV-…"?"
    Q_INVOKABLE QString deleteQuestion(double couponId) const;

    // The card of one coupon at `nowMs`.
    static DiscountCardsModel::Card cardFor(const PromotionOperations& operations, const DiscountCouponModel& coupon, qint64 nowMs);

Q_SIGNALS:
    void operationsChanged();
    // Shared by the four counts, so one emission makes QML read them all again.
    void figuresChanged();

private:
    void rebuild();

    // Becomes null by itself when the operations object is destroyed, so users of it test it
    // first.
    QPointer<PromotionOperations> m_operations;
    DiscountCardsModel m_cards;
    // The four figures are stored by rebuild(); the getters do not count anything.
    int m_all = 0;
    int m_active = 0;
    int m_expired = 0;
    int m_used = 0;
};
