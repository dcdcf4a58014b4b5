// The tickets' pictures: the devices section and the warranties pane, the device form with its
// dialogs, and one ticket's details with each of its dialogs.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "tickets/device_details_state.h"
#include "tickets/device_form_state.h"
#include "tickets/ticket_operations.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace {

// The fill functions below look for an object named "deviceForm" inside this page and leave the
// page as loaded when there is none.
const char* const kDeviceForm = "qrc:/Korvanta/Tickets/DeviceFormPage.qml";

// A ticket half taken in: a customer, two stock parts chosen, attachments and a refused save,
// so that the chosen-parts summary, the profit card and the field messages all show.
void fillDeviceForm(QObject& root)
{
    auto* form = root.findChild<DeviceFormState*>(QStringLiteral("deviceForm"));
    if (!form)
        return;
    // Only Arabic gets the Arabic samples here; with another language the form is filled in
    // English.
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    form->customer()->setCustomerName(arabic ? QStringLiteral("سارة علي") : QStringLiteral("Sara Ali"));
    form->customer()->setCustomerPhone(QStringLiteral("07701234567"));
    form->pricing()->setEstimatedCost(QStringLiteral("85000"));
    form->attachments()->setAttachmentsEnabled(true);
    form->attachments()->setAttachmentsInput(arabic ? QStringLiteral("شاحن غطاء ") : QStringLiteral("charger case "));
    form->parts()->setUsesInventoryPart(true);
    QVariantList ids;
    for (const InventoryItemModel& item : WorkshopController::qmlInstance()->lists().stock().inventoryItems()) {
        // Takes the first two stock items that have an id and skips those without one. A smaller
        // stock gives one part or none, and the selection is then applied with that shorter list.
        if (item.id && ids.size() < 2)
            ids << double(*item.id);
    }
    form->parts()->applyInventoryPartSelections(ids);
    // Comes last, once the values above are in. This function sets neither the device model nor
    // the issue, and the field messages in the picture come from this call.
    form->submit(false);
}

// Every switch of the form on: dates, warranty with its derived end, a chosen technician, a
// drawn pattern and a photo.
void fillFullDeviceForm(QObject& root)
{
    // Builds on the half-filled form, whose save has already been attempted by the time the
    // remaining fields are set below.
    fillDeviceForm(root);
    auto* form = root.findChild<DeviceFormState*>(QStringLiteral("deviceForm"));
    if (!form)
        return;
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    form->intake()->setDeviceModel(QStringLiteral("iPhone 13 Pro"));
    form->intake()->setIssue(arabic ? QStringLiteral("الشاشة لا تعمل") : QStringLiteral("Screen does not light up"));
    // Written with a grouping comma, while the estimated cost of 85000 has none, so the form is
    // given both ways of typing an amount.
    form->pricing()->setPaid(QStringLiteral("20,000"));
    form->dates()->setNote(arabic ? QStringLiteral("يرجى فحص البطارية أيضاً") : QStringLiteral("Please check the battery as well"));
    // Despite its name this is the day three days ahead. addDays carries over the end of a month,
    // so 30 January gives 2 February, and the three parts passed on always form a real date.
    const QDate today = QDate::currentDate().addDays(3);
    form->dates()->pickExpectedDay(today.year(), today.month(), today.day());
    form->warranty()->setWarrantyEnabled(true);
    form->warranty()->setWarrantyDays(QStringLiteral("30"));
    form->warranty()->setWarrantyNote(arabic ? QStringLiteral("لا يشمل الكسر أو السوائل") : QStringLiteral("Does not cover cracks or liquid"));
    form->technician()->setTechnicianEnabled(true);
    const QVariantList profiles = form->technician()->technicianProfiles();
    // Without profiles the technician switch stays on with nobody chosen. The keys "name" and
    // "phone" have to match those of the profile maps, because a missing key turns into an empty
    // string without any error.
    if (!profiles.isEmpty()) {
        const QVariantMap first = profiles.front().toMap();
        form->technician()->applyTechnicianChip(first.value(QStringLiteral("name")).toString(), first.value(QStringLiteral("phone")).toString());
    }
    form->lock()->setDeviceLockEnabled(true);
    form->lock()->setDeviceLockCode(QStringLiteral("1-5-9-6-3"));
    // Static, so the folder lasts until the program ends and is removed then. A local one would
    // delete the photo on return, while the form still refers to its path.
    static QTemporaryDir photos;
    const QString photo = QDir(photos.path()).filePath(QStringLiteral("front.png"));
    // Drawn on the first call only; later pictures of the same run use the file again.
    if (!QFile::exists(photo)) {
        QImage image(480, 360, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 480, 360);
        gradient.setColorAt(0, QColor(0x0F, 0x76, 0x6E));
        gradient.setColorAt(1, QColor(0x1E, 0x88, 0xE5));
        // A new QImage holds undefined pixels, so the gradient has to cover the whole rectangle.
        painter.fillRect(image.rect(), gradient);
        painter.setBrush(QColor(0x11, 0x11, 0x11));
        painter.drawRoundedRect(QRect(170, 40, 140, 280), 22, 22);
        // Ended by hand because the painter lives until the end of this block, which is after the
        // save; the drawing has to be finished before the image is written.
        painter.end();
        image.save(photo);
    }
    form->photos()->addPickedImages({photo});
    // The messages of the refused save above belong to the half-filled form, not this one.
    form->validateFields();
}

void openInForm(QObject& root, const char* popup, const char* method, const QVariant& argument)
{
    // Fills the form first, so the dialog is pictured over a complete page. When no object has the
    // popup's name, the result is the filled form alone.
    fillFullDeviceForm(root);
    if (QObject* dialog = root.findChild<QObject*>(QLatin1String(popup))) {
        // An invalid QVariant means that the method takes no argument, as with
        // "openOnWorkshopCustomers". Otherwise the value is passed as a QVariant, the type in
        // which QML functions take their untyped parameters.
        if (argument.isValid())
            QMetaObject::invokeMethod(dialog, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(dialog, method);
    }
}
const char* const kDeviceDetails = "qrc:/Korvanta/Tickets/DeviceDetailsPage.qml";
// Written by storeDetailsTicket and read by showDetails once the page is up, so the ticket has to
// be stored before the page is walked. It is 0 until then.
qint64 g_detailsTicketId = 0;

// A delivered-soon ticket with everything the details page shows: a deposit and two later
// payments (one from a collection receipt), a part returned to the supplier and one lost, a
// warranty, a pattern lock, a technician slot and two photos, one of them unreadable.
void storeDetailsTicket(WorkshopController& w)
{
    answered(w);
    // Kurdish gets the Arabic samples here as well, unlike in the form's pictures.
    const bool arabic = w.isArabicLanguage() || w.isKurdishLanguage();
    // A fixed folder under the system's temporary one, because the stored ticket keeps these paths
    // and later pictures read them again. The photo is drawn anew on each call, even when the
    // ticket is already there.
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("shots_photos"));
    QDir().mkpath(folder);
    const QString photo = QDir(folder).filePath(QStringLiteral("front.png"));
    QImage image(320, 240, QImage::Format_RGB32);
    // Gives the undefined pixels of the new image a plain background before the shape is drawn.
    image.fill(QColor(0x1E, 0x29, 0x3B));
    {
        // The inner block ends the painter before the image is saved below.
        QPainter painter(&image);
        painter.setBrush(QColor(0x38, 0xBD, 0xF8));
        painter.drawRoundedRect(110, 30, 100, 180, 16, 16);
    }
    image.save(photo);
    // The ticket's times below are offsets from this one reading, in milliseconds: 86'400'000 is a
    // day and 3'600'000 an hour.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    DeviceModel d;
    d.ticketId = QStringLiteral("24110742");
    d.customerName = arabic ? QStringLiteral("سارة علي") : QStringLiteral("Sara Ali");
    d.customerPhone = QStringLiteral("07701234567");
    d.deviceModel = QStringLiteral("iPhone 13 Pro");
    d.issue = arabic ? QStringLiteral("شاشة مكسورة") : QStringLiteral("Cracked screen");
    d.partName = arabic ? QStringLiteral("شاشة + بطارية") : QStringLiteral("Screen + Battery");
    // Different from status 3, which showDetails chooses to reach the settlement and instalment
    // dialogs.
    d.status = 2;
    d.estimatedCost = 185000;
    // The deposit. The two payments stored further down, 40000 and 25000, are rows of their own.
    d.paid = 50000;
    d.partCost = 90000;
    d.createdAt = now - 3 * 86'400'000LL;
    d.updatedAt = now - 3'600'000;
    d.expectedDeliveryAt = now + 86'400'000;
    d.intakePowerState = 1;
    d.hasDeviceLock = true;
    d.deviceLockType = 1;
    d.deviceLockCode = QStringLiteral("1-2-3-6-9");
    d.hasAttachments = true;
    d.attachments = arabic ? QStringList{QStringLiteral("شاحن"), QStringLiteral("غطاء")}
                           : QStringList{QStringLiteral("Charger"), QStringLiteral("Case")};
    // The LL suffix keeps the product in 64 bits: 30 days are 2,592,000,000 ms, more than a 32-bit
    // int can hold (2,147,483,647).
    d.warrantyUntilAt = now + 30 * 86'400'000LL;
    d.warrantyNote = arabic ? QStringLiteral("ضمان على الشاشة فقط") : QStringLiteral("Screen only");
    d.technicianName = arabic ? QStringLiteral("عمر") : QStringLiteral("Omar");
    d.technicianPhone = QStringLiteral("07501112222");
    // The slot starts two hours from now and, at 150 minutes, ends four and a half hours from now.
    d.technicianScheduledAt = now + 2 * 3'600'000;
    d.technicianDurationMin = 150;
    d.technicianNote = arabic ? QStringLiteral("فحص الكاميرا بعد التركيب") : QStringLiteral("Check the camera after fitting");
    d.note = arabic ? QStringLiteral("العميل ينتظر اتصالاً") : QStringLiteral("Customer waits for a call");
    // The second path names a file that is not written here, which gives the page its unreadable
    // photo.
    d.imagePaths = {photo, QDir(folder).filePath(QStringLiteral("missing.jpg"))};
    AppDatabase& db = AppDatabase::instance();
    // Every look and width of the run shares one store: the ticket is written once.
    if (db.tickets().ticketIdExists(d.ticketId)) {
        // The lists are loaded before the search, so that the stored row and its id can be found
        // in them.
        w.loadData();
        for (const DeviceModel& stored : w.lists().tickets().devices()) {
            if (stored.ticketId == d.ticketId)
                g_detailsTicketId = stored.id.value_or(0);
        }
        // Leaving here also keeps the payments and damaged parts from being added a second time.
        // The ticket keeps the times of its first storing, not those worked out above.
        return;
    }
    // Stored before its payments and damaged parts, since both need the new row's id.
    const qint64 id = db.tickets().insertDevice(d);
    DevicePaymentModel first;
    first.deviceId = id;
    first.amount = 40000;
    first.createdAt = now - 2 * 86'400'000LL;
    // Copied after the ticket's id is set, so both payments belong to the same ticket; amount,
    // time and receipt number are then replaced.
    DevicePaymentModel second = first;
    second.amount = 25000;
    second.createdAt = now - 86'400'000;
    second.receiptNo = QStringLiteral("RC-0012");
    db.tickets().insertDevicePaymentsBatch({first, second}, now - 86'400'000);
    for (const char* resolution : {"return_to_supplier", "workshop_loss"}) {
        // The six bound values follow the question marks in order: ticket row id, ticket number,
        // item name, resolution, damage time and creation time. A column added to the statement
        // needs its value at the same place in the list.
        db.database().execute(
            QStringLiteral("INSERT INTO inventory_damages (itemId, deviceId, deviceTicketId, itemName, supplierName, "
                           "supplierPhone, quantity, unitCost, totalCost, resolution, note, damagedAt, createdAt) "
                           "VALUES (1, ?, ?, ?, '', '', 1, 12000, 12000, ?, '', ?, ?)"),
            {id, d.ticketId, arabic ? QStringLiteral("شاشة OLED") : QStringLiteral("OLED screen"),
             QString::fromLatin1(resolution), now - 86'400'000, now - 86'400'000});
    }
    // Comes after the last insert, so the lists include the ticket together with its payments and
    // parts.
    w.loadData();
    g_detailsTicketId = id;
}

// Shows the stored ticket and, for a dialog's picture, walks the page to that dialog.
std::function<void(QObject&)> showDetails(const char* dialog)
{
    // Captures only the pointer, so `dialog` must outlive the returned function. The string
    // literals passed in the table below do, as they last for the whole program.
    return [dialog](QObject& root) {
        // Set before the state is used, so that the dialogs open for the stored ticket. With a
        // null `dialog` this is the only step, which gives the plain details picture.
        root.setProperty("rowId", double(g_detailsTicketId));
        auto* state = root.findChild<DeviceDetailsState*>(QStringLiteral("pageState"));
        if (!state || !dialog)
            return;
        const QString which = QString::fromLatin1(dialog);
        if (which == u"delete") {
            state->requestDelete();
            return;
        }
        if (which == u"payment") {
            state->openPaymentDialog();
            return;
        }
        if (which == u"paymentRefused") {
            // More than remains, confirmed with Enter: refused, the keyboard still in the amount.
            state->openPaymentDialog();
            pump(300);
            // The ticket's whole estimate is 185000, so 999,999 is more than can remain, whatever
            // has been paid.
            state->setPaymentAmountText(QStringLiteral("999,999"));
            auto* item = qobject_cast<QQuickItem*>(&root);
            // The key events need the window that holds the page. Without one the dialog stays
            // open with the amount typed and no Enter sent.
            if (QQuickWindow* window = item ? item->window() : nullptr) {
                window->requestActivate();
                pump(50);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                // sendEvent delivers at once and does not take ownership, so events on the stack
                // are right here; postEvent would need them on the heap.
                QGuiApplication::sendEvent(window, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                QGuiApplication::sendEvent(window, &release);
            }
            return;
        }
        // Reached by "settlement" and "installment", as the names above have returned.
        // "settlement" stops after this step, and so would a misspelt name, which would yield the
        // settlement picture.
        state->chooseStatus(3);
        if (which == u"installment") {
            // Answers the question raised by the status change; the mode and the 10 percent can be
            // filled in only after that.
            state->answerSettlement(DeviceDetailsState::InstallRemaining);
            state->installment()->setInstallmentMode(1);
            state->installment()->setPercentText(QStringLiteral("10"));
        }
    };
}

} // namespace

// Each entry gives a picture's name, its page and the function that prepares the workshop; where a
// last function is given, it acts on the page's root object. The values are matched to ShotPage's
// fields by position, so a skipped field still needs its nullptr or 0.
std::vector<ShotPage> ticketsShots()
{
    return {
    // The devices section and the warranties pane over the sample workshop, on either side of
    // the grid's column breakpoints.
    {"DesktopShellDevices", kRoot, [](WorkshopController& w) {
         answered(w);
         w.status().setShellIndex(1);
         // Widens the date filter so that sample tickets of any date can appear; without an
         // instance the filters are left alone.
         if (TicketOperations* tickets = TicketOperations::qmlInstance())
             tickets->filters()->setDeviceDateFilter(TicketOperations::DateFilter::All);
     },
     {1000, 1366, 1920}, 400, true},
    {"DesktopShellWarranties", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(1); }, {1000, 1920}, 400, true,
     nullptr, 0, openPane("warranties")},
    {"DeviceForm", kDeviceForm, answered, {1366}, 300, true, nullptr, 1500},
    {"DeviceFormFilled", kDeviceForm, answered, {1000, 1366}, 300, true, nullptr, 1500, fillDeviceForm},
    // The whole form with every switch on, and the form's dialogs over it.
    {"DeviceFormFull", kDeviceForm, withTechnicians, {1000, 1366}, 300, true, nullptr, 3800, fillFullDeviceForm},
    {"DeviceFormDatePicker", kDeviceForm, withTechnicians, {1366}, 300, true, nullptr, 900,
     [](QObject& root) { openInForm(root, "datePicker", "openOn", QDate::currentDate().toString(Qt::ISODate)); }},
    {"DeviceFormPatternDialog", kDeviceForm, withTechnicians, {1366}, 300, true, nullptr, 900,
     [](QObject& root) { openInForm(root, "patternLockDialog", "openWith", QStringLiteral("1-5-9-6-3")); }},
    {"DeviceFormTechnicianSheet", kDeviceForm, withTechnicians, {1366}, 300, true, nullptr, 900,
     [](QObject& root) {
         // The profiles are read before openInForm fills the form, because arguments are evaluated
         // before the call. They therefore have to come from the workshop's preparation, not from
         // the filling.
         auto* form = root.findChild<DeviceFormState*>(QStringLiteral("deviceForm"));
         openInForm(root, "technicianPickerSheet", "openWith", form ? QVariant(form->technician()->technicianProfiles()) : QVariant());
     }},
    {"DeviceFormCustomerSheet", kDeviceForm, answered, {1366}, 300, true, nullptr, 900,
     [](QObject& root) { openInForm(root, "customerPickerSheet", "openOnWorkshopCustomers", QVariant()); }},
    // One ticket in full, then each of its dialogs.
    {"DeviceDetails", kDeviceDetails, storeDetailsTicket, {1000, 1366}, 300, true, nullptr, 2000, showDetails(nullptr)},
    {"DeviceDetailsSettlement", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("settlement")},
    {"DeviceDetailsPayment", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("payment")},
    {"DeviceDetailsPaymentRefused", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0,
     showDetails("paymentRefused")},
    {"DeviceDetailsInstallment", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("installment")},
    {"DeviceDetailsDelete", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("delete")},
    };
}
