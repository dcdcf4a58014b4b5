/*
 * Holds the editable fields of a location apart from the stored record. load() copies a record
 * into the fields, the setters change them, and save() builds a new record from them and passes it
 * to the operations. m_location remembers what was loaded, and its id decides whether save()
 * writes an edit or a new location.
 */
#include "inventory/product_location_form_state.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"

#include <QtCore/QDebug>

ProductLocationFormState::ProductLocationFormState(QObject* parent) : QObject(parent) {}

void ProductLocationFormState::setName(const QString& v)
{
    // Emitting only on a real change, here and in the setters below, stops a two-way QML binding
    // from looping.
    if (m_name == v)
        return;
    m_name = v;
    Q_EMIT nameChanged();
}

void ProductLocationFormState::setCode(const QString& v)
{
    if (m_code == v)
        return;
    m_code = v;
    Q_EMIT codeChanged();
}

void ProductLocationFormState::setDescription(const QString& v)
{
    if (m_description == v)
        return;
    m_description = v;
    Q_EMIT descriptionChanged();
}

void ProductLocationFormState::setIsActive(bool v)
{
    if (m_isActive == v)
        return;
    m_isActive = v;
    Q_EMIT isActiveChanged();
}

void ProductLocationFormState::setNameError(const QString& error)
{
    if (m_nameError == error)
        return;
    m_nameError = error;
    Q_EMIT nameErrorChanged();
}

void ProductLocationFormState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT isSavingChanged();
}

void ProductLocationFormState::load(double locationId)
{
    // Clears the id of an earlier load, which would otherwise turn a new location into an edit of
    // the old one.
    m_location = ProductLocationModel();
    // An id of 0 or less, an unknown id or missing operations all give null, and the form then
    // starts as a new location.
    const ProductLocationModel* stored =
        m_operations && locationId > 0 ? m_operations->locations().productLocationById(qint64(locationId)) : nullptr;
    if (stored)
        m_location = *stored;
    setName(m_location.name);
    setCode(m_location.code);
    setDescription(m_location.description);
    // A new location starts active whatever the default of the record is.
    setIsActive(stored ? m_location.isActive : true);
    setNameError(QString());
    Q_EMIT loaded();
}

bool ProductLocationFormState::save()
{
    // A call made while a save is still running is refused.
    if (!m_operations || m_saving)
        return false;
    if (m_name.trimmed().isEmpty()) {
        setNameError(m_operations->workshop().tr(QStringLiteral("اسم الموقع مطلوب"), QStringLiteral("Location name is required")));
        return false;
    }
    setNameError(QString());
    const qint64 now = Clock::instance().nowMs();
    ProductLocationModel record;
    record.id = m_location.id;
    record.name = m_name.trimmed();
    record.code = m_code.trimmed();
    record.description = m_description.trimmed();
    record.isActive = m_isActive;
    // An edit keeps its creation time. A new record gets the same value for both times because the
    // clock is read once.
    record.createdAt = m_location.id ? m_location.createdAt : now;
    record.updatedAt = now;
    setSaving(true);
    bool ok = false;
    try {
        ok = m_operations->locations().saveProductLocation(record);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Location save failed:" << e.what();
    }
    setSaving(false);
    // Emitted after the flag is cleared, so handlers of saved() find the form idle.
    if (ok)
        Q_EMIT saved();
    return ok;
}
