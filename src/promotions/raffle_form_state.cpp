/*
 * Keeps an editable copy of one raffle campaign between reading it from the stored list and
 * writing it back. load() fills the fields, the setters and the two eligibility sources change
 * them, and record() joins them with the parts of m_editing that the form does not edit. save()
 * passes that record to RaffleOperations, which decides whether it is written. Texts that depend
 * on language or on the WhatsApp link are computed on reading, so other objects' signals are
 * forwarded to refresh them.
 */
#include "promotions/raffle_form_state.h"

#include "core/held_operations.h"
#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "promotions/coupon_date_tiles.h"

RaffleFormState::RaffleFormState(QObject* parent) : QObject(parent)
{
    for (EligibilitySourceInputs* source : {&m_maintenance, &m_purchases}) {
        connect(source, &EligibilitySourceInputs::choicesChanged, this, &RaffleFormState::fieldsChanged);
        connect(source, &EligibilitySourceInputs::fieldsChanged, this, &RaffleFormState::fieldsChanged);
    }
}

void RaffleFormState::setOperations(PromotionOperations* operations)
{
    if (!holdOperations(*this, m_operations, operations))
        return;
    // The new operations may be null; the signals below still go out so that bound values are read
    // again.
    if (m_operations) {
        connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, &RaffleFormState::tilesChanged);
        connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, &RaffleFormState::whatsappHintChanged);
        connect(m_operations, &PromotionOperations::whatsappLinkChanged, this, &RaffleFormState::whatsappHintChanged);
    }
    Q_EMIT operationsChanged();
    Q_EMIT whatsappHintChanged();
}

// An id of 0, an id missing from the list and a form without operations all give a new campaign
// with no id, so isEditing() is false.
void RaffleFormState::load(double campaignId)
{
    const RaffleCampaignModel* stored =
        m_operations && campaignId > 0 ? m_operations->raffles().raffleCampaignById(qint64(campaignId)) : nullptr;
    if (stored) {
        // A full copy, because a reload replaces the list this pointer leads into. It also carries
        // the id, winners, draw time and creation time that record() needs later.
        m_editing = *stored;
    } else {
        m_editing = RaffleCampaignModel();
        m_editing.includeMaintenance = true;
        // Opened at 15:30 on the 1st, a new form runs from the 1st 00:00 to the 8th 00:00.
        m_editing.startAt = startOfDayMs(Clock::instance().nowMs());
        m_editing.endAt = m_editing.startAt + 7 * kDayMs;
    }
    const RaffleCampaignModel& c = m_editing;
    m_title = c.title;
    m_prize = c.prizeName;
    m_note = c.conditionsNote;
    // The stored thresholds as they are: a rounded 100 for 99.5 would store 100 when the form
    // is saved untouched.
    m_maintenance.assign(c.includeMaintenance, c.maintenanceCriterion, QString::number(c.maintenanceVisitThreshold),
                         stored ? raffleAmountFieldText(c.maintenanceAmountThreshold) : QString());
    m_purchases.assign(c.includePurchases, c.purchaseCriterion, QString::number(c.purchaseVisitThreshold),
                       stored ? raffleAmountFieldText(c.purchaseAmountThreshold) : QString());
    m_winners = QString::number(c.winnersCount);
    m_sendWhatsapp = c.sendWhatsapp;
    m_startAt = c.startAt;
    m_endAt = c.endAt;
    // The members were assigned directly, past the setters, so both signals are sent here once
    // everything is consistent.
    Q_EMIT fieldsChanged();
    Q_EMIT tilesChanged();
}

void RaffleFormState::setText(QString& field, const QString& value)
{
    // Writing back an equal value stays silent, which keeps a two-way binding from looping.
    if (field == value)
        return;
    field = value;
    Q_EMIT fieldsChanged();
}

void RaffleFormState::setFlag(bool& field, bool value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT fieldsChanged();
}

void RaffleFormState::pickDateTime(const QString& tile, int year, int month, int day, int hour, int minute)
{
    const qint64 picked = pickedDateTimeMs(year, month, day, hour, minute);
    if (tile == QLatin1String("starts")) {
        m_startAt = picked;
        // With the end on the 8th 00:00, picking a start on the 10th at 09:00 moves the end to the
        // 11th at 09:00. An equal start and end is moved as well.
        if (m_endAt <= m_startAt)
            m_endAt = m_startAt + kDayMs;
    } else if (tile == QLatin1String("ends")) {
        m_endAt = picked;
    } else {
        return;
    }
    Q_EMIT tilesChanged();
}

QVariantMap RaffleFormState::tiles() const
{
    if (!m_operations)
        return {};
    const WorkshopController& w = m_operations->workshop();
    return {{QStringLiteral("starts"), couponDateTile(w, m_startAt)}, {QStringLiteral("ends"), couponDateTile(w, m_endAt)}};
}

QString RaffleFormState::whatsappHint() const
{
    if (!m_operations)
        return {};
    if (m_operations->isWhatsappConnected())
        return m_operations->tr(QStringLiteral("سيتم إرسال الرسائل تلقائياً بعد السحب."),
                                QStringLiteral("Messages will be sent automatically after the draw."));
    return m_operations->tr(QStringLiteral("اربط واتساب قبل السحب حتى تُرسل الرسائل تلقائياً."),
                            QStringLiteral("Link WhatsApp before the draw so the messages go out automatically."));
}

RaffleCampaignModel RaffleFormState::record() const
{
    RaffleCampaignModel c;
    c.id = m_editing.id;
    c.title = m_title.trimmed();
    c.prizeName = m_prize.trimmed();
    c.conditionsNote = m_note.trimmed();
    c.startAt = m_startAt;
    c.endAt = m_endAt;
    const EligibilityCondition maintenance = m_maintenance.condition();
    c.includeMaintenance = maintenance.included;
    c.maintenanceCriterion = maintenance.criterion;
    c.maintenanceVisitThreshold = maintenance.minTransactions;
    c.maintenanceAmountThreshold = maintenance.minAmount;
    const EligibilityCondition purchases = m_purchases.condition();
    c.includePurchases = purchases.included;
    c.purchaseCriterion = purchases.criterion;
    c.purchaseVisitThreshold = purchases.minTransactions;
    c.purchaseAmountThreshold = purchases.minAmount;
    // The count stays text while it is edited and is parsed only here.
    c.winnersCount = parsePositiveWholeNumber(m_winners);
    c.sendWhatsapp = m_sendWhatsapp;
    // A new campaign starts with an empty winner list and no draw time; an existing one hands back
    // what was loaded, and saveRaffleCampaign then prefers the values stored by that time.
    c.winnersJson = m_editing.id ? m_editing.winnersJson : QStringLiteral("[]");
    c.drawnAt = m_editing.id ? m_editing.drawnAt : std::nullopt;
    const qint64 now = Clock::instance().nowMs();
    c.createdAt = m_editing.id ? m_editing.createdAt : now;
    c.updatedAt = now;
    return c;
}

bool RaffleFormState::save()
{
    // A second press while the first still runs writes nothing more.
    if (!m_operations || m_isSaving)
        return false;
    m_isSaving = true;
    Q_EMIT isSavingChanged();
    const bool ok = m_operations->raffles().saveRaffleCampaign(record());
    // Lowered before saved() is emitted, so a handler of that signal already sees the form idle.
    m_isSaving = false;
    Q_EMIT isSavingChanged();
    if (ok)
        Q_EMIT saved();
    return ok;
}
