/*
 * Turns free text into a list of short attachment words and writes that list to a ticket record.
 * When the input changes and contains whitespace, its text is split, stripped of punctuation at
 * the word ends and merged into the stored list, after which the input empties. Merging needs the
 * section switched on, and switching it off discards both the input and the list.
 */
#include "tickets/device_form_attachments.h"

#include "tickets/device_form_state.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace {

const QString kAttachmentTrimChars = QStringLiteral(",،;:|/\\_-");

bool isAttachmentTrimChar(QChar c)
{
    return c.isSpace() || kAttachmentTrimChars.contains(c);
}

} // namespace

DeviceFormAttachments::DeviceFormAttachments(DeviceFormState& form) : DeviceFormSection(form) {}

// Either the flag or a non-empty list switches the section on, so a record with words but no flag
// still opens enabled. No signal is emitted here.
void DeviceFormAttachments::load(const std::optional<DeviceModel>& device)
{
    m_attachmentsInput.clear();
    m_attachmentsEnabled = device && (device->hasAttachments || !device->attachments.isEmpty());
    m_deviceAttachments.clear();
    if (device)
        m_deviceAttachments = device->attachments;
}

void DeviceFormAttachments::fillRecord(DeviceModel& d) const
{
    if (m_attachmentsEnabled) {
        QStringList attachments;
        for (const QString& a : m_deviceAttachments) {
            if (!a.trimmed().isEmpty())
                attachments << a.trimmed();
        }
        d.attachments = attachments;
    }
    // An enabled section whose words are all blank or removed is saved as having no attachments.
    d.hasAttachments = m_attachmentsEnabled && !d.attachments.isEmpty();
}

void DeviceFormAttachments::setAttachmentsEnabled(bool on)
{
    m_attachmentsEnabled = on;
    if (!on) {
        m_attachmentsInput.clear();
        m_deviceAttachments.clear();
        emitTextsChanged();
    }
    emitStateChanged();
}

void DeviceFormAttachments::setAttachmentsInput(const QString& value)
{
    if (m_attachmentsInput == value)
        return;
    // Stored before the merge check, because a merge clears it: "box " ends as an empty input with
    // "box" in the list.
    m_attachmentsInput = value;
    emitTextsChanged();
    onAttachmentsInputChanged(value);
}

QString DeviceFormAttachments::normalizeAttachmentToken(const QString& word)
{
    QString s = word.trimmed();
    qsizetype start = 0;
    while (start < s.size() && isAttachmentTrimChar(s.at(start)))
        ++start;
    qsizetype end = s.size();
    // Only the ends are stripped, so "-usb-c," becomes "usb-c", while "--" becomes empty and
    // extractAttachmentTokens drops it.
    while (end > start && isAttachmentTrimChar(s.at(end - 1)))
        --end;
    return s.mid(start, end - start).trimmed();
}

QStringList DeviceFormAttachments::extractAttachmentTokens(const QString& text)
{
    QStringList words;
    if (text.trimmed().isEmpty())
        return words;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& piece : text.split(space, Qt::SkipEmptyParts)) {
        const QString word = normalizeAttachmentToken(piece);
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

void DeviceFormAttachments::mergeAttachmentsFromInput(const QString& text, bool showLimitSnack)
{
    if (!m_attachmentsEnabled)
        return;
    const QStringList words = extractAttachmentTokens(text);
    if (words.isEmpty())
        return;
    QStringList merged = m_deviceAttachments;
    QSet<QString> lower;
    for (const QString& a : merged)
        lower.insert(a.toLower());
    bool appended = false;
    bool limitReached = false;
    for (const QString& word : words) {
        // Tested before the limit, so a word already held raises no notice on a full list. Case is
        // ignored: with "Box" held, "box" is skipped.
        if (lower.contains(word.toLower()))
            continue;
        if (merged.size() >= kMaxAttachments) {
            limitReached = true;
            break;
        }
        merged << word;
        // Catches repeats within the same text too, so "case Case" adds one word.
        lower.insert(word.toLower());
        appended = true;
    }
    // A text of nothing but repeats still goes on while the input holds something, so that the
    // typed repeat is cleared.
    if (!appended && m_attachmentsInput.isEmpty())
        return;
    if (appended)
        m_deviceAttachments = merged;
    m_attachmentsInput.clear();
    emitTextsChanged();
    emitStateChanged();
    if (limitReached && showLimitSnack)
        notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("الحد الأقصى للمرفقات هو 20 عنصرًا"),
               QStringLiteral("Maximum attachments is 20 items"));
}

void DeviceFormAttachments::onAttachmentsInputChanged(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    // Whitespace marks a finished word: "box" stays in the input, "box " is merged.
    if (m_attachmentsEnabled && text.contains(space))
        mergeAttachmentsFromInput(text, true);
}

void DeviceFormAttachments::removeAttachmentAt(int index)
{
    if (index < 0 || index >= m_deviceAttachments.size())
        return;
    m_deviceAttachments.removeAt(index);
    emitStateChanged();
}
