/*
 * Runs the printer searches as coroutines and passes what they find to PrintOperations, which also
 * holds the scanning flags. Each scan raises its flag through a ScanFlag, fills a list of rows and
 * reports empty results or errors in a snackbar; the desktop scan also settles which printer is
 * selected. The picker skips the lists and selects the chosen printer directly. Objects can be
 * destroyed while a coroutine is suspended, so each one checks a QPointer to itself before
 * touching the settings again.
 */
#include "printing/printer_discovery.h"

#include "core/workshop_controller.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"

#include <QCoro/QCoroTimer>

#include <QtCore/QPointer>

#include <algorithm>
#include <chrono>

// Named, not file-local: the scans' coroutine frames hold one, and a frame's field may not
// be of a type with internal linkage.
namespace PrinterScans {

// Clears a scan flag on every way out of its scan.
class ScanFlag
{
public:
    // Raises the flag at once. The setter is passed as a member pointer, so one class serves both
    // the Bluetooth and the desktop flag.
    ScanFlag(PrintOperations& printing, void (PrintOperations::*set)(bool)) : m_printing(&printing), m_set(set)
    {
        (printing.*set)(true);
    }
    // Runs when the coroutine frame is destroyed, whether the scan ended by co_return, by an
    // exception or at its last line.
    ~ScanFlag()
    {
        if (m_printing)
            (m_printing->*m_set)(false);
    }

private:
    // A QPointer, because the print operations may be gone by the time a suspended scan ends; the
    // flag is then left alone.
    QPointer<PrintOperations> m_printing;
    void (PrintOperations::*m_set)(bool);
};

} // namespace PrinterScans

using PrinterScans::ScanFlag;

PrinterDiscovery::PrinterDiscovery(PrinterSettingsOperations& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

bool PrinterDiscovery::isScanningPrinters() const
{
    return m_settings.printing().isScanningPrinters();
}

bool PrinterDiscovery::isScanningDesktopPrinters() const
{
    return m_settings.printing().isScanningDesktopPrinters();
}

void PrinterDiscovery::scanPrinters()
{
    // A second request during a scan is dropped. This works because a QCoro task starts running at
    // the call, so the flag is up before control returns here.
    if (!m_settings.printing().isScanningPrinters())
        runPrinterScan();
}

void PrinterDiscovery::scanDesktopPrinters()
{
    if (!m_settings.printing().isScanningDesktopPrinters())
        runDesktopPrinterScan();
}

void PrinterDiscovery::pickDesktopPrinter()
{
    runPrinterPick(false);
}

void PrinterDiscovery::pickSecondaryDesktopPrinter()
{
    runPrinterPick(true);
}

void PrinterDiscovery::connectMainPrinter()
{
    // An explicit false asks for the main printer, whatever printer the current job uses.
    m_settings.connectSelectedPrinter(false);
}

// Checks permission, then that Bluetooth is available, then reads the paired printers. The first
// check that fails ends the scan with a notice and leaves the previous rows in place.
QCoro::Task<void> PrinterDiscovery::runPrinterScan()
{
    // m_settings is a plain reference, so it may be used after a co_await only while this pointer
    // is still set.
    QPointer<PrinterDiscovery> self(this);
    const ScanFlag flag(m_settings.printing(), &PrintOperations::setIsScanningPrinters);
    try {
        if (!co_await m_settings.ensureBluetoothPermissions()) {
            if (self)
                m_settings.showPermissionNotice(
                    QStringLiteral("يرجى منح صلاحية البلوتوث من إعدادات النظام ثم إعادة المحاولة"),
                    QStringLiteral("Grant Bluetooth permission in system settings and try again"));
            co_return;
        }
        if (!self)
            co_return;
        if (!co_await m_settings.m_link.isAvailable()) {
            if (self)
                m_settings.workshop().showSnack(m_settings.tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                                m_settings.tr(QStringLiteral("البلوتوث غير مفعّل حالياً"),
                                                              QStringLiteral("Bluetooth is currently disabled")));
            co_return;
        }
        if (!self)
            co_return;
        const QList<BluetoothPrinterInfo> paired = co_await m_settings.m_link.pairedPrinters();
        if (!self)
            co_return;
        QVariantList rows;
        for (const BluetoothPrinterInfo& p : paired)
            rows.append(QVariantMap{{QStringLiteral("name"), p.name}, {QStringLiteral("address"), p.address}});
        // The rows are replaced even when none were found, so printers that are no longer paired
        // leave the list.
        m_settings.printing().setBluetoothPrinterRows(rows);
        if (rows.isEmpty())
            m_settings.workshop().showSnack(
                m_settings.tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                m_settings.tr(QStringLiteral("لا توجد طابعات مقترنة"), QStringLiteral("No paired printers found")));
    } catch (const std::exception& e) {
        if (self)
            m_settings.workshop().showSnack(
                m_settings.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                m_settings.tr(QStringLiteral("تعذر فحص الطابعات"), QStringLiteral("Unable to scan printers"))
                    + QStringLiteral(": ") + QString::fromStdString(e.what()));
    }
}

// Lists the system printers, then makes sure that one of them is selected. After the first wait it
// runs without suspending, so a single check of self covers the main path.
QCoro::Task<void> PrinterDiscovery::runDesktopPrinterScan()
{
    QPointer<PrinterDiscovery> self(this);
    const ScanFlag flag(m_settings.printing(), &PrintOperations::setIsScanningDesktopPrinters);
    // One turn of the event loop first, so the spinner shows while the service answers.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    try {
        // Stays empty when the service cannot list printers, which then ends in the same notice as
        // a scan that found none.
        QList<PrinterDescription> listed;
        if (m_settings.m_service.canListPrinters())
            listed = m_settings.m_service.listPrinters();
        QVariantList rows;
        for (const PrinterDescription& p : listed)
            rows.append(printerListRow(p));
        m_settings.printing().setDesktopPrinterRows(rows);
        if (listed.isEmpty()) {
            m_settings.workshop().showSnack(
                m_settings.tr(QStringLiteral("معلومة"), QStringLiteral("Info")),
                m_settings.tr(
                    QStringLiteral(
                        "لا توجد طابعات USB ضمن الفحص. يمكنك استخدام \"اختيار من النظام\" أو التأكد من تعريف الطابعة."),
                    QStringLiteral(
                        "No USB printers found in scan. Use \"Pick from system\" or verify printer driver.")));
            // Leaves before the selection step, so an empty scan does not change the stored
            // printer, and listed.first() below has an element to return.
            co_return;
        }
        const QString storedUrl = m_settings.workshop().settings().printing().selectedDesktopPrinterUrl().trimmed();
        const QString storedName = m_settings.workshop().settings().printing().selectedDesktopPrinterName();
        std::optional<PrinterDescription> found;
        // The lookup needs a stored URL; a stored name alone counts as no choice and leads to the
        // default printer.
        if (!storedUrl.isEmpty())
            found = PrintOperations::findDesktopPrinter(storedName, listed, storedUrl);
        // With no match, the system's default printer is selected, or the first in the list if
        // none is marked as default.
        if (!found) {
            const auto byDefault
                = std::find_if(listed.begin(), listed.end(), [](const auto& p) { return p.isDefault; });
            m_settings.printing().selectDesktopPrinter(byDefault != listed.end() ? *byDefault : listed.first());
        } else if (found->name != storedName) {
            // A printer stored as "Office" but now listed as "Office 2" is selected again to bring
            // the name up to date. With an unchanged name nothing is selected anew.
            m_settings.printing().selectDesktopPrinter(*found);
        }
    } catch (const std::exception& e) {
        if (self)
            m_settings.workshop().showSnack(
                m_settings.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                m_settings.tr(QStringLiteral("تعذر فحص طابعات USB"), QStringLiteral("Unable to scan USB printers"))
                    + QStringLiteral(": ") + QString::fromStdString(e.what()));
    }
}

// Opens the system's picker for the main or the secondary printer and selects the result. Unlike
// the scans it raises no flag.
QCoro::Task<void> PrinterDiscovery::runPrinterPick(bool secondary)
{
    QPointer<PrinterDiscovery> self(this);
    try {
        const std::optional<PrinterDescription> chosen = co_await m_settings.m_service.pickPrinter(
            secondary
                ? m_settings.tr(QStringLiteral("اختيار الطابعة الثانية"), QStringLiteral("Pick secondary printer"))
                : m_settings.tr(QStringLiteral("اختيار طابعة USB"), QStringLiteral("Pick USB printer")));
        // An empty result means that nothing was chosen; the selection stays as it is and no
        // message appears.
        if (!self || !chosen)
            co_return;
        if (secondary) {
            m_settings.printing().selectSecondaryDesktopPrinter(*chosen);
            m_settings.workshop().showSnack(
                m_settings.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                m_settings.tr(QStringLiteral("تم اختيار الطابعة الثانية: %1").arg(chosen->name),
                              QStringLiteral("Secondary printer selected: %1").arg(chosen->name)),
                false);
        } else {
            m_settings.printing().selectDesktopPrinter(*chosen);
            m_settings.workshop().showSnack(m_settings.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                                            m_settings.tr(QStringLiteral("تم اختيار الطابعة: %1").arg(chosen->name),
                                                          QStringLiteral("Printer selected: %1").arg(chosen->name)),
                                            false);
        }
    } catch (const std::exception& e) {
        // The picker can also fail after this object is gone, and then there is no settings object
        // to report through.
        if (!self)
            co_return;
        const QString reason = QStringLiteral(": ") + QString::fromStdString(e.what());
        m_settings.workshop().showSnack(m_settings.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                        secondary ? m_settings.tr(QStringLiteral("تعذر اختيار الطابعة الثانية"),
                                                                  QStringLiteral("Could not pick secondary printer"))
                                                + reason
                                                  : m_settings.tr(QStringLiteral("تعذر فتح نافذة اختيار الطابعة"),
                                                                  QStringLiteral("Could not open printer picker"))
                                                + reason);
    }
}
