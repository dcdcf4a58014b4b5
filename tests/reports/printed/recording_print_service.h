#pragma once

#include "platform/print_service.h"

#include <QCoro/QCoroTask>

#include <QtCore/QList>

#include <optional>

// The desktop printer as the print service sees it: every document it is sent is kept, and
// it offers one printer, "Office".
class RecordingPrintService final : public PrintService
{
public:
    QList<PrintRequest> printed;
    bool canListPrinters() override { return true; }
    QList<PrinterDescription> listPrinters() override
    {
        PrinterDescription office;
        office.id = QStringLiteral("office");
        office.name = QStringLiteral("Office");
        return {office};
    }
    QCoro::Task<bool> printDirect(const PrintRequest& request, const QString&) override
    {
        printed.append(request);
        co_return true;
    }
    QCoro::Task<bool> printWithDialog(const PrintRequest& request) override
    {
        printed.append(request);
        co_return true;
    }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString&) override { co_return std::nullopt; }
};
