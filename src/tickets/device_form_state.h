#pragma once

#include "core/page_state.h"
#include "data/records.h"
#include "tickets/device_form_attachments.h"
#include "tickets/device_form_coupon.h"
#include "tickets/device_form_customer.h"
#include "tickets/device_form_dates.h"
#include "tickets/device_form_intake.h"
#include "tickets/device_form_lock.h"
#include "tickets/device_form_parts.h"
#include "tickets/device_form_photos.h"
#include "tickets/device_form_pricing.h"
#include "tickets/device_form_technician.h"
#include "tickets/device_form_warranty.h"
#include "tickets/ticket_operations.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class WorkshopController;

// The editing state of the device form, from the page's opening to its closing. It holds the
// device inputs, the field checks and the submit; each section of the form (customer, device,
// dates, pricing, coupon, parts, attachments, photos, warranty, technician, lock) is a child of its
// own with its inputs and rules. Nothing is written before a save succeeds, apart from photo
// copies.
class DeviceFormState : public PageState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(TicketOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(double deviceRowId READ deviceRowId NOTIFY loaded)

    Q_PROPERTY(DeviceFormCustomer* customer READ customer CONSTANT)
    Q_PROPERTY(DeviceFormIntake* intake READ intake CONSTANT)
    Q_PROPERTY(DeviceFormDates* dates READ dates CONSTANT)
    Q_PROPERTY(DeviceFormPricing* pricing READ pricing CONSTANT)
    Q_PROPERTY(DeviceFormCoupon* coupon READ coupon CONSTANT)
    Q_PROPERTY(DeviceFormParts* parts READ parts CONSTANT)
    Q_PROPERTY(DeviceFormAttachments* attachments READ attachments CONSTANT)
    Q_PROPERTY(DeviceFormPhotos* photos READ photos CONSTANT)
    Q_PROPERTY(DeviceFormWarranty* warranty READ warranty CONSTANT)
    Q_PROPERTY(DeviceFormTechnician* technician READ technician CONSTANT)
    Q_PROPERTY(DeviceFormLock* lock READ lock CONSTANT)

    Q_PROPERTY(bool isPrinting READ isPrinting NOTIFY stateChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY stateChanged)

    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)

public:
    explicit DeviceFormState(QObject* parent = nullptr);
    // Copies made in a form that is left unsaved go with it.
    ~DeviceFormState() override;

    TicketOperations* operations() const { return m_operations; }
    void setOperations(TicketOperations* operations);

    DeviceFormCustomer* customer() const { return m_customer; }
    DeviceFormIntake* intake() const { return m_intake; }
    DeviceFormDates* dates() const { return m_dates; }
    DeviceFormPricing* pricing() const { return m_pricing; }
    DeviceFormCoupon* coupon() const { return m_coupon; }
    DeviceFormParts* parts() const { return m_parts; }
    DeviceFormAttachments* attachments() const { return m_attachments; }
    DeviceFormPhotos* photos() const { return m_photos; }
    DeviceFormWarranty* warranty() const { return m_warranty; }
    DeviceFormTechnician* technician() const { return m_technician; }
    DeviceFormLock* lock() const { return m_lock; }

    // Opens the form on a stored ticket (by row id) or, for 0 or an unknown id, a new one.
    Q_INVOKABLE void load(double deviceId);
    void loadDevice(const std::optional<DeviceModel>& device);
    bool isEdit() const { return m_device.has_value(); }
    double deviceRowId() const { return m_device && m_device->id ? double(*m_device->id) : 0.0; }
    const std::optional<DeviceModel>& device() const { return m_device; }

    bool isPrinting() const { return m_isPrinting; }
    bool isSubmitting() const { return m_isSubmitting; }

    static QString formatMoneyValueForInput(double amount);

    QVariantMap fieldErrors() const { return m_fieldErrors; }
    // The field checks of the whole form at once; true when every field passes.
    bool validateFields();

    // The save road; answers when the submit ended (saved or stopped).
    Q_INVOKABLE void submit(bool printAfterSave = false);
    enum class SubmitOutcome { Ignored, Stopped, Refused, Saved };
    QCoro::Task<SubmitOutcome> runSubmit(bool printAfterSave);
    // The record the submit would save now (after its checks), for a ticket id.
    DeviceModel buildRecord(const QString& ticketId, qint64 nowMs) const;

Q_SIGNALS:
    void operationsChanged();
    void loaded();
    void textsChanged();
    void stateChanged();
    void fieldErrorsChanged();
    void tablesChanged();
    // A new ticket was saved and has a tracking link to offer; the page closes after the dialog.
    void trackingLinkOffered(const QString& link, double deviceId);
    // The submit is done; the page closes.
    void closeRequested();
    // A submit was stopped by the field checks; the page shows the first field in error.
    void refused();

private:
    WorkshopController* workshop() const;
    void notice(const QString& titleAr, const QString& titleEn, const QString& ar, const QString& en) const;
    void setFieldError(QVariantMap& errors, const char* field, const QString& ar, const QString& en) const;
    // Lowers the submit flag; a member, not a lambda, since the submit's coroutine frame
    // would hold the lambda's type.
    SubmitOutcome endSubmit(SubmitOutcome outcome);
    // Every field's check as the form holds it now.
    QVariantMap currentFieldErrors() const;
    // After an edit: an error shown by a refused save goes once its field passes; no new one
    // appears before the next save.
    void recheckFieldErrors();
    using PageState::tr;

    QPointer<TicketOperations> m_operations;
    std::optional<DeviceModel> m_device;

    DeviceFormCustomer* m_customer;
    DeviceFormIntake* m_intake;
    DeviceFormDates* m_dates;
    DeviceFormPricing* m_pricing;
    DeviceFormCoupon* m_coupon;
    DeviceFormParts* m_parts;
    DeviceFormAttachments* m_attachments;
    DeviceFormPhotos* m_photos;
    DeviceFormWarranty* m_warranty;
    DeviceFormTechnician* m_technician;
    DeviceFormLock* m_lock;

    bool m_isPrinting = false;
    bool m_isSubmitting = false;
    bool m_saved = false;
    QVariantMap m_fieldErrors;
};
