#include "tickets/device_form_state.h"

#include "core/money_format.h"
#include "core/money_input_formatter.h"
#include "core/workshop_controller.h"
#include "tickets/ticket_operations.h"
#include "tickets/ticket_rules.h"
#include "technicians/technician_directory.h"
#include "core/number_date_format.h"
#include "platform/clock.h"
#include "platform/picture_address.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <cmath>

namespace {

const QString kAttachmentTrimChars = QStringLiteral(",،;:|/\\_-");

bool isAttachmentTrimChar(QChar c)
{
    return c.isSpace() || kAttachmentTrimChars.contains(c);
}

QString localFilePath(const QString& file)
{
    if (file.startsWith(QStringLiteral("file:")))
        return QUrl(file).toLocalFile();
    return file;
}

} // namespace

DeviceFormState::DeviceFormState(QObject* parent) : QObject(parent)
{
    m_createdAt = Clock::instance().nowMs();
    connect(this, &DeviceFormState::textsChanged, this, &DeviceFormState::recheckFieldErrors);
    connect(this, &DeviceFormState::stateChanged, this, &DeviceFormState::recheckFieldErrors);
}

DeviceFormState::~DeviceFormState()
{
    if (m_saved || !m_operations)
        return;
    for (const QString& copy : std::as_const(m_copiesMadeHere))
        m_operations->deleteManagedImageFile(copy);
}

void DeviceFormState::setOperations(TicketOperations* operations)
{
    if (m_operations == operations)
        return;
    if (WorkshopController* old = workshop()) {
        QObject::disconnect(old->customersModel(), nullptr, this, nullptr);
        QObject::disconnect(old->inventoryItemsModel(), nullptr, this, nullptr);
        QObject::disconnect(old->devicesModel(), nullptr, this, nullptr);
        QObject::disconnect(old, &WorkshopController::technicianDirectoryChanged, this, nullptr);
    }
    m_operations = operations;
    if (WorkshopController* now = workshop()) {
        connect(now->customersModel(), &RecordListModel::contentChanged, this, &DeviceFormState::tablesChanged);
        connect(now->inventoryItemsModel(), &RecordListModel::contentChanged, this, &DeviceFormState::tablesChanged);
        // The chips and the sheet follow the directory and the tickets, so a technician added on
        // the management page shows as soon as it is saved.
        connect(now->devicesModel(), &RecordListModel::contentChanged, this, &DeviceFormState::techniciansChanged);
        connect(now, &WorkshopController::technicianDirectoryChanged, this, &DeviceFormState::techniciansChanged);
    }
    Q_EMIT operationsChanged();
    Q_EMIT tablesChanged();
    Q_EMIT techniciansChanged();
    Q_EMIT stateChanged();
}

WorkshopController* DeviceFormState::workshop() const
{
    return m_operations ? &m_operations->workshop() : nullptr;
}

bool DeviceFormState::hasCustomers() const
{
    WorkshopController* w = workshop();
    return w && w->customersModel()->count() > 0;
}

bool DeviceFormState::hasInventoryItems() const
{
    WorkshopController* w = workshop();
    return w && w->inventoryItemsModel()->count() > 0;
}

QString DeviceFormState::tr(const QString& ar, const QString& en) const
{
    const WorkshopController* w = workshop();
    return w ? w->tr(ar, en) : en;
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
    const DeviceModel blank;
    const DeviceModel& d = device ? *device : blank;
    m_createdAt = device ? d.createdAt : Clock::instance().nowMs();

    m_customerName = d.customerName;
    m_customerPhone = d.customerPhone;
    m_deviceModel = d.deviceModel;
    m_issue = d.issue;
    m_estimatedCost = device ? formatMoneyValueForInput(d.estimatedCost) : QString();
    m_paid = device ? formatMoneyValueForInput(d.paid) : QString();
    m_partCost = d.partCost ? formatMoneyValueForInput(*d.partCost) : QString();
    m_partName = d.partName;
    m_note = d.note;
    m_attachmentsInput.clear();
    m_deviceLockCode = d.deviceLockCode;
    m_warrantyDays = d.warrantyUntilAt ? QString::number(warrantyDaysFromUntil(m_createdAt, *d.warrantyUntilAt)) : QString();
    m_warrantyNote = d.warrantyNote;
    m_technicianName = d.technicianName;
    m_technicianPhone = d.technicianPhone;

    m_status = int(d.status);
    m_intakePowerState = int(d.intakePowerState.value_or(1));
    m_deviceLockEnabled = d.hasDeviceLock;
    m_selectedLockType = int(d.deviceLockType.value_or(1));
    m_expectedDeliveryAt = d.expectedDeliveryAt;
    m_warrantyEnabled = d.warrantyUntilAt.has_value();
    m_technicianEnabled = !d.technicianName.trimmed().isEmpty() || !d.technicianPhone.trimmed().isEmpty();
    m_usesInventoryPart = d.partFromInventory;
    m_attachmentsEnabled = d.hasAttachments || !d.attachments.isEmpty();
    m_isPrinting = false;
    m_isSubmitting = false;
    m_saved = false;
    m_dismissedCouponIds.clear();
    m_appliedCouponId.reset();

    m_selectedInventoryItemIds.clear();
    const QString stored = d.partName.trimmed().toLower();
    if (!stored.isEmpty() && workshop()) {
        QSet<QString> names;
        for (const QString& piece : stored.split(QRegularExpression(QStringLiteral("\\s*[+،,]\\s*")))) {
            if (!piece.trimmed().isEmpty())
                names.insert(piece.trimmed());
        }
        for (const InventoryItemModel& item : workshop()->inventoryItems()) {
            const QString name = item.name.trimmed().toLower();
            if (item.id && (name == stored || names.contains(name)))
                m_selectedInventoryItemIds.push_back(*item.id);
        }
    }
    m_imagePaths = d.imagePaths;
    m_deviceAttachments = d.attachments;
    m_copiesMadeHere.clear();
    m_fieldErrors.clear();

    Q_EMIT loaded();
    Q_EMIT textsChanged();
    Q_EMIT stateChanged();
    Q_EMIT fieldErrorsChanged();
}

QString DeviceFormState::formatMoneyValueForInput(double amount)
{
    const double rounded = roundMoney(amount);
    QString plain = QString::number(std::fabs(rounded), 'f', 2);
    while (plain.endsWith(QLatin1Char('0')))
        plain.chop(1);
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    const QString grouped = MoneyInputFormatter::format(plain);
    return rounded < 0 ? QStringLiteral("-") + grouped : grouped;
}

// --- texts -----------------------------------------------------------------------------------

#define KORVANTA_FORM_TEXT_SETTER(name, Name, after)                                             \
    void DeviceFormState::set##Name(const QString& value)                                        \
    {                                                                                            \
        if (m_##name == value)                                                                   \
            return;                                                                              \
        m_##name = value;                                                                        \
        Q_EMIT textsChanged();                                                                   \
        after;                                                                                   \
    }
KORVANTA_FORM_TEXT_SETTER(customerName, CustomerName, handleDiscountCustomerChanged())
KORVANTA_FORM_TEXT_SETTER(customerPhone, CustomerPhone, handleDiscountCustomerChanged())
KORVANTA_FORM_TEXT_SETTER(deviceModel, DeviceModel, )
KORVANTA_FORM_TEXT_SETTER(issue, Issue, )
KORVANTA_FORM_TEXT_SETTER(partName, PartName, )
KORVANTA_FORM_TEXT_SETTER(note, Note, )
KORVANTA_FORM_TEXT_SETTER(attachmentsInput, AttachmentsInput, onAttachmentsInputChanged(value))
KORVANTA_FORM_TEXT_SETTER(deviceLockCode, DeviceLockCode, Q_EMIT stateChanged())
KORVANTA_FORM_TEXT_SETTER(warrantyDays, WarrantyDays, Q_EMIT stateChanged())
KORVANTA_FORM_TEXT_SETTER(warrantyNote, WarrantyNote, )
KORVANTA_FORM_TEXT_SETTER(technicianName, TechnicianName, Q_EMIT technicianChipsChanged())
KORVANTA_FORM_TEXT_SETTER(technicianPhone, TechnicianPhone, )
#undef KORVANTA_FORM_TEXT_SETTER

// Money inputs hold what the money formatter makes of the typed text; the field shows it back
// even when the text it was given differs only in what the formatter drops.
void DeviceFormState::setMoneyText(QString& field, const QString& value)
{
    const QString formatted = MoneyInputFormatter::format(value);
    if (field == formatted) {
        if (value != formatted)
            Q_EMIT textsChanged();
        return;
    }
    field = formatted;
    Q_EMIT textsChanged();
    Q_EMIT stateChanged();
}

void DeviceFormState::setEstimatedCost(const QString& value)
{
    setMoneyText(m_estimatedCost, value);
}

void DeviceFormState::setPaid(const QString& value)
{
    setMoneyText(m_paid, value);
}

void DeviceFormState::setPartCost(const QString& value)
{
    setMoneyText(m_partCost, value);
}

// --- switches and chips ----------------------------------------------------------------------

void DeviceFormState::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT stateChanged();
}

void DeviceFormState::setIntakePowerState(int state)
{
    if ((state != 0 && state != 1) || m_intakePowerState == state)
        return;
    m_intakePowerState = state;
    Q_EMIT stateChanged();
}

void DeviceFormState::setDeviceLockEnabled(bool on)
{
    m_deviceLockEnabled = on;
    if (!on) {
        m_selectedLockType = 1;
        m_deviceLockCode.clear();
        Q_EMIT textsChanged();
    }
    Q_EMIT stateChanged();
}

bool DeviceFormState::looksLikePattern(const QString& code)
{
    static const QRegularExpression pattern(QStringLiteral("^[1-9](?:-[1-9])+$"));
    return pattern.match(code.trimmed()).hasMatch();
}

void DeviceFormState::setSelectedLockType(int type)
{
    m_selectedLockType = type;
    const bool pattern = looksLikePattern(m_deviceLockCode);
    if ((type == 1 && !pattern) || (type == 2 && pattern)) {
        m_deviceLockCode.clear();
        Q_EMIT textsChanged();
    }
    Q_EMIT stateChanged();
}

void DeviceFormState::setCreatedAtMs(qint64 ms)
{
    if (m_createdAt == ms)
        return;
    m_createdAt = ms;
    Q_EMIT stateChanged();
}

void DeviceFormState::setExpectedDeliveryAt(std::optional<qint64> ms)
{
    if (m_expectedDeliveryAt == ms)
        return;
    m_expectedDeliveryAt = ms;
    Q_EMIT stateChanged();
}

void DeviceFormState::setWarrantyEnabled(bool on)
{
    m_warrantyEnabled = on;
    if (!on) {
        m_warrantyDays.clear();
        m_warrantyNote.clear();
        Q_EMIT textsChanged();
    }
    Q_EMIT stateChanged();
}

void DeviceFormState::setTechnicianEnabled(bool on)
{
    m_technicianEnabled = on;
    if (!on) {
        m_technicianName.clear();
        m_technicianPhone.clear();
        Q_EMIT textsChanged();
    }
    Q_EMIT stateChanged();
}

void DeviceFormState::setUsesInventoryPart(bool fromInventory)
{
    if (!fromInventory) {
        m_usesInventoryPart = false;
        m_selectedInventoryItemIds.clear();
        if (!m_device) {
            m_partName.clear();
            Q_EMIT textsChanged();
        }
        Q_EMIT stateChanged();
        return;
    }
    m_usesInventoryPart = true;
    if (m_selectedInventoryItemIds.empty())
        applyInventoryPartSelections(std::vector<qint64>{});
    Q_EMIT stateChanged();
}

void DeviceFormState::setAttachmentsEnabled(bool on)
{
    m_attachmentsEnabled = on;
    if (!on) {
        m_attachmentsInput.clear();
        m_deviceAttachments.clear();
        Q_EMIT textsChanged();
    }
    Q_EMIT stateChanged();
}

// --- attachments -----------------------------------------------------------------------------

QString DeviceFormState::normalizeAttachmentToken(const QString& word)
{
    QString s = word.trimmed();
    qsizetype start = 0;
    while (start < s.size() && isAttachmentTrimChar(s.at(start)))
        ++start;
    qsizetype end = s.size();
    while (end > start && isAttachmentTrimChar(s.at(end - 1)))
        --end;
    return s.mid(start, end - start).trimmed();
}

QStringList DeviceFormState::extractAttachmentTokens(const QString& text)
{
    QStringList words;
    if (text.trimmed().isEmpty())
        return words;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& piece : text.split(space, Qt::SkipEmptyParts)) {
        const QString word = normalizeAttachmentToken(piece);
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

void DeviceFormState::mergeAttachmentsFromInput(const QString& text, bool showLimitSnack)
{
    if (!m_attachmentsEnabled)
        return;
    const QStringList words = extractAttachmentTokens(text);
    if (words.isEmpty())
        return;
    QStringList merged = m_deviceAttachments;
    QSet<QString> lower;
    for (const QString& a : merged)
        lower.insert(a.toLower());
    bool appended = false;
    bool limitReached = false;
    for (const QString& word : words) {
        if (lower.contains(word.toLower()))
            continue;
        if (merged.size() >= kMaxAttachments) {
            limitReached = true;
            break;
        }
        merged << word;
        lower.insert(word.toLower());
        appended = true;
    }
    if (!appended && m_attachmentsInput.isEmpty())
        return;
    if (appended)
        m_deviceAttachments = merged;
    m_attachmentsInput.clear();
    Q_EMIT textsChanged();
    Q_EMIT stateChanged();
    if (limitReached && showLimitSnack)
        notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("الحد الأقصى للمرفقات هو 20 عنصرًا"),
               QStringLiteral("Maximum attachments is 20 items"));
}

void DeviceFormState::onAttachmentsInputChanged(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    if (m_attachmentsEnabled && text.contains(space))
        mergeAttachmentsFromInput(text, true);
}

void DeviceFormState::removeAttachmentAt(int index)
{
    if (index < 0 || index >= m_deviceAttachments.size())
        return;
    m_deviceAttachments.removeAt(index);
    Q_EMIT stateChanged();
}

// --- photos ----------------------------------------------------------------------------------

bool DeviceFormState::canAddPhotos()
{
    if (freePhotoSlots() > 0)
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("الحد الأقصى لصور الجهاز هو 10 صور"),
           QStringLiteral("Maximum device photos is 10"));
    return false;
}

void DeviceFormState::addPickedImages(const QStringList& files)
{
    if (!canAddPhotos() || files.isEmpty())
        return;
    const int free = freePhotoSlots();
    const QStringList taken = files.mid(0, free);
    if (taken.size() < files.size()) {
        const QString n = QString::number(free);
        notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"),
               QStringLiteral("تمت إضافة أول %1 صورة فقط بسبب الحد الأقصى").arg(n),
               QStringLiteral("Only the first %1 photo(s) were added due to max limit").arg(n));
    }
    const QStringList copies = importPickedImages(taken);
    if (copies.isEmpty()) {
        notice(QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر إضافة الصور من المعرض"),
               QStringLiteral("Failed to add gallery photos"));
        return;
    }
    m_imagePaths << copies;
    for (const QString& copy : copies)
        m_copiesMadeHere.insert(copy);
    Q_EMIT stateChanged();
}

QStringList DeviceFormState::importPickedImages(const QStringList& files)
{
    QStringList copies;
    if (files.isEmpty() || !m_operations)
        return copies;
    const QString folder = m_operations->managedImageFolder();
    if (!QDir().mkpath(folder))
        return copies;
    for (int i = 0; i < files.size(); ++i) {
        const QString source = localFilePath(files.at(i));
        const QString suffix = QFileInfo(source).suffix().toLower();
        const QString extension = suffix.isEmpty() ? QStringLiteral(".jpg") : QStringLiteral(".") + suffix;
        const qint64 micros = Clock::instance().nowMs() * 1000;
        const int random = int(QRandomGenerator::global()->bounded(9999));
        const QString target = QDir(folder).filePath(
            QStringLiteral("img_%1_%2_%3%4").arg(micros).arg(random).arg(i).arg(extension));
        if (QFile::copy(source, target))
            copies << target;
    }
    return copies;
}

void DeviceFormState::removeImageAt(int index)
{
    if (index < 0 || index >= m_imagePaths.size())
        return;
    const QString path = m_imagePaths.takeAt(index);
    Q_EMIT stateChanged();
    // A photo the stored ticket still lists keeps its file until the edit is saved; only a
    // copy made in this form can go now.
    if (m_copiesMadeHere.remove(path) && m_operations)
        m_operations->deleteManagedImageFile(path);
}

// --- stock items -----------------------------------------------------------------------------

QVariantList DeviceFormState::selectedInventoryItemIdList() const
{
    QVariantList ids;
    for (qint64 id : m_selectedInventoryItemIds)
        ids << double(id);
    return ids;
}

std::vector<InventoryItemModel> DeviceFormState::selectedInventoryItemModels() const
{
    std::vector<InventoryItemModel> items;
    const WorkshopController* w = workshop();
    if (!w)
        return items;
    const QSet<qint64> chosen(m_selectedInventoryItemIds.begin(), m_selectedInventoryItemIds.end());
    for (const InventoryItemModel& item : w->inventoryItems()) {
        if (item.id && chosen.contains(*item.id))
            items.push_back(item);
    }
    return items;
}

namespace {

double positiveUnitCostSum(RecordSpan<InventoryItemModel> items)
{
    double sum = 0.0;
    for (const InventoryItemModel& item : items) {
        if (item.unitCost > 0)
            sum += item.unitCost;
    }
    return sum;
}

QString joinedNames(RecordSpan<InventoryItemModel> items)
{
    QStringList names;
    for (const InventoryItemModel& item : items) {
        if (!item.name.trimmed().isEmpty())
            names << item.name.trimmed();
    }
    return names.join(QStringLiteral(" + "));
}

} // namespace

void DeviceFormState::applyInventoryPartSelections(const QVariantList& ids)
{
    std::vector<qint64> list;
    for (const QVariant& v : ids)
        list.push_back(qint64(v.toDouble()));
    applyInventoryPartSelections(list);
}

void DeviceFormState::applyInventoryPartSelections(const std::vector<qint64>& ids)
{
    m_selectedInventoryItemIds.clear();
    QSet<qint64> seen;
    for (qint64 id : ids) {
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            m_selectedInventoryItemIds.push_back(id);
        }
    }
    const std::vector<InventoryItemModel> items = selectedInventoryItemModels();
    if (!items.empty()) {
        m_partName = joinedNames(items);
        const double sum = positiveUnitCostSum(items);
        // The exact sum, so the figure shown is the one saved and previewed.
        m_partCost = sum > 0 ? formatMoneyValueForInput(sum) : QString();
    } else {
        m_partName = m_device ? m_device->partName.toString() : QString();
        m_partCost.clear();
    }
    Q_EMIT textsChanged();
    Q_EMIT stateChanged();
}

bool DeviceFormState::canPickInventoryParts()
{
    const WorkshopController* w = workshop();
    if (w && !w->inventoryItems().empty())
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("لا توجد عناصر في المخزون حالياً"),
           QStringLiteral("No inventory items available"));
    return false;
}

QVariantList DeviceFormState::selectedItems() const
{
    QVariantList rows;
    const WorkshopController* w = workshop();
    if (!w)
        return rows;
    for (const InventoryItemModel& item : selectedInventoryItemModels()) {
        const QString sku = item.sku.trimmed();
        rows << QVariantMap{
            {QStringLiteral("id"), double(*item.id)},
            {QStringLiteral("title"), item.name + QStringLiteral(" • ") + (sku.isEmpty() ? tr(QStringLiteral("بدون SKU"), QStringLiteral("No SKU")) : sku)},
            {QStringLiteral("stockText"), tr(QStringLiteral("متاح"), QStringLiteral("Stock")) + QStringLiteral(": ") + QString::number(item.quantity)},
            {QStringLiteral("outOfStock"), item.quantity < 1},
            {QStringLiteral("costText"), item.unitCost > 0 ? w->formatMoney(item.unitCost) : tr(QStringLiteral("بدون سعر"), QStringLiteral("No price"))},
        };
    }
    return rows;
}

QString DeviceFormState::appliedCostText() const
{
    const QString cost = m_partCost.trimmed();
    return tr(QStringLiteral("التكلفة المعتمدة"), QStringLiteral("Applied cost")) + QStringLiteral(": ")
           + (cost.isEmpty() ? QStringLiteral("0") : cost);
}

// --- money, profit, coupon -------------------------------------------------------------------

double DeviceFormState::maintenanceSubtotal() const
{
    return tryParseMoneyText(m_estimatedCost).value_or(0.0);
}

double DeviceFormState::appliedMaintenanceDiscountAmount() const
{
    const WorkshopController* w = workshop();
    if (!w)
        return 0.0;
    const auto coupon = discountCouponById(w->discountCoupons(), m_appliedCouponId);
    return coupon ? discountAmountForCoupon(*coupon, maintenanceSubtotal()) : 0.0;
}

double DeviceFormState::maintenanceTotalAfterDiscount() const
{
    return roundMoney(std::max(maintenanceSubtotal() - appliedMaintenanceDiscountAmount(), 0.0));
}

std::optional<double> DeviceFormState::maintenanceRevenueForProfitPreview() const
{
    const std::optional<double> estimate = tryParseMoneyText(m_estimatedCost);
    if (!estimate)
        return std::nullopt;
    const WorkshopController* w = workshop();
    const auto coupon = w ? discountCouponById(w->discountCoupons(), m_appliedCouponId) : std::nullopt;
    if (!coupon)
        return estimate;
    return roundMoney(std::max(*estimate - discountAmountForCoupon(*coupon, *estimate), 0.0));
}

namespace {

struct PreviewFigures
{
    bool shown = false;
    double profit = 0.0;
};

} // namespace

bool DeviceFormState::shouldShowExpectedRepairProfitPreview() const
{
    const bool partGiven = m_usesInventoryPart ? !m_selectedInventoryItemIds.empty() : !m_partCost.trimmed().isEmpty();
    if (!partGiven)
        return false;
    const std::optional<double> revenue = maintenanceRevenueForProfitPreview();
    const std::optional<double> cost = tryParseMoneyText(m_partCost);
    return revenue && cost && *cost > 0;
}

QVariantMap DeviceFormState::profitPreview() const
{
    if (!shouldShowExpectedRepairProfitPreview())
        return {{QStringLiteral("visible"), false}};
    const WorkshopController* w = workshop();
    const double cost = m_usesInventoryPart ? positiveUnitCostSum(selectedInventoryItemModels())
                                            : tryParseMoneyText(m_partCost).value_or(0.0);
    const double profit = *maintenanceRevenueForProfitPreview() - cost;
    QString title;
    QString tone;
    if (profit < 0) {
        title = tr(QStringLiteral("أنت تخسر!"), QStringLiteral("You are losing!"));
        tone = QStringLiteral("loss");
    } else {
        title = appliedMaintenanceDiscountAmount() > kCouponDiscountEpsilon
                    ? tr(QStringLiteral("ربحك المتوقع بعد الخصم"), QStringLiteral("Expected profit after discount"))
                    : tr(QStringLiteral("ربحك المتوقع"), QStringLiteral("Your expected profit"));
        tone = profit > 0 ? QStringLiteral("profit") : QStringLiteral("zero");
    }
    return {{QStringLiteral("visible"), true},
            {QStringLiteral("title"), title},
            {QStringLiteral("tone"), tone},
            {QStringLiteral("profit"), profit},
            {QStringLiteral("amountText"), w ? w->formatMoney(profit) : QString::number(profit)}};
}

QVariantMap DeviceFormState::discountSummary() const
{
    const double discount = appliedMaintenanceDiscountAmount();
    const WorkshopController* w = workshop();
    if (!w || !m_appliedCouponId || discount <= kCouponDiscountEpsilon)
        return {{QStringLiteral("visible"), false}};
    return {{QStringLiteral("visible"), true},
            {QStringLiteral("subtotalText"), w->formatMoney(maintenanceSubtotal())},
            {QStringLiteral("discountText"), w->formatMoney(discount)},
            {QStringLiteral("totalText"), w->formatMoney(maintenanceTotalAfterDiscount())}};
}

std::optional<DiscountCouponOffer> DeviceFormState::currentMaintenanceDiscountCouponOffer() const
{
    const WorkshopController* w = workshop();
    if (!w)
        return std::nullopt;
    auto normalize = [w](const QString& phone) { return w->normalizePhoneNumber(phone); };
    return bestDiscountCouponOffer(w->discountCoupons(), normalize(m_customerPhone), m_dismissedCouponIds,
                                   QStringLiteral("maintenance"), maintenanceSubtotal(), Clock::instance().nowMs(),
                                   normalize);
}

QVariantMap DeviceFormState::couponOffer() const
{
    const WorkshopController* w = workshop();
    const auto offer = currentMaintenanceDiscountCouponOffer();
    if (!w || !offer)
        return {};
    const bool applied = offer->coupon.id && offer->coupon.id == m_appliedCouponId;
    return couponOfferView(*offer, applied, [w](const QString& ar, const QString& en) { return w->tr(ar, en); },
                           [w](double amount) { return w->formatMoney(amount); });
}

void DeviceFormState::applyDiscountCouponOffer()
{
    const auto offer = currentMaintenanceDiscountCouponOffer();
    if (!offer || !offer->isApplicable())
        return;
    m_appliedCouponId = offer->coupon.id;
    Q_EMIT stateChanged();
}

void DeviceFormState::ignoreDiscountCouponOffer()
{
    const auto offer = currentMaintenanceDiscountCouponOffer();
    m_appliedCouponId.reset();
    if (offer && offer->coupon.id)
        m_dismissedCouponIds.insert(*offer->coupon.id);
    Q_EMIT stateChanged();
}

void DeviceFormState::handleDiscountCustomerChanged()
{
    m_appliedCouponId.reset();
    m_dismissedCouponIds.clear();
    Q_EMIT stateChanged();
}

// --- dates -----------------------------------------------------------------------------------

std::optional<qint64> DeviceFormState::deriveWarrantyUntilFromDays() const
{
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    const QString text = normalizeMoneyText(m_warrantyDays).trimmed();
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 days = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return warrantyUntilFromDays(m_createdAt, days);
}

std::optional<qint64> DeviceFormState::deriveTechnicianDurationMinutes() const
{
    return technicianDurationMinutes(m_createdAt, m_expectedDeliveryAt);
}

QString DeviceFormState::warrantyEndText() const
{
    const std::optional<qint64> end = deriveWarrantyUntilFromDays();
    const WorkshopController* w = workshop();
    if (!end || !w)
        return tr(QStringLiteral("سيتم حساب تاريخ نهاية الضمان تلقائياً"),
                  QStringLiteral("Warranty end date will be calculated automatically"));
    return tr(QStringLiteral("نهاية الضمان"), QStringLiteral("Warranty end")) + QStringLiteral(": ")
           + w->formatDateTimeFromMillis(*end);
}

QString DeviceFormState::currentPatternText() const
{
    const QString code = m_deviceLockCode.trimmed();
    if (code.isEmpty())
        return tr(QStringLiteral("لم يتم حفظ نقش بعد"), QStringLiteral("No pattern saved yet"));
    // Isolated left to right: a right-to-left line would otherwise show "1-5-9" as "9-5-1".
    return tr(QStringLiteral("النقش الحالي"), QStringLiteral("Current pattern")) + QStringLiteral(": \u2066") + code
           + QStringLiteral("\u2069");
}

namespace {

QDate localDayOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

qint64 localMidnightOf(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

QString DeviceFormState::createdDateText() const
{
    const WorkshopController* w = workshop();
    const QString text = localDayOf(m_createdAt).toString(QStringLiteral("yyyy/MM/dd"));
    return w ? withLocaleDigits(text, w->numberFormattingLocale()) : text;
}

QString DeviceFormState::expectedDateText() const
{
    if (!m_expectedDeliveryAt)
        return tr(QStringLiteral("غير محدد"), QStringLiteral("Not set"));
    const WorkshopController* w = workshop();
    const QString text = localDayOf(*m_expectedDeliveryAt).toString(QStringLiteral("yyyy/MM/dd"));
    return w ? withLocaleDigits(text, w->numberFormattingLocale()) : text;
}

QString DeviceFormState::createdPickerDay() const
{
    return localDayOf(m_createdAt).toString(Qt::ISODate);
}

QString DeviceFormState::expectedPickerDay() const
{
    return localDayOf(m_expectedDeliveryAt.value_or(m_createdAt)).toString(Qt::ISODate);
}

void DeviceFormState::pickCreatedDay(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        return;
    setCreatedAtMs(localMidnightOf(year, month, day));
}

void DeviceFormState::pickExpectedDay(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        return;
    setExpectedDeliveryAt(localMidnightOf(year, month, day));
}

// --- pickers ---------------------------------------------------------------------------------

bool DeviceFormState::canPickCustomer()
{
    if (hasCustomers())
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("لا يوجد عملاء مسجلون بعد"),
           QStringLiteral("No saved customers yet"));
    return false;
}

void DeviceFormState::applyPickedCustomer(const QString& name, const QString& phone)
{
    m_customerName = name;
    m_customerPhone = phone;
    Q_EMIT textsChanged();
    handleDiscountCustomerChanged();
}

QVariantList DeviceFormState::technicianProfiles() const
{
    const WorkshopController* w = workshop();
    if (!w)
        return {};
    const auto normalize = [w](const QString& phone) { return w->normalizePhoneNumber(phone); };
    return technicianProfilesToVariant(knownTechnicianProfiles(
        technicianProfilesFromVariant(w->technicianDirectory()), w->devices(), normalize));
}

QVariantList DeviceFormState::technicianChips() const
{
    const QString typed = m_technicianName.trimmed();
    QVariantList chips;
    for (const QVariant& value : technicianProfiles()) {
        if (chips.size() == kMaxTechnicianChips)
            break;
        QVariantMap chip = value.toMap();
        const QString label = chip.value(QStringLiteral("name")).toString().trimmed();
        chip.insert(QStringLiteral("label"), label);
        // Exactly the typed name: another letter case is another spelling the user chose.
        chip.insert(QStringLiteral("chosen"), !label.isEmpty() && label == typed);
        chips.append(chip);
    }
    return chips;
}

bool DeviceFormState::canPickSavedTechnician()
{
    if (!technicianProfiles().isEmpty())
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("لا يوجد فنيون مسجلون بعد"),
           QStringLiteral("No saved technicians yet"));
    return false;
}

void DeviceFormState::applyPickedTechnician(const QString& name, const QString& phone)
{
    if (!m_technicianEnabled) {
        m_technicianEnabled = true;
        Q_EMIT stateChanged();
    }
    setTechnicianName(name);
    if (!phone.trimmed().isEmpty())
        setTechnicianPhone(phone.trimmed());
}

void DeviceFormState::applyTechnicianChip(const QString& name, const QString& phone)
{
    setTechnicianName(name.trimmed());
    if (!phone.trimmed().isEmpty())
        setTechnicianPhone(phone.trimmed());
}

void DeviceFormState::openTechniciansManager()
{
    if (m_operations)
        m_operations->openTechniciansManagementPage();
}

void DeviceFormState::addPickedImageUrls(const QList<QUrl>& files)
{
    QStringList paths;
    for (const QUrl& file : files)
        paths.append(file.isLocalFile() ? file.toLocalFile() : file.toString());
    addPickedImages(paths);
}

QList<QUrl> DeviceFormState::imageUrls() const
{
    QList<QUrl> urls;
    // A photo deleted from the disk shows its placeholder; asking the image loader for it
    // would only fill the log.
    for (const QString& path : m_imagePaths)
        urls.append(isLocalPicturePath(path) && QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl());
    return urls;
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
    required("customerName", m_customerName);
    required("customerPhone", m_customerPhone);
    required("deviceModel", m_deviceModel);
    required("issue", m_issue);
    money("estimatedCost", m_estimatedCost, true);
    money("paid", m_paid, true);
    if (!m_usesInventoryPart)
        money("partCost", m_partCost, false);
    if (m_warrantyEnabled && !deriveWarrantyUntilFromDays())
        setFieldError(errors, "warrantyDays", QStringLiteral("أدخل عدد أيام صحيح"), QStringLiteral("Enter valid days count"));
    if (m_deviceLockEnabled && m_selectedLockType == 0)
        setFieldError(errors, "selectedLockType", QStringLiteral("اختر نوع القفل"), QStringLiteral("Select lock type"));
    if (m_deviceLockEnabled && m_selectedLockType == 2 && m_deviceLockCode.trimmed().isEmpty())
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
    const WorkshopController* w = workshop();
    auto normalizePhone = [w](const QString& phone) { return w ? w->normalizePhoneNumber(phone) : phone; };
    DeviceModel d;
    if (m_device)
        d.id = m_device->id;
    d.ticketId = ticketId;
    d.customerName = m_customerName.trimmed();
    d.customerPhone = normalizePhone(m_customerPhone.trimmed());
    d.deviceModel = m_deviceModel.trimmed();
    d.issue = m_issue.trimmed();
    d.partFromInventory = m_usesInventoryPart;
    d.status = m_status;
    d.estimatedCost = maintenanceTotalAfterDiscount();
    d.paid = parseMoneyText(m_paid);
    if (m_usesInventoryPart) {
        d.partName = m_device ? m_device->partName.trimmed() : QString();
        const std::vector<InventoryItemModel> items = selectedInventoryItemModels();
        if (!items.empty()) {
            d.partName = joinedNames(items);
            const double sum = positiveUnitCostSum(items);
            if (sum > 0)
                d.partCost = sum;
        }
    } else {
        d.partName = m_partName.trimmed();
        if (!m_partCost.trimmed().isEmpty())
            d.partCost = parseMoneyText(m_partCost);
    }
    d.createdAt = m_createdAt;
    d.updatedAt = nowMs;
    d.note = m_note.trimmed();
    d.expectedDeliveryAt = m_expectedDeliveryAt;
    d.imagePaths = m_imagePaths;
    if (m_attachmentsEnabled) {
        QStringList attachments;
        for (const QString& a : m_deviceAttachments) {
            if (!a.trimmed().isEmpty())
                attachments << a.trimmed();
        }
        d.attachments = attachments;
    }
    d.hasAttachments = m_attachmentsEnabled && !d.attachments.isEmpty();
    if (m_warrantyEnabled) {
        d.warrantyUntilAt = deriveWarrantyUntilFromDays();
        d.warrantyNote = m_warrantyNote.trimmed();
    }
    if (m_technicianEnabled) {
        d.technicianName = m_technicianName.trimmed();
        d.technicianPhone = normalizePhone(m_technicianPhone.trimmed());
        d.technicianScheduledAt = startOfLocalDayMs(m_createdAt);
        d.technicianDurationMin = deriveTechnicianDurationMinutes();
        d.technicianNote = m_note.trimmed();
    }
    d.intakePowerState = m_intakePowerState;
    d.hasDeviceLock = m_deviceLockEnabled;
    if (m_deviceLockEnabled) {
        d.deviceLockType = m_selectedLockType;
        d.deviceLockCode = m_deviceLockCode.trimmed();
    }
    return d;
}

DeviceFormState::SubmitOutcome DeviceFormState::endSubmit(SubmitOutcome outcome)
{
    m_isSubmitting = false;
    Q_EMIT stateChanged();
    return outcome;
}

void DeviceFormState::submit(bool printAfterSave)
{
    runSubmit(printAfterSave);
}

QCoro::Task<DeviceFormState::SubmitOutcome> DeviceFormState::runSubmit(bool printAfterSave)
{
    // One press stores one ticket: the flag is up from the first step, before the id draw
    // gives a second press its chance, and stays up once a ticket is stored.
    if (m_isPrinting || m_isSubmitting || m_saved || !m_operations)
        co_return SubmitOutcome::Ignored;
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
        const QString lockCode = m_deviceLockCode.trimmed();
        if (m_deviceLockEnabled && m_selectedLockType != 1 && m_selectedLockType != 2) {
            notice(error, errorEn, QStringLiteral("يرجى تحديد نوع قفل الجهاز"), QStringLiteral("Please select device lock type"));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        if (m_deviceLockEnabled && lockCode.isEmpty()) {
            notice(error, errorEn, QStringLiteral("أدخل بيانات النقش أو رمز المرور"), QStringLiteral("Enter pattern/passcode data"));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        if (m_deviceLockEnabled && m_selectedLockType == 1) {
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
        const double estimate = parseMoneyText(m_estimatedCost);
        coupon = discountCouponById(w.discountCoupons(), m_appliedCouponId);
        const double discount = coupon ? discountAmountForCoupon(*coupon, estimate) : 0.0;
        if (coupon && discount <= kCouponDiscountEpsilon) {
            notice(notice_, noticeEn, QStringLiteral("الخصم المطبق لم يعد صالحاً لهذا المبلغ. ألغِ الخصم أو عدّل الكلفة."),
                   QStringLiteral("The applied discount no longer matches this amount. Remove it or adjust the cost."));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        const double total = roundMoney(std::max(estimate - discount, 0.0));
        if (coupon && parseMoneyText(m_paid) > total + kCouponDiscountEpsilon) {
            notice(notice_, noticeEn, QStringLiteral("العربون لا يمكن أن يتجاوز الإجمالي بعد الخصم."),
                   QStringLiteral("Deposit cannot exceed the total after discount."));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        mergeAttachmentsFromInput(m_attachmentsInput, false);
        if (m_usesInventoryPart && !w.inventoryItems().empty() && m_selectedInventoryItemIds.empty()) {
            notice(notice_, noticeEn, QStringLiteral("اختر قطعة واحدة على الأقل من المخزون أو ارجع للوضع اليدوي"),
                   QStringLiteral("Choose at least one inventory item or switch to manual cost mode"));
            co_return endSubmit(SubmitOutcome::Stopped);
        }
        const qint64 now = Clock::instance().nowMs();
        QString ticketId;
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
        if (!m_device && m_usesInventoryPart)
            stock = m_selectedInventoryItemIds;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Checking the device form failed:" << e.what();
        co_return endSubmit(SubmitOutcome::Stopped);
    }

    // The coupon's use is spent in the ticket's own commit, or the save is refused.
    if (!operations->saveDevice(record, stock, coupon, ticketCounter)) {
        if (!self)
            co_return SubmitOutcome::Refused;
        co_return endSubmit(SubmitOutcome::Refused);
    }
    if (!self)
        co_return SubmitOutcome::Saved;
    m_saved = true;
    m_copiesMadeHere.clear();

    if (!operations)
        co_return SubmitOutcome::Saved;
    const DeviceModel saved = operations->getDeviceByTicketId(record.ticketId).value_or(record);

    if (printAfterSave) {
        m_isPrinting = true;
        Q_EMIT stateChanged();
        try {
            co_await operations->printReceiptAndConfiguredLabel(saved);
        } catch (const std::exception& e) {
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

    const QString link = !m_device && operations ? operations->buildTrackingPublicUrl(saved.ticketId).trimmed() : QString();
    if (!link.isEmpty())
        Q_EMIT trackingLinkOffered(link, saved.id ? double(*saved.id) : 0.0);
    else
        Q_EMIT closeRequested();
    co_return SubmitOutcome::Saved;
}
