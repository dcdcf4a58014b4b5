#pragma once

#include "platform/print_service.h"

// The system print dialog and a printer picker as Qt widgets dialogs (the application is a
// QApplication). Both open without blocking and wait for the person as long as they take.
class QtPrintDialogs final : public PrintDialogs
{
public:
    QCoro::Task<std::optional<PrintDialogChoice>> showPrintDialog(const PrintRequest& request,
                                                                  const QString& offeredPrinterId) override;
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QList<PrinterDescription>& printers,
                                                               const QString& title) override;
};
