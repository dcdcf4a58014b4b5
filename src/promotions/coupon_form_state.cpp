/*
 * Turns one coupon into editable fields and back into a record. load fills the fields from the
 * stored coupon or from new-coupon defaults, the setters change them one at a time, and save hands
 * record() to the operations object. Set the operations before calling load, because without them
 * each id opens as a new coupon. Listeners are told in three groups: typed fields, the discount
 * type and target choices, and the two date tiles.
 */
#include "promotions/coupon_form_state.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "data/record_codes.h"
#include "platform/clock.h"
#include "promotions/coupon_date_tiles.h"

CouponFormState::CouponFormState(QObject* parent) : QObject(parent)
{
    // The customer object emits its own signal, so it is passed on here for listeners that watch
    // only the form. load's pick therefore already emits fieldsChanged midway, and the emit at its
    // end announces the complete state.
    connect(&m_customer, &CouponFormCustomer::changed, this, &CouponFormState::fieldsChanged);
}

void CouponFormState::setOperations(PromotionOperations* operations)
{
    if (m_operations == operations)
        return;
    // Drops the connections from the previous workshop to this form; otherwise its locale changes
    // would go on refreshing the tiles.
    if (m_operations)
        disconnect(&m_operations->workshop(), nullptr, this, nullptr);
    m_operations = operations;
    m_customer.setOperations(operations);
    if (m_operations)
        connect(&m_operations->workshop(), &WorkshopController::numberDateLocaleChanged, this, &CouponFormState::tilesChanged);
    Q_EMIT operationsChanged();
}

void CouponFormState::load(double couponId)
{
    // Null for an id of 0, for an id that is not found and while no operations are set; all three
    // open the form with new-coupon defaults.
    const DiscountCouponModel* stored = m_operations && couponId > 0 ? m_operations->discountCouponById(qint64(couponId)) : nullptr;
    if (stored) {
        // A copy, so the form does not depend on the stored row while the user edits.
        m_editing = *stored;
    } else {
        m_editing = DiscountCouponModel();
        m_editing.discountType = QStringLiteral("percent");
        m_editing.startsAt = startOfDayMs(Clock::instance().nowMs());
        m_editing.expiresAt = m_editing.startsAt + 30 * kDayMs;
    }
    const DiscountCouponModel& c = m_editing;
    m_code = c.code;
    m_title = c.title;
    m_customer.pick(c.customerName, c.customerPhone);
    // A new coupon shows an empty field here instead of a 0 that would have to be deleted first.
    m_valueText = stored ? couponNumberFieldText(c.discountValue) : QString();
    // The stored minimum as the value shows it: a rounded 12 for 12.4 would store 12 when the
    // form is saved untouched.
    m_minimumText = c.minAmount > 0 ? couponNumberFieldText(c.minAmount) : QString();
    m_usageLimitText = QString::number(c.usageLimit);
    m_note = c.note;
    m_isActive = c.isActive;
    m_discountType = normalizeDiscountType(c.discountType);
    m_target = normalizeDiscountTarget(c.target);
    m_startsAt = c.startsAt;
    m_expiresAt = c.expiresAt;
    Q_EMIT fieldsChanged();
    Q_EMIT choicesChanged();
    Q_EMIT tilesChanged();
}

void CouponFormState::setText(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT fieldsChanged();
}

void CouponFormState::setCode(const QString& v) { setText(m_code, v.toUpper()); }
void CouponFormState::setTitle(const QString& v) { setText(m_title, v); }
void CouponFormState::setValueText(const QString& v) { setText(m_valueText, v); }
void CouponFormState::setMinimumText(const QString& v) { setText(m_minimumText, v); }
void CouponFormState::setUsageLimitText(const QString& v) { setText(m_usageLimitText, v); }
void CouponFormState::setNote(const QString& v) { setText(m_note, v); }

void CouponFormState::setIsActive(bool v)
{
    if (m_isActive == v)
        return;
    m_isActive = v;
    Q_EMIT fieldsChanged();
}

void CouponFormState::setDiscountType(const QString& v)
{
    // Normalised before comparing, so another spelling of the current type emits nothing.
    const QString type = normalizeDiscountType(v);
    if (m_discountType == type)
        return;
    m_discountType = type;
    Q_EMIT choicesChanged();
}

void CouponFormState::setTarget(const QString& v)
{
    const QString target = normalizeDiscountTarget(v);
    if (m_target == target)
        return;
    m_target = target;
    Q_EMIT choicesChanged();
}

void CouponFormState::generateCode()
{
    if (m_operations)
        setText(m_code, m_operations->generateDiscountCouponCode());
}

void CouponFormState::pickDateTime(const QString& tile, int year, int month, int day, int hour, int minute)
{
    const qint64 picked = pickedDateTimeMs(year, month, day, hour, minute);
    if (tile == QLatin1String("starts")) {
        m_startsAt = picked;
        // A start moved to 10 June with an expiry of 5 June puts the expiry on 10 July. The
        // reverse is not adjusted: an expiry picked at or before the start stays, and
        // discountCouponSaveRefusal turns such a pair down.
        if (m_startsAt >= m_expiresAt)
            m_expiresAt = m_startsAt + 30 * kDayMs;
    } else if (tile == QLatin1String("expires")) {
        m_expiresAt = picked;
    } else {
        return;
    }
    Q_EMIT tilesChanged();
}

QVariantMap CouponFormState::tiles() const
{
    if (!m_operations)
        return {};
    const WorkshopController& w = m_operations->workshop();
    return {{QStringLiteral("starts"), couponDateTile(w, m_startsAt)}, {QStringLiteral("expires"), couponDateTile(w, m_expiresAt)}};
}

DiscountCouponModel CouponFormState::record() const
{
    DiscountCouponModel c;
    // The form has no fields for these three, so they come from the loaded coupon; without them an
    // edit would lose its identity, its use count and its creation time.
    c.id = m_editing.id;
    c.usedCount = m_editing.usedCount;
    c.createdAt = m_editing.createdAt;
    c.code = m_code.trimmed().toUpper();
    c.title = m_title.trimmed();
    c.customerName = m_customer.name().trimmed();
    c.customerPhone = m_customer.phone().trimmed();
    c.note = m_note.trimmed();
    c.discountType = m_discountType;
    c.target = m_target;
    c.isActive = m_isActive;
    c.discountValue = parseMoneyText(m_valueText);
    c.minAmount = parseMoneyText(m_minimumText);
    c.startsAt = m_startsAt;
    c.expiresAt = m_expiresAt;
    c.usageLimit = parsePositiveWholeNumber(m_usageLimitText);
    c.updatedAt = Clock::instance().nowMs();
    return c;
}

bool CouponFormState::save()
{
    // A second press while the first still runs writes nothing more.
    if (!m_operations || m_isSaving)
        return false;
    m_isSaving = true;
    Q_EMIT isSavingChanged();
    const bool ok = m_operations->saveDiscountCoupon(record());
    // Cleared before saved() is emitted, so a handler that reloads or reuses the form finds it
    // idle.
    m_isSaving = false;
    Q_EMIT isSavingChanged();
    if (ok)
        Q_EMIT saved();
    return ok;
}
