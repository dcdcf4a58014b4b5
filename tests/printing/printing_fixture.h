#pragma once

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/print_service.h"
#include "platform/timer.h"
#include "printing/print_operations.h"
#include "printing/printer_sizes.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

#include <QCoro/QCoroSignal>

#include <QtCore/QObject>

#include <memory>

// Opens when the test says so: a step that waits for a person or a printer.
class Gate : public QObject
{
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The print dialog and picker as a test scripts them: each dialog answers with the next
// choice (none: closed without printing), at once or when its gate opens.
class ScriptedPrintDialogs final : public PrintDialogs
{
public:
    std::optional<PrintDialogChoice> choice;
    Gate* waitFor = nullptr;
    int dialogsShown = 0;
    QList<PrintRequest> requests;
    std::optional<PrinterDescription> picked;

    QCoro::Task<std::optional<PrintDialogChoice>> showPrintDialog(const PrintRequest& request) override
    {
        ++dialogsShown;
        requests.append(request);
        if (waitFor)
            co_await qCoro(waitFor, &Gate::opened);
        // A copy: QCoro moves from any non-const lvalue given to co_return, which would
        // empty the script for the next dialog.
        std::optional<PrintDialogChoice> answer = choice;
        co_return answer;
    }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QList<PrinterDescription>&) override
    {
        std::optional<PrinterDescription> answer = picked;
        co_return answer;
    }
};

// A controller over a real store in a temporary folder, timers fired by hand, the label
// size hook installed as the application installs it, and the print operations over the
// given service.
class PrintingFixture : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        TimerFactory::setInstance(&timers);
        WorkshopEnvironment environment;
        environment.keyStore = &keyStore;
        environment.timers = &timers;
        environment.device = &device;
        environment.fileExists = [](const QString&) { return false; };
        controller = std::make_unique<WorkshopController>(environment);
        controller->hooks().normalizePrinterLabelSize = [](const QString& text) {
            return normalizePrinterLabelSize(text).id;
        };
        WorkshopController::setQmlInstance(controller.get());
        QObject::connect(controller.get(), &WorkshopController::snackRequested,
                         [this](const QString& title, const QString& message, bool isError, const QString&) {
                             snacks.append({title, message, isError});
                         });
    }
    void TearDown() override
    {
        operations.reset();
        WorkshopController::setQmlInstance(nullptr);
        controller.reset();
        TimerFactory::setInstance(nullptr);
        TempFolderTest::TearDown();
    }
    void useService(PrintService& service)
    {
        operations = std::make_unique<PrintOperations>(*controller, service);
    }
    WorkshopController& workshop() { return *controller; }
    QHash<QString, QString> storedSettings() { return AppDatabase::instance().getSettings(); }

    struct Snack
    {
        QString title;
        QString message;
        bool isError = true;
    };

    ManualClock clock;
    ManualTimerFactory timers;
    InMemoryKeyStore keyStore;
    FixedDeviceInfo device;
    std::unique_ptr<WorkshopController> controller;
    std::unique_ptr<PrintOperations> operations;
    QList<Snack> snacks;
};
