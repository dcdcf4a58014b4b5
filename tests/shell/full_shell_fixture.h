#pragma once

#include "app/customer_actions.h"
#include "app/debt_actions.h"
#include "app/feature_pages.h"
#include "app/inspection_actions.h"
#include "app/installment_actions.h"
#include "app/inventory_actions.h"
#include "app/printed_reports_actions.h"
#include "app/receipt_print_hooks.h"
#include "app/reports_actions.h"
#include "app/retail_actions.h"
#include "app/stock_print_hooks.h"
#include "app/technician_hooks.h"
#include "app/ticket_actions.h"
#include "inventory/inventory_operations.h"
#include "platform/bluetooth_link.h"
#include "platform/print_service.h"
#include "platform/share_sheet.h"
#include "platform/url_opener.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/receipt_printing.h"
#include "printing/report_printing.h"
#include "printing/stock_printing.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/expense_operations.h"
#include "receivables/installments/installment_operations.h"
#include "reports/printed/printed_reports.h"
#include "reports/workflow/workflow_orchestrator.h"
#include "retail/engine/scan_feedback.h"
#include "shell/shell_first_run.h"
#include "retail/retail_operations.h"
#include "support/page_host.h"
#include "support/qml_loader.h"
#include "support/workshop_fixture.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <memory>

// A computer without printers: the shell's pages only ask whether there are any.
class NoPrinters final : public PrintService
{
public:
    bool canListPrinters() override { return false; }
    QList<PrinterDescription> listPrinters() override { return {}; }
    QCoro::Task<bool> printDirect(const PrintRequest&, const QString&) override { co_return false; }
    QCoro::Task<bool> printWithDialog(const PrintRequest&) override { co_return false; }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString&) override { co_return std::nullopt; }
};

// Every feature composed as the application composes them (app/main.cpp, in its order), over
// the fixture's controller; the platform parts that would reach outside (printers, Bluetooth,
// the share sheet, the browser) answer as recorded stand-ins.
struct FullComposition
{
    FullComposition(WorkshopController& workshop, const QString& sharedReceipts)
        : prints(workshop, printService),
          tickets(workshop),
          printerSettings(workshop, prints, printService, bluetooth),
          receipts(workshop, prints, printService, printerSettings, shareSheet, sharedReceipts),
          reports(workshop, prints, printerSettings),
          inventory(workshop),
          stock(workshop, prints, printerSettings, reports),
          expenses(workshop),
          retail(workshop),
          customers(workshop),
          debts(workshop),
          reminders(workshop, debts),
          installments(workshop),
          printedReports(workshop, reports, prints),
          workflow(workshop)
    {
        installTechnicianHooks(workshop);
        PrintOperations::setQmlInstance(&prints);
        TicketOperations::setQmlInstance(&tickets);
        registerTicketActions(tickets);
        PrinterSettingsOperations::setQmlInstance(&printerSettings);
        ReceiptPrinting::setQmlInstance(&receipts);
        installReceiptPrintHooks(workshop, receipts, tickets);
        ReportPrinting::setQmlInstance(&reports);
        InventoryOperations::setQmlInstance(&inventory);
        registerInventoryActions(inventory);
        StockPrinting::setQmlInstance(&stock);
        installStockPrintHooks(workshop, stock, inventory);
        ExpenseOperations::setQmlInstance(&expenses);
        scanFeedback.setSource(QUrl());
        RetailOperations::setQmlInstance(&retail);
        registerRetailActions(retail, scanFeedback, &stock);
        CustomerOperations::setQmlInstance(&customers);
        registerCustomerActions(customers, tickets, &reports, urlOpener);
        DebtOperations::setQmlInstance(&debts);
        DebtReminders::setQmlInstance(&reminders);
        registerDebtActions(workshop, debts, &reminders, tickets, &inventory, &stock, &retail);
        InstallmentOperations::setQmlInstance(&installments);
        registerInstallmentActions(installments, debts, &reports);
        registerReportsActions(workshop, &debts);
        PrintedReports::setQmlInstance(&printedReports);
        registerPrintedReportsActions(workshop, printedReports, &stock, &inventory, &customers);
        WorkflowOrchestrator::setQmlInstance(&workflow);
        workflow.install();
        addFeaturePagesToShell();
        registerInspectionActions();
    }
    ~FullComposition()
    {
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
    }

    NoPrinters printService;
    RecordingBluetoothLink bluetooth;
    RecordingShareSheet shareSheet;
    RecordingUrlOpener urlOpener;
    ScanFeedback scanFeedback;
    PrintOperations prints;
    TicketOperations tickets;
    PrinterSettingsOperations printerSettings;
    ReceiptPrinting receipts;
    ReportPrinting reports;
    InventoryOperations inventory;
    StockPrinting stock;
    ExpenseOperations expenses;
    RetailOperations retail;
    CustomerOperations customers;
    DebtOperations debts;
    DebtReminders reminders;
    InstallmentOperations installments;
    PrintedReports printedReports;
    WorkflowOrchestrator workflow;
};

// The main shell with every feature in it, on a page stack as the root view has it (without
// its slides), over a started controller and a real store.
class FullShellFixture : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        prepareShellFirstRun(workshop());
        composition = std::make_unique<FullComposition>(workshop(), path(QStringLiteral("shared-receipts")));
    }
    void TearDown() override
    {
        loader.reset();
        // As the application quits: the controller's closing hooks reach into the features.
        workshop().onClose();
        composition.reset();
        WorkshopFixture::TearDown();
    }

    bool showShell(int width = 1500, int height = 900)
    {
        startUp();
        loader = std::make_unique<QmlLoader>();
        root = loader->loadText(stackHost("qrc:/Korvanta/Shell/MainShell.qml"), {}, width, height);
        if (!root)
            return false;
        loader->window()->requestActivate();
        settle();
        return top() != nullptr;
    }
    void settle() { loader->settle(); }

    QObject* stack() const { return root->findChild<QObject*>(QStringLiteral("stack")); }
    int depth() const { return stack()->property("depth").toInt(); }
    QQuickItem* top() const { return qvariant_cast<QQuickItem*>(stack()->property("currentItem")); }
    QQuickItem* find(const QString& name) const { return loader->find(name); }
    QString headerTitle() const
    {
        QQuickItem* title = find(QStringLiteral("headerTitle"));
        return title ? title->property("text").toString() : QString();
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(loader->window(), Qt::Key(key), modifiers);
        settle();
    }

    std::unique_ptr<FullComposition> composition;
    std::unique_ptr<QmlLoader> loader;
    QObject* root = nullptr;
};
