#pragma once

#include "platform/print_service.h"
#include "printing/print_operations.h"
#include "printing/printer_sizes.h"
#include "support/workshop_fixture.h"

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
    QStringList offeredQueues;                // the printer each dialog opened on
    std::optional<PrinterDescription> picked;
    QStringList pickerTitles;                 // every picker opened, by its title
    QList<PrinterDescription> offeredPrinters; // what the last picker offered

    QCoro::Task<std::optional<PrintDialogChoice>> showPrintDialog(const PrintRequest& request,
                                                                  const QString& offeredPrinterId) override
    {
        ++dialogsShown;
        requests.append(request);
        offeredQueues.append(offeredPrinterId);
        if (waitFor)
            co_await qCoro(waitFor, &Gate::opened);
        // A copy: QCoro moves from any non-const lvalue given to co_return, which would
        // empty the script for the next dialog.
        std::optional<PrintDialogChoice> answer = choice;
        co_return answer;
    }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QList<PrinterDescription>& offered,
                                                               const QString& title) override
    {
        pickerTitles.append(title);
        offeredPrinters = offered;
        std::optional<PrinterDescription> answer = picked;
        co_return answer;
    }
};

// The workshop fixture with the label size codec installed as the application installs it, the
// snacks it shows recorded, and the print operations over the given service.
class PrintingFixture : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        for (const char* key : {Setting::printerLabelSizeId.key, Setting::secondaryPrinterLabelSizeId.key})
            workshop().settingCodecs().install(key, {[](const QString& text) { return QVariant(normalizePrinterLabelSize(text).id); }, {}});
        QObject::connect(controller->feedback(), &WorkshopFeedback::snackRequested,
                         [this](const QString& title, const QString& message, bool isError, const QString&) {
                             snacks.append({title, message, isError});
                         });
    }
    void TearDown() override
    {
        operations.reset();
        WorkshopFixture::TearDown();
    }
    void useService(PrintService& service)
    {
        operations = std::make_unique<PrintOperations>(workshop(), service);
    }

    struct Snack
    {
        QString title;
        QString message;
        bool isError = true;
    };

    std::unique_ptr<PrintOperations> operations;
    QList<Snack> snacks;
};
