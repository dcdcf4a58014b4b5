#pragma once

#include "platform/print_service.h"

// A computer's printing that prints nothing: it finds no printer, prints no job and picks no
// printer. `canList` is what it says when asked whether it can look for printers.
class SilentPrintService final : public PrintService
{
public:
    explicit SilentPrintService(bool canList = false) : m_canList(canList) {}

    bool canListPrinters() override { return m_canList; }
    QList<PrinterDescription> listPrinters() override { return {}; }
    QCoro::Task<bool> printDirect(const PrintRequest&, const QString&) override { co_return false; }
    QCoro::Task<bool> printWithDialog(const PrintRequest&) override { co_return false; }
    QCoro::Task<std::optional<PrinterDescription>> pickPrinter(const QString&) override { co_return std::nullopt; }

private:
    bool m_canList;
};
