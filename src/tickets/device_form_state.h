#pragma once

#include "data/records.h"
#include "promotions/engine/coupon_engine.h"
#include "tickets/ticket_operations.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class WorkshopController;

// The editing state of the device form, from the page's opening to its closing: every input,
// the switches and chips, attachments, photos, the chosen stock items, the coupon offer and
// the submit. Nothing is written before a save succeeds, apart from photo copies.
class DeviceFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(TicketOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY loaded)
    Q_PROPERTY(double deviceRowId READ deviceRowId NOTIFY loaded)

#define KORVANTA_FORM_TEXT(name, Name) Q_PROPERTY(QString name READ name WRITE set##Name NOTIFY textsChanged)
    KORVANTA_FORM_TEXT(customerName, CustomerName)
    KORVANTA_FORM_TEXT(customerPhone, CustomerPhone)
    KORVANTA_FORM_TEXT(deviceModel, DeviceModel)
    KORVANTA_FORM_TEXT(issue, Issue)
    KORVANTA_FORM_TEXT(estimatedCost, EstimatedCost)
    KORVANTA_FORM_TEXT(paid, Paid)
    KORVANTA_FORM_TEXT(partCost, PartCost)
    KORVANTA_FORM_TEXT(partName, PartName)
    KORVANTA_FORM_TEXT(note, Note)
    KORVANTA_FORM_TEXT(attachmentsInput, AttachmentsInput)
    KORVANTA_FORM_TEXT(deviceLockCode, DeviceLockCode)
    KORVANTA_FORM_TEXT(warrantyDays, WarrantyDays)
    KORVANTA_FORM_TEXT(warrantyNote, WarrantyNote)
    KORVANTA_FORM_TEXT(technicianName, TechnicianName)
    KORVANTA_FORM_TEXT(technicianPhone, TechnicianPhone)
#undef KORVANTA_FORM_TEXT

    Q_PROPERTY(int status READ status WRITE setStatus NOTIFY stateChanged)
    Q_PROPERTY(int intakePowerState READ intakePowerState WRITE setIntakePowerState NOTIFY stateChanged)
    Q_PROPERTY(bool deviceLockEnabled READ deviceLockEnabled WRITE setDeviceLockEnabled NOTIFY stateChanged)
    Q_PROPERTY(int selectedLockType READ selectedLockType WRITE setSelectedLockType NOTIFY stateChanged)
    Q_PROPERTY(double createdAt READ createdAtMs NOTIFY stateChanged)
    Q_PROPERTY(bool hasExpectedDelivery READ hasExpectedDelivery NOTIFY stateChanged)
    Q_PROPERTY(bool warrantyEnabled READ warrantyEnabled WRITE setWarrantyEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool technicianEnabled READ technicianEnabled WRITE setTechnicianEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool usesInventoryPart READ usesInventoryPart WRITE setUsesInventoryPart NOTIFY stateChanged)
    Q_PROPERTY(bool attachmentsEnabled READ attachmentsEnabled WRITE setAttachmentsEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool isPrinting READ isPrinting NOTIFY stateChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY stateChanged)
    Q_PROPERTY(QStringList imagePaths READ imagePaths NOTIFY stateChanged)
    // The photos as file URLs, in list order, for the thumbnails and the viewer.
    Q_PROPERTY(QList<QUrl> imageUrls READ imageUrls NOTIFY stateChanged)
    Q_PROPERTY(QStringList deviceAttachments READ deviceAttachments NOTIFY stateChanged)
    Q_PROPERTY(QVariantList selectedInventoryItemIds READ selectedInventoryItemIdList NOTIFY stateChanged)

    // Derived values the page shows.
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QVariantList selectedItems READ selectedItems NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap couponOffer READ couponOffer NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap profitPreview READ profitPreview NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap discountSummary READ discountSummary NOTIFY stateChanged)
    Q_PROPERTY(QString appliedCostText READ appliedCostText NOTIFY stateChanged)
    // The dates and the lock as the page writes them.
    Q_PROPERTY(QString createdDateText READ createdDateText NOTIFY stateChanged)
    Q_PROPERTY(QString expectedDateText READ expectedDateText NOTIFY stateChanged)
    // The days the date pickers open on, as "yyyy-MM-dd" (a picker works in calendar days).
    Q_PROPERTY(QString createdPickerDay READ createdPickerDay NOTIFY stateChanged)
    Q_PROPERTY(QString expectedPickerDay READ expectedPickerDay NOTIFY stateChanged)
    Q_PROPERTY(QString warrantyEnd READ warrantyEndText NOTIFY stateChanged)
    Q_PROPERTY(QString currentPatternText READ currentPatternText NOTIFY stateChanged)
    // The known technicians (most used first) and the chips of the first twelve, each with
    // whether the name input names it exactly.
    Q_PROPERTY(QVariantList technicianProfiles READ technicianProfiles NOTIFY techniciansChanged)
    Q_PROPERTY(QVariantList technicianChips READ technicianChips NOTIFY technicianChipsChanged)
    // Whether the workshop holds any customer or stock item; the pickers are offered by them.
    Q_PROPERTY(bool hasCustomers READ hasCustomers NOTIFY tablesChanged)
    Q_PROPERTY(bool hasInventoryItems READ hasInventoryItems NOTIFY tablesChanged)

public:
    static constexpr int kMaxTechnicianChips = 12;
    static constexpr int kMaxAttachments = 20;
    static constexpr int kMaxPhotos = 10;

    explicit DeviceFormState(QObject* parent = nullptr);
    // Copies made in a form that is left unsaved go with it.
    ~DeviceFormState() override;

    TicketOperations* operations() const { return m_operations; }
    void setOperations(TicketOperations* operations);

    // Opens the form on a stored ticket (by row id) or, for 0 or an unknown id, a new one.
    Q_INVOKABLE void load(double deviceId);
    void loadDevice(const std::optional<DeviceModel>& device);
    bool isEdit() const { return m_device.has_value(); }
    double deviceRowId() const { return m_device && m_device->id ? double(*m_device->id) : 0.0; }
    const std::optional<DeviceModel>& device() const { return m_device; }

    // Texts.
#define KORVANTA_FORM_TEXT_ACCESSORS(name, Name)                                                 \
    const QString& name() const { return m_##name; }                                             \
    void set##Name(const QString& value);
    KORVANTA_FORM_TEXT_ACCESSORS(customerName, CustomerName)
    KORVANTA_FORM_TEXT_ACCESSORS(customerPhone, CustomerPhone)
    KORVANTA_FORM_TEXT_ACCESSORS(deviceModel, DeviceModel)
    KORVANTA_FORM_TEXT_ACCESSORS(issue, Issue)
    KORVANTA_FORM_TEXT_ACCESSORS(estimatedCost, EstimatedCost)
    KORVANTA_FORM_TEXT_ACCESSORS(paid, Paid)
    KORVANTA_FORM_TEXT_ACCESSORS(partCost, PartCost)
    KORVANTA_FORM_TEXT_ACCESSORS(partName, PartName)
    KORVANTA_FORM_TEXT_ACCESSORS(note, Note)
    KORVANTA_FORM_TEXT_ACCESSORS(attachmentsInput, AttachmentsInput)
    KORVANTA_FORM_TEXT_ACCESSORS(deviceLockCode, DeviceLockCode)
    KORVANTA_FORM_TEXT_ACCESSORS(warrantyDays, WarrantyDays)
    KORVANTA_FORM_TEXT_ACCESSORS(warrantyNote, WarrantyNote)
    KORVANTA_FORM_TEXT_ACCESSORS(technicianName, TechnicianName)
    KORVANTA_FORM_TEXT_ACCESSORS(technicianPhone, TechnicianPhone)
#undef KORVANTA_FORM_TEXT_ACCESSORS

    // Switches and chips: each runs its rule.
    int status() const { return m_status; }
    void setStatus(int status);
    int intakePowerState() const { return m_intakePowerState; }
    void setIntakePowerState(int state);
    bool deviceLockEnabled() const { return m_deviceLockEnabled; }
    void setDeviceLockEnabled(bool on);
    int selectedLockType() const { return m_selectedLockType; }
    void setSelectedLockType(int type);
    qint64 createdAtMs() const { return m_createdAt; }
    void setCreatedAtMs(qint64 ms);
    std::optional<qint64> expectedDeliveryAt() const { return m_expectedDeliveryAt; }
    bool hasExpectedDelivery() const { return m_expectedDeliveryAt.has_value(); }
    void setExpectedDeliveryAt(std::optional<qint64> ms);
    Q_INVOKABLE void clearExpectedDelivery() { setExpectedDeliveryAt(std::nullopt); }
    bool warrantyEnabled() const { return m_warrantyEnabled; }
    void setWarrantyEnabled(bool on);
    bool technicianEnabled() const { return m_technicianEnabled; }
    void setTechnicianEnabled(bool on);
    bool usesInventoryPart() const { return m_usesInventoryPart; }
    // false: the manual cost chip; true: the from-inventory chip.
    void setUsesInventoryPart(bool fromInventory);
    bool attachmentsEnabled() const { return m_attachmentsEnabled; }
    void setAttachmentsEnabled(bool on);
    bool isPrinting() const { return m_isPrinting; }
    bool isSubmitting() const { return m_isSubmitting; }

    // Attachments.
    static QString normalizeAttachmentToken(const QString& word);
    static QStringList extractAttachmentTokens(const QString& text);
    Q_INVOKABLE void mergeAttachmentsFromInput(const QString& text, bool showLimitSnack = true);
    Q_INVOKABLE void removeAttachmentAt(int index);
    const QStringList& deviceAttachments() const { return m_deviceAttachments; }

    // Photos: picked files are copied into the managed folder at once.
    const QStringList& imagePaths() const { return m_imagePaths; }
    QList<QUrl> imageUrls() const;
    int freePhotoSlots() const { return kMaxPhotos - int(m_imagePaths.size()); }
    // Before the picker opens: false (and the limit notice) when no slot is free.
    Q_INVOKABLE bool canAddPhotos();
    // The picked files (local paths or file URLs), at most the free slots of them.
    Q_INVOKABLE void addPickedImages(const QStringList& files);
    Q_INVOKABLE void addPickedImageUrls(const QList<QUrl>& files);
    QStringList importPickedImages(const QStringList& files);
    Q_INVOKABLE void removeImageAt(int index);

    // Stock items.
    const std::vector<qint64>& selectedInventoryItemIds() const { return m_selectedInventoryItemIds; }
    QVariantList selectedInventoryItemIdList() const;
    std::vector<InventoryItemModel> selectedInventoryItemModels() const;
    Q_INVOKABLE void applyInventoryPartSelections(const QVariantList& ids);
    void applyInventoryPartSelections(const std::vector<qint64>& ids);
    Q_INVOKABLE void clearInventoryPartSelection() { applyInventoryPartSelections(std::vector<qint64>{}); }
    // Before the picker opens: false (and its notice) when the stock list is empty.
    Q_INVOKABLE bool canPickInventoryParts();
    QVariantList selectedItems() const;
    QString appliedCostText() const;

    // Money, profit and coupon.
    static QString formatMoneyValueForInput(double amount);
    double maintenanceSubtotal() const;
    double appliedMaintenanceDiscountAmount() const;
    double maintenanceTotalAfterDiscount() const;
    std::optional<double> maintenanceRevenueForProfitPreview() const;
    bool shouldShowExpectedRepairProfitPreview() const;
    QVariantMap profitPreview() const;
    QVariantMap discountSummary() const;
    std::optional<DiscountCouponOffer> currentMaintenanceDiscountCouponOffer() const;
    QVariantMap couponOffer() const;
    Q_INVOKABLE void applyDiscountCouponOffer();
    Q_INVOKABLE void ignoreDiscountCouponOffer();
    std::optional<qint64> appliedCouponId() const { return m_appliedCouponId; }

    // Derived dates.
    std::optional<qint64> deriveWarrantyUntilFromDays() const;
    std::optional<qint64> deriveTechnicianDurationMinutes() const;
    Q_INVOKABLE QString warrantyEndText() const;

    // Dates: a picked calendar day sets its field to that day's local midnight.
    QString createdDateText() const;
    QString expectedDateText() const;
    QString createdPickerDay() const;
    QString expectedPickerDay() const;
    Q_INVOKABLE void pickCreatedDay(int year, int month, int day);
    Q_INVOKABLE void pickExpectedDay(int year, int month, int day);

    // Customer and technician pickers.
    // Before the customer sheet opens: false (and its notice) when no customer is saved.
    Q_INVOKABLE bool canPickCustomer();
    Q_INVOKABLE void applyPickedCustomer(const QString& name, const QString& phone);
    QVariantList technicianProfiles() const;
    QVariantList technicianChips() const;
    // Before the technician sheet opens: false (and its notice) when no technician is known.
    Q_INVOKABLE bool canPickSavedTechnician();
    // A technician returned by the sheet: the technician switch turns on as well.
    Q_INVOKABLE void applyPickedTechnician(const QString& name, const QString& phone);
    // A technician chip tapped.
    Q_INVOKABLE void applyTechnicianChip(const QString& name, const QString& phone);
    Q_INVOKABLE void openTechniciansManager();

    QString currentPatternText() const;

    QVariantMap fieldErrors() const { return m_fieldErrors; }
    bool hasCustomers() const;
    bool hasInventoryItems() const;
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
    void techniciansChanged();
    void technicianChipsChanged();
    // A new ticket was saved and has a tracking link to offer; the page closes after the dialog.
    void trackingLinkOffered(const QString& link, double deviceId);
    // The submit is done; the page closes.
    void closeRequested();
    // A submit was stopped by the field checks; the page shows the first field in error.
    void refused();

private:
    WorkshopController* workshop() const;
    void notice(const QString& titleAr, const QString& titleEn, const QString& ar, const QString& en) const;
    void handleDiscountCustomerChanged();
    void setMoneyText(QString& field, const QString& value);
    void onAttachmentsInputChanged(const QString& text);
    static bool looksLikePattern(const QString& code);
    void setFieldError(QVariantMap& errors, const char* field, const QString& ar, const QString& en) const;
    // Lowers the submit flag; a member, not a lambda, since the submit's coroutine frame
    // would hold the lambda's type.
    SubmitOutcome endSubmit(SubmitOutcome outcome);
    // Every field's check as the form holds it now.
    QVariantMap currentFieldErrors() const;
    // After an edit: an error shown by a refused save goes once its field passes; no new one
    // appears before the next save.
    void recheckFieldErrors();
    QString tr(const QString& ar, const QString& en) const;

    QPointer<TicketOperations> m_operations;
    std::optional<DeviceModel> m_device;

    QString m_customerName, m_customerPhone, m_deviceModel, m_issue, m_estimatedCost, m_paid, m_partCost,
        m_partName, m_note, m_attachmentsInput, m_deviceLockCode, m_warrantyDays, m_warrantyNote,
        m_technicianName, m_technicianPhone;
    int m_status = 0;
    int m_intakePowerState = 1;
    bool m_deviceLockEnabled = false;
    int m_selectedLockType = 1;
    qint64 m_createdAt = 0;
    std::optional<qint64> m_expectedDeliveryAt;
    bool m_warrantyEnabled = false;
    bool m_technicianEnabled = false;
    bool m_usesInventoryPart = false;
    bool m_attachmentsEnabled = false;
    bool m_isPrinting = false;
    bool m_isSubmitting = false;
    bool m_saved = false;
    QSet<qint64> m_dismissedCouponIds;
    std::optional<qint64> m_appliedCouponId;
    std::vector<qint64> m_selectedInventoryItemIds;
    QStringList m_imagePaths;
    QStringList m_deviceAttachments;
    // Photo copies this form made; only these may go before a save.
    QSet<QString> m_copiesMadeHere;
    QVariantMap m_fieldErrors;
};
