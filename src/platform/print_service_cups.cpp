#include "platform/print_service.h"

#include <cups/cups.h>

#include <QtCore/QDebug>
#include <QtCore/QFile>

#include <stdexcept>

namespace {

QString option(const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// A queue name as jobs take it: Qt names an instance "queue/instance", and an instance is
// only a set of options on its queue.
QByteArray queueOf(const QString& printerId)
{
    return printerId.section(QLatin1Char('/'), 0, 0).trimmed().toUtf8();
}

// Why the queue cannot print a job now; empty when it can.
QString refusalOf(const QByteArray& queue)
{
    // A blank name would ask for the default queue, which is not what was chosen.
    if (queue.isEmpty())
        return QStringLiteral("no queue was named");
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        return QStringLiteral("the queue does not exist (%1)").arg(QString::fromUtf8(cupsLastErrorString()));
    const QString state = option(*dest, "printer-state");
    const QString accepting = option(*dest, "printer-is-accepting-jobs");
    cupsFreeDests(1, dest);
    // A stopped queue (IPP printer-state 5) still takes jobs and holds them: the receipt
    // would be reported as printed while nothing comes out of the printer.
    if (state == QLatin1String("5"))
        return QStringLiteral("the queue is stopped");
    if (accepting == QLatin1String("false"))
        return QStringLiteral("the queue does not accept jobs");
    return {};
}

} // namespace

CupsPrintService::CupsPrintService(std::shared_ptr<PrintDialogs> dialogs) : m_dialogs(std::move(dialogs)) {}

bool CupsPrintService::canListPrinters()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

QList<PrinterDescription> CupsPrintService::listPrinters()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // An empty answer is an error only when the scheduler said so; no queues is a list too.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        const QString error = QString::fromUtf8(cupsLastErrorString());
        throw std::runtime_error(("The print service could not list printers: " + error).toStdString());
    }
    QList<PrinterDescription> printers;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance)
            continue;  // instances are option sets of one queue, not printers of their own
        PrinterDescription printer;
        printer.id = QString::fromUtf8(dest.name);
        const QString info = option(dest, "printer-info").trimmed();
        printer.name = info.isEmpty() ? printer.id : info;
        printer.model = option(dest, "printer-make-and-model");
        printer.location = option(dest, "printer-location");
        printer.isDefault = dest.is_default != 0;
        // IPP printer-state 5 is "stopped"; a queue that refuses jobs cannot print either.
        printer.isAvailable = option(dest, "printer-state") != QLatin1String("5")
            && option(dest, "printer-is-accepting-jobs") != QLatin1String("false");
        printers.append(printer);
    }
    cupsFreeDests(count, dests);
    return printers;
}

QString CupsPrintService::defaultQueue()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return {};
    const QString name = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

int CupsPrintService::submitPdf(const QByteArray& pdf, const QString& jobName, const QString& queue)
{
    const QByteArray name = queueOf(queue);
    const QByteArray title = jobName.toUtf8();
    if (const QString refusal = refusalOf(name); !refusal.isEmpty()) {
        qWarning().noquote() << "The print service cannot print on" << queue << ":" << refusal;
        return 0;
    }
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job <= 0) {
        qWarning().noquote() << "The print service refused a job for" << queue << ":" << cupsLastErrorString();
        return 0;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        qWarning().noquote() << "The print service did not take the document:" << cupsLastErrorString();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return 0;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK) {
        qWarning().noquote() << "The print service did not finish the document:" << cupsLastErrorString();
        return 0;
    }
    return job;
}

QCoro::Task<bool> CupsPrintService::printDirect(const PrintRequest& request, const QString& printerId)
{
    co_return submitPdf(request.pdf, request.jobName, printerId) > 0;
}

QCoro::Task<bool> CupsPrintService::printWithDialog(const PrintRequest& request)
{
    const PrintRequest copy = request;  // the caller's request may be gone when the dialog closes
    const std::optional<PrintDialogChoice> choice = co_await m_dialogs->showPrintDialog(copy, defaultQueue());
    if (!choice)
        co_return false;
    if (!choice->outputFile.isEmpty()) {
        QFile file(choice->outputFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            co_return false;
        co_return file.write(copy.pdf) == copy.pdf.size();
    }
    co_return submitPdf(copy.pdf, copy.jobName, choice->printerId) > 0;
}

QCoro::Task<std::optional<PrinterDescription>> CupsPrintService::pickPrinter(const QString& title)
{
    QList<PrinterDescription> printers;
    try {
        printers = listPrinters();
    } catch (const std::exception& e) {
        qWarning() << e.what();
        co_return std::nullopt;
    }
    co_return co_await m_dialogs->pickPrinter(printers, title);
}
