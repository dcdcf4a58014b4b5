/*
 * Turns the stored printing and appearance settings and the scanned printer lists into menu rows,
 * indexes and texts for QML. attach() connects the controller's signals to `changed`, after which
 * the getters read the settings afresh; the receipt note is the one value copied here. It takes
 * its own path: setNoteText() shows it through the operations and starts a timer, saveNote()
 * writes it, and syncNote() brings a note stored elsewhere back to the field. With no operations
 * set the getters still answer, with fallbacks such as index 0 or an empty text. A waiting note
 * has to be flushed before the operations are swapped.
 */
#include "printing/printing_settings_state.h"

#include "core/settings_values.h"
#include "core/workshop_controller.h"
#include "platform/timer.h"
#include "printing/print_operations.h"
#include "printing/printer_settings_operations.h"
#include "printing/printer_sizes.h"

using namespace SettingsValues;

namespace {

// The position in this table is the menu index, and paperSizes() lays out its rows in the same
// order. A width added or moved here needs the same change there and in the loops that count to 4.
constexpr int kPaperWidths[] = {58, 80, 148, 210};

int paperIndexOf(int widthMm)
{
    // The table is matched exactly, so the width is normalised first: a normalised 148 gives index
    // 2. A width that still isn't found gives 0, the 58 mm row.
    const int snapped = normalizePrinterPaperWidthMm(widthMm);
    for (int i = 0; i < 4; ++i)
        if (kPaperWidths[i] == snapped)
            return i;
    return 0;
}

int labelIndexOf(const QString& id)
{
    // The index counts along the preset list that labelSizes() also walks, so it points at the
    // same row there. An id with no match gives 0.
    const QList<PrinterLabelSizePreset>& presets = printerLabelSizePresets();
    const QString& wanted = normalizePrinterLabelSize(id).id;
    for (int i = 0; i < presets.size(); ++i)
        if (presets.at(i).id == wanted)
            return i;
    return 0;
}

// The order of the tests decides. A 50 × 120 label is narrow enough for the barcode icon but meets
// the box test first; 50 × 30 gives barcode and 80 × 50 gives tag.
QString labelIcon(const PrinterLabelSizePreset& p)
{
    // A height below 1 marks a label without a fixed height. It is tested first, since a width
    // such as 38 alone would give the barcode icon.
    if (p.heightMm < 1)
        return QStringLiteral("scroll");
    if (p.widthMm > 99 || p.heightMm > 99)
        return QStringLiteral("box");
    if (p.widthMm < 70)
        return QStringLiteral("barcode");
    return QStringLiteral("tag");
}

} // namespace

PrintingSettingsState::PrintingSettingsState(QObject* parent) : PageState(parent)
{
    // With no operations yet this makes the note timer and stops before the connections;
    // setOperations() runs attach() again.
    attach();
}

PrintingSettingsState::PrintingSettingsState(WorkshopController& workshop, PrinterSettingsOperations& operations,
                                             QObject* parent)
    : PageState(parent), m_workshop(&workshop), m_operations(&operations)
{
    attach();
}

PrintingSettingsState::~PrintingSettingsState()
{
    // A note typed just before the section closed is still written.
    flushNote();
}

void PrintingSettingsState::setOperations(PrinterSettingsOperations* operations)
{
    if (operations == m_operations)
        return;
    // A note typed for the earlier operations is written there first.
    flushNote();
    if (m_workshop) {
        m_workshop->disconnect(this);
        m_workshop->settings().disconnectReceiver(this);
    }
    if (m_operations)
        m_operations->disconnect(this);
    m_operations = operations;
    m_workshop = operations ? &operations->workshop() : nullptr;
    attach();
    // Sent after attach() has loaded the new note, so a binding that reads back at once sees it.
    // noteText has its own signal and isn't covered by `changed`.
    Q_EMIT operationsChanged();
    Q_EMIT noteTextChanged();
    Q_EMIT changed();
}

// Runs from both constructors and again on each swap of the operations, so it has to cope with
// null pointers and with a timer that already exists.
void PrintingSettingsState::attach()
{
    // One timer serves the object's whole life: saveNote() looks up m_operations when it runs, so
    // a swap needs no new timer.
    if (!m_noteTimer)
        m_noteTimer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [this] { saveNote(); });
    // Without the printer settings (a shell shown on its own) the section shows nothing.
    watchLanguage(m_workshop);
    if (!m_workshop || !m_operations)
        return;
    // m_noteText is what the field shows, m_storedNote what it returns to when a write is refused.
    // Both start from the stored note.
    m_noteText = m_workshop->settings().printing().printReceiptNote();
    m_storedNote = m_noteText;
    WorkshopController* w = m_workshop;
    // A getter that reads one more printing setting needs that setting's signal here, or the
    // section keeps showing the old value. The braced list needs signals of one type, so a signal
    // with other parameters has to be connected on its own.
    for (auto signal : {&PrintingSettingsGroup::printerPaperWidthMmChanged,
                        &PrintingSettingsGroup::printerLabelSizeIdChanged,
                        &PrintingSettingsGroup::printPreviewBeforePrintChanged,
                        &PrintingSettingsGroup::secondaryPrinterEnabledChanged,
                        &PrintingSettingsGroup::secondaryPrinterRoleChanged,
                        &PrintingSettingsGroup::secondaryPrinterPaperWidthMmChanged,
                        &PrintingSettingsGroup::secondaryPrinterLabelSizeIdChanged,
                        &PrintingSettingsGroup::secondarySelectedDesktopPrinterUrlChanged,
                        &PrintingSettingsGroup::secondarySelectedDesktopPrinterNameChanged,
                        &PrintingSettingsGroup::secondarySelectedPrinterMacChanged,
                        &PrintingSettingsGroup::selectedPrinterMacChanged,
                        &PrintingSettingsGroup::selectedDesktopPrinterUrlChanged})
        connect(&w->settings().printing(), signal, this, &PrintingSettingsState::changed);
    connect(&w->settings().appearance(), &AppearanceSettingsGroup::documentReceiptPrimaryColorValueChanged, this,
            &PrintingSettingsState::changed);
    connect(&m_operations->printing(), &PrintOperations::listedPrintersChanged, this, &PrintingSettingsState::changed);
    connect(&w->settings().printing(), &PrintingSettingsGroup::printReceiptNoteChanged, this,
            &PrintingSettingsState::syncNote);
    connect(m_operations, &PrinterSettingsOperations::summariesChanged, this, &PrintingSettingsState::changed);
}

QString PrintingSettingsState::printSettingsSummary() const
{
    return m_operations ? m_operations->printSettingsSummary() : QString();
}

// --- menus -----------------------------------------------------------------------------------

QVariantList PrintingSettingsState::paperSizes() const
{
    // Each row holds the Arabic title, the English title, the Arabic subtitle and the English
    // subtitle, in the order of kPaperWidths.
    const QString rows[4][4] = {
        {QStringLiteral("58 مم"), QStringLiteral("58 mm"), QStringLiteral("طابعة حرارية صغيرة"), QStringLiteral("Compact thermal printer")},
        {QStringLiteral("80 مم"), QStringLiteral("80 mm"), QStringLiteral("طابعة حرارية عريضة"), QStringLiteral("Wide thermal printer")},
        {QStringLiteral("A5"), QStringLiteral("A5"), QStringLiteral("ورق نصف A4 بتنسيق أنيق"), QStringLiteral("Compact half-page layout")},
        {QStringLiteral("A4"), QStringLiteral("A4"), QStringLiteral("ورق كامل للفواتير والتقارير"), QStringLiteral("Full page invoices and reports")}};
    QVariantList list;
    for (int i = 0; i < 4; ++i)
        list.append(QVariantMap{{QStringLiteral("value"), kPaperWidths[i]},
                                {QStringLiteral("title"), tr(rows[i][0], rows[i][1])},
                                {QStringLiteral("subtitle"), tr(rows[i][2], rows[i][3])},
                                {QStringLiteral("icon"), kPaperWidths[i] < 148 ? QStringLiteral("printer") : QStringLiteral("file-text")}});
    return list;
}

QVariantList PrintingSettingsState::labelSizes() const
{
    QVariantList list;
    for (const PrinterLabelSizePreset& p : printerLabelSizePresets()) {
        // A preset without a height shows its width alone, 40x57 has its title written out, and
        // the others are built from the preset's millimetres, as in 50 × 30.
        QString title;
        if (p.heightMm < 1)
            title = tr(QStringLiteral("تلقائي %1 مم").arg(p.widthMm), QStringLiteral("Auto %1 mm").arg(p.widthMm));
        else if (p.id == QLatin1String("40x57"))
            title = QStringLiteral("40 × 57 ") + tr(QStringLiteral("مم"), QStringLiteral("mm"));
        else
            title = QStringLiteral("%1 × %2 ").arg(p.widthMm).arg(p.heightMm) + tr(QStringLiteral("مم"), QStringLiteral("mm"));
        list.append(QVariantMap{{QStringLiteral("value"), p.id},
                                {QStringLiteral("title"), title},
                                {QStringLiteral("subtitle"), tr(p.labelAr, p.labelEn)},
                                {QStringLiteral("icon"), labelIcon(p)}});
    }
    return list;
}

int PrintingSettingsState::paperIndex() const
{
    return m_workshop ? paperIndexOf(m_workshop->settings().printing().printerPaperWidthMm()) : 0;
}

int PrintingSettingsState::labelIndex() const
{
    return m_workshop ? labelIndexOf(m_workshop->settings().printing().printerLabelSizeId()) : 0;
}

int PrintingSettingsState::secondaryPaperIndex() const
{
    return m_workshop ? paperIndexOf(m_workshop->settings().printing().secondaryPrinterPaperWidthMm()) : 0;
}

int PrintingSettingsState::secondaryLabelIndex() const
{
    return m_workshop ? labelIndexOf(m_workshop->settings().printing().secondaryPrinterLabelSizeId()) : 0;
}

bool PrintingSettingsState::secondaryHandlesReceipts() const
{
    // The stored role is normalised before the comparison. A role that doesn't come out as
    // receipts is described as labels by secondaryHint().
    return m_workshop && normalizePrinterRole(m_workshop->settings().printing().secondaryPrinterRole()) == QLatin1String("receipts");
}

// --- texts that follow a choice --------------------------------------------------------------

QString PrintingSettingsState::previewSubtitle() const
{
    // previewIcon() tests the same setting, so text and icon change together; without a controller
    // both describe direct printing.
    if (m_workshop && m_workshop->settings().printing().printPreviewBeforePrint())
        return tr(QStringLiteral("يعرض زر طباعة داخل نافذة معاينة قبل إرسال الطلب للطابعة."),
                  QStringLiteral("Shows a print button in a preview window before sending to the printer."));
    return tr(QStringLiteral("يطبع مباشرة من أزرار الطباعة بدون نافذة معاينة داخل التطبيق."),
              QStringLiteral("Print buttons send directly without the in-app preview window."));
}

QString PrintingSettingsState::previewIcon() const
{
    return m_workshop && m_workshop->settings().printing().printPreviewBeforePrint() ? QStringLiteral("eye") : QStringLiteral("printer");
}

QString PrintingSettingsState::secondaryHint() const
{
    if (secondaryHandlesReceipts())
        return tr(QStringLiteral("الطابعة الثانية ستستلم الوصولات، والطابعة الأولى تبقى للملصقات."),
                  QStringLiteral("The secondary printer handles receipts; the primary remains for labels."));
    return tr(QStringLiteral("الطابعة الثانية ستستلم الملصقات، والطابعة الأولى تبقى للوصولات."),
              QStringLiteral("The secondary printer handles labels; the primary remains for receipts."));
}

bool PrintingSettingsState::hasSecondaryDesktopPrinter() const
{
    return m_workshop
           && !(m_workshop->settings().printing().secondarySelectedDesktopPrinterName().trimmed().isEmpty()
                && m_workshop->settings().printing().secondarySelectedDesktopPrinterUrl().trimmed().isEmpty());
}

QString PrintingSettingsState::secondaryDesktopPrinterText() const
{
    // This covers a missing controller too, which is why m_workshop is read below without a check
    // of its own.
    if (!hasSecondaryDesktopPrinter())
        return {};
    const QString name = m_workshop->settings().printing().secondarySelectedDesktopPrinterName().trimmed();
    const QString url = m_workshop->settings().printing().secondarySelectedDesktopPrinterUrl().trimmed();
    QString text = name.isEmpty() ? url : name;
    if (!url.isEmpty())
        text += QLatin1Char('\n') + url;
    return text;
}

// --- colour ----------------------------------------------------------------------------------

QString PrintingSettingsState::colourName(qint64 argb) const
{
    // The cases are unsigned 32-bit ARGB values widened to 64 bits, so 0xFF2563EB matches
    // 4280640491. The same colour held as a signed 32-bit number, -14326805, would miss its case
    // and get the default name.
    switch (argb) {
    case 0xFF059669: return tr(QStringLiteral("أخضر التتبع"), QStringLiteral("Tracking green"));
    case 0xFF0F766E: return tr(QStringLiteral("زمردي داكن"), QStringLiteral("Deep emerald"));
    case 0xFF2563EB: return tr(QStringLiteral("أزرق احترافي"), QStringLiteral("Professional blue"));
    case 0xFF7C3AED: return tr(QStringLiteral("بنفسجي"), QStringLiteral("Violet"));
    case 0xFFDC2626: return tr(QStringLiteral("أحمر"), QStringLiteral("Red"));
    case 0xFFEA580C: return tr(QStringLiteral("برتقالي"), QStringLiteral("Orange"));
    default: return tr(QStringLiteral("أخضر كورفانتا"), QStringLiteral("Korvanta green"));
    }
}

QVariantList PrintingSettingsState::colourSwatches() const
{
    QVariantList list;
    const qint64 current = m_workshop ? m_workshop->settings().appearance().documentReceiptPrimaryColorValue() : 0;
    for (qint64 value : PrinterSettingsOperations::kDocumentColourSwatches)
        list.append(QVariantMap{{QStringLiteral("value"), value},
                                {QStringLiteral("colour"), QColor::fromRgba(QRgb(value))},
                                {QStringLiteral("name"), colourName(value)},
                                {QStringLiteral("selected"), value == current}});
    return list;
}

QColor PrintingSettingsState::documentColour() const
{
    return m_workshop ? QColor::fromRgba(QRgb(m_workshop->settings().appearance().documentReceiptPrimaryColorValue())) : QColor();
}

QString PrintingSettingsState::documentColourName() const
{
    // A missing controller passes 0, which has no case in colourName() and so gets the default
    // name.
    return colourName(m_workshop ? m_workshop->settings().appearance().documentReceiptPrimaryColorValue() : 0);
}

// --- printer rows ----------------------------------------------------------------------------

QVariantList PrintingSettingsState::desktopPrinterRows() const
{
    QVariantList rows;
    if (!m_workshop || !m_operations)
        return rows;
    // The empty selection is tested on its own below; otherwise a row without a url would equal it
    // and be marked.
    const QString selected = m_workshop->settings().printing().selectedDesktopPrinterUrl().trimmed();
    for (const QVariant& v : m_operations->printing().desktopPrinterRows()) {
        const QVariantMap p = v.toMap();
        const QString url = p.value(QStringLiteral("url")).toString();
        const QString name = p.value(QStringLiteral("name")).toString().trimmed();
        // Holds model and location, in that order, without blank ones. Model Xprinter XP-80C,
        // location Counter and url front_desk give the two facts on one line and the url under
        // them; with neither fact the url stands alone.
        QStringList facts;
        for (const char* key : {"model", "location"}) {
            const QString fact = p.value(QLatin1String(key)).toString().trimmed();
            if (!fact.isEmpty())
                facts.append(fact);
        }
        rows.append(QVariantMap{
            {QStringLiteral("title"), name.isEmpty() ? tr(QStringLiteral("طابعة بدون اسم"), QStringLiteral("Unnamed printer")) : name},
            {QStringLiteral("subtitle"), facts.isEmpty() ? url : facts.join(QStringLiteral(" • ")) + QLatin1Char('\n') + url},
            {QStringLiteral("selected"), !selected.isEmpty() && selected == url}});
    }
    return rows;
}

QVariantList PrintingSettingsState::bluetoothRows(const QString& selectedMac) const
{
    // Serves both printers: the scanned rows are the same, and the MAC given by the caller decides
    // which one is marked.
    QVariantList rows;
    if (!m_workshop || !m_operations)
        return rows;
    for (const QVariant& v : m_operations->printing().bluetoothPrinterRows()) {
        const QVariantMap p = v.toMap();
        const QString name = p.value(QStringLiteral("name")).toString();
        const QString address = p.value(QStringLiteral("address")).toString();
        rows.append(QVariantMap{
            {QStringLiteral("title"), name.isEmpty() ? tr(QStringLiteral("طابعة بدون اسم"), QStringLiteral("Unnamed printer")) : name},
            {QStringLiteral("subtitle"), address},
            {QStringLiteral("address"), address},
            {QStringLiteral("selected"), address == selectedMac}});
    }
    return rows;
}

QVariantList PrintingSettingsState::bluetoothPrinterRows() const
{
    return bluetoothRows(m_workshop ? m_workshop->settings().printing().selectedPrinterMac() : QString());
}

QVariantList PrintingSettingsState::secondaryBluetoothPrinterRows() const
{
    return bluetoothRows(m_workshop ? m_workshop->settings().printing().secondarySelectedPrinterMac() : QString());
}

// --- the note --------------------------------------------------------------------------------

void PrintingSettingsState::setNoteText(const QString& text)
{
    // Ends the echo of a note that syncNote() is loading, unchanged text, which would only restart
    // the timer, and typing with no operations to take it.
    if (m_syncingNote || text == m_noteText || !m_operations)
        return;
    // Set before the controller is told: if the call below leads back to syncNote(), it finds the
    // same text and returns.
    m_noteText = text;
    Q_EMIT noteTextChanged();
    m_operations->showPrintReceiptNote(text);
    // Each change starts the wait over, so keys at 0, 200 and 400 ms lead to one write at 850 ms.
    m_noteTimer->start(kNoteSaveDelayMs);
}

void PrintingSettingsState::flushNote()
{
    // An active timer is the sign of an unwritten note. It is stopped first so that its callback
    // doesn't write the note a second time.
    if (m_noteTimer && m_noteTimer->isActive()) {
        m_noteTimer->stop();
        saveNote();
    }
}

void PrintingSettingsState::saveNote()
{
    if (!m_operations)
        return;
    // On success the fallback copy takes the note with its line ends normalised. On refusal the
    // way back into the field is syncNote(), which lets the stored note through only while no
    // write is waiting.
    if (m_operations->updatePrintReceiptNote(m_noteText)) {
        m_storedNote = normalizeLineEnds(m_noteText);
        return;
    }
    // Refused: the error is shown and the stored note comes back, into the field too.
    m_operations->showPrintReceiptNote(m_storedNote);
}

void PrintingSettingsState::syncNote()
{
    if (!m_workshop)
        return;
    const QString stored = m_workshop->settings().printing().printReceiptNote();
    if (stored == m_noteText)
        return;
    // While a note waits to be written the field holds the person's typing: keep it.
    if (m_noteTimer->isActive())
        return;
    // The signal makes the field reload, and the field may write the text back through
    // setNoteText(). An exact echo equals m_noteText and stops there anyway; the flag also stops
    // one that comes back changed, which would otherwise start the timer as if it had been typed.
    m_syncingNote = true;
    m_noteText = stored;
    m_storedNote = stored;
    Q_EMIT noteTextChanged();
    m_syncingNote = false;
}
