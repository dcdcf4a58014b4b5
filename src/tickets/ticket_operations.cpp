#include "tickets/ticket_operations.h"

#include "cloud/rules/tracking_links.h"
#include "core/money_format.h"
#include "core/newest_first.h"
#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/customer_store.h"
#include "data/store_error.h"
#include "inventory/pickers/ticket_stock_pages.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "promotions/engine/coupon_usage.h"
#include "settings/directories/technicians_page.h"
#include "tickets/rules/ticket_rules.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kOutOfStockCode = QStringLiteral("INVENTORY_OUT_OF_STOCK:");

QString padTicketId(qint64 value)
{
    return QStringLiteral("%1").arg(value, 8, 10, QLatin1Char('0'));
}

// A hook of a later subsystem that fails must not undo or hide a save that is stored.
template <typename F>
void runDetached(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning().noquote() << what << "failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << what << "failed";
    }
}

} // namespace

TicketOperations::TicketOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
    m_filters = new TicketListFilters(this);
    // After the filters it reads are in place.
    m_filteredDevices = new DevicesListModel(workshop, *m_filters, this);
    setRandomSource({});
}

void TicketOperations::setQmlInstance(TicketOperations* operations)
{
    QmlSingletonSlot<TicketOperations>::install(operations);
}

TicketOperations* TicketOperations::qmlInstance()
{
    return QmlSingletonSlot<TicketOperations>::installed();
}

TicketOperations* TicketOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<TicketOperations>::forEngine("TicketOps");
}

void TicketOperations::setRandomSource(RandomSource source)
{
    if (source) {
        m_random = std::move(source);
        return;
    }
    m_random = [](qint64 bound) { return QRandomGenerator::system()->bounded(qint64(0), bound); };
}

QString TicketOperations::managedImageFolder() const
{
    const QString documents = m_documentsDirectory.isEmpty() ? Paths::documentsDirectory() : m_documentsDirectory;
    return QDir(documents).filePath(kManagedImageFolderName);
}

TicketOperations::TicketIdDraw TicketOperations::drawTicketId()
{
    AppDatabase& db = m_workshop.db();
    for (int i = 0; i < kRandomTries; ++i) {
        const QString candidate = padTicketId(m_random(kTicketIdSpace));
        if (!db.tickets().ticketIdExists(candidate))
            return {candidate, std::nullopt};
    }
    qint64 sequence = m_workshop.plain().ticketSequence;
    for (qint64 i = 0; i < kTicketIdSpace - 1; ++i) {
        sequence = (sequence % (kTicketIdSpace - 1)) + 1;
        const QString candidate = padTicketId(sequence);
        if (db.tickets().ticketIdExists(candidate))
            continue;
        return {candidate, sequence};
    }
    throw std::runtime_error("Unable to generate unique ticket id");
}

QString TicketOperations::generateTicketId()
{
    const TicketIdDraw draw = drawTicketId();
    if (draw.counter && !m_workshop.saveSetting(Setting::ticketSequence, *draw.counter, SettingSave(SettingSave::KeepDataVersion)))
        throw std::runtime_error("Unable to store the ticket counter");
    return draw.ticketId;
}

std::optional<DeviceModel> TicketOperations::getDeviceById(std::optional<qint64> id) const
{
    if (!id)
        return std::nullopt;
    // Against the bare id: the walk may cross every ticket, and each look then costs one
    // comparison rather than making an optional of the ticket's id.
    const qint64 wanted = *id;
    for (const DeviceModel& d : m_workshop.lists().tickets().devices()) {
        if (d.id == wanted)
            return d;
    }
    return std::nullopt;
}

std::optional<DeviceModel> TicketOperations::getDeviceById(std::optional<qint64> id, qint64 createdAt) const
{
    if (!id)
        return std::nullopt;
    const RecordRows<DeviceModel>& devices = m_workshop.lists().tickets().devices();
    const std::optional<size_t> at
        = newestFirstPosition(devices, [](const DeviceModel& d) { return d.createdAt; }, createdAt, *id);
    return at ? std::optional<DeviceModel>(devices[*at]) : std::nullopt;
}

std::optional<DeviceModel> TicketOperations::getDeviceByTicketId(const QString& ticketId) const
{
    const QString wanted = ticketId.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const DeviceModel& d : m_workshop.lists().tickets().devices()) {
        if (d.ticketId.trimmed() == wanted)
            return d;
    }
    return std::nullopt;
}

bool TicketOperations::saveDevice(const DeviceModel& given, const std::vector<qint64>& inventoryItemIds,
                                  const std::optional<DiscountCouponModel>& coupon, std::optional<qint64> ticketCounter)
{
    WorkshopController& w = m_workshop;
    // Held here for every caller, not only the form's money fields: sound cents, never
    // negative, within what the store keeps.
    {
        const double partCost = given.partCost.value_or(0.0);
        if (given.estimatedCost < 0 || given.paid < 0 || partCost < 0) {
            w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                        w.tr(QStringLiteral("الكلفة والمبلغ المدفوع لا يمكن أن يكونا سالبين"),
                             QStringLiteral("The cost and the amount paid cannot be negative")));
            return false;
        }
        if (OperationSupport::refuseUnstorableMoney(w, {given.estimatedCost, given.paid, partCost}))
            return false;
    }
    // Rounded before it is stored, so what the ticket owes is whole cents: the remaining the
    // pages show is then the remaining a payment may settle.
    DeviceModel device = given;
    device.estimatedCost = roundMoney(given.estimatedCost);
    device.paid = roundMoney(given.paid);
    if (given.partCost)
        device.partCost = roundMoney(*given.partCost);
    std::vector<qint64> kept;
    QSet<qint64> seen;
    for (qint64 id : inventoryItemIds) {
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            kept.push_back(id);
        }
    }

    OperationSupport::BusyScope busy(w);
    const QString errorTitle = w.tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    auto reportFailure = [&](const std::exception& e) {
        qWarning().noquote() << "Saving a ticket failed:" << e.what();
        // Arabic in every language, as the workshop has always seen it.
        w.showSnack(QStringLiteral("خطأ"), QStringLiteral("تعذر حفظ البيانات: ") + QString::fromUtf8(e.what()));
    };
    auto outOfStock = [&](const InventoryItemModel& item) {
        const QString quoted = QStringLiteral("\"%1\"").arg(item.name);
        w.showSnack(w.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                    w.tr(QStringLiteral("القطعة ") + quoted + QStringLiteral(" غير متوفرة في المخزون"),
                         QStringLiteral("The item ") + quoted + QStringLiteral(" is out of stock")));
    };
    auto findItem = [&](qint64 id) -> const InventoryItemModel* {
        for (const InventoryItemModel& item : w.lists().stock().inventoryItems()) {
            if (item.id == id)
                return &item;
        }
        return nullptr;
    };

    const std::optional<DeviceModel> previous = device.id ? getDeviceById(device.id, device.createdAt) : std::nullopt;
    // A save refused for stock still lists its customer, on its own: nothing else of the
    // ticket is kept then.
    auto keepCustomer = [&] {
        try {
            w.db().tickets().upsertCustomer(device.customerName, device.customerPhone);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Listing the customer of a ticket refused for stock failed:" << e.what();
        }
    };

    const bool takesStock = !device.id && !kept.empty();
    if (takesStock) {
        for (qint64 id : kept) {
            const InventoryItemModel* item = findItem(id);
            if (!item) {
                keepCustomer();
                w.showSnack(errorTitle, w.tr(QStringLiteral("تعذر العثور على إحدى قطع المخزون المحددة"),
                                             QStringLiteral("One selected inventory item was not found")));
                return false;
            }
            if (item->quantity < 1) {
                keepCustomer();
                outOfStock(*item);
                return false;
            }
        }
    }

    // One commit: the coupon's use, the ticket counter's step, the customer, the stock, the
    // ticket row and the data version; a refusal of any of them keeps none.
    WriteAlongside alongside;
    if (coupon && !spendCouponAlongside(w, *coupon, Clock::instance().nowMs(), alongside))
        return false;
    try {
        if (ticketCounter) {
            const SettingChange step = w.settingChange(Setting::ticketSequence, *ticketCounter);
            alongside.counters.emplace_back(step.key, step.text());
        }
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }
    std::optional<qint64> rowId;
    try {
        OperationSupport::VersionedWrite versioned(w, device.updatedAt, "a ticket save");
        rowId = w.db().tickets().saveDeviceWithCustomer(device, takesStock ? kept : std::vector<qint64>{}, device.updatedAt, &alongside);
        versioned.commit();
    } catch (const StoreError& e) {
        if (e.code().startsWith(kOutOfStockCode)) {
            // Another write took the last unit after the form read the list.
            keepCustomer();
            const qint64 id = e.code().mid(kOutOfStockCode.size()).toLongLong();
            InventoryItemModel named;
            if (const InventoryItemModel* item = findItem(id))
                named = *item;
            outOfStock(named);
            return false;
        }
        if (e.code() == kCouponNotUsableCode) {
            // Its last use was spent by another writer after the form read it.
            refuseCouponSpentMeanwhile(w);
            return false;
        }
        if (e.code() == u"DEVICE_NOT_FOUND") {
            // Deleted meanwhile (another window): nothing was written, the form stays open.
            w.showSnack(errorTitle, w.tr(QStringLiteral("لم يعد هذا الجهاز موجوداً"), QStringLiteral("This device no longer exists")));
            return false;
        }
        reportFailure(e);
        return false;
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }

    // From here on the ticket is stored: whatever fails later is a notice of its own, never a
    // failed save that a second press would store again.
    if (ticketCounter)
        w.plain().ticketSequence = *ticketCounter;
    if (previous) {
        const QStringList kept = device.imagePaths.toList();
        const QSet<QString> still(kept.begin(), kept.end());
        QStringList removed;
        for (const QString& path : previous->imagePaths.toList()) {
            if (!still.contains(path))
                removed << path;
        }
        deleteManagedImages(removed);
    }
    const bool refreshed = OperationSupport::VersionedWrite::reloadLists(w, "a ticket save");

    // The row just written, as the list now holds it: found by its id and the creation time
    // it was saved with, rather than by a walk comparing every ticket's id text.
    std::optional<DeviceModel> listed = getDeviceById(rowId, device.createdAt);
    if (listed && listed->ticketId.trimmed() != device.ticketId.trimmed())
        listed.reset();
    DeviceModel stored = listed ? std::move(*listed) : getDeviceByTicketId(device.ticketId).value_or(device);
    if (!stored.id)
        stored.id = rowId;
    // The old id's entries go before the new ones are made (the public tracking page).
    if (previous && !previous->ticketId.trimmed().isEmpty() && previous->ticketId.trimmed() != stored.ticketId.trimmed())
        m_events.removed.notify(*previous);
    m_events.saved.notify(stored, previous);
    if (!previous && stored.id)
        revealInDevicesList(*stored.id);

    if (refreshed)
        w.showSnack(QStringLiteral("تم"), QStringLiteral("تم حفظ الجهاز بنجاح"), false);
    return true;
}

void TicketOperations::revealInDevicesList(qint64 rowId)
{
    // A new ticket is the one looked for next: the filters that would hide it go (a search
    // typed before, a status, a special view), the date range only when it still hides it.
    if (!m_filteredDevices || m_filteredDevices->shows(rowId))
        return;
    m_filters->setDeviceSearchQuery(QString());
    m_filters->setDeviceStatusFilter(-1);
    m_filters->setDeviceSpecialFilter(DeviceSpecialFilter::None);
    if (!m_filteredDevices->shows(rowId))
        m_filters->setDeviceDateFilter(DateFilter::All);
}

bool TicketOperations::changeStatus(const DeviceModel& device, qint64 status)
{
    DeviceModel changed = device;
    changed.status = status;
    changed.updatedAt = Clock::instance().nowMs();
    return saveDevice(changed, {});
}

bool TicketOperations::changeStatus(double deviceId, int status)
{
    const std::optional<DeviceModel> device = getDeviceById(qint64(deviceId));
    if (!device)
        return false;
    return changeStatus(*device, status);
}

bool TicketOperations::addPayment(const DeviceModel& device, double amount)
{
    WorkshopController& w = m_workshop;
    const QString errorTitle = w.tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (!device.id) {
        w.showSnack(errorTitle, w.tr(QStringLiteral("تعذر تسجيل الدفعة لهذا الجهاز"),
                                     QStringLiteral("Cannot record payment for this device")));
        return false;
    }
    // The remaining in cents, as the pages show it: exactly that much is accepted. The
    // payments come summed per ticket, as the lists hold them.
    const double remaining = roundMoney(remainingFromSums(device, w.lists().tickets().paidSums()));
    if (OperationSupport::refuseUnstorableMoney(w, {amount}))
        return false;
    const double rounded = roundMoney(amount);
    if (remaining <= 0.0) {
        w.showSnack(w.tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                    w.tr(QStringLiteral("لا يوجد مبلغ متبقي على هذا الجهاز"),
                         QStringLiteral("No remaining amount for this device")),
                    false);
        return false;
    }
    if (!(rounded > 0.0)) {
        w.showSnack(errorTitle, w.tr(QStringLiteral("أدخل مبلغاً صحيحاً أكبر من صفر"),
                                     QStringLiteral("Enter a valid amount greater than zero")));
        return false;
    }
    if (rounded > remaining + 0.001) {
        const QString shown = w.regional()->formatMoney(remaining);
        w.showSnack(errorTitle, w.tr(QStringLiteral("المبلغ أكبر من المتبقي (%1)"),
                                     QStringLiteral("Amount is greater than remaining (%1)")).arg(shown));
        return false;
    }

    OperationSupport::BusyScope busy(w);
    const qint64 now = Clock::instance().nowMs();
    DevicePaymentModel payment;
    payment.deviceId = *device.id;
    payment.amount = rounded;
    payment.createdAt = now;
    // Where the ticket stands in the list, when the list holds the tickets as stored: the
    // payment stamps the ticket's change time alone, and the reload then stamps the listed row
    // rather than reading the ticket back.
    std::optional<size_t> heldAt;
    try {
        // Judged on the stored rows, not the list this page holds: a ticket deleted or paid
        // meanwhile refuses the payment and nothing is stored.
        OperationSupport::VersionedWrite::run(w, now, "a payment", [&] {
            heldAt = w.listReads().heldRowAt("devices", w.lists().tickets().devices(), *device.id, device.createdAt);
            CustomerStore::insertCollectionPayments(w.db(), {payment}, now);
        });
        if (heldAt)
            w.listReads().noteTicketsChangedInPlace({*device.id}, [now](DeviceModel& ticket) { ticket.updatedAt = now; },
                                                    {*heldAt});
    } catch (const StoreError& e) {
        qWarning().noquote() << "Recording a payment refused:" << e.code();
        if (e.code().startsWith(u"COLLECTION_SHARE_EXCEEDS_REMAINING:")) {
            try {
                w.loadData();
            } catch (const std::exception& reload) {
                qWarning().noquote() << "Reload after a refused payment failed:" << reload.what();
            }
            const std::optional<DeviceModel> stored = getDeviceById(device.id);
            const double left = stored ? roundMoney(remainingForDevice(*stored, w.lists().tickets().devicePayments())) : 0.0;
            w.showSnack(errorTitle, w.tr(QStringLiteral("المبلغ أكبر من المتبقي (%1)"),
                                         QStringLiteral("Amount is greater than remaining (%1)")).arg(w.regional()->formatMoney(left)));
        } else if (const std::optional<QString> message = OperationSupport::commonStoreRefusal(w, e.code())) {
            w.showSnack(errorTitle, *message);
        } else {
            w.showSnack(errorTitle, w.tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Failed to record payment"))
                                        + QStringLiteral(": ") + e.code());
        }
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Recording a payment failed:" << e.what();
        w.showSnack(errorTitle, w.tr(QStringLiteral("تعذر تسجيل الدفعة"), QStringLiteral("Failed to record payment"))
                                    + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }

    const bool refreshed = OperationSupport::VersionedWrite::reloadLists(w, "a payment");
    DeviceModel updated = device;
    updated.updatedAt = now;
    const DeviceModel pushed = getDeviceById(device.id, device.createdAt).value_or(updated);
    m_events.saved.notify(pushed, std::optional<DeviceModel>(device));
    if (refreshed)
        w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                    w.tr(QStringLiteral("تم تسجيل الدفعة بنجاح"), QStringLiteral("Payment recorded successfully")), false);
    return true;
}

bool TicketOperations::deleteDevice(const DeviceModel& device)
{
    WorkshopController& w = m_workshop;
    if (!device.id)
        return false;
    OperationSupport::BusyScope busy(w);
    const qint64 now = Clock::instance().nowMs();
    try {
        OperationSupport::VersionedWrite::run(w, now, "a ticket delete", [&] { w.db().tickets().deleteDeviceById(*device.id); });
    } catch (const std::exception& e) {
        qWarning().noquote() << "Deleting a ticket failed:" << e.what();
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("تعذر حذف الجهاز"), QStringLiteral("Failed to delete device")) + QStringLiteral(": ")
                        + QString::fromUtf8(e.what()));
        return false;
    }
    // Only once the rows are gone: a refused delete must not cost the ticket its photos.
    deleteManagedImages(device.imagePaths);
    const bool refreshed = OperationSupport::VersionedWrite::reloadLists(w, "a ticket delete");
    m_events.removed.notify(device);
    if (refreshed)
        w.showSnack(w.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                    w.tr(QStringLiteral("تم حذف الجهاز بنجاح"), QStringLiteral("Device deleted successfully")), false);
    return true;
}

bool TicketOperations::isManagedImagePath(const QString& path) const
{
    // By the path's text before the file system: a restored path may name a network share.
    return Paths::isDirectlyInsideFolder(managedImageFolder(), path);
}

void TicketOperations::deleteManagedImageFile(const QString& path) const
{
    try {
        if (!isManagedImagePath(path))
            return;
        const QString trimmed = path.trimmed();
        if (QFileInfo::exists(trimmed) && !QFile::remove(trimmed))
            qWarning().noquote() << "Could not delete the photo" << trimmed;
    } catch (...) {
        // Deleting a photo is housekeeping; the ticket is what matters.
    }
}

void TicketOperations::deleteManagedImages(const QStringList& paths) const
{
    for (const QString& path : paths)
        deleteManagedImageFile(path);
}

QString TicketOperations::buildTrackingPublicUrl(const QString& ticketId) const
{
    if (ticketId.trimmed().isEmpty() || !m_actions.tracking)
        return {};
    try {
        return m_actions.tracking->publicUrl(ticketId.trimmed());
    } catch (const std::exception& e) {
        qWarning().noquote() << "Building the tracking link failed:" << e.what();
        return {};
    }
}

bool TicketOperations::copyTrackingLink(const DeviceModel& device)
{
    WorkshopController& w = m_workshop;
    const QString link = buildTrackingPublicUrl(device.ticketId).trimmed();
    if (link.isEmpty()) {
        w.showSnack(w.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                    w.tr(QStringLiteral("تعذر إنشاء رابط التتبع"), QStringLiteral("Could not build tracking link")));
        return false;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    w.showSnack(w.tr(QStringLiteral("تم النسخ"), QStringLiteral("Copied")),
                w.tr(QStringLiteral("تم نسخ رابط التتبع"), QStringLiteral("Tracking link copied")), false);
    return true;
}

bool TicketOperations::copyTrackingLinkForDevice(double deviceId)
{
    const std::optional<DeviceModel> device = getDeviceById(qint64(deviceId));
    if (!device) {
        m_workshop.showSnack(m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             m_workshop.tr(QStringLiteral("تعذر إنشاء رابط التتبع"),
                                           QStringLiteral("Could not build tracking link")));
        return false;
    }
    return copyTrackingLink(*device);
}

void TicketOperations::showNotAvailableNotice() const
{
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
                         m_workshop.tr(QStringLiteral("هذه الميزة غير متوفرة في هذه النسخة بعد"),
                                       QStringLiteral("This feature is not available in this version yet")),
                         false);
}

QCoro::Task<bool> TicketOperations::printReceiptAndConfiguredLabel(DeviceModel device)
{
    if (!m_prints) {
        showNotAvailableNotice();
        co_return false;
    }
    co_await m_prints->printReceiptAndConfiguredLabel(device);
    co_return true;
}

bool TicketOperations::openInventoryPage()
{
    if (!m_actions.stock) {
        showNotAvailableNotice();
        return false;
    }
    runDetached("Opening the spare-parts page", [stock = m_actions.stock] { stock->openPartsPage(); });
    return true;
}

bool TicketOperations::openTechniciansManagementPage()
{
    if (!m_actions.technicians) {
        showNotAvailableNotice();
        return false;
    }
    runDetached("Opening the technicians page", [technicians = m_actions.technicians] { technicians->openManagementPage(); });
    return true;
}
