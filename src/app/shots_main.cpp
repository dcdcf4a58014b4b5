// Renders registered pages offscreen to PNG files, for people to look at what the pages show.
//   korvanta_shots [--out DIR] [--width W --height H | --size WxH...] [PAGE...]
// Every page is rendered in Arabic, English and Kurdish, light and dark, through the
// controller's own language and theme, over a fresh store in a temporary folder.
#include "inspection/adb_inspection_service.h"
#include "inspection/device_inspection_state.h"
#include "platform/child_process.h"
#include "reports/workflow/workflow_orchestrator.h"
#include "reports/workflow/workflow_view_state.h"
#include "reports/technicians/technicians_performance_state.h"
#include "app/app_composition.h"
#include "app/sample_workshop.h"
#include "platform/url_opener.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/installments/installment_operations.h"
#include "app/qml_plugins.h"
#include "assets/assets.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "inventory/inventory_operations.h"
#include "receivables/expense_operations.h"
#include "retail/engine/scan_feedback.h"
#include "retail/retail_operations.h"
#include "platform/key_store.h"
#include "platform/print_service.h"
#include "platform/qt_print_dialogs.h"
#include "printing/device_label.h"
#include "printing/document_receipt_image.h"
#include "printing/document_receipt_pdf.h"
#include "printing/receipt_pdf_helpers.h"
#include "printing/report_image.h"
#include "printing/report_pdf.h"
#include "printing/thermal_receipt_image.h"
#include "printing/image_pdf.h"
#include "printing/print_operations.h"
#include "tickets/device_details_state.h"
#include "tickets/device_form_state.h"
#include "tickets/ticket_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/report_printing.h"
#include "printing/stock_printing.h"
#include "reports/printed/printed_reports.h"
#include "platform/bluetooth_link.h"
#include "platform/share_sheet.h"

#include <QtCore/QCommandLineParser>
#include <cmath>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QCoro/QCoroTask>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>

namespace {

struct ShotPage
{
    const char* name;
    const char* url;
    // Puts the controller into the state the page shows.
    std::function<void(WorkshopController&)> prepare;
    // Widths rendered when none is asked for on the command line.
    QList<int> widths;
    // How long the page runs before the picture (timed prompts, animations).
    int settleMs = 150;
    // Shown over the sample workshop (seedSampleWorkshop) instead of an empty store.
    bool sample = false;
    // A view of the desktop shell shown on its own: the QML of one item, placed in a page
    // that gives it `dashboard` (the home figures of the sample workshop). `url` is unused.
    const char* view = nullptr;
    // The window height of the picture (0: the command line's height).
    int height = 0;
    // Runs on the shown root before the picture: opens a pane, folds the sidebar...
    std::function<void(QObject&)> afterShow = nullptr;
};

// The preview before printing, opened through the print operations as a print path opens
// it, over a page that hosts previews as the window does.
PrintOperations* g_printOps = nullptr;
const char* const kPreviewHostView = "PrintPreviewHost {}";
// The barcode print sheet, opened as a spare part's card opens it.
StockPrinting* g_stockPrints = nullptr;
void openBarcodeSheet(const QString& code, qint64 stock)
{
    if (!g_stockPrints)
        return;
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    g_stockPrints->openStockBarcodePrintSheet(code, arabic ? QStringLiteral("شاشة سامسونج A12 أصلية") : QStringLiteral("Samsung A12 original screen"),
                                              QStringLiteral("12,500"), stock, [](int) {});
}
// The barcode label card of the print sheet: a named product, then one with nothing set.
const char* const kBarcodeLabelView = R"(Column {
        width: 520; spacing: 20
        BarcodeLabelPreview {
            width: parent.width
            name: Workshop.isArabicLanguage ? "شاحن سامسونج 25 واط" : "Samsung 25W charger"
            code: "SKU-004211"; priceText: "12,500"
        }
        BarcodeLabelPreview { width: parent.width; name: " "; code: " "; priceText: "0" }
    })";

// The report prints' sheets and confirmations, asked for as the shell's buttons ask.
PrintedReports* g_printedReports = nullptr;
std::function<void(QObject&)> statsPrintStep(int period)
{
    return [period](QObject& root) {
        if (!g_printedReports)
            return;
        g_printedReports->requestStatisticsPrint();
        if (period < 0)
            return;
        // As a press on the sheet's row: the sheet closes, then the step goes on.
        if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("statsPeriodSheet")))
            QMetaObject::invokeMethod(sheet, "choose", Q_ARG(QVariant, period));
    };
}
std::function<void(QObject&)> wholeListConfirm(bool devices)
{
    return [devices](QObject&) {
        if (!g_printedReports)
            return;
        if (devices)
            g_printedReports->requestAllDevicesPrint();
        else
            g_printedReports->requestAllCustomersPrint();
    };
}

// A thermal receipt or label drawn as the renderers draw them: a title, lines and a total.
QImage samplePrintImage(int width, int height, bool arabic)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont title(QStringLiteral("IBM Plex Sans Arabic"));
    title.setPixelSize(width / 12);
    title.setBold(true);
    QFont body(QStringLiteral("IBM Plex Sans Arabic"));
    body.setPixelSize(width / 20);
    const Qt::Alignment side = arabic ? Qt::AlignRight : Qt::AlignLeft;
    const int pad = width / 16;
    int y = pad;
    p.setFont(title);
    p.drawText(QRect(0, y, width, width / 8), Qt::AlignHCenter, arabic ? QStringLiteral("ورشة النور") : QStringLiteral("Al Noor Repairs"));
    y += width / 7;
    p.setFont(body);
    const QStringList lines = arabic
        ? QStringList{QStringLiteral("رقم الوصل: 48213067"), QStringLiteral("الزبون: سارة أحمد"), QStringLiteral("الجهاز: iPhone 13 Pro"),
                      QStringLiteral("العطل: تبديل الشاشة"), QStringLiteral("المبلغ: 120,000 د.ع")}
        : QStringList{QStringLiteral("Receipt: 48213067"), QStringLiteral("Customer: Sara Ahmed"), QStringLiteral("Device: iPhone 13 Pro"),
                      QStringLiteral("Issue: screen replacement"), QStringLiteral("Amount: $120.00")};
    for (const QString& line : lines) {
        if (y + width / 12 > height - pad)
            break;
        p.drawText(QRect(pad, y, width - 2 * pad, width / 12), side | Qt::AlignVCenter, line);
        y += width / 11;
    }
    p.fillRect(QRect(pad, std::min(y + pad / 2, height - pad - 4), width - 2 * pad, 3), Qt::black);
    return image;
}

void openPreview(const std::function<QCoro::Task<bool>(PrintOperations&, bool arabic)>& open)
{
    if (!g_printOps)
        return;
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    // Never answered: the picture is taken while the dialog waits.
    open(*g_printOps, arabic);
}

const char* const kRoot = "qrc:/Korvanta/Shell/KorvantaApp.qml";

void ready(WorkshopController& w)
{
    w.setIsBootstrapped(true);
}
void answered(WorkshopController& w)
{
    ready(w);
    w.saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    w.saveSetting(Setting::startupHintShownAtMs, 1);
    w.saveSetting(Setting::officialPagePromptShownAtMs, 1);
}

// The desktop shell's own views on their own, each in a frame of the page background.
const char* const kHeaderView =
    "Column { width: parent.width; spacing: 16\n"
    "  DesktopTopHeader { width: parent.width; title: Tr.t('الرئيسية', 'Home'); dateText: page.dateText;"
    " isHome: true; lowStockAlertCount: page.dashboard.lowStockAlerts.length;"
    " updateStatusLabel: Tr.t('محدث', 'Up to date') }\n"
    "  DesktopTopHeader { width: parent.width; title: Tr.t('التقارير', 'Reports'); dateText: page.dateText;"
    " compact: true }\n"
    "  DesktopTopHeader { width: 900; title: Tr.t('الرئيسية', 'Home'); dateText: page.dateText; isHome: true;"
    " lowStockAlertCount: 0; updateStatusLabel: Tr.t('محدث', 'Up to date') }\n"
    "}";
const char* const kMetricsView =
    "Column { width: parent.width; spacing: 16\n"
    "  DesktopMetricsPanel { width: parent.width; metrics: page.metrics }\n"
    "  DesktopMetricsPanel { width: 620; compact: true; metrics: page.metrics }\n"
    "}";
const char* const kLowStockView = "DesktopLowStockPane { anchors.fill: parent; windowWidth: page.width; dashboard: page.dashboard }";
const char* const kTrackingView = "DesktopTrackingPane { anchors.fill: parent; windowWidth: page.width; dashboard: page.dashboard }";
const char* const kRoadmapView = "DesktopRoadmapPane { anchors.fill: parent; windowWidth: page.width }";
const char* const kHomeView =
    "DesktopHomeCanvas { anchors.fill: parent; dashboard: page.dashboard;"
    " quickActions: page.quickActions; cardPage: page.host.sectionPages['homeCard'] || '' }";
const char* const kShortcutsView =
    "KeyboardShortcutsDialog { id: dialog; parent: page; Component.onCompleted: Qt.callLater(dialog.open) }";

// What the roadmap service would have delivered, for the roadmap pane's picture.
void withRoadmap(WorkshopController& w)
{
    answered(w);
    auto list = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* item : items)
            out << QString::fromUtf8(item);
        return out;
    };
    QVariantMap content;
    content[QStringLiteral("taglineAr")] = QString::fromUtf8("ما الجديد في كورفانتا وما الذي نعمل عليه الآن.");
    content[QStringLiteral("taglineEn")] = QStringLiteral("What is new in Korvanta and what we are working on now.");
    content[QStringLiteral("latestFeaturesAr")] = list({"لوحة رئيسية جديدة للدسكتوب مع نبض الورشة اليوم.",
                                                        "نسخ رابط التتبع لكل جهاز بضغطة واحدة.",
                                                        "تنبيهات نقص المخزون لقطع الغيار ومنتجات المخزن معاً."});
    content[QStringLiteral("latestFeaturesEn")] = list({"A new desktop home with today's workshop pulse.",
                                                        "Copy each device's tracking link in one click.",
                                                        "Low-stock alerts for spare parts and storehouse products together."});
    QVariantMap sync;
    sync[QStringLiteral("titleAr")] = QString::fromUtf8("المزامنة السحابية");
    sync[QStringLiteral("titleEn")] = QStringLiteral("Cloud sync");
    sync[QStringLiteral("itemsAr")] = list({"مزامنة فورية بين أكثر من جهاز.", "نسخ احتياطي تلقائي كل ساعة."});
    sync[QStringLiteral("itemsEn")] = list({"Live sync between several computers.", "Automatic hourly backups."});
    QVariantMap printing;
    printing[QStringLiteral("titleAr")] = QString::fromUtf8("طباعة الملصقات");
    printing[QStringLiteral("titleEn")] = QStringLiteral("Label printing");
    printing[QStringLiteral("itemsAr")] = list({"ملصقات باركود لقطع الغيار."});
    printing[QStringLiteral("itemsEn")] = list({"Barcode labels for spare parts."});
    content[QStringLiteral("activeGroups")] = QVariantList{sync, printing};
    w.setRoadmapContent(content);
}

// The first object named `name` anywhere under the root, pushed pages and loaders included.
QObject* findNamed(QObject* root, QStringView name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    QList<QObject*> next = root->children();
    if (auto* window = qobject_cast<QQuickWindow*>(root))
        next.append(window->contentItem());
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* child : item->childItems())
            next.append(child);
    }
    for (QObject* child : next) {
        if (QObject* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// The shell's layout state anywhere under the root (pushed pages and loaders included).
QObject* findShellLayout(QObject* root)
{
    return findNamed(root, u"shellLayout");
}

std::function<void(QObject&)> openPane(const char* pane)
{
    return [pane](QObject& root) {
        if (QObject* layout = findShellLayout(&root))
            QMetaObject::invokeMethod(layout, "openUtilityPane", Q_ARG(QString, QString::fromLatin1(pane)));
    };
}

// The cashier section with three products in the cart, and with the checkout open over it.
void fillCashierCart(QObject& root)
{
    QObject* cashier = findNamed(&root, u"cashierState");
    if (!cashier)
        return;
    int added = 0;
    for (const RetailProductModel& product : WorkshopController::qmlInstance()->retailProducts()) {
        if (added == 3)
            break;
        if (!product.id || product.quantity < 1)
            continue;
        bool ok = false;
        QMetaObject::invokeMethod(cashier, "addProduct", Q_RETURN_ARG(bool, ok), Q_ARG(double, double(*product.id)));
        added += ok ? 1 : 0;
    }
}
void openCashierCheckout(QObject& root)
{
    fillCashierCart(root);
    if (QObject* page = findNamed(&root, u"retailCashierPage"))
        QMetaObject::invokeMethod(page, "openCheckout");
}

void foldSidebar(QObject& root)
{
    if (QObject* layout = findShellLayout(&root))
        layout->setProperty("sidebarCollapsed", true);
}

const char* const kDeviceForm = "qrc:/Korvanta/Tickets/DeviceFormPage.qml";

// A ticket half taken in: a customer, two stock parts chosen, attachments and a refused save,
// so that the chosen-parts summary, the profit card and the field messages all show.
void fillDeviceForm(QObject& root)
{
    auto* form = root.findChild<DeviceFormState*>(QStringLiteral("deviceForm"));
    if (!form)
        return;
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    form->setCustomerName(arabic ? QStringLiteral("سارة علي") : QStringLiteral("Sara Ali"));
    form->setCustomerPhone(QStringLiteral("07701234567"));
    form->setEstimatedCost(QStringLiteral("85000"));
    form->setAttachmentsEnabled(true);
    form->setAttachmentsInput(arabic ? QStringLiteral("شاحن غطاء ") : QStringLiteral("charger case "));
    form->setUsesInventoryPart(true);
    QVariantList ids;
    for (const InventoryItemModel& item : WorkshopController::qmlInstance()->inventoryItems()) {
        if (item.id && ids.size() < 2)
            ids << double(*item.id);
    }
    form->applyInventoryPartSelections(ids);
    form->submit(false);
}

// The technicians a workshop keeps in its directory, for the chips and the picker sheet.
void withTechnicians(WorkshopController& w)
{
    answered(w);
    const bool arabic = w.isArabicLanguage();
    w.saveSetting(Setting::technicianDirectory,
                  QVariantList{QVariantMap{{QStringLiteral("name"), arabic ? QStringLiteral("حيدر كريم") : QStringLiteral("Haider Karim")},
                                           {QStringLiteral("phone"), QStringLiteral("07705550101")}},
                               QVariantMap{{QStringLiteral("name"), arabic ? QStringLiteral("علي حسن") : QStringLiteral("Ali Hassan")},
                                           {QStringLiteral("phone"), QString()}}});
}

// The workflow analysis: its card with no result, with the result of the sample workshop and
// after a failed run; its details sheet; its settings section; the technicians pane.
WorkflowOrchestrator* g_workflow = nullptr;
void workflowOff(WorkshopController& w)
{
    answered(w);
    if (g_workflow)
        g_workflow->updateTogetherAiEnabled(false);
}
void workflowResult(WorkshopController& w)
{
    answered(w);
    if (!g_workflow)
        return;
    g_workflow->updateTogetherAiEnabled(true);
    w.setWorkflowOrchestratorError(QString());
    const WorkflowOrchestratorResult result = buildLocalWorkflowOrchestratorResult(g_workflow->takeInput());
    w.setWorkflowOrchestratorGeneratedAtMs(result.generatedAtMs);
    w.setWorkflowOrchestratorResult(QVariant::fromValue(result));
}
void workflowFailed(WorkshopController& w)
{
    workflowResult(w);
    w.setWorkflowOrchestratorError(w.tr(QStringLiteral("تعذر تحليل سير العمل حالياً."),
                                        QStringLiteral("Workflow analysis is currently unavailable.")));
}
void openWorkflowSheet(QObject& root)
{
    auto* view = root.findChild<WorkflowViewState*>();
    QObject* sheet = root.findChild<QObject*>(QStringLiteral("workflowDetailsSheet"));
    if (view && sheet && view->openSheet())
        QMetaObject::invokeMethod(sheet, "open");
}
void openTechnicianSheet(QObject& root)
{
    auto* performance = root.findChild<TechniciansPerformanceState*>();
    QObject* sheet = root.findChild<QObject*>(QStringLiteral("technicianDetailsSheet"));
    if (performance && sheet && performance->openDetails(0))
        QMetaObject::invokeMethod(sheet, "open");
}
const char* const kWorkflowCardView = "WorkflowOrchestratorCard { width: Math.min(parent.width, 760) }";
const char* const kAiWorkflowSectionView = "AiWorkflowSettingsSection { width: Math.min(parent.width, 760) }";
const char* const kTechniciansPaneView = "DesktopTechniciansPane { anchors.fill: parent; windowWidth: page.width; host: page.host }";

// Every switch of the form on: dates, warranty with its derived end, a chosen technician, a
// drawn pattern and a photo.
void fillFullDeviceForm(QObject& root)
{
    fillDeviceForm(root);
    auto* form = root.findChild<DeviceFormState*>(QStringLiteral("deviceForm"));
    if (!form)
        return;
    const bool arabic = WorkshopController::qmlInstance()->isArabicLanguage();
    form->setDeviceModel(QStringLiteral("iPhone 13 Pro"));
    form->setIssue(arabic ? QStringLiteral("الشاشة لا تعمل") : QStringLiteral("Screen does not light up"));
    form->setPaid(QStringLiteral("20,000"));
    form->setNote(arabic ? QStringLiteral("يرجى فحص البطارية أيضاً") : QStringLiteral("Please check the battery as well"));
    const QDate today = QDate::currentDate().addDays(3);
    form->pickExpectedDay(today.year(), today.month(), today.day());
    form->setWarrantyEnabled(true);
    form->setWarrantyDays(QStringLiteral("30"));
    form->setWarrantyNote(arabic ? QStringLiteral("لا يشمل الكسر أو السوائل") : QStringLiteral("Does not cover cracks or liquid"));
    form->setTechnicianEnabled(true);
    const QVariantList profiles = form->technicianProfiles();
    if (!profiles.isEmpty()) {
        const QVariantMap first = profiles.front().toMap();
        form->applyTechnicianChip(first.value(QStringLiteral("name")).toString(), first.value(QStringLiteral("phone")).toString());
    }
    form->setDeviceLockEnabled(true);
    form->setDeviceLockCode(QStringLiteral("1-5-9-6-3"));
    static QTemporaryDir photos;
    const QString photo = QDir(photos.path()).filePath(QStringLiteral("front.png"));
    if (!QFile::exists(photo)) {
        QImage image(480, 360, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 480, 360);
        gradient.setColorAt(0, QColor(0x0F, 0x76, 0x6E));
        gradient.setColorAt(1, QColor(0x1E, 0x88, 0xE5));
        painter.fillRect(image.rect(), gradient);
        painter.setBrush(QColor(0x11, 0x11, 0x11));
        painter.drawRoundedRect(QRect(170, 40, 140, 280), 22, 22);
        painter.end();
        image.save(photo);
    }
    form->addPickedImages({photo});
    // The messages of the refused save above belong to the half-filled form, not this one.
    form->validateFields();
}

void openInForm(QObject& root, const char* popup, const char* method, const QVariant& argument)
{
    fillFullDeviceForm(root);
    if (QObject* dialog = root.findChild<QObject*>(QLatin1String(popup))) {
        if (argument.isValid())
            QMetaObject::invokeMethod(dialog, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(dialog, method);
    }
}
const char* const kDeviceDetails = "qrc:/Korvanta/Tickets/DeviceDetailsPage.qml";
qint64 g_detailsTicketId = 0;

// A delivered-soon ticket with everything the details page shows: a deposit and two later
// payments (one from a collection receipt), a part returned to the supplier and one lost, a
// warranty, a pattern lock, a technician slot and two photos, one of them unreadable.
void storeDetailsTicket(WorkshopController& w)
{
    answered(w);
    const bool arabic = w.isArabicLanguage() || w.isKurdishLanguage();
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("shots_photos"));
    QDir().mkpath(folder);
    const QString photo = QDir(folder).filePath(QStringLiteral("front.png"));
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x29, 0x3B));
    {
        QPainter painter(&image);
        painter.setBrush(QColor(0x38, 0xBD, 0xF8));
        painter.drawRoundedRect(110, 30, 100, 180, 16, 16);
    }
    image.save(photo);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    DeviceModel d;
    d.ticketId = QStringLiteral("24110742");
    d.customerName = arabic ? QStringLiteral("سارة علي") : QStringLiteral("Sara Ali");
    d.customerPhone = QStringLiteral("07701234567");
    d.deviceModel = QStringLiteral("iPhone 13 Pro");
    d.issue = arabic ? QStringLiteral("شاشة مكسورة") : QStringLiteral("Cracked screen");
    d.partName = arabic ? QStringLiteral("شاشة + بطارية") : QStringLiteral("Screen + Battery");
    d.status = 2;
    d.estimatedCost = 185000;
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
    d.warrantyUntilAt = now + 30 * 86'400'000LL;
    d.warrantyNote = arabic ? QStringLiteral("ضمان على الشاشة فقط") : QStringLiteral("Screen only");
    d.technicianName = arabic ? QStringLiteral("عمر") : QStringLiteral("Omar");
    d.technicianPhone = QStringLiteral("07501112222");
    d.technicianScheduledAt = now + 2 * 3'600'000;
    d.technicianDurationMin = 150;
    d.technicianNote = arabic ? QStringLiteral("فحص الكاميرا بعد التركيب") : QStringLiteral("Check the camera after fitting");
    d.note = arabic ? QStringLiteral("العميل ينتظر اتصالاً") : QStringLiteral("Customer waits for a call");
    d.imagePaths = {photo, QDir(folder).filePath(QStringLiteral("missing.jpg"))};
    AppDatabase& db = AppDatabase::instance();
    // Every look and width of the run shares one store: the ticket is written once.
    if (db.ticketIdExists(d.ticketId)) {
        w.loadData();
        for (const DeviceModel& stored : w.devices()) {
            if (stored.ticketId == d.ticketId)
                g_detailsTicketId = stored.id.value_or(0);
        }
        return;
    }
    const qint64 id = db.insertDevice(d);
    DevicePaymentModel first;
    first.deviceId = id;
    first.amount = 40000;
    first.createdAt = now - 2 * 86'400'000LL;
    DevicePaymentModel second = first;
    second.amount = 25000;
    second.createdAt = now - 86'400'000;
    second.receiptNo = QStringLiteral("RC-0012");
    db.insertDevicePaymentsBatch({first, second}, now - 86'400'000);
    for (const char* resolution : {"return_to_supplier", "workshop_loss"}) {
        db.database().execute(
            QStringLiteral("INSERT INTO inventory_damages (itemId, deviceId, deviceTicketId, itemName, supplierName, "
                           "supplierPhone, quantity, unitCost, totalCost, resolution, note, damagedAt, createdAt) "
                           "VALUES (1, ?, ?, ?, '', '', 1, 12000, 12000, ?, '', ?, ?)"),
            {id, d.ticketId, arabic ? QStringLiteral("شاشة OLED") : QStringLiteral("OLED screen"),
             QString::fromLatin1(resolution), now - 86'400'000, now - 86'400'000});
    }
    w.loadData();
    g_detailsTicketId = id;
}

// Shows the stored ticket and, for a dialog's picture, walks the page to that dialog.
std::function<void(QObject&)> showDetails(const char* dialog)
{
    return [dialog](QObject& root) {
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
        state->chooseStatus(3);
        if (which == u"installment") {
            state->answerSettlement(DeviceDetailsState::InstallRemaining);
            state->setInstallmentMode(1);
            state->setPercentText(QStringLiteral("10"));
        }
    };
}


// The printing section in the states people meet: the second printer off, or on for labels
// or receipts; the printer lists empty or filled after a scan.
void printerSettings(WorkshopController& w, bool secondary, const QString& role, bool listed)
{
    w.saveSetting(Setting::printerPaperWidthMm, 80);
    w.saveSetting(Setting::printerLabelSizeId, QStringLiteral("50x30"));
    w.saveSetting(Setting::printPreviewBeforePrint, true);
    w.saveSetting(Setting::secondaryPrinterEnabled, secondary);
    w.saveSetting(Setting::secondaryPrinterRole, role);
    w.saveSetting(Setting::secondaryPrinterPaperWidthMm, 210);
    w.saveSetting(Setting::secondaryPrinterLabelSizeId, QStringLiteral("40x57"));
    w.saveSetting(Setting::documentReceiptPrimaryColorValue, 0xFF2563EBLL);
    w.saveSetting(Setting::printReceiptNote, w.tr(QStringLiteral("شكراً لثقتكم بنا"), QStringLiteral("Thank you for your trust")));
    w.saveSetting(Setting::selectedDesktopPrinterUrl, listed ? QStringLiteral("front_desk") : QString());
    w.saveSetting(Setting::selectedDesktopPrinterName, listed ? QStringLiteral("Front desk XP-80") : QString());
    w.saveSetting(Setting::secondarySelectedDesktopPrinterUrl, listed ? QStringLiteral("label_room") : QString());
    w.saveSetting(Setting::secondarySelectedDesktopPrinterName, listed ? QStringLiteral("Zebra ZD220") : QString());
    w.saveSetting(Setting::selectedPrinterMac, listed ? QStringLiteral("66:22:B1:0C:4F:10") : QString());
    w.saveSetting(Setting::secondarySelectedPrinterMac, QString());
    QVariantList desktop;
    QVariantList bluetooth;
    if (listed) {
        desktop = {QVariantMap{{QStringLiteral("url"), QStringLiteral("front_desk")}, {QStringLiteral("name"), QStringLiteral("Front desk XP-80")},
                               {QStringLiteral("model"), QStringLiteral("Xprinter XP-80C")}, {QStringLiteral("location"), QStringLiteral("Counter")},
                               {QStringLiteral("isDefault"), true}},
                   QVariantMap{{QStringLiteral("url"), QStringLiteral("label_room")}, {QStringLiteral("name"), QStringLiteral("Zebra ZD220")},
                               {QStringLiteral("model"), QStringLiteral("Zebra ZD220 (203 dpi)")}},
                   QVariantMap{{QStringLiteral("url"), QStringLiteral("office_a4")}, {QStringLiteral("name"), QStringLiteral(" ")}}};
        bluetooth = {QVariantMap{{QStringLiteral("name"), QStringLiteral("MTP-II")}, {QStringLiteral("address"), QStringLiteral("66:22:B1:0C:4F:10")}},
                     QVariantMap{{QStringLiteral("name"), QString()}, {QStringLiteral("address"), QStringLiteral("DC:0D:30:9A:11:7E")}}};
    }
    w.setDesktopPrinters(desktop);
    w.setBluetoothPrinters(bluetooth);
}

const char* const kPrintSettingsView =
    "Flickable { anchors.fill: parent; contentHeight: section.implicitHeight\n"
    "    PrintingSettingsSection { id: section; width: Math.min(parent.width, 1000); anchors.horizontalCenter: parent.horizontalCenter } }";
const char* const kSettingsPaneView =
    "DesktopSettingsPane { anchors.fill: parent; windowWidth: page.width; Component.onCompleted: openSection(\"printSettings\") }";
// The first shelf location of the sample workshop, for the pages that show one location.
double firstLocationId()
{
    const auto& locations = WorkshopController::qmlInstance()->productLocations();
    return locations.empty() ? 0.0 : double(locations.front().id.value_or(0));
}

const char* const kLocationsPage = "qrc:/Korvanta/Inventory/ProductLocationsPage.qml";

void openLocationDetails(QObject& root)
{
    QMetaObject::invokeMethod(&root, "openDetails", Q_ARG(QVariant, firstLocationId()));
}

void findProducts(QObject& root)
{
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("pageState")))
        state->setProperty("productQuery", QStringLiteral("a"));
}

void loadLinkSheet(QObject& root)
{
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("linkState")))
        QMetaObject::invokeMethod(state, "load", Q_ARG(double, firstLocationId()));
}

void loadLocationForm(QObject& root)
{
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState")))
        QMetaObject::invokeMethod(state, "load", Q_ARG(double, firstLocationId()));
}

const char* const kInventoryPage = "qrc:/Korvanta/Inventory/InventoryPage.qml";

// The spare-parts page as a page of its own, on one of its tabs.
std::function<void(QObject&)> inventoryTab(int tab, bool standalone)
{
    return [tab, standalone](QObject& root) {
        QObject* page = root.objectName() == QLatin1String("inventoryPage")
                            ? &root
                            : root.findChild<QObject*>(QStringLiteral("inventoryPage"));
        if (!page)
            return;
        if (standalone)
            page->setProperty("embedded", false);
        page->setProperty("tab", tab);
    };
}

void openInventoryPopup(QObject& root, const char* name)
{
    if (QObject* popup = root.findChild<QObject*>(QLatin1String(name)))
        QMetaObject::invokeMethod(popup, "open");
}

void loadFirstPart(QObject& root)
{
    const auto& items = WorkshopController::qmlInstance()->inventoryItems();
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState")); state && !items.empty())
        QMetaObject::invokeMethod(state, "load", Q_ARG(double, double(items.front().id.value_or(0))));
}

const char* const kExpensesPage = "qrc:/Korvanta/Receivables/ExpensesPage.qml";
const char* const kExpenseForm = "qrc:/Korvanta/Receivables/ExpenseFormPage.qml";

// The first of the sample workshop's monthly expenses, in the form.
void loadMonthlyExpense(QObject& root)
{
    QObject* form = root.findChild<QObject*>(QStringLiteral("expenseForm"));
    for (const ExpenseModel& e : WorkshopController::qmlInstance()->expenses()) {
        if (form && e.recurrenceUnit == ExpenseRecurrenceUnit::Month) {
            QMetaObject::invokeMethod(form, "load", Q_ARG(double, double(e.id.value_or(0))));
            return;
        }
    }
}

const char* const kPurchaseForm = "qrc:/Korvanta/Inventory/InventoryPurchaseFormPage.qml";
const char* const kSaleForm = "qrc:/Korvanta/Inventory/InventorySaleFormPage.qml";

// A sale being typed: two units with a profit, part of it paid now, the rest owed.
void fillSaleForm(QObject& root)
{
    loadFirstPart(root);
    if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState"))) {
        state->setProperty("buyerName", QStringLiteral("كاروان أحمد"));
        state->setProperty("buyerPhone", QStringLiteral("07501234567"));
        state->setProperty("quantityText", QStringLiteral("2"));
        state->setProperty("addProfit", true);
        state->setProperty("profitText", QStringLiteral("5000"));
        state->setProperty("paidText", QStringLiteral("20000"));
    }
}

// The return sheet over the sales tab, for the newest sale that can still be given back.
void openSaleReturn(QObject& root)
{
    inventoryTab(3, true)(root);
    QObject* page = root.objectName() == QLatin1String("inventoryPage") ? &root
                                                                          : root.findChild<QObject*>(QStringLiteral("inventoryPage"));
    if (!page)
        return;
    const auto& sales = WorkshopController::qmlInstance()->inventorySales();
    const InventoryOperations* ops = InventoryOperations::qmlInstance();
    for (const InventorySaleModel& sale : sales) {
        if (sale.id && ops && ops->saleReturns().returnableQuantity(sale) > 1) {
            QMetaObject::invokeMethod(page, "openSaleReturn", Q_ARG(QVariant, double(*sale.id)));
            if (QObject* state = page->findChild<QObject*>(QStringLiteral("returnState")))
                QMetaObject::invokeMethod(state, "increase");
            return;
        }
    }
}

const char* const kDebtsPage = "qrc:/Korvanta/Receivables/DebtsPage.qml";
const char* const kExternalDebtForm = "qrc:/Korvanta/Receivables/ExternalDebtFormPage.qml";

void openDebtPayment(QObject& root)
{
    QObject* state = root.findChild<QObject*>(QStringLiteral("pageState"));
    QObject* dialog = root.findChild<QObject*>(QStringLiteral("paymentDialog"));
    if (state && dialog)
        QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, QVariant::fromValue(state)), Q_ARG(QVariant, 0));
}

void loadFirstExternalDebt(QObject& root)
{
    const auto& debts = WorkshopController::qmlInstance()->externalDebts();
    QObject* form = root.findChild<QObject*>(QStringLiteral("externalDebtForm"));
    if (form && !debts.empty())
        QMetaObject::invokeMethod(form, "load", Q_ARG(double, double(debts.front().id.value_or(0))));
}

void askExpenseDelete(QObject& root)
{
    const auto& expenses = WorkshopController::qmlInstance()->expenses();
    if (!expenses.empty())
        QMetaObject::invokeMethod(&root, "confirmDeleteExpense", Q_ARG(QVariant, double(expenses.front().id.value_or(0))));
}

void openPartPicker(QObject& root)
{
    loadFirstPart(root);
    if (QObject* picker = root.findChild<QObject*>(QStringLiteral("partPicker")))
        QMetaObject::invokeMethod(picker, "openWith", Q_ARG(QVariant, double(WorkshopController::qmlInstance()->inventoryItems().front().id.value_or(0))));
}

// The installments over the sample workshop, with plans that have money due now and
// payments recorded (added once to the sample's store).
const char* const kInstallmentsPage = "qrc:/Korvanta/Receivables/InstallmentsPage.qml";

void installmentsSample(WorkshopController& w)
{
    answered(w);
    SqlConnection& db = AppDatabase::instance().database();
    if (!db.query(QStringLiteral("SELECT 1 FROM installment_plans WHERE referenceNo = 'INS-SHOT-1'")).empty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    constexpr qint64 kDay = 86'400'000;
    struct Row
    {
        const char* ref;
        const char* name;
        const char* phone;
        const char* title;
        DebtSourceType type;
        InstallmentCalculationMode mode;
        double base;
        double principal;
        qint64 months;
        qint64 firstDueDaysAgo;
        std::vector<double> paid;
    };
    const Row rows[] = {
        {"INS-SHOT-1", "سارة محمود", "07701234567", "iPhone 13 Pro", DebtSourceType::Device, InstallmentCalculationMode::Percent,
         600000, 660000, 6, 70, {110000, 110000}},
        {"C-2201, C-2202", "Ahmed Kareem", "07509876543", "Galaxy A54 x2 + Charger", DebtSourceType::RetailProduct,
         InstallmentCalculationMode::Duration, 420000, 420000, 3, 20, {140000}},
        {"INS-SHOT-3", "هه‌ژار عومه‌ر", "", "AirPods Pro", DebtSourceType::RetailProduct, InstallmentCalculationMode::ManualPerAmount,
         250000, 280000, 4, -12, {}},
    };
    for (const Row& r : rows) {
        InstallmentPlanModel plan;
        plan.sourceType = r.type;
        plan.sourceId = 1;
        plan.referenceNo = QString::fromUtf8(r.ref);
        plan.customerName = QString::fromUtf8(r.name);
        plan.customerPhone = QString::fromUtf8(r.phone);
        plan.title = QString::fromUtf8(r.title);
        plan.calculationMode = r.mode;
        plan.baseAmount = r.base;
        plan.principalAmount = r.principal;
        plan.amountPerBase = r.principal - r.base;
        plan.months = r.months;
        plan.monthlyAmount = w.roundMoney(r.principal / double(r.months));
        plan.firstDueAtMs = now - r.firstDueDaysAgo * kDay;
        plan.createdAtMs = plan.firstDueAtMs - 30 * kDay;
        plan.updatedAtMs = plan.createdAtMs;
        const qint64 id = AppDatabase::instance().insertInstallmentPlan(plan);
        qint64 at = plan.createdAtMs;
        for (double amount : r.paid) {
            at += 25 * kDay;
            db.execute(QStringLiteral("INSERT INTO installment_payments (planId, amount, createdAtMs, note, receiptNo) VALUES (?, ?, ?, '', ?)"),
                       {id, amount, at, QStringLiteral("R-%1").arg(at % 9000 + 1000)});
        }
    }
    w.loadData();
}

QObject* installmentsPageState(QObject& root)
{
    return root.findChild<QObject*>(QStringLiteral("pageState"));
}

double firstPlanId(QObject& root)
{
    QObject* state = installmentsPageState(root);
    const QVariantList cards = state ? state->property("cards").toList() : QVariantList();
    return cards.isEmpty() ? 0 : cards.front().toMap().value(QStringLiteral("planId")).toDouble();
}

void openInstallmentPayment(QObject& root)
{
    QObject* dialog = root.findChild<QObject*>(QStringLiteral("paymentDialog"));
    if (dialog)
        QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, QVariant::fromValue(installmentsPageState(root))),
                                  Q_ARG(QVariant, firstPlanId(root)));
}

void openInstallmentHistory(QObject& root)
{
    if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("historySheet")))
        QMetaObject::invokeMethod(sheet, "showPlan", Q_ARG(QVariant, firstPlanId(root)));
}

void openInstallmentDialog(QObject& root, int picker)
{
    QObject* dialog = root.findChild<QObject*>(QStringLiteral("installmentDialog"));
    if (!dialog)
        return;
    QMetaObject::invokeMethod(dialog, "openDialog");
    auto* form = dialog->findChild<QObject*>(QStringLiteral("dialogState"));
    if (!form)
        return;
    const auto& products = WorkshopController::qmlInstance()->retailProducts();
    QVariantMap chosen;
    if (picker == 2) {
        QMetaObject::invokeMethod(form, "chooseRepairSource", Q_ARG(bool, true));
    } else {
        form->setProperty("customerName", QStringLiteral("Ahmed Kareem"));
        form->setProperty("customerPhone", QStringLiteral("0750 987 6543"));
        form->setProperty("termText", QStringLiteral("6"));
        QMetaObject::invokeMethod(form, "chooseMode", Q_ARG(int, 1));
        form->setProperty("percentText", QStringLiteral("10"));
    }
    if (picker == 1) {
        bool opened = false;
        QMetaObject::invokeMethod(form, "openProductsPicker", Q_RETURN_ARG(bool, opened));
        if (QObject* p = root.findChild<QObject*>(QStringLiteral("productsPicker")); p && opened) {
            QObject* state = qvariant_cast<QObject*>(form->property("productsPicker"));
            for (std::size_t i = 0; state && i < products.size() && i < 4; i += 2)
                if (products[i].id && products[i].sellPrice > 0 && products[i].quantity > 0)
                    QMetaObject::invokeMethod(state, "toggle", Q_ARG(double, double(*products[i].id)));
            QMetaObject::invokeMethod(p, "openPicker");
        }
    } else if (picker == 2) {
        bool opened = false;
        QMetaObject::invokeMethod(form, "openRepairsPicker", Q_RETURN_ARG(bool, opened));
        if (QObject* p = root.findChild<QObject*>(QStringLiteral("repairsPicker")); p && opened)
            QMetaObject::invokeMethod(p, "openPicker");
    } else {
        QObject* state = qvariant_cast<QObject*>(form->property("productsPicker"));
        bool opened = false;
        QMetaObject::invokeMethod(form, "openProductsPicker", Q_RETURN_ARG(bool, opened));
        int taken = 0;
        for (const RetailProductModel& product : products) {
            if (!state || !product.id || product.sellPrice <= 0 || product.quantity <= 0 || taken == 2)
                continue;
            QMetaObject::invokeMethod(state, "setQuantity", Q_ARG(double, double(*product.id)), Q_ARG(double, double(taken + 1)));
            ++taken;
        }
        QMetaObject::invokeMethod(form, "applyProductsPicker");
    }
}

// Damaged parts and assemblies over the sample workshop: two assemblies of sample parts,
// and a third whose output was partly sold, so its edit is refused.
const char* const kDamageForm = "qrc:/Korvanta/Inventory/InventoryDamageFormPage.qml";
const char* const kAssemblyForm = "qrc:/Korvanta/Inventory/InventoryAssemblyFormPage.qml";

void withAssemblies(WorkshopController& w)
{
    answered(w);
    InventoryOperations* ops = InventoryOperations::qmlInstance();
    if (!ops || !w.inventoryAssemblies().empty())
        return;
    std::vector<InventoryItemModel> stocked;
    for (const InventoryItemModel& item : w.inventoryItems()) {
        if (item.id && item.quantity >= 2 && stocked.size() < 3)
            stocked.push_back(item);
    }
    if (stocked.size() < 3)
        return;
    const auto addAssembly = [&](const char* name, qint64 produced, std::vector<std::pair<qint64, qint64>> parts, double price) {
        InventoryAssemblyInput in;
        in.finalName = QString::fromUtf8(name);
        in.quantityProduced = produced;
        in.components = std::move(parts);
        in.extraUnitCost = 1500;
        in.suggestedSellPrice = price;
        in.note = QStringLiteral("Bench 2");
        ops->createInventoryAssembly(in);
    };
    addAssembly("Repair kit", 1, {{*stocked[0].id, 1}, {*stocked[1].id, 1}},
                (stocked[0].unitCost + stocked[1].unitCost + 1500) * 1.25);
    addAssembly("Desk charger kit", 2, {{*stocked[2].id, 1}}, 0);
    const auto list = ops->recentInventoryAssemblies();
    if (!list.empty())
        AppDatabase::instance().database().execute(QStringLiteral("UPDATE retail_products SET quantity = 1 WHERE id = ?"),
                                                   {list.front().finalItemId});
    w.loadData();
}

// The form on the newest assembly (the one whose output was sold) or on the older one.
std::function<void(QObject&)> loadAssembly(bool sold)
{
    return [sold](QObject& root) {
        const auto list = InventoryOperations::qmlInstance()->recentInventoryAssemblies();
        if (QObject* state = root.findChild<QObject*>(QStringLiteral("formState")); state && list.size() >= 2)
            QMetaObject::invokeMethod(state, "load", Q_ARG(double, double(list[sold ? 0 : 1].id.value_or(0))));
    };
}

void openRetailPicker(QObject& root)
{
    if (QObject* picker = root.findChild<QObject*>(QStringLiteral("productPicker")))
        QMetaObject::invokeMethod(picker, "showRetailProductPicker", Q_ARG(QVariant, 0.0));
}

// A ticket whose part has no spare part behind it, for the damage form's ticket mode.
void withManualPartTicket(WorkshopController& w)
{
    answered(w);
    for (const DeviceModel& d : w.devices()) {
        if (d.ticketId == u"48213390")
            return;
    }
    DeviceModel d;
    d.ticketId = QStringLiteral("48213390");
    d.customerName = QStringLiteral("Karwan Aziz");
    d.customerPhone = QStringLiteral("07501234590");
    d.deviceModel = QStringLiteral("Galaxy A54");
    d.partName = QStringLiteral("LCD");
    d.partCost = 35000.0;
    d.createdAt = QDateTime::currentMSecsSinceEpoch();
    d.updatedAt = d.createdAt;
    insertRow(AppDatabase::instance().database(), Schema::table(u"devices"), withoutId(d.toMap()));
    w.loadData();
}

// The damage form on a stocked part, or for a ticket that names a part of its own.
std::function<void(QObject&)> loadDamage(bool forTicket)
{
    return [forTicket](QObject& root) {
        WorkshopController* w = WorkshopController::qmlInstance();
        QObject* state = root.findChild<QObject*>(QStringLiteral("formState"));
        if (!state || !w)
            return;
        double deviceId = 0;
        for (const DeviceModel& d : w->devices()) {
            if (forTicket && d.id && !d.partFromInventory && InventoryOperations::canUseManualDevicePart(d)) {
                deviceId = double(*d.id);
                break;
            }
        }
        const double itemId = forTicket || w->inventoryItems().empty() ? 0 : double(w->inventoryItems().front().id.value_or(0));
        QMetaObject::invokeMethod(state, "loadFor", Q_ARG(double, itemId), Q_ARG(double, deviceId));
    };
}
const char* const kRetailPosPage = "qrc:/Korvanta/Retail/RetailPosPage.qml";
const char* const kRetailPurchaseForm = "qrc:/Korvanta/Retail/RetailSupplierPurchaseFormPage.qml";
const char* const kRetailSuppliersPage = "qrc:/Korvanta/Retail/RetailSuppliersManagementPage.qml";
// The sample workshop's first customer, who has a collection receipt, a sale and open tickets.
void showFirstCustomer(QObject& root)
{
    const WorkshopController* w = WorkshopController::qmlInstance();
    if (!w)
        return;
    for (const CustomerModel& c : w->customers()) {
        if (c.phone == QStringLiteral("07701234501")) {
            root.setProperty("customerName", c.name);
            root.setProperty("customerId", double(c.id.value_or(0)));
            root.setProperty("customerPhone", c.phone);
            return;
        }
    }
}

void fillCustomerForm(QObject& root)
{
    if (QObject* form = root.findChild<QObject*>(QStringLiteral("customerForm")))
        QMetaObject::invokeMethod(form, "loadCustomer", Q_ARG(QString, QStringLiteral("أحمد كريم")),
                                  Q_ARG(QString, QStringLiteral("07701234501")));
}

void manualCollection(QObject& root)
{
    showFirstCustomer(root);
    if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("sheetState"))) {
        sheet->setProperty("method", 1);
        QMetaObject::invokeMethod(sheet, "suggestEqual");
        QMetaObject::invokeMethod(sheet, "submit");
    }
}

const char* const kCustomerDetails = "qrc:/Korvanta/Receivables/CustomerDetailsPage.qml";
const char* const kCustomerForm = "qrc:/Korvanta/Receivables/CustomerFormPage.qml";
const char* const kCustomerCollection = "qrc:/Korvanta/Receivables/CustomerCollectionSheet.qml";

const char* const kReportsPage = "qrc:/Korvanta/Reports/ReportsPage.qml";
// Selects a report tab on the shown reports page, as a click on its card does.
std::function<void(QObject&)> reportsTab(int tab)
{
    return [tab](QObject& root) {
        if (QObject* state = root.findChild<QObject*>(QStringLiteral("reportsState")))
            QMetaObject::invokeMethod(state, "selectTab", Q_ARG(int, tab));
    };
}

// Two sales of the sample workshop for the sales log's pictures: a discounted credit sale of
// two products with two returns, and a paid sale returned in full.
qint64 gShotSaleWithReturns = 0;
qint64 gShotSaleReturned = 0;

void withSaleReturns(WorkshopController& w)
{
    answered(w);
    RetailOperations* ops = RetailOperations::qmlInstance();
    if (!ops || gShotSaleWithReturns)
        return;
    std::vector<RetailProductModel> stocked;
    for (const RetailProductModel& p : w.retailProducts())
        if (p.id && p.quantity >= 3 && p.sellPrice > 0 && stocked.size() < 3)
            stocked.push_back(p);
    if (stocked.size() < 3)
        return;
    const double subtotal = 3 * stocked[0].sellPrice + 2 * stocked[1].sellPrice;
    const double discount = std::round(subtotal * 0.05 / 250) * 250;
    const double paid = std::round((subtotal - discount) * 0.4 / 1000) * 1000;
    const auto credit = ops->createRetailSale(QStringLiteral("سارة محمود"), QStringLiteral("07709876543"), QString(),
                                              {{*stocked[0].id, 3}, {*stocked[1].id, 2}}, discount, paid);
    const auto cash = ops->createRetailSale(QString(), QString(), QString(), {{*stocked[2].id, 1}}, 0, stocked[2].sellPrice);
    if (!credit || !cash)
        return;
    const auto lineOf = [ops](qint64 saleId, qint64 productId) {
        for (const RetailSaleItemModel& l : ops->saleItemsForRetailSale(saleId))
            if (l.productId == productId)
                return *l.id;
        return qint64(0);
    };
    ops->returnRetailSale(*credit, {{lineOf(*credit->id, *stocked[0].id), 1}}, QStringLiteral("علبة مفتوحة"));
    ops->returnRetailSale(*ops->retailSaleById(credit->id), {{lineOf(*credit->id, *stocked[1].id), 2}}, QString());
    ops->returnRetailSale(*cash, {{lineOf(*cash->id, *stocked[2].id), 1}}, QString());
    gShotSaleWithReturns = *credit->id;
    gShotSaleReturned = *cash->id;
}

void openShotSale(QObject& root, qint64 saleId, bool returnSheet)
{
    if (QObject* s = root.findChild<QObject*>(QStringLiteral("pageState")))
        s->setProperty("tab", 1);
    QMetaObject::invokeMethod(&root, returnSheet ? "openSaleReturn" : "openSale", Q_ARG(QVariant, double(saleId)));
    if (returnSheet)
        if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("returnState")))
            QMetaObject::invokeMethod(sheet, "returnAll");
}

// The device check over a stand-in adb that answers without a process: no adb at all, one
// phone that has not accepted this computer, and a phone whose short recorded output fills
// the report.
const char* const kRecordedPhoneOutput = R"(__KRV_GETPROP__
[ro.build.display.id]: [UP1A.231005.007.A546BXXS8CXF1]
[ro.build.version.release]: [14]
[ro.build.version.sdk]: [34]
[ro.build.version.security_patch]: [2024-06-01]
[ro.product.cpu.abilist]: [arm64-v8a,armeabi-v7a,armeabi]
[ro.product.device]: [a54x]
[ro.product.manufacturer]: [samsung]
[ro.product.model]: [SM-A546B]
[ro.serialno]: [R58W30KX1AB]
__KRV_FEATURES__
feature:android.hardware.audio.output
feature:android.hardware.camera
feature:android.hardware.camera.flash
feature:android.hardware.camera.front
feature:android.hardware.fingerprint
feature:android.hardware.microphone
feature:android.hardware.sensor.accelerometer
feature:android.hardware.sensor.gyroscope
feature:android.hardware.sensor.light
feature:android.hardware.sensor.proximity
feature:android.hardware.touchscreen
feature:android.hardware.vibrator
__KRV_SENSORS__
LSM6DSO Accelerometer | STMicro | ver: 1 | type: android.sensor.accelerometer(1)
__KRV_DISPLAY__
Physical size: 1080x2340
Physical density: 450
__KRV_CAMERA__
Number of camera devices: 4
)";

void useStandInAdb(const QByteArray& devices, bool found)
{
    const auto runner = std::make_shared<ScriptedChildProcessRunner>([devices, found](const QString&, const QStringList& args) {
        ChildProcessResult result;
        if (!found) {
            result.ending = ChildProcessResult::Ending::FailedToStart;
            result.exitCode = 1;
            result.error = QStringLiteral("No such file or directory");
        } else if (args.value(0) == QLatin1String("devices")) {
            result.standardOutput = QString::fromLatin1(devices);
        } else if (args.value(0) == QLatin1String("-s")) {
            result.standardOutput = QString::fromUtf8(kRecordedPhoneOutput);
        }
        return result;
    });
    DeviceInspectionState::setServiceFactory([runner] {
        return std::make_shared<AdbInspectionService>(runner, [](const QString& name) {
            return name == QLatin1String("ANDROID_HOME") ? QStringLiteral("/opt/android-sdk") : QString();
        });
    });
}

std::function<void(QObject&)> scanInPane()
{
    return [](QObject& root) {
        openPane("deviceCheck")(root);
        if (QObject* page = findNamed(&root, u"deviceInspectionReportPage"))
            if (auto* state = page->findChild<DeviceInspectionState*>(QStringLiteral("pageState")))
                state->start();
    };
}

const ShotPage kPages[] = {
    {"DeviceCheckNoAdb", kRoot, [](WorkshopController& w) { answered(w); useStandInAdb({}, false); }, {1366}, 300, false,
     nullptr, 0, openPane("deviceCheck")},
    {"DeviceCheckUnauthorized", kRoot,
     [](WorkshopController& w) { answered(w); useStandInAdb("List of devices attached\r\nR58W30KX1AB unauthorized usb:1-1 transport_id:2\r\n", true); },
     {1366}, 300, false, nullptr, 0, openPane("deviceCheck")},
    {"DeviceCheckReport", kRoot,
     [](WorkshopController& w) {
         answered(w);
         useStandInAdb("List of devices attached\r\nemulator-5554 device product:sdk_gphone64_x86_64 model:sdk_gphone64\r\n"
                       "R58W30KX1AB device usb:1-1 product:a54xnsxx model:SM_A546B transport_id:3\r\n", true);
     },
     // Tall enough that all eleven sections show, two columns of them at 1366.
     {1366, 1920}, 300, false, nullptr, 4500, scanInPane()},
    {"Splash", kRoot, [](WorkshopController& w) { w.setIsBootstrapped(false); }, {1366}},
    {"Consent", kRoot, ready, {1366}},
    {"Hint", kRoot, [](WorkshopController& w) { ready(w); w.saveSetting(Setting::privacyPolicyAcceptedAtMs, 1); }, {1366}},
    {"Shell", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(0); }, {1000, 1366, 1920}},
    {"ShellSpareParts", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(4); }, {1000, 1366, 1920}},
    {"ShellCustomers", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(2); }, {1366}},
    // The cashier section and the product form it opens.
    {"ShellCashier", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(5); }, {1000, 1366}, 300, true},
    {"ShellCashierCart", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(5); }, {1024, 1366, 1920}, 300,
     true, nullptr, 0, fillCashierCart},
    {"ShellCashierCheckout", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(5); }, {1024, 1366, 1920},
     400, true, nullptr, 0, openCashierCheckout},
    {"RetailProductForm", nullptr, answered, {1366}, 300, true, "RetailProductFormPage { anchors.fill: parent; productId: 0 }"},
    // The customers over the sample workshop: the section, one customer, the form, the sheet.
    {"CustomersSection", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(2); }, {1000, 1366, 1920}, 300, true},
    {"CustomerDetails", kCustomerDetails, answered, {1000, 1366}, 300, true, nullptr, 1900, showFirstCustomer},
    {"CustomerForm", kCustomerForm, answered, {1000, 1366}, 300, true, nullptr, 0, fillCustomerForm},
    {"CustomerCollection", kCustomerCollection, answered, {1366}, 300, true, nullptr, 1000, showFirstCustomer},
    {"CustomerCollectionManual", kCustomerCollection, answered, {1366}, 300, true, nullptr, 1100, manualCollection},
    {"OfficialPagePrompt", kRoot,
     [](WorkshopController& w) { answered(w); w.saveSetting(Setting::officialPagePromptShownAtMs, 0); w.setShellIndex(0); }, {1366}, 900},
    {"HomeCanvas", nullptr, answered, {1000, 1366, 1920}, 300, true, kHomeView},
    {"TopHeader", nullptr, answered, {1366}, 150, true, kHeaderView},
    {"MetricsPanel", nullptr, answered, {1366}, 150, true, kMetricsView},
    {"LowStockPane", nullptr, answered, {1366}, 150, true, kLowStockView},
    {"TrackingPane", nullptr, answered, {1366}, 150, true, kTrackingView},
    {"RoadmapPane", nullptr, withRoadmap, {1366}, 150, true, kRoadmapView},
    {"ShortcutsDialog", nullptr, answered, {1366}, 300, true, kShortcutsView},
    {"BarcodeLabelPreview", nullptr, answered, {1366}, 150, false, kBarcodeLabelView},
    {"PrintSettingsOff", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, false, QStringLiteral("labels"), false); },
     {1366}, 200, false, kPrintSettingsView, 2050},
    {"PrintSettingsLabels", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, true, QStringLiteral("labels"), true); },
     {1366}, 200, false, kPrintSettingsView, 2900},
    {"PrintSettingsReceipts", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, true, QStringLiteral("receipts"), false); },
     {1366}, 200, false, kPrintSettingsView, 2500},
    {"SettingsPane", nullptr, [](WorkshopController& w) { answered(w); printerSettings(w, true, QStringLiteral("labels"), true); },
     {1366}, 300, false, kSettingsPaneView},
    {"PrintPreviewReceipt58", nullptr, answered, {1366}, 300, false, kPreviewHostView, 0, [](QObject&) {
         openPreview([](PrintOperations& ops, bool arabic) {
             return ops.confirmPrintPreview(prepareDesktopThermalReceiptImage(samplePrintImage(360, 620, arabic), 58),
                                            QStringLiteral("Service receipt 48213067"), 0, 58);
         });
     }},
    {"PrintPreviewLabel50x30", nullptr, answered, {1366}, 300, false, kPreviewHostView, 0, [](QObject&) {
         openPreview([](PrintOperations& ops, bool arabic) {
             return ops.confirmPrintPreview(samplePrintImage(304, 182, arabic), QStringLiteral("Device label 48213067"), 30, 50);
         });
     }},
    {"PrintPreviewA4Pdf", nullptr, answered, {1366}, 600, false, kPreviewHostView, 0, [](QObject&) {
         openPreview([](PrintOperations& ops, bool arabic) {
             const QByteArray pdf = buildImagePdf(samplePrintImage(1428, 1400, arabic), 0, 210);
             return ops.confirmPdfPrintPreview(QStringLiteral("Sales report"), pdf, 0, 210);
         });
     }},
    {"BarcodePrintSheet", nullptr, answered, {1366}, 400, false, kPreviewHostView, 0,
     [](QObject&) { openBarcodeSheet(QStringLiteral("SP-000123"), 7); }},
    {"BarcodePrintSheetNoCode", nullptr, answered, {1366}, 400, false, kPreviewHostView, 0,
     [](QObject&) { openBarcodeSheet(QString(), 500); }},
    // The desktop shell over the sample workshop: sidebar or command deck, panes, density.
    {"DesktopShell", kRoot, [](WorkshopController& w) { answered(w); }, {1000, 1366, 1920}, 400, true},
    {"DesktopShellReports", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(3); }, {1366, 1920}, 300, true},
    {"StatsPeriodSheet", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(3); }, {1366}, 500, true, nullptr, 0,
     statsPrintStep(-1)},
    {"StatsRangePicker", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(3); }, {1366}, 500, true, nullptr, 0,
     statsPrintStep(4)},
    {"StatsPrintConfirm", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(3); }, {1366}, 500, true, nullptr, 0,
     statsPrintStep(2)},
    {"AllDevicesPrintConfirm", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(1); }, {1366}, 500, true, nullptr, 0,
     wholeListConfirm(true)},
    {"AllCustomersPrintConfirm", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(2); }, {1366}, 500, true, nullptr, 0,
     wholeListConfirm(false)},
    {"DesktopShellStockPane", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(4); }, {1366}, 300, true,
     nullptr, 0, openPane("lowStock")},
    {"DesktopShellPendingPane", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(2); }, {1100, 1920}, 300,
     true, nullptr, 0, openPane("debts")},
    {"DesktopShellCollapsed", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(1); }, {1920}, 300, true,
     nullptr, 1080, foldSidebar},
    {"DesktopShellDense", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(5); }, {1500}, 300, true,
     nullptr, 760},
    // The devices section and the warranties pane over the sample workshop, on either side of
    // the grid's column breakpoints.
    {"DesktopShellDevices", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(1); w.setDeviceDateFilter(WorkshopController::DateFilter::All); },
     {1000, 1366, 1920}, 400, true},
    {"DesktopShellWarranties", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(1); }, {1000, 1920}, 400, true,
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
         auto* form = root.findChild<DeviceFormState*>(QStringLiteral("deviceForm"));
         openInForm(root, "technicianPickerSheet", "openWith", form ? QVariant(form->technicianProfiles()) : QVariant());
     }},
    {"DeviceFormCustomerSheet", kDeviceForm, answered, {1366}, 300, true, nullptr, 900,
     [](QObject& root) { openInForm(root, "customerPickerSheet", "openOnWorkshopCustomers", QVariant()); }},
    // One ticket in full, then each of its dialogs.
    {"DeviceDetails", kDeviceDetails, storeDetailsTicket, {1000, 1366}, 300, true, nullptr, 2000, showDetails(nullptr)},
    {"DeviceDetailsSettlement", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("settlement")},
    {"DeviceDetailsPayment", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("payment")},
    {"DeviceDetailsInstallment", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("installment")},
    {"DeviceDetailsDelete", kDeviceDetails, storeDetailsTicket, {1366}, 300, true, nullptr, 0, showDetails("delete")},
    // Shelf locations over the sample workshop: the page, the finder, one location's details,
    // the form and the link sheet.
    {"SparePartsTab", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(4); }, {1000, 1366, 1920}, 300, true},
    {"SparePartsTabSales", kRoot, [](WorkshopController& w) { answered(w); w.setShellIndex(4); }, {1366}, 300, true,
     nullptr, 0, inventoryTab(3, false)},
    {"SparePartsPage", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(0, true)},
    {"SparePartsPurchases", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(1, true)},
    {"SparePartsDamage", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(2, true)},
    {"SparePartsSales", kInventoryPage, answered, {1366}, 300, true, nullptr, 0, inventoryTab(3, true)},
    {"SparePartsAlerts", kInventoryPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { inventoryTab(0, true)(root); openInventoryPopup(root, "alertsSheet"); }},
    {"SparePartsMenu", kInventoryPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { inventoryTab(0, true)(root); QMetaObject::invokeMethod(&root, "openMoreMenu", Q_ARG(QVariant, true)); }},
    {"SparePartForm", "qrc:/Korvanta/Inventory/InventoryItemFormPage.qml", answered, {1366}, 300, true, nullptr, 1100},
    {"SparePartFormEdit", "qrc:/Korvanta/Inventory/InventoryItemFormPage.qml", answered, {1366}, 300, true, nullptr, 1100,
     loadFirstPart},
    {"SparePartSuppliers", "qrc:/Korvanta/Inventory/InventorySuppliersPage.qml", answered, {1366}, 300, true},
    {"PartPurchaseForm", kPurchaseForm, answered, {1000, 1366}, 300, true, nullptr, 1000, loadFirstPart},
    {"PartSaleForm", kSaleForm, answered, {1000, 1366}, 300, true, nullptr, 1500, fillSaleForm},
    {"PartSaleReturn", kInventoryPage, answered, {1366}, 400, true, nullptr, 0, openSaleReturn},
    {"PartPicker", kSaleForm, answered, {1366}, 300, true, nullptr, 900, openPartPicker},
    {"PartsPicker", kDeviceForm, answered, {1366}, 300, true, nullptr, 900,
     [](QObject& root) { if (QObject* p = root.findChild<QObject*>(QStringLiteral("partsPicker"))) QMetaObject::invokeMethod(p, "openWith", Q_ARG(QVariant, QVariantList{})); }},
    {"ProductLocations", kLocationsPage, answered, {1000, 1366}, 300, true},
    {"ProductLocationsFinder", kLocationsPage, answered, {1366}, 300, true, nullptr, 0, findProducts},
    {"ProductLocationDetails", kLocationsPage, answered, {1366}, 300, true, nullptr, 0, openLocationDetails},
    {"ProductLocationForm", "qrc:/Korvanta/Inventory/ProductLocationFormPage.qml", answered, {1366}, 300, true,
     nullptr, 0, loadLocationForm},
    {"ProductLocationLinks", "qrc:/Korvanta/Inventory/ProductLocationLinkSheet.qml", answered, {1366}, 300, true,
     nullptr, 0, loadLinkSheet},
    // The debts over the sample workshop: the page of its own, the shell's pane, a tab with
    // nothing in it, the payment dialog, the reminder sheet and the external debt form.
    {"Debts", kDebtsPage, answered, {1000, 1366}, 300, true},
    {"DebtsNarrow", kDebtsPage, answered, {520}, 300, true},
    {"DebtsPane", nullptr, answered, {1366}, 300, true, "DebtsPage { anchors.fill: parent; embedded: true }"},
    {"DebtsEmpty", kDebtsPage, answered, {1366}, 300, false},
    {"DebtsPayment", kDebtsPage, answered, {1366}, 300, true, nullptr, 0, openDebtPayment},
    {"DebtsReminders", kDebtsPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("reminderSheet"))) QMetaObject::invokeMethod(s, "open"); }},
    {"ExternalDebtFormNew", kExternalDebtForm, answered, {1366}, 300, true, nullptr, 1000},
    {"ExternalDebtFormEdit", kExternalDebtForm, answered, {1366}, 300, true, nullptr, 1000, loadFirstExternalDebt},
    // The installments over the sample workshop: the page of its own, the shell's pane, the
    // empty page, the payment dialog, the history sheet, the reminders, the new plan dialog
    // and its two pickers.
    {"Installments", kInstallmentsPage, installmentsSample, {1000, 1366}, 300, true},
    {"InstallmentsPane", nullptr, installmentsSample, {1366}, 300, true, "InstallmentsPage { anchors.fill: parent; embedded: true }"},
    {"InstallmentsEmpty", kInstallmentsPage, answered, {1366}, 300, false},
    {"InstallmentsPayment", kInstallmentsPage, installmentsSample, {1366}, 300, true, nullptr, 0, openInstallmentPayment},
    {"InstallmentsHistory", kInstallmentsPage, installmentsSample, {1366}, 300, true, nullptr, 0, openInstallmentHistory},
    {"InstallmentsReminders", kInstallmentsPage, installmentsSample, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("reminderSheet"))) QMetaObject::invokeMethod(s, "open"); }},
    {"InstallmentDialog", kInstallmentsPage, installmentsSample, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openInstallmentDialog(root, 0); }},
    {"InstallmentProductsPicker", kInstallmentsPage, installmentsSample, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openInstallmentDialog(root, 1); }},
    {"InstallmentRepairsPicker", kInstallmentsPage, installmentsSample, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openInstallmentDialog(root, 2); }},
    // The expenses over the sample workshop: the page of its own, the shell's pane, the
    // categories manager, the forms and the delete question.
    {"Expenses", kExpensesPage, answered, {1000, 1366}, 300, true},
    {"ExpensesPane", nullptr, answered, {1366}, 300, true, "ExpensesPage { anchors.fill: parent; embedded: true }"},
    {"ExpensesEmpty", kExpensesPage, answered, {1366}, 300, false},
    {"ExpensesManager", kExpensesPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { QMetaObject::invokeMethod(&root, "openCategoriesManager"); }},
    {"ExpensesDelete", kExpensesPage, answered, {1366}, 300, true, nullptr, 0, askExpenseDelete},
    {"ExpenseFormNew", kExpenseForm, answered, {1366}, 300, true, nullptr, 1000},
    {"ExpenseFormEdit", kExpenseForm, answered, {1366}, 300, true, nullptr, 1000, loadMonthlyExpense},
    {"ExpenseFormDatePicker", kExpenseForm, answered, {1366}, 300, true, nullptr, 1000,
     [](QObject& root) {
         loadMonthlyExpense(root);
         if (QObject* picker = root.findChild<QObject*>(QStringLiteral("datePicker")))
             QMetaObject::invokeMethod(picker, "openOn", Q_ARG(QVariant, QDate::currentDate().toString(Qt::ISODate)));
     }},
    {"ExpenseCategoryForm", "qrc:/Korvanta/Receivables/ExpenseCategoryFormPage.qml", answered, {1366}, 300, true},
    // Damaged parts and assemblies over the sample workshop.
    {"DamageFormStock", kDamageForm, answered, {1000, 1366}, 300, true, nullptr, 1500, loadDamage(false)},
    {"DamageFormTicket", kDamageForm, withManualPartTicket, {1366}, 300, true, nullptr, 1500, loadDamage(true)},
    {"AssembliesPane", kRoot, [](WorkshopController& w) { withAssemblies(w); w.setShellIndex(4); }, {1000, 1366, 1920}, 300,
     true, nullptr, 0, openPane("assemblies")},
    {"AssemblyFormNew", kAssemblyForm, withAssemblies, {1000, 1366}, 300, true, nullptr, 1700},
    {"AssemblyFormEdit", kAssemblyForm, withAssemblies, {1366}, 300, true, nullptr, 1700, loadAssembly(false)},
    {"AssemblyFormCannotEdit", kAssemblyForm, withAssemblies, {1366}, 300, true, nullptr, 1700, loadAssembly(true)},
    {"RetailProductPicker", kAssemblyForm, withAssemblies, {1000, 1366}, 300, true, nullptr, 900, openRetailPicker},
    // The products-and-sales back office over the sample workshop: the products tab, the sales
    // log segment, the delete question, the purchase form with its sheets, the suppliers page.
    {"RetailPos", kRetailPosPage, answered, {1000, 1366}, 300, true, nullptr, 1400},
    {"RetailPosSalesLog", kRetailPosPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("pageState"))) s->setProperty("tab", 1); }},
    // The sales log over the sample workshop with returns: the log, a sale with returns, a sale
    // returned in full, and the return sheet.
    {"RetailSalesLogReturns", kRetailPosPage, withSaleReturns, {1000, 1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("pageState"))) s->setProperty("tab", 1); }},
    {"RetailSaleDetails", kRetailPosPage, withSaleReturns, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openShotSale(root, gShotSaleWithReturns, false); }},
    {"RetailSaleDetailsReturned", kRetailPosPage, withSaleReturns, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openShotSale(root, gShotSaleReturned, false); }},
    {"RetailSaleReturnSheet", kRetailPosPage, withSaleReturns, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openShotSale(root, gShotSaleWithReturns, true); }},
    {"RetailPosDelete", kRetailPosPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) {
         const auto& products = WorkshopController::qmlInstance()->retailProducts();
         if (!products.empty())
             QMetaObject::invokeMethod(&root, "confirmDelete", Q_ARG(QVariant, double(products.front().id.value_or(0))));
     }},
    {"RetailPurchaseForm", kRetailPurchaseForm, answered, {1000, 1366}, 300, true, nullptr, 1100},
    {"RetailPurchaseSupplierSheet", kRetailPurchaseForm, answered, {1366}, 400, true, nullptr, 1100,
     [](QObject& root) { QMetaObject::invokeMethod(&root, "pickSupplier"); }},
    {"RetailPurchaseDatePicker", kRetailPurchaseForm, answered, {1366}, 300, true, nullptr, 1100,
     [](QObject& root) {
         if (QObject* row = root.findChild<QObject*>(QStringLiteral("dateRow")))
             QMetaObject::invokeMethod(row, "openPicker");
     }},
    {"RetailSuppliers", kRetailSuppliersPage, answered, {1366}, 300, true},
    {"RetailSupplierEdit", kRetailSuppliersPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) {
         QMetaObject::invokeMethod(&root, "openDialog", Q_ARG(QVariant, QStringLiteral("مؤسسة النور للإكسسوارات")),
                                   Q_ARG(QVariant, QStringLiteral("07701234567")));
     }},
    // The banner of a store that failed its integrity check. Last: the finding stays with the
    // controller until it closes, as it does in the application.
    {"StoreDamage", kRoot,
     [](WorkshopController& w) {
         answered(w);
         w.setShellIndex(0);
         w.onStoreIntegrityChecked(QStringLiteral("*** in database main ***\nPage 12: btreeInitPage() returns error code 11"));
     },
     {1000, 1366}, 300, true},
    // The reports section over the sample workshop, one picture per report tab.
    {"ReportsOverview", kReportsPage, answered, {1000, 1366}, 400, true, nullptr, 1900, reportsTab(0)},
    {"ReportsFinance", kReportsPage, answered, {1000, 1366}, 400, true, nullptr, 1400, reportsTab(1)},
    {"ReportsDebts", kReportsPage, answered, {1366}, 400, true, nullptr, 1200, reportsTab(2)},
    {"ReportsRepairs", kReportsPage, answered, {1366}, 400, true, nullptr, 1700, reportsTab(3)},
    {"ReportsInventory", kReportsPage, answered, {1366}, 400, true, nullptr, 1700, reportsTab(4)},
    {"ReportsExpenses", kReportsPage, answered, {1366}, 400, true, nullptr, 1700, reportsTab(5)},
    {"ReportsNarrow", kReportsPage, answered, {560}, 400, true, nullptr, 1200, reportsTab(0)},
    {"WorkflowCardEmpty", nullptr, workflowOff, {1366}, 200, true, kWorkflowCardView, 700},
    {"WorkflowCard", nullptr, workflowResult, {1366}, 200, true, kWorkflowCardView, 800},
    {"WorkflowCardError", nullptr, workflowFailed, {1366}, 200, true, kWorkflowCardView, 860},
    {"WorkflowDetailsSheet", nullptr, workflowResult, {1366}, 300, true, kWorkflowCardView, 900, openWorkflowSheet},
    {"AiWorkflowSection", nullptr, workflowResult, {1366}, 200, true, kAiWorkflowSectionView, 700},
    {"AiWorkflowSectionOff", nullptr, workflowOff, {1366}, 200, true, kAiWorkflowSectionView, 700},
    {"TechniciansPane", nullptr, withTechnicians, {1000, 1366}, 300, true, kTechniciansPaneView, 1100},
    {"TechniciansPaneEmpty", nullptr, answered, {1366}, 300, false, kTechniciansPaneView, 700},
    {"TechnicianDetailsSheet", nullptr, withTechnicians, {1366}, 300, true, kTechniciansPaneView, 900, openTechnicianSheet},
    {"HomeCanvasWorkflow", nullptr, workflowResult, {1366}, 300, true, kHomeView, 1700},
};

// The page around a view: the theme's background, the reading direction of the language,
// the home figures of the workshop and what the shell would give the views.
QByteArray viewPage(const char* view)
{
    return QByteArray(R"(
import QtQuick
import Korvanta.Core
import Korvanta.AppUi
import Korvanta.Desktop
import Korvanta.Printing
import Korvanta.Receivables
import Korvanta.Retail
import Korvanta.Reports.Workflow
import Korvanta.Reports.Technicians
import Korvanta.Shell

Rectangle {
    id: page
    color: Theme.background
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    property HomeDashboardState dashboard: HomeDashboardState { workshop: Workshop }
    // What the shell gives its views: the pages the features registered for its slots.
    readonly property MainShellState registered: MainShellState {}
    readonly property PaneHost host: PaneHost {
        dashboard: page.dashboard
        sectionPages: page.registered ? page.registered.sectionPages() : ({})
    }
    readonly property string dateText: Workshop.isArabicLanguage ? "2026/03/14" : "Mar 14, 2026"
    readonly property var metrics: [
        { label: Tr.t("كل الأجهزة", "All devices"), value: String(Workshop.devices.count), icon: "smartphone", color: "#3B82F6" },
        { label: Tr.t("قيد التصليح", "In repair"), value: String(dashboard.inRepairCount), icon: "wrench", color: "#F59E0B" },
        { label: Tr.t("جاهز", "Ready"), value: String(dashboard.readyCount), icon: "badge-check", color: "#10B981" },
        { label: Tr.t("متأخر", "Overdue"), value: String(dashboard.overdueCount), icon: "clock", color: "#EF4444" }
    ]
    readonly property var quickActions: [
        { title: Tr.t("إضافة جهاز", "Add device"), subtitle: Tr.t("فتح إدخال جهاز جديد", "Create repair order"), icon: "plus", color: "#10B981", badge: "" },
        { title: Tr.t("إضافة عميل", "Add customer"), subtitle: Tr.t("فتح نموذج عميل جديد", "Create customer"), icon: "users", color: "#3B82F6", badge: "" },
        { title: Tr.t("الكاشير", "Cashier"), subtitle: Tr.t("فتح شاشة البيع", "Open cashier"), icon: "register", color: "#8B5CF6", badge: "" },
        { title: Tr.t("تنبيهات النقص", "Low stock alerts"), subtitle: Tr.t("فتح تنبيهات المخزون", "Open stock alerts"), icon: "package-alert", color: "#EF4444", badge: String(dashboard.lowStockAlerts.length) },
        { title: Tr.t("المصاريف", "Expenses"), subtitle: Tr.t("فتح إدارة المصاريف", "Open expenses"), icon: "wallet", color: "#F97316", badge: "  " },
        { title: Tr.t("الإعدادات", "Settings"), subtitle: Tr.t("فتح إعدادات التطبيق", "Open settings"), icon: "settings", color: "#64748B", badge: "" }
    ]
    Component.onCompleted: { Theme.viewportWidth = width; Theme.viewportHeight = height }
    Binding { target: DesktopScale; property: "windowWidth"; value: page.width }
    Item {
        anchors.fill: parent
        anchors.margins: 24
)") + view + "\n    }\n}\n";
}

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < ms);
}

bool render(QQmlEngine& engine, WorkshopController& workshop, const ShotPage& page, const QString& lang,
            const QString& theme, const QSize& requestedSize, const QString& outDir, bool exactSize)
{
    // A size asked for on the command line is kept whole, and named whole in the file.
    const QSize size = page.height > 0 && !exactSize ? QSize(requestedSize.width(), page.height) : requestedSize;
    workshop.saveSetting(Setting::appLanguage, lang);
    workshop.saveSetting(Setting::themePreference, theme);
    workshop.setShellIndex(0);
    page.prepare(workshop);

    engine.clearComponentCache();
    QQmlComponent component(&engine);
    if (page.view)
        component.setData(viewPage(page.view), QUrl(QStringLiteral("qrc:/shots/%1.qml").arg(QLatin1String(page.name))));
    else
        component.loadUrl(QUrl(QString::fromLatin1(page.url)));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        fprintf(stderr, "shots: %s: %s\n", page.name, qPrintable(component.errorString()));
        return false;
    }
    QQuickWindow* window = qobject_cast<QQuickWindow*>(object.get());
    std::unique_ptr<QQuickWindow> host;
    if (!window) {
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item)
            return false;
        host = std::make_unique<QQuickWindow>();
        item->setParentItem(host->contentItem());
        item->setSize(size);
        window = host.get();
    }
    window->resize(size);
    window->show();
    pump(page.settleMs);
    if (page.afterShow) {
        page.afterShow(*object);
        pump(page.settleMs + 250);
    }
    const QImage image = window->grabWindow();
    const QString sizeName = exactSize ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                                       : QString::number(size.width());
    const QString file = QDir(outDir).filePath(
        QStringLiteral("%1-%2-%3-%4.png").arg(QLatin1String(page.name), lang, theme, sizeName));
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
}

// The A5 and A4 service receipts of sample-workshop tickets, as the print path rasterises
// them: a plain one (no logo, note, warranty or tracking link) and a full one.
struct ReceiptShot
{
    const char* name;
    double paperWidthMm;
    bool full;
};

const ReceiptShot kReceiptShots[] = {
    {"ReceiptA5Plain", 148, false},
    {"ReceiptA5Full", 148, true},
    {"ReceiptA4Plain", 210, false},
    {"ReceiptA4Full", 210, true},
};

bool renderReceipt(WorkshopController& workshop, PrintService& service, const ReceiptShot& shot, const QString& lang,
                   const QString& logoPath, const QString& outDir)
{
    workshop.saveSetting(Setting::appLanguage, lang);
    workshop.saveSetting(Setting::workshopLogoPath, shot.full ? logoPath : QString());
    workshop.saveSetting(Setting::printReceiptNote,
                         shot.full ? QString::fromUtf8("الأجهزة غير المستلمة خلال 30 يوماً لا يتحمل المحل مسؤوليتها.")
                                   : QString());
    const auto& devices = workshop.devices();
    if (devices.empty())
        return false;
    // The full receipt shows a ticket with a warranty date and notes; the plain one a ticket
    // without a warranty and without a ticket id, so the tracking box shows its square.
    DeviceModel ticket = devices.front();
    for (const DeviceModel& device : devices)
        if (device.warrantyUntilAt.has_value() == shot.full) {
            ticket = device;
            break;
        }
    if (!shot.full) {
        ticket.ticketId.clear();
        ticket.warrantyUntilAt.reset();
    } else if (ticket.note.trimmed().isEmpty()) {
        ticket.note = QString::fromUtf8("الشاشة مخدوشة من الزاوية اليسرى");
    }
    try {
        const std::optional<QImage> page = QCoro::waitFor(
            buildDocumentReceiptPdfPreviewImage(workshop, service, ticket, shot.paperWidthMm));
        const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(shot.name), lang));
        if (!page || !page->save(file)) {
            fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
            return false;
        }
        printf("%s\n", qPrintable(file));
        return true;
    } catch (const std::exception& e) {
        fprintf(stderr, "shots: %s: %s\n", shot.name, e.what());
        return false;
    }
}

// The thermal receipts, the canvas-drawn A5/A4 pages and the device labels of a sample
// ticket, drawn as the print paths draw them, with the workshop's logo.
enum class PaperKind { Thermal, Canvas, Label };

struct PaperShot
{
    const char* name;
    PaperKind kind;
    int paperWidthMm;
    const char* labelId;
};

const PaperShot kPaperShots[] = {
    {"ThermalReceipt58", PaperKind::Thermal, 58, nullptr},
    {"ThermalReceipt80", PaperKind::Thermal, 80, nullptr},
    {"CanvasReceiptA5", PaperKind::Canvas, 148, nullptr},
    {"CanvasReceiptA4", PaperKind::Canvas, 210, nullptr},
    {"DeviceLabelAuto38", PaperKind::Label, 0, "auto_38"},
    {"DeviceLabel50x30", PaperKind::Label, 0, "50x30"},
    {"DeviceLabel100x150", PaperKind::Label, 0, "100x150"},
};

bool renderPaper(WorkshopController& workshop, const PaperShot& shot, const QString& lang, const QString& logoPath,
                 const QString& outDir)
{
    workshop.saveSetting(Setting::appLanguage, lang);
    workshop.saveSetting(Setting::printReceiptNote,
                         workshop.tr(QStringLiteral("شكراً لثقتكم بنا"), QStringLiteral("Thank you for your trust")));
    const auto& devices = workshop.devices();
    if (devices.empty())
        return false;
    DeviceModel ticket = devices.front();
    for (const DeviceModel& device : devices)
        if (device.warrantyUntilAt.has_value() && !device.technicianName.trimmed().isEmpty()) {
            ticket = device;
            break;
        }
    const std::optional<QImage> logo = loadWorkshopLogoUiImage(logoPath);
    QImage image;
    switch (shot.kind) {
    case PaperKind::Thermal:
        image = drawThermalReceiptImage(workshop, ticket, thermalReceiptWidthPx(shot.paperWidthMm), logo);
        break;
    case PaperKind::Canvas: image = drawDocumentReceiptImage(workshop, ticket, shot.paperWidthMm, logo); break;
    case PaperKind::Label:
        image = drawDeviceLabelImage(workshop, ticket, printerLabelSizeById(QString::fromLatin1(shot.labelId)));
        break;
    }
    const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(shot.name), lang));
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
}

// Reports as their print paths draw them: a customer report, a statistics report and a
// shortage report, each as the roll image, the A4 image and the A4 PDF's first page. The texts
// are samples in the report text form.
enum class ReportKind { Customer, Statistics, Shortage };

struct ReportShot
{
    const char* name;
    ReportKind kind;
    int paperWidthMm;
    bool pdf;
};

const ReportShot kReportShots[] = {
    {"ReportCustomer58", ReportKind::Customer, 58, false},   {"ReportCustomerA4Pdf", ReportKind::Customer, 210, true},
    {"ReportStatisticsA4", ReportKind::Statistics, 210, false}, {"ReportStatisticsA5Pdf", ReportKind::Statistics, 148, true},
    {"ReportShortage80", ReportKind::Shortage, 80, false},   {"ReportShortageA4Pdf", ReportKind::Shortage, 210, true},
};

QString sampleReportText(const WorkshopController& w, ReportKind kind)
{
    const auto tr = [&](const char* ar, const char* en) { return w.tr(QString::fromUtf8(ar), QString::fromUtf8(en)); };
    const auto row = [&](const char* ar, const char* en, const QString& value) { return tr(ar, en) + QStringLiteral(": ") + value; };
    QStringList lines{w.workshopName().trimmed().isEmpty() ? QStringLiteral("Korvanta") : w.workshopName().trimmed()};
    switch (kind) {
    case ReportKind::Customer:
        lines << QStringLiteral("[") + tr("تقرير العميل", "Customer Report") + QStringLiteral("] Sara Ahmed") << receiptPrintedAtLine(w)
              << QStringLiteral("----------------") << row("العميل", "Customer", QStringLiteral("Sara Ahmed"))
              << row("الهاتف", "Phone", QStringLiteral("0770 123 4567")) << row("عدد الأجهزة", "Devices", QStringLiteral("3"))
              << QStringLiteral("----------------") << QStringLiteral("[48213067] iPhone 13 Pro")
              << row("الحالة", "Status", tr("جاهز", "Ready")) << row("الإجمالي", "Total", w.formatMoney(85000))
              << row("المدفوع", "Paid", w.formatMoney(50000)) << row("المتبقي", "Remaining", w.formatMoney(35000))
              << QStringLiteral("----------------") << QStringLiteral("[48213101] Galaxy S22")
              << row("الحالة", "Status", tr("قيد التصليح", "Repairing")) << row("المتبقي", "Remaining", w.formatMoney(20000))
              << QStringLiteral("----------------") << row("المدفوع", "Paid", w.formatMoney(50000))
              << row("الإجمالي النهائي", "Final total", w.formatMoney(105000));
        break;
    case ReportKind::Statistics:
        lines << tr("تقرير الإحصائيات", "Statistics Report") << receiptPrintedAtLine(w);
        for (int month = 1; month <= 9; ++month)
            lines << QStringLiteral("----------------") << QStringLiteral("[%1 2026/%2]").arg(tr("شهر", "Month")).arg(month, 2, 10, QLatin1Char('0'))
                  << row("الأجهزة المستلمة", "Devices received", QString::number(40 + month * 3))
                  << row("الأجهزة المسلمة", "Devices delivered", QString::number(35 + month * 2))
                  << row("إجمالي الإيرادات", "Total revenue", w.formatMoney(1'250'000 + month * 95'000));
        break;
    case ReportKind::Shortage:
        lines << tr("تقرير نواقص قطع الغيار", "Spare Parts Shortage Report") << receiptPrintedAtLine(w)
              << QStringLiteral("----------------") << QStringLiteral("[") + tr("القطع الناقصة", "Short parts") + QStringLiteral("]")
              << tr("التسلسل", "#") + QStringLiteral(" | ") + tr("المادة", "Item") + QStringLiteral(" | ") + tr("الكمية", "Qty")
                     + QStringLiteral(" | ") + tr("المطلوب", "Required") + QStringLiteral(" |");
        const char* const parts[] = {"iPhone 13 Screen OLED", "Galaxy A54 Battery", "USB-C Charging Port", "Redmi Note 12 Back Glass",
                                     "Lightning Flex Cable", "Huawei P30 Camera Module"};
        int i = 0;
        for (const char* part : parts) {
            ++i;
            lines << QStringLiteral("%1 | %2 | %3 | %4 |").arg(i).arg(QLatin1String(part)).arg(i % 2).arg(3 + i % 3);
        }
        break;
    }
    lines << QStringLiteral("Powered by Korvanta Ruzo | نظام كورفانتا rez");
    return lines.join(QLatin1Char('\n'));
}

bool renderReport(WorkshopController& workshop, const ReportShot& shot, const QString& lang, const QString& logoPath,
                  const QString& outDir)
{
    workshop.saveSetting(Setting::appLanguage, lang);
    workshop.saveSetting(Setting::workshopLogoPath, shot.kind == ReportKind::Customer ? logoPath : QString());
    const QString text = sampleReportText(workshop, shot.kind);
    const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(shot.name), lang));
    QImage image;
    try {
        if (shot.pdf) {
            ReportPdfOptions options;
            options.paperWidthMm = shot.paperWidthMm;
            if (shot.kind == ReportKind::Customer)
                options.logo = loadWorkshopLogoUiImage(logoPath);
            const std::optional<QImage> page = rasterFirstPdfPage(buildNativeReportPdf(workshop, text, options));
            if (page)
                image = *page;
        } else {
            ReportImageOptions options;
            options.paperWidthMm = shot.paperWidthMm;
            options.rasterWidthPx = shot.paperWidthMm >= 210 ? 1428 : shot.paperWidthMm >= 148 ? 1008
                                  : shot.paperWidthMm >= 80  ? 544 : 360;
            if (shot.kind == ReportKind::Customer)
                options.logo = loadWorkshopLogoUiImage(logoPath);
            image = drawReportImage(workshop, text, options).image;
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "shots: %s: %s\n", shot.name, e.what());
        return false;
    }
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanta-shots"));
    Assets::registerFonts();
    QGuiApplication::setFont(QFont(Assets::kFontFamily));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir"),
                      QStringLiteral("build/shots")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Window width (else each page's own widths)."),
                      QStringLiteral("px")});
    parser.addOption({QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"),
                      QStringLiteral("820")});
    parser.addOption({QStringLiteral("size"),
                      QStringLiteral("A window size WxH, in place of the widths and the height; may be repeated "
                                     "(--size 1366x820 --size 1024x700)."),
                      QStringLiteral("WxH")});
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("Pages to render (all when none)."));
    parser.process(app);

    const QString outDir = parser.value(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const int height = parser.value(QStringLiteral("height")).toInt();
    const QStringList wanted = parser.positionalArguments();
    QList<QSize> sizes;
    for (const QString& value : parser.values(QStringLiteral("size"))) {
        const QStringList parts = value.split(QLatin1Char('x'));
        const int w = parts.size() == 2 ? parts[0].toInt() : 0;
        const int h = parts.size() == 2 ? parts[1].toInt() : 0;
        if (w <= 0 || h <= 0) {
            fprintf(stderr, "shots: a size reads WxH, not %s\n", qPrintable(value));
            return 2;
        }
        sizes << QSize(w, h);
    }

    // A fresh store, so that what is shown never depends on this computer's data; pages that
    // ask for it get a second store holding the sample workshop.
    QTemporaryDir storeDir;
    QTemporaryDir sampleDir;
    AppDatabase::resetForTests(storeDir.path());
    InMemoryKeyStore keyStore;
    WorkshopEnvironment environment;
    environment.keyStore = &keyStore;
    WorkshopController workshop(environment);
    WorkshopController::setQmlInstance(&workshop);
    // The application's own composition over stand-ins: no Bluetooth printer, share sheet or
    // browser is reached from a picture, the pictures show stores this version wrote (nothing
    // of an older installation to bring in), and photos a picture adds are copied into a folder
    // of its own, never the user's documents.
    CupsPrintService printService(std::make_shared<QtPrintDialogs>());
    RecordingBluetoothLink bluetoothLink;
    RecordingShareSheet shareSheet;
    RecordingUrlOpener urlOpener;
    AppPlatform platform;
    platform.printService = &printService;
    platform.bluetooth = &bluetoothLink;
    platform.shareSheet = &shareSheet;
    platform.urlOpener = &urlOpener;
    platform.sharedReceiptsDirectory = storeDir.filePath(QStringLiteral("shared-receipts"));
    platform.ticketDocumentsDirectory = storeDir.path();
    platform.playsScanSounds = false;
    platform.bringsInOlderData = false;
    platform.readsBackendConfig = false;
    AppComposition composition(workshop);
    composition.install(std::move(platform));
    g_printOps = composition.context().find<PrintOperations>();
    g_stockPrints = composition.context().find<StockPrinting>();
    g_printedReports = composition.context().find<PrintedReports>();
    g_workflow = composition.context().find<WorkflowOrchestrator>();
    bool sampleShown = false;
    bool sampleSeeded = false;
    auto useStore = [&](bool sample) {
        if (sample == sampleShown)
            return;
        AppDatabase::resetForTests(sample ? sampleDir.path() : storeDir.path());
        if (sample && !sampleSeeded) {
            seedSampleWorkshop(AppDatabase::instance(), QDateTime::currentMSecsSinceEpoch());
            sampleSeeded = true;
        }
        QCoro::waitFor(workshop.loadSettings());
        workshop.loadData();
        sampleShown = sample;
    };

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    int failures = 0;
    int rendered = 0;
    for (const ShotPage& page : kPages) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(page.name)))
            continue;
        QList<QSize> pageSizes = sizes;
        if (pageSizes.isEmpty()) {
            QList<int> widths = page.widths;
            if (parser.isSet(QStringLiteral("width")))
                widths = {parser.value(QStringLiteral("width")).toInt()};
            for (int width : widths)
                pageSizes << QSize(width, height);
        }
        try {
            useStore(page.sample);
        } catch (const std::exception& e) {
            fprintf(stderr, "shots: %s: the store could not be prepared: %s\n", page.name, e.what());
            ++failures;
            continue;
        }
        for (const QSize& size : pageSizes) {
            for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ckb")}) {
                for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
                    if (render(engine, workshop, page, lang, theme, size, outDir, !sizes.isEmpty()))
                        ++rendered;
                    else
                        ++failures;
                }
            }
        }
    }
    QTemporaryDir logoDir;
    const QString logoPath = logoDir.filePath(QStringLiteral("logo.png"));
    QFile::copy(QStringLiteral(":/images/korvanta_logo_mark.png"), logoPath);
    // A printed document over the sample workshop, in each language.
    const auto renderPrinted = [&](const char* name, const std::function<bool(const QString&)>& renderIn) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(name)))
            return;
        try {
            useStore(true);
        } catch (const std::exception& e) {
            fprintf(stderr, "shots: %s: the store could not be prepared: %s\n", name, e.what());
            ++failures;
            return;
        }
        for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ckb")}) {
            if (renderIn(lang))
                ++rendered;
            else
                ++failures;
        }
    };
    for (const ReceiptShot& shot : kReceiptShots)
        renderPrinted(shot.name, [&](const QString& lang) {
            return renderReceipt(workshop, printService, shot, lang, logoPath, outDir);
        });
    for (const PaperShot& shot : kPaperShots)
        renderPrinted(shot.name, [&](const QString& lang) { return renderPaper(workshop, shot, lang, logoPath, outDir); });
    for (const ReportShot& shot : kReportShots)
        renderPrinted(shot.name, [&](const QString& lang) { return renderReport(workshop, shot, lang, logoPath, outDir); });
    g_printOps = nullptr;
    g_stockPrints = nullptr;
    g_printedReports = nullptr;
    g_workflow = nullptr;
    WorkshopController::setQmlInstance(nullptr);
    if (rendered == 0 && failures == 0) {
        fprintf(stderr, "shots: no page named %s\n", qPrintable(wanted.join(QLatin1Char(' '))));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
