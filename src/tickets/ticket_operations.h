#pragma once

#include "data/records.h"
#include "printing/ticket_prints.h"
#include "tickets/devices_list_model.h"
#include "tickets/ticket_actions.h"
#include "tickets/ticket_events.h"
#include "tickets/ticket_list_filters.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;
class WorkshopController;

// The ticket operations every page calls (QML singleton `TicketOps`): the ticket id draw, the
// look-ups, saveDevice (the one writer of a ticket row), the status change and the managed
// photo files. It lives as long as the application, so work a page started can finish.
class TicketOperations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketOps)
    QML_SINGLETON
    Q_PROPERTY(DevicesListModel* filteredDevices READ filteredDevices CONSTANT)
    Q_PROPERTY(TicketListFilters* filters READ filters CONSTANT)

public:
    using DateFilter = TicketListFilters::DateFilter;
    using DeviceSpecialFilter = TicketListFilters::DeviceSpecialFilter;
    using WarrantyFilter = TicketListFilters::WarrantyFilter;

    static constexpr int kRandomTries = 5000;
    static constexpr qint64 kTicketIdSpace = 100'000'000;  // 8 digits
    static inline const QString kManagedImageFolderName = QStringLiteral("device_images");

    // A whole number drawn uniformly from 0 to bound - 1.
    using RandomSource = std::function<qint64(qint64 bound)>;

    explicit TicketOperations(WorkshopController& workshop, QObject* parent = nullptr);

    static void setQmlInstance(TicketOperations* operations);
    static TicketOperations* qmlInstance();
    static TicketOperations* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }
    // The tickets passing its filters, newest first.
    DevicesListModel* filteredDevices() const { return m_filteredDevices; }
    // The secure generator unless a test gives its own.
    void setRandomSource(RandomSource source);

    // The devices section's and the warranties pane's search and filters.
    TicketListFilters* filters() const { return m_filters; }
    // The seams the tickets call, which later features fill from their modules.
    TicketEvents& events() { return m_events; }
    // The ticket prints, provided by the printing feature; null in a version without it.
    void setPrints(TicketPrints* prints) { m_prints = prints; }
    TicketPrints* prints() const { return m_prints; }
    // What the features above provide for the ticket pages' buttons, taken by the tickets
    // module; each null in a version without that feature.
    void setActions(const TicketActions& actions) { m_actions = actions; }
    const TicketActions& actions() const { return m_actions; }
    // Documents folder of this installation (the standard one unless a test gives its own).
    void setDocumentsDirectory(const QString& path) { m_documentsDirectory = path; }
    QString managedImageFolder() const;

    // An unused 8-digit id: random tries first, then the stored counter, whose next value
    // `counter` holds when it gave the id. Nothing is stored: the save of the ticket that takes
    // the id steps the counter in its own commit. Throws std::runtime_error("Unable to generate
    // unique ticket id") when every try is taken.
    struct TicketIdDraw
    {
        QString ticketId;
        std::optional<qint64> counter;
    };
    TicketIdDraw drawTicketId();
    // drawTicketId with the counter's step stored at once (an id no ticket save takes along).
    QString generateTicketId();
    std::optional<DeviceModel> getDeviceById(std::optional<qint64> id) const;
    // The same, found by the creation time the ticket was listed with: the tickets list is
    // kept newest first, so the ticket a page holds is found without a walk over every
    // ticket. A time that changed meanwhile still finds it (by the walk).
    std::optional<DeviceModel> getDeviceById(std::optional<qint64> id, qint64 createdAt) const;
    std::optional<DeviceModel> getDeviceByTicketId(const QString& ticketId) const;

    // Writes the ticket (a new one when it has no row id) with its customer; a new ticket takes
    // one unit of every id in `inventoryItemIds` (above 0, repeats dropped). Its cost, paid and
    // part cost are stored rounded to cents; a negative one, or one not finite or past
    // kMaxMoneyAmount, is refused before anything is written, and so is an edit of a ticket
    // deleted meanwhile. The ticket, its customer, its stock, one use of the applied `coupon`
    // and the data version are one commit, followed by one reload; a coupon with no use left
    // by then refuses the whole save with its notice. True once the row is written; false with
    // a snackbar when nothing of the ticket was kept (a save refused for stock still lists
    // the customer). `ticketCounter`: the counter step of drawTicketId for this ticket's id,
    // stored in the same commit, so a refused save leaves the counter where it was.
    bool saveDevice(const DeviceModel& device, const std::vector<qint64>& inventoryItemIds = {},
                    const std::optional<DiscountCouponModel>& coupon = std::nullopt,
                    std::optional<qint64> ticketCounter = std::nullopt);
    bool changeStatus(const DeviceModel& device, qint64 status);
    Q_INVOKABLE bool changeStatus(double deviceId, int status);

    // One later payment on a stored ticket with a balance: the amount is rounded to cents and
    // may exceed the balance (in cents) by at most 0.001. The payment row and the ticket's
    // update time are one write judged on the stored rows, so a ticket deleted or paid
    // meanwhile refuses it and a refused write leaves no payment that a retry would double.
    // True once stored; every outcome is a snackbar.
    bool addPayment(const DeviceModel& device, double amount);
    // The ticket and its payments in one write, then its managed photos and its tracking
    // entry. Stock it took, damage records naming it and its customer stay. False without a
    // row id (no message) or when the store refuses (a snackbar).
    bool deleteDevice(const DeviceModel& device);

    // A managed photo: its real path lies directly in this installation's "device_images"
    // folder. Paths arrive from imports and restores, so the name of the parent alone proves
    // nothing.
    bool isManagedImagePath(const QString& path) const;
    // Deletes a managed photo's file; anything else is left alone. Never throws.
    void deleteManagedImageFile(const QString& path) const;
    void deleteManagedImages(const QStringList& paths) const;

    // The public tracking page's link of a ticket; empty when that part of the system is absent.
    QString buildTrackingPublicUrl(const QString& ticketId) const;
    // Copies the ticket's link to the clipboard; an empty link is an error snackbar.
    Q_INVOKABLE bool copyTrackingLinkForDevice(double deviceId);
    bool copyTrackingLink(const DeviceModel& device);
    // Prints the service receipt and, with the second printer on, the device label. False when
    // this version has no receipt printing (the shell's notice has said so).
    QCoro::Task<bool> printReceiptAndConfiguredLabel(DeviceModel device);
    // Opens the spare-parts page; false (and the notice) when that page is not part of this
    // version.
    Q_INVOKABLE bool openInventoryPage();
    // Opens the technicians management page; false (and the notice) when that page is not
    // part of this version.
    Q_INVOKABLE bool openTechniciansManagementPage();

    // "This feature is not available in this version yet", in the shell's neutral look.
    Q_INVOKABLE void showNotAvailableNotice() const;

private:
    // Clears the devices list's filters that hide a new ticket.
    void revealInDevicesList(qint64 rowId);
    WorkshopController& m_workshop;
    TicketListFilters* m_filters = nullptr;
    DevicesListModel* m_filteredDevices = nullptr;
    RandomSource m_random;
    TicketEvents m_events;
    TicketPrints* m_prints = nullptr;
    TicketActions m_actions;
    QString m_documentsDirectory;
};
