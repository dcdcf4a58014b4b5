#pragma once

#include "promotions/distribution_sheet_preview.h"
#include "promotions/eligibility_source_inputs.h"
#include "promotions/promotion_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// Behind DiscountDistributionSheet: the coupon, the eligibility rule (the period here, each
// source a section) and the delivery switch,
// with the preview of who qualifies worked out again after every switch, chip or date change
// (typing into a field does not refresh it; the distribution reads every field again).
class DistributionSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PromotionOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY fieldsChanged)
    Q_PROPERTY(QString valueText MEMBER m_valueText NOTIFY fieldsChanged)
    Q_PROPERTY(QString minimumText MEMBER m_minimumText NOTIFY fieldsChanged)
    Q_PROPERTY(QString usesText MEMBER m_usesText NOTIFY fieldsChanged)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY fieldsChanged)
    Q_PROPERTY(QString discountType READ discountType WRITE setDiscountType NOTIFY choicesChanged)
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY choicesChanged)
    Q_PROPERTY(bool sendWhatsapp READ sendWhatsapp WRITE setSendWhatsapp NOTIFY choicesChanged)
    // "all", "90", "30", "month" or "custom".
    Q_PROPERTY(QString preset READ preset NOTIFY choicesChanged)
    // "start", "end", "starts", "expires": {text, iso, hour, minute}.
    Q_PROPERTY(QVariant tiles READ tilesValue NOTIFY tilesChanged)
    // The distribution runs (its writes or its sending): the button waits.
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool canDistribute READ canDistribute NOTIFY isRunningChanged)
    Q_PROPERTY(EligibilitySourceInputs* repairs READ repairs CONSTANT)
    Q_PROPERTY(EligibilitySourceInputs* purchases READ purchases CONSTANT)
    Q_PROPERTY(DistributionSheetPreview* preview READ preview CONSTANT)

public:
    explicit DistributionSheetState(QObject* parent = nullptr);

    PromotionOperations* operations() const { return m_operations; }
    void setOperations(PromotionOperations* operations);

    // The start values: every opening starts from them, the end at the opening moment.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void applyPreset(const QString& preset);
    Q_INVOKABLE void pickDateTime(const QString& tile, int year, int month, int day, int hour, int minute);
    // Reads every field and starts the distribution; `distributed` follows when coupons were
    // created. A press while one runs does nothing.
    Q_INVOKABLE void distribute();

    QString discountType() const { return m_discountType; }
    void setDiscountType(const QString& v);
    QString target() const { return m_target; }
    void setTarget(const QString& v);
    bool sendWhatsapp() const { return m_sendWhatsapp; }
    void setSendWhatsapp(bool v);
    QString preset() const { return m_preset; }
    QVariantMap tiles() const;
    QVariant tilesValue() const { return tiles(); }
    bool isRunning() const;
    bool canDistribute() const { return !isRunning() && !m_eligible.empty(); }
    EligibilitySourceInputs* repairs() { return &m_repairs; }
    EligibilitySourceInputs* purchases() { return &m_purchases; }
    DistributionSheetPreview* preview() { return &m_preview; }

    qint64 eligibilityStartAt() const { return m_eligibilityStartAt; }
    qint64 eligibilityEndAt() const { return m_eligibilityEndAt; }
    qint64 couponStartsAt() const { return m_couponStartsAt; }
    qint64 couponExpiresAt() const { return m_couponExpiresAt; }
    // The rule as the preview reads it (the required texts as typed).
    EligibilityRule previewRule() const;
    // What the button hands to distributeDiscountCoupons.
    CouponDistribution request() const;

Q_SIGNALS:
    void operationsChanged();
    void fieldsChanged();
    void choicesChanged();
    void tilesChanged();
    void previewChanged();
    void isRunningChanged();
    void distributed(int created);

private:
    friend class DistributionSheetPreview;

    QCoro::Task<void> run(CouponDistribution request);
    void refreshPreview();
    qint64 earliestEligibleStart() const;
    QString tr(const QString& ar, const QString& en) const;

    QPointer<PromotionOperations> m_operations;
    QString m_title;
    QString m_discountType = QStringLiteral("percent");
    QString m_valueText = QStringLiteral("10");
    QString m_minimumText;
    QString m_target = QStringLiteral("both");
    QString m_usesText = QStringLiteral("1");
    QString m_preset = QStringLiteral("all");
    qint64 m_eligibilityStartAt = 0;
    qint64 m_eligibilityEndAt = 0;
    qint64 m_couponStartsAt = 0;
    qint64 m_couponExpiresAt = 0;
    QString m_note;
    bool m_sendWhatsapp = false;
    bool m_running = false;
    std::vector<RaffleParticipant> m_eligible;
    ZeroEligibleReason m_reason = ZeroEligibleReason::NoSourceIncluded;
    EligibilitySourceInputs m_repairs{true};
    EligibilitySourceInputs m_purchases{true};
    DistributionSheetPreview m_preview{*this};
};
