/*
 * Drives the editing of one ticket: load fills the sections from a stored record or a blank one,
 * edits arrive through textsChanged and stateChanged, and runSubmit checks the inputs, builds a
 * record and saves it. m_isSubmitting, m_isPrinting and m_saved together decide whether a submit
 * may start, and loadDevice resets all three. Printing is the one awaited step and follows the
 * save, so the form may be gone when it ends.
 */
#include "tickets/device_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QDebug>

#include <cmath>

DeviceFormState::DeviceFormState(QObject* parent)
    : PageState(parent),
      m_customer(new DeviceFormCustomer(*this)),
      m_intake(new DeviceFormIntake(*this)),
      m_dates(new DeviceFormDates(*this)),
      m_pricing(new DeviceFormPricing(*this)),
      m_coupon(new DeviceFormCoupon(*this)),
      m_parts(new DeviceFormParts(*this)),
      m_attachments(new DeviceFormAttachments(*this)),
      m_photos(new DeviceFormPhotos(*this)),
      m_warranty(new DeviceFormWarranty(*this)),
      m_technician(new DeviceFormTechnician(*this)),
      m_lock(new DeviceFormLock(*this))
{
    connect(this, &DeviceFormState::textsChanged, this, &DeviceFormState::recheckFieldErrors);
    connect(this, &DeviceFormState::stateChanged, this, &DeviceFormState::recheckFieldErrors);
}

// The sections are child objects, deleted by the QObject base destructor after this body has run,
// so m_photos is still valid here. A saved ticket keeps its copies because its record holds their
// paths.
DeviceFormState::~DeviceFormState()
{
    if (m_saved || !m_operations)
        return;
    m_photos->deleteCopies();
}

void DeviceFormState::setOperations(TicketOperations* operations)
{
    if (m_operations == operations)
        return;
    // Must run before m_operations is replaced, because workshop() resolves through it. Without
    // the disconnects the old workshop's tables would keep refreshing this form, and setting the
    // same operations again later would deliver each change twice.
    if (WorkshopController* old = workshop()) {
        QObject::disconnect(old->lists().tickets().customersModel(), nullptr, this, nullptr);
        QObject::disconnect(old->lists().stock().inventoryItemsModel(), nullptr, this, nullptr);
        QObject::disconnect(old->lists().tickets().devicesModel(), nullptr, m_technician, nullptr);
        QObject::disconnect(&old->settings().support(), &SupportSettingsGroup::technicianDirectoryChanged,
                            m_technician, nullptr);
    }
    m_operations = operations;
    speakFor(workshop());
    if (WorkshopController* now = workshop()) {
        connect(now->lists().tickets().customersModel(), &RecordListModel::contentChanged, this, &DeviceFormState::tablesChanged);
        connect(now->lists().stock().inventoryItemsModel(), &RecordListModel::contentChanged, this, &DeviceFormState::tablesChanged);
        // The chips and the sheet follow the directory and the tickets, so a technician added on
        // the management page shows as soon as it is saved.
        connect(now->lists().tickets().devicesModel(), &RecordListModel::contentChanged, m_technician,
                &DeviceFormTechnician::techniciansChanged);
        connect(&now->settings().support(), &SupportSettingsGroup::technicianDirectoryChanged, m_technician,
                &DeviceFormTechnician::techniciansChanged);
    }
    Q_EMIT operationsChanged();
    Q_EMIT tablesChanged();
    Q_EMIT m_technician->techniciansChanged();
    Q_EMIT stateChanged();
}

WorkshopController* DeviceFormState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}


void DeviceFormState::notice(const QString& titleAr, const QString& titleEn, const QString& ar, const QString& en) const
{
    if (WorkshopController* w = workshop())
        w->showSnack(w->tr(titleAr, titleEn), w->tr(ar, en), false);
}

// --- opening ---------------------------------------------------------------------------------

void DeviceFormState::load(double deviceId)
{
    std::optional<DeviceModel> device;
    if (m_operations && deviceId > 0)
        device = m_operations->getDeviceById(qint64(deviceId));
    loadDevice(device);
}

void DeviceFormState::loadDevice(const std::optional<DeviceModel>& device)
{
    m_device = device;
    // First: the warranty days read the received day.
    m_dates->load(device);

    m_customer->load(device);
    m_intake->load(device);
    m_pricing->load(device);
    m_parts->load(device);
    m_attachments->load(device);
    m_lock->load(device);
    m_warranty->load(device);
    m_technician->load(device);

    // Resetting the flags lets the same form object submit again after a save, which leaves
    // m_isSubmitting and m_saved up.
    m_isPrinting = false;
    m_isSubmitting = false;
    m_saved = false;
    m_coupon->load();
    m_photos->load(device);
    // Cleared before the signals below, so recheckFieldErrors has nothing to recheck and a freshly
    // opened form shows no errors.
    m_fieldErrors.clear();

    Q_EMIT loaded();
    Q_EMIT textsChanged();
    Q_EMIT stateChanged();
    Q_EMIT fieldErrorsChanged();
}

QString DeviceFormState::formatMoneyValueForInput(double amount)
{
    const double rounded = roundMoney(amount);
    // Two fixed decimals guarantee a point that stops the stripping of zeros: 100 goes from
    // "100.00" to "100." and then "100", not "1", while 12.5 goes from "12.50" to "12.5". The sign
    // is taken off here and put back after grouping, so the formatter sees no minus and a rounded
    // zero gets none.
    QString plain = QString::number(std::fabs(rounded), 'f', 2);
    while (plain.endsWith(QLatin1Char('0')))
        plain.chop(1);
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    const QString grouped = MoneyInputFormatter::format(plain);
    return rounded < 0 ? QStringLiteral("-") + grouped : grouped;
}

// --- submit ----------------------------------------------------------------------------------

void DeviceFormState::setFieldError(QVariantMap& errors, const char* field, const QString& ar, const QString& en) const
{
    errors.insert(QString::fromLatin1(field), tr(ar, en));
}

QVariantMap DeviceFormState::currentFieldErrors() const
{
    QVariantMap errors;
    const QString requiredAr = QStringLiteral("هذا الحقل مطلوب");
    const QString requiredEn = QStringLiteral("Required");
    const QString numberAr = QStringLiteral("أدخل رقماً صحيحاً");
    const QString numberEn = QStringLiteral("Enter a valid number");
    auto required = [&](const char* field, const QString& text) {
        if (text.trimmed().isEmpty())
            setFieldError(errors, field, requiredAr, requiredEn);
    };
    // The first check that fails sets the message, in the order blank, unparsable, over the limit.
    // A blank optional amount passes.
    auto money = [&](const char* field, const QString& text, bool isRequired) {
        if (text.trimmed().isEmpty()) {
            if (isRequired)
                setFieldError(errors, field, requiredAr, requiredEn);
        } else if (!tryParseMoneyText(text.trimmed())) {
            setFieldError(errors, field, numberAr, numberEn);
        } else if (MoneyInputFormatter::exceedsLimit(text)) {
            errors.insert(QString::fromLatin1(field),
                          moneyLimitMessage([this](const QString& ar, const QString& en) { return tr(ar, en); }));
        }
    };
    required("customerName", m_customer->customerName());
    required("customerPhone", m_customer->customerPhone());
    required("deviceModel", m_intake->deviceModel());
    required("issue", m_intake->issue());
    money("estimatedCost", m_pricing->estimatedCost(), true);
    money("paid", m_pricing->paid(), true);
    if (!m_parts->usesInventoryPart())
        money("partCost", m_parts->partCost(), false);
    // The same derivation fills the record, so a days text that passes here also yields an end
    // date on save.
    if (m_warranty->warrantyEnabled() && !m_warranty->deriveWarrantyUntilFromDays())
        setFieldError(errors, "warrantyDays", QStringLiteral("أدخل عدد أيام صحيح"), QStringLiteral("Enter valid days count"));
    const DeviceFormLock& lock = *m_lock;
    // Type 0 means nothing chosen yet and type 2 takes a passcode. The pattern of type 1 is
    // checked only in runSubmit, which answers with a notice instead of a field error.
    if (lock.deviceLockEnabled() && lock.selectedLockType() == 0)
        setFieldError(errors, "selectedLockType", QStringLiteral("اختر نوع القفل"), QStringLiteral("Select lock type"));
    if (lock.deviceLockEnabled() && lock.selectedLockType() == 2 && lock.deviceLockCode().trimmed().isEmpty())
        setFieldError(errors, "deviceLockCode", QStringLiteral("أدخل رمز المرور"), QStringLiteral("Enter passcode"));
    return errors;
}

bool DeviceFormState::validateFields()
{
    const QVariantMap errors = currentFieldErrors();
    if (errors != m_fieldErrors) {
        m_fieldErrors = errors;
        Q_EMIT fieldErrorsChanged();
    }
    return errors.isEmpty();
}

void DeviceFormState::recheckFieldErrors()
{
    if (m_fieldErrors.isEmpty())
        return;
    const QVariantMap now = currentFieldErrors();
    QVariantMap kept;
    // Walks the errors already shown, not the new ones: with customerName and paid shown, filling
    // in the name leaves only paid, and a phone emptied meanwhile is not added. The message comes
    // from the fresh check, so paid can move from required to invalid number.
    for (auto it = m_fieldErrors.cbegin(); it != m_fieldErrors.cend(); ++it)
        if (now.contains(it.key()))
            kept.insert(it.key(), now.value(it.key()));
    if (kept != m_fieldErrors) {
        m_fieldErrors = kept;
        Q_EMIT fieldErrorsChanged();
    }
}

DeviceModel DeviceFormState::buildRecord(const QString& ticketId, qint64 nowMs) const
{
    // Starts from a blank record, not from m_device. A section that is switched off, such as
    // warranty or technician, writes nothing, so its fields stay empty here even if the stored
    // ticket had them.
    DeviceModel d;
    if (m_device)
        d.id = m_device->id;
    d.ticketId = ticketId;
    m_customer->fillRecord(d);
    m_intake->fillRecord(d);
    d.estimatedCost = m_pricing->maintenanceTotalAfterDiscount();
    d.paid = parseMoneyText(m_pricing->paid());
    m_parts->fillRecord(d);
    m_dates->fillRecord(d);
    d.updatedAt = nowMs;
    d.imagePaths = m_photos->imagePaths();
    m_attachments->fillRecord(d);
    m_warranty->fillRecord(d);
    m_technician->fillRecord(d);
    m_lock->fillRecord(d);
    return d;
}

// Hands its argument back so a stopping path can lower the flag and co_return in one statement.
// The Saved paths do not come through here, so further submits stay ignored until loadDevice.
DeviceFormState::SubmitOutcome DeviceFormState::endSubmit(SubmitOutcome outcome)
{
    m_isSubmitting = false;
    Q_EMIT stateChanged();
    return outcome;
}

void DeviceFormState::submit(bool printAfterSave)
{
    // The returned task is dropped: a QCoro task starts running when called and goes on after its
    // handle is gone, so printing can still finish.
    runSubmit(printAfterSave);
}

QCoro::Task<DeviceFormState::SubmitOutcome> DeviceFormState::runSubmit(bool printAfterSave)
{
    // One press stores one ticket: the flag is up from the first step, before the id draw
    // gives a second press its chance, and stays up once a ticket is stored.
    if (m_isPrinting || m_isSubmitting || m_saved || !m_operations)
        co_return SubmitOutcome::Ignored;
    // Guarded pointers kept in the coroutine frame. The form can be destroyed while the coroutine
    // is suspended, and then neither its members nor m_operations may be touched, so later steps
    // test these copies first.
    QPointer<DeviceFormState> self(this);
    QPointer<TicketOperations> operations = m_operations;
    m_isSubmitting = true;
    Q_EMIT stateChanged();
    WorkshopController& w = operations->workshop();
    const QString error = QStringLiteral("خطأ");
    const QString errorEn = QStringLiteral("Error");
    const QString notice_ = QStringLiteral("تنبيه");
    const QString noticeEn = QStringLiteral("Notice");

    DeviceModel record;
    std::optional<DiscountCouponModel> coupon;
    std::vector<qint64> stock;
    std::optional<qint64> ticketCounter;  // the counter step of a new ticket's id, stored with the ticket
    try {
        if (!validateFields()) {
            Q_EMIT refused();
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        const bool lockOn = m_lock->deviceLockEnabled();
        const int lockType = m_lock->selectedLockType();
        const QString lockCode = m_lock->deviceLockCode().trimmed();
        // The field checks reject only type 0; this stops any other value outside 1 and 2.
        if (lockOn && lockType != 1 && lockType != 2) {
            notice(error, errorEn, QStringLiteral("يرجى تحديد نوع قفل الجهاز"), QStringLiteral("Please select device lock type"));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        // Reached by a pattern with no code, since a blank passcode was already stopped by the
        // field checks.
        if (lockOn && lockCode.isEmpty()) {
            notice(error, errorEn, QStringLiteral("أدخل بيانات النقش أو رمز المرور"), QStringLiteral("Enter pattern/passcode data"));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        if (lockOn && lockType == 1) {
            // Points are the non-blank pieces between dashes: "1-2-5-8" counts 4 and passes, while
            // "1--5-" counts 2 and is stopped.
            int points = 0;
            for (const QString& piece : lockCode.split(QLatin1Char('-'))) {
                if (!piece.trimmed().isEmpty())
                    ++points;
            }
            if (points < 4) {
                notice(error, errorEn, QStringLiteral("النقش يجب أن يحتوي على 4 نقاط على الأقل"),
                       QStringLiteral("Pattern must contain at least 4 points"));
                co_return endSubmit(SubmitOutcome::Stopped);
            }
        }
        const double estimate = parseMoneyText(m_pricing->estimatedCost());
        // Looked up again at save time, since the coupon list or the estimate may have changed
        // after the coupon was applied. An id that is not found gives a discount of 0 and skips
        // both coupon checks.
        coupon = discountCouponById(w.lists().promotions().discountCoupons(), m_coupon->appliedCouponId());
        const double discount = coupon ? discountAmountForCoupon(*coupon, estimate) : 0.0;
        if (coupon && discount <= kCouponDiscountEpsilon) {
            notice(notice_, noticeEn, QStringLiteral("الخصم المطبق لم يعد صالحاً لهذا المبلغ. ألغِ الخصم أو عدّل الكلفة."),
                   QStringLiteral("The applied discount no longer matches this amount. Remove it or adjust the cost."));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        // This total serves only the deposit check; the record takes its price from the pricing
        // section. With an estimate of 100 and a discount of 20 the total is 80, so a deposit of
        // 90 is stopped, while the epsilon tolerates a tiny rounding difference. Without a coupon
        // the deposit is not capped here.
        const double total = roundMoney(std::max(estimate - discount, 0.0));
        if (coupon && parseMoneyText(m_pricing->paid()) > total + kCouponDiscountEpsilon) {
            notice(notice_, noticeEn, QStringLiteral("العربون لا يمكن أن يتجاوز الإجمالي بعد الخصم."),
                   QStringLiteral("Deposit cannot exceed the total after discount."));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        // Has to come before buildRecord, which takes the attachments from this section; otherwise
        // text still waiting in the input would be missing from the record.
        m_attachments->mergeAttachmentsFromInput(m_attachments->attachmentsInput(), false);
        // With an empty inventory there is nothing to choose, so the ticket goes through with no
        // item selected.
        if (m_parts->usesInventoryPart() && !w.lists().stock().inventoryItems().empty() && m_parts->selectedInventoryItemIds().empty()) {
            notice(notice_, noticeEn, QStringLiteral("اختر قطعة واحدة على الأقل من المخزون أو ارجع للوضع اليدوي"),
                   QStringLiteral("Choose at least one inventory item or switch to manual cost mode"));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        const qint64 now = Clock::instance().nowMs();
        QString ticketId;
        // An edit keeps the ticket id it was stored with and leaves ticketCounter empty; only a
        // new ticket draws an id.
        if (m_device) {
            ticketId = m_device->ticketId;
        } else {
            try {
                const TicketOperations::TicketIdDraw draw = operations->drawTicketId();
                ticketId = draw.ticketId;
                ticketCounter = draw.counter;
            } catch (const std::exception& e) {
                qWarning().noquote() << "Drawing a ticket id failed:" << e.what();
                notice(error, errorEn, QStringLiteral("تعذر إنشاء رقم للتذكرة"), QStringLiteral("Could not create a ticket id"));
                co_return endSubmit(SubmitOutcome::Stopped);
            }
        }
        if (!self || !operations)
            co_return SubmitOutcome::Ignored;
        record = buildRecord(ticketId, now);
        // Only a new ticket hands its chosen items to saveDevice; an edit passes an empty list.
        if (!m_device && m_parts->usesInventoryPart())
            stock = m_parts->selectedInventoryItemIds();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Checking the device form failed:" << e.what();
        co_return endSubmit(SubmitOutcome::Stopped);
    }

    // The coupon's use is spent in the ticket's own commit, or the save is refused.
    if (!operations->saveDevice(record, stock, coupon, ticketCounter)) {
        // A refused save lowers the flag so the user can submit again; a form already gone has no
        // flag to lower.
        if (!self)
            co_return SubmitOutcome::Refused;
        co_return endSubmit(SubmitOutcome::Refused);
    }
    if (!self)
        co_return SubmitOutcome::Saved;
    // Set before printing starts, so that if the form is destroyed meanwhile its destructor leaves
    // the photo copies of the stored ticket in place.
    m_saved = true;
    m_photos->keepCopies();

    if (!operations)
        co_return SubmitOutcome::Saved;
    // Read back for the row id, which a new ticket's record lacks and the link signal carries. If
    // nothing is found, the record as submitted is used.
    const DeviceModel saved = operations->getDeviceByTicketId(record.ticketId).value_or(record);

    if (printAfterSave) {
        m_isPrinting = true;
        Q_EMIT stateChanged();
        try {
            // The only suspension point: the page may close meanwhile, so members are used after
            // it only once self has been tested.
            co_await operations->printReceiptAndConfiguredLabel(saved);
        } catch (const std::exception& e) {
            // A print failure does not undo the save: it is reported, and the submit still ends as
            // Saved.
            qWarning().noquote() << "Printing a saved ticket failed:" << e.what();
            if (self)
                notice(error, errorEn, QStringLiteral("تم حفظ الجهاز لكن تعذرت الطباعة"),
                       QStringLiteral("The device was saved but could not be printed"));
        }
        if (!self)
            co_return SubmitOutcome::Saved;
        m_isPrinting = false;
        Q_EMIT stateChanged();
    }

    // The save does not fill m_device, so it still tells a new ticket from an edit. Exactly one of
    // the two signals follows: an edit or a blank link asks to close, and a missing row id is sent
    // as 0.
    const QString link = !m_device && operations ? operations->buildTrackingPublicUrl(saved.ticketId).trimmed() : QString();
    if (!link.isEmpty())
        Q_EMIT trackingLinkOffered(link, saved.id ? double(*saved.id) : 0.0);
    else
        Q_EMIT closeRequested();
    co_return SubmitOutcome::Saved;
}
