/*
 * Carries a print job from the choice of printer and paper to the message that reports its
 * outcome. A job opens a role scope, which waits for its turn and fills m_job with the sizes to
 * print with; the size getters and the printer lookup read m_job, so they belong inside that
 * scope. The PDF and image paths then build their content, offer a preview, and meet in
 * sendToPrinter, which tries the chosen printer directly and turns to the system dialog when that
 * does not work out. The coroutines here wait on signals, so other code on the event loop runs
 * between their steps. Scanned printers are kept as QML-ready rows, converted to
 * PrinterDescription when one is looked up.
 */
#include "printing/print_operations.h"

#include "core/qml_singleton.h"
#include "core/settings_values.h"

using namespace SettingsValues;
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "platform/timer.h"
#include "printing/image_pdf.h"
#include "printing/print_preview_dialog_state.h"
#include "printing/report_pdf.h"

#include <QtCore/QBuffer>
#include <QtCore/QMetaMethod>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtQml/QJSEngine>

#include <algorithm>
#include <memory>

// printerFromMap reads these same keys back, so a key renamed on one side only would quietly yield
// an empty field. The printer's id travels under "url".
QVariantMap printerListRow(const PrinterDescription& p)
{
    return {{QStringLiteral("url"), p.id},
            {QStringLiteral("name"), p.name},
            {QStringLiteral("model"), p.model},
            {QStringLiteral("location"), p.location},
            {QStringLiteral("isDefault"), p.isDefault},
            {QStringLiteral("isAvailable"), p.isAvailable}};
}

namespace {

// Keys missing from the row become empty strings or false, not errors.
PrinterDescription printerFromMap(const QVariantMap& m)
{
    PrinterDescription p;
    p.id = m.value(QStringLiteral("url")).toString();
    p.name = m.value(QStringLiteral("name")).toString();
    p.model = m.value(QStringLiteral("model")).toString();
    p.location = m.value(QStringLiteral("location")).toString();
    p.isDefault = m.value(QStringLiteral("isDefault")).toBool();
    // A row that does not mention availability counts as available.
    p.isAvailable = m.value(QStringLiteral("isAvailable"), true).toBool();
    return p;
}

QVariantList printersToList(const QList<PrinterDescription>& printers)
{
    QVariantList list;
    for (const PrinterDescription& p : printers)
        list.append(printerListRow(p));
    return list;
}

// Settles once: with the direct print's answer, or with none when the wait ran out first.
class BoundedAnswer : public QObject
{
    Q_OBJECT
public:
    bool settled = false;
    // Stays empty when the wait ran out and also when the print threw; error tells those two
    // apart.
    std::optional<bool> result;
    std::exception_ptr error;
    // The flag goes up before the signal, so whatever the signal wakes already sees the answer as
    // settled.
    void settle() { settled = true; Q_EMIT done(); }
Q_SIGNALS:
    void done();
};

// Started by printDirectWithin without being awaited, so it can outlive the wait. The arguments
// are taken by value for that reason, and the QPointer turns null once the waiter has dropped its
// answer. An outcome that comes after settling is discarded.
QCoro::Task<void> runInto(QCoro::Task<bool> task, QPointer<BoundedAnswer> answer)
{
    try {
        const bool ok = co_await std::move(task);
        if (answer && !answer->settled) {
            answer->result = ok;
            answer->settle();
        }
    } catch (...) {
        if (answer && !answer->settled) {
            // No caller awaits this task, so the exception is stored here for printDirectWithin to
            // rethrow.
            answer->error = std::current_exception();
            answer->settle();
        }
    }
}

} // namespace

PrintOperations::PrintOperations(WorkshopController& workshop, PrintService& service, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_service(service)
{
}

PrintOperations::~PrintOperations() = default;

void PrintOperations::setQmlInstance(PrintOperations* operations)
{
    QmlSingletonSlot<PrintOperations>::install(operations);
}

PrintOperations* PrintOperations::qmlInstance()
{
    return QmlSingletonSlot<PrintOperations>::installed();
}

PrintOperations* PrintOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<PrintOperations>::forEngine("PrintOps");
}

void PrintOperations::setPrintingJobName(const QString& name)
{
    // QString treats null and empty as equal, but isPrinting() tests for null. Without the second
    // comparison, going from no job (null) to a job with an empty name would be skipped and
    // isPrinting would stay false.
    if (name == m_printingJobName && name.isNull() == m_printingJobName.isNull())
        return;
    m_printingJobName = name;
    Q_EMIT printingChanged();
}

// --- sizes -----------------------------------------------------------------------------------

bool PrintOperations::secondaryPrinterHandles(const QString& role) const
{
    // The stored role and the requested one both go through normalizePrinterRole, so they are
    // compared in the same form.
    return m_workshop.settings().printing().secondaryPrinterEnabled()
        && normalizePrinterRole(m_workshop.settings().printing().secondaryPrinterRole()) == normalizePrinterRole(role);
}

// The override that enterScope stored wins; with none, the primary printer's setting applies. The
// result is normalized in both cases.
int PrintOperations::effectivePrinterPaperWidthMm() const
{
    const auto& override = m_job.paperWidthOverrideMm;
    return normalizePrinterPaperWidthMm(override ? *override : m_workshop.settings().printing().printerPaperWidthMm());
}

bool PrintOperations::usesDocumentPrinterPaper() const
{
    return isDocumentPaper(effectivePrinterPaperWidthMm());
}

const PrinterLabelSizePreset& PrintOperations::effectivePrinterLabelSize() const
{
    const auto& override = m_job.labelSizeOverrideId;
    return printerLabelSizeById(override ? *override : m_workshop.settings().printing().printerLabelSizeId());
}

int PrintOperations::printRasterWidthPx() const
{
    // The leading :: reaches the free function of the same name; unqualified, the name would find
    // this member, which takes no arguments.
    return ::printRasterWidthPx(effectivePrinterPaperWidthMm());
}

// --- the scope -------------------------------------------------------------------------------

PrintJobFields PrintOperations::enterScope(const QString& role)
{
    // Copied before anything changes, because leaveScope puts the whole struct back.
    const PrintJobFields saved = m_job;
    const bool secondary = secondaryPrinterHandles(role);
    m_job.roleScopeActive = true;
    m_job.usesSecondaryPrinter = secondary;
    if (secondary) {
        m_job.paperWidthOverrideMm = normalizePrinterPaperWidthMm(m_workshop.settings().printing().secondaryPrinterPaperWidthMm());
        m_job.labelSizeOverrideId = normalizePrinterLabelSize(m_workshop.settings().printing().secondaryPrinterLabelSizeId()).id;
    } else {
        // Cleared, not left alone: an override already in m_job would otherwise give a
        // primary-printer job the wrong sizes.
        m_job.paperWidthOverrideMm.reset();
        m_job.labelSizeOverrideId.reset();
    }
    return saved;
}

void PrintOperations::leaveScope(const PrintJobFields& saved)
{
    m_job = saved;
}

// Lets jobs through in arrival order. Say A finds no job running and goes on at once, then B and C
// arrive and queue. When A ends, B is woken while m_jobRunning stays true, so a job D arriving
// before B resumes queues behind C and does not slip in.
QCoro::Task<void> PrintOperations::waitForTurn()
{
    if (!m_jobRunning) {
        m_jobRunning = true;
        co_return;
    }
    // Deleted later: the turn is granted from inside its own signal, which resumes this job.
    auto* turn = new PrintTurn;
    // The queued function holds a weak pointer, so waking a turn that no longer exists does
    // nothing.
    QPointer<PrintTurn> handle(turn);
    m_waiting.push_back([handle] {
        if (handle)
            Q_EMIT handle->granted();
    });
    // m_jobRunning is not set after this wait: the job that handed over the turn left it true.
    co_await qCoro(turn, &PrintTurn::granted);
    turn->deleteLater();
}

void PrintOperations::releaseTurn()
{
    if (m_waiting.empty()) {
        // The flag falls only when nobody waits. Clearing it during a handover would let a newly
        // arriving job start beside the one being woken.
        m_jobRunning = false;
        return;
    }
    // The turn passes straight to the next job, on the next turn of the event loop, so the
    // ending job finishes its own steps first.
    std::function<void()> next = std::move(m_waiting.front());
    m_waiting.pop_front();
    // With this object as the context, Qt drops the queued call if the object is destroyed first.
    QMetaObject::invokeMethod(this, std::move(next), Qt::QueuedConnection);
}

// --- printers --------------------------------------------------------------------------------

void PrintOperations::setBluetoothPrinterRows(const QVariantList& rows)
{
    if (m_bluetoothPrinterRows == rows)
        return;
    m_bluetoothPrinterRows = rows;
    Q_EMIT listedPrintersChanged();
}

void PrintOperations::setDesktopPrinterRows(const QVariantList& rows)
{
    if (m_desktopPrinterRows == rows)
        return;
    m_desktopPrinterRows = rows;
    Q_EMIT listedPrintersChanged();
}

// Both scan flags announce themselves through the one scanningChanged signal, so a listener has to
// read both to learn which one moved.
void PrintOperations::setIsScanningPrinters(bool scanning)
{
    if (m_isScanningPrinters == scanning)
        return;
    m_isScanningPrinters = scanning;
    Q_EMIT scanningChanged();
}

void PrintOperations::setIsScanningDesktopPrinters(bool scanning)
{
    if (m_isScanningDesktopPrinters == scanning)
        return;
    m_isScanningDesktopPrinters = scanning;
    Q_EMIT scanningChanged();
}

QList<PrinterDescription> PrintOperations::desktopPrinters() const
{
    QList<PrinterDescription> printers;
    for (const QVariant& v : m_desktopPrinterRows)
        printers.append(printerFromMap(v.toMap()));
    return printers;
}

// An identifier of blanks only counts as no choice, in line with the trimming in
// resolveSelectedDesktopPrinter.
bool PrintOperations::hasSelectedDesktopUsbPrinter(bool secondary) const
{
    const QString& id = secondary ? m_workshop.settings().printing().secondarySelectedDesktopPrinterUrl() : m_workshop.settings().printing().selectedDesktopPrinterUrl();
    return !id.trimmed().isEmpty();
}

// The identifier is tried against the whole list before any name is. With id "A" and name "Front"
// wanted, a list of {B, "Front"} and {A, "Desk"} gives A, although B comes first and carries the
// name; without A in the list, B is returned.
std::optional<PrinterDescription> PrintOperations::findDesktopPrinter(const QString& name,
                                                                      const QList<PrinterDescription>& printers,
                                                                      const QString& id)
{
    for (const PrinterDescription& p : printers)
        if (p.id == id)
            return p;
    const QString wanted = name.trimmed();
    // With an empty name the search stops at the identifier, or else it would match the first
    // printer that has no name.
    if (!wanted.isEmpty())
        for (const PrinterDescription& p : printers)
            if (p.name.trimmed() == wanted)
                return p;
    return std::nullopt;
}

std::optional<PrinterDescription> PrintOperations::resolveSelectedDesktopPrinter(bool secondary)
{
    const QString id = (secondary ? m_workshop.settings().printing().secondarySelectedDesktopPrinterUrl() : m_workshop.settings().printing().selectedDesktopPrinterUrl())
                           .trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const QString name = secondary ? m_workshop.settings().printing().secondarySelectedDesktopPrinterName() : m_workshop.settings().printing().selectedDesktopPrinterName();
    // The rows of the last scan are tried first; the service is asked for a fresh list only when
    // they hold no match.
    if (auto found = findDesktopPrinter(name, desktopPrinters(), id))
        return found;
    const QList<PrinterDescription> listed = m_service.listPrinters();
    // Stored before the search below, so that selectDesktopPrinter finds the printer already among
    // the rows and does not add it a second time.
    setDesktopPrinterRows(printersToList(listed));
    if (auto found = findDesktopPrinter(name, listed, id)) {
        // A printer found under another name than the stored one, such as one renamed since it was
        // chosen, has its choice written again with the current name.
        if (found->name != name) {
            if (secondary)
                selectSecondaryDesktopPrinter(*found);
            else
                selectDesktopPrinter(*found);
        }
        return found;
    }
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                         m_workshop.tr(QStringLiteral("الطابعة المحددة غير متاحة حالياً، أعد الفحص واختر طابعة أخرى"),
                                       QStringLiteral("Selected printer is not available, rescan and choose another printer")),
                         false);
    // In both print paths, none here makes sendToPrinter go straight to the system dialog.
    return std::nullopt;
}

std::optional<PrinterDescription> PrintOperations::resolveActiveDesktopPrinterForPrint()
{
    // Reflects what enterScope decided for the running job, so the call belongs inside the scope.
    const bool secondary = m_job.usesSecondaryPrinter;
    if (!hasSelectedDesktopUsbPrinter(secondary))
        return std::nullopt;
    return resolveSelectedDesktopPrinter(secondary);
}

void PrintOperations::writePrinterChoice(bool secondary, const QString& id, const QString& name)
{
    // A writer that has been set replaces the settings write entirely; nothing is saved below.
    if (m_storePrinterChoice) {
        m_storePrinterChoice(secondary, id, name);
        return;
    }
    // Both rows in one transaction: a name without its identifier would point at nothing.
    // Printer choices stay with this installation, so the data version is left alone.
    const SettingSave keep(SettingSave::KeepDataVersion);
    if (secondary) {
        m_workshop.saveSettings({m_workshop.settingChange(Setting::secondarySelectedDesktopPrinterUrl, id),
                                 m_workshop.settingChange(Setting::secondarySelectedDesktopPrinterName, name)},
                                keep);
    } else {
        m_workshop.saveSettings({m_workshop.settingChange(Setting::selectedDesktopPrinterUrl, id),
                                 m_workshop.settingChange(Setting::selectedDesktopPrinterName, name)},
                                keep);
    }
}

// Saves the choice, then makes sure the list can show it: a printer whose id is in no row is put
// at the head.
void PrintOperations::selectDesktopPrinter(const PrinterDescription& printer)
{
    writePrinterChoice(false, printer.id, printer.name);
    const QList<PrinterDescription> listed = desktopPrinters();
    if (std::none_of(listed.begin(), listed.end(), [&](const PrinterDescription& p) { return p.id == printer.id; })) {
        QVariantList list = m_desktopPrinterRows;
        list.prepend(printerListRow(printer));
        setDesktopPrinterRows(list);
    }
}

// Works as selectDesktopPrinter does, on the secondary choice. Both choices share the same list of
// rows.
void PrintOperations::selectSecondaryDesktopPrinter(const PrinterDescription& printer)
{
    writePrinterChoice(true, printer.id, printer.name);
    const QList<PrinterDescription> listed = desktopPrinters();
    if (std::none_of(listed.begin(), listed.end(), [&](const PrinterDescription& p) { return p.id == printer.id; })) {
        QVariantList list = m_desktopPrinterRows;
        list.prepend(printerListRow(printer));
        setDesktopPrinterRows(list);
    }
}

// --- sending ---------------------------------------------------------------------------------

QCoro::Task<std::optional<bool>> PrintOperations::printDirectWithin(PrintRequest request, QString printerId)
{
    // Owned by this coroutine and destroyed when it returns. From then on the QPointer copies held
    // by runInto and the timer are null, which makes a late answer harmless to them.
    auto answer = std::make_unique<BoundedAnswer>();
    QPointer<BoundedAnswer> handle(answer.get());
    // Deliberately not awaited: the print carries on by itself even after the wait below gives up.
    runInto(m_service.printDirect(request, printerId), handle);
    // The service may have answered before the call returned. Its done signal has then already
    // gone out, and waiting for it now would never end.
    if (!answer->settled) {
        // Settling here leaves both result and error empty, which is how a wait of 25 seconds
        // without an answer reaches the caller as none.
        std::unique_ptr<Timer> bound = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [handle] {
            if (handle && !handle->settled)
                handle->settle();
        });
        bound->start(kPrintServiceWaitMs);
        co_await qCoro(answer.get(), &BoundedAnswer::done);
    }
    if (answer->error)
        std::rethrow_exception(answer->error);
    co_return answer->result;
}

// The direct attempt has four ends: true reports success; false goes on to the dialog; an
// exception is logged and also goes on to the dialog; no answer in time stops with a notice.
// Without a printer the dialog opens at once.
QCoro::Task<void> PrintOperations::sendToPrinter(PrintRequest request, std::optional<PrinterDescription> printer,
                                                 QString doneText, QString directFailureLog)
{
    const QString done = m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done"));
    const QString error = m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    if (printer) {
        std::optional<bool> direct;
        // After an exception direct is empty too, just as after a timeout. This flag keeps the two
        // apart, so that an error still leads to the dialog.
        bool failedWithError = false;
        try {
            direct = co_await printDirectWithin(request, printer->id);
        } catch (const std::exception& e) {
            failedWithError = true;
            qWarning().noquote() << directFailureLog + request.jobName + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        if (!failedWithError && !direct) {
            // The service may still print what it did not confirm: opening the dialog now
            // could print the same document twice, so the person checks the printer first.
            m_workshop.showSnack(m_workshop.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 m_workshop.tr(QStringLiteral("لم تؤكد الطابعة استلام المهمة في الوقت المحدد. تحقق منها قبل إعادة الطباعة."),
                                               QStringLiteral("The printer did not confirm the job in time. Check it before printing again.")));
            co_return;
        }
        if (direct && *direct) {
            m_workshop.showSnack(done, doneText, false);
            co_return;
        }
    }
    // The dialog waits for the person as long as they take: a bound here would report a
    // failure while the dialog is still open.
    const bool printed = co_await m_service.printWithDialog(request);
    if (printed)
        m_workshop.showSnack(done, doneText, false);
    else
        m_workshop.showSnack(error, m_workshop.tr(QStringLiteral("فشلت الطباعة أو انتهت مهلة نافذة الطباعة"),
                                                  QStringLiteral("Print failed or timed out")));
}

QCoro::Task<bool> PrintOperations::printPdfViaSystemDialog(PdfBuilder builder, QString jobName, QString doneAr,
                                                           QString doneEn, double paperWidthMm, double paperHeightMm)
{
    // Set before the PDF is built, so the pages show the job as printing through the build, the
    // preview and the sending. The earlier name returns on every way out.
    const PrintingJobName printing(*this, jobName);
    try {
        const QByteArray pdf = co_await builder();
        // A cancelled preview counts as handled: false would make the caller print its image
        // instead. Height comes before width in this call, the reverse of this method's own
        // parameters, and both are doubles, so a mix-up would compile.
        if (!co_await confirmPdfPrintPreview(jobName, pdf, paperHeightMm, paperWidthMm))
            co_return true;
        // The last field is true for widths below 148 mm: 80 gives true, 148 gives false.
        PrintRequest request{pdf, jobName, systemPrintPageFormatForPaperWidthMm(paperWidthMm), paperWidthMm < 148};
        // Looked up after the preview, so a cancelled job neither queries the service nor shows
        // the notice about a missing printer.
        const std::optional<PrinterDescription> printer = resolveActiveDesktopPrinterForPrint();
        co_await sendToPrinter(request, printer, m_workshop.tr(doneAr, doneEn),
                               QStringLiteral("Direct desktop print failed for "));
        co_return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("PDF print path failed for ") + jobName + QStringLiteral(": ")
                                    + QString::fromUtf8(e.what());
        // Logged but not shown, because the caller is expected to answer false with its own
        // fallback.
        co_return false;
    }
}

QCoro::Task<bool> PrintOperations::printImageOnDesktopUsb(ImageBuilder builder, QString failedAr, QString failedEn,
                                                          QString jobName, QString doneAr, QString doneEn,
                                                          double paperHeightMm, double paperWidthMm)
{
    const QString errorTitle = m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    const PrintingJobName printing(*this, jobName);
    try {
        std::optional<PrinterDescription> printer;
        const bool secondary = m_job.usesSecondaryPrinter;
        if (hasSelectedDesktopUsbPrinter(secondary)) {
            // A failed lookup does not end the job: printer stays empty and the image goes to the
            // system dialog.
            try {
                printer = resolveSelectedDesktopPrinter(secondary);
            } catch (const std::exception& e) {
                qWarning().noquote() << "Desktop printer could not be resolved:" << e.what();
            }
        }
        std::optional<QImage> image = co_await builder();
        // An empty optional and a null image are the same failure. It has been reported on screen,
        // so the job still counts as handled.
        if (!image || image->isNull()) {
            m_workshop.showSnack(errorTitle, m_workshop.tr(failedAr, failedEn));
            co_return true;
        }
        const double width = paperWidthMm > 0 ? paperWidthMm : effectivePrinterPaperWidthMm();
        // Only a roll without a fixed height is prepared as a receipt: 80 mm wide with height 0
        // is, while 80 by 40 mm or a 210 mm page stays as built. This comes before the preview, so
        // the person sees the image that will be sent.
        if (width < 148 && !(paperHeightMm > 0))
            *image = prepareDesktopThermalReceiptImage(*image, width);
        if (!co_await confirmPrintPreview(*image, jobName, paperHeightMm, width))
            co_return true;
        // The PDF and the page format are derived from the same image, height and width; changing
        // one call alone would let the page and its content disagree.
        PrintRequest request{buildImagePdf(*image, paperHeightMm, width), jobName,
                             systemPrintPageFormatForImage(*image, paperHeightMm, width), false};
        co_await sendToPrinter(request, printer, m_workshop.tr(doneAr, doneEn),
                               QStringLiteral("Direct desktop image print failed for "));
    } catch (const std::exception& e) {
        m_workshop.showSnack(errorTitle, m_workshop.tr(failedAr, failedEn) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    co_return true;
}

// --- previews --------------------------------------------------------------------------------

namespace {

QString sendAsLine(const WorkshopController& w, const QString& label, double widthMm, bool asLabel)
{
    // Width is decided first, so paper of 148 mm or more is described as pages even when asLabel
    // is true.
    if (widthMm >= 148)
        return w.tr(QStringLiteral("سيتم إرسالها كصفحات %1"), QStringLiteral("Will be sent as %1 pages")).arg(label);
    if (asLabel)
        return w.tr(QStringLiteral("سيتم إرسالها كملصق %1"), QStringLiteral("Will be sent as %1 label")).arg(label);
    return w.tr(QStringLiteral("سيتم إرسالها كمقاس حراري %1"), QStringLiteral("Will be sent as %1 thermal paper")).arg(label);
}

PrintPreviewDialogState::Texts previewTexts(const WorkshopController& w, const QString& jobName, double widthMm,
                                            double heightMm, bool asLabel)
{
    const QString label = printPreviewPaperLabel(widthMm, heightMm);
    // These strings fill Texts by position, so their order has to follow its members.
    return {w.tr(QStringLiteral("معاينة قبل الطباعة"), QStringLiteral("Preview before printing")),
            jobName,
            label,
            sendAsLine(w, label, widthMm, asLabel),
            w.tr(QStringLiteral("راجع التفاصيل والمقاس قبل إرسال الطلب للطابعة."),
                 QStringLiteral("Review the details and size before sending to the printer.")),
            w.tr(QStringLiteral("إلغاء"), QStringLiteral("Cancel")),
            w.tr(QStringLiteral("طباعة"), QStringLiteral("Print"))};
}

} // namespace

// Takes over the state from the caller and schedules its deletion on every way out.
QCoro::Task<bool> PrintOperations::showPreview(PrintPreviewDialogState* state)
{
    // Deleted later, not here: the answer arrives while the dialog that reads the state is
    // still closing, and its own deletion was queued first.
    const auto release = qScopeGuard([state] { state->deleteLater(); });
    Q_EMIT previewRequested(state);
    // A slot may answer while the signal above is still being emitted. The answered signal would
    // then be past, and waiting for it would hang the job.
    if (state->isAnswered())
        co_return state->answeredPrint();
    const bool print = co_await qCoro(state, &PrintPreviewDialogState::answered);
    co_return print;
}

QCoro::Task<bool> PrintOperations::confirmPrintPreview(QImage image, QString jobName, double paperHeightMm,
                                                       double paperWidthMm)
{
    // With previews switched off, or nobody connected to show one, the answer is yes at once.
    // Without the connection check the job would wait for an answer that no one can give.
    if (!m_workshop.settings().printing().printPreviewBeforePrint()
        || !isSignalConnected(QMetaMethod::fromSignal(&PrintOperations::previewRequested)))
        co_return true;
    const double width = paperWidthMm > 0 ? paperWidthMm : effectivePrinterPaperWidthMm();
    // A given height marks the paper as a label; a width of 148 mm or more marks it as a document
    // page.
    auto* state = new PrintPreviewDialogState(previewTexts(m_workshop, jobName, width, paperHeightMm, paperHeightMm > 0),
                                              image, width >= 148);
    co_return co_await showPreview(state);
}

QCoro::Task<bool> PrintOperations::confirmPdfPrintPreview(QString jobName, QByteArray pdf, double paperHeightMm,
                                                          double paperWidthMm)
{
    if (!m_workshop.settings().printing().printPreviewBeforePrint()
        || !isSignalConnected(QMetaMethod::fromSignal(&PrintOperations::previewRequested)))
        co_return true;
    const double width = paperWidthMm > 0 ? paperWidthMm : effectivePrinterPaperWidthMm();
    // The PDF path names labels as thermal paper too: the PDF is sent as it was built.
    auto* state = new PrintPreviewDialogState(previewTexts(m_workshop, jobName, width, paperHeightMm, false), pdf,
                                              width >= 148, width, paperHeightMm);
    co_return co_await showPreview(state);
}

QCoro::Task<bool> PrintOperations::confirmPrintPreviewFromBuilder(ImageBuilder builder, QString failedAr,
                                                                  QString failedEn, QString jobName,
                                                                  double paperHeightMm, double paperWidthMm)
{
    // Checked before the builder runs, so no image is made when there is no preview to show it in.
    if (!m_workshop.settings().printing().printPreviewBeforePrint())
        co_return true;
    const std::optional<QImage> image = co_await builder();
    if (!image || image->isNull()) {
        m_workshop.showSnack(m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")), m_workshop.tr(failedAr, failedEn));
        // The failure has already been shown. The caller gets the same false as for a cancelled
        // preview, and either way should not print.
        co_return false;
    }
    co_return co_await confirmPrintPreview(*image, jobName, paperHeightMm, paperWidthMm);
}

QCoro::Task<bool> PrintOperations::printNativeReportPdfForDocumentPaper(QString jobName, QString reportText,
                                                                        QString doneAr, QString doneEn)
{
    const int paper = effectivePrinterPaperWidthMm();
    // Exactly these two widths are accepted. Any other returns false without a message, before
    // anything is built, leaving the caller free to print the image.
    if (paper != 148 && paper != 210)
        co_return false;
    // Captures the text and width by value because the builder runs later, inside
    // printPdfViaSystemDialog. A standard exception it throws is caught there and comes back as
    // false.
    PdfBuilder builder = [this, reportText, paper]() {
        return buildNativeReportPdfAsync(m_workshop, reportText, paper);
    };
    QCoro::Task<bool> printed = printPdfViaSystemDialog(builder, jobName, doneAr, doneEn, paper);
    co_return co_await std::move(printed);
}

#include "print_operations.moc"
