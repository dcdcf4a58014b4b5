#pragma once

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
    Q_PROPERTY(bool includeMaintenance READ includeMaintenance WRITE setIncludeMaintenance NOTIFY fieldsChanged)
    // "visits" or "amount".
    Q_PROPERTY(QString maintenanceCriterion READ maintenanceCriterion WRITE setMaintenanceCriterion NOTIFY fieldsChanged)
    Q_PROPERTY(QString maintenanceVisitsText READ maintenanceVisitsText WRITE setMaintenanceVisitsText NOTIFY fieldsChanged)
    Q_PROPERTY(QString maintenanceAmountText READ maintenanceAmountText WRITE setMaintenanceAmountText NOTIFY fieldsChanged)
    Q_PROPERTY(bool includePurchases READ includePurchases WRITE setIncludePurchases NOTIFY fieldsChanged)
    Q_PROPERTY(QString purchaseCriterion READ purchaseCriterion WRITE setPurchaseCriterion NOTIFY fieldsChanged)
    Q_PROPERTY(QString purchaseVisitsText READ purchaseVisitsText WRITE setPurchaseVisitsText NOTIFY fieldsChanged)
    Q_PROPERTY(QString purchaseAmountText READ purchaseAmountText WRITE setPurchaseAmountText NOTIFY fieldsChanged)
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
    bool includeMaintenance() const { return m_includeMaintenance; }
    void setIncludeMaintenance(bool v) { setFlag(m_includeMaintenance, v); }
    QString maintenanceCriterion() const { return m_maintenanceCriterion; }
    void setMaintenanceCriterion(const QString& v);
    QString maintenanceVisitsText() const { return m_maintenanceVisits; }
    void setMaintenanceVisitsText(const QString& v) { setText(m_maintenanceVisits, v); }
    QString maintenanceAmountText() const { return m_maintenanceAmount; }
    void setMaintenanceAmountText(const QString& v) { setText(m_maintenanceAmount, v); }
    bool includePurchases() const { return m_includePurchases; }
    void setIncludePurchases(bool v) { setFlag(m_includePurchases, v); }
    QString purchaseCriterion() const { return m_purchaseCriterion; }
    void setPurchaseCriterion(const QString& v);
    QString purchaseVisitsText() const { return m_purchaseVisits; }
    void setPurchaseVisitsText(const QString& v) { setText(m_purchaseVisits, v); }
    QString purchaseAmountText() const { return m_purchaseAmount; }
    void setPurchaseAmountText(const QString& v) { setText(m_purchaseAmount, v); }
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
    bool m_includeMaintenance = true;
    QString m_maintenanceCriterion = QStringLiteral("visits");
    QString m_maintenanceVisits = QStringLiteral("1");
    QString m_maintenanceAmount;
    bool m_includePurchases = false;
    QString m_purchaseCriterion = QStringLiteral("visits");
    QString m_purchaseVisits = QStringLiteral("1");
    QString m_purchaseAmount;
    QString m_winners = QStringLiteral("1");
    bool m_sendWhatsapp = false;
    qint64 m_startAt = 0;
    qint64 m_endAt = 0;
    bool m_isSaving = false;
};
