/*
 * Carries the scanner section's two flows between the page and the scanner settings. A typed name
 * is shown live and marked dirty, then stored by the timer, by flush or by the destructor,
 * whichever comes first. A scanned code is normalized, recorded with its time and confirmed by
 * sound and message. Changes to the settings come back through signals that refill the name field
 * or refresh the last test. Until operations are set, edits are ignored and a test merely clears
 * and refocuses its field.
 */
#include "settings/directories/scanner_section_state.h"

#include "core/workshop_controller.h"
#include "platform/timer.h"
#include "retail/engine/retail_codes.h"
#include "settings/directories/scanner_settings_operations.h"

#include <QtCore/QDebug>

ScannerSectionState::ScannerSectionState(QObject* parent) : QObject(parent)
{
    m_nameSaveTimer = TimerFactory::instance().create(TimerFactory::Kind::SingleShot, [this] { saveName(); });
}

// The timer goes away with this object, so a name still waiting for it is stored here. If the
// operations were destroyed first, the QPointer is null and saveName returns without storing.
ScannerSectionState::~ScannerSectionState()
{
    if (m_nameDirty && !m_syncingName)
        saveName();
}

void ScannerSectionState::setOperations(ScannerSettingsOperations* operations)
{
    if (operations == m_operations)
        return;
    // The settings groups are senders of their own, so disconnecting from the workshop alone would
    // not cover the connections made to them below.
    if (m_operations) {
        m_operations->workshop().disconnect(this);
        m_operations->workshop().settings().disconnectReceiver(this);
    }
    m_operations = operations;
    if (operations) {
        WorkshopController& workshop = operations->workshop();
        connect(&workshop.settings().scanner(), &ScannerSettingsGroup::desktopBarcodeScannerNameChanged, this,
                &ScannerSectionState::syncNameField);
        for (auto signal : {&ScannerSettingsGroup::desktopBarcodeScannerLastTestCodeChanged,
                            &ScannerSettingsGroup::desktopBarcodeScannerLastTestAtMsChanged})
            connect(&workshop.settings().scanner(), signal, this, &ScannerSectionState::lastTestChanged);
        // The stored test does not change with the language or the number and date locale, but its
        // formatted time can, so both count as a change of the last test.
        connect(&workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                &ScannerSectionState::lastTestChanged);
        connect(&workshop, &WorkshopController::numberDateLocaleChanged, this, &ScannerSectionState::lastTestChanged);
    }
    Q_EMIT operationsChanged();
    Q_EMIT lastTestChanged();
    syncNameField();
}

// The page's own refill, never counted as an edit. A field whose text, trimmed, is the stored
// name is left alone: the save of "Front " must not take the space from under a user who
// goes on typing "desk".
void ScannerSectionState::syncNameField()
{
    if (!m_operations)
        return;
    const QString name = m_operations->workshop().settings().scanner().desktopBarcodeScannerName();
    if (m_nameFieldText == name || m_nameFieldText.trimmed() == name)
        return;
    // A page that puts the refilled text in its field may report it back through nameEdited; the
    // flag makes that call return, so a refill starts no save.
    m_syncingName = true;
    m_nameFieldText = name;
    Q_EMIT nameFieldRefilled();
    m_syncingName = false;
}

void ScannerSectionState::nameEdited(const QString& text)
{
    if (m_syncingName || !m_operations)
        return;
    // Set before the live value is shown: a syncNameField set off by that change then finds the
    // field equal to the setting and does not refill it under the user's cursor.
    m_nameFieldText = text;
    m_operations->showDesktopBarcodeScannerName(text);
    m_nameDirty = true;
    // Starting again on each edit moves the deadline, so a run of quick keystrokes ends in one
    // save.
    m_nameSaveTimer->start(kNameSaveDelayMs);
}

void ScannerSectionState::saveName()
{
    // A save from flush or the destructor may come before the timer fires; stopping it prevents a
    // second save of the same text.
    m_nameSaveTimer->stop();
    if (!m_operations)
        return;
    // The destructor also comes through here, and an exception leaving a destructor would end the
    // program, so a failed save is logged instead.
    try {
        m_operations->updateDesktopBarcodeScannerName(m_nameFieldText);
    } catch (const std::exception& e) {
        qWarning().noquote() << "The scanner name could not be saved:" << e.what();
    }
    m_nameDirty = false;
}

void ScannerSectionState::flush()
{
    if (m_nameDirty && !m_syncingName)
        saveName();
}

bool ScannerSectionState::hasLastTest() const
{
    return m_operations && !m_operations->workshop().settings().scanner().desktopBarcodeScannerLastTestCode().trimmed().isEmpty();
}

QString ScannerSectionState::lastTestCode() const
{
    return m_operations ? m_operations->workshop().settings().scanner().desktopBarcodeScannerLastTestCode() : QString();
}

QString ScannerSectionState::lastTestTime() const
{
    if (!m_operations)
        return {};
    // Zero or less means no time is known and gives an empty text, not a date at the epoch.
    const qint64 at = m_operations->workshop().settings().scanner().desktopBarcodeScannerLastTestAtMs();
    return at > 0 ? m_operations->workshop().regional()->formatDateTimeWithClockFromMillis(at) : QString();
}

void ScannerSectionState::submitTest(const QString& text)
{
    const QString code = RetailCodes::normalizeRetailBarcodeInput(text);
    // Cleared before the checks, so even a blank or refused scan leaves no characters for the next
    // one to be appended to.
    Q_EMIT testFieldCleared();
    if (code.isEmpty() || !m_operations) {
        Q_EMIT testFieldFocusRequested();
        return;
    }
    WorkshopController& workshop = m_operations->workshop();
    try {
        if (!m_operations->recordDesktopBarcodeScannerTest(code))
            return;
    } catch (const std::exception& e) {
        qWarning().noquote() << "The scanner test could not be kept:" << e.what();
        return;
    }
    // Reached once the test is recorded, so the sound and the message confirm a kept code and not
    // merely a read one.
    m_operations->playScanFeedback();
    // The short confirmation card: shown for two seconds, then the field is ready again.
    workshop.feedback()->requestSnack(workshop.tr(QStringLiteral("تمت القراءة"), QStringLiteral("Scan received")),
                                      workshop.tr(QStringLiteral("تم اختبار القارئ بنجاح: "), QStringLiteral("Scanner test succeeded: ")) + code,
                                      false, true);
    Q_EMIT testFieldFocusRequested();
}
