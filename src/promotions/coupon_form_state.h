#pragma once

#include "promotions/coupon_form_customer.h"
#include "promotions/promotion_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// Behind DiscountCouponFormPage: edits one coupon (load(id); 0 starts a new one from today
// for 30 days). Every check is saveDiscountCoupon's; a refused save keeps the form as it is.
class CouponFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PromotionOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY fieldsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(CouponFormCustomer* customer READ customer CONSTANT)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY fieldsChanged)
    Q_PROPERTY(QString minimumText READ minimumText WRITE setMinimumText NOTIFY fieldsChanged)
    Q_PROPERTY(QString usageLimitText READ usageLimitText WRITE setUsageLimitText NOTIFY fieldsChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY fieldsChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY fieldsChanged)
    // "percent" or "fixed"; "both", "maintenance" or "purchases".
    Q_PROPERTY(QString discountType READ discountType WRITE setDiscountType NOTIFY choicesChanged)
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY choicesChanged)
    // "starts" and "expires": {text, iso, hour, minute}.
    Q_PROPERTY(QVariant tiles READ tilesValue NOTIFY tilesChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    explicit CouponFormState(QObject* parent = nullptr);

    PromotionOperations* operations() const { return m_operations; }
    void setOperations(PromotionOperations* operations);

    Q_INVOKABLE void load(double couponId);
    Q_INVOKABLE void generateCode();
    // "starts" or "expires": the picked day at the picked time. A start not before the
    // expiry moves the expiry to 30 days after it.
    Q_INVOKABLE void pickDateTime(const QString& tile, int year, int month, int day, int hour, int minute);
    // False: nothing written (a message said why), or a save already running.
    Q_INVOKABLE bool save();

    QString code() const { return m_code; }
    void setCode(const QString& v);
    QString title() const { return m_title; }
    void setTitle(const QString& v);
    CouponFormCustomer* customer() { return &m_customer; }
    QString valueText() const { return m_valueText; }
    void setValueText(const QString& v);
    QString minimumText() const { return m_minimumText; }
    void setMinimumText(const QString& v);
    QString usageLimitText() const { return m_usageLimitText; }
    void setUsageLimitText(const QString& v);
    QString note() const { return m_note; }
    void setNote(const QString& v);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool v);
    QString discountType() const { return m_discountType; }
    void setDiscountType(const QString& v);
    QString target() const { return m_target; }
    void setTarget(const QString& v);
    QVariantMap tiles() const;
    QVariant tilesValue() const { return tiles(); }
    bool isSaving() const { return m_isSaving; }

    qint64 startsAt() const { return m_startsAt; }
    qint64 expiresAt() const { return m_expiresAt; }
    // What the form holds, as the record it hands to saveDiscountCoupon.
    DiscountCouponModel record() const;

Q_SIGNALS:
    void operationsChanged();
    void fieldsChanged();
    void choicesChanged();
    void tilesChanged();
    void isSavingChanged();
    void saved();

private:
    void setText(QString& field, const QString& value);

    QPointer<PromotionOperations> m_operations;
    DiscountCouponModel m_editing;
    QString m_code;
    QString m_title;
    QString m_valueText;
    QString m_minimumText;
    QString m_usageLimitText = QStringLiteral("1");
    QString m_note;
    bool m_isActive = true;
    QString m_discountType = QStringLiteral("percent");
    QString m_target = QStringLiteral("both");
    qint64 m_startsAt = 0;
    qint64 m_expiresAt = 0;
    bool m_isSaving = false;
    CouponFormCustomer m_customer;
};
