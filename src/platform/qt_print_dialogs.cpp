#include "platform/qt_print_dialogs.h"

#include <QCoro/QCoroSignal>

#include <QtCore/QPointer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QInputDialog>

QCoro::Task<std::optional<PrintDialogChoice>> QtPrintDialogs::showPrintDialog(const PrintRequest& request)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.jobName);
    const PrintPageFormat& f = request.format;
    if (f.widthPt > 0 && f.heightPt > 0) {
        const QPageSize size(QSizeF(f.widthPt, f.heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
        printer->setPageLayout(QPageLayout(size, QPageLayout::Portrait,
                                           QMarginsF(f.marginLeftPt, f.marginTopPt, f.marginRightPt, f.marginBottomPt),
                                           QPageLayout::Point));
    }
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    PrintDialogChoice choice;
    if (!printer->outputFileName().isEmpty())
        choice.outputFile = printer->outputFileName();
    else
        choice.printerId = printer->printerName();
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
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setLabelText(title);
    dialog->setComboBoxItems(names);
    dialog->setComboBoxEditable(false);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    const int index = int(names.indexOf(dialog->textValue()));
    if (index < 0)
        co_return std::nullopt;
    co_return list.at(index);
}
