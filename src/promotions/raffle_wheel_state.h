#pragma once

#include "promotions/promotion_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

// Behind RaffleWheelPage: one campaign's wheel, its participants as labels, its winners and
// the "Pick winner" button, built again after every reload. The spin and the draw belong to
// the operations (they finish when the page is closed meanwhile); the page only turns the
// wheel while isDrawing.
class RaffleWheelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PromotionOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(double campaignId READ campaignId WRITE setCampaignId NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString prize READ prize NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(QStringList labels READ labels NOTIFY changed)
    // {position, name, detail} in draw order.
    Q_PROPERTY(QVariantList winners READ winners NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool canDraw READ canDraw NOTIFY changed)
    Q_PROPERTY(bool isDrawing READ isDrawing NOTIFY changed)
    // The campaign's own resting angle, in turns (its id × 0.03).
    Q_PROPERTY(double restTurns READ restTurns NOTIFY changed)
    // The workshop logo as a file URL (empty without a usable file) and the fallback initial.
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(QString logoInitial READ logoInitial NOTIFY changed)

public:
    static constexpr double kSpinTurns = 7.5;

    explicit RaffleWheelState(QObject* parent = nullptr);

    PromotionOperations* operations() const { return m_operations; }
    void setOperations(PromotionOperations* operations);
    double campaignId() const { return m_campaignId; }
    void setCampaignId(double id);

    bool found() const { return m_found; }
    QString title() const { return m_title; }
    QString prize() const { return m_prize; }
    QString countLine() const { return m_countLine; }
    QStringList labels() const { return m_labels; }
    QVariantList winners() const { return m_winners; }
    QString emptyText() const { return m_emptyText; }
    QString buttonText() const { return m_buttonText; }
    bool canDraw() const { return m_canDraw; }
    bool isDrawing() const { return m_isDrawing; }
    // Where the wheel rests, in turns: a drawn campaign's with its first winner's segment under
    // the pointer, so that a reopened wheel points at whom it picked; any other at an angle of
    // its own (its id × 0.03 turns).
    double restTurns() const { return m_restTurns; }
    // The rest that puts the middle of segment `index` of `count` under the top pointer (the
    // disc's segments run clockwise from the top).
    static double restTurnsPointingAt(int index, int count);
    QString logoSource() const { return m_logoSource; }
    QString logoInitial() const { return m_logoInitial; }

    // "Pick winner": starts the spin (then the draw) unless one runs or it cannot be drawn.
    Q_INVOKABLE bool pickWinners();

Q_SIGNALS:
    void operationsChanged();
    void changed();
    // The wheel should turn now, for the spin's full time.
    void spinStarted(int durationMs);

private:
    void rebuild();
    void readLogo();
    // The logo or the workshop's name changed: only the hub is read again.
    void refreshLogo();

    QPointer<PromotionOperations> m_operations;
    double m_campaignId = 0;
    double m_restTurns = 0;
    bool m_found = false;
    QString m_title;
    QString m_prize;
    QString m_countLine;
    QStringList m_labels;
    QVariantList m_winners;
    QString m_emptyText;
    QString m_buttonText;
    bool m_canDraw = false;
    bool m_isDrawing = false;
    QString m_logoSource;
    QString m_logoInitial;
};
