/*
 * Sits between the printer settings screens and the stored settings: it builds the summary texts,
 * normalizes new values before saving them, and drives the Bluetooth link. Setting changes come
 * back as summariesChanged, so the texts are computed on each read and not cached. Connecting goes
 * through a permission check, picks the address of the main or secondary printer, and remembers
 * the connected address to reuse an open link. Coroutines that touch this object after a wait
 * check a QPointer first.
 */
#include "printing/printer_settings_operations.h"

#include "core/qml_singleton.h"
#include "core/settings_values.h"
#include "core/workshop_controller.h"
#include "printing/print_operations.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtQml/QJSEngine>

#include <utility>

using namespace SettingsValues;

namespace {

const QString kDot = QStringLiteral(" • ");

// Printer choices and sizes stay with this installation: they never move the data version.
const SettingSave kKeep{SettingSave::KeepDataVersion};

} // namespace

// m_discovery is a member that also has this object as its QObject parent. Members are destroyed
// before the QObject base, so it has left the child list by the time children are deleted.
PrinterSettingsOperations::PrinterSettingsOperations(WorkshopController& workshop, PrintOperations& printing,
                                                     PrintService& service, BluetoothPrinterLink& link, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_printing(printing), m_service(service), m_link(link), m_discovery(*this, this)
{
    // These are the settings that the summary texts read. A summary that starts reading another
    // setting needs its change signal here, or the view keeps showing the old text.
    for (auto signal : {&PrintingSettingsGroup::secondaryPrinterEnabledChanged,
                        &PrintingSettingsGroup::secondaryPrinterRoleChanged,
                        &PrintingSettingsGroup::secondarySelectedDesktopPrinterNameChanged,
                        &PrintingSettingsGroup::secondarySelectedDesktopPrinterUrlChanged,
                        &PrintingSettingsGroup::secondaryPrinterPaperWidthMmChanged,
                        &PrintingSettingsGroup::secondaryPrinterLabelSizeIdChanged,
                        &PrintingSettingsGroup::selectedDesktopPrinterUrlChanged,
                        &PrintingSettingsGroup::selectedDesktopPrinterNameChanged,
                        &PrintingSettingsGroup::printerPaperWidthMmChanged})
        connect(&workshop.settings().printing(), signal, this, &PrinterSettingsOperations::summariesChanged);
    // The summaries contain translated words, so a change of language makes them stale too.
    connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &PrinterSettingsOperations::summariesChanged);
    // PrinterDiscovery reads its scanning state from the print operations, so their signal is
    // passed on as its own.
    connect(&m_printing, &PrintOperations::scanningChanged, &m_discovery, &PrinterDiscovery::scanningChanged);
}

PrinterSettingsOperations::~PrinterSettingsOperations() = default;

void PrinterSettingsOperations::setQmlInstance(PrinterSettingsOperations* operations)
{
    QmlSingletonSlot<PrinterSettingsOperations>::install(operations);
}

PrinterSettingsOperations* PrinterSettingsOperations::qmlInstance()
{
    return QmlSingletonSlot<PrinterSettingsOperations>::installed();
}

PrinterSettingsOperations* PrinterSettingsOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<PrinterSettingsOperations>::forEngine("PrinterSettingsOps");
}

QString PrinterSettingsOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// --- summaries -------------------------------------------------------------------------------

QString PrinterSettingsOperations::printerLabelSizeLabelForPreset(const PrinterLabelSizePreset& preset, bool arabicSide)
{
    // A width of 50 and a height of 30 give "50×30mm". A height of 0 means no fixed length and
    // gives "Auto 50 mm" or its Arabic form.
    if (preset.heightMm > 0)
        return QStringLiteral("%1×%2mm").arg(preset.widthMm).arg(preset.heightMm);
    return arabicSide ? QStringLiteral("تلقائي %1 مم").arg(preset.widthMm) : QStringLiteral("Auto %1 mm").arg(preset.widthMm);
}

int PrinterSettingsOperations::effectiveSecondaryPrinterPaperWidthMm() const
{
    // Normalized on reading as well as on saving, so a stored value that did not come through the
    // update method is still handled.
    return normalizePrinterPaperWidthMm(m_workshop.settings().printing().secondaryPrinterPaperWidthMm());
}

const PrinterLabelSizePreset& PrinterSettingsOperations::effectiveSecondaryPrinterLabelSize() const
{
    return normalizePrinterLabelSize(m_workshop.settings().printing().secondaryPrinterLabelSizeId());
}

QString PrinterSettingsOperations::secondaryPrinterRoleLabel() const
{
    // Two labels cover all roles: whatever does not normalize to "receipts" is shown as labels.
    return normalizePrinterRole(m_workshop.settings().printing().secondaryPrinterRole()) == QLatin1String("receipts")
               ? tr(QStringLiteral("وصولات"), QStringLiteral("Receipts"))
               : tr(QStringLiteral("ملصقات"), QStringLiteral("Labels"));
}

QString PrinterSettingsOperations::secondaryPrinterPaperSizeLabel() const
{
    return printerPaperSizeLabelForWidth(effectiveSecondaryPrinterPaperWidthMm());
}

QString PrinterSettingsOperations::secondaryPrinterLabelSizeLabel() const
{
    const PrinterLabelSizePreset& preset = effectiveSecondaryPrinterLabelSize();
    // Both language forms are built first, since tr picks between two finished strings.
    return tr(printerLabelSizeLabelForPreset(preset, true), printerLabelSizeLabelForPreset(preset, false));
}

QString PrinterSettingsOperations::secondaryPrinterSizeLabel() const
{
    // The role decides which stored size counts: the paper width for receipts, the label preset
    // otherwise. The other size stays stored but is not shown.
    return normalizePrinterRole(m_workshop.settings().printing().secondaryPrinterRole()) == QLatin1String("receipts")
               ? secondaryPrinterPaperSizeLabel()
               : secondaryPrinterLabelSizeLabel();
}

// Joins role, size and printer, for example "Labels • 50×30mm • No printer selected". When the
// secondary printer is off, the result is just "Disabled".
QString PrinterSettingsOperations::secondaryPrinterSummary() const
{
    if (!m_workshop.settings().printing().secondaryPrinterEnabled())
        return tr(QStringLiteral("غير مفعلة"), QStringLiteral("Disabled"));
    QString printer = m_workshop.settings().printing().secondarySelectedDesktopPrinterName().trimmed();
    // The URL stands in for a missing name, and the notice for a missing URL, so the last part is
    // not left blank.
    if (printer.isEmpty())
        printer = m_workshop.settings().printing().secondarySelectedDesktopPrinterUrl().trimmed();
    if (printer.isEmpty())
        printer = tr(QStringLiteral("لم يتم اختيار طابعة"), QStringLiteral("No printer selected"));
    return secondaryPrinterRoleLabel() + kDot + secondaryPrinterSizeLabel() + kDot + printer;
}

QString PrinterSettingsOperations::printSettingsSummary() const
{
    QString line;
    // The URL decides whether a printer counts as selected; a name stored without a URL still
    // reads as not selected.
    if (m_workshop.settings().printing().selectedDesktopPrinterUrl().trimmed().isEmpty()) {
        line = tr(QStringLiteral("USB: غير محددة"), QStringLiteral("USB: Not selected"));
    } else {
        QString name = m_workshop.settings().printing().selectedDesktopPrinterName().trimmed();
        if (name.isEmpty())
            name = m_workshop.settings().printing().selectedDesktopPrinterUrl().trimmed();
        line = QStringLiteral("USB: ") + name;
    }
    // The stored width, not a running job's: the summary is read outside any job.
    line += kDot + tr(QStringLiteral("مقاس"), QStringLiteral("Size")) + QStringLiteral(": ")
            + printerPaperSizeLabelForWidth(m_workshop.settings().printing().printerPaperWidthMm());
    // Nests the whole secondary summary, separators included. Its "Disabled" text cannot appear
    // here because the same setting is checked first.
    if (m_workshop.settings().printing().secondaryPrinterEnabled())
        line += kDot + tr(QStringLiteral("الثانية"), QStringLiteral("Secondary")) + QStringLiteral(": ")
                + secondaryPrinterSummary();
    return line;
}

bool PrinterSettingsOperations::canOpenPermissionSettings() const
{
    return m_link.canOpenPermissionSettings();
}

// --- updates ---------------------------------------------------------------------------------

bool PrinterSettingsOperations::updatePrinterPaperWidthMm(int widthMm)
{
    return m_workshop.saveSetting(Setting::printerPaperWidthMm, normalizePrinterPaperWidthMm(widthMm), kKeep);
}

bool PrinterSettingsOperations::updatePrinterLabelSize(const QString& id)
{
    // Saves the id of the preset that the lookup returns, not the text passed in.
    return m_workshop.saveSetting(Setting::printerLabelSizeId, normalizePrinterLabelSize(id).id, kKeep);
}

bool PrinterSettingsOperations::updatePrintPreviewBeforePrint(bool on)
{
    return m_workshop.saveSetting(Setting::printPreviewBeforePrint, on, kKeep);
}

bool PrinterSettingsOperations::updateDocumentReceiptPrimaryColorValue(qint64 argb)
{
    // Drops the given alpha and forces full opacity: 0x8010B981 becomes 0xFF10B981. The LL suffix
    // keeps the arithmetic in 64 bits, so the result stays positive.
    const qint64 opaque = (argb & 0xFFFFFF) | 0xFF000000LL;
    // Compared after alpha is forced, so a color that differs only in alpha counts as unchanged
    // and keeps the data version. A real change bumps it and carries a message, unlike the other
    // updates here.
    if (opaque == m_workshop.settings().appearance().documentReceiptPrimaryColorValue())
        return m_workshop.saveSetting(Setting::documentReceiptPrimaryColorValue, opaque, kKeep);
    return m_workshop.saveSetting(Setting::documentReceiptPrimaryColorValue, opaque,
                                  SettingSave(SettingSave::BumpAlways, QStringLiteral("تم تحديث لون وصل A4/A5"),
                                              QStringLiteral("A4/A5 receipt color updated")));
}

// Applies the note to the settings without going through saveSetting, and takes the text as it is.
// updatePrintReceiptNote is the call that saves it, with normalized line ends.
void PrinterSettingsOperations::showPrintReceiptNote(const QString& note)
{
    m_workshop.settingChange(Setting::printReceiptNote, note).apply();
}

bool PrinterSettingsOperations::updatePrintReceiptNote(const QString& note)
{
    return m_workshop.saveSetting(Setting::printReceiptNote, normalizeLineEnds(note), kKeep);
}

bool PrinterSettingsOperations::updateSecondaryPrinterEnabled(bool on)
{
    return m_workshop.saveSetting(Setting::secondaryPrinterEnabled, on, kKeep);
}

bool PrinterSettingsOperations::updateSecondaryPrinterRole(const QString& role)
{
    return m_workshop.saveSetting(Setting::secondaryPrinterRole, normalizePrinterRole(role), kKeep);
}

bool PrinterSettingsOperations::updateSecondaryPrinterPaperWidthMm(int widthMm)
{
    return m_workshop.saveSetting(Setting::secondaryPrinterPaperWidthMm, normalizePrinterPaperWidthMm(widthMm), kKeep);
}

bool PrinterSettingsOperations::updateSecondaryPrinterLabelSize(const QString& id)
{
    return m_workshop.saveSetting(Setting::secondaryPrinterLabelSizeId, normalizePrinterLabelSize(id).id, kKeep);
}

// --- choices ---------------------------------------------------------------------------------

bool PrinterSettingsOperations::selectPrinter(const QString& mac)
{
    return m_workshop.saveSetting(Setting::selectedPrinterMac, mac, kKeep);
}

bool PrinterSettingsOperations::selectSecondaryPrinter(const QString& mac)
{
    return m_workshop.saveSetting(Setting::secondarySelectedPrinterMac, mac, kKeep);
}

bool PrinterSettingsOperations::clearSecondaryPrinterSelection()
{
    // connectSelectedPrinter treats an empty address as no printer chosen, so storing an empty
    // string is enough to clear the choice.
    return m_workshop.saveSetting(Setting::secondarySelectedPrinterMac, QString(), kKeep);
}

bool PrinterSettingsOperations::clearDesktopPrinterSelection()
{
    // URL and name describe one printer, so they are cleared in a single call. A name left behind
    // would not match the empty URL.
    return m_workshop.saveSettings({m_workshop.settingChange(Setting::selectedDesktopPrinterUrl, QString()),
                                    m_workshop.settingChange(Setting::selectedDesktopPrinterName, QString())},
                                   kKeep);
}

bool PrinterSettingsOperations::clearSecondaryDesktopPrinterSelection()
{
    return m_workshop.saveSettings({m_workshop.settingChange(Setting::secondarySelectedDesktopPrinterUrl, QString()),
                                    m_workshop.settingChange(Setting::secondarySelectedDesktopPrinterName, QString())},
                                   kKeep);
}

void PrinterSettingsOperations::selectDesktopPrinterAt(int index)
{
    // The index is checked against the same copy of the list that is then read. An index outside
    // it, such as -1 for no row, is ignored.
    const QList<PrinterDescription> listed = m_printing.desktopPrinters();
    if (index >= 0 && index < listed.size())
        m_printing.selectDesktopPrinter(listed.at(index));
}

// Shows the notice with a Settings button only where the link can open the permission settings;
// elsewhere it is text alone.
void PrinterSettingsOperations::showPermissionNotice(const QString& ar, const QString& en)
{
    if (m_link.canOpenPermissionSettings()) {
        // The button's action holds the link and not this object, because it runs later, when the
        // user presses it. The link has to outlive the notice.
        BluetoothPrinterLink* link = &m_link;
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), tr(ar, en), true,
                             tr(QStringLiteral("الإعدادات"), QStringLiteral("Settings")),
                             [link] { link->openPermissionSettings(); });
    } else {
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")), tr(ar, en));
    }
}

// --- the Bluetooth link ----------------------------------------------------------------------

QCoro::Task<bool> PrinterSettingsOperations::ensureBluetoothPermissions()
{
    // The await stays inside the try block so that an exception from the link is caught here and
    // does not reach the caller.
    try {
        co_return co_await m_link.isPermissionGranted();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Bluetooth permission check failed:" << e.what();
        co_return false;
    }
}

// Returns true once the link is connected to the wanted printer. Without an argument the current
// job decides between main and secondary; true or false overrides it. Failures are shown in a
// snackbar, so callers need only the result.
QCoro::Task<bool> PrinterSettingsOperations::connectSelectedPrinter(std::optional<bool> useSecondaryPrinter)
{
    QPointer<PrinterSettingsOperations> self(this);
    try {
        if (!co_await ensureBluetoothPermissions()) {
            if (self)
                showPermissionNotice(QStringLiteral("صلاحية البلوتوث مطلوبة. فعّلها من إعدادات النظام ثم أعد المحاولة"),
                                     QStringLiteral("Bluetooth permission is required. Enable it in system settings and retry"));
            co_return false;
        }
        if (!self)
            co_return false;
        // Read after the permission check, so the job and the stored address are those in force at
        // that moment.
        const bool secondary = useSecondaryPrinter.value_or(m_printing.job().usesSecondaryPrinter);
        const QString address =
            (secondary ? m_workshop.settings().printing().secondarySelectedPrinterMac() : m_workshop.settings().printing().selectedPrinterMac()).trimmed();
        if (address.isEmpty()) {
            m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                                 tr(QStringLiteral("اختر طابعة أولاً"), QStringLiteral("Select a printer first")));
            co_return false;
        }
        if (m_link.isConnected()) {
            // An open link to the same printer is reused. An open link to another printer, or one
            // whose address was not recorded, is closed first.
            if (m_connectedPrinterMac == address)
                co_return true;
            try {
                co_await m_link.disconnect();
            } catch (const std::exception& e) {
                // A failed disconnect is only logged, and the attempt to reach the new printer
                // goes ahead.
                qWarning().noquote() << "Bluetooth disconnect failed:" << e.what();
            }
            if (!self)
                co_return false;
        }
        // Cleared before connecting, so a failed or throwing attempt leaves no old address that
        // the reuse check above could match by mistake.
        m_connectedPrinterMac.clear();
        const bool connected = co_await m_link.connectTo(address);
        // The link's result is still valid for the caller even when this object is gone; only the
        // bookkeeping and the message are skipped.
        if (!self)
            co_return connected;
        if (connected) {
            m_connectedPrinterMac = address;
        } else {
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر الاتصال بالطابعة المحددة"), QStringLiteral("Unable to connect to the selected printer")));
        }
        co_return connected;
    } catch (const std::exception& e) {
        if (self)
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("فشل الاتصال بالطابعة"), QStringLiteral("Failed to connect printer"))
                                     + QStringLiteral(": ") + QString::fromStdString(e.what()));
        co_return false;
    }
}

// Takes the bytes by value so that the coroutine frame owns them for as long as the write runs.
// Empty input and exceptions both give false, with no snackbar, so the caller has to tell the
// user.
QCoro::Task<bool> PrinterSettingsOperations::writeBluetoothBytesReliable(QByteArray bytes)
{
    if (bytes.isEmpty())
        co_return false;
    try {
        co_return co_await m_link.write(std::move(bytes));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Failed to write bluetooth bytes: " << e.what();
        co_return false;
    }
}
