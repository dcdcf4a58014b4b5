#pragma once

#include "promotions/eligibility_source_inputs.h"
#include "promotions/promotion_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

// Behind RaffleCampaignFormPage: edits one prize draw (load(id); 0 starts a new one from
// today 00:00 for seven days). Every check is saveRaffleCampaign's; a refused save keeps the
// form as it is.
class RaffleFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PromotionOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY fieldsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString prize READ prize WRITE setPrize NOTIFY fieldsChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY fieldsChanged)
    // Who takes part: from their repairs, their purchases, or both.
    Q_PROPERTY(EligibilitySourceInputs* maintenance READ maintenance CONSTANT)
    Q_PROPERTY(EligibilitySourceInputs* purchases READ purchases CONSTANT)
    Q_PROPERTY(QString winnersText READ winnersText WRITE setWinnersText NOTIFY fieldsChanged)
    Q_PROPERTY(bool sendWhatsapp READ sendWhatsapp WRITE setSendWhatsapp NOTIFY fieldsChanged)
    // "starts" and "ends": {text, iso, hour, minute}.
    Q_PROPERTY(QVariant tiles READ tilesValue NOTIFY tilesChanged)
    // The WhatsApp switch's subtitle, after the link's state.
    Q_PROPERTY(QString whatsappHint READ whatsappHint NOTIFY whatsappHintChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    explicit RaffleFormState(QObject* parent = nullptr);

    PromotionOperations* operations() const { return m_operations; }
    void setOperations(PromotionOperations* operations);

    Q_INVOKABLE void load(double campaignId);
    // "starts" or "ends": the picked day at the picked time (seconds 0). A start not before
    // the end moves the end to one day after it; an end is taken as picked.
    Q_INVOKABLE void pickDateTime(const QString& tile, int year, int month, int day, int hour, int minute);
    // False: nothing written (a message said why), or a save already running.
    Q_INVOKABLE bool save();

    bool isEditing() const { return m_editing.id.has_value(); }
    QString title() const { return m_title; }
    void setTitle(const QString& v) { setText(m_title, v); }
    QString prize() const { return m_prize; }
    void setPrize(const QString& v) { setText(m_prize, v); }
    QString note() const { return m_note; }
    void setNote(const QString& v) { setText(m_note, v); }
    EligibilitySourceInputs* maintenance() { return &m_maintenance; }
    EligibilitySourceInputs* purchases() { return &m_purchases; }
    QString winnersText() const { return m_winners; }
    void setWinnersText(const QString& v) { setText(m_winners, v); }
    bool sendWhatsapp() const { return m_sendWhatsapp; }
    void setSendWhatsapp(bool v) { setFlag(m_sendWhatsapp, v); }
    QVariantMap tiles() const;
    QVariant tilesValue() const { return tiles(); }
    QString whatsappHint() const;
    bool isSaving() const { return m_isSaving; }

    qint64 startAt() const { return m_startAt; }
    qint64 endAt() const { return m_endAt; }
    // What the form holds, as the record it hands to saveRaffleCampaign.
    RaffleCampaignModel record() const;

Q_SIGNALS:
    void operationsChanged();
    void fieldsChanged();
    void tilesChanged();
    void whatsappHintChanged();
    void isSavingChanged();
    void saved();

private:
    void setText(QString& field, const QString& value);
    void setFlag(bool& field, bool value);

    QPointer<PromotionOperations> m_operations;
    RaffleCampaignModel m_editing;
    QString m_title;
    QString m_prize;
    QString m_note;
    EligibilitySourceInputs m_maintenance{true};
    EligibilitySourceInputs m_purchases{false};
    QString m_winners = QStringLiteral("1");
    bool m_sendWhatsapp = false;
    qint64 m_startAt = 0;
    qint64 m_endAt = 0;
    bool m_isSaving = false;
};
