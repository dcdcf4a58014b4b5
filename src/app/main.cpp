#include "app/cloud_actions.h"
#include "app/feature_pages.h"
#include "app/inventory_actions.h"
#include "app/qml_plugins.h"
#include "app/technician_hooks.h"
#include "app/receipt_print_hooks.h"
#include "app/printed_reports_actions.h"
#include "app/reports_actions.h"
#include "reports/workflow/workflow_orchestrator.h"
#include "app/rates_actions.h"
#include "app/retail_actions.h"
#include "app/stock_print_hooks.h"
#include "app/ticket_actions.h"
#include "app/customer_actions.h"
#include "platform/url_opener.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/installments/installment_operations.h"
#include "app/debt_actions.h"
#include "app/installment_actions.h"
#include "assets/assets.h"
#include "core/workshop_controller.h"
#include "platform/bluetooth_link.h"
#include "inventory/inventory_operations.h"
#include "receivables/expense_operations.h"
#include "platform/print_service.h"
#include "platform/paths.h"
#include "platform/qt_print_dialogs.h"
#include "platform/share_sheet.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/printer_sizes.h"
#include "printing/receipt_printing.h"
#include "printing/report_printing.h"
#include "printing/stock_printing.h"
#include "reports/printed/printed_reports.h"
#include "retail/engine/scan_feedback.h"
#include "retail/retail_operations.h"
#include "tickets/ticket_operations.h"
#include "whatsapp/templates/whatsapp_templates.h"

#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    // The display layer first: every platform call below needs it.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANTA_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvanta"));
    // Ties the windows to the installed desktop entry, so docks and task bars show its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvanta"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/images/korvanta_logo_mark.png")));

    if (!Assets::registerFonts())
        qWarning() << "Some bundled fonts could not be loaded";
    QFont font(Assets::kFontFamily);
    font.setPointSizeF(10.5);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // The one controller. Its appearance is read before any window exists so that the
    // first frame already has the right language, theme and colours; this is also the
    // store's first (and only) opening.
    WorkshopController workshop{WorkshopEnvironment{}};
    workshop.hooks().normalizePrinterLabelSize = [](const QString& text) { return normalizePrinterLabelSize(text).id; };
    installTechnicianHooks(workshop);
    const auto cloudActions = installCloudActions(workshop);
    const auto ratesActions = installRatesActions(workshop, *cloudActions);
    workshop.hooks().decodeWhatsappMessageTemplates = decodeWhatsappMessageTemplates;
    workshop.hooks().encodeWhatsappMessageTemplates = encodeWhatsappMessageTemplates;
    workshop.primeStartupAppearance();
    WorkshopController::setQmlInstance(&workshop);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &workshop, [&workshop] { workshop.onClose(); });

    // KORVANTA_STARTUP_TRACE=1 prints "first-frame" and "ready" on standard output as each
    // is reached, for a benchmark timing the start-up from outside; =exit also quits once
    // ready.
    const QByteArray trace = qgetenv("KORVANTA_STARTUP_TRACE");
    if (!trace.isEmpty()) {
        QObject::connect(
            &workshop, &WorkshopController::isBootstrappedChanged, &app,
            [&workshop, exitWhenReady = trace == "exit"] {
                if (!workshop.isBootstrapped())
                    return;
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
                if (exitWhenReady)
                    QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    }

    CupsPrintService printService(std::make_shared<QtPrintDialogs>());
    PrintOperations printOperations(workshop, printService);
    PrintOperations::setQmlInstance(&printOperations);
    TicketOperations ticketOperations(workshop);
    TicketOperations::setQmlInstance(&ticketOperations);
    registerTicketActions(ticketOperations);
    const std::unique_ptr<BluetoothPrinterLink> bluetoothLink = makeQtBluetoothPrinterLink();
    PrinterSettingsOperations printerSettings(workshop, printOperations, printService, *bluetoothLink);
    PrinterSettingsOperations::setQmlInstance(&printerSettings);
    const std::unique_ptr<ShareSheet> shareSheet = makeDesktopShareSheet();
    ReceiptPrinting receiptPrinting(workshop, printOperations, printService, printerSettings, *shareSheet,
                                    Paths::applicationSupportDirectory() + QStringLiteral("/shared-receipts"));
    ReceiptPrinting::setQmlInstance(&receiptPrinting);
    installReceiptPrintHooks(workshop, receiptPrinting, ticketOperations);
    // Every plain-text report (collection receipts, customer and stock reports) prints here.
    ReportPrinting reportPrinting(workshop, printOperations, printerSettings);
    ReportPrinting::setQmlInstance(&reportPrinting);
    InventoryOperations inventoryOperations(workshop);
    InventoryOperations::setQmlInstance(&inventoryOperations);
    registerInventoryActions(inventoryOperations);
    // Sale receipts, barcode and shelf-location labels.
    StockPrinting stockPrinting(workshop, printOperations, printerSettings, reportPrinting);
    StockPrinting::setQmlInstance(&stockPrinting);
    installStockPrintHooks(workshop, stockPrinting, inventoryOperations);
    ExpenseOperations expenseOperations(workshop);
    ExpenseOperations::setQmlInstance(&expenseOperations);
    ScanFeedback scanFeedback;
    RetailOperations retailOperations(workshop);
    RetailOperations::setQmlInstance(&retailOperations);
    registerRetailActions(retailOperations, scanFeedback, &stockPrinting);
    const std::unique_ptr<UrlOpener> urlOpener = makeDesktopUrlOpener();
    CustomerOperations customerOperations(workshop);
    CustomerOperations::setQmlInstance(&customerOperations);
    registerCustomerActions(customerOperations, ticketOperations, &reportPrinting, *urlOpener);
    DebtOperations debtOperations(workshop);
    DebtOperations::setQmlInstance(&debtOperations);
    DebtReminders debtReminders(workshop, debtOperations);
    DebtReminders::setQmlInstance(&debtReminders);
    registerDebtActions(workshop, debtOperations, &debtReminders, ticketOperations, &inventoryOperations, &stockPrinting,
                        &retailOperations);
    InstallmentOperations installmentOperations(workshop);
    InstallmentOperations::setQmlInstance(&installmentOperations);
    registerInstallmentActions(installmentOperations, debtOperations, &reportPrinting);
    registerReportsActions(workshop, &debtOperations);
    PrintedReports printedReports(workshop, reportPrinting, printOperations);
    PrintedReports::setQmlInstance(&printedReports);
    registerPrintedReportsActions(workshop, printedReports, &stockPrinting, &inventoryOperations, &customerOperations);
    WorkflowOrchestrator workflowOrchestrator(workshop);
    WorkflowOrchestrator::setQmlInstance(&workflowOrchestrator);
    workflowOrchestrator.install();
    addFeaturePagesToShell();

    QQmlApplicationEngine engine;
    // Qt 6.4 does not look for the application's own QML modules in the resources by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Korvanta/App/Main.qml")));

    // The start-up load reads every table, which takes seconds on a large store: it starts
    // once the splash has shown its first frame, so the window never waits on the store.
    // The splash gate follows isBootstrapped.
    QQuickWindow* window = engine.rootObjects().isEmpty()
                               ? nullptr
                               : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (window && window->isVisible()) {
        auto started = std::make_shared<bool>(false);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &workshop,
            [&workshop, started, traced = !trace.isEmpty()] {
                if (*started)
                    return;
                *started = true;
                if (traced) {
                    std::fputs("first-frame\n", stdout);
                    std::fflush(stdout);
                }
                workshop.onInit();
            },
            Qt::QueuedConnection);
    } else {
        workshop.onInit();
    }
    const int result = app.exec();
    PrintedReports::setQmlInstance(nullptr);
    TicketOperations::setQmlInstance(nullptr);
    ReceiptPrinting::setQmlInstance(nullptr);
    ReportPrinting::setQmlInstance(nullptr);
    StockPrinting::setQmlInstance(nullptr);
    PrinterSettingsOperations::setQmlInstance(nullptr);
    InventoryOperations::setQmlInstance(nullptr);
    ExpenseOperations::setQmlInstance(nullptr);
    RetailOperations::setQmlInstance(nullptr);
    CustomerOperations::setQmlInstance(nullptr);
    InstallmentOperations::setQmlInstance(nullptr);
    DebtReminders::setQmlInstance(nullptr);
    DebtOperations::setQmlInstance(nullptr);
    WorkflowOrchestrator::setQmlInstance(nullptr);
    PrintOperations::setQmlInstance(nullptr);
    WorkshopController::setQmlInstance(nullptr);
    return result;
}
