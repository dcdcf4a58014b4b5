#include "platform/qt_print_dialogs.h"

#include <QCoro/QCoroSignal>

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QInputDialog>

namespace {

// How a dialog ended. QCoro resumes a coroutine that awaits a signal through a call queued
// to the sender; a dialog that deletes itself on close is gone before that call runs, and the
// waiting print job would never go on. This object lives as long as the wait does.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    void settle(int result)
    {
        if (m_settled)
            return;
        m_settled = true;
        Q_EMIT settled(result);
    }
Q_SIGNALS:
    void settled(int result);

private:
    bool m_settled = false;
};

// Opens the dialog without blocking and waits for it to close: its result, or Rejected when
// it is destroyed before it finishes (the application closing its windows, say). The caller
// owns the dialog and deletes it after this returns.
QCoro::Task<int> runDialog(QDialog* dialog)
{
    DialogOutcome outcome;
    QObject::connect(dialog, &QDialog::finished, &outcome, &DialogOutcome::settle);
    QObject::connect(dialog, &QObject::destroyed, &outcome, [&outcome] { outcome.settle(QDialog::Rejected); });
    dialog->open();
    const int result = co_await qCoro(&outcome, &DialogOutcome::settled);
    co_return result;
}

} // namespace

QCoro::Task<std::optional<PrintDialogChoice>> QtPrintDialogs::showPrintDialog(const PrintRequest& request,
                                                                            const QString& offeredPrinterId)
{
    const QString jobName = request.jobName;
    const PrintPageFormat format = request.format;
    const QString offered = offeredPrinterId;
    // Qt starts from its own idea of the default printer; the service's answer comes first.
    // The name is set before the page: choosing a printer resets the page to its default.
    QPrinter printer(QPrinter::HighResolution);
    if (!offered.isEmpty())
        printer.setPrinterName(offered);
    printer.setDocName(jobName);
    if (format.widthPt > 0 && format.heightPt > 0) {
        const QPageSize size(QSizeF(format.widthPt, format.heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
        printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait,
                                          QMarginsF(format.marginLeftPt, format.marginTopPt, format.marginRightPt,
                                                    format.marginBottomPt),
                                          QPageLayout::Point));
    }
    // The dialog goes before the printer it edits.
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer);
    const auto release = qScopeGuard([&dialog] { delete dialog.data(); });
    dialog->setOptions(QAbstractPrintDialog::PrintToFile);
    const int result = co_await runDialog(dialog.data());
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    PrintDialogChoice choice;
    if (!printer.outputFileName().isEmpty())
        choice.outputFile = printer.outputFileName();
    else
        choice.printerId = printer.printerName();
    co_return choice;
}

QCoro::Task<std::optional<PrinterDescription>> QtPrintDialogs::pickPrinter(const QList<PrinterDescription>& printers,
                                                                           const QString& title)
{
    if (printers.isEmpty())
        co_return std::nullopt;
    const QList<PrinterDescription> list = printers;
    QStringList names;
    for (const PrinterDescription& p : list)
        names.append(p.name);
    QPointer<QInputDialog> dialog = new QInputDialog;
    const auto release = qScopeGuard([&dialog] { delete dialog.data(); });
    dialog->setWindowTitle(title);
    dialog->setLabelText(title);
    dialog->setComboBoxItems(names);
    dialog->setComboBoxEditable(false);
    const int result = co_await runDialog(dialog.data());
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    const int index = int(names.indexOf(dialog->textValue()));
    if (index < 0)
        co_return std::nullopt;
    co_return list.at(index);
}

#include "qt_print_dialogs.moc"
